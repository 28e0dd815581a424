#pragma once
// The game's shared easing curves: a linear progress t shaped by a mode
// number and a power (0 plain/square/root, 1 smooth step, 6 quarter sine,
// 7 repeated sine smoothing, 9 power, 100 clipped ramp, 101 half sine,
// 314 quarter circle, 315 arctangent). Stateless; t is not clamped.
float ApplyEasing(const float* t, int mode, int power);
