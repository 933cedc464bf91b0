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

constexpr auto bufferLength = 100ms;

// The item's own name, or the name a probe mark inside it gives it.
bool named(const QQuickItem* item, const QString& name)
{
    if (item->objectName() == name) return true;
    for (const QObject* child : item->children())
        if (const auto* mark = qobject_cast<const ProbeMark*>(child); mark && mark->name() == name) return true;
    return false;
}

QQuickItem* findItem(QQuickItem* from, const QString& name, bool visibleOnly)
{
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
    if (m_deliver) return std::unexpected(Error{QStringLiteral("already capturing")});
    m_deliver = std::move(deliver);
    m_position = 0;
    m_input->firstBufferOfTake.reset();
    m_timer = m_clock.schedule(m_clock.now() + bufferLength, [this] { deliverNext(); });
    return {};
}

void WavCapture::stop()
{
    if (m_timer) m_clock.cancel(*m_timer);
    m_timer.reset();
    m_deliver = nullptr;
}

void WavCapture::deliverNext()
{
    m_timer.reset();
    if (!m_deliver) return;
    const auto frames = size_t(m_input->sampleRate * std::chrono::duration<double>(bufferLength).count());
    std::vector<float> samples(frames, 0.0f);
    if (!m_input->silent)
        for (size_t i = 0; i < frames && m_position + i < m_input->samples.size(); ++i)
            samples[i] = m_input->samples[m_position + i];
    m_position += frames;
    if (!m_input->firstBufferOfTake) m_input->firstBufferOfTake = m_clock.now();
    m_input->buffers += 1;
    m_timer = m_clock.schedule(m_clock.now() + bufferLength, [this] { deliverNext(); });
    m_deliver(AudioBuffer{m_input->sampleRate, {std::move(samples)}}, m_clock.now());
}

// The relay.

WalkRelay::WalkRelay()
{
    m_relay.script([this](const LoopbackRelay::Request& request) { return answer(request); });
}

