#pragma once
#include "TestApplication.h"

#include "AppModel.h"
#include "AudioSession.h"
#include "CourseLoader.h"
#include "FakeAudioSink.h"
#include "MemoryUserDefaults.h"
#include "TakeStore.h"
#include "TestScheduler.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// The small course of the model tests: four units (three, two, one and no lessons).
inline const Course& shellTestCourse()
{
    static const Course course = [] {
        auto loaded = CourseLoader::load(
            CourseBundle{QDir::cleanPath(QStringLiteral(NALO_TEST_DATA "/../../../model/tests/data/course-bundle"))});
        if (!loaded) ADD_FAILURE() << CourseLoader::message(loaded.error()).toStdString();
        return loaded.value_or(Course{});
    }();
    return course;
}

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
        return startWith(shellTestCourse());
    }
    std::unique_ptr<AppModel> startWith(const Course& course)
    {
        return std::make_unique<AppModel>(
            options, course, defaults, ProgressStore{dir.path() + QStringLiteral("/data/progress.json"), {}},
            TakeStore(dir.path() + QStringLiteral("/run/takes")), Calendar{}, [] { return Date{700000000}; },
            AppModel::Platform{scheduler, audio, output,
                               CourseAudio(QUrl::fromLocalFile(dir.path() + QStringLiteral("/audio")))});
    }
};
