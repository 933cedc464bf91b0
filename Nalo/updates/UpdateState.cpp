/*
 * Maps each kind to its sentence: idle gives an empty text, ready inserts the version, and failed
 * returns the stored message.
 */
#include "UpdateState.h"

QString UpdateState::statusText() const
{
    switch (kind) {
    case Kind::idle:
        return {};
    case Kind::checking:
        return QStringLiteral("Checking for updates…");
    case Kind::upToDate:
        return QStringLiteral("Amvi is up to date.");
    case Kind::ready:
        return QStringLiteral("Version ") + version + QStringLiteral(" is ready to install.");
    case Kind::failed:
        return message;
    }
    return {};
}
