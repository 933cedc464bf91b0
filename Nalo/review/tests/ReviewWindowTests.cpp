/*
 * Drives the whole application window on the shipped course through its Review section. Each test
 * seeds due cards, shows the window on the Review tab, then finds items by object name or probe
 * mark. It clicks their centres with synthetic mouse events and checks texts, visibility and
 * session state. SetUp installs a message handler that gathers QML warnings, and TearDown fails
 * the test if any came. `settle` pumps events and the virtual scheduler between steps, and
 * screenshots are saved at two sizes only when NALO_SCREENSHOTS names a folder.
 */
#include "Player.h"
#include "ReviewFixture.h"

#include "CourseLoader.h"
#include "FakeRecognizer.h"
#include "AppWindow.h"
#include "NaloCourse.h"
#include "ProbeMark.h"
#include "ReviewHost.h"

#include <QDir>
#include <QQmlApplicationEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// Registers the statically linked QML plugin so the engine can load its types.
Q_IMPORT_QML_PLUGIN(NaloPlugin)

namespace {

QStringList& qmlWarnings()
{
    // One list for the whole process, emptied in each SetUp.
    static QStringList warnings;
    return warnings;
}

void collectWarnings(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // A warning counts as QML when its text names qml or QML or its category is "qml".
    if (type == QtWarningMsg
        && (message.contains(u"qml") || message.contains(u"QML") || QByteArray(context.category) == "qml"))
        qmlWarnings().append(message);
    // Every message but debug output still reaches stderr, collected or not.
    if (type != QtDebugMsg) fprintf(stderr, "%s\n", qPrintable(message));
}

const Course& shippedCourse()
{
    // Loaded once per process. A failed load yields an empty course, which SetUp's assertion on
    // the units then stops.
    static const Course course = CourseLoader::load(NaloCourse::bundle()).value_or(Course{});
    return course;
}

// The Review section in the whole window, on the shipped course.
class ReviewWindow : public ReviewFixture {
protected:
    QQmlApplicationEngine engine;
    // Not owned; cleared in TearDown.
    QQuickWindow* window = nullptr;
    QtMessageHandler previous = nullptr;
    // The say-it phrase of each lesson in the first unit, in lesson order. The tests need at least
    // seven.
    QStringList phraseIDs;

    void SetUp() override
    {
        qmlWarnings().clear();
        // Installed before the window loads, so warnings from the whole test are caught.
        previous = qInstallMessageHandler(collectWarnings);
        course = shippedCourse();
        ASSERT_FALSE(course.units().isEmpty());
        for (const Lesson& lesson : course.units().first().lessons)
            phraseIDs.append(lesson.sayIt);
        ASSERT_GE(phraseIDs.size(), 7);
        defaults.setBool(QStringLiteral("nalo.onboarded"), true);
        defaults.setBool(QStringLiteral("nalo.firstCoffeeSkipped"), true);
    }
    void TearDown() override
    {
        window = nullptr;
        // The earlier handler is restored before the check, and the joined warnings become the
        // failure message.
        qInstallMessageHandler(previous);
        EXPECT_TRUE(qmlWarnings().isEmpty()) << qmlWarnings().join(u'\n').toStdString();
    }

