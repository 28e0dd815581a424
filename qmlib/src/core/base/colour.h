#pragma once

#include <cstdint>

namespace LS50 {

struct TColor32;

// Float colour, channels meant as 0.0 to 1.0 (not clamped).
struct TColor {
  float r = 0, g = 0, b = 0, a = 0;

  constexpr TColor() = default;
  constexpr TColor(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}

  // Sets this colour from four 0-255 values.
  void FromBytes(int red, int green, int blue, int alpha);
  static TColor FromColor32(const TColor32& c);
  // Hue in turns (0 to 1 is the full circle); alpha copied unchanged.
  static TColor FromHSL(float hue, float saturation, float lightness, float alpha);
  bool operator==(const TColor& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// TColor::FromHSL under the name the particle scripts' code calls.
TColor HSLToColor(float hue, float saturation, float lightness, float alpha);

// Packed colour A<<24 | R<<16 | G<<8 | B.
struct TColor32 {
  uint32_t value = 0;

  constexpr TColor32() = default;
  constexpr explicit TColor32(uint32_t word) : value(word) {}
  // Each channel keeps only its low 8 bits.
  constexpr TColor32(unsigned red, unsigned green, unsigned blue, unsigned alpha)
      : value((alpha & 0xffu) << 24 | (red & 0xffu) << 16 | (green & 0xffu) << 8 | (blue & 0xffu)) {}
  // Channels times 255, truncated; below 0 gives 0 and above 1 gives 255.
  explicit TColor32(const TColor& c);

  unsigned GetA() const { return value >> 24; }
  unsigned GetR() const { return (value >> 16) & 0xffu; }
  unsigned GetG() const { return (value >> 8) & 0xffu; }
  unsigned GetB() const { return value & 0xffu; }
  void SetA(unsigned alpha) { value = (value & 0x00ffffffu) | (alpha & 0xffu) << 24; }
  bool operator==(const TColor32& o) const { return value == o.value; }
  bool operator!=(const TColor32& o) const { return value != o.value; }
};

}  // namespace LS50
