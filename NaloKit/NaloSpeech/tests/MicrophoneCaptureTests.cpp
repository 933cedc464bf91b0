#include "AudioInputs.h"
#include "MicrophoneCapture.h"
#include "Recorder.h"
#include "TestApplication.h"
#include "TestScheduler.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Only the case every test machine can show: without an input device the microphone
// source refuses to start and takes no hold.
TEST(MicrophoneCapture, WithoutAnInputDeviceTheRecorderHasNoInput)
{
    ensureTestApplication();
    if (!AudioInputs::shared().ids().isEmpty()) GTEST_SKIP() << "this machine has an audio input";
    QTemporaryDir root;
    TestScheduler clock;
    AudioSession session(clock);
    Recorder recorder(std::make_shared<TakeStore>(root.path()), Recorder::Source::microphone(), 15, clock, session);
    const auto started = recorder.start();
    ASSERT_FALSE(started);
    EXPECT_EQ(started.error(), Recorder::StartError(Recorder::RecorderError::noInput));
    EXPECT_EQ(session.holds(), 0);
    EXPECT_FALSE(recorder.isRecording());
}

}
