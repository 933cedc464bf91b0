// Space into a window with SpaceKeys, through the ordered queue, to the speaking
// session: the press must reach a recording recorder within 5 ms, and the release of a
// 5-second take must reach the recogniser within 30 ms (the synthetic source has no
// last buffer to wait for). Virtual time stands still while a figure is taken, so the
// release's wait for a key-repeat press (15 ms in the program) is not in it.
#include "AppModel.h"
#include "AudioSession.h"
#include "FakeAudioSink.h"
#include "MemoryUserDefaults.h"
#include "Recorder.h"
#include "SpaceKeys.h"
#include "SpaceToTalk.h"
#include "SpeakingSession.h"
#include "TakeStore.h"
#include "Task.h"
#include "TestScheduler.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void ensureGuiApp()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "nalo-bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// An app model on the synthetic recorder and the scripted recogniser, a window whose
// content has the keyboard, and SpaceKeys over one session.
struct Rig {
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    TestScheduler scheduler;
    AudioSession audio{scheduler};
    std::unique_ptr<AppModel> app;
    std::unique_ptr<SpeakingSession> session;
    std::unique_ptr<SpaceToTalk> space;
    QQuickWindow window;
    QQuickItem* content = nullptr;
    SpaceKeys keys;

    Rig()
    {
        LaunchOptions options;
        options.fakeHeard = QStringLiteral("expected");
        options.mic = QStringLiteral("granted");
        app = std::make_unique<AppModel>(
            options, Course{}, defaults, ProgressStore{dir.path() + QStringLiteral("/p.json"), {}},
            TakeStore(dir.path() + QStringLiteral("/takes")), Calendar{}, [] { return Date{700000000}; },
            AppModel::Platform{scheduler, audio, std::make_shared<FakeAudioSink>(scheduler),
                               CourseAudio(QUrl::fromLocalFile(dir.path()))});
        app->setConsent(DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::agreed});
        session = std::make_unique<SpeakingSession>(*app, QStringList{QStringLiteral("ありがとう")}, false);
        space = std::make_unique<SpaceToTalk>(
            scheduler, [this] { return session.get(); }, [] { return true; }, [] { return false; });
        window.resize(400, 300);
        content = new QQuickItem(window.contentItem());
        content->setSize({400, 300});
        keys.setSpace(space.get());
        keys.setContent(content);
        keys.componentComplete();
        window.show();
        content->forceActiveFocus();
        scheduler.pumpUntil([&] { return content->hasActiveFocus(); }, std::chrono::seconds(2));
        scheduler.advance(std::chrono::seconds(1));
    }
    void key(QEvent::Type type)
    {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(&window, &event);
    }
    // Lets the queue run out (the answer check runs on a worker) and starts afresh.
    void reset()
    {
        for (int i = 0;
             i < 2000
             && !(space->chain().isFinished() && session->phase().kind != SpeakingSession::PhaseKind::checking);
             ++i) {
            scheduler.advance(std::chrono::milliseconds(50));
            scheduler.pumpUntil([] { return false; }, std::chrono::milliseconds(1));
        }
        session->cancel();
        scheduler.advance(std::chrono::seconds(2));
    }
};

void BM_SpacePressStartsRecording(benchmark::State& state)
{
    ensureGuiApp();
    Rig rig;
    for (auto _ : state) {
        rig.key(QEvent::KeyPress);
        while (!rig.app->recorder().isRecording())
            rig.scheduler.advance();
        state.PauseTiming();
        rig.key(QEvent::KeyRelease);
        rig.reset();
        state.ResumeTiming();
    }
    state.SetLabel("synthetic source");
}
BENCHMARK(BM_SpacePressStartsRecording)->Unit(benchmark::kMillisecond)->Iterations(200);

void BM_SpaceReleaseOfAFiveSecondTakeReachesTheRecogniser(benchmark::State& state)
{
    ensureGuiApp();
    Rig rig;
    for (auto _ : state) {
        state.PauseTiming();
        rig.key(QEvent::KeyPress);
        while (!rig.app->recorder().isRecording())
            rig.scheduler.advance();
        rig.scheduler.advance(std::chrono::seconds(5));
        bool asked = false;
        const auto connection =
            QObject::connect(rig.session.get(), &SpeakingSession::takeChanged, [&] { asked = rig.session->hasTake(); });
        state.ResumeTiming();
        rig.key(QEvent::KeyRelease);
        // The release first waits a moment (on virtual time here) for a repeat press.
        while (!asked)
            rig.scheduler.advance(std::chrono::milliseconds(1));
        state.PauseTiming();
        QObject::disconnect(connection);
        rig.reset();
        state.ResumeTiming();
    }
    state.SetLabel("synthetic source");
}
BENCHMARK(BM_SpaceReleaseOfAFiveSecondTakeReachesTheRecogniser)->Unit(benchmark::kMillisecond)->Iterations(20);

}
