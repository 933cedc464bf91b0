#include "RelayBaseURL.h"

QUrl relayBaseURL()
{
    static const QUrl url = [] {
        // Joined as text: resolving against the host would drop a path segment.
        QString base = QStringLiteral(NALO_RELAY_HOST);
        while (base.endsWith(QLatin1Char('/')))
            base.chop(1);
        return QUrl(base + QStringLiteral("/amvi/api"), QUrl::StrictMode);
    }();
    return url;
}
