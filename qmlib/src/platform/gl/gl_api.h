#pragma once

// The one header through which the platform renderer reaches OpenGL. Only
// files of this folder (and the 3D effects) include it.
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

#include <cstdlib>
#include <cstring>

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

// The context is at least that OpenGL version or names the extension.
inline bool HasGLVersionOr(int major, int minor, const char* extension) {
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  if (version) {
    const int have = std::atoi(version);
    const char* dot = std::strchr(version, '.');
    const int haveMinor = dot ? std::atoi(dot + 1) : 0;
    if (have > major || (have == major && haveMinor >= minor)) return true;
  }
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  return all && std::strstr(all, extension);
}

// Fences are kept as void* in headers that do not include GL.
inline GLsync AsSync(void* fence) { return static_cast<GLsync>(fence); }

}  // namespace LS50
