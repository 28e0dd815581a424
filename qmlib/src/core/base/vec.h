/*
 * Defines float vectors of two, three and four components and a quaternion, used as plain values.
 * Plain operators return a new object, while the compound ones and Normalize change the object
 * itself and return it, so calls can be chained. Default construction gives zeros, except for the
 * quaternion's w of 1. Equality is exact, with no tolerance, so results reached by different
 * roundings can compare unequal.
 */
#pragma once

#include <cmath>

namespace LS50 {

// Plain float vectors; all arithmetic is component by component in single
// precision. Points are row vectors: see matrix.h for the conventions.

struct TVec2 {
  float x = 0, y = 0;

  constexpr TVec2() = default;
  constexpr TVec2(float x_, float y_) : x(x_), y(y_) {}

  // Index 0 is x and every other value falls to y; there is no range check.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  TVec2 operator+(const TVec2& o) const { return TVec2(x + o.x, y + o.y); }
  TVec2 operator-(const TVec2& o) const { return TVec2(x - o.x, y - o.y); }
  TVec2 operator-() const { return TVec2(-x, -y); }
  TVec2 operator*(float s) const { return TVec2(x * s, y * s); }
  // No test for zero here: dividing by 0 gives infinities or NaN, which later arithmetic carries
  // on.
  TVec2 operator/(float s) const { return TVec2(x / s, y / s); }
  TVec2& operator+=(const TVec2& o) { x += o.x; y += o.y; return *this; }
  TVec2& operator-=(const TVec2& o) { x -= o.x; y -= o.y; return *this; }
  TVec2& operator*=(float s) { x *= s; y *= s; return *this; }
  // As floats compare, 0 equals -0, and a vector holding a NaN is not equal even to itself.
  bool operator==(const TVec2& o) const { return x == o.x && y == o.y; }
  bool operator!=(const TVec2& o) const { return !(*this == o); }

  float Dot(const TVec2& o) const { return x * o.x + y * o.y; }
  // Enough for comparing lengths, without the square root: (3, 4) gives 25 where Length gives 5.
  float LengthSquared() const { return x * x + y * y; }
  float Length() const { return std::sqrt(LengthSquared()); }
  // Leaves a zero-length vector unchanged.
  TVec2& Normalize() {
    // Measured once, before x changes; measuring again between the two divisions would scale y by
    // a different length.
    const float length = Length();
    if (length != 0) { x /= length; y /= length; }
    return *this;
  }
};
inline TVec2 operator*(float s, const TVec2& v) { return v * s; }

struct TVec3 {
  float x = 0, y = 0, z = 0;

  constexpr TVec3() = default;
  constexpr TVec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
  constexpr TVec3(const TVec2& v, float z_) : x(v.x), y(v.y), z(z_) {}

  // z answers for index 2 and for every value other than 0 and 1.
  float& operator[](int i) { return i == 0 ? x : i == 1 ? y : z; }
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : z; }

  TVec3 operator+(const TVec3& o) const { return TVec3(x + o.x, y + o.y, z + o.z); }
  TVec3 operator-(const TVec3& o) const { return TVec3(x - o.x, y - o.y, z - o.z); }
  TVec3 operator-() const { return TVec3(-x, -y, -z); }
  TVec3 operator*(float s) const { return TVec3(x * s, y * s, z * s); }
  // Goes through operator/=, so both forms divide each component and round alike.
  TVec3 operator/(float s) const { TVec3 r(*this); r /= s; return r; }
  TVec3& operator+=(const TVec3& o) { x += o.x; y += o.y; z += o.z; return *this; }
  TVec3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
  TVec3& operator/=(float s) { x /= s; y /= s; z /= s; return *this; }
  bool operator==(const TVec3& o) const { return x == o.x && y == o.y && z == o.z; }
  // True when any component differs (a NaN component included).
  bool operator!=(const TVec3& o) const { return !(*this == o); }

  float Dot(const TVec3& o) const { return x * o.x + y * o.y + z * o.z; }
  float Length() const { return std::sqrt(Dot(*this)); }
  // A zero vector stays as it is, since dividing by its length would give NaN. (0, 3, 4) has
  // length 5 and becomes (0, 0.6, 0.8).
  TVec3& Normalize() {
    const float length = Length();
    if (length != 0) *this /= length;
    return *this;
  }
};
inline TVec3 operator*(float s, const TVec3& v) { return v * s; }
// The order of the arguments matters: (1, 0, 0) and (0, 1, 0) give (0, 0, 1), and swapping them
// flips the sign. Parallel vectors give zero, so check before normalizing the result as a
// direction.
inline TVec3 Cross(const TVec3& a, const TVec3& b) {
  return TVec3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

// Here w is a component like the others: it takes part in sums, negation, Dot and Length, and
// nothing divides by it.
struct TVec4 {
  float x = 0, y = 0, z = 0, w = 0;

  constexpr TVec4() = default;
  constexpr TVec4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  constexpr TVec4(const TVec3& v, float w_) : x(v.x), y(v.y), z(v.z), w(w_) {}

  float& operator[](int i) { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }
  float operator[](int i) const { return i == 0 ? x : i == 1 ? y : i == 2 ? z : w; }

  TVec4 operator+(const TVec4& o) const { return TVec4(x + o.x, y + o.y, z + o.z, w + o.w); }
  TVec4 operator-() const { return TVec4(-x, -y, -z, -w); }
  TVec4 operator*(float s) const { return TVec4(x * s, y * s, z * s, w * s); }
  TVec4 operator/(float s) const { return TVec4(x / s, y / s, z / s, w / s); }
  TVec4& operator+=(const TVec4& o) { x += o.x; y += o.y; z += o.z; w += o.w; return *this; }
  TVec4& operator/=(float s) { x /= s; y /= s; z /= s; w /= s; return *this; }
  bool operator==(const TVec4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
  bool operator!=(const TVec4& o) const { return !(*this == o); }

  float Dot(const TVec4& o) const { return x * o.x + y * o.y + z * o.z + w * o.w; }
  float Length() const { return std::sqrt(Dot(*this)); }
};
inline TVec4 operator*(float s, const TVec4& v) { return v * s; }
// The vector orthogonal to a, b and c: v.Dot(Cross(a, b, c)) is the
// determinant of the rows v, a, b, c.
TVec4 Cross(const TVec4& a, const TVec4& b, const TVec4& c);

// The default value (0, 0, 0, 1) is the identity rotation.
struct TQuat {
  float x = 0, y = 0, z = 0, w = 1;

  constexpr TQuat() = default;
  constexpr TQuat(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // Unchanged at length 0.
  TQuat& Normalize() {
    // All four components count: (0, 0, 3, 4) has length 5 and becomes (0, 0, 0.6, 0.8).
    const float length = std::sqrt(x * x + y * y + z * z + w * w);
    if (length != 0) { x /= length; y /= length; z /= length; w /= length; }
    return *this;
  }
};

// Unit vectors for rounded line ends, each two half-circles: from (0, 1)
// through (-1, 0) to (0, -1), then from (0, -1) through (1, 0) to (0, 1),
// the ends of the halves repeated. At 30, 45 and 90 degree steps.
extern const TVec2 kRoundEnd30[14];
// Each half takes 180 / 45 + 1 = 5 points, both ends included, which makes 10.
extern const TVec2 kRoundEnd45[10];
extern const TVec2 kRoundEnd90[6];

}  // namespace LS50
