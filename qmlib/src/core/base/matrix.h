#pragma once

#include "core/base/vec.h"

namespace LS50 {

// Matrices are stored row by row. Points are row vectors multiplied on the
// left (p' = p x M), the translation is in the last row, and A x B applies
// A first, then B. Angles are radians; with screen y pointing down, a
// positive rotation turns clockwise on screen.

struct TMat2 {
  TVec2 row[2];
  constexpr TMat2() : row{TVec2(1, 0), TVec2(0, 1)} {}
};

struct TMat3 {
  TVec3 row[3];

  constexpr TMat3() : row{TVec3(1, 0, 0), TVec3(0, 1, 0), TVec3(0, 0, 1)} {}
  constexpr TMat3(float m00, float m01, float m02, float m10, float m11, float m12, float m20,
                  float m21, float m22)
      : row{TVec3(m00, m01, m02), TVec3(m10, m11, m12), TVec3(m20, m21, m22)} {}

  float& operator()(int i, int j) { return row[i][j]; }
  float operator()(int i, int j) const { return row[i][j]; }
  TVec2 GetPosition() const { return TVec2(row[2].x, row[2].y); }
  void SetPosition(const TVec2& p) { row[2].x = p.x; row[2].y = p.y; }

  TMat3 operator*(const TMat3& b) const;
  bool operator==(const TMat3& o) const { return row[0] == o.row[0] && row[1] == o.row[1] && row[2] == o.row[2]; }

  // Rotation and scale act about the object's own origin, before its
  // position: the linear part becomes linear x R, the position stays.
  TMat3& Rotate(float angle);
  TMat3& Scale(float sx, float sy);
  TMat3& Scale(float s) { return Scale(s, s); }

 private:
  TMat3& MultiplyLinear(float r00, float r01, float r10, float r11);
};

// Rows (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1).
TMat3 RotationMatrix(float angle);
// Inline, as every sprite draw combines two matrices and moves four corners.
inline TMat3 TMat3::operator*(const TMat3& b) const {
  TMat3 r;
  for (int i = 0; i < 3; ++i) {
    const TVec3& a = row[i];
    r.row[i] = TVec3(a.x * b.row[0].x + a.y * b.row[1].x + a.z * b.row[2].x,
                     a.x * b.row[0].y + a.y * b.row[1].y + a.z * b.row[2].y,
                     a.x * b.row[0].z + a.y * b.row[1].z + a.z * b.row[2].z);
  }
  return r;
}

// (x m00 + y m10 + m20, x m01 + y m11 + m21).
inline TVec2 operator*(const TVec2& p, const TMat3& m) {
  return TVec2(p.x * m.row[0].x + p.y * m.row[1].x + m.row[2].x,
               p.x * m.row[0].y + p.y * m.row[1].y + m.row[2].y);
}

struct TMat4 {
  TVec4 row[4];

  constexpr TMat4() : row{TVec4(1, 0, 0, 0), TVec4(0, 1, 0, 0), TVec4(0, 0, 1, 0), TVec4(0, 0, 0, 1)} {}
  constexpr TMat4(float m00, float m01, float m02, float m03, float m10, float m11, float m12,
                  float m13, float m20, float m21, float m22, float m23, float m30, float m31,
                  float m32, float m33)
      : row{TVec4(m00, m01, m02, m03), TVec4(m10, m11, m12, m13), TVec4(m20, m21, m22, m23),
            TVec4(m30, m31, m32, m33)} {}
  constexpr TMat4(const TVec4& r0, const TVec4& r1, const TVec4& r2, const TVec4& r3)
      : row{r0, r1, r2, r3} {}

  float& operator()(int i, int j) { return row[i][j]; }
  float operator()(int i, int j) const { return row[i][j]; }

  TMat4 operator*(const TMat4& b) const;
  TMat4& operator/=(float s);
  bool operator==(const TMat4& o) const {
    return row[0] == o.row[0] && row[1] == o.row[1] && row[2] == o.row[2] && row[3] == o.row[3];
  }

  // Transposes in place.
  TMat4& Transpose();
  TMat4 GetTransposed() const {
    TMat4 t(*this);
    return t.Transpose();
  }
  // Row 0 dot the triple cross product of rows 1, 2 and 3.
  float Determinant() const;
  // The identity when the determinant is exactly 0.
  TMat4 Inverse() const;
  // The other orientation: component i = x mi0 + y mi1 + z mi2 + mi3.
  TVec3 Transform(const TVec3& v) const;
  // Orthographic projection with depth mapped to 0..1.
  TMat4& SetOrtho(float left, float right, float bottom, float top, float zNear, float zFar);
};

// result[i] = x m0i + y m1i + z m2i + w m3i.
TVec4 operator*(const TVec4& v, const TMat4& m);
// As a point: result[i] = x m0i + y m1i + z m2i + m3i.
TVec3 operator*(const TVec3& p, const TMat4& m);

extern const TMat3 kIdentityMat3;
extern const TMat4 kIdentityMat4;

}  // namespace LS50
