#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The look of the mini button (MiniButton.qml): a mist capsule with an ink label.
class MiniButtonStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY changed)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY changed)
    Q_PROPERTY(QFont labelFont READ labelFont NOTIFY changed)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY changed)
    Q_PROPERTY(QColor foreground READ foreground CONSTANT)
    Q_PROPERTY(QColor fill READ fill CONSTANT)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding CONSTANT)
    Q_PROPERTY(qreal minimumHeight READ minimumHeight CONSTANT)
public:
    using QObject::QObject;

    bool pressed() const { return m_pressed; }
    void setPressed(bool pressed);
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal textScale);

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
};
