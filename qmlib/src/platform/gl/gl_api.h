#pragma once

// The one header through which the platform renderer reaches OpenGL. Only
// files of this folder (and the 3D effects) include it.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/rect.h"
#include "core/base/vec.h"

namespace LS50 {

static_assert(sizeof(TMat4) == 16 * sizeof(float), "TMat4 is sixteen floats, row by row");
static_assert(sizeof(TColor) == 4 * sizeof(float), "TColor is four floats");

// A row-major TMat4 for row vectors reads as OpenGL's column-major matrix of
// the same transform, so it is handed over as stored.
inline const float* GLMatrix(const TMat4& m) { return reinterpret_cast<const float*>(&m); }
inline const float* GLColor(const TColor& c) { return reinterpret_cast<const float*>(&c); }

}  // namespace LS50
