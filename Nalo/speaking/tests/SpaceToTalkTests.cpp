#include "Recorder.h"
#include "SpaceToTalk.h"
#include "SpeakingFixture.h"

namespace {

using Kind = SpeakingSession::PhaseKind;

// A SpaceToTalk over one session of the fixture's app model.
class Space : public Speaking {
public:
    bool accepts = true;
    bool swallows = false;
    std::unique_ptr<SpeakingSession> current;
    QList<SpeechOutcome> outcomes;
    std::unique_ptr<SpaceToTalk> space;

    void SetUp() override
    {
        current = session();
        current->onOutcome = [this](const SpeechOutcome& o) { outcomes.append(o); };
        space = std::make_unique<SpaceToTalk>(
            scheduler, [this] { return current.get(); }, [this] { return accepts; }, [this] { return swallows; });
    }
    bool chainDone()
    {
        return settle([&] { return space->chain().isFinished() || !space->chain(); });
    }
};

enum class Key { down, repeat, up, interrupt };

struct StateCase {
    const char* name;
    bool accepts;
    bool swallows;
    bool listeningByButton;
    std::vector<std::pair<Key, bool>> keys;  // the key and whether it is consumed
    Kind phase;
    qint64 outcomes;
};

class SpaceStates : public Space, public ::testing::WithParamInterface<StateCase> {};

TEST_P(SpaceStates, FollowTheTable)
{
    const StateCase& c = GetParam();
    accepts = c.accepts;
    swallows = c.swallows;
    if (c.listeningByButton) { ASSERT_TRUE(run(current->press())); }
    for (const auto& [key, consumed] : c.keys) {
        switch (key) {
        case Key::down:
            EXPECT_EQ(space->press(), consumed);
            break;
        case Key::repeat:
            EXPECT_EQ(space->repeat(), consumed);
            break;
        case Key::up:
            EXPECT_EQ(space->keyUp(), consumed);
            break;
        case Key::interrupt:
            space->interrupt();
            break;
        }
        EXPECT_FALSE(space->held() && space->swallowing());
    }
    ASSERT_TRUE(chainDone());
    EXPECT_FALSE(space->held());
    EXPECT_FALSE(space->swallowing());
    EXPECT_EQ(kind(*current), c.phase);
    EXPECT_EQ(outcomes.size(), c.outcomes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SpaceStates,
    ::testing::Values(
        StateCase{"talking",
                  true,
                  false,
                  false,
                  {{Key::down, true}, {Key::repeat, true}, {Key::down, true}, {Key::up, true}},
                  Kind::result,
                  1},
        StateCase{
            "swallowed", false, true, false, {{Key::down, true}, {Key::repeat, true}, {Key::up, true}}, Kind::idle, 0},
        StateCase{"passed on",
                  false,
                  false,
                  false,
                  {{Key::down, false}, {Key::repeat, false}, {Key::up, false}},
                  Kind::idle,
                  0},
        StateCase{"already talking through the button",
                  true,
                  false,
                  true,
                  {{Key::down, true}, {Key::up, false}},
                  Kind::listening,
                  0},
        // The press was still on its way: it listens, is released at once and checked,
        // and the cancel then comes last.
        StateCase{"held, then interrupted",
                  true,
                  false,
                  false,
                  {{Key::down, true}, {Key::interrupt, true}, {Key::up, false}},
                  Kind::idle,
                  1},
        StateCase{"swallowed, then interrupted",
                  false,
                  true,
                  false,
                  {{Key::down, true}, {Key::interrupt, true}, {Key::up, false}},
                  Kind::idle,
                  0}),
    [](const auto& info) {
        std::string name;
        for (const char* p = info.param.name; *p; ++p)
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

TEST_F(Space, APressQueuedBehindASlowReleaseWaitsForItsOutcome)
{
    EXPECT_TRUE(space->press());
    EXPECT_TRUE(space->keyUp());
    ASSERT_TRUE(settle([&] { return kind(*current) == Kind::checking; }));
    // The second key goes down and up while the first take is still being checked.
    EXPECT_TRUE(space->press());
    EXPECT_TRUE(space->keyUp());
    qint64 listenedAfter = -1;
    QObject::connect(current.get(), &SpeakingSession::phaseChanged, [&] {
        if (kind(*current) == Kind::listening) listenedAfter = outcomes.size();
    });
    ASSERT_TRUE(chainDone());
    EXPECT_EQ(listenedAfter, 1);    // the second press came only after the first outcome
    EXPECT_EQ(outcomes.size(), 2);  // and the early key-up still gave one check
    EXPECT_EQ(kind(*current), Kind::result);
}

TEST_F(Space, AnInterruptCancelsAfterTheOperationsBeforeIt)
{
    EXPECT_TRUE(space->press());
    EXPECT_TRUE(space->keyUp());
    EXPECT_TRUE(space->press());
    space->interrupt();
    EXPECT_FALSE(space->keyUp());
    ASSERT_TRUE(chainDone());
    // The first take was checked; the second press listened, was released at once and
    // checked, and the cancel then came last.
    EXPECT_EQ(outcomes.size(), 2);
    EXPECT_EQ(kind(*current), Kind::idle);
    EXPECT_EQ(current->attempt(), 1);
}

TEST_F(Space, AfterClosingNothingQueuedReachesTheSession)
{
    EXPECT_TRUE(space->press());
    EXPECT_TRUE(space->keyUp());
    ASSERT_TRUE(settle([&] { return kind(*current) == Kind::checking; }));
    // A second take is queued behind the check under way, then the owner goes away.
    EXPECT_TRUE(space->press());
    space->close();
    EXPECT_FALSE(space->held());
    bool listenedAgain = false;
    QObject::connect(current.get(), &SpeakingSession::phaseChanged, [&] {
        if (kind(*current) == Kind::listening) listenedAgain = true;
    });
    // Keys after closing are passed on and queue nothing.
    EXPECT_FALSE(space->keyUp());
    EXPECT_FALSE(space->press());
    space->enqueue(SpaceToTalk::Operation::press);
    ASSERT_TRUE(chainDone());
    EXPECT_FALSE(listenedAgain);
    EXPECT_FALSE(space->held());
    EXPECT_FALSE(app().recorder().isRecording());
    EXPECT_EQ(outcomes.size(), 1);
}

TEST_F(Space, OperationsFollowTheCurrentSessionAndSkipWhenThereIsNone)
{
    EXPECT_TRUE(space->press());
    current.reset();
    EXPECT_TRUE(space->keyUp());
    ASSERT_TRUE(chainDone());
    EXPECT_FALSE(app().recorder().isRecording());
}

}
