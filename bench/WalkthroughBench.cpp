// The learner's first day, timed on real time: start to the first frame of the Speak
// home against a bare Qt Quick window (each start a process of its own, resident memory
// read once that frame is handled), Space press to the first captured buffer, release to
// the first byte of the upload at a loopback relay (its head, read before the body; the
// whole upload's arrival is kept as a counter beside it), opening a lesson and going from
// Review to the Speak home, each to its first frame.
// Run under one display server (xvfb-run) so that both starts draw the same way.
#include "AppModel.h"
#include "AppServices.h"
#include "AudioSession.h"
#include "CaptureDevice.h"
#include "CourseLoader.h"
#include "FakeAudioSink.h"
#include "FakeMicrophone.h"
#include "FileUserDefaults.h"
#include "LessonModel.h"
#include "LoopbackRelay.h"
#include "AppWindow.h"
#include "NaloApp.h"
#include "NaloCourse.h"
#include "ProgressStore.h"
#include "Recorder.h"
#include "RootModel.h"
#include "Route.h"
#include "TakeStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

void ensureGuiApp()
{
    if (QCoreApplication::instance()) return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "nalo-bench";
    static char* argv[] = {name, nullptr};
    new QGuiApplication(argc, argv);
}

// Runs the event loop until `done` or `limit` of real time.
bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = 10s)
{
    const auto end = Clock::now() + limit;
    while (!done()) {
        if (Clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

void pumpFor(std::chrono::milliseconds length)
{
    const auto end = Clock::now() + length;
    pumpUntil([&] { return Clock::now() >= end; }, length + 1s);
}

// Start to first frame.

struct Start {
    double milliseconds = 0;        // to the first frame on screen
    double reportMilliseconds = 0;  // to the memory's report after it
    qint64 residentKilobytes = 0;
};

// One start of the probe in `mode`, timed to its first frame on screen and to its report
// of the memory after it; nothing when it showed none.
std::optional<Start> startOnce(const char* mode)
{
    QProcess probe;
    QElapsedTimer clock;
    clock.start();
    probe.start(QStringLiteral(NALO_START_PROBE), {QString::fromLatin1(mode)});
    const auto nextLine = [&]() -> std::optional<QByteArray> {
        while (!probe.canReadLine())
            if (!probe.waitForReadyRead(30000)) return std::nullopt;
        return probe.readLine().trimmed();
    };
    const std::optional<QByteArray> frame = nextLine();
    const double milliseconds = double(clock.nsecsElapsed()) / 1e6;
    const std::optional<QByteArray> rss = nextLine();
    const double reportMilliseconds = double(clock.nsecsElapsed()) / 1e6;
    probe.waitForFinished(10000);
    if (frame != "frame" || !rss || !rss->startsWith("rss ")) return std::nullopt;
    return Start{milliseconds, reportMilliseconds, rss->mid(4).toLongLong()};
}

double median(std::vector<double> values)
{
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

void StartToFirstFrame(benchmark::State& state, const char* mode)
{
    ensureGuiApp();
    qint64 rss = 0;
    for (auto _ : state) {
        const std::optional<Start> start = startOnce(mode);
        if (!start) {
            state.SkipWithError("the start probe showed no frame");
            return;
        }
        state.SetIterationTime(start->milliseconds / 1e3);
        rss = start->residentKilobytes;
    }
    state.counters["rss_MB"] = double(rss) / 1024;
}
BENCHMARK_CAPTURE(StartToFirstFrame, bare, "bare")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(StartToFirstFrame, app, "app")->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// The program's start against the bare window's, each pair started one after the other
// so that the machine's drift falls on both: the medians of each and of the pairs' ratios,
// and the median resident memory of each.
void StartOverBare(benchmark::State& state)
{
    ensureGuiApp();
    std::vector<double> bare, app, ratios, reportRatios, bareRss, appRss;
    for (auto _ : state) {
        const std::optional<Start> b = startOnce("bare");
        const std::optional<Start> a = startOnce("app");
        if (!b || !a) {
            state.SkipWithError("the start probe showed no frame");
            return;
        }
        state.SetIterationTime(a->milliseconds / 1e3);
        bare.push_back(b->milliseconds);
        app.push_back(a->milliseconds);
        ratios.push_back(a->milliseconds / b->milliseconds);
        reportRatios.push_back(a->reportMilliseconds / b->reportMilliseconds);
        bareRss.push_back(double(b->residentKilobytes));
        appRss.push_back(double(a->residentKilobytes));
    }
    state.counters["bare_ms"] = median(bare);
    state.counters["app_ms"] = median(app);
    state.counters["start_ratio"] = median(ratios);
    // To the memory's report instead: after the frame, what the frame set off on the main
    // thread (the window's second expose, and the program's work after its first frame).
    state.counters["report_ratio"] = median(reportRatios);
    const double bareKilobytes = median(bareRss), appKilobytes = median(appRss);
    state.counters["bare_MB"] = bareKilobytes / 1024;
    state.counters["app_MB"] = appKilobytes / 1024;
    state.counters["rss_ratio"] = bareKilobytes > 0 ? appKilobytes / bareKilobytes : 0;
}
BENCHMARK(StartOverBare)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

// A microphone on real time: 10 ms buffers of a voice-like signal from a thread of its
// own, as the sound server delivers them. Stopping it returns at once, as stopping a
// stream does, rather than after the buffer the thread is waiting to deliver.
class RealTimeCapture final : public CaptureDevice {
public:
    ~RealTimeCapture() override { stop(); }
    std::optional<Format> inputFormat() override { return Format{16000, 1}; }
    std::expected<void, Error> start(Deliver deliver, std::function<void()>) override
    {
        stop();
        firstBuffer.store(0);
        m_running = true;
        m_thread = std::thread([this, deliver = std::move(deliver)] {
            const std::vector<qint16> voice = Recorder::syntheticSamples(2.0, true);
            size_t position = 0;
            auto next = Clock::now() + 10ms;
            for (;;) {
                {
                    std::unique_lock lock(m_wake);
                    if (m_stopping.wait_until(lock, next, [this] { return !m_running; })) break;
                }
                next += 10ms;
                std::vector<float> samples(160);
                for (float& sample : samples)
                    sample = float(voice[position++ % voice.size()]) / 32768.0f;
                qint64 expected = 0;
                firstBuffer.compare_exchange_strong(expected, Clock::now().time_since_epoch().count());
                deliver(AudioBuffer{16000, {std::move(samples)}}, Scheduler::monotonic().now());
            }
        });
        return {};
    }
    void stop() override
    {
        {
            std::lock_guard lock(m_wake);
            m_running = false;
        }
        m_stopping.notify_all();
        if (m_thread.joinable()) m_thread.join();
    }

    std::atomic<qint64> firstBuffer{0};  // steady-clock ticks of the take's first buffer

private:
    std::atomic<bool> m_running{false};
    std::mutex m_wake;
    std::condition_variable m_stopping;
    std::thread m_thread;
};

// The program on real time with the learner at the say-it step of the first lesson,
// made once for the timings that need it.
struct DayRig {
    QTemporaryDir home;
    LoopbackRelay relay;
    std::mutex mutex;
    std::optional<Clock::time_point> uploadStarted;  // the upload's head read at the relay
    std::optional<Clock::time_point> uploadArrived;  // the whole upload read
    std::unique_ptr<AudioSession> audio;
    std::unique_ptr<FileUserDefaults> defaults;
    std::unique_ptr<AppModel> model;
    QQmlApplicationEngine engine;
    QQuickWindow* window = nullptr;
    RealTimeCapture* capture = nullptr;
    std::atomic<int> frames{0};

    // Made on first use and kept to the end of the process: its window and relay
    // thread must not outlive the application object, which the benchmark library
    // never deletes. Its window's render thread would still be drawing while the
    // libraries' globals are destroyed at exit, and by then the main thread's animation
    // timer is gone, so the window can't be deleted either: once the results are out,
    // the process ends without running the rest of exit.
    static DayRig& shared()
    {
        ensureGuiApp();
        static DayRig* rig = nullptr;
        if (!rig) {
            rig = new DayRig;
            std::atexit([] {
                std::fflush(stdout);
                std::fflush(stderr);
                std::_Exit(0);
            });
        }
        return *rig;
    }

    DayRig()
    {
        ensureGuiApp();
        relay.headSeen([this](const std::string& path) {
            if (!path.ends_with("/v1/speech/transcribe")) return;
            std::lock_guard lock(mutex);
            if (!uploadStarted) uploadStarted = Clock::now();
        });
        relay.script([this](const LoopbackRelay::Request& request) -> std::optional<LoopbackRelay::Reply> {
            if (request.path.ends_with("/v1/speech/transcribe")) {
                std::lock_guard lock(mutex);
                if (!uploadArrived) uploadArrived = Clock::now();
            }
            // Words that are not the phrase: the item stays for another take.
            return LoopbackRelay::Reply{200, R"({"text":"ちがいます"})", {}, LoopbackRelay::Body::whole, 0, false};
        });
        QProcessEnvironment environment;
        for (const char* name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR"})
            environment.insert(QString::fromLatin1(name), home.filePath(QString::fromLatin1(name)));
        const NaloApp::Places places = NaloApp::standardPlaces(environment);
        QStringList locations{QCoreApplication::applicationDirPath()
                              + QStringLiteral("/../Nalo/NaloKit_NaloCourse.bundle")};
        locations.append(NaloCourse::bundleLocations());
        const auto bundle = NaloCourse::findBundle(locations);
        if (!bundle) return;
        auto course = CourseLoader::load(*bundle);
        if (!course) return;
        Scheduler& scheduler = Scheduler::monotonic();
        audio = std::make_unique<AudioSession>(scheduler);
        defaults = std::make_unique<FileUserDefaults>(places.defaults);
        defaults->setBool(QStringLiteral("nalo.onboarded"), true);
        LaunchOptions options;
        options.backend = relay.base();
        AppServices services = makeAppServices(
            options, *defaults, TakeStore(places.takes),
            AppModel::Platform{scheduler, *audio, std::make_shared<FakeAudioSink>(scheduler), CourseAudio(*bundle)});
        auto device = std::make_unique<RealTimeCapture>();
        capture = device.get();
        services.recorder = std::make_unique<Recorder>(services.takes, Recorder::Source::microphone(), 15, scheduler,
                                                       *audio, std::move(device));
        services.microphone = std::make_unique<FakeMicrophone>(MicStatus::granted);
        model = std::make_unique<AppModel>(options, std::move(*course), *defaults,
                                           ProgressStore{places.progress.value_or(QString()), {}}, Calendar::system(),
                                           &Date::now, std::move(services));
        model->agreeToSpeechChecks();
        window = AppWindow::show(engine, *model);
        if (!window) return;
        QObject::connect(
            window, &QQuickWindow::frameSwapped, window, [this] { frames += 1; }, Qt::DirectConnection);
        window->requestActivate();
        pumpUntil([this] { return frames > 0; });
    }

    QQuickItem* find(QQuickItem* from, const QString& name) const
    {
        if (from->objectName() == name) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name)) return found;
        return nullptr;
    }
    LessonModel* lesson() const
    {
        QQuickItem* screen = window ? find(window->contentItem(), QStringLiteral("lessonScreen")) : nullptr;
        return screen ? qvariant_cast<LessonModel*>(screen->property("lesson")) : nullptr;
    }

    // Opens the first lesson at its say-it step.
    bool atSayIt()
    {
        LessonModel* current = lesson();
        if (current && current->property("step").toInt() == 1) return true;
        model->setSpeakPath({Route::lesson(QStringLiteral("u1-l1"))});
        if (!pumpUntil([this] { return lesson() != nullptr; })) return false;
        LessonModel* opened = lesson();
        opened->finishFirstListen();
        opened->answerQuestion(int(opened->lesson().question.answer));
        opened->next();
        opened->next();
        pumpFor(300ms);
        return opened->property("step").toInt() == 1;
    }

    void key(QEvent::Type type)
    {
        QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
        QCoreApplication::sendEvent(window, &event);
    }
    QString phase() const
    {
        LessonModel* current = lesson();
        QObject* session = current ? current->property("speaking").value<QObject*>() : nullptr;
        return session ? session->property("phaseName").toString() : QString();
    }

    struct Timings {
        double press = 0;        // to the first captured buffer
        double firstByte = 0;    // release to the upload's head at the relay
        double wholeUpload = 0;  // release to the whole upload at the relay
    };

    // One take: the press (to its first buffer), 0.6 s of speech, the release (to the
    // upload's first byte and to all of it), then the verdict.
    std::optional<Timings> take()
    {
        if (!pumpUntil([this] { return phase() == u"idle" || phase() == u"result"; })) return std::nullopt;
        {
            std::lock_guard lock(mutex);
            uploadStarted.reset();
            uploadArrived.reset();
        }
        capture->firstBuffer.store(0);
        const auto pressed = Clock::now();
        key(QEvent::KeyPress);
        if (!pumpUntil([this] { return capture->firstBuffer.load() != 0; })) return std::nullopt;
        const double press =
            std::chrono::duration<double>(Clock::time_point(Clock::duration(capture->firstBuffer.load())) - pressed)
                .count();
        pumpFor(600ms);
        const auto released = Clock::now();
        key(QEvent::KeyRelease);
        if (!pumpUntil([this] {
                std::lock_guard lock(mutex);
                return uploadStarted.has_value() && uploadArrived.has_value();
            }))
            return std::nullopt;
        Timings timings{press};
        {
            std::lock_guard lock(mutex);
            timings.firstByte = std::chrono::duration<double>(*uploadStarted - released).count();
            timings.wholeUpload = std::chrono::duration<double>(*uploadArrived - released).count();
        }
        pumpUntil([this] { return phase() == u"result"; });
        return timings;
    }
};

void SpacePressToFirstBuffer(benchmark::State& state)
{
    DayRig& rig = DayRig::shared();
    if (!rig.window || !rig.atSayIt()) {
        state.SkipWithError("the lesson's say-it step could not be reached");
        return;
    }
    for (auto _ : state) {
        const auto timings = rig.take();
        if (!timings) {
            state.SkipWithError("the take did not go through");
            return;
        }
        state.SetIterationTime(timings->press);
    }
}
BENCHMARK(SpacePressToFirstBuffer)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

void ReleaseToUploadFirstByte(benchmark::State& state)
{
    DayRig& rig = DayRig::shared();
    if (!rig.window || !rig.atSayIt()) {
        state.SkipWithError("the lesson's say-it step could not be reached");
        return;
    }
    double wholeUpload = 0;
    for (auto _ : state) {
        const auto timings = rig.take();
        if (!timings) {
            state.SkipWithError("the take did not go through");
            return;
        }
        state.SetIterationTime(timings->firstByte);
        wholeUpload += timings->wholeUpload;
    }
    state.counters["whole_upload_ms"] = benchmark::Counter(wholeUpload * 1000, benchmark::Counter::kAvgIterations);
}
BENCHMARK(ReleaseToUploadFirstByte)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// Times `act` to the window's next frame (with `ready` holding), each time after `prepare`
// and a moment of quiet, so that no frame of before is still on its way.
void timeToNextFrame(benchmark::State& state, const std::function<void(DayRig&)>& prepare,
                     const std::function<void(DayRig&)>& act, const std::function<bool(DayRig&)>& ready)
{
    DayRig& rig = DayRig::shared();
    if (!rig.window) {
        state.SkipWithError("the program could not be started");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        prepare(rig);
        pumpFor(400ms);
        const int before = rig.frames;
        const auto acted = Clock::now();
        act(rig);
        pumpUntil([&] { return ready(rig) && rig.frames > before; });
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - acted).count());
        state.ResumeTiming();
    }
}

void OpenLessonToFirstFrame(benchmark::State& state)
{
    timeToNextFrame(
        state, [](DayRig& rig) { rig.model->setSpeakPath({}); },
        [](DayRig& rig) { rig.model->setSpeakPath({Route::lesson(QStringLiteral("u1-l2"))}); },
        [](DayRig& rig) { return rig.lesson() != nullptr; });
    DayRig& rig = DayRig::shared();
    if (rig.window) {
        rig.model->setSpeakPath({});
        pumpFor(400ms);
    }
}
BENCHMARK(OpenLessonToFirstFrame)->UseManualTime()->Iterations(8)->Unit(benchmark::kMillisecond);

// Choosing Speak while Review is shown, to the first frame the window shows after it:
// the section's stack and its home are made afresh, as when the learner clicks. (The
// shell benchmark's figure for the same switch also draws a second frame to grab it.)
void ReviewToSpeakHomeFirstFrame(benchmark::State& state)
{
    timeToNextFrame(
        state, [](DayRig& rig) { RootModel::select(*rig.model, AppTab::review); },
        [](DayRig& rig) { RootModel::select(*rig.model, AppTab::speak); }, [](DayRig&) { return true; });
}
BENCHMARK(ReviewToSpeakHomeFirstFrame)->UseManualTime()->Iterations(16)->Unit(benchmark::kMillisecond);

}
