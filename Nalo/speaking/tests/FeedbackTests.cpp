/*
 * Googletest cases for the speaking feedback pieces: romaji alignment, hint wording, the talk
 * button's caption and size rules, the feedback block's rows, and the models that drive controls,
 * comparison and playback. Table tests loop over Case arrays, with SCOPED_TRACE naming the failing
 * row. The Speaking fixture supplies the app, sessions, hear and a scheduler whose time the tests
 * drive, so the timing checks, such as the quarter-second pause, follow that time.
 */
#include "CompareModel.h"
#include "FeedbackHint.h"
#include "FeedbackLayout.h"
#include "HeardRomaji.h"
#include "Markup.h"
#include "Player.h"
#include "SelfCheckModel.h"
#include "SpeakingControlsModel.h"
#include "SpeakingFeedback.h"
#include "TalkPress.h"

#include "QmlFixture.h"
#include "SpeakingFixture.h"

namespace {

// Test literals are UTF-8 source text; fromUtf8 keeps the Japanese intact in the QString.
QString q(const char* text)
{
    return QString::fromUtf8(text);
}

QList<MarkupWord> wordsOf(const char* markup)
{
    // A markup that fails to parse fails the test and yields an empty word list, so the caller
    // keeps running.
    const auto parsed = Markup::parse(q(markup));
    EXPECT_TRUE(parsed) << markup;
    return parsed ? parsed->words : QList<MarkupWord>{};
}

// The heard romaji re-divided after the answer's.
TEST(HeardRomaji, FollowsTheAnswersWordBreaks)
{
    struct Case {
        const char* text;
        // nullopt and an empty reference are separate rows: the table expects Arigatou gozaimasu
        // joined without a reference and kept as said with an empty one.
        std::optional<const char*> reference;
        const char* expected;
    };
    const Case cases[] = {
        {"Korewa ikuradesuka?", "kore wa ikura desu ka?", "Kore wa ikura desu ka?"},
        {"Koohiio kudasai", "koohii o kudasai", "Koohii o kudasai"},
        {"Koo hii o kudasai", "koohii o kudasai", "Koohii o kudasai"},
        {"Koohii kudasai", "koohii o kudasai", "Koohii kudasai"},
        {"Ohayougozaimasu", "ohayou gozaimasu", "Ohayou gozaimasu"},
        {"Onegai shimasu", "onegaishimasu", "Onegaishimasu"},
        {"Aa ano", "ano", "Aa ano"},
        {"Arigatou gozaimasu", std::nullopt, "Arigatougozaimasu"},
        {"Arigatou gozaimasu", "", "Arigatou gozaimasu"},
        {"Sumimasen, koohii", std::nullopt, "Sumimasen, koohii"},
        {"Hai , sou desu", "hai, sou desu", "Hai, sou desu"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const QString text = q(c.text);
        // The heard words are the lowercased text split on spaces, so in the last row the stray
        // comma is a word of its own that must be merged back.
        const QStringList words = text.toLower().split(u' ', Qt::SkipEmptyParts);
        const std::optional<QString> reference = c.reference ? std::optional(q(*c.reference)) : std::nullopt;
        const RomajiLine line = HeardRomaji::alignedRomaji(words, text, reference);
        EXPECT_EQ(line.text, q(c.expected));
        // The returned words must match the expected text split the same way, so line.text and
        // line.words agree in every row.
        EXPECT_EQ(line.words, q(c.expected).toLower().split(u' ', Qt::SkipEmptyParts));
    }
}

TEST(HeardRomaji, HintTableAndNumbersCheck)
{
    const QList<MarkupWord> heardLine = wordsOf("ありがと");
    // Understood and notUnderstood give empty tables even with a heard line.
    EXPECT_TRUE(HeardRomaji::hintRomaji(q("ありがとう"), HeardResult::understood(), {}, {}, heardLine, {}).isEmpty());
    EXPECT_TRUE(
        HeardRomaji::hintRomaji(q("ありがとう"), HeardResult::notUnderstood(), {}, {}, heardLine, {}).isEmpty());
    // Close at positions 0 and 5, with a heard word only at 0: the table holds the one-word answer
    // and the heard word, each with its romaji.
    const auto table =
        HeardRomaji::hintRomaji(q("ありがとう"), HeardResult::close({0, 5}), {{0, q("ありがと")}}, {}, heardLine, {});
    EXPECT_EQ(table.value(q("ありがとう")), q("arigatō"));
    EXPECT_EQ(table.value(q("ありがと")), q("arigato"));
    EXPECT_EQ(table.size(), 2);  // the position beyond the answer adds nothing
    // A heard word with the answer word's text keeps the answer word's romaji.
    const auto same =
        HeardRomaji::hintRomaji(q("ありがとう"), HeardResult::close({0}), {{0, q("ありがとう。")}}, {}, heardLine, {});
    EXPECT_EQ(same.size(), 1);

    // The second argument lists word positions. With none, or with only position 7 past the
    // answer, no digit counts; position 0 counts an ASCII or full-width 3, but not one followed by
    // the combining keycap U+20E3.
    EXPECT_FALSE(HeardRomaji::answerHasDigits(q("{3|さん} じ"), {}));
    EXPECT_TRUE(HeardRomaji::answerHasDigits(q("{3|さん} じ"), {0}));
    EXPECT_TRUE(HeardRomaji::answerHasDigits(q("{３|さん} じ"), {0}));
    EXPECT_FALSE(HeardRomaji::answerHasDigits(q("{3\u20E3|さん} じ"), {0}));
    EXPECT_FALSE(HeardRomaji::answerHasDigits(q("{3|さん} じ"), {7}));
}

TEST(FeedbackHint, WordTipAndExtraTip)
{
    const QMap<qint64, QString> heardFirst{{0, q("食べました")}};
    struct Case {
        const char* name;
        const char* answer;
        HeardResult result;
        QMap<qint64, QString> heard;
        std::optional<const char*> tip;
    };
    // In these rows a tip comes for one mismatched word, and the last word of three gets the
    // Finish on wording. Two mismatches, a kana-only or punctuation-only difference, a digit or a
    // missing heard word give none.
    const Case cases[] = {
        {"middle word", "{食|た}べます か", HeardResult::close({0}), heardFirst,
         "\u201C食べます\u201D came out as \u201C食べました\u201D. Say \u201C食べます\u201D."},
        {"last word of three",
         "これ を {食|た}べます",
         HeardResult::close({2}),
         {{2, q("食べました")}},
         "The last word came out as \u201C食べました\u201D. Finish on \u201C食べます\u201D."},
        {"only word", "{食|た}べます", HeardResult::close({0}), heardFirst,
         "\u201C食べます\u201D came out as \u201C食べました\u201D. Say \u201C食べます\u201D."},
        {"two mismatches",
         "これ を {食|た}べます",
         HeardResult::close({0, 2}),
         {{0, q("それ")}, {2, q("食べた")}},
         std::nullopt},
        {"same sound in kana", "{食|た}べます", HeardResult::close({0}), {{0, q("たべます")}}, std::nullopt},
        {"same once stripped", "{食|た}べます", HeardResult::close({0}), {{0, q("食べます。")}}, std::nullopt},
        {"a digit", "みっつ", HeardResult::close({0}), {{0, q("3つ")}}, std::nullopt},
        {"no heard word", "{食|た}べます", HeardResult::close({0}), {}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto tip = FeedbackHint::wordTip(wordsOf(c.answer), c.result, c.heard);
        EXPECT_EQ(tip, c.tip ? std::optional(q(*c.tip)) : std::nullopt);
    }

    // Extra words are joined with their punctuation dropped; only punctuation, a word with a
    // digit, or a close result with a mismatch gives no extra tip.
    EXPECT_EQ(FeedbackHint::extraTip(HeardResult::close({}), {q("ええと、"), q("あの")}),
              q("You also said \u201Cええとあの\u201D."));
    EXPECT_FALSE(FeedbackHint::extraTip(HeardResult::close({}), {q("、"), q("!")}));
    EXPECT_FALSE(FeedbackHint::extraTip(HeardResult::close({}), {q("2回")}));
    EXPECT_FALSE(FeedbackHint::extraTip(HeardResult::close({1}), {q("あの")}));
}

// Each quoted word becomes an unbreakable Japanese run in corner brackets, its romaji
// after it; the spaces beside the brackets shrink to hair spaces, since the brackets'
// ink already stands back from them.
TEST(FeedbackHint, QuotesBecomeUnbreakableJapaneseRunsSpacedByTheirInk)
{
    // U+2060 is the word joiner that keeps a run unbroken; U+200A is the hair space.
    const QString wj = q("\u2060");
    const QString hair = q("\u200A");
    struct Case {
        const char* name;
        const char* tip;
        QMap<QString, QString> romaji;
        QString whole;
        QList<bool> japanese;
    };
    // A quoted <b> is treated like any other quote: bracketed and held together with word joiners.
    // The flag list says, run by run, which runs are Japanese.
    const Case cases[] = {
        {"with romaji", "\u201Cあい\u201D came out as \u201C<b>\u201D", {{q("あい"), q("ai")}},
         u"「あ" + wj + u"い」" + hair + u"(ai) came out as" + hair + u"「<" + wj + u"b" + wj + u">」",
         {true, false, false, true}},
        {"without romaji", "Say \u201Cはい\u201D.", {},
         u"Say" + hair + u"「は" + wj + u"い」.", {false, true, false}},
        {"an opening quote without its close stays plain", "say \u201Cあ", {}, q("say \u201Cあ"), {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const MixedText::Attributed text = FeedbackHint::attributed(q(c.tip), c.romaji);
        QString whole;
        QList<bool> japanese;
        for (const MixedText::Run& run : text) {
            whole += run.text;
            japanese.append(run.japanese);
        }
        EXPECT_EQ(whole, c.whole);
        EXPECT_EQ(japanese, c.japanese);
    }
    const QString html = FeedbackHint::richText(q("\u201Cあい\u201D came out as \u201C<b>\u201D"),
                                                {{q("あい"), q("ai")}}, QColor("#6E6E73"));
    // richText escapes the tip, so the quoted <b> shows as &lt; text rather than as a tag.
    EXPECT_TRUE(html.contains(q("&lt;")));
    EXPECT_FALSE(html.contains(q("<b>")));
}

TEST(CompareWords, WordIndexFollowsTheProgress)
{
    // Three one-mora words: spans of a third each.
    const QString text = q("て に を");
    // Progress 0 gives the first word, values past 1 stay on the last word, and empty text has no
    // index.
    EXPECT_EQ(CompareModel::wordIndex(text, 0.0), 0);
    EXPECT_EQ(CompareModel::wordIndex(text, 1.0 / 3.0), 1);  // exactly at a word's end: the next word
    EXPECT_EQ(CompareModel::wordIndex(text, 1.0), 2);
    EXPECT_EQ(CompareModel::wordIndex(text, 1.5), 2);
    EXPECT_EQ(CompareModel::wordIndex(QString(), 0.5), std::nullopt);
}

// The answer text is set before connecting, so its own inputsChanged stays out of the counts.
TEST(CompareInputs, ANewTakeLeavesTheModelAnswerAlone)
{
    // The card rebuilds its word chips and the model answer's waveform on inputsChanged:
    // a take that comes in while the answer is being checked must not cost that.
    CompareModel compare;
    compare.setNativeText(q("おはよう"));
    int answer = 0;
    int take = 0;
    QObject::connect(&compare, &CompareModel::inputsChanged, [&] { ++answer; });
    QObject::connect(&compare, &CompareModel::takeChanged, [&] { ++take; });
    // The two take setters each emit takeChanged once and inputsChanged not at all.
    compare.setTakeFile(QStringLiteral("/takes/one.wav"));
    compare.setTakeDurationMs(1200);
    EXPECT_EQ(take, 2);
    EXPECT_EQ(answer, 0);
}

TEST(TalkPressTable, TouchesBecomePressesAndReleases)
{
    struct Case {
        const char* name;
        bool tapToTalk;
        const char* downPhase;
        const char* upPhase;
        int presses;
        int releases;
    };
    // A hold releases only if it pressed; in click mode a press comes from idle and a release from
    // listening, both on the lift.
    const Case cases[] = {
        {"hold while idle", false, "idle", "listening", 1, 1},
        {"hold while checking", false, "checking", "checking", 0, 0},
        {"hold that began idle ends even when disabled", false, "idle", "disabled", 1, 1},
        {"click while idle", true, "idle", "idle", 1, 0},
        {"click while listening", true, "listening", "listening", 0, 1},
        {"click while checking", true, "checking", "checking", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TalkPress press;
        press.setTapToTalk(c.tapToTalk);
        press.setPhase(q(c.downPhase));
        int presses = 0;
        int releases = 0;
        QObject::connect(&press, &TalkPress::pressed, [&] { ++presses; });
        QObject::connect(&press, &TalkPress::released, [&] { ++releases; });
        press.touchChanged(true);
        if (c.tapToTalk) { EXPECT_EQ(presses + releases, 0); }  // nothing on touching down
        // The phase moves between touch down and lift, as the owner would move it after a press.
        press.setPhase(q(c.upPhase));
        press.touchChanged(false);
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(releases, c.releases);
        // Every row ends with no hold open.
        EXPECT_FALSE(press.began());
    }
}

TEST(TalkPressTable, SizesAndCaptions)
{
    // frame(92) = 92 + 48·92/92 = 140; less 18 on each side gives 104, the hit diameter 92 + 12.
    EXPECT_DOUBLE_EQ(TalkPress::frame(92), 140);
    EXPECT_DOUBLE_EQ(TalkPress::frame(92) - 2 * 18, TalkPress::hitDiameter(92));
    EXPECT_DOUBLE_EQ(TalkPress::outerRing(92), 136);
    EXPECT_DOUBLE_EQ(TalkPress::innerRing(92), 112);
    EXPECT_DOUBLE_EQ(TalkPress::hitDiameter(92), 104);
    EXPECT_DOUBLE_EQ(TalkPress::gap(92), 8);
    // 64/92 ≈ 0.70 is below the 0.8 floor, so the gap is 8·0.8 = 6.4.
    EXPECT_DOUBLE_EQ(TalkPress::gap(64), 6.4);
    // Low phase 0.94 + 0.1·1 = 1.04; high phase 1.04 + 0.1 = 1.14.
    EXPECT_DOUBLE_EQ(TalkPress::haloScale(false, 1), 1.04);
    EXPECT_DOUBLE_EQ(TalkPress::haloScale(true, 1), 1.14);

    // With Space ready the caption reads Hold Space plus the hint; when it is not ready, the
    // caption asks for a click first.
    EXPECT_EQ(TalkPress::caption({}, q("to talk"), true, q("Hold to talk"), q("idle")), q("Hold Space to talk"));
    EXPECT_EQ(TalkPress::caption({}, q("to talk"), false, q("Hold to talk"), q("idle")),
              q("Click, then hold Space to talk"));
    EXPECT_EQ(TalkPress::caption({}, {}, true, q("Hold to talk"), q("disabled")), q("Listen first"));
    // A closed text wins over both the space hint and the label.
    EXPECT_EQ(TalkPress::caption(q("Talk is closed"), q("to talk"), true, q("x"), q("idle")), q("Talk is closed"));
    EXPECT_EQ(TalkPress::captionKind({}, {}, true, {}), QString());
}

// The closed text replaces every caption: in full on one line when it fits the width the
// owner offers, else the short text, wrapped.
TEST(TalkButtonView, ClosedTextFallsBackToTheShortOneWhenNarrow)
{
    struct Case {
        const char* name;
        int width;
        const char* closedShort;
        const char* shown;
    };
    const Case cases[] = {
        {"wide", 600, "Resting", "Talk is resting for a while, back soon"},
        {"narrow", 60, "Resting", "Resting"},
        {"narrow without a short text", 60, "", "Talk is resting for a while, back soon"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QmlFixture qml;
        // The QML builds a TalkButton inside an Item whose width is the offered width; the
        // 600-point row fits the full closed text on one line, and the 60-point rows do not.
        std::unique_ptr<QQuickItem> root(qml.create<QQuickItem>(
            QByteArray("Item { width: ") + QByteArray::number(c.width)
            + "; TalkButton { diameter: 64; spaceHint: \"to talk\"; label: \"Hold to talk\"\n"
              "closed: \"Talk is resting for a while, back soon\"; closedShort: \"" + c.closedShort + "\" } }"));
        ASSERT_TRUE(root);
        QQuickItem* closed = findItem(root.get(), q("talk.closed"));
        QQuickItem* text = findItem(root.get(), q("talk.closed.text"));
        ASSERT_TRUE(closed && text);
        EXPECT_TRUE(closed->isVisible());
        EXPECT_EQ(text->property("text").toString(), q(c.shown));
        // Whichever text is shown stays within the offered width, and the caption and halo are
        // hidden.
        EXPECT_LE(text->width(), c.width);
        EXPECT_FALSE(findItem(root.get(), q("talkCaption"))->isVisible());
        EXPECT_FALSE(findItem(root.get(), q("talk.halo"))->isVisible());
    }
}

TEST(SelfCheck, GroupsAndInstruction)
{
    EXPECT_EQ(SelfCheckModel::group(false, true), q("reveal"));
    EXPECT_EQ(SelfCheckModel::group(true, false), q("answer"));
    EXPECT_EQ(SelfCheckModel::group(true, true), q("next"));
    EXPECT_EQ(SelfCheckModel::instruction(true), q("Listen, say it in your head, then reveal."));
}

// Speaking supplies app(), session(), hear(), run() and the clock used below.
class Controls : public Speaking {};

TEST_F(Controls, LabelsFollowThePhaseAndTheSetting)
{
    auto s = session();
    SpeakingControlsModel controls;
    controls.setApp(&app());
    controls.setSession(s.get());
    EXPECT_EQ(controls.label(), q("Hold to talk"));
    EXPECT_EQ(controls.spaceHint(), q("to talk"));
    EXPECT_EQ(controls.buttonPhase(), q("idle"));

    // After a take with no speech the hint becomes to try again, and no pill shows.
    hear(Heard::noSpeech());
    ASSERT_TRUE(run(s->press()));
    EXPECT_EQ(controls.label(), q("Listening"));
    EXPECT_EQ(controls.spaceHint(), QString());
    ASSERT_TRUE(run(s->release()));
    EXPECT_EQ(controls.label(), q("Hold to talk"));
    EXPECT_EQ(controls.spaceHint(), q("to try again"));
    EXPECT_FALSE(controls.showsPill());

    // A heard take shows the pill beside the button.
    hear("ありがと");
    ASSERT_TRUE(run(s->press()));
    ASSERT_TRUE(run(s->release()));
    EXPECT_EQ(controls.label(), q("Hold to try again"));
    EXPECT_TRUE(controls.showsPill());
    EXPECT_TRUE(controls.beside());

    // Turning on click mode clears the space hint at once, but the label stays until the session
    // is cancelled.
    Settings settings = app().settings();
    settings.tapToTalk = true;
    app().setSettings(settings);
    EXPECT_EQ(controls.label(), q("Hold to try again"));
    EXPECT_EQ(controls.spaceHint(), QString());
    s->cancel();
    EXPECT_EQ(controls.label(), q("Click to talk"));

    // The pill moves above at accessibility sizes with an alternative or beyond the first.
    controls.setTextScale(1.65);
    EXPECT_TRUE(controls.beside());
    controls.setHasAlternative(true);
    EXPECT_FALSE(controls.beside());
}

TEST_F(Controls, TheHoldFollowsTheScreenAndTheMicrophone)
{
    // With the microphone undetermined, the session counts the button but holds no audio until
    // access is granted.
    options.mic = QStringLiteral("undetermined");
    auto s = session();
    SpeakingControlsModel controls;
    controls.setApp(&app());
    controls.setSession(s.get());
    controls.appear();
    turn();
    EXPECT_EQ(s->buttons(), 1);
    EXPECT_FALSE(s->holdsAudio());
    app().setMicStatus(MicStatus::granted);  // granting restarts the hold task
    turn();
    EXPECT_EQ(s->buttons(), 1);
    EXPECT_TRUE(s->holdsAudio());
    // disappear drops the hold without a further turn.
    controls.disappear();
    EXPECT_FALSE(s->holdsAudio());  // at once
}

// The rows of the feedback block by outcome and by what its maker passes.
TEST(FeedbackLayoutTable, RowsByOutcome)
{
    using In = FeedbackLayout::Inputs;
    struct Case {
        const char* name;
        In in;
        QStringList rows;
    };
    // Each Inputs starts with the outcome's raw value, then six flags in order. The four
    // non-verdict outcomes show the banner alone whatever the flags, and an empty Inputs shows
    // nothing.
    const Case cases[] = {
        {"no outcome", In{}, {}},
        {"understood, compare ready", In{q("understood"), false, true, false, true, false, false},
         {"verdict", "compare"}},
        {"understood without a take: the verdict alone", In{q("understood"), true, true, false, false, true, false},
         {"verdict"}},
        {"understood never listens", In{q("understood"), false, true, false, false, false, true},
         {"verdict", "numbers"}},
        {"almost labels the heard line even unasked", In{q("close"), false, true, false, true, true, false},
         {"verdict", "heardLabel", "heard", "tip"}},
        {"almost without a tip", In{q("close"), false, false, false, false, false, true},
         {"verdict", "heardLabel", "heard", "numbers"}},
        {"not quite, unlabelled, listens", In{q("notQuite"), false, true, false, false, true, false},
         {"verdict", "heard", "listen"}},
        {"not quite, labelled, listens on the card", In{q("notQuite"), true, true, true, false, false, false},
         {"verdict", "heardLabel", "heard"}},
        {"not quite without a listen action", In{q("notQuite"), false, false, false, true, false, true},
         {"verdict", "heard", "numbers"}},
        {"resting: the banner alone", In{q("resting"), true, true, false, true, true, true}, {"banner"}},
        {"no speech", In{q("noSpeech"), false, true, false, false, false, false}, {"banner"}},
        {"offline", In{q("offline"), true, false, false, false, false, false}, {"banner"}},
        {"unavailable", In{q("unavailable"), false, false, false, false, false, false}, {"banner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(FeedbackLayout::rows(c.in), c.rows);
    }
    // The heard line's top padding is 14 when passed true and 8 when passed false.
    EXPECT_EQ(FeedbackLayout::heardTopPadding(true), 14);
    EXPECT_EQ(FeedbackLayout::heardTopPadding(false), 8);
}

class Feedback : public Speaking {};

TEST_F(Feedback, ShowsTheVerdictTheHeardLineAndTheHint)
{
    SpeakingFeedback feedback;
    feedback.setApp(&app());
    const Heard heard = Heard::text(HeardTake::fromText(q("ありがと")));
    // judge compares ありがと with the accepted ありがとう; the near miss is a close verdict, worded
    // Almost.
    feedback.setOutcome(SpeakingSession::judge(app(), heard, {q("ありがとう")}, false));
    EXPECT_EQ(feedback.verdictWord(), q("Almost"));
    EXPECT_FALSE(feedback.heardWords().isEmpty());
    EXPECT_TRUE(feedback.heardAccessibleLabel().startsWith(q("Heard: ありがと.")));

    feedback.setOutcome(SpeechOutcome::noSpeech());
    EXPECT_FALSE(feedback.isVerdict());
    EXPECT_EQ(feedback.message(), q("I didn\u2019t hear anything. Hold the button while you speak."));
    EXPECT_TRUE(feedback.offersInHead());
    // A rest of 30 hours from the clock's now offers no in-head route here, unlike no speech.
    feedback.setOutcome(SpeechOutcome::resting(clock.addingSeconds(30 * 3600)));
    EXPECT_FALSE(feedback.offersInHead());
}

// The course has no recording of the model answer: the row shows the length of the
// voice's speech, known before the learner plays it.
TEST_F(Feedback, TheCompareRowShowsTheVoicesLengthBeforeItPlays)
{
    CompareModel compare;
    int told = 0;
    QObject::connect(&compare, &CompareModel::nativeSecondsChanged, [&] { ++told; });
    compare.setApp(&app());
    compare.setNativeID(q("l-thanks"));
    compare.setNativeText(q("ありがとう ございます。"));
    // The count is reset after the setters, so only the length's arrival is counted; it must come
    // exactly once.
    told = 0;
    // pumpUntil runs the scheduler until the voice's length is known.
    ASSERT_TRUE(scheduler.pumpUntil([&] { return compare.nativeSeconds() > 0; }));
    EXPECT_EQ(told, 1);
    const double shown = compare.nativeSeconds();

    compare.playNative();
    ASSERT_TRUE(settle([&] { return !output->played().empty(); }, 2s));
    // The played clip's length is within one sixtieth of a second of the length shown before
    // playing.
    EXPECT_NEAR(output->played().back().clip.seconds(), shown, 1.0 / 60);
}

TEST_F(Feedback, PlayBothPlaysTheVoiceThenTheTakeAfterAQuarterSecond)
{
    options.mute = true;  // the voice's line is timed silently, on virtual time
    auto s = session();
    ASSERT_TRUE(run(s->press()));
    ASSERT_TRUE(run(s->release()));
    ASSERT_TRUE(s->take());
    CompareModel compare;
    compare.setApp(&app());
    compare.setNativeID(q("l-thanks"));
    compare.setNativeText(q("ありがとう。"));
    // The comparison plays the session's real take file with its length.
    compare.setTakeFile(s->take()->fileURL);
    compare.setTakeDurationMs(s->take()->durationMs);
    int compared = 0;
    QObject::connect(&compare, &CompareModel::compared, [&] { ++compared; });
    QStringList played;
    // Records every non-empty playing ID, in order.
    QObject::connect(&app().player(), &Player::playingIDChanged, [&] {
        if (app().player().playingID()) played.append(*app().player().playingID());
    });
    std::optional<Instant> nativeEnded;
    std::optional<Instant> takeStarted;
    QObject::connect(&app().player(), &Player::playingIDChanged, [&] {
        const auto id = app().player().playingID();
        // The first stop after one clip has played marks the voice's end; the take's start is
        // taken when your-take begins.
        if (!id && played.size() == 1 && !nativeEnded) nativeEnded = scheduler.now();
        if (id == q("your-take")) takeStarted = scheduler.now();
    });
    // playBoth emits compared once and plays the voice's ID, then your-take.
    compare.playBoth();
    const bool ended = settle([&] { return played.size() == 2 && !app().player().playingID(); }, 30s);
    ASSERT_TRUE(ended);
    EXPECT_EQ(played, (QStringList{q("l-thanks"), q("your-take")}));
    EXPECT_EQ(compared, 1);
    ASSERT_TRUE(nativeEnded && takeStarted);
    // The pause between voice and take is at least 250 ms and under 300 ms.
    EXPECT_GE(*takeStarted - *nativeEnded, 250ms);
    EXPECT_LT(*takeStarted - *nativeEnded, 300ms);

    // Leaving during the pause: the take is not played.
    played.clear();
    nativeEnded.reset();
    compare.playBoth();
    ASSERT_TRUE(settle([&] { return nativeEnded.has_value(); }, 30s));
    // Leaving happens once the voice has ended, during the pause; a second of settling with a
    // never-true predicate gives any pending take the time to start.
    compare.disappear();
    settle([&] { return false; }, 1s);
    EXPECT_EQ(played, QStringList{q("l-thanks")});
}

}
