/*
 * Checks TalkDemo::apply, which jumps a café session straight to a named state such as
 * mid-conversation, waiting, failed, resting or ended. Each table case builds a fresh session with
 * a single phrase, applies one name and compares counters and flags with the expected row. The
 * second test covers several things. Applying no name leaves the session in preparation, and a
 * later name replaces an earlier state. A demo failure can be retried through the scripted client.
 * The end state also works for a scene other than the café.
 */
#include "TalkDemo.h"
#include "TalkFixture.h"

namespace {

using Stage = TalkSession::Stage;
using Kind = TalkSession::Problem::Kind;

class TalkDemoStates : public Talk {
public:
    // One phrase by default, so keeping on end has exactly one phrase to keep.
    std::unique_ptr<TalkSession> cafeSession(QStringList phrases = {QStringLiteral("p-thanks")})
    {
        TalkSceneInfo s = scene(std::move(phrases));
        return talkSession(s);
    }
};

TEST_F(TalkDemoStates, EachNameGivesItsState)
{
    // A row holds the expected entry count, the goals met, whether a reply is awaited, the problem
    // kind, whether a learner line waits to be resent, the number of suggestions and whether the
    // scene is done.
    const struct {
        const char* name;
        qsizetype entries;
        qsizetype met;
        bool answering;
        std::optional<Kind> problem;
        bool pending;
        qsizetype suggestions;
        bool done;
    } cases[] = {
        {"talk-mid", 5, 3, false, std::nullopt, false, 2, false},
        {"talk-help", 5, 3, false, std::nullopt, false, 2, false},
        {"talk-waiting", 4, 2, true, std::nullopt, false, 0, false},
        {"talk-failed", 4, 2, false, Kind::failed, true, 0, false},
        {"talk-offline", 4, 2, false, Kind::offline, true, 0, false},
        {"talk-resting", 5, 3, false, Kind::resting, false, 0, false},
        {"talk-off", 5, 3, false, Kind::off, false, 0, false},
        {"talk-end", 7, 4, false, std::nullopt, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = cafeSession();
        TalkDemo::apply(QString::fromLatin1(c.name), *s);
        // Only talk-end reaches the end stage; every other name puts the session in conversation.
        EXPECT_EQ(s->stage(), QLatin1String(c.name) == QLatin1String("talk-end") ? Stage::end : Stage::scene);
        // A demo state never leaves a preparation speaking session behind.
        EXPECT_EQ(s->prepSpeaking(), nullptr);
        EXPECT_EQ(s->entries().size(), c.entries);
        // The next id equals the entry count, so entry ids run from 0 to n-1 with no gap.
        EXPECT_EQ(s->nextID(), c.entries);
        EXPECT_EQ(s->met().size(), c.met);
        EXPECT_EQ(s->answering(), c.answering);
        EXPECT_EQ(s->problem() ? std::optional(s->problem()->kind) : std::nullopt, c.problem);
        EXPECT_EQ(s->pendingLine().has_value(), c.pending);
        EXPECT_EQ(s->suggestions().size(), c.suggestions);
        EXPECT_EQ(s->done(), c.done);
        // In the four-entry states, the last entry is the learner's unanswered line: heard text is
        // present and no corrections are attached.
        if (c.entries == 4) {
            EXPECT_EQ(s->entries()[3].japanese, QStringLiteral("はい、店内で。ミルクがお願いします。"));
            EXPECT_TRUE(s->entries()[3].corrections.isEmpty());
            EXPECT_FALSE(s->entries()[3].heard.isEmpty());
        }
        // The pending line is that same learner line, which is what retry sends again.
        if (c.pending) {
            EXPECT_EQ(s->pendingLine(), s->entries()[3].japanese);
        }
    }
}

TEST_F(TalkDemoStates, HelpEndAndOtherScenes)
{
    auto s = cafeSession();
    // No name changes nothing, so the session stays in preparation.
    TalkDemo::apply(std::nullopt, *s);
    EXPECT_EQ(s->stage(), Stage::prep);
    TalkDemo::apply(QStringLiteral("talk-help"), *s);
    EXPECT_TRUE(s->helpShown());
    EXPECT_EQ(s->helpLine()->english, QStringLiteral("After the meal, please."));
    // A second state replaces the first.
    TalkDemo::apply(QStringLiteral("talk-failed"), *s);
    EXPECT_EQ(s->entries().size(), 4);
    EXPECT_EQ(s->met().size(), 2);

    // The failed line is sent again on retry.
    s->retry();
    settleTurn(*s);
    // The retry sends one request: the learner line, plus a history of the three entries before
    // it.
    ASSERT_EQ(requests().size(), 1);
    EXPECT_EQ(requests()[0].learnerLine, s->entries()[3].japanese);
    EXPECT_EQ(requests()[0].history.size(), 3);

    // For the hotel scene the end state holds five entries rather than seven, with the scene's own
    // fallback line at index 2, and all four goals met.
    TalkSceneInfo hotel = *std::find_if(TalkSceneInfo::catalog().begin(), TalkSceneInfo::catalog().end(),
                                        [](const TalkSceneInfo& x) { return x.id == QLatin1String("hotel"); });
    hotel.phraseIDs = {QStringLiteral("p-thanks")};
    auto other = talkSession(hotel);
    TalkDemo::apply(QStringLiteral("talk-end"), *other);
    EXPECT_EQ(other->entries().size(), 5);
    EXPECT_EQ(other->entries()[2].japanese, hotel.fallback.japanese);
    EXPECT_EQ(other->met().size(), 4);
    // Reaching the end through the demo also records the scene as done and keeps its single
    // phrase.
    EXPECT_TRUE(app().talkDone().contains(QStringLiteral("hotel")));
    ASSERT_TRUE(settle([&] { return other->keepTask().isFinished(); }));
    EXPECT_EQ(other->kept().size(), 1);
}

}
