#pragma once

// The few curves every element of the onboarding stage moves by. Times are seconds since
// a mark; a mark that has not been set reads as −1000 s, which keeps every curve at its
// start value.
namespace StageCurves {

// The age a missing mark reads as.
inline constexpr double absent = -1000.0;

// x limited to 0…1.
double clamp(double x);
// 1 − (1 − p)³: fades in and rises.
double easeOut(double p);
// 4p³ below ½, else 1 − (2 − 2p)³ / 2: exits that move.
double easeInOut(double p);
// (1 − p)³: the exit of an opacity.
double fade(double p);
// 1 above 0, else 0.
double step(double x);
// The step response of an underdamped spring (it overshoots 1 and settles there); 0 up to
// t = 0. With Reduce Motion a plain step.
double spring(double t, double frequency, double damping, bool reduce);

}
