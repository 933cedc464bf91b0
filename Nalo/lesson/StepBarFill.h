#pragma once
#include "LessonStep.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The step bars' drawing rules: how much of each bar is filled and what assistive
// technologies read.
class StepBarFill : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The filled width of step `step`'s bar, `width` wide, while the learner is on
    // `current`, `fraction` of the way through it: full before, none after, and on the
    // current step the fraction kept between 0.08 and 1, at least 3 points.
    static double width(LessonStep step, LessonStep current, double fraction, double width);
    static QString name(LessonStep step);
    // "Say it, step 2 of 4".
    static QString accessibleLabel(LessonStep current);

    // The same for the views, with steps by raw value.
    Q_INVOKABLE static double fillWidth(int step, int current, double fraction, double width);
    Q_INVOKABLE static QString stepName(int step);
    Q_INVOKABLE static QString label(int current);
};
