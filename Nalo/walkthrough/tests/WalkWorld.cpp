/*
 * Runs the whole program inside a test, on a test scheduler instead of real time. WavCapture plays
 * a synthesized WAV into the recorder, one buffer at a time as the test clock moves. WalkRelay
 * answers the program's HTTP requests from scripted queues or from an injected fault. WalkWorld
 * builds a RunningApp (the defaults, the model with its services, and the QML window) and finds
 * items by objectName or ProbeMark through the visual tree. It then clicks and presses keys, and
 * moves the clock through waitFor and settle. Layout checks walk the item tree for clickable
 * controls and page scrollers. start must come before any call that goes through window(), and
 * quit ends one run before the next starts.
 */
#include "WalkWorld.h"

#include "AppServices.h"
#include "Espeak.h"
#include "HttpTransfer.h"
#include "FakeMicrophone.h"
#include "FileUserDefaults.h"
#include "AppWindow.h"
#include "NaloApp.h"
#include "NaloCourse.h"
#include "ProbeMark.h"
#include "ProgressStore.h"
#include "Recorder.h"
#include "TakeStore.h"
#include "ViewEnvironment.h"
#include "WAV.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTest>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The length of one capture buffer: each deliverNext fills this much audio and schedules the next
// buffer this far ahead on the test clock. For example, at 22050 Hz a buffer holds 2205 frames.
constexpr auto bufferLength = 100ms;

// The item's own name, or the name a probe mark inside it gives it.
bool named(const QQuickItem* item, const QString& name)
{
    // A ProbeMark child can name an item whose objectName is empty or different. Any direct
    // ProbeMark child with a matching name counts.
    if (item->objectName() == name) return true;
    for (const QObject* child : item->children())
        if (const auto* mark = qobject_cast<const ProbeMark*>(child); mark && mark->name() == name) return true;
    return false;
}

QQuickItem* findItem(QQuickItem* from, const QString& name, bool visibleOnly)
{
    // The search is depth-first, parent before children, and the first match wins. With
    // visibleOnly, an invisible item cuts off its whole subtree.
    if (visibleOnly && !from->isVisible()) return nullptr;
    if (named(from, name)) return from;
    for (QQuickItem* child : from->childItems())
        if (QQuickItem* found = findItem(child, name, visibleOnly)) return found;
    return nullptr;
}

void collectNames(QQuickItem* from, QStringList& names)
{
    if (!from->isVisible()) return;
    if (!from->objectName().isEmpty()) names.append(from->objectName());
    for (const QObject* child : from->children())
        if (const auto* mark = qobject_cast<const ProbeMark*>(child)) names.append(mark->name());
    for (QQuickItem* child : from->childItems())
        collectNames(child, names);
}

// A clickable control that collectProbes found, as misplacedProbes compares them.
struct Probe {
    QString name;
    QRectF frame;  // in the window
    bool scrolls = false;  // inside a scrolling area, where the window's edge may cut it
};

// The controls on show that take a click (buttons, segments, toggles), each where the
// window shows it: marks, pictures and backdrops may lie under them by design.
void collectProbes(QQuickItem* from, bool scrolls, std::vector<Probe>& probes)
{
    // Hidden, disabled or faded items (opacity under 0.99) are skipped along with everything below
    // them, since they take no click as shown.
    if (!from->isVisible() || from->opacity() < 0.99 || !from->isEnabled()) return;
    // Once a Flickable has been passed, every descendant is marked as scrolling. The item's own
    // probe still uses the parent's flag.
    const bool inner = scrolls || from->inherits("QQuickFlickable");
    // Only buttons at least one point wide and high count. A named ProbeMark overrides objectName,
    // and the last such mark wins.
    if (from->inherits("QQuickAbstractButton") && from->width() >= 1 && from->height() >= 1) {
        QString name = from->objectName();
        for (const QObject* child : from->children())
            if (const auto* mark = qobject_cast<const ProbeMark*>(child); mark && !mark->name().isEmpty())
                name = mark->name();
        if (!name.isEmpty()) {
            probes.push_back({name, from->mapRectToScene(from->boundingRect()), scrolls});
            // A named button's children are not searched, so the parts inside one control never
            // count as overlapping it.
            return;
        }
    }
    for (QQuickItem* child : from->childItems())
        collectProbes(child, inner, probes);
}

