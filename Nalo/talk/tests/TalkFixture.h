#pragma once
#include "../../speaking/tests/SpeakingFixture.h"
#include "Player.h"

#include "AppModel.h"
#include "FakeTalkClient.h"
#include "TalkServices.h"
#include "TalkSession.h"

#include <QFileInfo>

// An app model on virtual time with the scripted services (its Talk client is the
// scripted one), muted playback and both consents agreed; Talk scenes made of the test
// course's phrases.
class Talk : public Speaking {
public:
    Talk() { options.mute = true; }

    FakeTalkClient& talk() { return dynamic_cast<FakeTalkClient&>(TalkServices::client(app())); }

    // The café scene of the catalog with other phrases.
    static TalkSceneInfo scene(QStringList phraseIDs = {QStringLiteral("p-thanks"), QStringLiteral("p-two"),
                                                        QStringLiteral("p-water")})
    {
        TalkSceneInfo scene = *std::find_if(TalkSceneInfo::catalog().begin(), TalkSceneInfo::catalog().end(),
                                            [](const TalkSceneInfo& s) { return s.id == QLatin1String("cafe"); });
        scene.phraseIDs = std::move(phraseIDs);
        scene.unitNumber = 1;
        return scene;
    }

    std::unique_ptr<TalkSession> talkSession(TalkSceneInfo s = scene(), TalkLevel level = TalkLevel::beginner)
    {
        app().setTalkScenes({s});
        auto made = std::make_unique<TalkSession>(app(), s, TalkServices::client(app()), level);
        turn();
        return made;
    }
    // A session already in conversation.
    std::unique_ptr<TalkSession> inScene(TalkLevel level = TalkLevel::beginner)
    {
        auto s = talkSession(scene(), level);
        s->beginScene();
        // The opening is voiced on its own, and the learner waits for it to end.
        settle([&] { return !s->voiced().isEmpty() && !app().player().playingID(); });
        return s;
    }

    void queueTurn(FakeTalkClient::TurnResult result)
    {
        std::lock_guard lock(talk().mutex);
        talk().turns.push_back(std::move(result));
    }
    QList<TalkTurnRequest> requests()
    {
        std::lock_guard lock(talk().mutex);
        return talk().requests;
    }
    // The learner says a line and the turn is taken in.
    void say(TalkSession& s, const char* text)
    {
        s.transcribed(Transcript::text(HeardTake::fromText(QString::fromUtf8(text))));
        settleTurn(s);
    }
    // The send started is over.
    void settleTurn(TalkSession& s)
    {
        turn();
        settle([&] { return !s.answering(); });
        turn();
    }
    static TalkTurnReply reply(const char* japanese = "はい。", QList<TalkTurnReply::GoalState> goals = {})
    {
        return TalkTurnReply{
            TalkLine{QString::fromUtf8(japanese), QStringLiteral("Yes.")}, {}, std::move(goals), false, {}};
    }
};
