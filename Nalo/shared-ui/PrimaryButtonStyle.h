#pragma once
#include <QColor>
#include <QFont>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The look of the primary button (PrimaryButton.qml): a black rounded face with a
// white semibold label of up to two lines that grows the button rather than being
// cut, filling up to 340 points or, fitted, hugging its label from 100 points on.
class PrimaryButtonStyle : public QObject {
    Q_OBJECT
    QML_ELEMENT
    // The button's minimum height.
    Q_PROPERTY(qreal height READ height WRITE setHeight NOTIFY changed)
    Q_PROPERTY(bool shadow READ shadow WRITE setShadow NOTIFY changed)
    Q_PROPERTY(bool fitted READ fitted WRITE setFitted NOTIFY changed)
    Q_PROPERTY(bool pressed READ pressed WRITE setPressed NOTIFY changed)
    Q_PROPERTY(qreal textScale READ textScale WRITE setTextScale NOTIFY changed)
    // The width the caller gives the button, which may be more than it may fill.
    Q_PROPERTY(qreal offeredWidth READ offeredWidth WRITE setOfferedWidth NOTIFY offeredWidthChanged)
    // How far the face stands in from each side so that an unfitted button stays at
    // most 340 wide, centred, whatever width its caller sets.
    // It tells only when it changes, so that nothing else of the look is evaluated again
    // while the button's width settles.
    Q_PROPERTY(qreal sideInset READ sideInset NOTIFY sideInsetChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius NOTIFY changed)
    Q_PROPERTY(qreal nearShadowOpacity READ nearShadowOpacity NOTIFY changed)
    Q_PROPERTY(qreal farShadowOpacity READ farShadowOpacity NOTIFY changed)
    Q_PROPERTY(qreal opacity READ opacity NOTIFY changed)
    Q_PROPERTY(qreal minimumWidth READ minimumWidth NOTIFY changed)
    Q_PROPERTY(qreal maximumWidth READ maximumWidth NOTIFY changed)
    Q_PROPERTY(QFont labelFont READ labelFont NOTIFY changed)
    Q_PROPERTY(qreal horizontalPadding READ horizontalPadding CONSTANT)
    Q_PROPERTY(qreal verticalPadding READ verticalPadding CONSTANT)
    Q_PROPERTY(int maximumLineCount READ maximumLineCount CONSTANT)
public:
    using QObject::QObject;

    qreal height() const { return m_height; }
    void setHeight(qreal height);
    bool shadow() const { return m_shadow; }
    void setShadow(bool shadow);
    bool fitted() const { return m_fitted; }
    void setFitted(bool fitted);
    bool pressed() const { return m_pressed; }
    void setPressed(bool pressed);
    qreal textScale() const { return m_textScale; }
    void setTextScale(qreal textScale);
    qreal offeredWidth() const { return m_offeredWidth; }
    void setOfferedWidth(qreal width);
    qreal sideInset() const;

    // 0.32 × height with the shadow, else 14.
    qreal cornerRadius() const { return m_shadow ? 0.32 * m_height : 14; }
    // The shadows are always there, invisible without `shadow`.
    qreal nearShadowOpacity() const { return m_shadow ? 0.2 : 0; }
    qreal farShadowOpacity() const { return m_shadow ? 0.22 : 0; }
    qreal opacity() const { return m_pressed ? 0.82 : 1; }
    qreal minimumWidth() const;
    qreal maximumWidth() const;
    // Body, semibold; the text scale counts up to the third accessibility size.
    QFont labelFont() const;
    qreal horizontalPadding() const { return 16; }
    qreal verticalPadding() const { return 8; }
    int maximumLineCount() const { return 2; }

signals:
    void changed();
    void offeredWidthChanged();
    void sideInsetChanged();

private:
    qreal m_height = 50;
    bool m_shadow = false;
    bool m_fitted = false;
    bool m_pressed = false;
    qreal m_textScale = 1;
    qreal m_offeredWidth = 0;
};
