#pragma once
#include "AppModel.h"
#include "AudioSession.h"
#include "CourseLoader.h"
#include "FakeAudioSink.h"
#include "FakeMicrophone.h"
#include "FakeRecognizer.h"
#include "MemoryUserDefaults.h"
#include "SpeakingSession.h"
#include "TakeStore.h"
#include "Task.h"
#include "TestCourse.h"
#include "TestScheduler.h"
#include "WAV.h"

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

// An app model on virtual time with the scripted recogniser, the synthetic recorder
// (1.4 s of speech), a granted microphone and speech consent agreed.
class Speaking : public ::testing::Test {
public:
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    TestScheduler scheduler;
    AudioSession audio{scheduler};
    std::shared_ptr<FakeAudioSink> output = std::make_shared<FakeAudioSink>(scheduler);
    Date clock{700000000};
    LaunchOptions options = scripted();
    std::unique_ptr<AppModel> model;

    static LaunchOptions scripted()
    {
        LaunchOptions options;
        options.mic = QStringLiteral("granted");
        options.fakeHeard = QStringLiteral("expected");
        return options;
    }

    AppModel& start()
    {
        model = std::make_unique<AppModel>(
            options, testCourse(), defaults, ProgressStore{dir.path() + QStringLiteral("/progress.json"), {}},
            TakeStore(dir.path() + QStringLiteral("/takes")), Calendar{}, [this] { return clock; },
            AppModel::Platform{scheduler, audio, output,
                               CourseAudio(QUrl::fromLocalFile(dir.path() + QStringLiteral("/audio")))});
        model->setConsent(DataConsent{DataConsent::Answer::agreed, DataConsent::Answer::agreed});
        return *model;
    }
    AppModel& app() { return model ? *model : start(); }

    FakeRecognizer& recognizer() { return dynamic_cast<FakeRecognizer&>(app().recognizer()); }
    FakeMicrophone& microphone() { return dynamic_cast<FakeMicrophone&>(app().microphone()); }
    void hear(Heard heard) { recognizer().mode = FakeRecognizer::Mode::fixed(std::move(heard)); }
    void hear(const char* text) { hear(Heard::text(HeardTake::fromText(QString::fromUtf8(text)))); }

    std::unique_ptr<SpeakingSession> session(QStringList accepted = {QStringLiteral("ありがとう")}, bool forCue = false)
    {
        return std::make_unique<SpeakingSession>(app(), std::move(accepted), forCue);
    }

    // Moves virtual time on in small steps, letting worker results in, until `done`.
    bool settle(const std::function<bool()>& done, Duration limit = 20s)
    {
        const Instant end = scheduler.now() + limit;
        while (!done()) {
            if (scheduler.now() >= end) return false;
            if (scheduler.pendingCount() == 0) {
                // Only work off the main thread can move things on now.
                if (!scheduler.pumpUntil([&] { return done() || scheduler.pendingCount() > 0; }, 2s)) return false;
            } else {
                scheduler.advance(5ms);
                QCoreApplication::processEvents();
            }
        }
        return true;
    }
    // Runs what is due now, without moving the clock.
    void turn() { scheduler.advance(); }

    // Starts an operation as a task and runs it to its end.
    bool run(Async<> operation, Duration limit = 20s)
    {
        auto task = startTask(scheduler, std::move(operation));
        return settle([&] { return task.isFinished(); }, limit);
    }

    static bool exists(const QString& file) { return !file.isEmpty() && QFile::exists(file); }
    static SpeakingSession::PhaseKind kind(const SpeakingSession& s) { return s.phase().kind; }
};
