/*
 * Walks the program through a learner's first day as one ordered series of tests. All of them
 * share one WalkWorld, built in SetUpTestSuite and deleted in TearDownTestSuite, so each step
 * starts from the screens and files the step before left. The steps drive the real QML by clicking
 * items found by name and give the speech relay the text it should hear before each take. They
 * wait on conditions with time limits and take screenshots along the way. A message handler
 * collects QML warnings, and any warning fails the test in which it appeared. The last steps run a
 * damaged copy of the course and check the files and permissions left on disk.
 */
#include "WalkWorld.h"

#include "CourseLoader.h"
#include "DataConsent.h"
#include "FileUserDefaults.h"
#include "Json.h"
#include "LearnerProgress.h"
#include "LessonModel.h"
#include "NaloApp.h"
#include "NaloCourse.h"
#include "OnboardingFlow.h"
#include "SpeakingSession.h"
#include "TestFiles.h"

#include <QDirIterator>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQmlExtensionPlugin>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(NaloPlugin)

using namespace std::chrono_literals;

namespace {

// Warnings from QML while the walk runs: a binding that fails is a fault.
QStringList& qmlWarnings()
{
    // A function-local static, so the handler and the fixture share one list.
    static QStringList warnings;
    return warnings;
}

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Only warnings count, and only those that mention qml or carry the qml category.
    if (type == QtWarningMsg && (message.contains(u"qml") || QByteArray(context.category) == "qml"))
        qmlWarnings().append(message);
    // Everything but debug output is still echoed to stderr, since this handler replaces the
    // default one.
    if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

// A learner's first day, one step after another on the same user folders: each step
// starts from where the one before left the program.
class FirstDay : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Installed before the world is built, so warnings from its start are caught too.
        qInstallMessageHandler(collectWarnings);
        world = new WalkWorld;
    }
    // Each test is judged only on the warnings raised while it ran.
    void SetUp() override { qmlWarnings().clear(); }
    void TearDown() override
    {
        // A skipped test ran nothing, so it is not judged.
        if (!IsSkipped()) { EXPECT_TRUE(qmlWarnings().isEmpty()) << qmlWarnings().join(u'\n').toStdString(); }
    }
    static void TearDownTestSuite()
    {
        // The world goes first, while the handler is still in place for anything logged on the way
        // out.
        delete world;
        world = nullptr;
        qInstallMessageHandler(nullptr);
    }

    // Used in failure messages to say what was on screen.
    static QString names() { return world->visibleNames(); }
    template <typename T>
    static T* property(const char* item, const char* name)
    {
        QQuickItem* found = world->item(QString::fromLatin1(item));
        // Null when the item is missing, so callers can keep waiting for it to appear.
        return found ? qvariant_cast<T*>(found->property(name)) : nullptr;
    }
    // What the relay hears when a course phrase is said: its text without readings,
    // spaces or the closing stop.
    static std::string spoken(const QString& markup)
    {
        QString text = markup;
        // Replaces each {base|reading} group with its base, so "{x|y}z" becomes "xz".
        text.replace(QRegularExpression(QStringLiteral("\\{([^|}]*)\\|[^}]*\\}")), QStringLiteral("\\1"));
        // Then drops ASCII spaces and the two ideographic punctuation marks.
        text.remove(u' ').remove(u'。').remove(u'、');
        return text.toStdString();
    }
    static QObject* reviewHost() { return property<QObject>("review", "host"); }
    static QString reviewScreen()
    {
        QObject* host = reviewHost();
        return host ? host->property("screen").toString() : QString();
    }

    static LessonModel* lesson() { return property<LessonModel>("lessonScreen", "lesson"); }
    // What the lesson's views read from it.
    static int at(const char* name)
    {
        LessonModel* model = lesson();
        // Gives -1 without a lesson, a value no real step or index takes.
        return model ? model->property(name).toInt() : -1;
    }
    static QString speaking(const char* name)
    {
        LessonModel* model = lesson();
        QObject* session = model ? model->property("speaking").value<QObject*>() : nullptr;
        return session ? session->property(name).toString() : QString();
    }
    static QString phase() { return speaking("phaseName"); }
    static QString outcome() { return speaking("outcomeName"); }

    // Space is taken once nothing the lesson started is playing (the fallback voice is
    // made on a thread of its own).
    static void talkReady()
    {
        // Thirty seconds, since the voice is made on a thread of its own.
        ASSERT_TRUE(world->waitFor([] { return lesson() && lesson()->property("canTalk").toBool(); }, 30s))
            << "Space is not taken; showing " << names().toStdString();
    }

    // Says the current lesson item out loud (the relay hears `heard`) and waits for the
    // verdict on screen.
    static void say(const char* heard, const char* expected = "understood")
    {
        ASSERT_NO_FATAL_FAILURE(talkReady());
        // The relay is told the text first, so the transcription of the coming take returns it.
        world->relay->say({heard});
        world->speak();
        // Waits for the session to reach its result phase.
        ASSERT_TRUE(world->waitFor([] { return phase() == u"result"; }))
            << "no verdict for " << heard << "; phase " << phase().toStdString();
        // An unexpected outcome is reported, but the walk goes on.
        EXPECT_EQ(outcome().toStdString(), expected) << heard;
    }

    // Goes on from a lesson item the learner has answered: the Next button, or the
    // lesson's own move on once its beat has passed.
    static void next()
    {
        LessonModel* model = lesson();
        ASSERT_NE(model, nullptr);
        // The position before moving on: step, listen phase and item.
        const auto where = std::tuple(at("step"), at("listenPhase"), at("currentIndex"));
        // Next is clicked only when shown; otherwise the lesson moves on by itself.
        if (world->shows(QStringLiteral("primary"))) world->click(QStringLiteral("primary"));
        ASSERT_TRUE(world->waitFor([&] {
            LessonModel* now = lesson();
            // Done when the lesson screen is gone, the lesson has finished, or any of the three
            // numbers has changed.
            return !now || now->isFinished() || std::tuple(at("step"), at("listenPhase"), at("currentIndex")) != where;
        })) << "stuck at step "
            << std::get<0>(where) << " item " << std::get<2>(where) << "; showing " << names().toStdString();
    }

    // Shared by every test in the suite and kept from one to the next.
    static inline WalkWorld* world = nullptr;
};

