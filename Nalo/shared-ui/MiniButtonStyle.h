#pragma once
#include "ButtonLabelStyle.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

// The look of the mini button (MiniButton.qml): a mist capsule with an ink label. The
// label may lead with a symbol, and a tint, when set, colours symbol and label alike.
class MiniButtonStyle : public ButtonLabelStyle {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor fill READ fill CONSTANT)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding CONSTANT)
    Q_PROPERTY(qreal minimumHeight READ minimumHeight CONSTANT)
public:
    using ButtonLabelStyle::ButtonLabelStyle;

    QColor fill() const;
    qreal horizontalPadding() const { return 12; }
    qreal minimumHeight() const { return 32; }
};
