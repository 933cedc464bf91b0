#pragma once
#include "AppModel.h"
#include "AudioSession.h"
#include "CaptureDevice.h"
#include "Course.h"
#include "CourseBundle.h"
#include "FakeAudioSink.h"
#include "LaunchOptions.h"
#include "LoopbackRelay.h"
#include "TestScheduler.h"
#include "UserDefaults.h"

#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QString>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The learner's microphone: plays a WAV file into the recorder as if it were spoken,
// one 100 ms buffer per 100 ms of the test's clock, then silence. A silent microphone
// gives silence from the start.
struct SpokenInput {
    std::vector<float> samples;
    double sampleRate = 0;
    bool silent = false;
    qint64 buffers = 0;                        // delivered since the program started
    std::optional<Instant> firstBufferOfTake;  // the arrival of the latest take's first buffer
};

class WavCapture final : public CaptureDevice {
public:
    WavCapture(Scheduler& clock, std::shared_ptr<SpokenInput> input) : m_clock(clock), m_input(std::move(input)) {}
    ~WavCapture() override { stop(); }

    std::optional<Format> inputFormat() override { return Format{m_input->sampleRate, 1}; }
    std::expected<void, Error> start(Deliver deliver, std::function<void()> lost) override;
    void stop() override;

private:
    void deliverNext();

    Scheduler& m_clock;
    std::shared_ptr<SpokenInput> m_input;
    Deliver m_deliver;
    std::optional<Scheduler::TimerId> m_timer;
    size_t m_position = 0;
};

// The relay on 127.0.0.1 as the learner's day needs it: each transcription answered with
// the next scripted transcript, each Talk turn with the next scripted reply, each voice
// request with a short WAV; or, when told, a 429 with Retry-After, a 503 "talk-off", or
// no answer at all.
class WalkRelay {
public:
    enum class Fault { none, resting, stall, talkOff };

    WalkRelay();
    QUrl base() const { return m_relay.base(); }

    void say(std::vector<std::string> transcripts);
    void talk(std::vector<std::string> replies);
    void fault(Fault fault);
    void voice(QByteArray wav);

    // Requests to `path` (below the API's base) so far.
    qint64 count(const std::string& path) const;
    // Requests answered (as opposed to stalled) so far.
    qint64 answered() const;
    std::vector<LoopbackRelay::Request> requests() const { return m_relay.requests(); }

private:
    std::optional<LoopbackRelay::Reply> answer(const LoopbackRelay::Request& request);

    mutable std::mutex m_mutex;
    std::deque<std::string> m_transcripts;
    std::deque<std::string> m_turns;
    std::string m_voice;
    Fault m_fault = Fault::none;
    qint64 m_answered = 0;
    // Last so that it ends first: its threads call answer().
    LoopbackRelay m_relay;
};

// One run of the program: the user defaults, the app model with its services, and the
// window, made as the entry makes them, on the test's clock, microphone and relay.
struct RunningApp {
    std::unique_ptr<UserDefaults> defaults;
    std::unique_ptr<AppModel> model;
    std::unique_ptr<QQmlApplicationEngine> engine;
    QQuickWindow* window = nullptr;
    QNetworkAccessManager* network = nullptr;
    qint64 endedBefore = 0;  // the exchanges of this process that ended before this run
    qint64 answeredBefore = 0;  // the relay's answers to earlier runs

    ~RunningApp();
};

// Everything the day's steps share: the user folders, the clock, the relay, the
// microphone, and the program as it runs now.
class WalkWorld {
public:
    WalkWorld();
    ~WalkWorld();

    // The temporary folder that holds HOME and the XDG folders.
    static QString root();

    // Starts the program on `course` (the bundled one when absent), the window at
    // 1180×780 and settled.
    RunningApp& start(std::optional<Course> course = std::nullopt);
    // Quits the running program as the window's close does.
    void quit();
    RunningApp& app() { return *m_app; }
    AppModel& model() { return *m_app->model; }
    QQuickWindow* window() { return m_app->window; }

    // Items by objectName, found through the visual tree (stack views and loaders don't
    // own their items); the visible one first.
    QQuickItem* item(const QString& name) const;
    bool shows(const QString& name) const;
    // Every visible named item, for a failure's message.
    QString visibleNames() const;

    void click(const QString& name);
    void clickItem(QQuickItem* item);
    // Moves the pointer over the item, as a hand leaving a control would: a tool tip
    // shown where the pointer rested closes, and takes no click with it.
    void moveAway(const QString& name);
    void pressSpace();
    void releaseSpace();
    // Holds Space while the microphone plays `seconds` of the test's clock, then lets go.
    void speak(double seconds = 1.6);

    // Runs queued work, worker results and the relay's answers, moving the test's clock
    // in small steps, until `done` or `limit` of the clock has passed. A request the relay
    // has answered is always waited for in real time (bounded), so that no time-out on
    // the test's clock fires while a reply is on its way.
    bool waitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20));
    void settle(std::chrono::milliseconds length = std::chrono::milliseconds(300));

    // Visits the screen on show: grows the window to 1600×1000, shrinks it to 900×588 and
    // brings it back, checking each time that the program is up and that the screen's
    // named controls lie inside the window and apart; scrolls each page scroller to its end and
    // checks the window's chrome above it is drawn as before. Then saves the window as
    // <build folder>/walkthrough-screens/<name>.png when it is drawn by a real display
    // server; also at 900×588 when asked.
    void shoot(const QString& name, bool alsoNarrow = false);
    // The window at `size`, once the display server has made it so.
    void resizeTo(QSize size);
    // The screen's named controls out of the window or on top of each other, for a
    // failure's message; empty when none.
    QString misplacedProbes() const;
    // Scrolls each page scroller on show to its end and back; the names of those that
    // changed a pixel of the window above them.
    QString scrollingOverChrome();

    TestScheduler scheduler;
    AudioSession audio{scheduler};
    std::shared_ptr<FakeAudioSink> output;
    std::shared_ptr<SpokenInput> microphone = std::make_shared<SpokenInput>();
    std::unique_ptr<WalkRelay> relay;
    LaunchOptions options;
    // The day starts on 16 December 2026 at 09:00 UTC; the test's clock moves it on.
    Date now() const;

private:
    std::unique_ptr<RunningApp> m_app;
};
