/*
 * Loads TalkSceneHost for the cafe scene into a standalone QQuickWindow, in a demo state chosen
 * through the fixture's options before creation. The tests check the named parts and the keyboard
 * behaviour of the preparation, conversation, help sheet, blocked panel and summary, and the
 * accent colours while audio plays. TalkView's show() must come first: it builds the host, sets it
 * into the window's content item, sizes both, gives the host active focus and pumps events. find()
 * returns only visible matches, and session() reads the session the demo made active.
 */
#include "../../talk/tests/TalkFixture.h"

#include "CorrectionMatching.h"
#include "TalkLines.h"
#include "Symbols.h"
#include "TextStyles.h"
#include "ViewEnvironment.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

namespace {

// A Talk scene screen in a window of its own, in a demo state, with the keyboard.
class TalkView : public Talk {
public:
    QQuickItem* show(const char* demo, int width = 1180, int height = 780)
    {
        // The screen and demo are set before the component is created, so the host starts in that
        // demo state.
        options.screen = QStringLiteral("talk");
        options.demo = QString::fromLatin1(demo);
        app().setTalkScenes({scene()});
        app().setTalkPath({Route::talk(QStringLiteral("cafe"))});
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nimport Nalo\nTalkSceneHost { sceneID: \"cafe\" }",
                          QUrl(QStringLiteral("qrc:/TalkViewTest.qml")));
        EXPECT_TRUE(component.isReady()) << component.errorString().toStdString();
        // made owns the host. The window's content item only becomes its visual parent.
        made.reset(component.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app())}}));
        auto* host = qobject_cast<QQuickItem*>(made.get());
        host->setParentItem(window.contentItem());
        host->setSize(QSizeF(width, height));
        window.resize(width, height);
        window.show();
        window.requestActivate();
        // Active focus on the host makes the window's key events reach the scene's handlers.
        host->forceActiveFocus();
        pass();
        return host;
    }
    void pass()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            scheduler.advance();
        }
    }
    QQuickItem* find(const QString& name) const { return find(window.contentItem(), name); }
    static QQuickItem* find(QQuickItem* from, const QString& name)
    {
        // Checks visibility only on the match itself but always descends, so a hidden item never
        // matches.
        if (from->objectName() == name && from->isVisible()) return from;
        for (QQuickItem* child : from->childItems())
            if (QQuickItem* found = find(child, name)) return found;
        return nullptr;
    }
    TalkSession* session() { return qobject_cast<TalkSession*>(app().activeTalk.data()); }

    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> made;
};

TEST_F(TalkView, ThePreparationIsCompactAtTheAccessibilitySizes)
{
    // The host is built once, on the first scale. Later scales change the text scale on the live
    // view.
    for (const qreal scale : {1.0, 1.35, TextStyles::accessibility1()}) {
        ViewEnvironment::of(window.contentItem())->setTextScale(scale);
        if (!made) show("talk-prep");
        pass();
        QQuickItem* prep = find(QStringLiteral("talk.prep"));
        ASSERT_NE(prep, nullptr);
        // Seen inside the view, by what it holds.
        EXPECT_EQ(ViewEnvironment::of(find(QStringLiteral("talk.prep.controls")))->compactLesson(),
                  TextStyles::isAccessibilitySize(scale))
            << scale;
    }
}

TEST_F(TalkView, TheConversationShowsItsParts)
{
    show("talk-mid");
    for (const char* name : {"talk.conversation", "talk.header", "talk.scroll", "talk.name", "talk.goalCount",
                             "talk.controls", "talk", "talk.help", "talk.help.label", "bottom"})
        EXPECT_NE(find(QString::fromLatin1(name)), nullptr) << name;
    ASSERT_NE(session(), nullptr);
    // Every learner line with corrections shows them under it.
    for (const auto& entry : session()->entries())
        if (!entry.corrections.isEmpty()) {
            EXPECT_NE(find(QStringLiteral("talk.why.%1").arg(entry.id)), nullptr) << entry.id;
        }
}

