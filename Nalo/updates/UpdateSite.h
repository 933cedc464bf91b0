#pragma once
#include <QString>
#include <QUrl>

// The maker's web site as far as updates go: the folder of this program, the feed and
// the downloads folder, all https on one host. The program's site comes from the build
// (UpdateBuild); tests make one for their own server.
class UpdateSite {
public:
    // https on `host` without a port.
    static UpdateSite onHost(const QString& host);
    // Any https origin, port included: for servers of tests.
    explicit UpdateSite(QUrl origin);

    QUrl root() const { return at(QStringLiteral("/amvi/")); }
    QUrl appcast() const { return at(QStringLiteral("/amvi/appcast.xml")); }
    QUrl downloads() const { return at(QStringLiteral("/amvi/downloads/")); }
    // The host and "/amvi", without scheme: how texts name the site.
    QString displayAddress() const;

    // Whether `url` may serve an update package: https on the site's host and port, no
    // user name or password, under the downloads folder, no "." or ".." in its path.
    bool isTrusted(const QUrl& url) const;

private:
    QUrl at(const QString& path) const;
    QUrl m_origin;
};
