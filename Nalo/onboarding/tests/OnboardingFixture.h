/*
 * Gives onboarding tests an AppModel that runs on a TestScheduler's virtual time, built lazily so
 * a test can change options, consent or the clock first. Members are constructed in declaration
 * order, so audio and output can take the scheduler declared above them. app() wires defaults, a
 * progress file and a takes folder in a temporary directory, the clock lambda and the platform
 * pieces into the model, and f() builds the OnboardingFlow over it. runBeats(), settle() and run()
 * drive asynchronous work by advancing the scheduler, while enter(), say() and verdict() stand in
 * for the route, the speaker and the recogniser.
 */
#pragma once
#include "AppModel.h"
#include "AudioSession.h"
#include "CourseLoader.h"
#include "FakeAudioSink.h"
#include "FakeMicrophone.h"
#include "FakeRecognizer.h"
#include "KeyedTask.h"
#include "MemoryUserDefaults.h"
#include "OnboardingFlow.h"
#include "SpeakingSession.h"
#include "TakeStore.h"
#include "Tasks.h"
#include "TestCourse.h"
#include "TestScheduler.h"

#include "TestApplication.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;
using Beat = OnboardingFlow::Beat;

// An app model on virtual time: the muted player keeps every line's timing without a
// sound, the scripted recogniser hears the expected answer, the microphone is granted
// and speech consent agreed unless a test says otherwise.
class OnboardingTest : public ::testing::Test {
public:
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    TestScheduler scheduler;
    AudioSession audio{scheduler};
    std::shared_ptr<FakeAudioSink> output = std::make_shared<FakeAudioSink>(scheduler);
    // The lambda in app() returns this field on each call, so a test may change it after the model
    // exists.
    Date clock{700000000};
    // Read only when app() first builds the model; a later change takes effect only after model is
    // reset.
    LaunchOptions options = scripted();
    // Applied by app() on first build; data consent is always agreed.
    DataConsent::Answer speechConsent = DataConsent::Answer::agreed;
    Course course = testCourse();
    // Destroyed in reverse order: the runner first, then the flow, then the model the flow was
    // built over.
    std::unique_ptr<AppModel> model;
    std::unique_ptr<OnboardingFlow> flow;
    std::unique_ptr<KeyedTask<Beat>> runner;

    static LaunchOptions scripted()
    {
        LaunchOptions options;
        options.mute = true;
        options.volume = 1.0;
        options.mic = QStringLiteral("granted");
        options.fakeHeard = QStringLiteral("expected");
        return options;
    }

    AppModel& app()
    {
        // Built once. Tests that need a fresh model reset model, and flow with it, before calling
        // this again.
        if (!model) {
            model = std::make_unique<AppModel>(
                options, course, defaults, ProgressStore{dir.path() + QStringLiteral("/progress.json"), {}},
                TakeStore(dir.path() + QStringLiteral("/takes")), Calendar{}, [this] { return clock; },
                AppModel::Platform{scheduler, audio, output,
                                   CourseAudio(QUrl::fromLocalFile(dir.path() + QStringLiteral("/audio")))});
            model->setConsent(DataConsent{speechConsent, DataConsent::Answer::agreed});
        }
        return *model;
    }
    OnboardingFlow& make()
    {
        flow = std::make_unique<OnboardingFlow>(app());
        return *flow;
    }
    // Builds the flow on first use. make() replaces any existing flow; f() does not.
    OnboardingFlow& f() { return flow ? *flow : make(); }

    // Runs the beat task as the screen does: one run per beat, restarted on a change.
    void runBeats()
    {
        // A new runner replaces any earlier one. Each beatChanged asks it to show the current beat
        // with a task that calls runBeat, through a guarded pointer to the flow.
        runner = std::make_unique<KeyedTask<Beat>>(scheduler);
        const auto show = [this] {
            QPointer<OnboardingFlow> target = flow.get();
            runner->show(flow->beat(), [target] { return target->runBeat(); });
        };
        QObject::connect(flow.get(), &OnboardingFlow::beatChanged, flow.get(), show);
        // Covers the beat the flow already stands on, for which no change signal fires.
        show();
    }

