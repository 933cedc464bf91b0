/*
 * Pins the shared UI's look with GoogleTest: the palette, text sizes and font resolution, the
 * sizing and colour rules of the primary, pill and mini button styles, and the studio light
 * gradient. Most tests build a C++ style object, change one setter at a time and read back the
 * values it derives from that state. The rest build small QML scenes through QmlFixture and
 * inspect the items they create, which checks that QML sees the same values as C++. Tests that
 * build fonts or images call ensureTestApplication first.
 */
#include "MiniButtonStyle.h"
#include "PhraseFont.h"
#include "PillButtonStyle.h"
#include "PrimaryButtonStyle.h"
#include "QmlFixture.h"
#include "Symbols.h"
#include "TextStyles.h"
#include "StudioLight.h"
#include "TestApplication.h"
#include "Theme.h"

#include <QImage>
#include <QPainter>

#include <QFontInfo>
#include <QMetaProperty>
#include <QQuickItem>

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(Theme, PaletteInSrgb)
{
    // One row per palette entry: the name labels failures, and the expected colour is split into
    // its RGB bits and a separate alpha.
    struct Case {
        const char* name;
        QColor color;
        QRgb rgb;
        qreal alpha;
    };
    const Case cases[] = {
        {"ink", Theme::ink(), 0x1D1D1F, 1},
        {"softInk", Theme::softInk(), 0x6E6E73, 1},
        {"faintInk", Theme::faintInk(), 0xA1A1A6, 1},
        {"graphite", Theme::graphite(), 0x4D4D52, 1},
        {"pewter", Theme::pewter(), 0x8A8A8E, 1},
        {"mist", Theme::mist(), 0xF3F5F8, 1},
        {"cloud", Theme::cloud(), 0xE8EBF0, 1},
        {"rule", Theme::rule(), 0xDCE0E7, 1},
        {"slate", Theme::slate(), 0x8E929B, 1},
        {"accent", Theme::accent(), 0x1C4ED8, 1},
        {"accentWash", Theme::accentWash(), 0xEDF1FC, 1},
        {"porcelain", Theme::porcelain(), 0xFCFDFE, 1},
        {"edge", Theme::edge(), 0x121826, 0.08},
        {"shadowInk", Theme::shadowInk(), 0x141E32, 1},
        {"panelQuiet", Theme::panelQuiet(), 0x4D4D52, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // rgb() always reports an opaque alpha byte, so only the low 24 bits are compared; alpha
        // is checked on the next line.
        EXPECT_EQ(c.color.rgb() & 0xFFFFFF, c.rgb);
        // A tolerance is needed because 0.08 does not round-trip exactly through QColor's integer
        // alpha.
        EXPECT_NEAR(c.color.alphaF(), c.alpha, 1e-3);
        // Requiring the plain Rgb spec rules out colours built in another colour space that would
        // only convert to these values.
        EXPECT_EQ(c.color.spec(), QColor::Rgb);
    }
    EXPECT_EQ(Theme::englishTypesetting().language(), QLocale::English);
}

TEST(Theme, QmlSeesThePalette)
{
    QmlFixture qml;
    // The QML reads Theme.accent and Theme.edge, so the created object holds whatever QML resolved
    // for them; they must equal the C++ accessors, including edge's partial alpha.
    std::unique_ptr<QObject> object(qml.create("QtObject { property color accent: Theme.accent\n"
                                               "property color edge: Theme.edge }"));
    ASSERT_TRUE(object);
    EXPECT_EQ(object->property("accent").value<QColor>(), Theme::accent());
    EXPECT_EQ(object->property("edge").value<QColor>(), Theme::edge());
}

TEST(ButtonStyles, PrimaryCornersShadowsAndWidths)
{
    PrimaryButtonStyle style;
    style.setHeight(80);
    // Corner radius and shadow opacities both follow the shadow flag: with it off the shadows are
    // 0.
    EXPECT_EQ(style.cornerRadius(), 14);  // without shadow, whatever the height
    EXPECT_EQ(style.nearShadowOpacity(), 0);
    EXPECT_EQ(style.farShadowOpacity(), 0);
    style.setShadow(true);
    // With the shadow on at height 50, the radius becomes 16 and the two shadow layers get
    // different opacities.
    style.setHeight(50);
    EXPECT_EQ(style.cornerRadius(), 16);
    EXPECT_EQ(style.nearShadowOpacity(), 0.2);
    EXPECT_EQ(style.farShadowOpacity(), 0.22);

    // Unfitted buttons have no minimum and cap at 340; fitted ones swap that for a minimum of 100
    // and no cap (infinity).
    EXPECT_EQ(style.minimumWidth(), 0);
    EXPECT_EQ(style.maximumWidth(), 340);
    style.setFitted(true);
    EXPECT_EQ(style.minimumWidth(), 100);
    EXPECT_TRUE(std::isinf(style.maximumWidth()));

    // Only the pressed state lowers opacity, here to 0.82.
    EXPECT_EQ(style.opacity(), 1);
    style.setPressed(true);
    EXPECT_EQ(style.opacity(), 0.82);
}

TEST(ButtonStyles, PrimaryLabelStopsGrowingAtTheThirdAccessibilitySize)
{
    ensureTestApplication();
    PrimaryButtonStyle style;
    style.setTextScale(2.35);
    // 13 × 2.35 = 30.55, which rounds to 31.
    const int capped = style.labelFont().pixelSize();
    // 13 × 3.1 would be about 40, but the size must stay at the capped value.
    style.setTextScale(3.1);
    EXPECT_EQ(style.labelFont().pixelSize(), capped);
    EXPECT_EQ(capped, 31);  // 13 × 2.35
    EXPECT_EQ(style.labelFont().weight(), QFont::DemiBold);
}

TEST(ButtonStyles, PillSizesAndColours)
{
    ensureTestApplication();
    PillButtonStyle pill;
    // Default pill metrics: padding 16, height 40, an 11-pixel label; the foreground switches from
    // ink to accent when active.
    EXPECT_EQ(pill.horizontalPadding(), 16);
    EXPECT_EQ(pill.minimumHeight(), 40);
    EXPECT_EQ(pill.labelFont().pixelSize(), 11);  // subheadline
    EXPECT_EQ(pill.foreground(), Theme::ink());
    pill.setActive(true);
    EXPECT_EQ(pill.foreground(), Theme::accent());
    pill.setSmall(true);
    // Turning small on drops the label to 10 and, as the next block shows, the padding to 13 and
    // the minimum height to 34.
    EXPECT_EQ(pill.labelFont().pixelSize(), 10);  // footnote
    // An explicit size wins over the style but the small padding and height stay.
    pill.setSize(15);
    // A text scale of 2 would double a style-derived size, but the explicit 15 is returned
    // unchanged.
    pill.setTextScale(2);
    EXPECT_EQ(pill.labelFont().pixelSize(), 15);
    EXPECT_EQ(pill.horizontalPadding(), 13);
    EXPECT_EQ(pill.minimumHeight(), 34);
    pill.setPressed(true);
    EXPECT_EQ(pill.opacity(), 0.7);

    MiniButtonStyle mini;
    // The mini style fills with mist and stands 32 tall; like the pill, pressing it gives 0.7
    // opacity.
    EXPECT_EQ(mini.fill(), Theme::mist());
    EXPECT_EQ(mini.minimumHeight(), 32);
    mini.setPressed(true);
    EXPECT_EQ(mini.opacity(), 0.7);
}

// A symbol is looked up in the one symbol map and a tint colours the whole label, in
// both styles that take them.
TEST(ButtonStyles, SymbolAndTint)
{
    ensureTestApplication();
    PillButtonStyle pill;
    pill.setActive(true);
    MiniButtonStyle mini;
    // The two styles share property names but no C++ type here, so each check goes through
    // QObject::property by name; own is the foreground each should show untinted.
    struct Style {
        const char* name;
        QObject* style;
        QColor own;
    };
    for (const Style& s : {Style{"pill", &pill, Theme::accent()}, Style{"mini", &mini, Theme::ink()}}) {
        SCOPED_TRACE(s.name);
        QObject& style = *s.style;
        // With no symbol set the glyph is an empty string, which the QML tests below rely on to
        // hide the symbol item.
        EXPECT_EQ(style.property("glyph").toString(), QString());
        style.setProperty("symbol", QStringLiteral("speaker.wave.2.fill"));
        EXPECT_EQ(style.property("glyph").toString(), Symbols::glyph(QStringLiteral("speaker.wave.2.fill")));
        // The non-empty check guards against both sides being empty, which would make the previous
        // equality pass vacuously.
        EXPECT_FALSE(style.property("glyph").toString().isEmpty());
        EXPECT_EQ(style.property("symbolFont").value<QFont>().family(), Symbols::family());
        // An unknown name must clear the glyph rather than keep the previous one.
        style.setProperty("symbol", QStringLiteral("no.such.symbol"));
        EXPECT_EQ(style.property("glyph").toString(), QString());

        EXPECT_EQ(style.property("foreground").value<QColor>(), s.own);
        // The bitwise complement of the accent's RGB differs from both own colours, so the tint
        // visibly replaces the foreground.
        style.setProperty("tint", QColor(0x1C4ED8 ^ 0xFFFFFF));
        EXPECT_EQ(style.property("foreground").value<QColor>(), QColor(0x1C4ED8 ^ 0xFFFFFF));
        const QMetaObject* meta = style.metaObject();
        // Resetting through the meta property runs the property's RESET function, after which the
        // foreground falls back to the style's own colour.
        meta->property(meta->indexOfProperty("tint")).reset(&style);
        EXPECT_EQ(style.property("foreground").value<QColor>(), s.own);
    }
}

// The symbol stands before the label, coloured like it, and widens the button.
TEST(ButtonStyles, QmlButtonsDrawTheirSymbol)
{
    QmlFixture qml;
    // The buttons come in pairs, each identical except for the added symbol (and, for the second
    // mini button, a tint).
    std::unique_ptr<QQuickItem> item(qml.create<QQuickItem>(
        "Column { PillButton { text: \"Play\"; small: true }\n"
        "PillButton { text: \"Play\"; small: true; symbol: \"speaker.wave.2.fill\" }\n"
        "MiniButton { text: \"Again\" }\n"
        "MiniButton { text: \"Again\"; symbol: \"speaker.wave.2.fill\"; tint: \"#1C4ED8\" } }"));
    ASSERT_TRUE(item);
    const QList<QQuickItem*> buttons = item->childItems();
    ASSERT_EQ(buttons.size(), 4);
    // Index 0 and 2 are the bare buttons; i + 1 is the matching button with a symbol.
    for (int i : {0, 2}) {
        SCOPED_TRACE(i);
        QQuickItem* bare = buttons[i];
        QQuickItem* withSymbol = buttons[i + 1];
        EXPECT_FALSE(bare->findChild<QQuickItem*>(QStringLiteral("buttonSymbol"))->isVisible());
        QQuickItem* symbol = withSymbol->findChild<QQuickItem*>(QStringLiteral("buttonSymbol"));
        QQuickItem* title = withSymbol->findChild<QQuickItem*>(QStringLiteral("buttonTitle"));
        ASSERT_TRUE(symbol && title);
        EXPECT_TRUE(symbol->isVisible());
        // Strictly greater than bare width plus symbol width, so the symbol also adds a gap before
        // the title.
        EXPECT_GT(withSymbol->implicitWidth(), bare->implicitWidth() + symbol->implicitWidth());
        // Scene coordinates compare the two items even if they sit under different parents inside
        // the button.
        EXPECT_LT(symbol->mapToScene({}).x(), title->mapToScene({}).x());
        EXPECT_EQ(symbol->property("color").value<QColor>(), title->property("color").value<QColor>());
    }
    // The tint string "#1C4ED8" is the accent's RGB from the palette test, so the tinted title
    // must match Theme::accent.
    EXPECT_EQ(buttons[3]->findChild<QQuickItem*>(QStringLiteral("buttonTitle"))->property("color").value<QColor>(),
              Theme::accent());
}

TEST(TextStyles, SizesScaleAndFontsArePinned)
{
    ensureTestApplication();
    EXPECT_EQ(TextStyles::size(TextStyles::Body, 1), 13);
    // LargeTitle is 26 at scale 1, so doubling gives 52.
    EXPECT_EQ(TextStyles::size(TextStyles::LargeTitle, 2), 52);
    // The accessibility range starts somewhere after 1.6 and by 1.65.
    EXPECT_FALSE(TextStyles::isAccessibilitySize(1.6));
    EXPECT_TRUE(TextStyles::isAccessibilitySize(1.65));
    const QFont headline = TextStyles::font(TextStyles::Headline, -1, 1);
    EXPECT_EQ(headline.weight(), QFont::Bold);
    EXPECT_EQ(headline.families().first(), QStringLiteral("Inter"));
    // QFontInfo reports the font actually resolved, so this fails if Inter is missing and another
    // family is substituted.
    EXPECT_EQ(QFontInfo(headline).family(), QStringLiteral("Inter"));
    const QFont phrase = PhraseFont{650, 17}.font(1.5);
    // 17 × 1.5 = 25.5.
    EXPECT_EQ(phrase.pixelSize(), 26);  // 25.5 rounds up
    EXPECT_EQ(phrase.weight(), QFont::DemiBold);
    // Weight 650 sits midway between DemiBold (600) and Bold (700); 650 maps to DemiBold and 651
    // to Bold.
    EXPECT_EQ(PhraseFont({651, 17}).font(1).weight(), QFont::Bold);
}

// A caller that stretches an unfitted button (the continue card's column is 384 wide)
// still gets a face of at most 340, centred, that alone takes clicks; a fitted one fills.
TEST(ButtonStyles, TheCapHoldsWhenTheCallerSetsAWidth)
{
    QmlFixture qml;
    std::unique_ptr<QQuickItem> item(qml.create<QQuickItem>(
        "Column { PrimaryButton { width: 384; text: \"Continue\"; buttonHeight: 34; shadow: true }\n"
        "PrimaryButton { width: 300; text: \"Start\" }\n"
        "PrimaryButton { width: 384; text: \"Go\"; fitted: true } }"));
    ASSERT_TRUE(item);
    const QList<QQuickItem*> buttons = item->childItems();
    ASSERT_EQ(buttons.size(), 3);
    struct Expected {
        qreal faceX, faceWidth;
    };
    // The first face is centred: (384 − 340) / 2 = 22; the second is already under the cap and the
    // third is fitted, so both start at 0 and fill the given width.
    const Expected expected[] = {{22, 340}, {0, 300}, {0, 384}};
    for (int i = 0; i < 3; ++i) {
        auto* face = buttons[i]->property("background").value<QQuickItem*>();
        ASSERT_NE(face, nullptr) << i;
        EXPECT_EQ(face->x(), expected[i].faceX) << i;
        EXPECT_EQ(face->width(), expected[i].faceWidth) << i;
        // The middle of each button is always inside its face.
        EXPECT_EQ(buttons[i]->contains(QPointF(buttons[i]->width() / 2, 10)), true) << i;
        // A point at x 5 lies in the 22-wide margin of the first button, which must not take
        // clicks; the other two faces start at 0, so it is inside.
        EXPECT_EQ(buttons[i]->contains(QPointF(5, 10)), expected[i].faceX == 0) << i;
    }
    auto* label = buttons[0]->property("contentItem").value<QQuickItem*>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->x(), 22 + 16);  // the label's padding counts from the face
    // 16 of padding on each side of the 340 face leaves 308.
    EXPECT_EQ(label->width(), 340 - 32);
}

