#pragma once
#include "Json.h"
#include "LessonStep.h"

#include <QList>
#include <QSet>

// The saved place inside one lesson: the step, the listen step's phase, the order in
// which the step's items are taken with the current one, the items already sent back,
// and the furthest step reached. A lesson without one starts at the listen step.
struct LessonPosition {
    LessonStep step = LessonStep::listen;
    qint64 listenPhase = 0;  // 0 first listen, 1 question, 2 conversation
    QList<qint64> queue;     // indexes into the step's items; one sent back comes again at the end
    qint64 cursor = 0;       // the current item's place in `queue`
    QSet<qint64> requeued;   // items already sent back once on this step
    LessonStep reached = LessonStep::listen;

    // Six keys, all required; "step" and "reached" 0 to 3; other keys ignored.
    static JsonResult<LessonPosition> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const LessonPosition&, const LessonPosition&) = default;
};
