#pragma once
#include <QUrl>

// The relay server's API root: the built-in HTTPS address chosen when the program is
// built (NALO_RELAY_HOST) followed by the path "amvi/api". Made once.
QUrl relayBaseURL();
