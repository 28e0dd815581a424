#pragma once
// Stateless helpers that move sprites along curves and turn vectors into
// angles and back. Angles are radians from the positive x axis towards the
// positive y axis; no axis is flipped.

#include "core/base/vec.h"

// 0 for the zero vector; 1 to 4 counter-clockwise, starting with the
// positive x axis (the positive y axis is in 2, -x in 3, -y in 4).
int VectorQuadrant(const LS50::TVec2& v);
// In [0, 2 pi); 0 for the zero vector.
float VectorAngle(const LS50::TVec2& v);
// In [0, 2 pi), one turn at a time.
float NormalizeAngle(float angle);
// 1 to 4 by quarter turns of the normalised angle; 0 for NaN.
int AngleQuadrant(float angle);
LS50::TVec2 VectorFromAngle(float angle, float length);
// The curve at t, as a sum of the four weighted points.
LS50::TVec2 CubicBezier(const LS50::TVec2& p0, const LS50::TVec2& p1, const LS50::TVec2& p2,
                        const LS50::TVec2& p3, float t);
// The same curve, factored.
LS50::TVec2 CubicBezierAt(float t, const LS50::TVec2& p0, const LS50::TVec2& p1, const LS50::TVec2& p2,
                          const LS50::TVec2& p3);
