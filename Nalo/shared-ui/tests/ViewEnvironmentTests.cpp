/*
 * Checks how ViewEnvironment values flow down an item tree. Each item gets its own environment
 * through ViewEnvironment::of. A value set on an item or a window is read by every descendant that
 * does not set it itself, and the nearest setter wins. Each test counts the leaf's changed signal
 * to check that it fires when a value it sees changes and stays quiet when a setter repeats the
 * current value. The fixture builds a three-level chain of root, middle and leaf; the last test
 * does the same in QML, where the values are attached properties that bindings follow.
 */
#include "LayoutProbe.h"
#include "QmlFixture.h"
#include "RevealFrameStore.h"
#include "Theme.h"
#include "ViewEnvironment.h"

#include <gtest/gtest.h>

namespace {

class ViewEnvironmentTree : public ::testing::Test {
protected:
    // Links the items by parent item only; declared root, middle, leaf, they are destroyed leaf
    // first.
    void SetUp() override
    {
        ensureTestApplication();
        middle.setParentItem(&root);
        leaf.setParentItem(&middle);
    }
    QQuickItem root;
    QQuickItem middle;
    QQuickItem leaf;
};

TEST_F(ViewEnvironmentTree, DefaultsWhereNothingIsSet)
{
    const ViewEnvironment* env = ViewEnvironment::of(&leaf);
    EXPECT_TRUE(env->showRomaji());
    EXPECT_TRUE(env->romajiExceptions().isEmpty());
    EXPECT_EQ(env->rubyMargin(), 16);
    EXPECT_EQ(env->quietInk(), Theme::softInk());
    EXPECT_EQ(env->stageScale(), 1);
    EXPECT_EQ(env->drawScale(), 1);
    EXPECT_EQ(env->textScale(), 1);
    EXPECT_FALSE(env->reduceMotion());
    EXPECT_FALSE(env->reduceTransparency());
    EXPECT_EQ(env->layoutProbe(), nullptr);
    EXPECT_EQ(env->revealFrameStore(), nullptr);
    // A second lookup returns the same object, so signals connected to it keep working.
    EXPECT_EQ(ViewEnvironment::of(&leaf), env);  // one per item
}

TEST_F(ViewEnvironmentTree, NearestAncestorWins)
{
    ViewEnvironment* leafEnv = ViewEnvironment::of(&leaf);
    int changed = 0;
    // Declared after changed, the guard is destroyed first, which disconnects the lambda before
    // the counter it captures by reference goes away.
    QObject guard;  // the counting ends with the test
    QObject::connect(leafEnv, &ViewEnvironment::changed, &guard, [&] { ++changed; });
    ViewEnvironment::of(&root)->setShowRomaji(false);
    ViewEnvironment::of(&root)->setQuietInk(Theme::panelQuiet());
    EXPECT_FALSE(leafEnv->showRomaji());
    EXPECT_EQ(leafEnv->quietInk(), Theme::panelQuiet());
    // Two different values changed, so the leaf is told twice.
    EXPECT_EQ(changed, 2);

    ViewEnvironment::of(&middle)->setShowRomaji(true);
    EXPECT_TRUE(leafEnv->showRomaji());
    EXPECT_FALSE(ViewEnvironment::of(&root)->showRomaji());
    // Resetting middle's value removes its override, and the leaf falls back to root's false.
    ViewEnvironment::of(&middle)->resetShowRomaji();
    EXPECT_FALSE(leafEnv->showRomaji());

    // Setting a value to what it already is tells nobody.
    const auto before = changed;
    ViewEnvironment::of(&root)->setShowRomaji(false);
    EXPECT_EQ(changed, before);
}

TEST_F(ViewEnvironmentTree, MovingAnItemChangesWhatItSees)
{
    QQuickItem other;
    // other and root each set a different text scale, so the leaf's value shows which tree it sits
    // in.
    ViewEnvironment::of(&other)->setTextScale(1.4);
    ViewEnvironment::of(&root)->setTextScale(0.9);
    ViewEnvironment* leafEnv = ViewEnvironment::of(&leaf);
    EXPECT_EQ(leafEnv->textScale(), 0.9);
    int changed = 0;
    QObject guard;  // the counting ends with the test
    QObject::connect(leafEnv, &ViewEnvironment::changed, &guard, [&] { ++changed; });
    // Moving middle carries leaf with it into other's tree; the count is only bounded below
    // because one move may notify more than once.
    middle.setParentItem(&other);
    EXPECT_EQ(leafEnv->textScale(), 1.4);
    EXPECT_GE(changed, 1);
}

TEST_F(ViewEnvironmentTree, WindowValuesReachEveryItemInIt)
{
    QQuickWindow window;
    // Putting root under the window's content item makes the window the tree's topmost source of
    // values.
    root.setParentItem(window.contentItem());
    LayoutProbe probe;
    ViewEnvironment* leafEnv = ViewEnvironment::of(&leaf);
    int changed = 0;
    QObject guard;  // the counting ends with the test
    QObject::connect(leafEnv, &ViewEnvironment::changed, &guard, [&] { ++changed; });
    ViewEnvironment::of(&window)->setLayoutProbe(&probe);
    ViewEnvironment::of(&window)->setRomajiExceptions({{QStringLiteral("{日本|にほん}"), QStringLiteral("Nippon")}});
    EXPECT_EQ(leafEnv->layoutProbe(), &probe);
    EXPECT_EQ(leafEnv->romajiExceptionMap().value(QStringLiteral("{日本|にほん}")).toString(),
              QStringLiteral("Nippon"));
    // One notice for the layout probe and one for the exceptions, both set on the window rather
    // than on an item.
    EXPECT_EQ(changed, 2);
    // Detaches root before the window, declared in the test body, is destroyed ahead of the
    // fixture's items.
    root.setParentItem(nullptr);
}

TEST(ViewEnvironmentQml, AttachedValuesAreInheritedByBindings)
{
    QmlFixture qml;
    std::unique_ptr<QQuickItem> root(
        qml.create<QQuickItem>("Item { ViewEnvironment.showRomaji: false\n"
                               "  property alias seen: inner.seen\n"
                               "  Item { ViewEnvironment.quietInk: Theme.panelQuiet\n"
                               "    Item { id: inner; property bool seen: ViewEnvironment.showRomaji\n"
                               "           property color quiet: ViewEnvironment.quietInk } } }"));
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->property("seen").toBool());
    // Setting the value on root from C++ re-runs the inner binding, which shows that the attached
    // value is a notifying property.
    ViewEnvironment::of(root.get())->setShowRomaji(true);
    EXPECT_TRUE(root->property("seen").toBool());
    // inner is the only child of root's only child, as the QML lays them out.
    QQuickItem* inner = root->childItems().first()->childItems().first();
    EXPECT_EQ(inner->property("quiet").value<QColor>(), Theme::panelQuiet());
}

}
