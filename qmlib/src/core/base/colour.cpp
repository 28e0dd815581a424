/*
 * Converts between float colours, packed 8-bit colours and hue, saturation and lightness. Both
 * public HSL functions use one helper and differ only in the order of multiplication on the
 * falling edge, which can change a result's last bits.
 */
#include "core/base/colour.h"

namespace LS50 {

namespace {

// A channel above 1.0 would otherwise carry into the next byte up.
uint32_t ToByte(float channel) {
  const float v = channel * 255.0f;
  // Written as a negation because NaN fails every comparison and must not reach the cast.
  if (!(v > 0)) return 0;  // negative, zero or NaN
  if (v >= 255.0f) return 255;
  return static_cast<uint32_t>(v);
}

// sixLast: the particle functions' rounding, the factor 6 applied last on
// the falling edge.
float HueChannel(float p, float q, float t, bool sixLast) {
  // One wrap is enough for a hue of 0 to 1 shifted by a third either way.
  if (t < 0)
    t += 1;
  else if (t > 1)
    t -= 1;
  if (t < 1.0f / 6.0f) return p + (q - p) * 6 * t;
  if (t < 0.5f) return q;
  if (t < 2.0f / 3.0f) return sixLast ? p + (q - p) * (2.0f / 3.0f - t) * 6 : p + (q - p) * 6 * (2.0f / 3.0f - t);
  return p;
}

TColor HSLColor(float h, float s, float l, float alpha, bool sixLast) {
  // For h 0, s 1, l 0.5, q is 1 and p is 0: red, at t = 1/3, takes q, and green, at t = 0, takes
  // p.
  const float q = l < 0.5f ? l * (1 + s) : l + s - l * s;
  const float p = 2 * l - q;
  return TColor(HueChannel(p, q, h + 1.0f / 3.0f, sixLast), HueChannel(p, q, h, sixLast),
                HueChannel(p, q, h - 1.0f / 3.0f, sixLast), alpha);
}

}  // namespace

TColor32::TColor32(const TColor& c)
    : value(ToByte(c.a) << 24 | ToByte(c.r) << 16 | ToByte(c.g) << 8 | ToByte(c.b)) {}

void TColor::FromBytes(int red, int green, int blue, int alpha) {
  r = red / 255.0f;
  g = green / 255.0f;
  b = blue / 255.0f;
  a = alpha / 255.0f;
}

TColor TColor::FromColor32(const TColor32& c) {
  TColor out;
  out.FromBytes(static_cast<int>(c.GetR()), static_cast<int>(c.GetG()), static_cast<int>(c.GetB()),
                static_cast<int>(c.GetA()));
  return out;
}

TColor HSLToColor(float h, float s, float l, float alpha) { return HSLColor(h, s, l, alpha, true); }

TColor TColor::FromHSL(float h, float s, float l, float alpha) { return HSLColor(h, s, l, alpha, false); }

}  // namespace LS50