    FakeMicrophone& microphone() { return dynamic_cast<FakeMicrophone&>(app().microphone()); }
    FakeRecognizer& recognizer() { return dynamic_cast<FakeRecognizer&>(app().recognizer()); }

    // Moves virtual time on in small steps, letting worker results in, until `done`.
    bool settle(const std::function<bool()>& done, Duration limit = 30s)
    {
        // Returns true once done holds and false past the limit. With nothing pending it first
        // pumps events for up to 200 ms, waiting for done or new pending work from a worker; if
        // none comes, it jumps to the limit and reports done as it stands. Otherwise it steps 5
        // ms, so a 30 s limit means at most 6000 steps.
        const Instant end = scheduler.now() + limit;
        while (!done()) {
            if (scheduler.now() >= end) return false;
            if (scheduler.pendingCount() == 0) {
                if (scheduler.pumpUntil([&] { return done() || scheduler.pendingCount() > 0; }, 200ms)) continue;
                // Nothing is waiting and nothing came in: nothing will happen before the limit.
                scheduler.advance(end - scheduler.now());
                return done();
            }
            scheduler.advance(5ms);
            QCoreApplication::processEvents();
        }
        return true;
    }
    void turn() { scheduler.advance(); }
    template <class T>
    bool run(Async<T> operation, Duration limit = 30s)
    {
        // False means the task did not finish within the limit.
        auto task = startTask(scheduler, std::move(operation));
        return settle([&] { return task.isFinished(); }, limit);
    }
    // Virtual now as seconds since the scheduler's epoch, on the same scale as at(); a mark
    // stamped after advancing 1 s reads 1.0.
    double seconds() const { return std::chrono::duration<double>(scheduler.now().time_since_epoch()).count(); }
    double at(const char* key) const
    {
        const auto m = flow->marks().moment(QString::fromLatin1(key));
        // Gives -1 for a key with no mark.
        return m ? std::chrono::duration<double>(m->time_since_epoch()).count() : -1;
    }

    // Enters an order beat as the route after the welcome does.
    void enter(Beat beat, bool inHead = false)
    {
        f();
        // In the head: cantTalk is set and the flow advances from hearHer, which routes it to the
        // order in the head, then jumps to yourAnswer if asked. Otherwise goTo enters the beat
        // directly.
        if (inHead) {
            auto settings = app().settings();
            settings.cantTalk = true;
            app().setSettings(settings);
            flow->setBeat(Beat::hearHer);
            flow->advance();
            if (beat == Beat::yourAnswer) flow->goTo(Beat::yourAnswer);
        } else {
            flow->goTo(beat);
        }
    }
    // Says the phrase out loud through the session: press, 1.4 s of speech, release.
    bool say(OnboardingFlow* target = nullptr)
    {
        QPointer<SpeakingSession> session = (target ? target : flow.get())->speaking();
        // A failed press skips the release. The session comes from the given flow, or from the
        // fixture's when none is given.
        if (!run(session->press())) return false;
        return run(session->release());
    }

    static SpeechOutcome verdict(SpeechOutcome::Kind kind, QList<qint64> mismatches = {}, QString answer = {})
    {
        // Mismatches are kept only for close. Understood maps to an understood result and every
        // other kind to notUnderstood, and heard and answer both take answer.
        const HeardResult result = kind == SpeechOutcome::Kind::understood ? HeardResult::understood()
                                   : kind == SpeechOutcome::Kind::close    ? HeardResult::close(std::move(mismatches))
                                                                           : HeardResult::notUnderstood();
        SpeechOutcome outcome;
        outcome.kind = kind;
        outcome.heard = answer;
        outcome.answer = answer;
        outcome.details = HeardDetails(result);
        return outcome;
    }
};
