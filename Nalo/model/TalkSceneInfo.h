#pragma once
#include "TalkLine.h"

#include <QList>
#include <QString>
#include <QStringList>

// One Talk scene: the conversation that closes a course unit, with its partner, the
// goals the learner works towards and the course phrases prepared before it.
struct TalkSceneInfo {
    struct Goal {
        QString id;     // exchanged with the relay in "goalsMet" and "goals"
        QString label;  // shown to the learner

        friend bool operator==(const Goal&, const Goal&) = default;
    };

    QString id;             // sent to the relay as "sceneId"
    qint64 unitNumber = 0;  // the scene opens when this unit is done
    QString title;
    QString castID;       // the partner in the course's cast
    QString partnerName;  // shown when the cast has no member with `castID`
    bool polite = true;
    QList<Goal> goals;
    TalkLine opening;       // the partner's first line
    TalkLine fallback;      // the partner's "say that again"
    QStringList phraseIDs;  // course phrases: prepared, suggested, kept for Review
    qint64 maxTurns = 12;   // learner lines before the conversation is done

    // The twelve scenes, one per unit, in unit order; built on first use.
    static const QList<TalkSceneInfo>& catalog();

    friend bool operator==(const TalkSceneInfo&, const TalkSceneInfo&) = default;
};
