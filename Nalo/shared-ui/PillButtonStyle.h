#pragma once
#include "ButtonLabelStyle.h"

#include <QColor>
#include <QFont>
#include <QtQml/qqmlregistration.h>

// The look of the pill button (PillButton.qml): a white capsule with a soft shadow
// and a hairline, its one-line semibold label in the accent while active. The label may
// lead with a symbol, and a tint, when set, colours symbol and label alike.
class PillButtonStyle : public ButtonLabelStyle {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool small READ small WRITE setSmall NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    // An explicit label size in points; 0 or less lets the text style decide.
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding NOTIFY changed)
    Q_PROPERTY(qreal minimumHeight READ minimumHeight NOTIFY changed)
    Q_PROPERTY(qreal minimumScale READ minimumScale CONSTANT)
public:
    using ButtonLabelStyle::ButtonLabelStyle;

    bool small() const { return m_small; }
    void setSmall(bool small) { update(m_small, small); }
    bool active() const { return m_active; }
    void setActive(bool active) { update(m_active, active); }
    qreal size() const { return m_size; }
    void setSize(qreal size) { update(m_size, size); }

    // Footnote (small) or subheadline, semibold; an explicit size wins and does not scale.
    QFont labelFont() const override;
    qreal horizontalPadding() const { return m_small ? 13 : 16; }
    qreal minimumHeight() const { return m_small ? 34 : 40; }
    // The label may shrink to half before it is cut.
    qreal minimumScale() const { return 0.5; }

protected:
    QColor untinted() const override;

private:
    bool m_small = false;
    bool m_active = false;
    qreal m_size = 0;
};
