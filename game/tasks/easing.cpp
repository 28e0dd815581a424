/*
 * Shapes a progress value by one formula per mode, using the power only in modes 0, 1, 7, 9 and
 * 100; an unlisted mode returns t unchanged.
 */
#include "tasks/easing.h"

#include <cmath>

namespace {
const float kPi = 3.1415927f;
}

float ApplyEasing(const float* tp, int mode, int power) {
  const float t = *tp;
  switch (mode) {
    case 0:
      if (power == -2) return std::sqrt(t);
      if (power == 2) return t * t;
      return t;
    case 1: {
      if (power == 5) {
        float t4 = t * t * t * t;
        return t4 * 5 + t * t4 * -4.0f;
      }
      return t * 3 * t + t * -2.0f * t * t;
    }
    case 6: {
      float factor = kPi - static_cast<float>(std::asin(1.0));
      return static_cast<float>(std::sin(static_cast<double>(factor * t)));
    }
    case 7: {
      if (power <= 1) return t;
      double b = t;
      for (int i = 0; i < power - 1; ++i) {
        // Each pass amounts to 0.5 + 0.5 * sin(pi * half): 0.25 becomes about 0.146, and further
        // passes steepen the middle.
        float half = static_cast<float>(b) - 0.5f;
        b = 0.5 + 0.5 * std::sin(std::asin(1.0) * half * -2.0 + static_cast<double>(kPi));
      }
      return static_cast<float>(b);
    }
    case 9: {
      if (power <= 1) return 1;
      float result = 1;
      // The exponent is one less than the power: 3 gives t * t.
      for (int i = 0; i < power - 1; ++i) result *= t;
      return result;
    }
    case 100: {
      // A power of 0 would divide by zero: the ramp is then already at its end.
      if (power == 0) return 1;
      float ramp = (100.0f / static_cast<float>(power)) * t;
      return ramp > 1 ? 1 : ramp;
    }
    case 101:
      return static_cast<float>(std::sin(2 * (std::asin(-1.0) + static_cast<double>(kPi)) * t));
    case 314: {
      // Needs t within -1..1; beyond that the root below is NaN.
      float inner = 1 - t * t;
      return static_cast<float>(1 - std::sqrt(static_cast<double>(inner)));
    }
    case 315: {
      // The curve starts at 0.5, not 0, and reaches about 1.03 at t = 1.
      float x = 12 * t;
      return static_cast<float>((std::atan(static_cast<double>(x)) * 10 / 14 + 1) * 0.5);
    }
    default:
      return t;
  }
}
