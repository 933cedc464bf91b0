#pragma once
#include <QObject>
#include <QtQml/qqmlregistration.h>

class AppModel;

// What the Lesson menu needs of the lesson on screen. The lesson model implements it;
// the lesson screen on top of the shown Speak stack publishes it as `menuLesson`.
class LessonMenuTarget : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("implemented by the lesson model")
    Q_PROPERTY(bool canGoOn READ canGoOn NOTIFY canGoOnChanged)
public:
    using QObject::QObject;

    virtual bool canGoOn() const = 0;
    virtual void playCurrentLine(bool slow) = 0;
    virtual void next() = 0;
    // The app model the lesson runs in (its can't-talk-for-now switch).
    virtual AppModel* appModel() const = 0;

signals:
    void canGoOnChanged();
};
