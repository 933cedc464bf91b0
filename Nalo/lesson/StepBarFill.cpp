/*
 * Computes the fill and spoken labels of the lesson step bars. The int overloads turn raw step
 * values from the views into steps and give 0 or an empty string for values that match no step.
 */
#include "StepBarFill.h"

#include <algorithm>
#include <cmath>

double StepBarFill::width(LessonStep step, LessonStep current, double fraction, double width)
{
    if (step < current) return width;
    if (step > current) return 0;
    double share = fraction;
    // NaN counts as the minimum. A 40-point bar at fraction 0.02 fills 3.2; a 20-point bar at 0.1
    // gives 2, raised to 3.
    if (std::isnan(share) || share < 0.08)
        share = 0.08;
    else if (share >= 1)
        share = 1;
    return std::max(width * share, 3.0);
}

QString StepBarFill::name(LessonStep step)
{
    switch (step) {
    case LessonStep::listen:
        return QStringLiteral("Listen");
    case LessonStep::sayIt:
        return QStringLiteral("Say it");
    case LessonStep::makeItYours:
        return QStringLiteral("Make it yours");
    case LessonStep::yourTurn:
        return QStringLiteral("Your turn");
    }
    return {};
}

QString StepBarFill::accessibleLabel(LessonStep current)
{
    // The step number is the raw value plus one, against a fixed total of four.
    return name(current) + QStringLiteral(", step ") + QString::number(LessonSteps::rawValue(current) + 1)
           + QStringLiteral(" of 4");
}

double StepBarFill::fillWidth(int step, int current, double fraction, double width)
{
    const auto s = LessonSteps::fromRawValue(step);
    const auto c = LessonSteps::fromRawValue(current);
    if (!s || !c) return 0;
    return StepBarFill::width(*s, *c, fraction, width);
}

QString StepBarFill::stepName(int step)
{
    const auto s = LessonSteps::fromRawValue(step);
    return s ? name(*s) : QString();
}

QString StepBarFill::label(int current)
{
    const auto c = LessonSteps::fromRawValue(current);
    return c ? accessibleLabel(*c) : QString();
}
