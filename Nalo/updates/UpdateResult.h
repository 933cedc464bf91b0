#pragma once
#include "AppcastItem.h"

#include <QString>

// How one update check ended. Failures are values with the sentence to show.
struct UpdateResult {
    enum class Kind { ready, failed, upToDate };

    Kind kind = Kind::upToDate;
    AppcastItem item;  // ready: the chosen item
    QString package;   // ready: the verified staged file
    QString message;   // failed: the English sentence to show

    static UpdateResult ready(AppcastItem item, QString package)
    {
        return {Kind::ready, std::move(item), std::move(package), {}};
    }
    static UpdateResult failed(QString message) { return {Kind::failed, {}, {}, std::move(message)}; }
    static UpdateResult upToDate() { return {}; }

    friend bool operator==(const UpdateResult&, const UpdateResult&) = default;
};
