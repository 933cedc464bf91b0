#pragma once
#include <QString>

#include <optional>

// The key by which two texts count as the same: every white-space and punctuation
// character removed, everything else kept in order.
QString matchKey(const QString& text);

// The first character of a person's name for an avatar tile; none for an empty name
// and for a description such as "the staff" or "a customer".
std::optional<QString> avatarInitial(const QString& name);
