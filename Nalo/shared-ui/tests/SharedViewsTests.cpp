// The shared QML views, laid out offscreen in a window.
#include "ImageAssets.h"
#include "QmlFixture.h"
#include "Theme.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QQuickWindow>
#include <QTemporaryDir>

#include <memory>

#include <gtest/gtest.h>

namespace {

// Fixture that builds QML items, parents them into a single window and lets layout settle before
// the tests read geometry. Every item made here is kept in m_items, so it lives until the test
// ends.
class SharedViewsTest : public ::testing::Test {
protected:
    // Makes the item of `source`, puts it in a shown window and lets layout run.
    QQuickItem* show(const QByteArray& source)
    {
        // Returns nullptr when the source fails to build, so the test's ASSERT_TRUE reports the
        // failure.
        QQuickItem* item = qml.create<QQuickItem>(source);
        if (!item) return nullptr;
        m_items.emplace_back(item);
        // Parenting into the window's content item puts the item into a scene, so layout, polish
        // and mapToScene work on it.
        item->setParentItem(window.contentItem());
        // Every call resizes and shows the same window, so several show calls in one test share
        // it.
        window.resize(800, 600);
        window.show();
        settle();
        return item;
    }
    static void settle()
    {
        // Three rounds, so work posted while one round runs gets dispatched in a later one.
        for (int i = 0; i < 3; ++i) {
            QmlFixture::settle();
            QCoreApplication::sendPostedEvents();
        }
    }
    // Lets queued work run until `done` holds, for at most five seconds: pictures load on
    // a worker thread, which the pictures of earlier tests may still keep busy.
    template <class Done>
    static void settleUntil(Done done)
    {
        const QDeadlineTimer deadline(5000);
        // On timeout it returns without failing; the assertions that follow report whatever did
        // not happen.
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    template <class T = QQuickItem>
    static T* find(QObject* root, const char* name)
    {
        // findChild searches all descendants, so nested parts such as advance.face are found by
        // objectName.
        return root->findChild<T*>(QString::fromLatin1(name));
    }
    // The baseline in the parent's coordinates, so items in the same flow can be compared
    // directly.
    static double baseline(const QQuickItem* item) { return item->y() + item->baselineOffset(); }

    // Members are destroyed in reverse order: the items in m_items go first, then the window, then
    // the QML fixture that made them.
    QmlFixture qml;
    QQuickWindow window;
    std::vector<std::unique_ptr<QQuickItem>> m_items;
};

TEST_F(SharedViewsTest, WordFlowSetsWordsOfDifferentSizesOnOneBaseline)
{
    QQuickItem* flow = show(R"(
        WordFlow {
            width: 400; spacing: 8; lineSpacing: 6
            Text { objectName: "big"; text: "東京"; font.pixelSize: 40 }
            Text { objectName: "small"; text: "に"; font.pixelSize: 14 }
            Rectangle {
                objectName: "chip"
                implicitWidth: chipLabel.implicitWidth + 20; implicitHeight: chipLabel.implicitHeight + 12
                baselineOffset: chipLabel.y + chipLabel.baselineOffset
                Text { id: chipLabel; x: 10; y: 6; text: "行きます"; font.pixelSize: 20 }
            }
            Rectangle { objectName: "box"; implicitWidth: 30; implicitHeight: 30 }
        })");
    ASSERT_TRUE(flow);
    const auto* big = find(flow, "big");
    const auto* small = find(flow, "small");
    const auto* chip = find(flow, "chip");
    const auto* box = find(flow, "box");
    // The baselines of the 40- and 14-pixel texts, and of the chip whose baselineOffset points at
    // its label, are expected to line up within 0.01.
    EXPECT_NEAR(baseline(small), baseline(big), 0.01);
    EXPECT_NEAR(baseline(chip), baseline(big), 0.01);
    EXPECT_NEAR(box->y() + box->height(), baseline(big), 0.01);  // no text: its bottom
    // small follows big after the flow's spacing of 8.
    EXPECT_DOUBLE_EQ(small->x(), big->width() + 8);
    EXPECT_EQ(big->y(), 0);

    // Narrower: the chip and the box wrap together to a second line under the first.
    flow->setWidth(chip->width() + 8 + box->width() + 1);
    // Forces the flow to lay out now rather than at the next polish pass.
    flow->ensurePolished();
    EXPECT_EQ(chip->x(), 0);
    EXPECT_GE(chip->y(), big->y() + big->height() - 0.01);
    EXPECT_NEAR(baseline(chip), box->y() + box->height(), 0.01);
    EXPECT_NEAR(flow->implicitHeight(), chip->y() + chip->height(), 0.01);  // the chip reaches lowest
}

TEST_F(SharedViewsTest, WordFlowGivesAnOverwideTextTheWidthToWrapIn)
{
    QQuickItem* flow = show(R"(
        WordFlow {
            width: 120
            Text { objectName: "long"; text: "a rather long line of words"; wrapMode: Text.Wrap; font.pixelSize: 16 }
        })");
    ASSERT_TRUE(flow);
    const auto* text = find(flow, "long");
    // A text wider than the flow is given the flow's width of 120 and wraps onto more than one
    // line.
    EXPECT_EQ(text->width(), 120);
    EXPECT_GT(text->property("lineCount").toInt(), 1);
    EXPECT_NEAR(flow->implicitHeight(), text->height(), 0.01);
}

TEST_F(SharedViewsTest, MixedTextShowsRomajiInGraphiteUnderInk)
{
    QQuickItem* root = show(R"(
        Column {
            MixedText { objectName: "ink"; string: "Say *はい* <b>now</b>" }
            MixedText { objectName: "accent"; string: "Say *はい*"; color: Theme.accent }
            MixedText { objectName: "off"; string: "Say *はい*"; ViewEnvironment.showRomaji: false }
            CourseText { objectName: "course"; copy: "Say *はい*" }
        })");
    ASSERT_TRUE(root);
    const QString ink = find(root, "ink")->property("text").toString();
    // The romaji follows the Japanese inside a span coloured rgba(77,77,82,1) in the generated
    // rich text.
    EXPECT_TRUE(ink.contains(QStringLiteral("color:rgba(77,77,82,1)\"> (hai)"))) << ink.toStdString();
    // Markup in the string is escaped, not applied.
    EXPECT_TRUE(ink.contains(QStringLiteral("&lt;b&gt;now&lt;/b&gt;")));  // copy carries no markup of its own
    const QString accent = find(root, "accent")->property("text").toString();
    EXPECT_TRUE(accent.contains(QStringLiteral(" (hai)")));
    // With an explicit colour, no colour span is added around the romaji.
    EXPECT_FALSE(accent.contains(QStringLiteral("color:")));
    EXPECT_FALSE(find(root, "off")->property("text").toString().contains(QStringLiteral("(hai)")));
    const QString course = find(root, "course")->property("text").toString();
    EXPECT_TRUE(course.contains(QStringLiteral(" (hai)")));
    // Hair spaces (U+200A) are expected in MixedText output but not in CourseText.
    EXPECT_FALSE(course.contains(QChar(0x200A)));  // no hair spaces in course text
    EXPECT_TRUE(ink.contains(QChar(0x200A)));
}

// A picture made on the spot stands in for the place photographs.
class PictureFolder {
public:
    // Points ImageAssets at a temporary folder for the object's lifetime. The destructor restores
    // the earlier folders, so later tests see the original list.
    PictureFolder() : m_saved(ImageAssets::folders()) { ImageAssets::setFolders({m_dir.path()}); }
    ~PictureFolder() { ImageAssets::setFolders(m_saved); }
    void add(const QString& name, QSize size)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(QColor(200, 120, 60));
        // Saved as the name plus .png in one solid colour; the tests only look at its size.
        image.save(m_dir.path() + u'/' + name + u".png");
    }

private:
    QTemporaryDir m_dir;
    QStringList m_saved;
};

TEST_F(SharedViewsTest, PlaceBackdropFallsBackToStudioLight)
{
    PictureFolder pictures;
    pictures.add(QStringLiteral("place-taxi-wide"), QSize(160, 100));
    QQuickItem* root = show(R"(
        Row {
            PlaceBackdrop { objectName: "taxi"; place: "taxi"; width: 200; height: 100 }
            PlaceBackdrop { objectName: "cafe"; place: "cafe"; width: 200; height: 100 }
            PlaceBackdrop { objectName: "none"; width: 200; height: 100 }
            PlaceBackdrop { objectName: "reduced"; place: "taxi"; width: 200; height: 100; ViewEnvironment.reduceTransparency: true }
        })");
    ASSERT_TRUE(root);
    // Returns the last child that inherits StudioLight, or nullptr when there is none.
    const auto lightOf = [&](const char* name) {
        QQuickItem* light = nullptr;
        for (QQuickItem* child : find(root, name)->childItems())
            if (child->inherits("StudioLight")) light = child;
        return light;
    };
    ASSERT_TRUE(lightOf("taxi"));
    // Pictures load on a worker thread, so this waits until the taxi backdrop has hidden its
    // light.
    settleUntil([&] { return !lightOf("taxi")->isVisible(); });
    for (const char* name : {"taxi", "cafe", "none", "reduced"}) {
        SCOPED_TRACE(name);
        QQuickItem* backdrop = find(root, name);
        QQuickItem* light = lightOf(name);
        ASSERT_TRUE(light);
        // Only taxi has a picture on disk. cafe has no file, none has no place, and reduced turns
        // on reduceTransparency, so those three keep the light and report no photograph.
        EXPECT_EQ(light->isVisible(), std::string(name) != "taxi");
        EXPECT_EQ(backdrop->property("photograph").toString(),
                  std::string(name) == "taxi" ? QStringLiteral("place-taxi-wide") : QString());
    }
}

TEST_F(SharedViewsTest, PlaceFillCoversTheFrameAroundItsFocus)
{
    PictureFolder pictures;
    pictures.add(QStringLiteral("place-hello-cover"), QSize(120, 90));
    pictures.add(QStringLiteral("place-cafe-cover"), QSize(1200, 900));
    QQuickItem* root = show(R"(
        Row {
            PlaceFill { objectName: "photo"; photograph: "place-hello-cover"; aspect: 4 / 3; focusPoint: Qt.point(0, 0); width: 300; height: 100 }
            PlaceFill { objectName: "missing"; photograph: "place-hotel-cover"; aspect: 4 / 3; width: 300; height: 100 }
            PlaceFill { objectName: "large"; photograph: "place-cafe-cover"; aspect: 4 / 3; width: 200; height: 150 }
        })");
    ASSERT_TRUE(root);
    const auto imageOf = [&](const char* name) {
        QQuickItem* image = nullptr;
        for (QQuickItem* child : find(root, name)->childItems())
            if (child->inherits("QQuickImage")) image = child;
        return image;
    };
    QQuickItem* photo = find(root, "photo");
    QQuickItem* large = find(root, "large");
    settleUntil(
        [&] { return photo->property("showsPhotograph").toBool() && large->property("showsPhotograph").toBool(); });
    EXPECT_TRUE(photo->property("showsPhotograph").toBool());
    QQuickItem* image = imageOf("photo");
    ASSERT_TRUE(image);
    // Covering at aspect 4 / 3 across the 300-wide frame gives 300 x 225. focusPoint (0, 0) pins
    // the top-left corner, so the clip cuts off the 125 points below the 100-high frame.
    EXPECT_EQ(QRectF(image->position(), image->size()), QRectF(0, 0, 300, 225));
    // The 120-wide source keeps its own implicit width.
    EXPECT_EQ(image->implicitWidth(), 120);  // a small picture is never scaled up
    EXPECT_TRUE(photo->clip());
    // There is no place-hotel-cover file in the folder, so nothing is shown.
    EXPECT_FALSE(find(root, "missing")->property("showsPhotograph").toBool());
    // A large picture is decoded near the size it is shown at, not at its own.
    ASSERT_TRUE(large->property("showsPhotograph").toBool());
    // The 1200 x 900 source in a 200 x 150 frame is expected decoded at 300 x 225, one and a half
    // times the frame.
    EXPECT_EQ(QSizeF(imageOf("large")->implicitWidth(), imageOf("large")->implicitHeight()), QSizeF(300, 225));
}

TEST_F(SharedViewsTest, TilesAndMarks)
{
    QQuickItem* root = show(R"(
        Row {
            PorcelainTile { objectName: "round"; size: 40 }
            PorcelainTile { objectName: "capsule"; size: 40; tileWidth: 100 }
            PorcelainTile { objectName: "square"; size: 40; corner: 8 }
            AvatarTile { objectName: "initial"; initial: "M" }
            AvatarTile { objectName: "person" }
            Card { objectName: "card"; lift: 1; Rectangle { width: 120; height: 70 } }
            CheckDot { objectName: "dot"; size: 24 }
        })");
    ASSERT_TRUE(root);
    struct Case {
        const char* name;
        double width;
        double radius;
    };
    // radius is half of size, 20, even with tileWidth 100; corner overrides it with 8.
    for (const Case& c : {Case{"round", 40, 20}, Case{"capsule", 100, 20}, Case{"square", 40, 8}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(find(root, c.name)->width(), c.width);
        EXPECT_EQ(find(root, c.name)->height(), 40);
        EXPECT_EQ(find(root, c.name)->property("radius").toDouble(), c.radius);
    }
    const auto visibleChildType = [](QQuickItem* item, const char* type) {
        // Searches all descendants and checks effective visibility, so a hidden label counts as
        // absent.
        const auto all = item->findChildren<QQuickItem*>();
        return std::any_of(all.begin(), all.end(),
                           [type](QQuickItem* i) { return i->isVisible() && i->inherits(type); });
    };
    EXPECT_TRUE(visibleChildType(find(root, "initial"), "QQuickText"));
    EXPECT_FALSE(visibleChildType(find(root, "person"), "QQuickText"));
    // The card takes its content's size.
    EXPECT_EQ(find(root, "card")->size(), QSizeF(120, 70));
    EXPECT_EQ(find(root, "dot")->size(), QSizeF(24, 24));
}

TEST_F(SharedViewsTest, AdvanceButton)
{
    QQuickItem* root = show(R"(
        Column {
            AdvanceButton { objectName: "plain"; text: "Continue"; property int clicks: 0; onClicked: clicks++ }
            AdvanceButton { objectName: "fitted"; text: "OK"; fitted: true }
            AdvanceButton { objectName: "filling"; text: "Next"; filling: true; duration: 3 }
            AdvanceButton { objectName: "long"; width: 200; text: "A very long title that has to wrap onto more lines than two, and then some" }
        })");
    ASSERT_TRUE(root);
    QQuickItem* plain = find(root, "plain");
    // plain is expected at most 340 wide and at least 34 high; fitted is expected to be at least
    // 100 wide.
    EXPECT_LE(plain->width(), 340);
    EXPECT_GE(plain->height(), 34);
    EXPECT_GE(find(root, "fitted")->width(), 100);

    const auto colour = [](QQuickItem* button, const char* part) {
        return find(button, part)->property("color").value<QColor>();
    };
    EXPECT_EQ(colour(plain, "advance.face"), QColor(Qt::black));
    EXPECT_EQ(colour(plain, "advance.label"), QColor(Qt::white));
    QQuickItem* filling = find(root, "filling");
    EXPECT_EQ(colour(filling, "advance.face"), Theme::cloud());
    EXPECT_EQ(colour(filling, "advance.label"), Theme::ink());
    filling->setProperty("progress", 0.25);
    // The fill's width is progress times the button width.
    EXPECT_DOUBLE_EQ(find(filling, "advance.fill")->width(), 0.25 * filling->width());

    // Switching off shows the dark button at once; back on, the sweep starts from 0.
    filling->setProperty("filling", false);
    // Turning filling off resets progress to 0 and turns the face black.
    EXPECT_EQ(filling->property("progress").toDouble(), 0);
    EXPECT_EQ(colour(filling, "advance.face"), QColor(Qt::black));
    filling->setProperty("progress", 0.6);
    filling->setProperty("filling", true);
    // Progress set to 0.6 restarts near 0 once filling is switched back on; the bound of 0.1
    // allows for the animation having begun.
    EXPECT_LT(filling->property("progress").toDouble(), 0.1);

    // Two lines at most, growing the button.
    QQuickItem* longButton = find(root, "long");
    EXPECT_GT(longButton->height(), plain->height());
    // Taller than plain but under three times its height, which fits at most two lines.
    EXPECT_LT(longButton->height(), 3 * plain->height());

    const QPointF centre = plain->mapToScene(QPointF(plain->width() / 2, plain->height() / 2));
    for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Press and then release at the button's centre in scene and global coordinates, sent to
        // the window so it delivers them as input.
        QMouseEvent event(type, centre, centre, window.mapToGlobal(centre), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &event);
    }
    // The press and release together count as one click.
    EXPECT_EQ(plain->property("clicks").toInt(), 1);
}

}
