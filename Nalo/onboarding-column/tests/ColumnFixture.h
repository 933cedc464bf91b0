#pragma once
#include "AppModel.h"
#include "AudioSession.h"
#include "FakeAudioSink.h"
#include "MemoryUserDefaults.h"
#include "OnboardingFlow.h"
#include "OnboardingScreen.h"
#include "SoundService.h"
#include "SpeakingSession.h"
#include "TakeStore.h"
#include "Tasks.h"
#include "TestCourse.h"
#include "TestScheduler.h"

#include "TestApplication.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

using namespace std::chrono_literals;
using Beat = OnboardingFlow::Beat;

// Interface sounds that go nowhere.
class SilentSounds final : public SoundService {
public:
    std::optional<SoundId> createSound(const QString&) override { return ++m_next; }
    void play(SoundId) override {}

private:
    SoundId m_next = 0;
};

// An onboarding screen over an app model on virtual time, as the column's container
// would have it: the muted player keeps each line's timing without a sound, the
// scripted recogniser hears the expected answer, the microphone is granted and speech
// consent agreed.
class ColumnTest : public ::testing::Test {
public:
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    TestScheduler scheduler;
    AudioSession audio{scheduler};
    std::shared_ptr<FakeAudioSink> output = std::make_shared<FakeAudioSink>(scheduler);
    Date clock{700000000};
    LaunchOptions options = scripted();
    std::unique_ptr<AppModel> model;
    std::unique_ptr<OnboardingScreen> screen;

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
        if (!model) {
            model = std::make_unique<AppModel>(
                options, testCourse(), defaults, ProgressStore{dir.path() + QStringLiteral("/progress.json"), {}},
                TakeStore(dir.path() + QStringLiteral("/takes")), Calendar{}, [this] { return clock; },
                AppModel::Platform{scheduler, audio, output,
                                   CourseAudio(QUrl::fromLocalFile(dir.path() + QStringLiteral("/audio")))});
            model->setConsent(DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::agreed});
        }
        return *model;
    }
    // The screen's flow, made with the screen; the beat task runs once `appear` is called.
    OnboardingFlow& flow()
    {
        if (!screen)
            screen = std::make_unique<OnboardingScreen>(app(), std::make_shared<SilentSounds>(),
                                                        dir.path() + QStringLiteral("/sounds"));
        return *screen->flow();
    }
    double seconds() const { return std::chrono::duration<double>(scheduler.now().time_since_epoch()).count(); }

    // Moves virtual time on in small steps, letting worker results in, until `done`.
    bool settle(const std::function<bool()>& done, Duration limit = 30s)
    {
        const Instant end = scheduler.now() + limit;
        while (!done()) {
            if (scheduler.now() >= end) return false;
            if (scheduler.pendingCount() == 0) {
                if (scheduler.pumpUntil([&] { return done() || scheduler.pendingCount() > 0; }, 200ms)) continue;
                scheduler.advance(end - scheduler.now());
                return done();
            }
            scheduler.advance(5ms);
            QCoreApplication::processEvents();
        }
        return true;
    }
    template <class T>
    bool run(Async<T> operation, Duration limit = 30s)
    {
        auto task = startTask(scheduler, std::move(operation));
        return settle([&] { return task.isFinished(); }, limit);
    }
};
