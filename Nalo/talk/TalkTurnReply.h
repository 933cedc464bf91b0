#pragma once
#include "Json.h"
#include "TalkCorrection.h"
#include "TalkLine.h"

#include <QList>
#include <QString>

// The relay's answer to one turn: the partner's next line, corrections of the learner's
// line, the state of the scene's goals, whether the conversation is over, and lines the
// learner might say next.
struct TalkTurnReply {
    struct GoalState {
        QString id;
        bool met = false;

        static JsonResult<GoalState> fromJson(const QJsonValue& value);
        QJsonValue toJson() const;
        friend bool operator==(const GoalState&, const GoalState&) = default;
    };

    TalkLine reply;                     // required
    QList<TalkCorrection> corrections;  // absent or null: none
    QList<GoalState> goals;             // required
    bool done = false;                  // absent or null: false
    QList<TalkLine> suggestions;        // absent or null: none

    static JsonResult<TalkTurnReply> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const TalkTurnReply&, const TalkTurnReply&) = default;
};
