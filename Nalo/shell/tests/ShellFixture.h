/*
 * A fixture that builds an AppModel on the small test course, with its user defaults in memory,
 * its files under a temporary folder, a test scheduler and a fake audio output. The microphone
 * counts as granted unless a test changes `options`. Tests must do that before start(), because
 * the options are read when the model is built.
 */
#pragma once
#include "TestApplication.h"

#include "AppModel.h"
#include "AudioSession.h"
#include "CourseLoader.h"
#include "FakeAudioSink.h"
#include "MemoryUserDefaults.h"
#include "TakeStore.h"
#include "TestCourse.h"
#include "TestScheduler.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// An app model on the small course, its files in a temporary folder, its user defaults
// in memory, onboarded unless a test says otherwise.
class ShellTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    MemoryUserDefaults defaults;
    TestScheduler scheduler;
    AudioSession audio{scheduler};
    std::shared_ptr<FakeAudioSink> output = std::make_shared<FakeAudioSink>(scheduler);
    LaunchOptions options = scripted();

    static LaunchOptions scripted()
    {
        LaunchOptions options;
        options.mic = QStringLiteral("granted");
        return options;
    }

    std::unique_ptr<AppModel> start(bool onboarded = true)
    {
        if (onboarded) defaults.setBool(QStringLiteral("nalo.onboarded"), true);
        return startWith(testCourse());
    }
    std::unique_ptr<AppModel> startWith(const Course& course)
    {
        // The clock always returns the same date, so day-based results repeat. Progress goes under
        // data/, takes under run/takes and course audio under audio/.
        return std::make_unique<AppModel>(
            options, course, defaults, ProgressStore{dir.path() + QStringLiteral("/data/progress.json"), {}},
            TakeStore(dir.path() + QStringLiteral("/run/takes")), Calendar{}, [] { return Date{700000000}; },
            AppModel::Platform{scheduler, audio, output,
                               CourseAudio(QUrl::fromLocalFile(dir.path() + QStringLiteral("/audio")))});
    }
};
