#pragma once
#include "MarkupWord.h"
#include "TalkCorrection.h"
#include "TalkSession.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>
#include <utility>

// Which words of a correction's better line differ from what the learner said, and which
// of the learner's heard words spell a correction's said text.
namespace CorrectionMatching {

// Marks are worked out only up to this many comparable characters on each side: the
// table grows with the product of the two, and relay text has no length of its own.
// Twice a learner line's 200.
constexpr qsizetype maxComparable = 400;

// The text with every character dropped that is whitespace, punctuation or a symbol
// (the prolonged sound mark "ー" stays), order kept.
QString comparableText(const QString& text);

// Indices of the better line's shown words that hold a comparable character outside the
// longest common run of characters with the said text (folded for case and width).
QSet<qint64> correctionMarks(const QString& said, const QString& better);

// The run of heard words, in the first entry holding the correction, that spells its
// said text exactly (with a following punctuation-only word); none when there is none.
std::optional<QList<MarkupWord>> saidWords(const TalkCorrection& correction, const QList<TalkSession::Entry>& entries);

// The marks of each correction worked out once, not on every rebuild of its row.
class MarksCache {
public:
    QSet<qint64> marks(const QString& said, const QString& better);

private:
    QHash<std::pair<QString, QString>, QSet<qint64>> m_marks;
};

}