void collectScrollers(QQuickItem* from, std::vector<QQuickItem*>& scrollers)
{
    if (!from->isVisible()) return;
    // Only Flickables whose objectName ends in ".scroller" are page scrollers. Nested ones inside
    // a visible scroller are collected too.
    if (from->inherits("QQuickFlickable") && from->objectName().endsWith(QLatin1String(".scroller")))
        scrollers.push_back(from);
    for (QQuickItem* child : from->childItems())
        collectScrollers(child, scrollers);
}

// A stack view in the middle of a transition: it takes no input until the transition
// (an animation on real time) ends.
bool transitionRunning(QQuickItem* from)
{
    if (from->inherits("QQuickStackView") && from->property("busy").toBool()) return true;
    for (QQuickItem* child : from->childItems())
        if (transitionRunning(child)) return true;
    return false;
}

}

// The microphone.

std::expected<void, CaptureDevice::Error> WavCapture::start(Deliver deliver, std::function<void()>)
{
    // A second start while a take is running is refused. The lost callback is ignored. The
    // position goes back to zero so each take replays the clip from its first sample.
    if (m_deliver) return std::unexpected(Error{QStringLiteral("already capturing")});
    m_deliver = std::move(deliver);
    m_position = 0;
    m_input->firstBufferOfTake.reset();
    // The first buffer arrives one bufferLength after start, not at once.
    m_timer = m_clock.schedule(m_clock.now() + bufferLength, [this] { deliverNext(); });
    return {};
}

void WavCapture::stop()
{
    // Clearing m_deliver also makes a deliverNext that is already queued do nothing.
    if (m_timer) m_clock.cancel(*m_timer);
    m_timer.reset();
    m_deliver = nullptr;
}

void WavCapture::deliverNext()
{
    m_timer.reset();
    if (!m_deliver) return;
    // The rate times the buffer's seconds, truncated. For example, 22050 × 0.1 gives 2205 frames.
    const auto frames = size_t(m_input->sampleRate * std::chrono::duration<double>(bufferLength).count());
    std::vector<float> samples(frames, 0.0f);
    // Past the clip's end the buffer stays zero, so the microphone goes silent. In silent mode
    // every buffer is zero, but the position still advances.
    if (!m_input->silent)
        for (size_t i = 0; i < frames && m_position + i < m_input->samples.size(); ++i)
            samples[i] = m_input->samples[m_position + i];
    m_position += frames;
    // Only the first delivery after start sets firstBufferOfTake, because start cleared it.
    if (!m_input->firstBufferOfTake) m_input->firstBufferOfTake = m_clock.now();
    m_input->buffers += 1;
    // The next buffer is scheduled before the callback runs. A stop() called from inside the
    // callback then cancels that timer, and nothing schedules another.
    m_timer = m_clock.schedule(m_clock.now() + bufferLength, [this] { deliverNext(); });
    m_deliver(AudioBuffer{m_input->sampleRate, {std::move(samples)}}, m_clock.now());
}

// The relay.

WalkRelay::WalkRelay()
{
    // Every request is answered through answer(), which the relay calls on its own threads, so the
    // scripted state is locked.
    m_relay.script([this](const LoopbackRelay::Request& request) { return answer(request); });
}

void WalkRelay::say(std::vector<std::string> transcripts)
{
    std::lock_guard lock(m_mutex);
    // Replaces the queued transcripts rather than appending to them. talk() does the same for
    // turns.
    m_transcripts.assign(transcripts.begin(), transcripts.end());
}

void WalkRelay::talk(std::vector<std::string> replies)
{
    std::lock_guard lock(m_mutex);
    m_turns.assign(replies.begin(), replies.end());
}

void WalkRelay::fault(Fault fault)
{
    std::lock_guard lock(m_mutex);
    m_fault = fault;
}

void WalkRelay::voice(QByteArray wav)
{
    std::lock_guard lock(m_mutex);
    m_voice = wav.toStdString();
}

qint64 WalkRelay::count(const std::string& path) const
{
    // Counts requests whose path equals the API prefix plus `path` exactly.
    const std::string full = "/amvi/api/" + path;
    qint64 n = 0;
    for (const auto& request : m_relay.requests())
        n += request.path == full;
    return n;
}

qint64 WalkRelay::answered() const
{
    std::lock_guard lock(m_mutex);
    return m_answered;
}