TEST_F(TalkView, TheFailedLineCarriesTryAgain)
{
    show("talk-failed");
    EXPECT_NE(find(QStringLiteral("talk.retry")), nullptr);
    // The search is limited to the controls, so the test only proves the problem isn't repeated
    // there.
    EXPECT_EQ(find(find(QStringLiteral("talk.controls")), QStringLiteral("talk.problem")),
              nullptr);  // the bubble tells it
}

TEST_F(TalkView, ReturnFinishesAndLeavesTheSummary)
{
    show("talk-mid");
    // Marking the session done replaces the talk button with "See how". Return then ends the
    // scene, and on the summary Return leaves it.
    session()->setDone(true);
    pass();
    EXPECT_NE(find(QStringLiteral("talk.seeHow")), nullptr);
    EXPECT_EQ(find(QStringLiteral("talk")), nullptr);  // no talk button once done
    QTest::keyClick(&window, Qt::Key_Return);
    pass();
    EXPECT_EQ(session()->stage(), TalkSession::Stage::end);
    // The kept phrases are worked out away from the main thread: let them in.
    ASSERT_TRUE(settle([&] { return session()->keepTask().isFinished(); }));
    pass();
    EXPECT_NE(find(QStringLiteral("talk.end.title")), nullptr);
    EXPECT_NE(find(QStringLiteral("talk.end.keep")), nullptr);
    QTest::keyClick(&window, Qt::Key_Return);
    pass();
    EXPECT_TRUE(app().talkPath().isEmpty());
}

TEST_F(TalkView, HelpOpensBesideAndEscapeClosesIt)
{
    show("talk-mid");
    // The width is measured before help opens, so the check proves the conversation shrinks by
    // exactly the sheet's 340.
    const qreal wide = find(QStringLiteral("talk.conversation"))->width();
    session()->setHelpShown(true);
    pass();
    QQuickItem* sheet = find(QStringLiteral("talk.help.sheet"));
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->width(), 340);
    EXPECT_EQ(find(QStringLiteral("talk.conversation"))->width(), wide - 340);  // beside, not over
    QQuickItem* slow = find(QStringLiteral("talk.help.slow"));
    ASSERT_NE(slow, nullptr);
    QQuickItem* tortoise = find(slow, QStringLiteral("buttonSymbol"));
    ASSERT_NE(tortoise, nullptr);
    EXPECT_EQ(tortoise->property("text").toString(), Symbols::glyph(QStringLiteral("tortoise")));
    // Return in the field asks; it doesn't finish anything.
    QQuickItem* field = find(QStringLiteral("talk.help.field"));
    ASSERT_NE(field, nullptr);
    field->forceActiveFocus();
    // Types the word key by key into the focused field before pressing Return.
    for (char c : std::string("water"))
        QTest::keyClick(&window, c);
    QTest::keyClick(&window, Qt::Key_Return);
    pass();
    EXPECT_EQ(session()->stage(), TalkSession::Stage::scene);
    // Return in the field stays inside help: the stage doesn't change and no turn request is made.
    EXPECT_EQ(requests().size(), 0u);  // a help request, not a turn
    QTest::keyClick(&window, Qt::Key_Escape);
    pass();
    EXPECT_FALSE(session()->helpShown());
    EXPECT_EQ(find(QStringLiteral("talk.help.sheet")), nullptr);
}

TEST_F(TalkView, TheBlockedPanelStandsInAndRefusesSpace)
{
    show("talk-mid");
    // The block alone swaps the blocked panel in; nothing else on the session is changed.
    app().setNoMicrophone(true);
    pass();
    EXPECT_NE(find(QStringLiteral("talk.blocked")), nullptr);
    EXPECT_NE(find(QStringLiteral("talk.goals")), nullptr);          // the header opens its goals here
    EXPECT_EQ(find(QStringLiteral("talk.notice.action")), nullptr);  // nothing to change in the settings
    EXPECT_FALSE(session()->spaceAccepts());
    // A refused Space leaves the speaking session idle. The release afterwards leaves no key held.
    QTest::keyPress(&window, Qt::Key_Space);
    pass();
    EXPECT_EQ(session()->speaking()->phase().kind, SpeakingSession::PhaseKind::idle);
    QTest::keyRelease(&window, Qt::Key_Space);
}

