/*
 * Checks FakeRecognizer, which uses a TestScheduler to deliver an outcome after a set delay. Its
 * mode text picks either a fixed Heard outcome or, with expected, the first expected answer. Tests
 * start each call as a Task and drive it by advancing the clock.
 */
#include "FakeRecognizer.h"
#include "Markup.h"
#include "Task.h"
#include "TestScheduler.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

TEST(FakeRecognizerMode, ReadsTheKeywordsExactly)
{
    // Only exact keywords pick a fixed outcome. Any other text, even Resting with a capital R, is
    // heard as that text.
    const std::pair<const char*, FakeRecognizer::Mode> cases[] = {
        {"noSpeech", FakeRecognizer::Mode::fixed(Heard::noSpeech())},
        {"resting", FakeRecognizer::Mode::fixed(Heard::resting(21600))},
        {"offline", FakeRecognizer::Mode::fixed(Heard::offline())},
        {"unavailable", FakeRecognizer::Mode::fixed(Heard::unavailable())},
        {"expected", FakeRecognizer::Mode::expected()},
        {"Resting", FakeRecognizer::Mode::fixed(Heard::text(HeardTake::fromText(QStringLiteral("Resting"))))},
        {"はい、そうです",
         FakeRecognizer::Mode::fixed(Heard::text(HeardTake::fromText(QStringLiteral("はい、そうです"))))},
    };
    for (const auto& [text, mode] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(FakeRecognizer::Mode::fromText(QString::fromUtf8(text)), mode);
    }
}

class FakeRecognizerTest : public ::testing::Test {
protected:
    template <class T>
    Task<T> start(Async<T> body)
    {
        Task<T> task = startTask(clock, std::move(body));
        // One turn runs the body up to its first wait, so the delay is counted from here.
        clock.advance();
        return task;
    }
    TestScheduler clock;
    const RecordedTake take{};
};

TEST_F(FakeRecognizerTest, AnswersAfterTheDelay)
{
    const FakeRecognizer fake(QStringLiteral("noSpeech"), 450ms, clock);
    const Task<Heard> task = start(fake.transcribe(take));
    // The result arrives when the 450 ms delay is up, and not a millisecond sooner.
    clock.advance(449ms);
    EXPECT_FALSE(task.isFinished());
    clock.advance(1ms);
    ASSERT_TRUE(task.isFinished());
    EXPECT_EQ(task.result(), Heard::noSpeech());
}

TEST_F(FakeRecognizerTest, ACancelledDelayStillGivesTheOutcome)
{
    const FakeRecognizer fake(QStringLiteral("offline"), 450ms, clock);
    const Task<Heard> task = start(fake.transcribe(take));
    // Cancelling during the delay still finishes the task with the mode's outcome, after one more
    // turn.
    task.cancel();
    clock.advance();
    ASSERT_TRUE(task.isFinished());
    EXPECT_EQ(task.result(), Heard::offline());
}

TEST_F(FakeRecognizerTest, HearsTheFirstExpectedAnswer)
{
    const FakeRecognizer fake(QStringLiteral("expected"), 0ms, clock);
    const QString markup = QStringLiteral("{東京|とうきょう} に {行|い}きます。");
    const auto line = Markup::parse(markup);
    ASSERT_TRUE(line);
    ASSERT_FALSE(Markup::parse(QStringLiteral("{broken")));
    struct Case {
        const char* name;
        QStringList expected;
        Heard heard;
    };
    const Case cases[] = {
        {"markup", {markup, QStringLiteral("ほか")}, Heard::text(HeardTake::fromLine(*line))},
        {"not markup",
         {QStringLiteral("{broken"), markup},
         Heard::text(HeardTake::fromText(QStringLiteral("{broken")))},
        {"no answers", {}, Heard::noSpeech()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Task<Heard> task = start(fake.transcribe(take, c.expected));
        ASSERT_TRUE(task.isFinished());
        EXPECT_EQ(task.result(), c.heard);
    }
    // Without the answers the fake has nothing to hear.
    EXPECT_EQ(start(fake.transcribe(take)).result(), Heard::noSpeech());
}

TEST_F(FakeRecognizerTest, IsDownOnlyWhenOfflineOrUnavailable)
{
    // Only offline and unavailable report the recognizer as down. Every other mode, including free
    // text, reports it as up.
    const std::pair<const char*, bool> cases[] = {
        {"offline", false}, {"unavailable", false}, {"noSpeech", true},
        {"resting", true},  {"expected", true},     {"はい", true},
    };
    for (const auto& [mode, up] : cases) {
        SCOPED_TRACE(mode);
        const FakeRecognizer fake(QString::fromUtf8(mode), 10s, clock);
        const Task<bool> task = start(fake.isAvailable());
        // isAvailable answers on the first turn, even with a 10 s delay.
        ASSERT_TRUE(task.isFinished());  // no delay
        EXPECT_EQ(task.result(), up);
    }
}

}