std::optional<LoopbackRelay::Reply> WalkRelay::answer(const LoopbackRelay::Request& request)
{
    std::lock_guard lock(m_mutex);
    LoopbackRelay::Reply reply;
    const bool speech = request.path.ends_with("/v1/speech/transcribe");
    const bool talk = request.path.find("/v1/talk/") != std::string::npos;
    // A stalled request returns before m_answered grows, so waitFor never waits in real time for a
    // reply that will not come.
    if (m_fault == Fault::stall && (speech || talk)) {
        reply.stall = true;
        return reply;
    }
    m_answered += 1;
    // Resting covers every speech and talk path, including voice. The health check still falls
    // through to the last branch.
    if (m_fault == Fault::resting && (speech || talk)) {
        reply.status = 429;
        reply.headers = {{"Retry-After", "120"}};
        reply.body = "{}";
    } else if (m_fault == Fault::talkOff && talk) {
        reply.status = 503;
        reply.body = R"({"error":"talk-off"})";
    } else if (speech) {
        // An empty queue and an empty scripted transcript both give a noSpeech reply. Each
        // transcript is used once, in order.
        std::string text = m_transcripts.empty() ? std::string() : m_transcripts.front();
        if (!m_transcripts.empty()) m_transcripts.pop_front();
        reply.body = text.empty() ? R"({"text":"","noSpeech":true})" : R"({"text":")" + text + R"("})";
    } else if (request.path.ends_with("/v1/talk/voice")) {
        reply.body = m_voice;
    } else if (request.path.ends_with("/v1/talk/turn") || request.path.ends_with("/v1/talk/help")) {
        // Once the scripted replies run out, turn and help requests get a 503 with an empty
        // object.
        if (m_turns.empty()) {
            reply.status = 503;
            reply.body = "{}";
        } else {
            reply.body = m_turns.front();
            m_turns.pop_front();
        }
    } else {
        reply.body = "{}";  // the health check
    }
    return reply;
}

// The program.

RunningApp::~RunningApp()
{
    // The window before the model it shows.
    engine.reset();
    model.reset();
}

WalkWorld::WalkWorld()
{
    // The relay must exist before options.backend is set, so every run's requests go to the
    // loopback relay.
    relay = std::make_unique<WalkRelay>();
    options.backend = relay->base();

    // What the learner says, made by the speech synthesizer once and kept as a WAV file
    // beside the user folders: the recorder gets it buffer by buffer, the relay's voice
    // requests get it whole.
    const std::atomic<bool> stop = false;
    // The stop flag is never set, so synthesis always runs to the end.
    const PcmClip clip = Espeak::synthesize(QStringLiteral("おはようございます"), QStringLiteral("ja"), 160, stop);
    // The clip's bytes are read as 16-bit samples, frameCount of them.
    const auto* pcm = reinterpret_cast<const qint16*>(clip.samples.constData());
    const QByteArray wav = WAV::encode(std::span(pcm, size_t(clip.frameCount())), clip.sampleRate);
    const QString file = root() + QStringLiteral("/fixtures/spoken.wav");
    QDir().mkpath(root() + QStringLiteral("/fixtures"));
    QFile out(file);
    // The WAV is written and read back, so the microphone plays exactly what WAV::decode makes of
    // the bytes the voice requests return. If writing or decoding fails, the samples stay empty
    // and the rate stays 0, so each buffer has zero frames.
    if (out.open(QIODevice::WriteOnly)) out.write(wav);
    out.close();
    QFile in(file);
    const auto decoded = in.open(QIODevice::ReadOnly) ? WAV::decode(in.readAll()) : std::nullopt;
    if (decoded) {
        microphone->samples = WAV::floatSamples(decoded->samples);
        microphone->sampleRate = double(decoded->sampleRate);
    }
    relay->voice(wav);
}

WalkWorld::~WalkWorld()
{
    // Quitting here closes the program and flushes its deferred deletes before the scheduler,
    // relay and audio members are destroyed.
    quit();
}

QString WalkWorld::root()
{
    // The parent of HOME, with links resolved. canonicalPath gives an empty string when that
    // folder does not exist.
    return QDir(qEnvironmentVariable("HOME") + QStringLiteral("/..")).canonicalPath();
}

Date WalkWorld::now() const
{
    // The model's date is a fixed base plus the scheduler's elapsed seconds, so it moves only with
    // the test clock. For example, 90 s of scheduler time puts it 90 s past the base.
    const double elapsed = std::chrono::duration<double>(scheduler.now().time_since_epoch()).count();
    return Date{819104400.0 + elapsed};
}

