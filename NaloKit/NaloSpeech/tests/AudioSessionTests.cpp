/*
 * Checks how AudioSession counts holds and releases them after a delay, using a TestScheduler that
 * runs scheduled work only as the test advances its clock. begin takes a hold and activates the
 * session with a category, and end gives one back. The last end schedules a release one second
 * later unless a new hold comes first. The fixture records isActive and category at every change
 * signal, so tests can also check that no release or category change happened in between.
 */
#include "AudioSession.h"
#include "TestScheduler.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using Category = AudioSession::Category;
using Use = AudioSession::Use;

namespace {

class AudioSessionTest : public ::testing::Test {
protected:
    AudioSessionTest()
    {
        QObject::connect(&session, &AudioSession::activeChanged,
                         [this] { activeChanges.push_back(session.isActive()); });
        QObject::connect(&session, &AudioSession::categoryChanged,
                         [this] { categoryChanges.push_back(session.category()); });
    }

    // Released means inactive with no category, after exactly `releases` runs of the release.
    void expectReleased(qint64 releases)
    {
        EXPECT_FALSE(session.isActive());
        EXPECT_EQ(session.category(), std::nullopt);
        EXPECT_EQ(session.releaseCount(), releases);
    }

    TestScheduler clock;
    AudioSession session{clock};
    std::vector<bool> activeChanges;
    std::vector<std::optional<Category>> categoryChanges;
};

}

TEST_F(AudioSessionTest, ReleasesOneSecondAfterTheLastHold)
{
    session.begin(Use::playback);
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(session.category(), Category::playback);
    session.end();
    // One nanosecond before the delay is up, the session is still active.
    clock.advance(1s - 1ns);
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(session.releaseCount(), 0);
    clock.advance(1ns);
    expectReleased(1);
    EXPECT_EQ(activeChanges, (std::vector{true, false}));
    EXPECT_EQ(categoryChanges, (std::vector<std::optional<Category>>{Category::playback, std::nullopt}));
}

TEST_F(AudioSessionTest, NewHoldInsideTheDelayKeepsTheSessionActive)
{
    session.begin(Use::playback);
    session.end();
    clock.advance(500ms);
    // A second begin inside the 1 s delay cancels the pending release, so it still has not run 10
    // s later.
    session.begin(Use::playback);
    clock.advance(10s);
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(session.releaseCount(), 0);
    EXPECT_EQ(activeChanges, std::vector{true});

    session.end();
    clock.advance(1s);
    expectReleased(1);
}

TEST_F(AudioSessionTest, OnceAnythingHasRecordedEveryActivationIsPlayAndRecord)
{
    session.begin(Use::recording);
    EXPECT_EQ(session.category(), Category::playAndRecord);
    session.end();
    clock.advance(1s);
    expectReleased(1);

    // A playback hold after a recording still gets playAndRecord, because wantsRecording stays set
    // across the release.
    session.begin(Use::playback);
    EXPECT_TRUE(session.wantsRecording());
    EXPECT_EQ(session.category(), Category::playAndRecord);
}

TEST_F(AudioSessionTest, RecordingHoldUpgradesPlaybackInPlaceAndEveryHoldMustEnd)
{
    session.begin(Use::playback);
    // The category changes while the session stays active, so activeChanged fires once but
    // categoryChanged fires twice.
    session.begin(Use::recording);
    EXPECT_EQ(session.category(), Category::playAndRecord);
    EXPECT_EQ(activeChanges, std::vector{true});  // never released in between
    EXPECT_EQ(categoryChanges, (std::vector<std::optional<Category>>{Category::playback, Category::playAndRecord}));

    session.end();
    EXPECT_EQ(session.holds(), 1);
    // While one hold is left, no release is scheduled at all.
    EXPECT_EQ(clock.pendingCount(), 0u);
    clock.advance(5s);
    EXPECT_TRUE(session.isActive());

    session.end();
    clock.advance(1s);
    expectReleased(1);
}

TEST_F(AudioSessionTest, EndOnAReleasedSessionChangesNothing)
{
    // An end with no holds keeps the count at zero, not negative.
    session.end();
    EXPECT_EQ(session.holds(), 0);
    EXPECT_EQ(clock.pendingCount(), 0u);
    clock.advance(5s);
    expectReleased(0);
    EXPECT_TRUE(activeChanges.empty());
}

TEST_F(AudioSessionTest, UnmatchedEndInsideTheDelayRestartsIt)
{
    session.begin(Use::playback);
    session.end();
    clock.advance(600ms);
    // An extra end at 600 ms restarts the 1 s wait, so the release comes at 1600 ms rather than
    // 1000 ms.
    session.end();
    EXPECT_EQ(session.holds(), 0);
    clock.advance(999ms);
    EXPECT_TRUE(session.isActive());
    clock.advance(1ms);
    expectReleased(1);
}

TEST_F(AudioSessionTest, ZeroDelayReleasesWhenTheReleaseRunsWithoutWaiting)
{
    session.setReleaseDelay(Duration::zero());
    session.begin(Use::playback);
    session.end();
    EXPECT_TRUE(session.isActive());  // the release runs on the next turn, not inside end()
    // advance() with no argument runs only what is due now without moving the clock, which stays
    // at the zero Instant.
    clock.advance();
    expectReleased(1);
    EXPECT_EQ(clock.now(), Instant{});
}

TEST_F(AudioSessionTest, HoldTakenAndGivenBackJustAsTheReleaseIsDueRestartsTheDelay)
{
    // At 1 s the release's wait has ended but its task has not run on yet when a short
    // hold comes and goes: that old release must not fire; the new one comes at 2 s.
    session.begin(Use::playback);
    session.end();
    clock.advance(500ms);
    // This task is due at exactly 1 s, the same moment as the pending release.
    clock.schedule(Instant(1s), [this] {
        session.begin(Use::playback);
        session.end();
    });
    clock.advance(1500ms - 1ns);
    EXPECT_TRUE(session.isActive());
    EXPECT_EQ(session.releaseCount(), 0);
    // The new release comes 1 s after the end that ran at 1 s, so at 2 s in all.
    clock.advance(1ns);
    expectReleased(1);
}

TEST_F(AudioSessionTest, SessionGoneBeforeItsReleaseIsLeftAlone)
{
    auto* doomed = new AudioSession(clock);
    doomed->begin(Use::playback);
    doomed->end();
    // With its release still pending, the deleted session must not be touched by the scheduled
    // task. Once the clock passes the delay, nothing is left waiting.
    delete doomed;
    clock.advance(2s);
    EXPECT_EQ(clock.pendingCount(), 0u);
}
