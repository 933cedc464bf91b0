// The step screens over a fixture lesson on virtual time. With NALO_STEPS_PNG set to a
// folder, the tests also save pictures of the screens there; run them under Xvfb with the
// xcb platform to see the shadows and the fade bands, which offscreen does not draw:
//   xvfb-run -a -s "-screen 0 1280x900x24" env QT_QPA_PLATFORM=xcb NALO_STEPS_PNG=/tmp/steps
//       Nalo_lesson_steps_Tests --gtest_filter='StepView*'   (one command)
#include "StepsFixture.h"

#include "Settings.h"
#include "WaveformView.h"

#include <QDir>
#include <QElapsedTimer>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// Builds a step view from its QML type name over a LessonModel in a real window, then finds the
// view's items by objectName to read their properties and click them.
class StepViewTest : public StepTasksTest {
public:
    QQmlEngine engine;
    std::unique_ptr<QQuickWindow> window;
    // The created view, owned here; the destructor drops it before its window.
    std::unique_ptr<QQuickItem> item;
    // Outlives the view, which binds to it.
    std::unique_ptr<LessonModel> model;

    // Lets the engine resolve the Nalo import from the resource path the module is stored under.
    StepViewTest() { engine.addImportPath(QStringLiteral("qrc:/qt/qml")); }
    ~StepViewTest() override
    {
        // Teardown order: the view first, then its window, then the model the view binds to; leave
        // cancels the model's pending tasks and playback before it is destroyed.
        item.reset();
        window.reset();
        if (model) model->leave();
        model.reset();
    }

    // Compiles a one-line document that imports QtQuick and Nalo and instantiates the type with an
    // empty body, handing it the model as an initial property so bindings see it from the start.
    // Reports a failure and returns null when the document does not compile or the object is not a
    // QQuickItem.
    QQuickItem* show(const char* type, LessonModel& model, QSize size = {1180, 780})
    {
        QQmlComponent component(&engine);
        // The URL gives the inline document a name for error messages and a base for relative
        // lookups.
        component.setData(QByteArray("import QtQuick\nimport Nalo\n") + type + " {}",
                          QUrl(QStringLiteral("qrc:/StepViewTest.qml")));
        if (!component.isReady()) {
            ADD_FAILURE() << component.errorString().toStdString();
            return nullptr;
        }
        // createWithInitialProperties returns null on failure, which the next check reports with
        // the component's errors.
        item.reset(qobject_cast<QQuickItem*>(
            component.createWithInitialProperties({{QStringLiteral("model"), QVariant::fromValue(&model)}})));
        EXPECT_TRUE(item) << component.errorString().toStdString();
        if (!item) return nullptr;
        window = std::make_unique<QQuickWindow>();
        // The background shows behind the view in saved pictures.
        window->setColor(QColor(0xF4, 0xF5, 0xF7));
        window->resize(size);
        item->setParentItem(window->contentItem());
        item->setSize(size);
        window->show();
        // Lets the shown window lay out and draw before the caller reads sizes or positions.
        settleFrames();
        return item.get();
    }

    // Like settle, but lets audio decoding on the workers finish before virtual time goes
    // on: the speaking controls keep timers pending, so settle would spend its virtual
    // limit before a decode comes back.
    bool settleWithWorkers(const std::function<bool()>& done)
    {
        // At most 2000 rounds of 5 ms, ten seconds on the scheduler; each round first waits up to
        // 100 ms of real time for worker threads, then delivers their queued results, then moves
        // the scheduler on.
        for (int step = 0; step < 2000 && !done(); ++step) {
            QThreadPool::globalInstance()->waitForDone(100);
            QCoreApplication::processEvents();
            scheduler.advance(5ms);
        }
        return done();
    }

    // A press and a release of the item's session, to its outcome, waiting as above.
    bool speakWithWorkers(LessonModel& lesson, const char* heard)
    {
        hear(heard);
        // The release starts only after the press task has finished, each as its own scheduler
        // task.
        auto press = startTask(scheduler, lesson.speaking().press());
        if (!settleWithWorkers([&] { return press.isFinished(); })) return false;
        auto release = startTask(scheduler, lesson.speaking().release());
        return settleWithWorkers([&] { return release.isFinished(); });
    }

    static void settleFrames()
    {
        // Eight passes of posted events with the scheduler left alone, so bindings and layout
        // catch up while the lesson's clock stands still.
        for (int i = 0; i < 8; ++i)
            QCoreApplication::processEvents();
    }

