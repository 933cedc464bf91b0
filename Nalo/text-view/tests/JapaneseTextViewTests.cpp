/*
 * Drives the real JapaneseText item offscreen with the real fonts and checks where its base,
 * reading, underline and romaji items end up. The tests cover line breaking, shrinking, balancing
 * of centred lines, write-on states and their fades under a hand-driven animation clock, layout
 * probes, reveal registration, and a sweep of awkward inputs. Each test gets a fresh 800 × 600
 * root item, and make() puts a view under it and forces a layout so its items exist before any
 * check. Tolerances of about half a point absorb font rounding.
 */
#include "JapaneseText.h"
#include "LayoutProbe.h"
#include "Markup.h"
#include "QmlFixture.h"
#include "RevealFrameStore.h"
#include "Romaji.h"
#include "Theme.h"
#include "ViewEnvironment.h"

#include <QAnimationDriver>
#include <QQmlProperty>

#include <gtest/gtest.h>

#include <cmath>

// The view with the real fonts, offscreen: where its pieces end up.
namespace {

using JapaneseTextLayout::WordState;

QList<MarkupWord> words(const char* markup)
{
    // Empty markup gives no words without parsing; markup that fails to parse fails the test and
    // also gives no words.
    if (!*markup) return {};
    auto line = Markup::parse(QString::fromUtf8(markup));
    EXPECT_TRUE(line.has_value()) << markup;
    return line ? line->words : QList<MarkupWord>{};
}

// The frame an item is drawn in, in the view's coordinates.
QRectF frame(const QQuickItem* view, const QQuickItem* item)
{
    return item->mapRectToItem(view, QRectF(0, 0, item->width(), item->height()));
}

// The part of a one-line Text that holds its glyphs.
QRectF ink(const QQuickItem* view, const QQuickItem* item)
{
    // A Text item wider than its glyphs is taken to centre them, so the ink is contentWidth wide
    // around the middle, as tall as the implicit height.
    const qreal content = item->property("contentWidth").toReal();
    const QRectF local((item->width() - content) / 2, 0, content, item->implicitHeight());
    return item->mapRectToItem(view, local);
}

class JapaneseTextView : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The root owns every view through its parent, so resetting it at teardown deletes them
        // all.
        root.reset(qml.create<QQuickItem>("Item { width: 800; height: 600 }"));
        ASSERT_TRUE(root);
    }

    JapaneseText* make(const char* markup, qreal size = 30, const char* extra = "")
    {
        auto* view = qml.create<JapaneseText>(QByteArray("JapaneseText { ") + extra + " }");
        EXPECT_TRUE(view);
        // Both parents are set: the item one for drawing, and the object one for ownership. Tests
        // change settings through ViewEnvironment::of(root) and expect the view to follow them.
        view->setParentItem(root.get());
        view->setParent(root.get());
        view->setWords(words(markup));
        view->setSize(size);
        // Layout is forced here so tests can read items and sizes at once.
        view->forceLayout();
        return view;
    }

    QmlFixture qml;
    std::unique_ptr<QQuickItem> root;
};

TEST_F(JapaneseTextView, ReadingsStandOnTheirBasesAndNothingOverlaps)
{
    JapaneseText* view = make("{今日|きょう}は いい {天気|てんき}です。 {一緒|いっしょ}に {行|い}きましょう");
    const QList<QQuickItem*> bases = view->baseItems();
    const QList<QQuickItem*> readings = view->readingItems();
    // Four ruby groups give four readings.
    ASSERT_EQ(readings.size(), 4);
    ASSERT_GE(bases.size(), 8);
    for (qsizetype i = 1; i < bases.size(); ++i)
        EXPECT_LE(ink(view, bases[i - 1]).right(), ink(view, bases[i]).left() + 0.5) << i;
    for (qsizetype i = 1; i < readings.size(); ++i)
        EXPECT_LE(ink(view, readings[i - 1]).right(), ink(view, readings[i]).left() + 0.5) << i;

    const QList<JapaneseRunGeometry>& geometry = view->layout().geometry;
    qsizetype b = 0;
    qsizetype r = 0;
    // Base items come in the same order as the runs' base boxes, so b counts the base items of
    // earlier runs and r counts readings across runs.
    for (const JapaneseRunGeometry& run : geometry) {
        for (const JapaneseRunGeometry::Box& reading : run.readings) {
            const QRectF readingInk = ink(view, readings[r++]);
            // The base boxes of the same piece.
            QRectF base;
            for (qsizetype k = 0; k < run.bases.size(); ++k)
                if (run.bases[k].piece == reading.piece) base = base.united(frame(view, bases[b + k]));
            EXPECT_NEAR(readingInk.bottom(), base.top(), 0.5);
            EXPECT_GT(readingInk.right(), base.left());
            EXPECT_LT(readingInk.left(), base.right());
            EXPECT_GE(readingInk.top(), -0.5);  // inside the band
        }
        b += run.bases.size();
    }
    EXPECT_EQ(view->points(), 30);
    // The height is the band, the base text and 30 × 0.09 more, the same amount as the underline
    // height expected in MarkedRunIsUnderlinedBelowItsText.
    EXPECT_NEAR(view->implicitHeight(), view->layout().metrics.band + bases[0]->implicitHeight() + 30 * 0.09, 0.01);
}

