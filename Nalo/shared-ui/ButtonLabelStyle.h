#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// What the labels of the pill and mini buttons share (ButtonLabel.qml): pressed and
// text scale, a symbol that may lead the label, and a tint that, when set, colours
// symbol and label alike. Each button's style gives its own label font and untinted
// colour; these defaults are the mini button's.
class ButtonLabelStyle : public QObject {
    Q_OBJECT
    QML_ANONYMOUS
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
    Q_PROPERTY(qreal opacity READ opacity NOTIFY changed)
public:
    using QObject::QObject;

    bool pressed() const { return m_pressed; }
    void setPressed(bool pressed) { update(m_pressed, pressed); }
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal textScale) { update(m_textScale, textScale); }
    QString symbol() const { return m_symbol; }
    void setSymbol(const QString& symbol) { update(m_symbol, symbol); }
    QColor tint() const { return m_tint; }
    void setTint(const QColor& tint) { update(m_tint, tint); }
    void resetTint() { setTint(QColor()); }

    QString glyph() const;
    QFont symbolFont() const;
    qreal symbolSpacing() const;
    // Subheadline, semibold, at the text scale.
    virtual QFont labelFont() const;
    QColor foreground() const { return m_tint.isValid() ? m_tint : untinted(); }
    qreal opacity() const { return m_pressed ? 0.7 : 1; }

signals:
    void changed();

protected:
    // The label's colour without a tint: the ink.
    virtual QColor untinted() const;
    // Sets a field and tells of the change, if it is one.
    template <class T>
    void update(T& field, const T& value)
    {
        if (field == value) return;
        field = value;
        emit changed();
    }

private:
    bool m_pressed = false;
    qreal m_textScale = 1;
    QString m_symbol;
    QColor m_tint;
};