    // Items by name through the item tree (a Loader's and a Repeater's items are not
    // QObject children of them).
    static void collect(QQuickItem* from, const QString& name, QList<QQuickItem*>& found)
    {
        // Depth first over childItems, so matches come in tree order and find returns the first;
        // the starting item's own name is never compared, only its descendants'.
        for (QQuickItem* child : from->childItems()) {
            if (child->objectName() == name) found.append(child);
            collect(child, name, found);
        }
    }
    QQuickItem* find(const QString& name) const
    {
        QList<QQuickItem*> found;
        if (item) collect(item.get(), name, found);
        return found.isEmpty() ? nullptr : found.first();
    }
    QList<QQuickItem*> findAll(const QString& name) const
    {
        // Only visible matches are kept, so an empty list means nothing of that name is on screen
        // even when hidden items carry it.
        QList<QQuickItem*> found, shown;
        if (item) collect(item.get(), name, found);
        for (QQuickItem* child : found)
            if (child->isVisible()) shown.append(child);
        return shown;
    }
    // Matches visible buttons only, anything inheriting QQuickAbstractButton, by their text
    // property; a child is tested before its descendants, and plain labels with the same text are
    // passed over.
    static QQuickItem* withText(QQuickItem* from, const QString& text)
    {
        for (QQuickItem* child : from->childItems()) {
            if (child->isVisible() && child->property("text").toString() == text
                && child->inherits("QQuickAbstractButton"))
                return child;
            if (QQuickItem* found = withText(child, text)) return found;
        }
        return nullptr;
    }
    static void click(QQuickItem* button)
    {
        ASSERT_TRUE(button);
        // Emits the button's clicked signal directly, with no pointer event, then lets the loop
        // settle so handlers and bindings have run before the test reads the result.
        QMetaObject::invokeMethod(button, "clicked");
        settleFrames();
    }

    void picture(const char* name)
    {
        const QByteArray folder = qgetenv("NALO_STEPS_PNG");
        // Without the variable or a window no picture is taken, so the tests behave the same
        // either way.
        if (folder.isEmpty() || !window) return;
        QDir().mkpath(QString::fromLocal8Bit(folder));
        // Only for pictures: lets the views' animations (real time) end first.
        QElapsedTimer shown;
        shown.start();
        // 400 ms of real time, while the lesson's clock does not move.
        while (shown.elapsed() < 400)
            QCoreApplication::processEvents();
        // Saved as the given name with .png in that folder; QImage::save replaces a file of the
        // same name.
        window->grabWindow().save(QString::fromLocal8Bit(folder) + u'/' + QString::fromLatin1(name) + u".png");
    }
};

}

TEST_F(StepViewTest, FirstListenStartsPlayingAfterItShows)
{
    // Kept in the fixture's field, so the destructor can drop the view before the model.
    model = open("full");
    ASSERT_TRUE(show("ListenStepView", *model));
    ASSERT_TRUE(find("listen.row2.wave"));
    // One decimal and a unit: the first line's clip reads 1.0 s.
    EXPECT_EQ(find("listen.row0.duration")->property("text").toString(), "1.0 s");
    // The view makes its own first-listen pause: silent at 690 ms, playing by 710 ms.
    wait(690ms);
    EXPECT_FALSE(model->isPlayingExchange());
    wait(20ms);
    EXPECT_TRUE(model->isPlayingExchange());
    wait(400ms);
    picture("first-listen-playing");
    // 400 ms into the exchange the first line still plays and the second waits.
    EXPECT_EQ(find("listen.row0.wave")->property("tint").toInt(), int(WaveformView::Tint::Playing));
    EXPECT_EQ(find("listen.row1.wave")->property("tint").toInt(), int(WaveformView::Tint::Waiting));
}

TEST_F(StepViewTest, LinesWrapsToTheFirstLine)
{
    model = open("full");
    for (qint64 line : {0, 1, 2}) {
        model->playLine(int(line), false);
        ASSERT_TRUE(settle([&] { return model->heardLines().contains(line); }));
    }
    model->setListenPhase(0);
    ASSERT_TRUE(show("ListenStepView", *model));
    click(find("listen.lines"));
    wait(10ms);
    EXPECT_EQ(model->playingLine(), 0);
    EXPECT_EQ(find("listen.row2.wave")->property("tint").toInt(), int(WaveformView::Tint::Heard));
}