TEST_F(JapaneseTextView, NarrowWidthBreaksBetweenRunsAndKeepsBaselines)
{
    JapaneseText* view = make("{今日|きょう}は いい {天気|てんき}です。 {一緒|いっしょ}に {行|い}きましょう");
    const qreal oneLine = view->implicitHeight();
    const qreal first = view->firstBaseline();
    // On one line the first and last baselines match, and the view's baseline offset follows them.
    EXPECT_EQ(view->lastBaseline(), first);
    EXPECT_EQ(view->baselineOffset(), first);
    QQuickItem* firstBase = view->baseItems().first();
    // An item's baselineOffset is unscaled, so it is multiplied by the item's scale before
    // comparing.
    EXPECT_NEAR(firstBase->y() + firstBase->baselineOffset() * firstBase->scale(), first, 0.01);

    view->setWidth(200);
    view->forceLayout();
    // At 200 wide the text needs at least two lines, so the height is close to twice one line's.
    EXPECT_GT(view->implicitHeight(), oneLine * 1.8);
    // Breaking lines leaves the first baseline where it was.
    EXPECT_EQ(view->firstBaseline(), first);
    QQuickItem* lastBase = view->baseItems().last();
    EXPECT_NEAR(lastBase->y() + lastBase->baselineOffset() * lastBase->scale(), view->lastBaseline(), 0.01);
    for (QQuickItem* base : view->baseItems()) {
        EXPECT_GE(ink(view, base).left(), -0.5);
        EXPECT_LE(ink(view, base).right(), 200.5);
    }
    // The runs keep their order from line to line.
    const QList<JapaneseTextLayout::Placement> placements = view->placements();
    for (qsizetype i = 1; i < placements.size(); ++i)
        EXPECT_GE(placements[i].line, placements[i - 1].line);
    // Lines never go back, and at least one run lands past the first line.
    EXPECT_GT(placements.last().line, 0);
}

TEST_F(JapaneseTextView, TooLongARunIsDrawnSmaller)
{
    JapaneseText* view = make("ありがとうございました");
    view->setWidth(120);
    view->forceLayout();
    // Eleven kana at 30 points cannot fit in 120 and there is no break between runs, so the single
    // run is scaled down until its ink lies within the width.
    ASSERT_EQ(view->placements().size(), 1);
    EXPECT_LT(view->placements().first().scale, 1);
    const QRectF drawn = ink(view, view->baseItems().first());
    EXPECT_GE(drawn.left(), -0.5);
    EXPECT_LE(drawn.right(), 120.5);
}

TEST_F(JapaneseTextView, RomajiLineUnderTheTextOnlyWhenShown)
{
    JapaneseText* view = make("{今日|きょう}は いい {天気|てんき}です。");
    const qreal without = view->implicitHeight();
    view->setRomaji(Romaji::line(view->words()));
    view->forceLayout();
    QQuickItem* romaji = view->romajiItem();
    ASSERT_TRUE(romaji);
    EXPECT_TRUE(romaji->isVisible());
    // The romaji starts at least round(30 × 0.18) = 5 below the text, counted from the height
    // without romaji less its trailing 30 × 0.09.
    EXPECT_GE(romaji->y(), without - 30 * 0.09 + std::round(30 * 0.18) - 0.01);
    // With romaji shown, the view's height ends at the romaji's bottom.
    EXPECT_NEAR(view->implicitHeight(), romaji->y() + romaji->implicitHeight(), 0.01);
    EXPECT_EQ(romaji->property("font").value<QFont>().pixelSize(), 18);
    EXPECT_EQ(romaji->property("color").value<QColor>(), Theme::softInk());

    // Hiding romaji through the environment removes the item and gives back the height without
    // romaji.
    ViewEnvironment::of(root.get())->setShowRomaji(false);
    view->forceLayout();
    EXPECT_EQ(view->romajiItem(), nullptr);
    EXPECT_EQ(view->implicitHeight(), without);
    EXPECT_FALSE(view->layout().lines.hasRomaji);

    ViewEnvironment::of(root.get())->setShowRomaji(true);
    // An empty romaji line makes no item even while romaji is shown.
    view->setRomaji(RomajiLine{});
    view->forceLayout();
    EXPECT_EQ(view->romajiItem(), nullptr);
}

