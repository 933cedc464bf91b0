#pragma once
#include <QString>

#include <memory>

class AppModel;
class TalkClient;
class TalkSession;

// The Talk of an app model: the run's Talk client and the sessions made with it. Main
// thread only.
struct TalkServices {
    // The client the app model's services brought, else the one the launch options ask
    // for, made on first use and kept by the model: the scripted partner of test and
    // demo runs (which follows the model's scenes), or the relay's.
    static TalkClient& client(AppModel& app);
    // A new session of the scene with the model's Talk client and the learner's level;
    // none for an unknown scene. The caller owns it.
    static std::unique_ptr<TalkSession> makeSession(AppModel& app, const QString& id);
};
