/*
 * Implements the stage's easing curves as plain functions of a progress or time value. Callers
 * clamp progress to 0…1 first, and spring falls back to a step under Reduce Motion.
 */
#include "StageCurves.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace StageCurves {

double clamp(double x)
{
    return std::clamp(x, 0.0, 1.0);
}

double easeOut(double p)
{
    const double q = 1 - p;
    return 1 - q * q * q;
}

double easeInOut(double p)
{
    if (p < 0.5) return 4 * p * p * p;
    const double q = 2 - 2 * p;
    return 1 - q * q * q / 2;
}

double fade(double p)
{
    const double q = 1 - p;
    return q * q * q;
}

double step(double x)
{
    return x > 0 ? 1 : 0;
}

double spring(double t, double frequency, double damping, bool reduce)
{
    if (reduce) return step(t);
    if (t <= 0) return 0;
    const double omega = 2 * std::numbers::pi * frequency;
    // Damping must stay below 1 for the square root. At 0.8 the damped frequency is 0.6·omega,
    // which gives the overshoot above 1 before settling.
    const double damped = omega * std::sqrt(1 - damping * damping);
    return 1
           - std::exp(-damping * omega * t)
                 * (std::cos(damped * t) + (damping * omega / damped) * std::sin(damped * t));
}

}