TEST_F(JapaneseTextView, CentredTextIsBalancedAndCentred)
{
    JapaneseText* view = make("{今日|きょう}は いい {天気|てんき}です。 {一緒|いっしょ}に {行|い}きましょう", 30,
                              "alignment: Qt.AlignHCenter");
    view->setWidth(400);
    view->forceLayout();
    // Centred text at 400 is laid out as balanced lines.
    EXPECT_TRUE(view->layout().lines.balanced);
    // Each line sits in the middle of the width.
    const QList<JapaneseTextLayout::Placement> placements = view->placements();
    QList<QRectF> lines;
    const QList<QQuickItem*> bases = view->baseItems();
    qsizetype b = 0;
    // Base items come in run order, so each run's count of base boxes says how many items to unite
    // into that run's line.
    for (qsizetype run = 0; run < placements.size(); ++run) {
        const qint64 line = placements[run].line;
        while (lines.size() <= line)
            lines.append(QRectF());
        for (qsizetype k = 0; k < view->layout().geometry[run].bases.size(); ++k)
            lines[line] = lines[line].united(ink(view, bases[b++]));
    }
    ASSERT_EQ(lines.size(), 2);
    for (const QRectF& line : lines)
        EXPECT_NEAR(line.center().x(), 200, 12);
    EXPECT_NEAR(lines[0].width(), lines[1].width(), 60);
}

TEST_F(JapaneseTextView, MarkedRunIsUnderlinedBelowItsText)
{
    JapaneseText* view = make("{今日|きょう}は いい {天気|てんき}です。");
    // Word 9 does not exist, so only word 1, いい, gets an underline.
    view->setMarks({1, 9});
    view->forceLayout();
    const QList<QQuickItem*> marks = view->markItems();
    ASSERT_EQ(marks.size(), 1);
    const QRectF underline = frame(view, marks[0]);
    const QRectF word = ink(view, view->baseItems()[2]);  // いい
    EXPECT_NEAR(underline.height(), 30 * 0.09, 1e-9);
    // The underline is 30 × 0.09 thick and starts a fifth of that thickness below the bottom of
    // the text.
    EXPECT_NEAR(underline.top(), word.top() + view->baseItems()[2]->implicitHeight() + 0.2 * 30 * 0.09, 0.01);
    EXPECT_NEAR(underline.left(), word.left(), 1.5);
    EXPECT_NEAR(underline.right(), word.right(), 1.5);
    EXPECT_EQ(marks[0]->property("color").value<QColor>(), Theme::accent());
    // The accessible text adds the marked words after the line, and the QML Accessible.name
    // attached property reads the same.
    EXPECT_EQ(view->accessibleText(), QStringLiteral("今日はいい天気です。 Heard differently: いい."));
    EXPECT_EQ(QQmlProperty(view, QStringLiteral("Accessible.name"), qmlContext(view)).read().toString(),
              view->accessibleText());
}

TEST_F(JapaneseTextView, WriteOnShowsTheCurrentRunAndHidesLaterOnes)
{
    JapaneseText* view = make("{今日|きょう}は いい {天気|てんき}です。");
    view->setRomaji(Romaji::line(view->words()));
    // A write-on value of 0 makes the first run current and hides every later run.
    view->setWriteOn(JapaneseText::WriteOn{0});
    view->forceLayout();
    ASSERT_EQ(view->runStates().size(), 3);
    EXPECT_EQ(view->runStates(),
              (QList<std::optional<WordState>>{WordState::current, WordState::hidden, WordState::hidden}));
    // First shown without a fade: the first run in the accent, the rest invisible but in place.
    const QList<QQuickItem*> bases = view->baseItems();
    EXPECT_EQ(bases[0]->property("color").value<QColor>(), Theme::accent());
    EXPECT_EQ(view->readingItems()[0]->property("color").value<QColor>(), Theme::accent());
    EXPECT_EQ(bases.last()->opacity(), 0);
    // Hidden runs keep their place in the layout with opacity 0, so the last base still lies right
    // of the first.
    EXPECT_GT(frame(view, bases.last()).left(), frame(view, bases[0]).right());
    // While a run is current, the romaji text is wrapped in a colour tag.
    EXPECT_TRUE(view->romajiItem()->property("text").toString().startsWith(QStringLiteral("<font color=\"#1c4ed8\">")));

    // At 1.0 every run has been said and the romaji loses its colour tags.
    view->setWriteOnValue(1.0);
    view->forceLayout();
    EXPECT_EQ(view->runStates(), (QList<std::optional<WordState>>{WordState::said, WordState::said, WordState::said}));
    EXPECT_FALSE(view->romajiItem()->property("text").toString().contains(QStringLiteral("<font")));

    // Without a write-on value, runs have no state.
    view->setWriteOnValue(QVariant());
    view->forceLayout();
    EXPECT_EQ(view->runStates(), (QList<std::optional<WordState>>{std::nullopt, std::nullopt, std::nullopt}));
}

