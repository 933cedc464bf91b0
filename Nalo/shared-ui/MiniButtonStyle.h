#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The look of the mini button (MiniButton.qml): a mist capsule with an ink label. The
// label may lead with a symbol, and a tint, when set, colours symbol and label alike.
class MiniButtonStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY changed)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY changed)
    // A symbol name of the one symbol map; empty for a label alone.
    Q_PROPERTY(QString symbol READ symbol WRITE setSymbol NOTIFY changed)
    // Overrides the foreground while valid; resetting it gives the ink back.
    Q_PROPERTY(QColor tint READ tint WRITE setTint RESET resetTint NOTIFY changed)
    Q_PROPERTY(QString glyph READ glyph NOTIFY changed)
    Q_PROPERTY(QFont symbolFont READ symbolFont NOTIFY changed)
    Q_PROPERTY(qreal symbolSpacing READ symbolSpacing NOTIFY changed)
    Q_PROPERTY(QFont labelFont READ labelFont NOTIFY changed)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY changed)
    Q_PROPERTY(QColor foreground READ foreground NOTIFY changed)
    Q_PROPERTY(QColor fill READ fill CONSTANT)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding CONSTANT)
    Q_PROPERTY(qreal minimumHeight READ minimumHeight CONSTANT)
public:
    using QObject::QObject;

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
    QFont labelFont() const;
    qreal opacity() const { return m_pressed ? 0.7 : 1; }
    QColor foreground() const;
    QColor fill() const;
    qreal horizontalPadding() const { return 12; }
    qreal minimumHeight() const { return 32; }

signals:
    void changed();

private:
    bool m_pressed = false;
    qreal m_textScale = 1;
    QString m_symbol;
    QColor m_tint;
};