    // Settles once after showing and again after switching to Review, so the section is built and
    // laid out before any lookup.
    void show()
    {
        window = AppWindow::show(engine, app());
        ASSERT_NE(window, nullptr);
        settle();
        app().setTab(AppTab::review);
        settle();
    }
    void settle()
    {
        // Five alternating rounds of events and scheduler steps, so work queued by one side can
        // run on the other.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            scheduler.advance();
        }
    }
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        // Depth-first search that tests the item itself first. The first match in child order
        // wins, and nullptr means no match.
        if (from->objectName() == name) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name)) return found;
        return nullptr;
    }
    QQuickItem* item(const QString& name) const { return find(window->contentItem(), name); }
    // An item of a shared view, by the name of its layout probe mark.
    static QQuickItem* marked(QQuickItem* from, const QString& name)
    {
        if (!from) return nullptr;
        // The direct probe marks of an item are checked before descending, and the mark's target
        // is returned, not the item holding it.
        for (const ProbeMark* mark : from->findChildren<ProbeMark*>(Qt::FindDirectChildrenOnly))
            if (mark->name() == name) return mark->target();
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = marked(child, name)) return found;
        return nullptr;
    }
    bool shows(const QString& name) const
    {
        QQuickItem* found = item(name);
        if (!found) return false;
        // True only if the item exists and it and every ancestor are visible.
        for (QQuickItem* at = found; at; at = at->parentItem())
            if (!at->isVisible()) return false;
        return true;
    }
    QString text(const QString& name) const
    {
        QQuickItem* found = item(name);
        // A missing item reads as an empty string, the same as empty text.
        return found ? found->property("text").toString() : QString();
    }
    ReviewSession* run() const
    {
        QQuickItem* review = item(QStringLiteral("review"));
        // Reaches the run through the review item's `host` property. Null at any step gives null.
        auto* host = review ? review->property("host").value<ReviewHost*>() : nullptr;
        return host ? host->session() : nullptr;
    }
    void click(const QString& name) { click(item(name), name); }
    void click(QQuickItem* found, const QString& name)
    {
        // A failed assertion here ends only this helper, so the test goes on without the click.
        ASSERT_NE(found, nullptr) << name.toStdString();
        // Clicks the item's centre, mapped into scene coordinates.
        QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier,
                          found->mapToScene(QPointF(found->width() / 2, found->height() / 2)).toPoint());
        settle();
    }
    void shoot(const QString& name)
    {
        const QString folder = qEnvironmentVariable("NALO_SCREENSHOTS");
        if (folder.isEmpty()) return;
        QDir().mkpath(folder);
        // For each size, twenty-millisecond real waits with settles let layout catch up before the
        // grab is saved as name-WxH.png.
        for (const QSize size : {QSize(1180, 780), QSize(900, 588)}) {
            window->resize(size);
            for (int i = 0; i < 10; ++i) {
                QTest::qWait(20);
                settle();
            }
            window->grabWindow().save(folder + u'/' + name
                                      + QStringLiteral("-%1x%2.png").arg(size.width()).arg(size.height()));
        }
    }
};

TEST_F(ReviewWindow, SevenDueListFiveAndStartRunsTheCards)
{
    for (int i = 0; i < 7; ++i)
        dueUnderstand(phraseIDs.at(i));
    show();
    EXPECT_EQ(text(QStringLiteral("review.due")), QStringLiteral("7 phrases are due"));
    EXPECT_EQ(text(QStringLiteral("review.more")), QStringLiteral("and 2 more"));
    EXPECT_TRUE(shows(QStringLiteral("review.start")));
    shoot(QStringLiteral("review-start-7-due"));

    // The run holds all seven due cards, though the list showed five.
    click(QStringLiteral("review.start"));
    ReviewSession* session = run();
    ASSERT_NE(session, nullptr);
    EXPECT_EQ(app().activeReview.data(), session);
    EXPECT_EQ(text(QStringLiteral("review.progress")), QStringLiteral("1 of 7"));
    // Before an answer, the Japanese text and Next stay hidden and only the choices show.
    EXPECT_FALSE(shows(QStringLiteral("review.japanese")));
    EXPECT_FALSE(shows(QStringLiteral("review.next")));
    EXPECT_TRUE(shows(QStringLiteral("review.choice.0")));

    // The phrase plays by itself a moment after the card comes.
    EXPECT_FALSE(app().player().playingID());
    // The same 500 ms autoplay pause as in the host tests.
    scheduler.advance(500ms);
    settle();
    EXPECT_EQ(app().player().playingID(), session->phraseID());

    // The option after the answer, wrapping round. For example, answer 3 of 4 options gives 0,
    // which differs from the answer whenever there are at least two options.
    const qint64 wrong = (session->answer() + 1) % session->options().size();
    click(QStringLiteral("review.choice.") + QString::number(wrong));
    EXPECT_EQ(session->chosen(), wrong);
    // The wrong pick and the right answer take different states.
    EXPECT_EQ(item(QStringLiteral("review.choice.") + QString::number(wrong))->property("state_"),
              QStringLiteral("wrongChoice"));
    EXPECT_EQ(item(QStringLiteral("review.choice.") + QString::number(session->answer()))->property("state_"),
              QStringLiteral("right"));
    EXPECT_TRUE(shows(QStringLiteral("review.japanese")));
    EXPECT_TRUE(shows(QStringLiteral("review.next")));
    shoot(QStringLiteral("review-understand-wrong"));

    click(QStringLiteral("review.next"));
    EXPECT_EQ(text(QStringLiteral("review.progress")), QStringLiteral("2 of 7"));
}

