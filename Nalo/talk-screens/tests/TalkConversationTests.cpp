/*
 * Checks the conversation screen in two layers. Table tests call the pure functions of
 * TalkConversationContent directly: bubble width, which correction is pinned, send problems, the
 * problem-row layout, header words, controls and help state. Fixture tests bind TalkHeaderModel,
 * TalkTranscriptModel and TalkHelpModel to a session from the Talk fixture. They change the
 * session by setting its entries, met goals or help line, then read the model back with no further
 * calls from the test. Time moves only through the fixture's scheduler, which makes the 120 ms
 * scroll pause and the 2.5 s goal banner exact.
 */
#include "../../talk/tests/TalkFixture.h"

#include "TalkConversationContent.h"
#include "TalkHeaderModel.h"
#include "TalkHelpModel.h"
#include "TalkTranscriptModel.h"

namespace {

namespace Content = TalkConversationContent;
using Entry = TalkSession::Entry;
using Kind = TalkSession::Problem::Kind;
using Phase = SpeakingSession::PhaseKind;

// Entry fields in order are id, role, line, English, heard words, corrections and answered.
// Learner lines default to answered, so a line still waiting for the partner appears only where a
// test passes false.
Entry learner(qint64 id, QList<TalkCorrection> corrections = {}, bool answered = true)
{
    return Entry{id,      Entry::Role::learner, QStringLiteral("コーヒー"), std::nullopt, {}, std::move(corrections),
                 answered};
}

// Partner lines carry an English meaning and are never marked answered.
Entry partner(qint64 id)
{
    return Entry{id, Entry::Role::partner, QStringLiteral("はい。"), QStringLiteral("Yes."), {}, {}, false};
}

// The scroll test puts this correction twice on one entry to get both a first and a second
// correction.
const TalkCorrection fix{QStringLiteral("コーヒー を"), QStringLiteral("コーヒー を ください"), QStringLiteral("Ask.")};

TEST(TalkConversationContent, BubbleWidthByViewWidth)
{
    // The table fits 0.8 × (width − 36), held between 160 and 512. For 500 that is 0.8 × 464 =
    // 371.2; 676 reaches the 512 cap; 200 would give 131.2 and is raised to 160.
    const struct {
        qreal width, bubble;
    } cases[] = {{200, 160}, {236, 160}, {500, 371.2}, {676, 512}, {1200, 512}};
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Content::bubbleWidth(c.width), c.bubble) << c.width;
}

