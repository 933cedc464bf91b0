/*
 * Builds every site address from one https origin with its path cleared. isTrusted compares
 * scheme, host, port and credentials with that origin, then requires the URL to lie under the
 * downloads folder and its decoded path to hold no dot segments.
 */
#include "UpdateSite.h"

UpdateSite UpdateSite::onHost(const QString& host)
{
    QUrl origin;
    origin.setScheme(QStringLiteral("https"));
    origin.setHost(host);
    return UpdateSite(origin);
}

UpdateSite::UpdateSite(QUrl origin) : m_origin(std::move(origin))
{
    // With the path cleared, at() sets the whole path of each address.
    m_origin.setPath({});
}

QUrl UpdateSite::at(const QString& path) const
{
    QUrl url = m_origin;
    url.setPath(path);
    return url;
}

QString UpdateSite::displayAddress() const
{
    const QUrl r = root();
    QString path = r.path();
    // A root path of "/amvi/" on host "h" shows as "h/amvi".
    if (path.endsWith(u'/')) path.chop(1);
    return r.host() + path;
}

bool UpdateSite::isTrusted(const QUrl& url) const
{
    if (!url.isValid() || url.scheme() != u"https") return false;
    if (url.host().isEmpty() || url.host() != m_origin.host()) return false;
    if (!url.userName().isEmpty() || !url.password().isEmpty()) return false;
    // The real site has no port, so a written port, 443 too, fails.
    if (url.port() != m_origin.port()) return false;
    // A plain string prefix on the fully encoded forms.
    if (!url.toString(QUrl::FullyEncoded).startsWith(downloads().toString(QUrl::FullyEncoded))) return false;
    const QStringList components = url.path(QUrl::FullyDecoded).split(u'/');
    // The decoded path is split, so percent-encoded dots are caught too.
    return std::none_of(components.begin(), components.end(), [](const QString& c) { return c == u"." || c == u".."; });
}