// Animation time that moves only when the test says so.
class ManualAnimationDriver : public QAnimationDriver {
public:
    // Qt asks the installed driver for the time, so animations see only the time that step() adds.
    qint64 elapsed() const override { return m_now; }
    // Animations start from the event loop; then time moves on by `ms`.
    void step(qint64 ms)
    {
        // The event loop runs first so that animations started by a layout begin at the current
        // time before it moves on.
        QmlFixture::settle();
        m_now += ms;
        advance();
    }

private:
    qint64 m_now = 0;
};

TEST_F(JapaneseTextView, StateChangesFadeOverAFifthOfASecond)
{
    ManualAnimationDriver driver;
    driver.install();
    JapaneseText* view = make("{今日|きょう}は いい {天気|てんき}です。");
    view->setWriteOn(JapaneseText::WriteOn{0});
    view->forceLayout();
    QQuickItem* first = view->baseItems()[0];
    QQuickItem* second = view->baseItems()[2];  // いい
    // The view was shown without a write-on, so the hidden run fades out from full opacity instead
    // of vanishing.
    EXPECT_EQ(second->opacity(), 1);            // shown without a write-on, it fades out
    driver.step(250);
    // 250 ms is past the 200 ms fade, so it has ended.
    ASSERT_EQ(second->opacity(), 0);

    view->setWriteOn(JapaneseText::WriteOn{0.4});  // いい holds 0.3 to 0.5 of the line
    view->forceLayout();
    ASSERT_EQ(view->runStates()[1], WordState::current);
    driver.step(100);
    // At 100 ms, half the fade, an eased-out fade is already past half way.
    EXPECT_GT(second->opacity(), 0.5);  // eased out: past half way at half time
    EXPECT_LT(second->opacity(), 1);
    // Another pass in the same state leaves the fade running.
    view->setWriteOn(JapaneseText::WriteOn{0.45});
    view->forceLayout();
    EXPECT_LT(second->opacity(), 1);
    driver.step(150);
    // 100 + 150 ms is past the fade's end, so the current run is fully shown in the accent, and
    // the said first run in ink.
    EXPECT_EQ(second->opacity(), 1);
    EXPECT_EQ(second->property("color").value<QColor>(), Theme::accent());
    EXPECT_EQ(first->property("color").value<QColor>(), Theme::ink());
    driver.uninstall();
}

TEST_F(JapaneseTextView, ANewStateMidFadeReplacesTheRunningFade)
{
    ManualAnimationDriver driver;
    driver.install();
    JapaneseText* view = make("{今日|きょう}は いい {天気|てんき}です。");
    view->setWriteOn(JapaneseText::WriteOn{0});
    view->forceLayout();
    driver.step(250);
    QQuickItem* second = view->baseItems()[2];  // いい
    // Counts the fades running directly on the いい item; more than one would mean two fades
    // fighting over it.
    auto running = [second] {
        int count = 0;
        for (const QAbstractAnimation* fade : second->findChildren<QAbstractAnimation*>(Qt::FindDirectChildrenOnly))
            count += fade->state() == QAbstractAnimation::Running;
        return count;
    };

    view->setWriteOn(JapaneseText::WriteOn{0.4});  // current
    view->forceLayout();
    driver.step(100);
    // Becoming said half way through the fade to current replaces that fade, so exactly one is
    // still running.
    view->setWriteOn(JapaneseText::WriteOn{0.6});  // said
    view->forceLayout();
    EXPECT_EQ(running(), 1);
    driver.step(250);
    // After 250 ms the replacing fade has ended with the run shown in ink.
    EXPECT_EQ(running(), 0);
    EXPECT_EQ(second->opacity(), 1);
    EXPECT_EQ(second->property("color").value<QColor>(), Theme::ink());
    driver.uninstall();
}

