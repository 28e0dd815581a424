#pragma once

#include <cstdint>

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/vec.h"

namespace LS50 {

// Vertex layouts a vertex set can hold. The numbers are stored in the set and
// select the client arrays of the draw core.
enum EVertexKind { kVertKind = 0, kMeshVertKind = 1, kLitVertKind = 2, kScreenVertKind = 3 };

// Layout 0: lit geometry with normals (32 bytes).
struct TVert {
  TVec3 position;
  TVec3 normal;
  TVec2 uv;
};

// Layout 1: vertex of the 3D meshes (24 bytes).
struct TMeshVert {
  TVec3 position;
  uint32_t color = 0;
  TVec2 uv;
};

// Layout 2: the vertex of all 2D drawing (24 bytes).
struct TLitVert {
  TVec3 position;
  TColor32 color;
  TVec2 uv;
};

// Layout 3: screen-space vertex of the glyph rasteriser (28 bytes); the
// fourth float is carried but never read.
struct TScreenVert {
  TVec3 position;
  float unused = 0.0f;
  uint32_t color = 0;
  TVec2 uv;
};

static_assert(sizeof(TVert) == 32, "layout 0 is 32 bytes");
static_assert(sizeof(TMeshVert) == 24, "layout 1 is 24 bytes");
static_assert(sizeof(TLitVert) == 24, "layout 2 is 24 bytes");
static_assert(sizeof(TScreenVert) == 28, "layout 3 is 28 bytes");

// Light record of the 3D state; the platform renderer sets lights 0-3 from it.
struct TLight {
  TLight();
  int kind;  // 0 directional, 1 point, 2 spot
  TColor diffuse;
  TColor specular;
  TColor ambient;
  TVec3 position;
  TVec3 direction;
  float range;
  float constantAttenuation;
  float linearAttenuation;
  float quadraticAttenuation;
  float falloff;
  float cone;
  bool enabled;
};

// Material of the fixed-function lighting, applied to front and back faces.
struct TMaterial {
  TMaterial();
  TColor diffuse;
  TColor ambient;
  TColor specular;
  TColor emission;
  float shininess;
};

bool operator==(const TMaterial& a, const TMaterial& b);  // NaN never equal
inline bool operator!=(const TMaterial& a, const TMaterial& b) { return !(a == b); }

}  // namespace LS50