TEST_F(StepViewTest, ChipsAfterAWrongChoiceAndASecondClick)
{
    // Opened at listen phase 1, the question, the only phase in which answerQuestion takes a
    // choice.
    model = openAt("full", LessonStep::listen, 0, 1);
    ASSERT_TRUE(show("ListenStepView", *model));
    for (int i = 0; i < 4; ++i)
        ASSERT_TRUE(find("answer." + QString::number(i))) << i;
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(find("answer." + QString::number(i))->property("state_"), "open");
    // Option 1 chosen while 2 is right: the choice turns wrongChoice, the right one shows, the
    // rest turn other and are disabled, and the primary button appears.
    click(find("answer.1"));
    EXPECT_EQ(find("answer.1")->property("state_"), "wrongChoice");
    EXPECT_EQ(find("answer.2")->property("state_"), "right");
    EXPECT_EQ(find("answer.0")->property("state_"), "other");
    EXPECT_FALSE(find("answer.0")->isEnabled());
    EXPECT_TRUE(find("result")->property("string").toString().startsWith("Not quite. "));
    EXPECT_TRUE(find("primary")->isVisible());
    // A second click changes nothing: answerQuestion ignores any choice once one is stored, so the
    // answer stays 1.
    click(find("answer.2"));
    EXPECT_EQ(model->questionAnswer(), 1);
    EXPECT_EQ(find("answer.1")->property("state_"), "wrongChoice");
    picture("question-wrong");

    // From phase 1, next goes to phase 2 within listen, where Play all is offered, rather than to
    // the next step.
    click(find("primary"));
    EXPECT_EQ(model->position().listenPhase, 2);
    EXPECT_TRUE(find("listen.playall"));
}

TEST_F(StepViewTest, ARightChoiceLeavesTheOthersPlain)
{
    model = openAt("full", LessonStep::listen, 0, 1);
    ASSERT_TRUE(show("ListenStepView", *model));
    click(find("answer.2"));
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(find("answer." + QString::number(i))->property("state_"), i == 2 ? "right" : "other");
    EXPECT_TRUE(find("result")->property("string").toString().startsWith("Right. "));
}

TEST_F(StepViewTest, EarOnlyRowsShowTheirTextOneByOne)
{
    Settings settings = app().settings();
    // Set before opening, so the rows start with their Japanese text hidden.
    settings.textMode = TextMode::earOnly;
    app().setSettings(settings);
    model = openAt("full", LessonStep::listen, 0, 2);
    ASSERT_TRUE(show("ListenStepView", *model));
    EXPECT_TRUE(findAll("conversation.row0.japanese").isEmpty());
    auto* tools = find("conversation.row1.tools");
    const double toolsBefore = tools->y();
    // Revealing row 1 adds it alone to revealedLines; row 0 stays hidden and the tools below row 1
    // move down by 12 pixels.
    click(withText(find("conversation.row1"), "Show text"));
    EXPECT_EQ(model->property("revealedLines").value<QList<int>>(), QList<int>{1});
    EXPECT_EQ(findAll("conversation.row1.japanese").size(), 1);
    EXPECT_TRUE(findAll("conversation.row0.japanese").isEmpty());
    EXPECT_EQ(tools->y() - toolsBefore, 12);
}

TEST_F(StepViewTest, TheConversationTogglesMeaningsAndNamesTheNextStep)
{
    model = openAt("full", LessonStep::listen, 0, 2);
    ASSERT_TRUE(show("ListenStepView", *model));
    // In phase 2 the primary button names the step that comes after listen.
    EXPECT_EQ(find("primary")->property("text"), "Next: Say it");
    QQuickItem* meaning = nullptr;
    // The meaning toggle is found by its symbol among the row's tools; the last match wins.
    for (QQuickItem* child : find("conversation.row1.tools")->childItems())
        if (child->property("symbol") == "character.bubble") meaning = child;
    ASSERT_TRUE(meaning);
    // One click shows the meaning, a second hides it again.
    click(meaning);
    EXPECT_EQ(findAll("conversation.row1.meaning").size(), 1);
    picture("conversation-meaning");
    click(meaning);
    EXPECT_TRUE(findAll("conversation.row1.meaning").isEmpty());
}

