#pragma once
#include "FontWeight.h"

#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The text styles of the program at the standard text size, and how they grow with
// the app's text scale (`ViewEnvironment.textScale`, 1 by default). Every style
// scales by the same factor; "accessibility sizes" are scales from the first
// accessibility size on.
class TextStyles : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal accessibility1 READ accessibility1 CONSTANT)
    Q_PROPERTY(qreal accessibility3 READ accessibility3 CONSTANT)
public:
    using QObject::QObject;

    enum Style { LargeTitle, Title, Title2, Title3, Headline, Body, Callout, Subheadline, Footnote, Caption, Caption2 };
    Q_ENUM(Style)

    // The size of a style at the standard text size, in points.
    static qreal baseSize(Style style);
    // The weight a style is drawn in unless told otherwise (the headline is bold).
    static qreal defaultWeight(Style style);

    // The scale of the first accessibility size (the onboarding's ceiling), and of
    // the third (the ceiling of primary button labels).
    static constexpr qreal accessibility1() { return 1.65; }
    static constexpr qreal accessibility3() { return 2.35; }
    Q_INVOKABLE static bool isAccessibilitySize(qreal textScale) { return textScale >= accessibility1(); }

    Q_INVOKABLE static qreal size(Style style, qreal textScale);
    // Latin text in a style (Inter, with Noto Sans CJK JP for Japanese characters); a
    // negative weight takes the style's own.
    Q_INVOKABLE static QFont font(Style style, qreal weight, qreal textScale);
    // A font of the given points and weight that grows with the text scale.
    Q_INVOKABLE static QFont sizedFont(qreal points, qreal weight, qreal textScale);
    // The font with its letters drawn `tracking` points further apart (closer when
    // negative): `font: TextStyles.tracked(TextStyles.font(…), -0.4)`, since an element
    // can't take both `font:` and `font.letterSpacing:`.
    Q_INVOKABLE static QFont tracked(QFont font, qreal tracking);
};
