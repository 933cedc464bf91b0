#pragma once
#include <QObject>
#include <QString>

// A sender of signals of each shape a task may wait for.
class Emitter : public QObject {
    Q_OBJECT
signals:
    void pinged();
    void said(const QString& text);
    void moved(int x, int y);
};