TEST_F(FirstDay, Step1TheOnboarding)
{
    using Beat = OnboardingFlow::Beat;
    // The first start, on fresh folders, opens on onboarding.
    world->start();
    ASSERT_NE(world->window(), nullptr);
    ASSERT_TRUE(world->shows(QStringLiteral("onboarding"))) << names().toStdString();
    world->shoot(QStringLiteral("01-welcome"));
    OnboardingFlow* flow = property<OnboardingFlow>("onboarding", "flow");
    ASSERT_NE(flow, nullptr);
    // A control of the stage, once it has faded in and takes clicks.
    const auto clickWhenShown = [&](const char* name) {
        const QString probe = QString::fromLatin1(name);
        ASSERT_TRUE(world->waitFor(
            [&] {
                QQuickItem* control = world->item(probe);
                // The control must be visible, enabled and fully faded in before it is clicked.
                return control && control->isVisible() && control->isEnabled() && control->opacity() > 0.99;
            },
            30s))
            << name << " never showed; showing: " << names().toStdString();
        world->click(probe);
    };
    // Up to a minute for the flow to reach the beat.
    const auto reach = [&](Beat beat) { return world->waitFor([&] { return flow->beat() == beat; }, 60s); };
    const auto outcomeOf = [&] {
        SpeakingSession* session = flow->speaking();
        // Empty until the session has a verdict, so a wait can test for any outcome.
        return session && session->phaseName() == u"result" ? session->outcomeName() : QString();
    };

    // "Welcome to Amvi", Begin, the promise, her line, the consent card: Allow.
    ASSERT_NO_FATAL_FAILURE(clickWhenShown("onboarding.begin"));
    world->shoot(QStringLiteral("01-promise"));
    ASSERT_TRUE(reach(Beat::microphone)) << "stopped at beat " << flow->beatIndex();
    world->shoot(QStringLiteral("01-consent"));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown("ob.allow"));
    // Allow is stored as agreement to speech.
    EXPECT_EQ(world->model().consent().speech, DataConsent::Answer::agreed);

    // The order by Space: a close answer first, then understood.
    ASSERT_TRUE(reach(Beat::yourOrder)) << "stopped at beat " << flow->beatIndex();
    world->shoot(QStringLiteral("01-your-order"), true);
    // Space is taken once her line has played (its voice is made on a thread of its own).
    const auto spaceTaken = [&] { return world->waitFor([&] { return flow->spaceAccepts(); }, 30s); };
    ASSERT_TRUE(spaceTaken()) << "Space is not taken on the order beat";
    // The first take is a near miss, which the flow judges close.
    world->relay->say({"コーヒーをお願いしました"});
    world->speak();
    ASSERT_TRUE(world->waitFor([&] { return !outcomeOf().isEmpty(); })) << "no verdict on the order";
    EXPECT_EQ(outcomeOf().toStdString(), "close");
    world->shoot(QStringLiteral("01-your-order-close"));
    // After a close answer, the flow takes Space again.
    ASSERT_TRUE(spaceTaken()) << "Space is not taken after the close answer";
    world->relay->say({"コーヒーお願いします"});
    world->speak();
    // The flow may leave the beat before the verdict is read, so leaving it counts as well.
    ASSERT_TRUE(world->waitFor([&] { return outcomeOf() == u"understood" || flow->beat() != Beat::yourOrder; }))
        << "the order was not understood: " << outcomeOf().toStdString();

    // Her question, the answer, the coffee.
    ASSERT_TRUE(reach(Beat::yourAnswer)) << "stopped at beat " << flow->beatIndex();
    world->shoot(QStringLiteral("01-your-answer"));
    ASSERT_TRUE(spaceTaken()) << "Space is not taken on the answer beat";
    world->relay->say({"ホットでお願いします"});
    world->speak();
    // An understood answer carries the flow on to the coffee beat by itself.
    ASSERT_TRUE(reach(Beat::coffee)) << "stopped at beat " << flow->beatIndex() << " " << outcomeOf().toStdString();
    world->shoot(QStringLiteral("01-coffee"));

    // Hear yourself: Keep; then "Start Unit 1".
    ASSERT_TRUE(reach(Beat::hearYourself)) << "stopped at beat " << flow->beatIndex();
    world->shoot(QStringLiteral("01-hear-yourself"));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown("ob.keep"));
    // Keep is recorded on the flow.
    EXPECT_TRUE(flow->kept());
    ASSERT_NO_FATAL_FAILURE(clickWhenShown("ob.continue"));
    ASSERT_TRUE(reach(Beat::howItContinues)) << "stopped at beat " << flow->beatIndex();
    world->shoot(QStringLiteral("01-how-it-continues"));
    ASSERT_NO_FATAL_FAILURE(clickWhenShown("ob.start"));
    // Onboarding ends stored as done, with the kept first words in the model and the lesson screen
    // open on the first lesson.
    ASSERT_TRUE(world->waitFor([] { return world->model().onboarded(); })) << names().toStdString();
    EXPECT_FALSE(world->model().firstWords().isEmpty());
    ASSERT_TRUE(world->waitFor([] { return world->shows(QStringLiteral("lessonScreen")); })) << names().toStdString();
    EXPECT_EQ(lesson()->lessonID().toStdString(), "u1-l1");
}