TEST_F(ReviewWindow, SayCardsAndTheDoneScreen)
{
    dueSay(phraseIDs.at(0));
    dueSay(phraseIDs.at(1));
    show();
    EXPECT_EQ(text(QStringLiteral("review.due")), QStringLiteral("2 phrases are due"));
    click(QStringLiteral("review.start"));
    ReviewSession* session = run();
    ASSERT_NE(session, nullptr);
    EXPECT_TRUE(shows(QStringLiteral("review.showMe")));
    EXPECT_TRUE(shows(QStringLiteral("review.talk")));
    // The talk area is found through its probe mark.
    EXPECT_TRUE(marked(item(QStringLiteral("review.talk")), QStringLiteral("talk")));
    EXPECT_FALSE(shows(QStringLiteral("review.answer")));

    // Revealing swaps Show me for a plain Next and shows the answer.
    click(QStringLiteral("review.showMe"));
    EXPECT_TRUE(session->revealed());
    EXPECT_TRUE(shows(QStringLiteral("review.answer")));
    EXPECT_TRUE(shows(QStringLiteral("review.plainNext")));
    EXPECT_FALSE(shows(QStringLiteral("review.showMe")));
    shoot(QStringLiteral("review-say-show-me"));

    click(QStringLiteral("review.plainNext"));
    // Turned on while the second card is up, which swaps the talk area for the self-check.
    app().setCantTalkForNow(true);
    settle();
    EXPECT_TRUE(shows(QStringLiteral("review.selfCheck")));
    EXPECT_FALSE(shows(QStringLiteral("review.showMe")));
    // The self-check is a shared view, so its buttons are reached by probe mark.
    click(marked(item(QStringLiteral("review.selfCheck")), QStringLiteral("selfcheck.reveal")),
          QStringLiteral("reveal"));
    EXPECT_TRUE(shows(QStringLiteral("review.answer")));
    shoot(QStringLiteral("review-say-in-head"));
    click(marked(item(QStringLiteral("review.selfCheck")), QStringLiteral("selfcheck.yes")), QStringLiteral("yes"));
    // 1700 ms of virtual time lets the step after "yes" run, ending the run on the done screen.
    scheduler.advance(1700ms);
    settle();

    EXPECT_EQ(text(QStringLiteral("review.doneTitle")), QStringLiteral("Review done"));
    EXPECT_EQ(text(QStringLiteral("review.doneCount")), QStringLiteral("2 phrases, heard or said."));
    EXPECT_TRUE(
        text(QStringLiteral("review.doneLine")).startsWith(QStringLiteral("Nothing due. Your next review is ")));
    shoot(QStringLiteral("review-done"));
    click(QStringLiteral("review.done"));
    // Closing the done screen ends the run, and the next-review line shows instead.
    EXPECT_EQ(run(), nullptr);
    EXPECT_TRUE(shows(QStringLiteral("review.nextReview")));
}