RunningApp& WalkWorld::start(std::optional<Course> course)
{
    // Only one program runs at a time: any earlier run is quit first.
    quit();
    auto app = std::make_unique<RunningApp>();
    const CourseBundle& bundle = NaloCourse::bundle();
    if (!course) course = NaloApp::loadBundledCourse(bundle);
    const NaloApp::Places places = NaloApp::standardPlaces();
    // Each run gets a fresh output sink on the shared scheduler.
    output = std::make_shared<FakeAudioSink>(scheduler);

    // As NaloApp makes them, with the test's microphone in place of the system's.
    app->defaults = std::make_unique<FileUserDefaults>(places.defaults);
    // An empty path is used when standardPlaces gives no progress file.
    ProgressStore store{places.progress.value_or(QString()), {}};
    AppServices services = makeAppServices(options, *app->defaults, TakeStore(places.takes),
                                           AppModel::Platform{scheduler, audio, output, CourseAudio(bundle)});
    // The recorder is remade with WavCapture in place of the capture device makeAppServices chose.
    services.recorder = std::make_unique<Recorder>(services.takes, Recorder::Source::microphone(), 15, scheduler, audio,
                                                   std::make_unique<WavCapture>(scheduler, microphone));
    services.player->setBlocksPlayback(
        [recorder = QPointer<Recorder>(services.recorder.get())] { return recorder && recorder->isRecording(); });
    services.microphone = std::make_unique<FakeMicrophone>(MicStatus::granted);
    app->network = services.network.get();
    // Baselines for waitFor: the relay's answers and the ended transfers before this run.
    app->answeredBefore = relay->answered();
    app->endedBefore = HttpTransfer::endedCount();
    app->model = std::make_unique<AppModel>(
        options, std::move(*course), *app->defaults, std::move(store), Calendar{QTimeZone::utc()},
        [this] { return now(); }, std::move(services));

    app->engine = std::make_unique<QQmlApplicationEngine>();
    app->window = AppWindow::show(*app->engine, *app->model);
    m_app = std::move(app);
    // When the window fails to show, the run is returned with a null window, and window() gives
    // nullptr.
    if (!m_app->window) return *m_app;
    m_app->window->resize(1180, 780);
    m_app->window->requestActivate();
    (void)QTest::qWaitForWindowExposed(m_app->window, 5000);
    // The exposure wait above uses real time, up to 5 s, and its result is ignored.
    settle();
    return *m_app;
}

void WalkWorld::quit()
{
    if (!m_app) return;
    if (m_app->window) m_app->window->close();
    // settle(0ms) runs queued and in-flight work without stepping the clock forward, since
    // waitFor's limit is reached at once.
    settle(0ms);
    m_app.reset();
    // Objects released with deleteLater go now rather than during the next run.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QQuickItem* WalkWorld::item(const QString& name) const
{
    if (!m_app || !m_app->window) return nullptr;
    if (QQuickItem* shown = findItem(m_app->window->contentItem(), name, true)) return shown;
    // When no visible item matches, a hidden one is returned, so a step can still check that it is
    // hidden.
    return findItem(m_app->window->contentItem(), name, false);
}

bool WalkWorld::shows(const QString& name) const
{
    QQuickItem* found = item(name);
    // A found item with zero opacity counts as not shown.
    return found && found->isVisible() && found->opacity() > 0;
}

QString WalkWorld::visibleNames() const
{
    QStringList names;
    if (m_app && m_app->window) collectNames(m_app->window->contentItem(), names);
    return names.join(u' ');
}

void WalkWorld::clickItem(QQuickItem* target)
{
    // A failed ASSERT in a void function returns from it, so nothing after it runs.
    ASSERT_NE(target, nullptr);
    const QPointer<QQuickItem> guard(target);
    // Waits up to 5 s for stack view transitions to end. The QPointer catches an item deleted
    // meanwhile.
    scheduler.pumpUntil([this] { return !transitionRunning(window()->contentItem()); }, 5s);
    ASSERT_TRUE(guard) << "the item went away during a transition";
    // The part of the item inside the window: a control cut off by the window's edge is
    // still clicked where the learner can reach it.
    const QRectF shown =
        target->mapRectToScene(target->boundingRect()).intersected(QRectF(QPointF(0, 0), window()->size()));
    // For example, a button from x 1150, 80 wide, in a 1180-wide window is cut to 1150–1180 and
    // clicked at x 1165.
    ASSERT_FALSE(shown.isEmpty()) << target->objectName().toStdString() << " is outside the window";
    QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, shown.center().toPoint());
    settle();
}

