#pragma once
#include "TalkClient.h"
#include "TalkSceneInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <expected>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

// The Talk client of test runs: answers from queues, or from `defaultTurn`, instead of
// the relay, and records every request. Shared between the app model and its tests;
// every field is guarded by `mutex`, which a test takes to fill queues or read records.
class FakeTalkClient final : public TalkClient {
public:
    using TurnResult = std::expected<TalkTurnReply, TalkFailure>;
    using HelpResult = std::expected<TalkLine, TalkFailure>;

    explicit FakeTalkClient(QList<TalkSceneInfo> scenes = {}) : scenes(std::move(scenes)) {}

    // The scripted Talk client of test runs, which knows these scenes and answers turns
    // with scriptedTurn.
    static std::shared_ptr<FakeTalkClient> scripted(QList<TalkSceneInfo> scenes);
    // Each turn meets the scene's next goal; the turn meeting the last one ends the
    // conversation. An unknown scene is a bug (404).
    static TurnResult scriptedTurn(const FakeTalkClient& client, const TalkTurnRequest& request);

    mutable std::mutex mutex;
    std::deque<TurnResult> turns;
    std::deque<HelpResult> helps;
    std::deque<std::optional<QByteArray>> voices;
    // Answers turns once `turns` is empty; called outside the lock.
    std::function<TurnResult(const TalkTurnRequest&)> defaultTurn;
    QList<TalkTurnRequest> requests;
    QStringList helpRequests;
    QStringList voiceRequests;
    QList<TalkSceneInfo> scenes;

    Async<TurnResult> turn(TalkTurnRequest request) override;
    Async<HelpResult> help(QString sceneId, QString english) override;
    Async<std::optional<QByteArray>> voice(QString sceneId, QString text) override;

    // The same answers at once, from any thread.
    TurnResult answerTurn(const TalkTurnRequest& request);
    HelpResult answerHelp(const QString& english);
    std::optional<QByteArray> answerVoice(const QString& text);

    // The first known scene with that id.
    std::optional<TalkSceneInfo> scene(const QString& id) const;
    // The answer without a queued turn or `defaultTurn`: the scene's "say that again"
    // with its goals, or "Sorry?" for a scene it doesn't know.
    TurnResult fallbackTurn(const TalkTurnRequest& request) const;
};
