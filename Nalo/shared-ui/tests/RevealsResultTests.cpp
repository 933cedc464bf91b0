/*
 * Tests for RevealsResult, which scrolls a Flickable to bring a target frame into view after its
 * trigger value changes. The fixture wires a reveal to a Flickable and writes frames straight into
 * the reveal's store. Time is driven by a TestScheduler, so timed attempts run only inside
 * scheduler.advance. Each test then reads contentY to see whether a scroll happened and where it
 * landed.
 */
#include "QmlFixture.h"
#include "RevealFrameStore.h"
#include "RevealsResult.h"
#include "TestScheduler.h"
#include "ViewEnvironment.h"

#include <QQuickItem>

#include <chrono>
#include <memory>

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// A 600-point Flickable with Reduce Motion on (scrolls jump), a reveal on it whose
// first trigger value is 0, and frames written straight into its store.
class RevealsResultTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        flickable.reset(qml.create<QQuickItem>("Flickable { width: 300; height: 600; contentHeight: 3000; "
                                               "ViewEnvironment.reduceMotion: true }"));
        ASSERT_TRUE(flickable);
        reveal = std::make_unique<RevealsResult>(scheduler);
        reveal->setFlickable(flickable.get());
        reveal->setTarget(QStringLiteral("result"));
        reveal->setKeep(QStringLiteral("step.keep"));
        reveal->setTrigger(0);
        // componentComplete is called by hand because the reveal is made with make_unique rather
        // than by QML. The trigger of 0 set before it is the first value.
        reveal->componentComplete();
        // Content height matching the Flickable's contentHeight of 3000.
        store().content = 3000;
    }

    RevealFrameStore& store() { return *reveal->store(); }
    void setFrame(const QString& id, double top, double bottom)
    {
        // The frame's owner is an empty QUuid, and the rect's height is bottom - top.
        store().setFrame(id, {}, QRectF(0, top, 300, bottom - top));
    }
    double contentY() const { return flickable->property("contentY").toDouble(); }
    void setContentY(double y) { flickable->setProperty("contentY", y); }

    QmlFixture qml;
    TestScheduler scheduler;
    std::unique_ptr<QQuickItem> flickable;
    std::unique_ptr<RevealsResult> reveal;
};

TEST_F(RevealsResultTest, HandsItsStoreDownThroughTheFlickable)
{
    EXPECT_EQ(ViewEnvironment::of(flickable.get())->revealFrameStore(), reveal->store());
}

TEST_F(RevealsResultTest, FirstValueStartsNothing)
{
    setFrame(QStringLiteral("result"), 1000, 1100);
    scheduler.advance(2s);
    EXPECT_FALSE(reveal->pending());
    EXPECT_EQ(contentY(), 0);
}

TEST_F(RevealsResultTest, LandsOnFrameChangesAndThreeTimedAttempts)
{
    reveal->setTrigger(1);
    EXPECT_TRUE(reveal->pending());
    setFrame(QStringLiteral("result"), 1000, 1100);  // lands at once
    // The result's bottom sits at the view's bottom plus 22: 1100 - 600 + 22 = 522.
    EXPECT_DOUBLE_EQ(contentY(), 1100 - 600 + 22);

    // Attempts 90, 540 and 1040 ms after the change; the last one ends the reveal.
    struct Step {
        std::chrono::milliseconds advance;
        bool lands;
        bool pending;
    };
    // The advances add up to 89, 90, 539, 540, 1039 and 1040 ms. contentY is reset before each
    // step, so only an attempt that falls due inside that step can bring it back to 522.
    const Step steps[] = {{89ms, false, true}, {1ms, true, true},    {449ms, false, true},
                          {1ms, true, true},   {499ms, false, true}, {1ms, true, false}};
    for (const Step& step : steps) {
        setContentY(0);
        scheduler.advance(step.advance);
        EXPECT_DOUBLE_EQ(contentY(), step.lands ? 522 : 0);
        EXPECT_EQ(reveal->pending(), step.pending);
    }
    // Done: frame changes no longer scroll.
    setContentY(0);
    setFrame(QStringLiteral("result"), 1200, 1300);
    scheduler.advance(2s);
    EXPECT_EQ(contentY(), 0);
}

TEST_F(RevealsResultTest, ASecondChangeCancelsTheFirstsAttempts)
{
    setFrame(QStringLiteral("result"), 1000, 1100);
    reveal->setTrigger(1);
    scheduler.advance(50ms);
    reveal->setTrigger(2);
    // The first change's 90 ms attempt would have fallen inside this step; it is expected to have
    // been cancelled by the second change.
    scheduler.advance(50ms);  // 100 ms after the first change
    EXPECT_EQ(contentY(), 0);
    scheduler.advance(40ms);  // 90 ms after the second
    EXPECT_DOUBLE_EQ(contentY(), 522);
}

TEST_F(RevealsResultTest, ChangeToNullStopsTheReveal)
{
    reveal->setTrigger(1);
    reveal->setTrigger(QVariant::fromValue(nullptr));
    EXPECT_FALSE(reveal->pending());
    setFrame(QStringLiteral("result"), 1000, 1100);
    scheduler.advance(2s);
    EXPECT_EQ(contentY(), 0);
}

TEST_F(RevealsResultTest, ShortContentGetsSpareSpaceThenScrollsIntoIt)
{
    reveal->setItem(QStringLiteral("exercise-1"));
    // With 1000 of content and a 600 view, contentY can only reach 400 without extra space.
    store().content = 1000;
    store().setRow(QStringLiteral("a.0"), QRectF(0, 405, 300, 20));
    store().setRow(QStringLiteral("b.0"), QRectF(0, 440, 300, 20));
    reveal->setTrigger(1);
    setFrame(QStringLiteral("result"), 900, 980);
    // The spare space is what a scroll to 428 needs beyond the content: 428 + 600 - 1000 = 28. It
    // is applied to the Flickable as bottomMargin.
    EXPECT_DOUBLE_EQ(reveal->spare(), 28);
    EXPECT_DOUBLE_EQ(flickable->property("bottomMargin").toDouble(), 28);
    EXPECT_EQ(contentY(), 0);
    // The scroll is expected within 60 ms, not at the moment the frame is written.
    scheduler.advance(60ms);
    EXPECT_DOUBLE_EQ(contentY(), 428);

    // The spare space was for that exercise only.
    reveal->setItem(QStringLiteral("exercise-2"));
    // Changing the item drops the spare space and the margin back to 0.
    EXPECT_EQ(reveal->spare(), 0);
    EXPECT_EQ(flickable->property("bottomMargin").toDouble(), 0);
}

TEST_F(RevealsResultTest, TargetWithinTheFirstScreenRestsAtTheTop)
{
    reveal->setRestsAtTop(true);
    setFrame(QStringLiteral("step.top"), 0, 10);
    setContentY(200);
    reveal->setTrigger(1);
    // The result ends at 500, inside the first 600-point screen. With restsAtTop set, the view
    // goes back to 0 from 200.
    setFrame(QStringLiteral("result"), 300, 500);
    EXPECT_EQ(contentY(), 0);
}

}