TEST_F(StepViewTest, ACloseVerdictMarksExactlyTheMismatchedWords)
{
    model = openAt("order", LessonStep::sayIt);
    ASSERT_TRUE(show("SayItStepView", *model));
    // A heard answer near the phrase gives a close verdict; the card's marks must equal the
    // outcome's mismatch indexes, and there must be at least one.
    ASSERT_TRUE(speakWithWorkers(*model, "コーヒーがください"));
    const auto& phase = model->speaking().phase();
    ASSERT_EQ(phase.kind, SpeakingSession::PhaseKind::result);
    ASSERT_EQ(phase.outcome->kind, SpeechOutcome::Kind::close);
    settleFrames();
    const auto cards = findAll("phrase.japanese");
    ASSERT_EQ(cards.size(), 1);
    QList<int> expected;
    for (qint64 word : phase.outcome->details.result.mismatches)
        expected.append(int(word));
    EXPECT_FALSE(expected.isEmpty());
    EXPECT_EQ(cards.first()->property("marks").value<QList<int>>(), expected);
    EXPECT_EQ(findAll("result").size(), 1);
    picture("say-it-close");

    // Each change with the item it came on: the timed advance to the next item also
    // clears it, which is not what this is about.
    QList<std::pair<bool, QString>> autoCompares;
    // Each change is stored with spaceToken, the step, cursor and queue length, read at that
    // moment.
    QObject::connect(model.get(), &LessonModel::autoCompareChanged, [&] {
        autoCompares.append({model->autoCompare(), model->spaceToken()});
    });
    // An understood answer clears the marks.
    ASSERT_TRUE(speakWithWorkers(*model, "コーヒーをください"));
    settleFrames();
    EXPECT_TRUE(findAll("phrase.japanese").first()->property("marks").value<QList<int>>().isEmpty());
    // The first understood answer compares by itself once, then the view turns that off.
    EXPECT_TRUE(settleWithWorkers([&] { return autoCompares.size() >= 2; }));
    ASSERT_EQ(autoCompares.size(), 2);
    EXPECT_TRUE(autoCompares[0].first);
    EXPECT_FALSE(autoCompares[1].first);
    EXPECT_EQ(autoCompares[1].second, autoCompares[0].second);
}

TEST_F(StepViewTest, SayingItInTheHeadHidesThePhraseUntilTheReveal)
{
    // Can't-talk-for-now makes the say-it item be said in the head.
    app().setCantTalkForNow(true);
    model = openAt("order", LessonStep::sayIt);
    ASSERT_TRUE(model->inHead());
    ASSERT_TRUE(show("SayItStepView", *model));
    // In the head the Japanese card is hidden and only the meaning card shows.
    EXPECT_TRUE(findAll("phrase.japanese").isEmpty());
    EXPECT_EQ(findAll("phrase.meaning").first()->property("copy"), "A coffee, please.");
    picture("say-it-hidden");
    // The view's item object carries the reveal scroll state; revealTrigger stays unset until
    // something is revealed.
    auto* step = item->property("item").value<QObject*>();
    ASSERT_TRUE(step);
    EXPECT_FALSE(step->property("revealTrigger").isValid());
    // reveal also plays the phrase, which the test does not wait for.
    model->reveal();
    settleFrames();
    EXPECT_EQ(findAll("phrase.japanese").size(), 1);
    // The revealed card scrolls into view.
    EXPECT_TRUE(step->property("revealTrigger").isValid());
    EXPECT_EQ(step->property("revealTarget"), "step.keep");
}

TEST_F(StepViewTest, MakeItYoursRevealsTheNoteThenTheModelAnswer)
{
    model = openAt("full", LessonStep::makeItYours);
    ASSERT_TRUE(show("MakeItYoursStepView", *model));
    auto* step = item->property("item").value<QObject*>();
    ASSERT_TRUE(step);
    EXPECT_FALSE(step->property("revealTrigger").isValid());
    // After the prompt's pause, 310 ms, the note is revealed and becomes the scroll target.
    wait(310ms);
    settleFrames();
    EXPECT_TRUE(step->property("revealTrigger").isValid());
    EXPECT_EQ(step->property("revealTarget"), "miy.note");
    // An answer that does not fit the prompt gives notQuite: the model answer shows and becomes
    // the scroll target while the cue is kept in view.
    ASSERT_TRUE(speakWithWorkers(*model, "いいえ"));
    settleFrames();
    ASSERT_EQ(step->property("outcome"), "notQuite");
    EXPECT_EQ(step->property("revealTarget"), "miy.model");
    EXPECT_EQ(step->property("revealKeep"), "miy.cue");
    EXPECT_EQ(step->property("wholeBut").toDouble(), 18);
    EXPECT_EQ(findAll("model.answer").size(), 1);
    picture("make-it-yours-model");
}

