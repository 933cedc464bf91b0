/*
 * Pure functions that turn the Talk session's stage and the current block into what the scene
 * screen shows: which panel, which toolbar action, the Space token, and the counter, goal and
 * button strings.
 */
#include "TalkSceneContent.h"

#include "TalkLines.h"

namespace TalkSceneContent {

using Stage = TalkSession::Stage;

Content content(Stage stage, const std::optional<TalkBlock>& block)
{
    // End is checked before the block, so the summary stays up even when Talk becomes blocked.
    if (stage == Stage::end) return Content::end;
    if (block) return Content::blocked;
    return stage == Stage::scene ? Content::scene : Content::prep;
}

QString contentName(Content content)
{
    switch (content) {
    case Content::prep:
        return QStringLiteral("prep");
    case Content::scene:
        return QStringLiteral("scene");
    case Content::end:
        return QStringLiteral("end");
    case Content::blocked:
        return QStringLiteral("blocked");
    }
    return {};
}

Action action(Stage stage, const std::optional<TalkBlock>& block)
{
    switch (stage) {
    case Stage::prep:
        return Action::skip;
    case Stage::scene:
        // In the conversation a block hides End; during prep, Skip stays whatever the block.
        return block ? Action::none : Action::end;
    case Stage::end:
        return Action::none;
    }
    return Action::none;
}

QString spaceToken(Stage stage, qint64 prepIndex, qint64 entries)
{
    const QString name = stage == Stage::prep    ? QStringLiteral("prep")
                         : stage == Stage::scene ? QStringLiteral("scene")
                                                 : QStringLiteral("end");
    // For example, the scene stage with prepIndex 0 and 5 entries gives "scene-0-5"; any change to
    // one of the three gives a new token.
    return QStringLiteral("%1-%2-%3").arg(name).arg(prepIndex).arg(entries);
}

QString prepCounter(qint64 prepIndex, qint64 count)
{
    // prepIndex is zero-based, so index 1 of 4 reads "Phrase 2 of 4".
    return QStringLiteral("Phrase %1 of %2").arg(prepIndex + 1).arg(count);
}

QString goalsLine(qint64 met, qint64 total)
{
    // The equality also covers zero goals, giving "All 0 goals met".
    if (met == total) return QStringLiteral("All %1 goals met").arg(total);
    return QStringLiteral("%1 of %2 goals met").arg(met).arg(total);
}

QString prepNextTitle(qint64 prepIndex, qint64 count)
{
    // With count 4, only prepIndex 3 gives "Start the scene".
    return prepIndex + 1 == count ? QStringLiteral("Start the scene") : QStringLiteral("Next");
}

QString correctionCardLabel(const QList<MarkupWord>& said, const QList<MarkupWord>& better, const QString& why)
{
    return QStringLiteral("You said, ") + TalkLines::plainText(said) + QStringLiteral(", Better, ") +
           TalkLines::plainText(better) + QStringLiteral(", ") + why;
}

}
