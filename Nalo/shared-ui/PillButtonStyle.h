#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The look of the pill button (PillButton.qml): a white capsule with a soft shadow
// and a hairline, its one-line semibold label in the accent while active. The label may
// lead with a symbol, and a tint, when set, colours symbol and label alike.
class PillButtonStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool small READ small WRITE setSmall NOTIFY changed)
    Q_PROPERTY(bool active READ active WRITE setActive NOTIFY changed)
    // An explicit label size in points; 0 or less lets the text style decide.
    Q_PROPERTY(qreal size READ size WRITE setSize NOTIFY changed)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY changed)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY changed)
    // A symbol name of the one symbol map; empty for a label alone.
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY changed)
    // Overrides the foreground while valid; resetting it gives the style's own back.
    Q_PROPERTY(QColor tint READ tint WRITE setTint RESET resetTint NOTIFY changed)
    Q_PROPERTY(QString glyph READ glyph NOTIFY changed)
    Q_PROPERTY(QFont symbolFont READ symbolFont NOTIFY changed)
    Q_PROPERTY(qreal symbolSpacing READ symbolSpacing NOTIFY changed)
    Q_PROPERTY(QFont labelFont READ labelFont NOTIFY changed)
    Q_PROPERTY(QColor foreground READ foreground NOTIFY changed)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding NOTIFY changed)
    Q_PROPERTY(qreal minimumHeight READ minimumHeight NOTIFY changed)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY changed)
    Q_PROPERTY(qreal minimumScale READ minimumScale CONSTANT)
public:
    using QObject::QObject;

    bool small() const { return m_small; }
    void setSmall(bool small);
    bool active() const { return m_active; }
    void setActive(bool active);
    qreal size() const { return m_size; }
    void setSize(qreal size);
    bool pressed() const { return m_pressed; }
    void setPressed(bool pressed);
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal textScale);
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol);
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint);
    void resetTint() { setTint(QColor()); }

    QString glyph() const;
    QFont symbolFont() const;
    qreal symbolSpacing() const;
    // Footnote (small) or subheadline, semibold; an explicit size wins and does not scale.
    QFont labelFont() const;
    QColor foreground() const;
    qreal horizontalPadding() const { return m_small ? 13 : 16; }
    qreal minimumHeight() const { return m_small ? 34 : 40; }
    qreal opacity() const { return m_pressed ? 0.7 : 1; }
    // The label may shrink to half before it is cut.
    qreal minimumScale() const { return 0.5; }

signals:
    void changed();

private:
    bool m_small = false;
    bool m_active = false;
    qreal m_size = 0;
    bool m_pressed = false;
    qreal m_textScale = 1;
    QString m_symbol;
    QColor m_tint;
};
