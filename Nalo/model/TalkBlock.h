#pragma once
#include <QString>

#include <optional>

// Why Talk can't run, in the order the reasons are tested.
enum class TalkBlock { talkDeclined, speechChecksOff, microphoneDenied, noMicrophone, cantTalk, speechResting };

namespace TalkBlocks {
// The sentence for the block: with a partner's name the first four end "to talk with"
// the name, without one "to use Talk". `restingUntil` words the end of a speech rest
// ("until tomorrow", "until 14:05"); only speechResting reads it.
QString message(TalkBlock block, const std::optional<QString>& partnerName,
                const QString& restingUntil = QStringLiteral("until tomorrow"));
}

// The notice at the top of the Talk list.
struct TalkNotice {
    QString message;
    std::optional<QString> action;  // the button's title, if there is one
    bool opensPrivacyPane = false;  // the button opens the system's microphone settings, not the app's

    friend bool operator==(const TalkNotice&, const TalkNotice&) = default;
};