TEST_F(StepViewTest, YourTurnPlaysThePartnerAndShowsTheReply)
{
    model = openAt("again", LessonStep::yourTurn);
    ASSERT_TRUE(show("YourTurnStepView", *model));
    // The half-second partner pause again, here started by the view.
    wait(490ms);
    EXPECT_FALSE(app().player().playingID());
    wait(20ms);
    EXPECT_EQ(app().player().playingID(), "t-partner");
    // "Again" wears its speaker and turns accent while its line plays.
    settleFrames();
    QQuickItem* again = find("partner.again");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->property("symbol"), "speaker.wave.2.fill");
    // The accent colour while the partner line plays; it changes back once partnerHeard turns
    // true.
    EXPECT_EQ(again->property("tint").value<QColor>(), QColor(0x1C4ED8));
    ASSERT_TRUE(settleWithWorkers([&] { return model->partnerHeard(); }));
    settleFrames();
    EXPECT_EQ(again->property("tint").value<QColor>(), QColor(0x1D1D1F));
    auto* step = item->property("item").value<QObject*>();
    EXPECT_EQ(step->property("revealTarget"), "yourturn.cue");

    // An understood answer from the second branch sets chosenBranch to 1 and the reply plays.
    ASSERT_TRUE(speakWithWorkers(*model, "いいえ"));
    ASSERT_TRUE(settleWithWorkers([&] { return model->chosenBranch() == 1; }));
    settleFrames();
    EXPECT_EQ(findAll("reply").size(), 1);
    // "Meaning" is a button (one that assistive technology can press) that flips to the
    // line's meaning and back.
    QQuickItem* meaning = withText(find("reply"), "Meaning");
    ASSERT_TRUE(meaning);
    click(meaning);
    // The text changes while flipped and comes back on the second click.
    EXPECT_NE(meaning->property("text"), "Meaning");
    click(meaning);
    EXPECT_EQ(meaning->property("text"), "Meaning");
    picture("your-turn-reply");
    // A smaller size only for a second picture; no assertion follows it.
    window->resize(900, 588);
    item->setSize(QSizeF(900, 588));
    picture("your-turn-reply-small");

    // The same partner line as the next item plays again; "Show me" is offered until
    // an answer shows.
    model->advance();
    ASSERT_EQ(model->position().cursor, 1);
    settleFrames();
    EXPECT_EQ(find("controls")->property("alternativeTitle"), "Show me");
    wait(510ms);
    EXPECT_EQ(app().player().playingID(), "t-partner");
    model->startAnswerThenReply();
    ASSERT_TRUE(settleWithWorkers([&] { return model->shownAnswer().has_value(); }));
    settleFrames();
    EXPECT_EQ(find("controls")->property("alternativeTitle"), "");
}

#include "QmlFixture.h"

namespace {

// The row of Play and Slow outside a card: the round listen button, then the Slow pill,
// each playing at its own speed.
TEST(PhraseListenButtonsView, RoundPlayThenSlow)
{
    QmlFixture qml;
    std::unique_ptr<QQuickItem> row(qml.create<QQuickItem>(
        "PhraseListenButtons { property var played: []; onPlay: slow => played = played.concat([slow]) }"));
    ASSERT_TRUE(row);
    const QList<QQuickItem*> buttons = row->childItems();
    ASSERT_EQ(buttons.size(), 2);
    QQuickItem* play = buttons[0];
    QQuickItem* slow = buttons[1];
    EXPECT_EQ(play->objectName(), "phrase.play");
    EXPECT_EQ(play->property("label"), "Play");
    EXPECT_EQ(play->property("symbol"), "speaker.wave.2.fill");
    EXPECT_FALSE(play->property("active").toBool());
    EXPECT_EQ(play->width(), 44);
    EXPECT_EQ(play->height(), 44);
    EXPECT_EQ(slow->objectName(), "phrase.slow");
    EXPECT_EQ(slow->property("text"), "Slow");
    // Slow sits 10 pixels after the 44-pixel round button.
    EXPECT_EQ(slow->x() - play->width(), 10);

    // Each click reports its speed in click order: false for Play, true for Slow.
    QMetaObject::invokeMethod(play, "clicked");
    QMetaObject::invokeMethod(slow, "clicked");
    EXPECT_EQ(row->property("played").toList(), (QVariantList{false, true}));
}

}
