/*
 * Supplies the installation's identifier: current keeps a stored string that isCanonicalUUID
 * accepts, else makes, stores and returns a new lower-case UUID.
 */
#include "InstallID.h"

#include <QUuid>

namespace InstallID {

bool isCanonicalUUID(QStringView text)
{
    if (text.size() != 36) return false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Indexes 8, 13, 18 and 23 are the hyphens between the digit groups of 8, 4, 4, 4 and 12.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-') return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

QString current(DefaultsStore& defaults)
{
    const QJsonValue stored = defaults.value(key);
    // A stored upper-case UUID is returned unchanged; a non-string or malformed value is
    // overwritten.
    if (stored.isString() && isCanonicalUUID(stored.toString())) return stored.toString();
    const QString made = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
    defaults.setValue(key, made);
    return made;
}

}
