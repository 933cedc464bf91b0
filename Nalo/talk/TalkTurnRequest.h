#pragma once
#include "EnumNames.h"
#include "Json.h"
#include "TalkLevel.h"

#include <QList>
#include <QString>
#include <QStringList>

// The body of one Talk turn: the scene, the level, the conversation so far, the
// learner's new line and the goals met so far.
struct TalkTurnRequest {
    // One earlier line of the conversation.
    struct Said {
        enum class Role { partner, learner };
        Role role = Role::partner;
        QString japanese;  // partner lines in markup, learner lines as transcribed

        static constexpr auto roleNames =
            makeEnumNames<Role>("a role", {{Role::partner, u"partner"}, {Role::learner, u"learner"}});
        static QString rawValue(Role role);
        static JsonResult<Said> fromJson(const QJsonValue& value);
        QJsonValue toJson() const;
        friend bool operator==(const Said&, const Said&) = default;
    };

    QString sceneId;
    TalkLevel level = TalkLevel::beginner;
    QList<Said> history;  // oldest first
    QString learnerLine;
    QStringList goalsMet;  // in the scene's goal order

    // Every key required; every key is written, empty arrays too.
    static JsonResult<TalkTurnRequest> fromJson(const QJsonValue& value);
    QJsonValue toJson() const;

    friend bool operator==(const TalkTurnRequest&, const TalkTurnRequest&) = default;
};

template <>
struct JsonCodec<TalkTurnRequest::Said::Role> : EnumJsonCodec<TalkTurnRequest::Said::roleNames> {};