TEST_F(TalkView, TheMicrophoneSheetEndsATakeHeldWithSpace)
{
    show("talk-mid");
    ASSERT_NE(session(), nullptr);
    ASSERT_TRUE(session()->spaceAccepts());
    QTest::keyPress(&window, Qt::Key_Space);
    // Waits for the held Space to start listening before the microphone sheet interrupts it.
    ASSERT_TRUE(settle([&] { return session()->speaking()->phase().kind == SpeakingSession::PhaseKind::listening; }));
    // The entry count is taken before the sheet opens, so the test can show that the release adds
    // nothing.
    const qsizetype entries = session()->entries().size();
    app().setShowMicSheet(true);
    pass();
    EXPECT_EQ(session()->speaking()->phase().kind, SpeakingSession::PhaseKind::idle);
    // Letting go of Space afterwards sends nothing.
    QTest::keyRelease(&window, Qt::Key_Space);
    // The predicate is never true, so this always waits out the full 2 s for a late send.
    settle([&] { return false; }, 2s);
    EXPECT_EQ(session()->entries().size(), entries);
    EXPECT_EQ(requests().size(), 0u);
    EXPECT_EQ(session()->speaking()->phase().kind, SpeakingSession::PhaseKind::idle);
}

TEST_F(TalkView, AgainIsAccentColouredWhileItsLinePlays)
{
    show("talk-mid");
    // The test needs at least one partner entry, taken from the demo, to replay.
    const auto partner = session()->lastPartnerEntry();
    ASSERT_TRUE(partner);
    QQuickItem* again = find(QStringLiteral("talk.again.%1").arg(partner->id));
    ASSERT_NE(again, nullptr);
    // The symbol and the word take the same colour.
    QQuickItem* label = find(again, QStringLiteral("buttonTitle"));
    QQuickItem* symbol = find(again, QStringLiteral("buttonSymbol"));
    ASSERT_TRUE(label && symbol);
    // At rest the label has the dark text colour. While the partner line plays, both the label and
    // the symbol switch to the accent colour, and the symbol changes to the speaker-wave glyph.
    EXPECT_EQ(label->property("color").value<QColor>(), QColor(0x1D, 0x1D, 0x1F));
    session()->replay(partner->id);
    settle([&] { return app().player().playingID().has_value(); });
    pass();
    // The player's ID has to be the entry's voice key, so the colour is tied to this very line.
    ASSERT_EQ(app().player().playingID(), session()->voiceKey(*partner));
    EXPECT_EQ(label->property("color").value<QColor>(), QColor(0x1C, 0x4E, 0xD8));
    EXPECT_EQ(symbol->property("color").value<QColor>(), QColor(0x1C, 0x4E, 0xD8));
    EXPECT_EQ(symbol->property("text").toString(), Symbols::glyph(QStringLiteral("speaker.wave.2.fill")));
}

