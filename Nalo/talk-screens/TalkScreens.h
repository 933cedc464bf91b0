#pragma once
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// Layout rules the Talk views ask for while they lay out.
class TalkScreens : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The problem row in `width`: the reason's one-line size, its height beside the
    // button and at the full width. Gives textX, textY, textWidth, buttonX, buttonY,
    // height and stacked.
    Q_INVOKABLE static QVariantMap problemLayout(qreal width, qreal buttonWidth, qreal buttonHeight, qreal textWidth,
                                                 qreal textHeight, qreal besideHeight, qreal fullHeight);
    Q_INVOKABLE static qreal bubbleWidth(qreal width);
};