void WalkWorld::click(const QString& name)
{
    QQuickItem* target = item(name);
    ASSERT_NE(target, nullptr) << "no item " << name.toStdString() << "; showing: " << visibleNames().toStdString();
    ASSERT_TRUE(target->isVisible() && target->isEnabled()) << name.toStdString() << " can't be clicked";
    clickItem(target);
}

void WalkWorld::moveAway(const QString& name)
{
    QQuickItem* target = item(name);
    ASSERT_NE(target, nullptr) << name.toStdString();
    // The pointer goes to the item's centre in window coordinates, rounded to whole points.
    QTest::mouseMove(window(), target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    settle();
}

void WalkWorld::pressSpace()
{
    QTest::keyPress(window(), Qt::Key_Space);
    // Only 50 ms of the test clock pass after the press, not settle's usual 300.
    settle(50ms);
}

void WalkWorld::releaseSpace()
{
    // Nothing settles after the release, so the caller's next wait handles it.
    QTest::keyRelease(window(), Qt::Key_Space);
}

void WalkWorld::speak(double seconds)
{
    pressSpace();
    // For example, the default 1.6 s holds Space for 1650 ms of the test clock with the press's 50
    // ms, so about 16 buffers of 100 ms arrive.
    settle(std::chrono::milliseconds(qint64(seconds * 1000)));
    releaseSpace();
}

bool WalkWorld::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const Instant end = scheduler.now() + limit;
    // A reply is on its way when the relay has answered more requests this run than transfers have
    // ended. For example, 10 answers before the run, 12 now and one transfer ended gives 11 < 12,
    // so the loop waits.
    const auto replyOnItsWay = [this] {
        return m_app &&
               m_app->answeredBefore + (HttpTransfer::endedCount() - m_app->endedBefore) < relay->answered();
    };
    // Work on the global thread pool also counts as busy, since a worker's result would arrive
    // without the clock moving.
    const auto busy = [&] { return replyOnItsWay() || QThreadPool::globalInstance()->activeThreadCount() > 0; };
    for (;;) {
        if (done()) return true;
        // Real work first: a reply the relay has sent, a worker's result; bounded, so
        // that a reply that never comes fails the step instead of hanging it.
        if (busy()) {
            // On a 20 s real-time time-out the loop gives up and reports done() as it stands.
            if (!scheduler.pumpUntil([&] { return done() || !busy(); }, 20s)) return done();
            continue;
        }
        // When idle, queued work runs, then the clock steps 20 ms at a time. For example, a 300 ms
        // limit takes 15 steps.
        scheduler.pumpUntil(done, 1ms);
        if (scheduler.now() >= end) return done();
        scheduler.advance(20ms);
    }
}

void WalkWorld::settle(std::chrono::milliseconds length)
{
    // The condition is never true, so the clock runs for the full length.
    waitFor([] { return false; }, length);
    QCoreApplication::processEvents();
}

void WalkWorld::resizeTo(QSize size)
{
    window()->resize(size);
    (void)QTest::qWaitFor([&] { return window()->size() == size; }, 2000);
    // Laid out without moving the test's clock: the screen's own timers (a line that
    // starts playing, a timed advance) stay where the walk left them. Layouts polish
    // with the next frame, which the display server's time brings.
    settle(0ms);
    // A real 100 ms wait, so the next frame brings the layout's polish.
    QTest::qWait(100);
}

QString WalkWorld::misplacedProbes() const
{
    std::vector<Probe> probes;
    collectProbes(m_app->window->contentItem(), false, probes);
    // A 1-point tolerance on each side, so a control flush with the edge passes.
    const QRectF shown = QRectF(QPointF(0, 0), m_app->window->size()).adjusted(-1, -1, 1, 1);
    QStringList faults;
    for (size_t i = 0; i < probes.size(); ++i) {
        const Probe& probe = probes[i];
        // Controls in scrolling content may be cut by the window's edge, so only fixed ones are
        // checked against it.
        if (!probe.scrolls && !shown.contains(probe.frame))
            faults.append(QStringLiteral("%1 outside the window").arg(probe.name));
        for (size_t j = i + 1; j < probes.size(); ++j) {
            // Scrolled content passes under a fixed bar by design; whether it is drawn
            // over it is the chrome check's business.
            if (probe.scrolls != probes[j].scrolls) continue;
            // Apart by at least half a point: neighbours that touch are fine.
            const QRectF both = probe.frame.intersected(probes[j].frame);
            // For example, frames overlapping 0.4 points wide count as touching, not as one over
            // the other.
            if (both.width() > 0.5 && both.height() > 0.5)
                faults.append(QStringLiteral("%1 over %2").arg(probe.name, probes[j].name));
        }
    }
    return faults.join(QStringLiteral("; "));
}

