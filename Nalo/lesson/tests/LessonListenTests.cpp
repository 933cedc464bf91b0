/*
 * Tests the lesson model's first-listen step and its question, with time run by the fixture's
 * scheduler so that waits are exact. LineLog listens to the model's signals and stamps each change
 * of the playing line, of the heard lines and of the listen phase with the time since the log was
 * made. The timing test reads those stamps to check each line, the pause after it and the gap
 * before the question. The other tests cover stopping mid-line, playNextLine and playLine,
 * answering, speaker labels, option order, when phrases show, and slow playback.
 */
#include "LessonFixture.h"
#include "QuestionOrder.h"

namespace {

using Step = LessonStep;

// The listen lines as they change, with the virtual time of each change.
struct LineLog {
    // Each value of playingLine with its time; std::nullopt marks the moment nothing plays.
    QList<std::pair<std::optional<qint64>, Duration>> playing;
    QList<std::pair<qint64, Duration>> phases;
    // Time of each heardLinesChanged signal, one entry per signal.
    QList<Duration> heard;

    LineLog(LessonTest& t, LessonModel& model)
    {
        // start is captured by value, so every stamp is measured from the log's creation rather
        // than from the test's start.
        const Instant start = t.scheduler.now();
        // Using the model as the context object ends these connections when the model is
        // destroyed.
        QObject::connect(&model, &LessonModel::playingLineChanged, &model, [&, start] {
            playing.append({model.playingLine(), t.scheduler.now() - start});
        });
        QObject::connect(&model, &LessonModel::heardLinesChanged, &model,
                         [&, start] { heard.append(t.scheduler.now() - start); });
        QObject::connect(&model, &LessonModel::positionChanged, &model, [&, start] {
            // positionChanged can fire while the listen phase stays the same, so an entry is added
            // only when the phase differs from the last one kept.
            if (phases.isEmpty() || phases.last().first != model.position().listenPhase)
                phases.append({model.position().listenPhase, t.scheduler.now() - start});
        });
    }
};

// Two durations count as equal when they differ by at most 30 ms in either direction, so the
// timing checks allow small offsets.
bool near(Duration a, Duration b)
{
    return std::chrono::abs(a - b) <= 30ms;
}

TEST_F(LessonTest, FirstListenPlaysEachLineWithItsPauseThenAsksTheQuestion)
{
    auto model = open("full");  // three lines of one second each
    LineLog log(*this, *model);
    model->playExchange(false);
    EXPECT_TRUE(model->isPlayingExchange());
    ASSERT_TRUE(settle([&] { return model->position().listenPhase == 1; }, 10s));
    ASSERT_EQ(log.playing.size(), 4);
    const QList<std::optional<qint64>> order{0, 1, 2, std::nullopt};
    for (qsizetype i = 0; i < 4; ++i)
        EXPECT_EQ(log.playing.at(i).first, order.at(i));
    // Each line (a second of sound) is kept through the pause after it.
    for (qsizetype i = 1; i < 4; ++i)
        EXPECT_GE(log.playing.at(i).second - log.playing.at(i - 1).second, 1350ms) << i;
    // Each line is marked heard 350 ms before the next change. For example, if a line is heard at
    // 1.00 s, the next line starts at 1.35 s, which fits the 1350 ms minimum gap checked above.
    ASSERT_EQ(log.heard.size(), 3);
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_TRUE(near(log.playing.at(i + 1).second - log.heard.at(i), 350ms)) << i;
    ASSERT_EQ(log.phases.size(), 1);
    // The question phase arrives about 600 ms after the last line stops.
    EXPECT_TRUE(near(log.phases.at(0).second - log.playing.at(3).second, 600ms));
    EXPECT_EQ(model->heardLines(), (QSet<qint64>{0, 1, 2}));
    EXPECT_FALSE(model->isPlayingExchange());
    // The phase is also stored in the app's positions under the lesson id.
    EXPECT_EQ(app().positions().value(QStringLiteral("full")).listenPhase, 1);
}

TEST_F(LessonTest, StoppingMidLineKeepsTheFirstListen)
{
    auto model = open("full");
    model->playExchange(false);
    ASSERT_TRUE(settle([&] { return model->playingLine() == 1; }));
    wait(300ms);
    model->stopPlayback();
    wait(5s);
    EXPECT_EQ(model->heardLines(), QSet<qint64>{0});
    EXPECT_EQ(model->position().listenPhase, 0);
    EXPECT_EQ(model->playingLine(), std::nullopt);
}

TEST_F(LessonTest, PlayNextLineTakesTheLineAfterThePlayingOrLastHeardOne)
{
    auto model = open("full");
    model->playExchange(false);
    ASSERT_TRUE(settle([&] { return model->playingLine() == 1; }));
    model->playNextLine();
    EXPECT_FALSE(model->isPlayingExchange());
    ASSERT_TRUE(settle([&] { return model->playingLine() == 2; }));
    ASSERT_TRUE(settle([&] { return !model->playingLine(); }));
    EXPECT_EQ(model->heardLines(), (QSet<qint64>{0, 2}));
    EXPECT_EQ(model->position().listenPhase, 0);

    // After the highest heard line comes the first again.
    model->playNextLine();
    ASSERT_TRUE(settle([&] { return model->playingLine() == 0; }));
    ASSERT_TRUE(settle([&] { return !model->playingLine(); }));
    model->playNextLine();
    ASSERT_TRUE(settle([&] { return model->playingLine() == 0; }));
}

TEST_F(LessonTest, HearingEveryLineOneByOneEndsTheFirstListenButPlayLineDoesNot)
{
    auto byLine = open("full");
    for (int i = 0; i < 3; ++i) {
        // playLine marks each line heard, yet the phase stays at 0 even after all three.
        byLine->playLine(i, false);
        ASSERT_TRUE(settle([&] { return byLine->heardLines().contains(i); }));
    }
    wait(2s);
    EXPECT_EQ(byLine->position().listenPhase, 0);
    // The first model is closed before the same lesson is opened again.
    byLine.reset();

    auto byNext = open("full");
    for (int i = 0; i < 3; ++i) {
        byNext->playNextLine();
        ASSERT_TRUE(settle([&] { return byNext->heardLines().contains(i); }));
    }
    EXPECT_EQ(byNext->position().listenPhase, 1);

    byNext->playLine(7, false);  // no such line: nothing
    byNext->playLine(-1, false);
    wait(1s);
    EXPECT_EQ(byNext->playingLine(), std::nullopt);
}

// One answer to the question of "full", whose right choice is 2.
void answerOnce(LessonTest& t, int option)
{
    const bool passed = option == 2;
    auto model = t.open("full");
    // Option 2 is the right choice here.
    model->answerQuestion(option);  // phase 0: nothing
    EXPECT_EQ(model->questionAnswer(), std::nullopt);
    // The question takes answers only once the first listen is finished.
    model->finishFirstListen();
    model->answerQuestion(9);  // not one of the choices
    EXPECT_EQ(model->questionAnswer(), std::nullopt);
    model->answerQuestion(option);
    // A second answer is ignored: the first valid one stays.
    model->answerQuestion(passed ? 0 : 2);
    EXPECT_EQ(model->questionAnswer(), option);
    // "こんにちは" and "ありがとう" are in the lines; "p-gone" is not in the course.
    const Grade grade = passed ? Grade::good : Grade::again;
    // Each phrase found in the lines gets one first review, graded good for a right answer and
    // again for a wrong one.
    for (const char* id : {"p-hello", "p-thanks"}) {
        const auto card = t.card(ReviewItemID::understand(QString::fromLatin1(id)));
        ASSERT_TRUE(card) << id;
        EXPECT_EQ(*card, t.firstReview(ReviewItemID::understand(QString::fromLatin1(id)), grade));
    }
    // Only those two cards exist; "p-gone" gets none.
    EXPECT_EQ(t.app().progress().deck.cards.size(), 2);
    EXPECT_EQ(model->optionState(2), LessonModel::OptionState::right);
    EXPECT_EQ(model->optionState(option),
              passed ? LessonModel::OptionState::right : LessonModel::OptionState::wrongChoice);
    EXPECT_EQ(model->optionState(3), LessonModel::OptionState::other);
}

TEST_F(LessonTest, ARightAnswerIsTakenOnceAndPassesThePhrasesHeard)
{
    answerOnce(*this, 2);
}
TEST_F(LessonTest, AWrongAnswerIsTakenOnceAndFailsThePhrasesHeard)
{
    answerOnce(*this, 0);
}

TEST_F(LessonTest, AnAnswerOutsideTheChoicesKeepsTheStoredOrderAndCountsEveryChoiceWrong)
{
    // Answer index 4 lies outside the four options.
    course.editUnits([](QList<Unit>& units) { units[0].lessons[0].question.answer = 4; });
    auto model = open("full");
    // With no valid right answer, the options keep their stored order rather than being reordered.
    EXPECT_EQ(model->optionOrder(), (QList<int>{0, 1, 2, 3}));
    model->finishFirstListen();
    model->answerQuestion(3);
    EXPECT_EQ(model->optionState(3), LessonModel::OptionState::wrongChoice);
    for (int i : {0, 1, 2})
        EXPECT_EQ(model->optionState(i), LessonModel::OptionState::other);
    EXPECT_EQ(*card(ReviewItemID::understand(QStringLiteral("p-hello"))),
              firstReview(ReviewItemID::understand(QStringLiteral("p-hello")), Grade::again));
}

TEST_F(LessonTest, SpeakersAreCountedUntilTheAnswerThenNamed)
{
    auto model = open("seven");
    // Speakers are counted up to the sixth, any later one is "Another speaker", and an index past
    // the speakers gives an empty label.
    EXPECT_EQ(model->speakerLabel(0), QStringLiteral("First speaker"));
    EXPECT_EQ(model->speakerLabel(5), QStringLiteral("Sixth speaker"));
    EXPECT_EQ(model->speakerLabel(6), QStringLiteral("Another speaker"));
    EXPECT_EQ(model->speakerLabel(7), QString());
    model->finishFirstListen();
    model->answerQuestion(1);
    // After the answer, the labels become the speakers' names.
    EXPECT_EQ(model->speakerLabel(0), QStringLiteral("Ken"));
    EXPECT_EQ(model->speakerLabel(6), QStringLiteral("Hana"));
}

TEST_F(LessonTest, OptionOrderIsTheCoursesQuestionOrder)
{
    auto model = open("seven");
    QList<int> expected;
    // The expected order is computed by QuestionOrder from the same lesson and course.
    for (qint64 i : QuestionOrder::questionOptions(model->lesson(), app().course()))
        expected.append(int(i));
    EXPECT_EQ(model->optionOrder(), expected);
    EXPECT_EQ(model->optionOrder().size(), 4);
}

TEST_F(LessonTest, ShowsPhrasesOnceTheQuestionIsAnsweredOrPast)
{
    auto model = open("full");
    EXPECT_FALSE(model->showsPhrases());
    model->finishFirstListen();
    EXPECT_FALSE(model->showsPhrases());
    model->answerQuestion(1);
    EXPECT_TRUE(model->showsPhrases());
    // Opening at phase 2 is already past the question.
    auto later = openAt("seven", Step::listen, 0, 2);
    EXPECT_TRUE(later->showsPhrases());
}

TEST_F(LessonTest, PlaySlowlyOnTheListenStepPlaysTheWholeExchange)
{
    auto model = openAt("full", Step::listen, 0, 2);
    // On phase 2, a slow play of the current line plays the whole exchange and marks every line
    // heard.
    model->playCurrentLine(true);
    EXPECT_TRUE(model->isPlayingExchange());
    ASSERT_TRUE(settle([&] { return !model->isPlayingExchange(); }, 10s));
    EXPECT_EQ(model->heardLines(), (QSet<qint64>{0, 1, 2}));
    EXPECT_EQ(model->position().listenPhase, 2);
}

}