TEST_F(JapaneseTextView, ProbesSeeTheViewItsReadingsAndItsRomaji)
{
    LayoutProbe probe;
    QHash<QString, QRectF> reports;
    QObject::connect(&probe, &LayoutProbe::report,
                     [&](const QString& name, const QRectF& rect) { reports.insert(name, rect); });
    ViewEnvironment::of(root.get())->setLayoutProbe(&probe);
    ViewEnvironment::of(root.get())->setStageScale(0.5);
    JapaneseText* view = make("{今日|きょう}は いい", 30, "x: 10; y: 20");
    view->setRomaji(Romaji::line(view->words()));
    view->forceLayout();
    QmlFixture::settle();
    // Without a probe name, the romaji still reports under its own name, but with no "pt." report.
    EXPECT_TRUE(reports.contains(QStringLiteral("japanese.romaji")));
    EXPECT_FALSE(reports.contains(QStringLiteral("pt.japanese.romaji")));

    view->setProbe(QStringLiteral("line"));
    view->forceLayout();
    QmlFixture::settle();
    // With a probe name, the view reports its own frame in its parent's coordinates, given by the
    // x and y set in QML.
    EXPECT_EQ(reports.value(QStringLiteral("line")), QRectF(10, 20, view->width(), view->height()));
    EXPECT_EQ(reports.value(QStringLiteral("pt.line")), QRectF(0, 0, 15, 15));
    // Readings report under the probe name with their index, and the romaji reports as well.
    EXPECT_TRUE(reports.contains(QStringLiteral("line.reading0")));
    EXPECT_TRUE(reports.contains(QStringLiteral("line.romaji")));
}

TEST_F(JapaneseTextView, RegistersItsRowsAndRomajiLinesForReveals)
{
    RevealFrameStore store;
    ViewEnvironment::of(root.get())->setRevealFrameStore(&store);
    JapaneseText* view = make("{今日|きょう}は いい");
    view->setRomaji(Romaji::line(view->words()));
    view->forceLayout();
    QmlFixture::settle();
    const qsizetype glyphs = view->baseItems().size() + view->readingItems().size();
    // One row is registered per base and reading item, plus one for the romaji line.
    EXPECT_EQ(store.rows.size(), glyphs + 1);  // one romaji line
    delete view;
    // Deleting the view unregisters all of its rows.
    EXPECT_TRUE(store.rows.isEmpty());
}

TEST_F(JapaneseTextView, EmptyWordsDrawOnlyTheRomaji)
{
    JapaneseText* view = make("");
    EXPECT_TRUE(view->baseItems().isEmpty());
    // With no words there are no bases, but the view still has a height.
    EXPECT_GT(view->implicitHeight(), 0);
    view->setRomaji(RomajiLine{{QStringLiteral("hai")}, QStringLiteral("Hai")});
    view->forceLayout();
    ASSERT_TRUE(view->romajiItem());
    // The romaji alone gives the view a width.
    EXPECT_GT(view->implicitWidth(), 0);
}

TEST_F(JapaneseTextView, NoInputMakesLayoutLoopOrCrash)
{
    // The inputs include markup that does not parse, which falls back to plain words; unpaired
    // kana that cannot begin a run; characters outside the BMP; digits that trigger kerning; and
    // whitespace.
    const char* texts[] = {"",     "。",      "ー", "{|}", "{何|", "a b", "!!!", "𠮟𠮟𠮟", "1,000円 3時 10時",
                           "\t\n", "ゃ ゃ ゃ"};
    // Widths from 0, through narrower than one Character, up to far wider than any line.
    const qreal widths[] = {0, 1, 37, 5000};
    JapaneseText* view = make("");
    for (const char* text : texts) {
        const auto line = Markup::displayLine(QString::fromUtf8(text));
        const QList<MarkupWord> list = line ? line->words : JapaneseText::plainWords(QString::fromUtf8(text));
        for (qreal width : widths) {
            SCOPED_TRACE(std::string(text) + " at " + std::to_string(width));
            view->setWords(list);
            // Marks out of range on both sides are mixed with real ones.
            view->setMarks({-1, 0, 3, 99});
            view->setWriteOn(JapaneseText::WriteOn{0.5});
            view->setRomaji(Romaji::line(list));
            view->setWidth(width);
            view->forceLayout();
            // One reused view takes every input at every width; any loop would hang the test, and
            // any crash ends it.
            EXPECT_TRUE(std::isfinite(view->implicitHeight()));
            EXPECT_TRUE(std::isfinite(view->implicitWidth()));
        }
    }
}

}
