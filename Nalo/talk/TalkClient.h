#pragma once
#include "Async.h"
#include "TalkFailure.h"
#include "TalkLine.h"
#include "TalkTurnReply.h"
#include "TalkTurnRequest.h"

#include <QByteArray>
#include <QString>

#include <expected>
#include <optional>

// The Talk service: one turn of the conversation, a Japanese line for what the learner
// typed in English, and a partner line as audio. Nothing throws: every failure is a
// TalkFailure, or no audio. Called from tasks on the main thread; implementations copy
// what they need when called.
class TalkClient {
public:
    virtual ~TalkClient() = default;

    virtual Async<std::expected<TalkTurnReply, TalkFailure>> turn(TalkTurnRequest request) = 0;
    virtual Async<std::expected<TalkLine, TalkFailure>> help(QString sceneId, QString english) = 0;
    virtual Async<std::optional<QByteArray>> voice(QString sceneId, QString text) = 0;
};
