/*
 * Builds the sentence shown for each reason Talk is blocked, ending the first four with the
 * partner-specific or the general ending.
 */
#include "TalkBlock.h"

namespace TalkBlocks {

QString message(TalkBlock block, const std::optional<QString>& partnerName, const QString& restingUntil)
{
    // With a partner name N, talkDeclined reads "Talk with the AI partner is off. Turn it on in
    // Settings to talk with N."; without one it ends "to use Talk."
    const QString suffix = partnerName ? QStringLiteral("to talk with ") + *partnerName : QStringLiteral("to use Talk");
    switch (block) {
    case TalkBlock::talkDeclined:
        return QStringLiteral("Talk with the AI partner is off. Turn it on in Settings ") + suffix
               + QStringLiteral(".");
    case TalkBlock::speechChecksOff:
        return QStringLiteral("Talk needs the microphone and speaking checks. Turn on Check my speech in Settings ")
               + suffix + QStringLiteral(".");
    case TalkBlock::microphoneDenied:
        return QStringLiteral("Talk needs the microphone. Allow it in Settings ") + suffix + QStringLiteral(".");
    case TalkBlock::noMicrophone:
        return QStringLiteral("This computer has no microphone to hear you. Connect one ") + suffix
               + QStringLiteral(".");
    case TalkBlock::cantTalk:
        // cantTalk uses neither the suffix nor restingUntil; only the speechResting sentence below
        // splices restingUntil in.
        return QStringLiteral(
            "Can\u2019t talk right now is on, and Talk is spoken. Turn it off in Settings when you can talk.");
    case TalkBlock::speechResting:
        return QStringLiteral("Speaking checks are resting ") + restingUntil
               + QStringLiteral(", so Talk is too. Lessons keep working.");
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer, and then
    // gives an empty string.
    return {};
}

}