TEST(TalkConversationContent, TheNewestLearnerLineDecidesWhatIsPinned)
{
    EXPECT_EQ(Content::correctionEntryID({}), std::nullopt);
    // Only the newest learner line is looked at, and partner lines after it don't hide its
    // corrections.
    EXPECT_EQ(Content::correctionEntryID({partner(0), learner(1, {fix}), partner(2)}), 1);
    // An older line's corrections never count once a newer line has none.
    EXPECT_EQ(Content::correctionEntryID({partner(0), learner(1, {fix}), partner(2), learner(3)}), std::nullopt);

    using Top = Content::CorrectionTop;
    // With the correction top at 100, the content below it is content − 100. At these heights
    // 418.5 is the most that still fits, so 600 leaves 500 and pins, 518 leaves 418 and doesn't,
    // and 518.6 leaves 418.6 and does. Unknown heights, a report for another entry or no report
    // never pin.
    const struct {
        std::optional<Top> top;
        std::optional<qint64> entry;
        qreal scroll, header, content;
        bool pins;
    } cases[] = {
        {Top{3, 100}, 3, 0, 0, 0, false},        // heights not known yet
        {Top{3, 100}, 3, 500, 60, 600, true},    // 500 from the correction down, 418.5 to show it in
        {Top{3, 100}, 3, 500, 60, 518, false},   // 418 fits
        {Top{3, 100}, 3, 500, 60, 518.6, true},  // just over, past the half point of slack
        {Top{1, 100}, 3, 500, 60, 900, false},   // an older line's report
        {std::nullopt, 3, 500, 60, 900, false},  // nothing reported
        {Top{3, 100}, std::nullopt, 500, 60, 900, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Content::pinsCorrection(c.top, c.entry, c.scroll, c.header, c.content), c.pins) << c.content;

    // Only the first correction, and only with the last argument true, gets the shared top ID that
    // the scroll targets. Every other correction is named by its entry id and index.
    EXPECT_EQ(Content::correctionScrollID(7, 0, true), QStringLiteral("talk.correction.top"));
    EXPECT_EQ(Content::correctionScrollID(7, 1, true), QStringLiteral("talk.correction.7.1"));
    EXPECT_EQ(Content::correctionScrollID(7, 2, true), QStringLiteral("talk.correction.7.2"));
    EXPECT_EQ(Content::correctionScrollID(7, 0, false), QStringLiteral("talk.correction.7.0"));
}

TEST(TalkConversationContent, OnlyTheNewestUnansweredLineCarriesASendProblem)
{
    // The newest learner line is unanswered; learner(1) before it is answered.
    const QList<Entry> entries{partner(0), learner(1), partner(2), learner(3, {}, false)};
    const auto problem = [](Kind kind) { return std::optional(TalkSession::Problem::of(kind)); };
    // Only offline and failed attach, only to the newest learner line, only while it is
    // unanswered, and only with the last argument true.
    EXPECT_EQ(Content::learnerProblem(entries[3], entries, problem(Kind::offline), true), Kind::offline);
    EXPECT_EQ(Content::learnerProblem(entries[3], entries, problem(Kind::failed), true), Kind::failed);
    EXPECT_EQ(Content::learnerProblem(entries[3], entries, problem(Kind::failed), false), std::nullopt);
    EXPECT_EQ(Content::learnerProblem(entries[1], entries, problem(Kind::failed), true), std::nullopt);  // older line
    for (Kind other : {Kind::resting, Kind::off, Kind::noSpeech, Kind::notHeard, Kind::speechResting})
        EXPECT_EQ(Content::learnerProblem(entries[3], entries, problem(other), true), std::nullopt);
    QList<Entry> answered = entries;
    answered[3].answered = true;
    EXPECT_EQ(Content::learnerProblem(answered[3], answered, problem(Kind::offline), true), std::nullopt);
    EXPECT_EQ(Content::learnerProblem(entries[3], entries, std::nullopt, true), std::nullopt);
}

TEST(TalkConversationContent, ProblemLayoutSideBySideStackedAndUnproposed)
{
    const Content::ProblemLayout layout;
    const QSizeF button(80, 28);
    // The height lambda wraps the 300-point text into 16-point lines: 310 wide gives 16, 160 gives
    // 32 and 90 gives 64. A zero or negative width gives 0.
    const QSizeF ideal(300, 16);  // one line of text
    // The text wraps: as many 16-point lines as the width needs.
    const auto height = [&](qreal width) { return width <= 0 ? 0 : 16 * std::ceil(ideal.width() / width); };

    // With the 80-point button and a 10-point gap, a width of 400 leaves 310 for the text.
    const auto beside = layout.measure(400, button, ideal, height);  // 310 beside the button: one line
    EXPECT_FALSE(beside.stacked);
    EXPECT_EQ(layout.size(beside), QSizeF(300 + 10 + 80, 28));
    const auto placed = layout.place(QRectF(0, 0, 500, 28), beside);
    // In a 500-wide row the pair sits at the right, so the text starts at 500 − 390 = 110, at y =
    // (28 − 16) / 2 = 6.
    EXPECT_EQ(placed.text, QRectF(500 - 300 - 10 - 80, 6, 300, 16));  // flush right, centred in the row
    EXPECT_EQ(placed.button, QRectF(500 - 80, 0, 80, 28));

    const auto twoLines = layout.measure(250, button, ideal, height);  // 160: two lines stay beside
    EXPECT_FALSE(twoLines.stacked);

    // 180 − 90 leaves 90 beside the button, which is four lines, so the row stacks. Stacked, the
    // text takes the full 180 and wraps to two lines, 32 high, with 4 above it and the button 10
    // below.
    const auto stacked = layout.measure(180, button, ideal, height);  // 90 beside: four lines
    EXPECT_TRUE(stacked.stacked);
    EXPECT_EQ(stacked.text, QSizeF(180, 32));
    EXPECT_EQ(layout.size(stacked), QSizeF(180, 4 + 32 + 10 + 28));
    const auto down = layout.place(QRectF(10, 20, 180, 74), stacked);
    EXPECT_EQ(down.text, QRectF(10, 24, 180, 32));
    EXPECT_EQ(down.button, QRectF(10, 24 + 32 + 10, 80, 28));

    // With no width given, the text keeps its ideal one-line width beside the button.
    const auto free = layout.measure(std::nullopt, button, ideal, height);
    EXPECT_FALSE(free.stacked);
    EXPECT_EQ(layout.size(free), QSizeF(300 + 10 + 80, 28));  // its one-line width
}

TEST(TalkConversationContent, HeaderNumbersAndWords)
{
    EXPECT_DOUBLE_EQ(Content::goalFraction(1, 4), 0.25);
    // With zero goals, the fraction is 0 and the count reads 0 of 0.
    EXPECT_DOUBLE_EQ(Content::goalFraction(0, 0), 0.0);
    EXPECT_EQ(Content::goalCount(0, 0), QStringLiteral("0 of 0"));
    EXPECT_EQ(Content::headerLabel(QStringLiteral("Yui"), 2, 4), QStringLiteral("Yui, 2 of 4 goals"));
    EXPECT_EQ(Content::headerHint(true), QStringLiteral("Hides the goals"));
    EXPECT_EQ(Content::headerHint(false), QStringLiteral("Shows the goals"));
    using Goal = TalkSceneInfo::Goal;
    const Goal a{QStringLiteral("a"), QStringLiteral("Greet")}, b{QStringLiteral("b"), QStringLiteral("Order")};
    EXPECT_EQ(Content::nextGoal({{a, true}, {b, false}}), QStringLiteral("Order"));
    EXPECT_EQ(Content::nextGoal({{a, true}, {b, true}}), std::nullopt);
    EXPECT_EQ(Content::nextGoal({}), std::nullopt);
    // The met set's order doesn't matter: the scene's goal order picks Greet. An id the scene
    // doesn't have gives nothing.
    EXPECT_EQ(Content::newlyMet({}, {QStringLiteral("b"), QStringLiteral("a")}, {a, b}), QStringLiteral("Greet"));
    EXPECT_EQ(Content::newlyMet({QStringLiteral("a")}, {QStringLiteral("a")}, {a, b}), std::nullopt);
    EXPECT_EQ(Content::newlyMet({}, {QStringLiteral("z")}, {a, b}), std::nullopt);  // not the scene's
}

// Problem × pending × done × answering × phase × tap to talk × who started the clip.
TEST(TalkConversationContent, ControlsTable)
{
    const QString hold = QStringLiteral("Hold Space to talk");
    struct Case {
        const char* name;
        Content::ControlsInput in;
        Content::Controls out;
    };
    // Each case starts from a default input with the partner named Yui and changes only the fields
    // its lambda sets.
    const auto input = [](auto change) {
        Content::ControlsInput in;
        in.partnerName = QStringLiteral("Yui");
        change(in);
        return in;
    };
    // Outputs are listed in field order. The first flag is on for offline without a pending line,
    // no speech, speech resting, resting and off. A failed or offline send with a line pending
    // leaves it off. The last flag is on only while the partner answers.
    const Case cases[] = {
        {"idle", input([](auto&) {}), {false, "idle", hold, {}, {}, "to talk", false}},
        {"tap to talk",
         input([](auto& in) { in.tapToTalk = true; }),
         {false, "idle", "Click to talk", {}, {}, {}, false}},
        {"listening",
         input([](auto& in) { in.phase = Phase::listening; }),
         {false, "listening", "Listening", {}, {}, {}, false}},
        {"checking",
         input([](auto& in) { in.phase = Phase::checking; }),
         {false, "checking", "Hearing you", {}, {}, {}, false}},
        {"answering",
         input([](auto& in) {
             in.answering = true;
             in.extraBlock = true;
             in.canSpeak = false;
         }),
         {false, "disabled", "Yui is answering", {}, {}, {}, true}},
        {"answering, still holding",
         input([](auto& in) {
             // A press still held when the answer starts keeps the listening state, but the label
             // already names the partner.
             in.answering = true;
             in.extraBlock = true;
             in.phase = Phase::listening;
         }),
         {false, "listening", "Yui is answering", {}, {}, {}, true}},
        {"partner's clip",
         input([](auto& in) {
             in.clipPlaying = true;
             in.canSpeak = false;
         }),
         {false, "disabled", hold, {}, {}, {}, false}},
        {"learner's replay",
         input([](auto& in) {
             // A clip the learner started leaves the controls idle. The partner's clip, with
             // canSpeak false, disables them.
             in.clipPlaying = true;
             in.startedByLearner = true;
         }),
         {false, "idle", hold, {}, {}, "to talk", false}},
        {"offline, line pending",
         input([](auto& in) {
             in.problem = Kind::offline;
             in.linePending = true;
         }),
         {false, "idle", hold, {}, {}, "to talk", false}},
        {"offline",
         input([](auto& in) { in.problem = Kind::offline; }),
         {true, "idle", hold, {}, {}, "to talk", false}},
        {"failed, line pending",
         input([](auto& in) {
             in.problem = Kind::failed;
             in.linePending = true;
         }),
         {false, "idle", hold, {}, {}, "to talk", false}},
        {"no speech",
         input([](auto& in) {
             in.problem = Kind::noSpeech;
             in.linePending = true;
         }),
         {true, "idle", hold, {}, {}, "to talk", false}},
        {"speech resting",
         input([](auto& in) {
             in.problem = Kind::speechResting;
             in.canSpeak = false;
         }),
         {true, "disabled", hold, "Resting until tomorrow", "Resting", {}, false}},
        {"resting till 18:00",
         input([](auto& in) {
             in.problem = Kind::resting;
             in.restingUntil = "until 18:00";
         }),
         {true, "disabled", hold, "Resting until 18:00", "Resting", {}, false}},
        {"off",
         input([](auto& in) { in.problem = Kind::off; }),
         {true, "disabled", hold, "Talk is off", "Talk is off", {}, false}},
        {"done",
         input([](auto& in) {
             in.done = true;
             in.extraBlock = true;
             in.canSpeak = false;
         }),
         {false, "disabled", hold, {}, {}, {}, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Content::controls(c.in), c.out) << c.name;
}

TEST(TalkConversationContent, HelpButtonStateAndSuggestions)
{
    EXPECT_FALSE(Content::askEnabled(QString(), false));
    EXPECT_FALSE(Content::askEnabled(QStringLiteral(" \t "), false));
    EXPECT_TRUE(Content::askEnabled(QStringLiteral(" a coffee "), false));
    EXPECT_FALSE(Content::askEnabled(QStringLiteral("a coffee"), true));
    using State = Content::HelpState;
    EXPECT_EQ(Content::helpState(false, false, false), State::nothing);
    EXPECT_EQ(Content::helpState(true, true, true), State::working);
    EXPECT_EQ(Content::helpState(false, true, true), State::answered);
    EXPECT_EQ(Content::helpState(false, false, true), State::problem);
    EXPECT_TRUE(Content::showsSuggestions(TalkLevel::beginner, 2));
    EXPECT_FALSE(Content::showsSuggestions(TalkLevel::beginner, 0));
    EXPECT_FALSE(Content::showsSuggestions(TalkLevel::open, 3));
}

// The header on virtual time, over a running scene.
TEST_F(Talk, TheHeaderAnnouncesAMetGoalForTwoAndAHalfSeconds)
{
    auto s = inScene();
    TalkHeaderModel header;
    header.setApp(&app());
    header.setSession(s.get());
    const auto& goals = s->scene().goals;
    ASSERT_GE(goals.size(), 3);
    EXPECT_EQ(header.count(), QStringLiteral("0 of %1").arg(goals.size()));
    EXPECT_EQ(header.nextGoal(), goals[0].label);
    EXPECT_EQ(header.partnerName(), s->partnerName());

    // Goals met together show only the first one's label, and the next goal moves past both.
    s->setMet({goals[0].id, goals[1].id});  // two at once: one line
    EXPECT_EQ(header.justMet(), goals[0].label);
    EXPECT_EQ(header.nextGoal(), goals[2].label);
    scheduler.advance(std::chrono::milliseconds(1000));
    s->setMet({goals[0].id, goals[1].id, goals[2].id});  // a second later: replaces at once
    EXPECT_EQ(header.justMet(), goals[2].label);
    // Each new announcement replaces the old one and runs its own 2.5 s. The first was set at 0
    // and the second at 1000, so at 2600 the first's time is over but the second lasts until 3500.
    scheduler.advance(std::chrono::milliseconds(1600));  // the first one's time is up: not its to clear
    EXPECT_EQ(header.justMet(), goals[2].label);
    scheduler.advance(std::chrono::milliseconds(900));
    EXPECT_EQ(header.justMet(), QString());

    EXPECT_FALSE(header.expanded());
    header.toggle();
    EXPECT_TRUE(header.expanded());
    // This header starts collapsed by its own setting, yet it reports expanded once bound to the
    // same session after the toggle above.
    TalkHeaderModel panel;  // another header of the scene follows the learner's choice
    panel.setExpandedAtFirst(false);
    panel.setSession(s.get());
    EXPECT_TRUE(panel.expanded());
}

TEST_F(Talk, TheHeaderOfASceneWithoutGoalsOrSpeaker)
{
    // The cast id leaves role and initial empty, while the partner name still comes from the
    // scene.
    TalkSceneInfo bare = scene();
    bare.goals.clear();
    bare.castID = QStringLiteral("nobody");
    bare.partnerName = QStringLiteral("Mika");
    auto s = talkSession(bare);
    TalkHeaderModel header;
    header.setApp(&app());
    header.setSession(s.get());
    EXPECT_EQ(header.count(), QStringLiteral("0 of 0"));
    EXPECT_DOUBLE_EQ(header.fraction(), 0.0);
    EXPECT_EQ(header.nextGoal(), QString());
    EXPECT_EQ(header.partnerName(), QStringLiteral("Mika"));
    EXPECT_EQ(header.role(), QString());
    EXPECT_EQ(header.initial(), QString());
    EXPECT_EQ(header.accessibleLabel(), QStringLiteral("Mika, 0 of 0 goals"));
}

TEST_F(Talk, TheTranscriptScrollsAMomentAfterAChange)
{
    auto s = inScene();
    TalkTranscriptModel transcript;
    transcript.setApp(&app());
    transcript.setSession(s.get());
    QStringList targets;
    QObject::connect(&transcript, &TalkTranscriptModel::scrollTo, [&](const QString& to) { targets.append(to); });
    // With no heights set the target is bottom. Nothing fires at 119 ms, and it fires at exactly
    // 120.
    transcript.scrollSoon();
    scheduler.advance(std::chrono::milliseconds(119));
    EXPECT_TRUE(targets.isEmpty());
    scheduler.advance(std::chrono::milliseconds(1));
    EXPECT_EQ(targets, QStringList{QStringLiteral("bottom")});

    QList<Entry> entries = s->entries();
    // With two corrections on the newest learner line, the first gets the shared top ID and the
    // line becomes the correction entry.
    entries.append(learner(s->nextID() + 1, {fix, fix}));
    s->setEntries(entries);
    const QVariantMap row = transcript.rows().last().toMap();
    const QVariantList corrections = row.value(QStringLiteral("corrections")).toList();
    ASSERT_EQ(corrections.size(), 2);
    EXPECT_EQ(corrections[0].toMap().value(QStringLiteral("scrollID")), QStringLiteral("talk.correction.top"));
    EXPECT_EQ(transcript.correctionEntryIDValue(), entries.last().id);
    // Content of 900 with the correction top at 300 leaves 600 below it. That is more than 418.5
    // at these heights, so the scroll goes to the correction.
    transcript.setHeights(500, 60, 900);
    transcript.reportCorrectionTop(entries.last().id, 300);
    transcript.scrollSoon();
    scheduler.advance(TalkTranscriptModel::scrollPause);
    EXPECT_EQ(targets.last(), QStringLiteral("talk.correction.top"));
}

TEST_F(Talk, TheHelpColumnFollowsTheSession)
{
    auto s = inScene(TalkLevel::beginner);
    TalkHelpModel help;
    help.setApp(&app());
    help.setSession(s.get());
    EXPECT_TRUE(help.hasPartnerLine());
    EXPECT_EQ(help.meaning(), QString());  // not heard slowly yet
    EXPECT_EQ(help.state(), QStringLiteral("nothing"));
    EXPECT_EQ(help.showsSuggestions(), !s->suggestions().isEmpty());
    s->setHelpProblem(QStringLiteral("Try saying it another way."));
    EXPECT_EQ(help.state(), QStringLiteral("problem"));
    // The straight apostrophe in the English comes back curly from answerEnglish.
    s->setHelpLine(TalkLine{QStringLiteral("みず を ください"), QStringLiteral("Water, please. It's cold")});
    EXPECT_EQ(help.state(), QStringLiteral("answered"));
    EXPECT_EQ(help.answerEnglish(), QStringLiteral("Water, please. It\u2019s cold"));
    help.close();
    EXPECT_FALSE(s->helpShown());
}

}

TEST_F(Talk, AgainHandsItsReplayToTheSessionWhichEndsItOnLeaving)
{
    auto s = inScene();
    TalkTranscriptModel transcript;
    transcript.setApp(&app());
    transcript.setSession(s.get());
    const auto partner = s->lastPartnerEntry();
    ASSERT_TRUE(partner);
    const qsizetype kept = s->voiceTasks().size();
    // The replay's task joins the session's voice tasks, one more than before.
    transcript.replay(partner->id);
    ASSERT_EQ(s->voiceTasks().size(), kept + 1);
    const Task<> replay = s->voiceTasks().last();
    EXPECT_FALSE(replay.isFinished());
    // Leaving cancels it. settle then waits up to a second for it to finish, after which the
    // player reports nothing playing.
    s->leave();
    EXPECT_TRUE(replay.isCancelled());
    EXPECT_TRUE(settle([&] { return replay.isFinished(); }, 1s));
    EXPECT_FALSE(app().player().playingID());
}
