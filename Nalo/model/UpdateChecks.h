#pragma once
#include "Async.h"

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The update checks as the app model drives them: the once-a-day evaluation when the
// program becomes active. The updates feature's model is one; a build without update
// checks has none.
class UpdateChecks : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made once at start")

public:
    using QObject::QObject;

    // The once-a-day rule: checks when the last check is old enough.
    virtual Async<> evaluate() = 0;
};
