#pragma once
#include "SpeakingSession.h"
#include "TalkLevel.h"
#include "TalkSceneInfo.h"
#include "TalkSession.h"

#include <QList>
#include <QPair>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

// The conversation screen's rules, as plain functions: bubble width and scrolling, the
// header's numbers, the talk controls' words and phase, where a problem row goes and
// how it lays out, and what the help column offers.
namespace TalkConversationContent {

// 0.8 × (width − 36), held between 160 and 512.
qreal bubbleWidth(qreal width);

// The newest learner entry's id when it has corrections; older learner lines never count.
std::optional<qint64> correctionEntryID(const QList<TalkSession::Entry>& entries);

struct CorrectionTop {
    qint64 id = 0;
    qreal y = 0;
};
// Whether the scroll stops at the newest line's first correction rather than the bottom:
// from that correction down, the transcript is taller than what shows above the fade.
bool pinsCorrection(const std::optional<CorrectionTop>& top, const std::optional<qint64>& entryID, qreal scrollHeight,
                    qreal headerHeight, qreal contentHeight);
QString correctionScrollID(qint64 entryID, qint64 offset, bool keepsCorrection);

// The problem the learner bubble of `entry` carries: a send that failed or found no
// connection, on the newest learner line while its text waits to be sent again.
std::optional<TalkSession::Problem::Kind> learnerProblem(const TalkSession::Entry& entry,
                                                         const QList<TalkSession::Entry>& entries,
                                                         const std::optional<TalkSession::Problem>& problem,
                                                         bool linePending);

// The problem row: reason and "Try again" side by side, flush right, or stacked when the
// reason beside the button would take more than two and a half lines.
struct ProblemLayout {
    qreal spacing = 10;
    qreal stackedTop = 4;

    struct Measure {
        bool stacked = false;
        qreal width = 0;  // the width measured for
        QSizeF text;      // the text's size as placed
        QSizeF button;
    };
    struct Placement {
        QRectF text;
        QRectF button;
    };
    // `textHeight` gives the text's height at a proposed width.
    Measure measure(std::optional<qreal> width, QSizeF button, QSizeF textIdeal,
                    const std::function<qreal(qreal)>& textHeight) const;
    QSizeF size(const Measure& m) const;
    Placement place(const QRectF& bounds, const Measure& m) const;
};

// The header.
double goalFraction(qint64 met, qint64 total);
QString goalCount(qint64 met, qint64 total);
std::optional<QString> nextGoal(const QList<std::pair<TalkSceneInfo::Goal, bool>>& summary);
QString headerLabel(const QString& partner, qint64 met, qint64 total);
QString headerHint(bool expanded);
// The goal to announce when the met goals change: one newly met, in the scene's order;
// none when nothing new was met or the scene doesn't know it.
std::optional<QString> newlyMet(const QSet<QString>& before, const QSet<QString>& after,
                                const QList<TalkSceneInfo::Goal>& goals);

// The talk controls.
struct ControlsInput {
    std::optional<TalkSession::Problem::Kind> problem;
    bool linePending = false;
    bool done = false;
    bool answering = false;
    SpeakingSession::PhaseKind phase = SpeakingSession::PhaseKind::idle;
    bool tapToTalk = false;
    bool clipPlaying = false;       // a clip is playing...
    bool startedByLearner = false;  // ...that the learner started
    bool extraBlock = false;        // the speaking session's own block
    bool canSpeak = true;
    QString partnerName;
    QString restingUntil = QStringLiteral("until tomorrow");  // the rest's end, in words
};
struct Controls {
    bool problemLine = false;  // the strip tells the problem (its sentence is the session's)
    QString phase;             // "idle", "listening", "checking" or "disabled"
    QString label;
    QString closed;
    QString closedShort;
    QString spaceHint;
    bool dimmed = false;
    friend bool operator==(const Controls&, const Controls&) = default;
};
Controls controls(const ControlsInput& in);

// The help column.
bool askEnabled(const QString& english, bool working);
enum class HelpState { nothing, working, answered, problem };
HelpState helpState(bool working, bool hasLine, bool hasProblem);
QString helpStateName(HelpState state);
bool showsSuggestions(TalkLevel level, qint64 suggestions);

}