TEST_F(FirstDay, Step2UnitOneLessonOneEveryStep)
{
    // Needs Step 1 to have finished onboarding.
    ASSERT_TRUE(world->model().onboarded());
    // "Start Unit 1" opens its first lesson; from the home it is two clicks away.
    if (world->shows(QStringLiteral("speakHome"))) {
        world->shoot(QStringLiteral("02-speak-home"));
        ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("home.unit.0")));
        ASSERT_TRUE(world->shows(QStringLiteral("unitPage"))) << names().toStdString();
        world->shoot(QStringLiteral("02-unit-1"));
        ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("lesson.u1-l1")));
    }
    ASSERT_TRUE(world->shows(QStringLiteral("lessonScreen"))) << names().toStdString();
    LessonModel* model = lesson();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->lessonID(), QStringLiteral("u1-l1"));
    world->shoot(QStringLiteral("02-first-listen"));

    // First listen: the whole exchange, then the question.
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("listen.play")));
    // The listen phase leaves 0 once the whole exchange has played; this wait allows up to a
    // minute.
    ASSERT_TRUE(world->waitFor([&] { return at("listenPhase") != 0; }, 60s))
        << "the first listen never ended; showing " << names().toStdString();
    world->shoot(QStringLiteral("02-question"));
    // A wrong chip: the question takes one answer, and then shows the right one.
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("answer.1")));
    // Chip 1 is the wrong answer, and the model records it.
    EXPECT_EQ(at("questionAnswer"), 1);
    ASSERT_NE(world->item(QStringLiteral("answer.0")), nullptr);
    // The right answer, chip 0, is then marked and disabled, so the question takes no second
    // answer.
    EXPECT_EQ(world->item(QStringLiteral("answer.0"))->property("state_").toString(), QStringLiteral("right"));
    EXPECT_FALSE(world->item(QStringLiteral("answer.0"))->isEnabled());
    world->shoot(QStringLiteral("02-question-answered"));
    ASSERT_NO_FATAL_FAILURE(next());
    world->shoot(QStringLiteral("02-conversation"));
    ASSERT_NO_FATAL_FAILURE(next());

    // Say it: Space, and understood, item by item.
    ASSERT_EQ(at("step"), 1) << names().toStdString();
    // Step 1 of the lesson is say it, with three items.
    world->shoot(QStringLiteral("02-say-it"));
    for (const char* heard : {"おはようございます", "今日は寒いですね", "そうですね"}) {
        ASSERT_NO_FATAL_FAILURE(say(heard));
        // One screenshot only, of the first item's verdict.
        if (at("currentIndex") == 0) world->shoot(QStringLiteral("02-say-it-understood"), true);
        ASSERT_NO_FATAL_FAILURE(next());
    }

    // Make it yours.
    ASSERT_EQ(at("step"), 2) << names().toStdString();
    // Step 2, with two items of its own.
    world->shoot(QStringLiteral("02-make-it-yours"));
    for (const char* heard : {"今日は暑いですね", "いいお天気ですね"}) {
        ASSERT_NO_FATAL_FAILURE(say(heard));
        ASSERT_NO_FATAL_FAILURE(next());
    }

    // Your turn: one branch of each exchange.
    ASSERT_EQ(at("step"), 3) << names().toStdString();
    world->shoot(QStringLiteral("02-your-turn"), true);
    // Step 3, one branch of each of the two exchanges.
    for (const char* heard : {"おはようございます", "そうですね"}) {
        ASSERT_NO_FATAL_FAILURE(say(heard));
        ASSERT_NO_FATAL_FAILURE(next());
    }
    ASSERT_TRUE(world->waitFor([] { return world->shows(QStringLiteral("lessonDone")); })) << names().toStdString();
    world->shoot(QStringLiteral("02-lesson-done"), true);
    // The finished lesson is stored in progress.
    EXPECT_TRUE(world->model().progress().completedLessons.contains(QStringLiteral("u1-l1")));
}

TEST_F(FirstDay, Step3QuitAndStartAgain)
{
    // A fresh start on the same folders opens on the Speak tab's home instead of onboarding.
    world->quit();
    world->start();
    ASSERT_NE(world->window(), nullptr);
    EXPECT_EQ(world->model().tab(), AppTab::speak);
    ASSERT_TRUE(world->shows(QStringLiteral("speakHome"))) << names().toStdString();
    // The continue card goes on with the unit's second lesson.
    QQuickItem* title = world->item(QStringLiteral("home.continue.title"));
    ASSERT_NE(title, nullptr) << names().toStdString();
    // The continue card names the second lesson of the unit.
    EXPECT_EQ(title->property("text").toString(), QStringLiteral("Hello and thank you"));
    world->shoot(QStringLiteral("03-speak-home-again"), true);

    // The phrases said well are kept for Review.
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("switcher.Review")));
    ASSERT_TRUE(world->shows(QStringLiteral("review"))) << names().toStdString();
    ASSERT_NE(reviewHost(), nullptr);
    EXPECT_EQ(reviewScreen(), QStringLiteral("start"));
    // Each phrase said in Step 2 has a say card in the review deck.
    for (const char* id : {"p-ohayou", "p-kyou-wa-samui", "p-sou", "p-kyou-wa-atsui", "p-ii-tenki"})
        EXPECT_TRUE(world->model().progress().deck.cards.contains(ReviewItemID::say(QString::fromLatin1(id)))) << id;
    // The first words kept on the onboarding's hear-yourself beat.
    ASSERT_FALSE(world->model().firstWords().isEmpty());
    // One play control per kept first word, named by its phrase id.
    for (const FirstWord& word : world->model().firstWords())
        EXPECT_TRUE(world->shows(QStringLiteral("review.first.play.") + word.phraseID)) << names().toStdString();
    world->shoot(QStringLiteral("03-review-start"), true);
}

