// Switching sections: Ctrl+1 from Review to the Speak home's first frame on the full
// course, fonts warm.
#include "AppModel.h"
#include "AudioSession.h"
#include "CourseLoader.h"
#include "FakeAudioSink.h"
#include "MemoryUserDefaults.h"
#include "AppWindow.h"
#include "NaloCourse.h"
#include "RootModel.h"
#include "TakeStore.h"
#include "TestScheduler.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Only the switch from Review to Speak and its frame are timed; going back to Review each time is
// not.
void SectionSwitchToSpeakHome(benchmark::State& state)
{
    // A GUI application is made once per process, on the offscreen platform unless one is already
    // set.
    if (!QCoreApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "nalo-bench";
        static char* argv[] = {name, nullptr};
        new QGuiApplication(argc, argv);
    }
    // The program's bundle sits beside the program in the build tree.
    QStringList places{QCoreApplication::applicationDirPath() + QStringLiteral("/../Nalo/NaloKit_NaloCourse.bundle")};
    // The installed locations are added after the build-tree path.
    places.append(NaloCourse::bundleLocations());
    const auto bundle = NaloCourse::findBundle(places);
    if (!bundle) {
        state.SkipWithError("the course bundle is missing");
        return;
    }
    auto course = CourseLoader::load(*bundle);
    if (!course) {
        state.SkipWithError("the bundled course could not be read");
        return;
    }
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    defaults.setBool(QStringLiteral("nalo.onboarded"), true);
    TestScheduler scheduler;
    AudioSession audio(scheduler);
    LaunchOptions options;
    options.mic = QStringLiteral("granted");
    // Progress, takes and audio live in the temporary folder, and the clock is fixed, so runs
    // start from the same state.
    AppModel app(
        options, std::move(*course), defaults, ProgressStore{dir.filePath(QStringLiteral("progress.json")), {}},
        TakeStore(dir.filePath(QStringLiteral("takes"))), Calendar{}, [] { return Date{700000000}; },
        AppModel::Platform{scheduler, audio, std::make_shared<FakeAudioSink>(scheduler),
                           CourseAudio(QUrl::fromLocalFile(dir.filePath(QStringLiteral("audio"))))});
    QQmlApplicationEngine engine;
    QQuickWindow* window = AppWindow::show(engine, app);
    if (!window) {
        state.SkipWithError("the window could not be made");
        return;
    }
    // Pending events are handled and the window is grabbed, which makes it render, so a switch
    // counts as done only once its frame is drawn.
    const auto frame = [&] {
        QCoreApplication::processEvents();
        (void)window->grabWindow();
    };
    frame();
    RootModel::select(app, AppTab::speak);  // warm the fonts and the home once
    frame();
    // Each iteration moves to Review and draws it untimed, then times the move back to Speak and
    // its frame.
    for (auto _ : state) {
        state.PauseTiming();
        RootModel::select(app, AppTab::review);
        frame();
        state.ResumeTiming();
        RootModel::select(app, AppTab::speak);
        frame();
    }
}
BENCHMARK(SectionSwitchToSpeakHome)->Unit(benchmark::kMillisecond);

}
