/*
 * Maps a Talk block to the settings tab its action opens, and a scene card's state to the line
 * under its title.
 */
#include "TalkListContent.h"

namespace TalkListContent {

std::optional<SettingsTab> settingsTab(const std::optional<TalkBlock>& block)
{
    if (!block) return std::nullopt;
    switch (*block) {
    case TalkBlock::talkDeclined:
    case TalkBlock::speechChecksOff:
        return SettingsTab::privacy;
    case TalkBlock::microphoneDenied:
        return SettingsTab::microphone;
    case TalkBlock::cantTalk:
        return SettingsTab::general;
    case TalkBlock::noMicrophone:
    case TalkBlock::speechResting:
        return std::nullopt;
    }
    // Reached only for a value that none of the cases names.
    return std::nullopt;
}

QString statusLine(bool isOpen, bool isDone, qint64 unitNumber, const QString& partnerName)
{
    // The open check comes before the done check, so a closed scene always names its unit: for
    // unit 3 it reads "Opens when Unit 3 is done", even with isDone set.
    if (!isOpen) return QStringLiteral("Opens when Unit %1 is done").arg(unitNumber);
    if (isDone) return QStringLiteral("Done. Talk with %1 again").arg(partnerName);
    return QStringLiteral("Talk with %1").arg(partnerName);
}

}
