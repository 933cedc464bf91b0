/*
 * Builds the app model's Talk client on first use and makes sessions that share it. client keeps
 * the new client in the model. It picks a scripted fake when the screen, fakeTalk or fakeHeard
 * launch option is set, and otherwise a live client on the backend option or the relay base URL.
 * makeSession looks up the scene and builds the session.
 */
#include "TalkServices.h"

#include "AppModel.h"
#include "FakeTalkClient.h"
#include "InstallID.h"
#include "LiveTalkClient.h"
#include "RelayBaseURL.h"
#include "TalkSession.h"

#include <mutex>

namespace {

std::shared_ptr<TalkClient> makeClient(AppModel& app)
{
    const LaunchOptions& options = app.options();
    if (options.screen || options.fakeTalk || options.fakeHeard) {
        // The scripted partner answers from the scenes the model holds.
        auto client = FakeTalkClient::scripted(app.talkScenes());
        // Held weakly so the connection does not keep the fake alive; once it is gone, scene
        // changes are ignored.
        const std::weak_ptr<FakeTalkClient> weak = client;
        QObject::connect(&app, &AppModel::talkScenesChanged, &app, [weak, model = &app] {
            const auto alive = weak.lock();
            if (!alive) return;
            std::lock_guard lock(alive->mutex);
            alive->scenes = model->talkScenes();
        });
        return client;
    }
    return std::make_shared<LiveTalkClient>(options.backend.value_or(relayBaseURL()),
                                            InstallID::current(app.defaults()), app.network(), 30, 15, app.scheduler());
}

}  // namespace

TalkClient& TalkServices::client(AppModel& app)
{
    if (!app.talkClient()) app.setTalkClient(makeClient(app));
    return *app.talkClient();
}

std::unique_ptr<TalkSession> TalkServices::makeSession(AppModel& app, const QString& id)
{
    const std::optional<TalkSceneInfo> scene = app.talkScene(id);
    if (!scene) return nullptr;
    auto session = std::make_unique<TalkSession>(app, *scene, client(app), app.settings().talkLevel);
    // A raw pointer only; the returned unique_ptr keeps ownership.
    app.activeTalk = session.get();
    return session;
}