TEST_F(FirstDay, Step4TheReviewPracticeRun)
{
    ASSERT_TRUE(world->shows(QStringLiteral("review"))) << names().toStdString();
    // The start control's name depends on which of the two the review page shows.
    const QString start = world->shows(QStringLiteral("review.practice")) ? QStringLiteral("review.practice")
                                                                          : QStringLiteral("review.start");
    ASSERT_NO_FATAL_FAILURE(world->click(start));
    // The run opens on its cards.
    ASSERT_EQ(reviewScreen(), QStringLiteral("cards")) << names().toStdString();
    QObject* session = reviewHost()->property("session").value<QObject*>();
    ASSERT_NE(session, nullptr);
    const qint64 count = session->property("count").toLongLong();
    ASSERT_GT(count, 0);
    QSet<QString> kinds;
    // At most count cards; the loop stops early if the run leaves the cards screen.
    for (qint64 card = 0; card < count && reviewScreen() == u"cards"; ++card) {
        session = reviewHost()->property("session").value<QObject*>();
        // The session's index must match the loop, so no card was skipped.
        ASSERT_EQ(session->property("index").toLongLong(), card);
        const QString kind = session->property("kind").toString();
        kinds.insert(kind);
        world->shoot(QStringLiteral("04-review-%1-%2").arg(card).arg(kind));
        // Say cards are spoken; every other kind is answered by choice.
        if (kind == u"say") {
            const auto phrase = world->model().course().phrase(session->property("phraseID").toString());
            ASSERT_TRUE(phrase.has_value());
            ASSERT_TRUE(world->waitFor(
                [&] {
                    bool can = false;
                    // canTalk is called as a method through the meta-object.
                    QMetaObject::invokeMethod(session, "canTalk", Q_RETURN_ARG(bool, can));
                    return can;
                },
                30s))
                << "Space is not taken on card " << card;
            // The phrase text stripped down to what the relay hears.
            world->relay->say({spoken(phrase->text)});
            world->speak();
            QObject* speaking = session->property("speaking").value<QObject*>();
            ASSERT_NE(speaking, nullptr);
            ASSERT_TRUE(world->waitFor([&] { return speaking->property("phaseName").toString() == u"result"; }))
                << names().toStdString();
            EXPECT_EQ(speaking->property("outcomeName").toString(), QStringLiteral("understood"))
                << spoken(phrase->text);
            world->shoot(QStringLiteral("04-review-%1-said").arg(card));
            // Next is clicked only when the card shows it.
            if (world->shows(QStringLiteral("primary"))) {
                ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("primary")));
            }
        } else {
            // The right choice is read from the session itself.
            const qint64 answer = session->property("answer").toLongLong();
            ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("review.choice.%1").arg(answer)));
            ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("review.next")));
        }
        // Waits until the index moves on or the run leaves the cards screen.
        ASSERT_TRUE(world->waitFor([&] {
            return reviewScreen() != u"cards"
                   || reviewHost()->property("session").value<QObject*>()->property("index").toLongLong() != card;
        })) << "stuck on card "
            << card << "; showing " << names().toStdString();
    }
    EXPECT_TRUE(kinds.contains(QStringLiteral("say"))) << "no say card in the run";
    // After the last card the run shows done, and Done returns it to start.
    ASSERT_EQ(reviewScreen(), QStringLiteral("done")) << names().toStdString();
    world->shoot(QStringLiteral("04-review-done"));
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("review.done")));
    EXPECT_EQ(reviewScreen(), QStringLiteral("start"));
}