// The light's ellipse reaches 1.25 × the frame from (0.5, 0.34): white there, and at a
// bottom corner still between the middle stop and the last. The item's small picture,
// stretched over a window-sized frame, is within a shade of the light drawn at full size.
TEST(StudioLight, GradientReachesBeyondTheFrameAndStretchesUnseen)
{
    ensureTestApplication();
    // A 200 × 100 picture puts the light's centre (0.5, 0.34) at pixel (100, 34).
    const QImage image = StudioLight::picture(QSize(200, 100));
    EXPECT_EQ(QColor(image.pixel(100, 34)), QColor(Qt::white));
    // The corner's distance in the unit square: √(0.5² + 0.66²) ≈ 0.828, so 0.663 of the way.
    const qreal t = std::hypot(0.5, 0.66) / 1.25;
    // The fraction of the way from the middle stop at 0.58 to the last stop at 1: (0.663 − 0.58) /
    // 0.42 ≈ 0.20.
    const qreal share = (t - 0.58) / (1 - 0.58);
    const QColor corner(image.pixel(0, 99));
    // The expected channel is interpolated between the two stops' values; 1.5 allows for rounding
    // and for pixel 99 standing just short of the bottom edge.
    EXPECT_NEAR(corner.red(), 0xF7 + share * (0xF0 - 0xF7), 1.5);
    EXPECT_NEAR(corner.blue(), 0xFA + share * (0xF6 - 0xFA), 1.5);

    const QSize frame(1180, 707);
    const QImage full = StudioLight::picture(frame);
    const int side = StudioLight::pictureSide;
    const QImage stretched =
        StudioLight::picture(QSize(side, side)).scaled(frame, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int largest = 0;
    // Every third pixel in each direction is sampled to keep the loop short; largest ends as the
    // biggest single-channel difference seen.
    for (int y = 0; y < frame.height(); y += 3)
        for (int x = 0; x < frame.width(); x += 3) {
            const QRgb a = full.pixel(x, y), b = stretched.pixel(x, y);
            largest = std::max(
                {largest, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
        }
    EXPECT_LE(largest, 1);
}

TEST(ButtonStyles, QmlButtonsLoad)
{
    QmlFixture qml;
    std::unique_ptr<QQuickItem> item(
        qml.create<QQuickItem>("Column { PrimaryButton { text: \"Continue\"; shadow: true }\n"
                               "PrimaryButton { text: \"Go\"; fitted: true }\n"
                               "PillButton { text: \"Slow\"; small: true }\n"
                               "MiniButton { text: \"Again\" }\n"
                               "StudioLight { width: 20; height: 20 }\n"
                               "BottomFadeBand { width: 20; height: 10 }\n"
                               "TopFadeBand { width: 20; height: 10 } }"));
    ASSERT_TRUE(item);
    const QList<QQuickItem*> children = item->childItems();
    ASSERT_EQ(children.size(), 7);
    // These implicit sizes repeat the style-object tests through QML: capped width 340 and height
    // 50 for the shadowed primary, at least 100 wide when fitted, 34 for the small pill and 32 for
    // the mini button.
    EXPECT_LE(children[0]->implicitWidth(), 340);
    EXPECT_EQ(children[0]->implicitHeight(), 50);
    EXPECT_GE(children[1]->implicitWidth(), 100);
    EXPECT_EQ(children[2]->implicitHeight(), 34);
    EXPECT_EQ(children[3]->implicitHeight(), 32);
}

}
