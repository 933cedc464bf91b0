#pragma once
#include "UpdateSite.h"

#include <QObject>
#include <QString>
#include <QtGlobal>
#include <QtQml/qqmlregistration.h>

#include <optional>

// What the build says about updates: the version shown, the build number compared with
// the feed's, the web site's host and the key that signs packages (44 characters of
// base64; empty means none). Release builds set them (NALO_BUILD_NUMBER,
// NALO_UPDATE_HOST, NALO_UPDATE_PUBLIC_KEY); a build from source has no build number
// and so no update checks.
struct UpdateBuild {
    QString shortVersion;
    QString buildNumber;
    QString host;
    QString publicKey;

    static const UpdateBuild& current();

    UpdateSite site() const { return UpdateSite::onHost(host); }
    // The build number as the feed's are compared with it; none when it doesn't read,
    // and then the build makes no update checks.
    std::optional<qint64> currentBuild() const;
    // "1.4.2 (57)", or the version alone without a build number.
    QString versionLine() const;
    // "Updates come only from … signature before they install.", or, for a build that
    // makes no checks, that it doesn't.
    QString footerText() const;
};

// The build's update texts for the settings section, which shows them with or without
// an updates model.
class UpdateBuildInfo : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString versionLine READ versionLine CONSTANT)
    Q_PROPERTY(QString footerText READ footerText CONSTANT)
public:
    using QObject::QObject;
    QString versionLine() const { return UpdateBuild::current().versionLine(); }
    QString footerText() const { return UpdateBuild::current().footerText(); }
};
