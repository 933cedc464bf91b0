#pragma once
#include "AppModel.h"
#include "LaunchOptions.h"
#include "MicrophoneAccess.h"
#include "Player.h"
#include "Recognizer.h"
#include "Recorder.h"
#include "TakeStore.h"
#include "UpdateChecks.h"
#include "UserDefaults.h"

#include <QNetworkAccessManager>

#include <memory>

class TalkClient;

// The services through which the app model reaches the world: the audio it plays and
// records, the relay's recognizer and Talk client with their network session, the
// microphone and the update checks. A test may make them with makeAppServices and then
// swap in fakes of its own.
struct AppServices {
    AppModel::Platform platform;
    std::shared_ptr<TakeStore> takes;
    std::unique_ptr<QNetworkAccessManager> network;  // the session the relay clients share
    // None: the Talk feature makes the client of the launch options on first use
    // (TalkServices::client).
    std::shared_ptr<TalkClient> talkClient;
    std::unique_ptr<Player> player;
    std::unique_ptr<Recorder> recorder;
    std::unique_ptr<Recognizer> recognizer;
    std::unique_ptr<MicrophoneAccess> microphone;
    std::unique_ptr<UpdateChecks> updates;  // none without update checks
};

// The services of a start with these launch options, in this order: the player, the
// recorder, the recognizer, then the microphone. A normal run gets the live ones; the
// launch options pick fakes. The player never starts while the recorder records. No
// Talk client and no update checks: those are the features' to give.
AppServices makeAppServices(const LaunchOptions& options, UserDefaults& defaults, TakeStore takes,
                            AppModel::Platform platform);
