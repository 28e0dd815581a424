/*
 * Holds the larger matrix operations, the shared identity matrices and the point tables for round
 * ends. The 4x4 determinant and inverse both rest on the four-dimensional cross product, so their
 * signs agree. Operations that change a matrix in place return it, so calls can be chained.
 */
#include "core/base/matrix.h"

namespace LS50 {

const TMat3 kIdentityMat3;
const TMat4 kIdentityMat4;

namespace {
const float kHalf = 0.70710677f;
const float kSin60 = 0.8660254f;
}  // namespace

// Unit-circle points 30 degrees apart in two halves of seven: from (0, 1) through (-1, 0) to (0,
// -1), then back through (1, 0). The points where the halves meet are listed twice, so each half
// has both its ends.
const TVec2 kRoundEnd30[14] = {
    {0, 1},  {-0.5f, kSin60}, {-kSin60, 0.5f}, {-1, 0}, {-kSin60, -0.5f}, {-0.5f, -kSin60}, {0, -1},
    {0, -1}, {0.5f, -kSin60}, {kSin60, -0.5f}, {1, 0},  {kSin60, 0.5f},   {0.5f, kSin60},   {0, 1}};
const TVec2 kRoundEnd45[10] = {{0, 1},  {-kHalf, kHalf}, {-1, 0}, {-kHalf, -kHalf}, {0, -1},
                               {0, -1}, {kHalf, -kHalf}, {1, 0},  {kHalf, kHalf},   {0, 1}};
const TVec2 kRoundEnd90[6] = {{0, 1}, {-1, 0}, {0, -1}, {0, -1}, {1, 0}, {0, 1}};

// The result is at right angles to a, b and c; swapping two of them flips its sign.
TVec4 Cross(const TVec4& a, const TVec4& b, const TVec4& c) {
  // Cofactors of the first row of the determinant (v; a; b; c).
  auto minor = [&](int c0, int c1, int c2) {
    return a[c0] * (b[c1] * c[c2] - b[c2] * c[c1]) - a[c1] * (b[c0] * c[c2] - b[c2] * c[c0]) +
           a[c2] * (b[c0] * c[c1] - b[c1] * c[c0]);
  };
  return TVec4(minor(1, 2, 3), -minor(0, 2, 3), minor(0, 1, 3), -minor(0, 1, 2));
}

TMat3& TMat3::MultiplyLinear(float r00, float r01, float r10, float r11) {
  for (int i = 0; i < 2; ++i) {
    // Both old values are copied first, as the second product still needs the x that the first
    // overwrites.
    const float a0 = row[i].x, a1 = row[i].y;
    row[i].x = a0 * r00 + a1 * r10;
    row[i].y = a0 * r01 + a1 * r11;
    row[i].z = 0;
  }
  return *this;
}

TMat3& TMat3::Rotate(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return MultiplyLinear(c, s, -s, c);
}

TMat3& TMat3::Scale(float sx, float sy) { return MultiplyLinear(sx, 0, 0, sy); }

TMat3 RotationMatrix(float angle) {
  const float c = std::cos(angle), s = std::sin(angle);
  return TMat3(c, s, 0, -s, c, 0, 0, 0, 1);
}

TMat4 TMat4::operator*(const TMat4& b) const {
  // Starts from empty rows because a default TMat4 is the identity, whose ones would be added to
  // the sums.
  TMat4 r{TVec4(), TVec4(), TVec4(), TVec4()};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j)
      for (int k = 0; k < 4; ++k) r.row[i][j] += row[i][k] * b.row[k][j];
  return r;
}

TMat4& TMat4::operator/=(float s) {
  for (TVec4& r : row) r /= s;
  return *this;
}

TMat4& TMat4::Transpose() {
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      // With j starting past i, each pair is swapped once; a full loop would swap it back.
      const float t = row[i][j];
      row[i][j] = row[j][i];
      row[j][i] = t;
    }
  return *this;
}

float TMat4::Determinant() const { return row[0].Dot(Cross(row[1], row[2], row[3])); }

TMat4 TMat4::Inverse() const {
  const float det = Determinant();
  if (det == 0) return TMat4();
  // Column j of the inverse is orthogonal to every row but row j.
  TMat4 r(Cross(row[1], row[2], row[3]), -Cross(row[0], row[2], row[3]),
          Cross(row[0], row[1], row[3]), -Cross(row[0], row[1], row[2]));
  // The cross products were laid down as rows, but the inverse needs them as columns. Dividing by
  // the determinant then makes row j times column j equal 1.
  r.Transpose();
  r /= det;
  return r;
}

TVec3 TMat4::Transform(const TVec3& v) const {
  TVec3 r;
  for (int i = 0; i < 3; ++i) r[i] = v.x * row[i].x + v.y * row[i].y + v.z * row[i].z + row[i].w;
  return r;
}

TMat4& TMat4::SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar) {
  *this = TMat4{TVec4(), TVec4(), TVec4(), TVec4()};
  // Opposite bounds must differ, as each difference is a divisor. With left 0 and right 800, x is
  // scaled by 2/800 and moved by -1, so 0 lands on -1 and 800 on 1.
  row[0].x = 2 / (right - left);
  row[1].y = 2 / (top - bottom);
  row[2].z = 1 / (zFar - zNear);
  row[3] = TVec4((right + left) / (left - right), (top + bottom) / (bottom - top),
                 zNear / (zNear - zFar), 1);
  return *this;
}

TVec4 operator*(const TVec4& v, const TMat4& m) {
  TVec4 r;
  for (int i = 0; i < 4; ++i)
    r[i] = v.x * m.row[0][i] + v.y * m.row[1][i] + v.z * m.row[2][i] + v.w * m.row[3][i];
  return r;
}

TVec3 operator*(const TVec3& p, const TMat4& m) {
  TVec3 r;
  // The point counts as having w = 1, so the last row is added whole; no fourth component is
  // computed or divided by.
  for (int i = 0; i < 3; ++i) r[i] = p.x * m.row[0][i] + p.y * m.row[1][i] + p.z * m.row[2][i] + m.row[3][i];
  return r;
}

}  // namespace LS50
