#pragma once
#include "AppcastParser.h"
#include "UpdateResult.h"
#include "UpdateSite.h"
#include "UpdateTransport.h"

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

// The running system's version, compared with an item's minimum.
struct SystemVersion {
    qint64 major = 0;
    qint64 minor = 0;
    qint64 patch = 0;

    // 1 to 3 dot-separated integers ("12" is 12.0.0); anything else is 0.0.0.
    static SystemVersion fromText(const QString& text);
    // The running system's (QSysInfo::productVersion).
    static SystemVersion current();

    friend auto operator<=>(const SystemVersion&, const SystemVersion&) = default;
};

// One update check, from the feed to a verified package waiting in the staging folder.
// A value: copies share the transport.
struct UpdateChecker {
    QUrl feedURL;
    qint64 currentBuild = 0;
    SystemVersion systemVersion;
    std::shared_ptr<UpdateTransport> transport;
    QString stagingDirectory;
    std::optional<UpdatePublicKey> publicKey;
    UpdateSite site = UpdateSite::onHost(QStringLiteral("amvi.invalid"));  // the trust rule and the texts

    // No package is taken larger than this, whatever the feed declares.
    static constexpr qint64 largestPackage = qint64(256) * 1024 * 1024;

    // Never fails: every outcome is an UpdateResult. Takes its own copy, so the check
    // outlives whoever started it.
    static Async<UpdateResult> check(UpdateChecker checker);

    bool isEligible(const AppcastItem& item) const;
    static bool meetsMinimumSystem(const std::optional<QString>& minimum, const SystemVersion& system);
    bool isTrusted(const QUrl& url) const { return site.isTrusted(url); }
    void removeOldPackages(const std::optional<QString>& keep) const;

    static QString generalFailureText();
    QString untrustedText() const;
    QString verificationFailureText() const;
};