QString WalkWorld::scrollingOverChrome()
{
    std::vector<QQuickItem*> scrollers;
    collectScrollers(window()->contentItem(), scrollers);
    QStringList faults;
    for (QQuickItem* scroller : scrollers) {
        const QPointer<QQuickItem> guard(scroller);
        const qreal top = scroller->mapToScene(QPointF(0, 0)).y();
        // The chrome band runs from the window's top to the scroller's top. A scroller starting at
        // the top has none and is skipped.
        const QRect chrome(0, 0, window()->width(), int(top));
        if (chrome.height() <= 0) continue;
        const QImage before = window()->grabWindow();
        // For content shorter than the scroller the end is negative, and it is clamped to 0.
        const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
        scroller->setProperty("contentY", std::max<qreal>(0, end));
        settle(0ms);
        const QImage after = window()->grabWindow();
        // The scroller goes back to the top rather than to its earlier offset.
        if (guard) scroller->setProperty("contentY", 0);
        settle(0ms);
        // The window's pixels may be more than its points on a scaled display.
        const qreal scale = before.width() / qreal(window()->width());
        // For example, a 2360-pixel grab of a 1180-point window gives a scale of 2, so 60 points
        // of chrome compare 120 rows.
        const QRect pixels(0, 0, before.width(), int(chrome.height() * scale));
        // A scroller deleted while settling is reported as "?".
        if (before.copy(pixels) != after.copy(pixels)) faults.append(guard ? guard->objectName() : QStringLiteral("?"));
    }
    return faults.join(u' ');
}

void WalkWorld::shoot(const QString& name, bool alsoNarrow)
{
    if (!window()) return;
    const QSize home = window()->size();
    // The last size is the starting one, so the window ends where it began.
    for (const QSize size : {QSize(1600, 1000), QSize(900, 588), home}) {
        resizeTo(size);
        EXPECT_NE(window(), nullptr);
        EXPECT_TRUE(window()->isVisible()) << name.toStdString();
        const QString misplaced = misplacedProbes();
        EXPECT_TRUE(misplaced.isEmpty()) << name.toStdString() << " at " << size.width() << "×" << size.height()
                                         << ": " << misplaced.toStdString();
        // The narrowest window at the largest text size the desktop offers short of the
        // accessibility sizes: every control still whole and apart.
        if (size == QSize(900, 588)) {
            ViewEnvironment* environment = ViewEnvironment::of(window());
            const qreal scale = environment->textScale();
            // The earlier text scale is restored afterwards, so later screens see the usual size.
            environment->setTextScale(1.35);
            settle(0ms);
            QTest::qWait(100);
            const QString crowded = misplacedProbes();
            EXPECT_TRUE(crowded.isEmpty()) << name.toStdString() << " at 900×588, text ×1.35: " << crowded.toStdString();
            environment->setTextScale(scale);
            settle(0ms);
        }
    }
    const QString overChrome = scrollingOverChrome();
    EXPECT_TRUE(overChrome.isEmpty()) << name.toStdString() << ": scrolling " << overChrome.toStdString()
                                      << " draws over the window's chrome";
    // All checks above run on every platform; only the xcb platform saves pictures.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/walkthrough-screens");
    QDir().mkpath(folder);
    settle(100ms);
    // The views' own animations (fades, slides) run on real time: the picture waits for
    // them to end.
    QTest::qWait(350);
    window()->grabWindow().save(folder + u'/' + name + QStringLiteral(".png"));
    if (!alsoNarrow) return;
    // The same screen in the narrowest window the program allows.
    const QSize wide = window()->size();
    window()->resize(900, 588);
    settle(100ms);
    QTest::qWait(350);
    window()->grabWindow().save(folder + u'/' + name + QStringLiteral("-900x588.png"));
    window()->resize(wide);
    settle(100ms);
}