TEST_F(FirstDay, Step5TalkAtTheCafe)
{
    // Units 1 to 3 done.
    LearnerProgress progress = world->model().progress();
    // Up to the first three units, each lesson completed at the walk's clock time.
    for (const Unit& unit : world->model().course().units().mid(0, 3))
        for (const Lesson& each : unit.lessons)
            progress.completeLesson(each.id, world->now(), world->model().calendar());
    // Written back whole, since progress was a copy.
    world->model().setProgress(progress);
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("switcher.Talk")));
    ASSERT_TRUE(world->shows(QStringLiteral("talkList"))) << names().toStdString();
    world->shoot(QStringLiteral("05-talk-list"));
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("talk.row.cafe")));
    ASSERT_TRUE(world->shows(QStringLiteral("talkConsentSheet"))) << names().toStdString();
    world->shoot(QStringLiteral("05-talk-consent"));
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("talkConsent.agree")));
    ASSERT_TRUE(world->shows(QStringLiteral("talk.prep"))) << names().toStdString();
    world->shoot(QStringLiteral("05-talk-prep"));

    // From preparation straight into the scene: Hana opens.
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("talk.skip")));
    ASSERT_TRUE(world->shows(QStringLiteral("talk.conversation"))) << names().toStdString();
    QObject* session = world->item(QStringLiteral("talk.conversation"))->property("session").value<QObject*>();
    ASSERT_NE(session, nullptr);
    // The number of lines in the conversation so far.
    const auto entries = [&] { return session->property("entries").toList().size(); };
    // The opening line is in, and the learner may speak.
    ASSERT_TRUE(world->waitFor([&] { return entries() >= 1 && session->property("canSpeak").toBool(); }))
        << names().toStdString();
    world->shoot(QStringLiteral("05-talk-opening"));

    // Two spoken turns: each heard, answered, the goals met one by one.
    const std::vector<std::pair<const char*, std::string>> turns = {
        {"ホットコーヒーをひとつください",
         R"({"reply":{"japanese":"ホットコーヒー ですね。 店内 で お召し上がり ですか？","english":"A hot coffee. For here?"},)"
         R"("goals":[{"id":"order","met":true},{"id":"here-or-to-go","met":false},{"id":"milk-sugar","met":false},)"
         R"({"id":"thats-all","met":false}],"done":false})"},
        {"店内でお願いします",
         R"({"reply":{"japanese":"かしこまりました。","english":"Certainly."},)"
         R"("goals":[{"id":"order","met":true},{"id":"here-or-to-go","met":true},{"id":"milk-sugar","met":false},)"
         R"({"id":"thats-all","met":false}],"done":false})"},
    };
    const auto canSpeak = [&] { return session->property("canSpeak").toBool(); };
    // Each turn gives the relay both the transcription and the JSON reply for the talk request.
    for (const auto& [heard, reply] : turns) {
        ASSERT_TRUE(world->waitFor(canSpeak)) << "Space can't be used; showing " << names().toStdString();
        const qint64 before = entries();
        // Talk requests made before this turn.
        const qint64 asked = world->relay->count("v1/talk/turn");
        world->relay->say({heard});
        world->relay->talk({reply});
        world->speak();
        ASSERT_TRUE(world->waitFor(
            [&] {
                // The turn is done once a new talk request was made, at least two entries were
                // added (the learner's line and the reply) and the session is no longer answering.
                return world->relay->count("v1/talk/turn") > asked && entries() >= before + 2
                       && !session->property("answering").toBool();
            },
            30s))
            << "no reply to " << heard << "; state " << names().toStdString();
    }
    // The two replies mark two goals as met between them.
    EXPECT_EQ(session->property("met").toStringList().size(), 2);
    world->shoot(QStringLiteral("05-talk-two-turns"), true);

    // Help: the relay's suggestion for an English sentence. The screen has no control for
    // it yet; the session is asked as the control would.
    world->relay->talk({R"({"japanese":"ミルク だけ お願いします。","english":"Just milk, please."})"});
    // The help reply was queued first; help is then asked by name, as a control would ask it.
    QMetaObject::invokeMethod(session, "startHelp", Q_ARG(QString, QStringLiteral("Just milk, please")));
    ASSERT_TRUE(world->waitFor(
        [&] { return world->relay->count("v1/talk/help") > 0 && !session->property("helpWorking").toBool(); }));
    // On failure, helpProblem is printed to say why no Japanese came back.
    EXPECT_EQ(session->property("helpJapanese").toString().isEmpty(), false)
        << session->property("helpProblem").toString().toStdString();
    // Exactly one help request went out.
    EXPECT_EQ(world->relay->count("v1/talk/help"), 1);

    // Talk switched off at the relay: the scene says so and stays usable.
    world->relay->fault(WalkRelay::Fault::talkOff);
    // With talk off at the relay, the learner can still start a take.
    ASSERT_TRUE(world->waitFor(canSpeak)) << "Space can't be used; showing " << names().toStdString();
    world->relay->say({"ミルクだけお願いします"});
    world->speak();
    // The refused turn shows up as a problem text.
    ASSERT_TRUE(world->waitFor([&] { return !session->property("problem").toString().isEmpty(); }, 30s))
        << names().toStdString();
    EXPECT_TRUE(world->shows(QStringLiteral("talk.problem")));
    world->shoot(QStringLiteral("05-talk-off"));
    // Cleared, so the rest of the scene and later steps meet a working relay.
    world->relay->fault(WalkRelay::Fault::none);

    // "End", the summary, "Done".
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("talk.end")));
    ASSERT_TRUE(world->waitFor([] { return world->shows(QStringLiteral("talk.end.doneButton")); }))
        << names().toStdString();
    world->shoot(QStringLiteral("05-talk-summary"), true);
    // Read while the summary is up, before Done leaves the scene.
    const QVariantList kept = session->property("kept").toList();
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("talk.end.doneButton")));
    EXPECT_TRUE(world->shows(QStringLiteral("talkList"))) << names().toStdString();
    // The kept phrases are in Review.
    EXPECT_FALSE(kept.isEmpty());
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("switcher.Review")));
    world->shoot(QStringLiteral("05-review-after-talk"));
    // Warnings from the Talk screens, by path or by feedback view name, get a message of their own
    // here; TearDown fails the test on them too.
    QStringList talkWarnings = qmlWarnings().filter(QStringLiteral("/talk-screens/"));
    talkWarnings.append(qmlWarnings().filter(QStringLiteral("SpeakingFeedbackView")));
    // A warning that matches both filters is listed once.
    talkWarnings.removeDuplicates();
    EXPECT_TRUE(talkWarnings.isEmpty()) << "the Talk screens log warnings on the way:\n"
                                        << talkWarnings.join(u'\n').toStdString();
}

