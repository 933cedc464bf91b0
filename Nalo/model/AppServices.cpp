/*
 * Builds one launch's services on the platform's scheduler: the player, recorder, recognizer and
 * microphone access, each live or fake as the launch options pick. The take store is shared
 * between the struct and the recorder, and the network manager is made before the server
 * recognizer, which gets a raw pointer to it. The player is given a check on the recorder so it
 * does not play during a recording.
 */
#include "AppServices.h"

#include "FakeMicrophone.h"
#include "FakeRecognizer.h"
#include "InstallID.h"
#include "RelayBaseURL.h"
#include "ServerRecognizer.h"
#include "SystemMicrophone.h"

#include <QPointer>

#include <chrono>

AppServices makeAppServices(const LaunchOptions& options, UserDefaults& defaults, TakeStore takes,
                            AppModel::Platform platform)
{
    AppServices services{
        std::move(platform), std::make_shared<TakeStore>(std::move(takes)), {}, {}, {}, {}, {}, {}, {}};
    Scheduler& scheduler = services.platform.scheduler;

    services.network = std::make_unique<QNetworkAccessManager>();
    // A backend launch option replaces relayBaseURL().
    const QUrl relay = options.backend.value_or(relayBaseURL());
    services.player = std::make_unique<Player>(services.platform.courseAudio, options.mute, scheduler,
                                               services.platform.audio, services.platform.output);

    Recorder::Source source = Recorder::Source::microphone();
    // Precedence: mic "none" makes the source unavailable, then an injected take file, then a
    // synthetic source for fakeHeard; otherwise the live microphone.
    if (options.mic && *options.mic == QLatin1String("none"))
        source = Recorder::Source::unavailable();
    else if (options.injectTake)
        source = Recorder::Source::file(options.injectTake->toLocalFile());
    else if (options.fakeHeard)
        source = Recorder::Source::synthetic(1.4, true);
    services.recorder =
        std::make_unique<Recorder>(services.takes, source, 15, scheduler, services.platform.audio, nullptr);

    // fakeHeard replaces the server recognizer with a FakeRecognizer built from that value and
    // 0.45 s rounded to Duration.
    if (options.fakeHeard)
        services.recognizer = std::make_unique<FakeRecognizer>(
            *options.fakeHeard, std::chrono::round<Duration>(std::chrono::duration<double>(0.45)), scheduler);
    else
        services.recognizer = std::make_unique<ServerRecognizer>(relay, InstallID::current(defaults),
                                                                 services.network.get(), 8, scheduler);

    services.player->setBlocksPlayback(
        [recorder = QPointer<Recorder>(services.recorder.get())] { return recorder && recorder->isRecording(); });

    const auto scripted = options.mic ? MicStatuses::fromRawValue(*options.mic) : std::nullopt;
    // mic "none" gives a granted fake, though the recorder has no source. A mic value that is a
    // MicStatus raw value scripts the fake. The system permission is used only when no fake input
    // is set; fakeHeard or an injected take alone give an undetermined fake. A mic value matching
    // nothing falls through to the later branches.
    if (options.mic && *options.mic == QLatin1String("none"))
        services.microphone = std::make_unique<FakeMicrophone>(MicStatus::granted);
    else if (scripted)
        services.microphone = std::make_unique<FakeMicrophone>(*scripted);
    else if (!options.fakeHeard && !options.injectTake)
        services.microphone = std::make_unique<SystemMicrophone>();
    else
        services.microphone = std::make_unique<FakeMicrophone>(MicStatus::undetermined);
    return services;
}
