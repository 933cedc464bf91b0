#pragma once
#include "TalkBlock.h"
#include "TalkSession.h"

#include "MarkupWord.h"

#include <QList>
#include <QString>

#include <optional>

// The scene screen's rules, as plain functions of the session's stage and the block.
namespace TalkSceneContent {

enum class Content { prep, scene, end, blocked };
// The end summary wins over a block; a block wins over the preparation and the conversation.
Content content(TalkSession::Stage stage, const std::optional<TalkBlock>& block);
QString contentName(Content content);

enum class Action { none, skip, end };
// "Skip" through the whole preparation, even under a block; "End" only in an unblocked conversation.
Action action(TalkSession::Stage stage, const std::optional<TalkBlock>& block);

// Changes with the stage, the phrase prepared and each new entry, so that Space finds its way back.
QString spaceToken(TalkSession::Stage stage, qint64 prepIndex, qint64 entries);

// "Phrase 2 of 4".
QString prepCounter(qint64 prepIndex, qint64 count);
// "All 4 goals met" when every goal is met (no goals too), else "2 of 4 goals met".
QString goalsLine(qint64 met, qint64 total);

// "Start the scene" on the last phrase, else "Next".
QString prepNextTitle(qint64 prepIndex, qint64 count);

// What a correction card of the summary reads as one element: its headings, the written
// form of what was said and of the better line (readings left out), and why.
QString correctionCardLabel(const QList<MarkupWord>& said, const QList<MarkupWord>& better, const QString& why);

}
