#pragma once
#include <QString>
#include <QUrl>

#include <optional>

// One package that the update feed announces.
struct AppcastItem {
    QString title;                                // trimmed; empty when the item has none
    qint64 build = 0;                             // compared with the running build
    QString shortVersion;                         // shown to the learner; only letters, digits and "."
    QUrl url;                                     // where the package is downloaded from
    QString edSignature;                          // base64 of the package's Ed25519 signature
    qint64 length = 0;                            // declared length in bytes; 0 when absent
    std::optional<QString> minimumSystemVersion;  // as written in the feed

    friend bool operator==(const AppcastItem&, const AppcastItem&) = default;
};