// The listen step of the lesson on screen, the quick way: the exchange, the right
// answer, the conversation; nothing when the lesson opens past it.
void walkListen(WalkWorld& world, const std::function<int(const char*)>& at)
{
    // A lesson left part-way opens where it was left.
    if (at("step") != 0) return;
    // Play starts the exchange; the wait lasts until the listen phase leaves 0.
    ASSERT_NO_FATAL_FAILURE(world.click(QStringLiteral("listen.play")));
    ASSERT_TRUE(world.waitFor([&] { return at("listenPhase") != 0; }, 60s)) << world.visibleNames().toStdString();
    LessonModel* model = qvariant_cast<LessonModel*>(world.item(QStringLiteral("lessonScreen"))->property("lesson"));
    ASSERT_NE(model, nullptr);
    // The right chip is the lesson's own answer index.
    ASSERT_NO_FATAL_FAILURE(world.click(QStringLiteral("answer.%1").arg(model->lesson().question.answer)));
    // The first primary click goes from the answered question to the conversation, listen phase 2.
    ASSERT_NO_FATAL_FAILURE(world.click(QStringLiteral("primary")));
    ASSERT_EQ(at("listenPhase"), 2);
    // The second leaves the listen step for say it, step 1.
    ASSERT_NO_FATAL_FAILURE(world.click(QStringLiteral("primary")));
    ASSERT_TRUE(world.waitFor([&] { return at("step") == 1; })) << world.visibleNames().toStdString();
}

TEST_F(FirstDay, Step6FaultsLeaveTheProgramWorking)
{
    // Back to the Speak tab; if it opens on another page, one step back reaches home.
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("switcher.Speak")));
    if (!world->shows(QStringLiteral("speakHome"))) {
        ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("toolbar.back")));
    }
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("home.unit.0")));
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("lesson.u1-l2")));
    ASSERT_NE(lesson(), nullptr) << names().toStdString();
    EXPECT_EQ(lesson()->lessonID().toStdString(), "u1-l2");
    ASSERT_NO_FATAL_FAILURE(walkListen(*world, [](const char* name) { return at(name); }));
    // The transcription count before any take in this step.
    const qint64 transcriptions = world->relay->count("v1/speech/transcribe");

    // A take refused as silent: nothing goes to the relay, and the learner may try again.
    world->microphone->silent = true;
    ASSERT_NO_FATAL_FAILURE(talkReady());
    world->speak();
    ASSERT_TRUE(world->waitFor([] { return phase() == u"result"; })) << names().toStdString();
    // noSpeech is the verdict for a silent take, and the banner carries it.
    EXPECT_EQ(outcome(), QStringLiteral("noSpeech"));
    EXPECT_EQ(world->relay->count("v1/speech/transcribe"), transcriptions);
    EXPECT_TRUE(world->shows(QStringLiteral("speech.banner"))) << names().toStdString();
    world->shoot(QStringLiteral("06-silent-take"));
    world->microphone->silent = false;

    // 429 with Retry-After 120: the banner says until when, the item goes on in the head.
    world->relay->fault(WalkRelay::Fault::resting);
    ASSERT_NO_FATAL_FAILURE(talkReady());
    world->speak();
    ASSERT_TRUE(world->waitFor([] { return phase() == u"result"; })) << names().toStdString();
    ASSERT_TRUE(world->model().restingUntil().has_value());
    // Resting ends 120 seconds past the test clock's now, within 2 seconds.
    EXPECT_NEAR(world->model().restingUntil()->secondsSince(world->now()), 120, 2);
    QQuickItem* banner = world->item(QStringLiteral("speech.banner"));
    ASSERT_NE(banner, nullptr) << names().toStdString();
    EXPECT_TRUE(banner->isVisible());
    const QString message = banner->property("feedback").value<QObject*>()->property("message").toString();
    EXPECT_TRUE(message.startsWith(QStringLiteral("Speaking checks are resting until "))) << message.toStdString();
    // Two minutes away, so the message names no next day.
    EXPECT_FALSE(message.contains(QStringLiteral("tomorrow"))) << message.toStdString();
    // While speaking checks rest, the item is offered in the head.
    EXPECT_TRUE(lesson()->property("inHead").toBool());
    world->shoot(QStringLiteral("06-resting"), true);
    // The item goes on in the head: reveal, mark, next.
    const int item = at("currentIndex");
    // Reveal the phrase, then mark it as known.
    for (const char* control : {"selfcheck.reveal", "selfcheck.yes"})
        ASSERT_NO_FATAL_FAILURE(world->click(QString::fromLatin1(control)));
    world->shoot(QStringLiteral("06-resting-in-head"));
    // Next is clicked only if the self-check shows it.
    if (world->shows(QStringLiteral("selfcheck.next"))) {
        ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("selfcheck.next")));
    }
    // The lesson must move to another item.
    ASSERT_TRUE(world->waitFor([&] { return at("currentIndex") != item; })) << names().toStdString();
    // Still resting, so the next item is in the head too.
    EXPECT_TRUE(lesson()->property("inHead").toBool()) << "spoke again before the rest ended";

    // The time passes on the test's clock: speaking comes back on its own.
    world->relay->fault(WalkRelay::Fault::none);
    // 121 seconds, one past the rest.
    world->scheduler.advance(121s);
    world->settle();
    // Either no rest is stored, or the stored one has ended.
    EXPECT_FALSE(world->model().restingUntil().has_value() && world->now() < *world->model().restingUntil());
    EXPECT_FALSE(lesson()->property("inHead").toBool()) << names().toStdString();
    // The phrase of the current say-it item, spoken as the relay should hear it.
    const auto phrase = world->model().course().phrase(lesson()->lesson().sayIt.value(at("currentIndex")));
    ASSERT_TRUE(phrase.has_value());
    ASSERT_NO_FATAL_FAILURE(say(spoken(phrase->text).c_str()));
    world->shoot(QStringLiteral("06-speaking-again"));
    ASSERT_NO_FATAL_FAILURE(next());

    // The relay stalls: the check gives up within the client's time-out.
    world->relay->fault(WalkRelay::Fault::stall);
    // The transcription count before the stalled take.
    const qint64 beforeStall = world->relay->count("v1/speech/transcribe");
    ASSERT_NO_FATAL_FAILURE(talkReady());
    world->speak();
    // Test-clock time at which the take is released.
    const Instant released = world->scheduler.now();
    ASSERT_TRUE(world->waitFor([] { return phase() == u"result"; }, 30s)) << "the check never gave up";
    // At most 10 seconds of the test clock pass before the check gives up, though the real wait
    // allows 30.
    EXPECT_LE(world->scheduler.now() - released, 10s);
    EXPECT_EQ(outcome(), QStringLiteral("unavailable"));
    // Exactly one request went out; it was not repeated.
    EXPECT_EQ(world->relay->count("v1/speech/transcribe"), beforeStall + 1);
    // The checks count as down: the item goes on in the head, with Retry.
    EXPECT_TRUE(world->model().checksDown());
    world->shoot(QStringLiteral("06-relay-stalled"));
    world->relay->fault(WalkRelay::Fault::none);
    // Retry, with the relay healthy again, clears checksDown and brings speaking back.
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("inhead.button")));
    ASSERT_TRUE(world->waitFor([] { return !world->model().checksDown(); })) << names().toStdString();
    EXPECT_FALSE(lesson()->property("inHead").toBool()) << names().toStdString();
    const auto again = world->model().course().phrase(lesson()->lesson().sayIt.value(at("currentIndex")));
    ASSERT_TRUE(again.has_value());
    ASSERT_NO_FATAL_FAILURE(say(spoken(again->text).c_str()));
}

