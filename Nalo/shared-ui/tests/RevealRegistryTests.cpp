/*
 * Tests for RevealFrameStore and the QML reveal marks that fill it. The store holds rows keyed by
 * a name plus a line index, frames keyed by name, an owners record for those frames, and a content
 * height. Marks in a QML tree reach a store through the ViewEnvironment of an ancestor item. So
 * each mark test builds a tree, hands a store to one item and calls QmlFixture::settle so the
 * marks get a chance to write. Expected rects are in content coordinates.
 */
#include "QmlFixture.h"
#include "RevealFrameStore.h"
#include "ViewEnvironment.h"

#include <gtest/gtest.h>

namespace {

// Sorted copy of the row keys, so the comparisons below do not depend on the order in which rows
// hands its keys out.
QStringList lineKeys(const RevealFrameStore& store)
{
    QStringList keys = store.rows.keys();
    keys.sort();
    return keys;
}

TEST(RevealFrameStore, TextIsCutIntoLines)
{
    RevealFrameStore store;
    // A 34-high rect at line height 10 gives 3 lines, each 34 / 3 tall and stacked down from the
    // rect's top at 100. The last argument is the count from the previous call for this name, 0 on
    // the first call.
    qint64 count = store.setLines(QStringLiteral("k"), QRectF(0, 100, 200, 34), 10, 0);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(lineKeys(store), (QStringList{"k.0", "k.1", "k.2"}));
    EXPECT_EQ(store.rows.value(QStringLiteral("k.1")), QRectF(0, 100 + 34.0 / 3, 200, 34.0 / 3));

    // The earlier count is passed back so the store can drop keys it no longer needs: 50 / 10
    // gives 5 lines, then 20 / 10 gives 2, after which k.2 to k.4 are expected to be gone.
    count = store.setLines(QStringLiteral("k"), QRectF(0, 100, 200, 50), 10, count);
    EXPECT_EQ(count, 5);
    EXPECT_EQ(lineKeys(store), (QStringList{"k.0", "k.1", "k.2", "k.3", "k.4"}));
    count = store.setLines(QStringLiteral("k"), QRectF(0, 100, 200, 20), 10, count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(lineKeys(store), (QStringList{"k.0", "k.1"}));

    // A line height of 1 or less counts as 1; a text is always at least one line.
    EXPECT_EQ(store.setLines(QStringLiteral("m"), QRectF(0, 0, 10, 3), 0.2, 0), 3);
    // A zero-height rect still yields one line.
    EXPECT_EQ(store.setLines(QStringLiteral("n"), QRectF(0, 0, 10, 0), 20, 0), 1);
    // removeLines is given how many lines the name had, so both the m and the n rows leave and
    // only the k rows remain.
    store.removeLines(QStringLiteral("m"), 3);
    store.removeLines(QStringLiteral("n"), 1);
    EXPECT_EQ(lineKeys(store), (QStringList{"k.0", "k.1"}));
}

TEST(RevealFrameStore, NewerBlockWithTheSameIdKeepsTheEntry)
{
    RevealFrameStore store;
    int published = 0;
    QObject guard;  // the counting ends with the test
    // The guard is the connection's context object. It is declared after the store and after
    // published, so it is destroyed first and the lambda cannot run on a counter that is gone.
    QObject::connect(&store, &RevealFrameStore::revealFramesChanged, &guard, [&] { ++published; });
    const QUuid older = QUuid::createUuid();
    const QUuid newer = QUuid::createUuid();
    store.setFrame(QStringLiteral("step.keep"), older, QRectF(0, 0, 10, 10));
    store.setFrame(QStringLiteral("step.keep"), newer, QRectF(0, 50, 10, 10));
    // Removing with the older id must not touch the entry that the newer id now holds.
    store.removeFrame(QStringLiteral("step.keep"), older);
    EXPECT_EQ(store.frames.value(QStringLiteral("step.keep")), QRectF(0, 50, 10, 10));
    store.removeFrame(QStringLiteral("step.keep"), newer);
    EXPECT_FALSE(store.frames.contains(QStringLiteral("step.keep")));
    // owners empties along with frames once the owning id removes its entry.
    EXPECT_TRUE(store.owners.isEmpty());
    EXPECT_EQ(published, 3);
}

TEST(RevealMarks, RegisterInTheContentSpaceAndLeaveWithTheirViews)
{
    QmlFixture qml;
    std::unique_ptr<QQuickItem> root(qml.create<QQuickItem>(
        "Item { width: 300; height: 400\n"
        "  Item { objectName: \"content\"; y: -120; width: 300; height: 900\n"
        "    RevealContent {}\n"
        "    Rectangle { objectName: \"result\"; y: 200; width: 300; height: 80\n"
        "      RevealBox { name: \"step.keep\" } }\n"
        "    Text { objectName: \"line\"; y: 300; text: \"row\"; RevealRow {} }\n"
        "    Item { objectName: \"para\"; y: 400; width: 200; height: 62; RevealLines { lineHeight: 20 } } } }"));
    ASSERT_TRUE(root);
    QmlFixture::settle();

    RevealFrameStore store;
    // The store is set after the tree is built; the marks are expected to register once events
    // settle.
    ViewEnvironment::of(root.get())->setRevealFrameStore(&store);
    QmlFixture::settle();
    // content takes the height of the item holding RevealContent, 900. That item's y of -120 is
    // not added to the frames below, so the block is expected at 200, not 80.
    EXPECT_EQ(store.content, 900);
    EXPECT_EQ(store.frames.value(QStringLiteral("step.keep")), QRectF(0, 200, 300, 80));
    // One row for the Text, plus 3 for the 62-high paragraph at line height 20.
    EXPECT_EQ(store.rows.size(), 1 + 3);
    QQuickItem* line = root->findChild<QQuickItem*>(QStringLiteral("line"));
    EXPECT_TRUE(store.rows.values().contains(QRectF(0, 300, line->width(), line->height())));

    // The block moves with its view; a view that goes takes its entries along.
    QQuickItem* result = root->findChild<QQuickItem*>(QStringLiteral("result"));
    result->setY(260);
    QmlFixture::settle();
    EXPECT_EQ(store.frames.value(QStringLiteral("step.keep")).y(), 260);
    // Deleting the views is expected to remove the block's frame and the paragraph's 3 rows,
    // leaving only the Text's row.
    delete result;
    delete root->findChild<QQuickItem*>(QStringLiteral("para"));
    QmlFixture::settle();
    EXPECT_TRUE(store.frames.isEmpty());
    EXPECT_EQ(store.rows.size(), 1);
}

// A row hidden with `visible:` (itself or through a parent) keeps its last frame; it
// leaves the store until it shows again, so no scroll lands on where it was.
TEST(RevealMarks, AHiddenRowLeavesTheStoreUntilItShowsAgain)
{
    QmlFixture qml;
    std::unique_ptr<QQuickItem> root(qml.create<QQuickItem>(
        "Item { width: 300; height: 400\n"
        "  Column { objectName: \"block\"; width: 300\n"
        "    Text { objectName: \"earlier\"; text: \"an earlier answer\"; RevealRow {} }\n"
        "    Text { objectName: \"later\"; text: \"the new result\"; RevealRow {} } } }"));
    ASSERT_TRUE(root);
    RevealFrameStore store;
    ViewEnvironment::of(root.get())->setRevealFrameStore(&store);
    QmlFixture::settle();
    ASSERT_EQ(store.rows.size(), 2);
    QQuickItem* earlier = root->findChild<QQuickItem*>(QStringLiteral("earlier"));
    QQuickItem* later = root->findChild<QQuickItem*>(QStringLiteral("later"));
    const QRectF earlierFrame(0, 0, earlier->width(), earlier->height());

    // With the earlier row hidden, only the later one is left. Its expected frame reads later->y()
    // at this point, because the Column has moved it up into the freed space.
    earlier->setVisible(false);
    QmlFixture::settle();
    EXPECT_EQ(store.rows.values(), QList<QRectF>{QRectF(0, later->y(), later->width(), later->height())});

    earlier->setVisible(true);
    QmlFixture::settle();
    EXPECT_EQ(store.rows.size(), 2);
    // Shown again, it is expected back with the frame it had at y 0.
    EXPECT_TRUE(store.rows.values().contains(earlierFrame));

    // Hiding a parent is expected to remove every row below it.
    root->findChild<QQuickItem*>(QStringLiteral("block"))->setVisible(false);
    QmlFixture::settle();
    EXPECT_TRUE(store.rows.isEmpty());
}

TEST(RevealMarks, OnlyMarksBelowTheStoreRegister)
{
    QmlFixture qml;
    std::unique_ptr<QQuickItem> root(qml.create<QQuickItem>(
        "Item { Item { objectName: \"scroll\" }\n"
        "  Rectangle { width: 10; height: 10; RevealBox { name: \"step.top\" } RevealRow {} } }"));
    ASSERT_TRUE(root);
    RevealFrameStore store;
    // The store is set on an empty sibling item. The Rectangle's marks are outside that subtree,
    // so they find no store.
    ViewEnvironment::of(root->findChild<QQuickItem*>(QStringLiteral("scroll")))->setRevealFrameStore(&store);
    QmlFixture::settle();
    EXPECT_TRUE(store.frames.isEmpty());
    EXPECT_TRUE(store.rows.isEmpty());
}

}