TEST_F(TalkView, TheSummaryTellsWhatWasLeftAndWhatWasSaid)
{
    show("talk-mid");
    // Goals met are taken before finishing, so the expected "Still to do" list reflects the demo's
    // state.
    const QSet<QString> met = session()->met();
    session()->finish(true);
    ASSERT_TRUE(settle([&] { return session()->keepTask().isFinished(); }));
    pass();
    QStringList open;
    for (const auto& goal : session()->scene().goals)
        if (!met.contains(goal.id)) open.append(goal.label);
    ASSERT_FALSE(open.isEmpty());
    QQuickItem* still = find(QStringLiteral("talk.end.stillToDo"));
    ASSERT_NE(still, nullptr);
    // Open goal labels follow the scene's goal order and are joined by ", ". Two open goals A and
    // B give "Still to do: A, B".
    EXPECT_EQ(still->property("text").toString(), QStringLiteral("Still to do: ") + open.join(QStringLiteral(", ")));
    // Lines and corrections were given: no empty states.
    EXPECT_EQ(find(QStringLiteral("talk.end.noLines")), nullptr);
    EXPECT_EQ(find(QStringLiteral("talk.end.noCorrections")), nullptr);
    // A correction card shows the learner's own heard words, not the relay's copy of them.
    QQuickItem* said = find(QStringLiteral("talk.end.youSaid"));
    ASSERT_NE(said, nullptr);
    const auto words = said->property("words").value<QList<MarkupWord>>();
    ASSERT_FALSE(words.isEmpty());
    const QList<TalkCorrection> corrections = session()->allCorrections();
    ASSERT_FALSE(corrections.isEmpty());
    // The expected words come from matching the first correction against the session's entries,
    // which are the learner's own heard words.
    const auto heard = CorrectionMatching::saidWords(corrections.first(), session()->entries());
    ASSERT_TRUE(heard);
    EXPECT_EQ(words, *heard);
    // The card's spoken label starts with "You said, ", then the plain text of those words, then
    // ", Better, ".
    EXPECT_TRUE(said->parentItem()->property("correction").toMap().value(QStringLiteral("label"))
                    .toString()
                    .startsWith(QStringLiteral("You said, ") + TalkLines::plainText(*heard) +
                                QStringLiteral(", Better, ")));
}

TEST_F(TalkView, TheSummaryOfAnEmptySceneSaysSo)
{
    show("talk-prep");
    // The scene is begun and finished with no turn taken, so each empty-state line should show.
    session()->beginScene();
    pass();
    session()->finish(true);
    ASSERT_TRUE(settle([&] { return session()->keepTask().isFinished(); }));
    pass();
    const struct {
        const char* name;
        const char* text;
    } texts[] = {
        {"talk.end.noLines", "You started the conversation. Every scene can be played again."},
        {"talk.end.noCorrections", "No corrections this time."},
        {"talk.end.inReview", "They\u2019re in Review now."},
    };
    for (const auto& t : texts) {
        QQuickItem* item = find(QString::fromLatin1(t.name));
        ASSERT_NE(item, nullptr) << t.name;
        EXPECT_EQ(item->property("text").toString(), QString::fromUtf8(t.text)) << t.name;
    }
}

TEST_F(TalkView, AKeptPhraseIsAccentColouredWhileItPlays)
{
    show("talk-end");
    ASSERT_TRUE(settle([&] { return session()->keepTask().isFinished(); }));
    pass();
    const QList<Phrase> kept = session()->kept();
    // Two kept phrases are needed, so that pressing the second can be seen to take the accent from
    // the first.
    ASSERT_GE(kept.size(), 2);
    const auto colour = [&](const Phrase& phrase) {
        QQuickItem* symbol = find(QStringLiteral("talk.kept.speaker.") + phrase.id);
        return symbol ? symbol->property("color").value<QColor>() : QColor();
    };
    const QColor accent(0x1C, 0x4E, 0xD8), grey(0x6E, 0x6E, 0x73);
    // Before anything is pressed, the first speaker symbol is grey.
    EXPECT_EQ(colour(kept[0]), grey);
    for (const Phrase& pressed : {kept[0], kept[1]}) {
        QQuickItem* button = find(QStringLiteral("talk.kept.") + pressed.id);
        ASSERT_NE(button, nullptr);
        // Emits the button's clicked signal directly instead of clicking with the mouse.
        QMetaObject::invokeMethod(button, "clicked");
        ASSERT_TRUE(settle([&] { return app().player().playingID() == pressed.id; }));
        pass();
        // After each press, only the phrase that is playing is accent-coloured and every other
        // phrase is grey.
        for (const Phrase& phrase : kept)
            EXPECT_EQ(colour(phrase), phrase.id == pressed.id ? accent : grey) << phrase.id.toStdString();
    }
}

}