// Runs the lesson on screen from its say-it step to its end with every speaking item
// said in the head: reveal, "Yes", next.
// Stops early, with `emptyItem` set, at an item whose step shows nothing at all.
void runLessonInHead(WalkWorld& world, const std::function<int(const char*)>& at, bool* emptyItem = nullptr)
{
    // Sixty moves at most; after that the walk fails with a screenshot.
    for (int guard = 0; guard < 60; ++guard) {
        LessonModel* model =
            qvariant_cast<LessonModel*>(world.item(QStringLiteral("lessonScreen"))->property("lesson"));
        ASSERT_NE(model, nullptr);
        if (model->isFinished()) return;
        const auto where = std::tuple(at("step"), at("currentIndex"));
        QQuickItem* area = world.item(QStringLiteral("stepArea"));
        QQuickItem* view = area ? area->property("item").value<QQuickItem*>() : nullptr;
        // Only when the caller asked: a step view that exists but is hidden is reported instead of
        // clicked through.
        if (emptyItem && view && !view->isVisible()) {
            *emptyItem = true;
            return;
        }
        // Each control shown is clicked, in this order, in one pass, so a reveal, a mark and a
        // move can all happen before the wait.
        for (const char* control : {"selfcheck.reveal", "selfcheck.yes", "selfcheck.next", "next"})
            if (world.shows(QString::fromLatin1(control))) {
                ASSERT_NO_FATAL_FAILURE(world.click(QString::fromLatin1(control)));
            }
        // Up to five seconds for the position to change; if it does not, the next pass clicks
        // again.
        world.waitFor([&] { return model->isFinished() || std::tuple(at("step"), at("currentIndex")) != where; }, 5s);
    }
    // The screenshot records the screen that never ended.
    world.shoot(QStringLiteral("07-stuck"));
    FAIL() << "the lesson never ended: stuck at step " << at("step") << " item " << at("currentIndex") << "; showing "
           << world.visibleNames().toStdString();
}