void WalkRelay::say(std::vector<std::string> transcripts)
{
    std::lock_guard lock(m_mutex);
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
    if (m_fault == Fault::stall && (speech || talk)) {
        reply.stall = true;
        return reply;
    }
    m_answered += 1;
    if (m_fault == Fault::resting && (speech || talk)) {
        reply.status = 429;
        reply.headers = {{"Retry-After", "120"}};
        reply.body = "{}";
    } else if (m_fault == Fault::talkOff && talk) {
        reply.status = 503;
        reply.body = R"({"error":"talk-off"})";
    } else if (speech) {
        std::string text = m_transcripts.empty() ? std::string() : m_transcripts.front();
        if (!m_transcripts.empty()) m_transcripts.pop_front();
        reply.body = text.empty() ? R"({"text":"","noSpeech":true})" : R"({"text":")" + text + R"("})";
    } else if (request.path.ends_with("/v1/talk/voice")) {
        reply.body = m_voice;
    } else if (request.path.ends_with("/v1/talk/turn") || request.path.ends_with("/v1/talk/help")) {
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
    relay = std::make_unique<WalkRelay>();
    options.backend = relay->base();

    // What the learner says, made by the speech synthesizer once and kept as a WAV file
    // beside the user folders: the recorder gets it buffer by buffer, the relay's voice
    // requests get it whole.
    const std::atomic<bool> stop = false;
    const PcmClip clip = Espeak::synthesize(QStringLiteral("おはようございます"), QStringLiteral("ja"), 160, stop);
    const auto* pcm = reinterpret_cast<const qint16*>(clip.samples.constData());
    const QByteArray wav = WAV::encode(std::span(pcm, size_t(clip.frameCount())), clip.sampleRate);
    const QString file = root() + QStringLiteral("/fixtures/spoken.wav");
    QDir().mkpath(root() + QStringLiteral("/fixtures"));
    QFile out(file);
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
    quit();
}

QString WalkWorld::root()
{
    return QDir(qEnvironmentVariable("HOME") + QStringLiteral("/..")).canonicalPath();
}

Date WalkWorld::now() const
{
    const double elapsed = std::chrono::duration<double>(scheduler.now().time_since_epoch()).count();
    return Date{819104400.0 + elapsed};
}

RunningApp& WalkWorld::start(std::optional<Course> course)
{
    quit();
    auto app = std::make_unique<RunningApp>();
    const CourseBundle& bundle = NaloCourse::bundle();
    if (!course) course = NaloApp::loadBundledCourse(bundle);
    const NaloApp::Places places = NaloApp::standardPlaces();
    output = std::make_shared<FakeAudioSink>(scheduler);

    // As NaloApp makes them, with the test's microphone in place of the system's.
    app->defaults = std::make_unique<FileUserDefaults>(places.defaults);
    ProgressStore store{places.progress.value_or(QString()), {}};
    AppServices services = makeAppServices(options, *app->defaults, TakeStore(places.takes),
                                           AppModel::Platform{scheduler, audio, output, CourseAudio(bundle)});
    services.recorder = std::make_unique<Recorder>(services.takes, Recorder::Source::microphone(), 15, scheduler, audio,
                                                   std::make_unique<WavCapture>(scheduler, microphone));
    services.player->setBlocksPlayback(
        [recorder = QPointer<Recorder>(services.recorder.get())] { return recorder && recorder->isRecording(); });
    services.microphone = std::make_unique<FakeMicrophone>(MicStatus::granted);
    app->network = services.network.get();
    app->answeredBefore = relay->answered();
    app->endedBefore = HttpTransfer::endedCount();
    app->model = std::make_unique<AppModel>(
        options, std::move(*course), *app->defaults, std::move(store), Calendar{QTimeZone::utc()},
        [this] { return now(); }, std::move(services));

    app->engine = std::make_unique<QQmlApplicationEngine>();
    app->window = AppWindow::show(*app->engine, *app->model);
    m_app = std::move(app);
    if (!m_app->window) return *m_app;
    m_app->window->resize(1180, 780);
    m_app->window->requestActivate();
    QTest::qWaitForWindowExposed(m_app->window, 5000);
    settle();
    return *m_app;
}

void WalkWorld::quit()
{
    if (!m_app) return;
    if (m_app->window) m_app->window->close();
    settle(0ms);
    m_app.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QQuickItem* WalkWorld::item(const QString& name) const
{
    if (!m_app || !m_app->window) return nullptr;
    if (QQuickItem* shown = findItem(m_app->window->contentItem(), name, true)) return shown;
    return findItem(m_app->window->contentItem(), name, false);
}

bool WalkWorld::shows(const QString& name) const
{
    QQuickItem* found = item(name);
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
    ASSERT_NE(target, nullptr);
    const QPointer<QQuickItem> guard(target);
    scheduler.pumpUntil([this] { return !transitionRunning(window()->contentItem()); }, 5s);
    ASSERT_TRUE(guard) << "the item went away during a transition";
    // The part of the item inside the window: a control cut off by the window's edge is
    // still clicked where the learner can reach it.
    const QRectF shown =
        target->mapRectToScene(target->boundingRect()).intersected(QRectF(QPointF(0, 0), window()->size()));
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
    QTest::mouseMove(window(), target->mapToScene(QPointF(target->width() / 2, target->height() / 2)).toPoint());
    settle();
}

void WalkWorld::pressSpace()
{
    QTest::keyPress(window(), Qt::Key_Space);
    settle(50ms);
}

void WalkWorld::releaseSpace()
{
    QTest::keyRelease(window(), Qt::Key_Space);
}

void WalkWorld::speak(double seconds)
{
    pressSpace();
    settle(std::chrono::milliseconds(qint64(seconds * 1000)));
    releaseSpace();
}

bool WalkWorld::waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const Instant end = scheduler.now() + limit;
    const auto replyOnItsWay = [this] {
        return m_app &&
               m_app->answeredBefore + (HttpTransfer::endedCount() - m_app->endedBefore) < relay->answered();
    };
    const auto busy = [&] { return replyOnItsWay() || QThreadPool::globalInstance()->activeThreadCount() > 0; };
    for (;;) {
        if (done()) return true;
        // Real work first: a reply the relay has sent, a worker's result; bounded, so
        // that a reply that never comes fails the step instead of hanging it.
        if (busy()) {
            if (!scheduler.pumpUntil([&] { return done() || !busy(); }, 20s)) return done();
            continue;
        }
        scheduler.pumpUntil(done, 1ms);
        if (scheduler.now() >= end) return done();
        scheduler.advance(20ms);
    }
}

void WalkWorld::settle(std::chrono::milliseconds length)
{
    waitFor([] { return false; }, length);
    QCoreApplication::processEvents();
}

void WalkWorld::shoot(const QString& name, bool alsoNarrow)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !window()) return;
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