TEST_F(ReviewWindow, ACloseAnswerShowsTheVerdictTheModelAnswerAndShowMe)
{
    dueSay(phraseIDs.at(3));
    show();
    click(QStringLiteral("review.start"));
    ReviewSession* session = run();
    ASSERT_NE(session, nullptr);
    // A reference cast, so a recognizer of another type throws instead of yielding null.
    auto& recognizer = dynamic_cast<FakeRecognizer&>(app().recognizer());
    recognizer.mode = FakeRecognizer::Mode::fixed(Heard::text(HeardTake::fromText(QStringLiteral("今日は暑いですね"))));
    // Holding space for 1500 ms of virtual time records a take with the fixed heard text.
    QTest::keyPress(window, Qt::Key_Space);
    settle();
    EXPECT_EQ(session->speaking()->phaseName(), QStringLiteral("listening"));
    scheduler.advance(1500ms);
    QTest::keyRelease(window, Qt::Key_Space);
    // The check runs on a worker: let real time in while virtual time stands still.
    const auto result = [&] { return session->speaking()->phaseName() == QStringLiteral("result"); };
    // The talk button's own timers keep tasks pending, so real time is let in on every step.
    for (int i = 0; i < 2000 && !result(); ++i) {
        // Up to 2000 rounds of 5 ms virtual time and at most 5 ms of real waiting each.
        scheduler.advance(5ms);
        (void)QTest::qWaitFor(result, 5);
    }
    settle();
    const QString outcome = session->speaking()->outcomeName();
    // Either outcome passes, as long as the take is graded as not right.
    EXPECT_TRUE(outcome == QStringLiteral("close") || outcome == QStringLiteral("notQuite"))
        << outcome.toStdString() << " " << session->speaking()->phaseName().toStdString();
    EXPECT_TRUE(shows(QStringLiteral("review.result")));
    EXPECT_TRUE(marked(item(QStringLiteral("review.result")), QStringLiteral("feedback.verdict")));
    EXPECT_TRUE(shows(QStringLiteral("review.answer")));
    EXPECT_TRUE(shows(QStringLiteral("review.showMe")));
    ASSERT_NE(card(QStringLiteral("say:") + phraseIDs.at(3)), nullptr);
    // The graded take has already counted on the say card.
    EXPECT_EQ(card(QStringLiteral("say:") + phraseIDs.at(3))->reps, 2);
    shoot(QStringLiteral("review-say-close"));

    // "Show me" after a graded take grades nothing more.
    click(QStringLiteral("review.showMe"));
    // The repetition count is unchanged after Show me.
    EXPECT_EQ(card(QStringLiteral("say:") + phraseIDs.at(3))->reps, 2);
    EXPECT_TRUE(shows(QStringLiteral("review.plainNext")));
}

TEST_F(ReviewWindow, NothingDueOffersPracticeFirstWordsAndTheCollection)
{
    // The clock is set at `start`, so the three say cards recorded right at that moment are not
    // yet due.
    clock = start;
    for (int i = 0; i < 3; ++i) {
        // The progress is copied, changed and set back, one phrase at a time.
        LearnerProgress progress = app().progress();
        progress.recordSay(phraseIDs.at(i), true, start, Calendar{});
        app().setProgress(progress);
    }
    // Phrase 0 becomes a first word. It should then sit in the first-words list and not in the
    // collection.
    app().setFirstWords({FirstWord{phraseIDs.at(0), dir.filePath(QStringLiteral("0-first.wav"))}});
    show();
    EXPECT_TRUE(
        text(QStringLiteral("review.nextReview")).startsWith(QStringLiteral("Nothing due. Your next review is on ")))
        << text(QStringLiteral("review.nextReview")).toStdString();
    EXPECT_EQ(text(QStringLiteral("review.kept")), QStringLiteral("3 phrases are kept for Review."));
    EXPECT_TRUE(shows(QStringLiteral("review.practice")));
    EXPECT_TRUE(item(QStringLiteral("review.first.play.") + phraseIDs.at(0)));
    EXPECT_FALSE(item(QStringLiteral("review.collection.play.") + phraseIDs.at(0)));
    EXPECT_TRUE(item(QStringLiteral("review.collection.play.") + phraseIDs.at(1)));
    shoot(QStringLiteral("review-nothing-due"));

    click(QStringLiteral("review.practice"));
    ASSERT_NE(run(), nullptr);
    // Practice runs six cards for the three kept phrases.
    EXPECT_EQ(run()->count(), 6);
}

TEST_F(ReviewWindow, LeavingTheSectionDuringTheBeatKeepsTheCard)
{
    dueUnderstand(phraseIDs.at(0));
    dueUnderstand(phraseIDs.at(1));
    show();
    click(QStringLiteral("review.start"));
    ReviewSession* session = run();
    ASSERT_NE(session, nullptr);
    // A right answer sets willAdvance, a beat before the next card comes.
    click(QStringLiteral("review.choice.") + QString::number(session->answer()));
    EXPECT_TRUE(session->willAdvance());
    // The tab changes during the beat. Two seconds later the card is still index 0 and the pending
    // advance is dropped, so Next shows on return.
    app().setTab(AppTab::speak);
    settle();
    scheduler.advance(2s);
    settle();
    EXPECT_EQ(session->index(), 0);
    EXPECT_FALSE(session->willAdvance());
    app().setTab(AppTab::review);
    settle();
    EXPECT_TRUE(shows(QStringLiteral("review.next")));
}

}