TEST_F(FirstDay, Step7ABrokenCourseRunsOnItsFallbacks)
{
    // The bundled course with, in unit 1's first lesson, a speaker and a phrase nobody
    // defined and a line whose markup does not parse: the loader checks no content.
    QTemporaryDir folder;
    // The copy lives in a temporary folder, so the bundled course stays as it is.
    ASSERT_TRUE(folder.isValid());
    const CourseBundle bundled = NaloCourse::bundle();
    // Top-level files first, then the units folder, which is made before its files are copied.
    for (const QString& file : QDir(bundled.path).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(bundled.path + u'/' + file, folder.filePath(file)));
    QDir().mkpath(folder.filePath(QStringLiteral("units")));
    for (const QString& file : QDir(bundled.path + QStringLiteral("/units")).entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(bundled.path + QStringLiteral("/units/") + file,
                                folder.filePath(QStringLiteral("units/") + file)));
    const QString unitFile = folder.filePath(QStringLiteral("units/unit-01-greetings.json"));
    // Copies keep the mode of their source, which may be read-only, so the unit file is made
    // writable for its owner before it is rewritten.
    QFile::setPermissions(unitFile, QFile::ReadOwner | QFile::WriteOwner);
    QJsonObject unitJson = QJsonDocument::fromJson(readFile(unitFile)).object();
    QJsonObject unit = unitJson[u"unit"].toObject();
    QJsonArray lessons = unit[u"lessons"].toArray();
    QJsonObject first = lessons[0].toObject();
    QJsonArray listen = first[u"listen"].toArray();
    QJsonObject stranger = listen[0].toObject();
    // The first listen line is given a speaker the course does not define.
    stranger[u"speaker"] = QStringLiteral("nobody-we-know");
    listen[0] = stranger;
    QJsonObject broken = listen[2].toObject();
    // The third line's markup leaves both groups open.
    broken[u"text"] = QStringLiteral("{今日|きょう は {寒|さむい です ね。");
    listen[2] = broken;
    // QJson containers hand out copies of nested values, so each changed level is written back
    // into its parent, out to the whole document.
    first[u"listen"] = listen;
    QJsonArray sayIt = first[u"sayIt"].toArray();
    // An unknown phrase id goes in as the second say-it item.
    sayIt.insert(1, QStringLiteral("p-nowhere"));
    first[u"sayIt"] = sayIt;
    lessons[0] = first;
    unit[u"lessons"] = lessons;
    unitJson[u"unit"] = unit;
    writeFile(unitFile, QJsonDocument(unitJson).toJson());
    // The loader must still accept the damaged course.
    auto course = CourseLoader::load(CourseBundle{folder.path()});
    ASSERT_TRUE(course.has_value());

    world->quit();
    // Starts again on the same folders, with the changed course in place of the bundled one.
    world->start(std::move(*course));
    ASSERT_TRUE(world->shows(QStringLiteral("speakHome"))) << names().toStdString();
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("home.unit.0")));
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("lesson.u1-l1")));
    ASSERT_NE(lesson(), nullptr) << names().toStdString();
    world->shoot(QStringLiteral("07-broken-first-listen"));
    ASSERT_NO_FATAL_FAILURE(walkListen(*world, [](const char* name) { return at(name); }));
    // Said in the head, so that every item runs without the relay.
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("cantTalkToggle")));
    ASSERT_NO_FATAL_FAILURE(world->moveAway(QStringLiteral("stepArea")));
    // The toggle puts the model into saying items in the head.
    ASSERT_TRUE(world->model().cantTalkForNow());
    bool emptyItem = false;
    // emptyItem is set if some item's step view comes up hidden.
    ASSERT_NO_FATAL_FAILURE(runLessonInHead(
        *world, [](const char* name) { return at(name); }, &emptyItem));
    // The stranger's line shows an empty avatar, the broken line its words as written.
    world->shoot(QStringLiteral("07-broken-stopped"));
    ASSERT_FALSE(emptyItem) << "a say-it item whose phrase the course lacks left no control to go on";
    ASSERT_TRUE(world->waitFor([] { return world->shows(QStringLiteral("lessonDone")); })) << names().toStdString();
    world->shoot(QStringLiteral("07-broken-done"));
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("done.back")));
    // The unit's other lessons run to their end.
    ASSERT_TRUE(world->shows(QStringLiteral("unitPage"))) << names().toStdString();
    // The unit's second lesson, which has no changes.
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("lesson.u1-l2")));
    ASSERT_NE(lesson(), nullptr) << names().toStdString();
    ASSERT_NO_FATAL_FAILURE(walkListen(*world, [](const char* name) { return at(name); }));
    ASSERT_NO_FATAL_FAILURE(runLessonInHead(*world, [](const char* name) { return at(name); }));
    ASSERT_TRUE(world->waitFor([] { return world->shows(QStringLiteral("lessonDone")); })) << names().toStdString();
    // Switched back, so the model no longer says items in the head.
    ASSERT_NO_FATAL_FAILURE(world->click(QStringLiteral("cantTalkToggle")));
    EXPECT_FALSE(world->model().cantTalkForNow());
    world->quit();
}

TEST_F(FirstDay, Step8TheFilesAtTheEndOfTheDay)
{
    // Quits first, so the files read below are the ones the program left.
    world->quit();
    const NaloApp::Places places = NaloApp::standardPlaces();
    // Every place is inside the day's own folders.
    const QString root = WalkWorld::root();
    // The trailing slash keeps a sibling folder whose name only begins with the root from passing.
    for (const QString& place : {places.defaults, places.progress.value_or(QString()), places.takes})
        EXPECT_TRUE(QFileInfo(place).absoluteFilePath().startsWith(root + u'/')) << place.toStdString();

    // The progress file and the defaults parse.
    ASSERT_TRUE(places.progress.has_value());
    // Progress must parse as JSON and as learner progress, and it must still hold Step 2's lesson.
    const auto progress = Json::parseObject(readFile(*places.progress));
    ASSERT_TRUE(progress.has_value()) << "the progress file does not parse";
    const auto parsed = LearnerProgress::fromJson(*progress);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_TRUE(parsed->completedLessons.contains(QStringLiteral("u1-l1")));
    EXPECT_TRUE(Json::parseObject(readFile(places.defaults)).has_value()) << "the defaults do not parse";
    FileUserDefaults defaults(places.defaults);
    // Onboarding from Step 1 stays stored in the defaults.
    EXPECT_TRUE(defaults.boolValue(QStringLiteral("nalo.onboarded")));

    // The take folder is empty (or was never made).
    EXPECT_TRUE(QDir(places.takes).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty())
        << QDir(places.takes).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();

    // Every file and folder the program made is the user's alone.
    const QStringList made = {QFileInfo(places.defaults).absolutePath(), QFileInfo(*places.progress).absolutePath(),
                              places.takes};
    // Places that were never made are skipped.
    for (const QString& top : made) {
        if (!QFileInfo::exists(top)) continue;
        QDirIterator walk(top, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                          QDirIterator::Subdirectories);
        // The top folder is checked along with everything under it.
        QStringList entries = {top};
        while (walk.hasNext())
            entries.append(walk.next());
        for (const QString& entry : entries) {
            const QFileInfo info(entry);
            EXPECT_FALSE(info.isSymLink()) << entry.toStdString();
            // No group or other permission bit may be set on any entry, and no entry may be a
            // link.
            EXPECT_EQ(info.permissions()
                          & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther
                             | QFile::WriteOther | QFile::ExeOther),
                      QFile::Permissions())
                << entry.toStdString() << " is open to others";
        }
    }
}

}
