/*
 * Gives lights and materials their starting values and compares materials number by number.
 */
#include "render/render_types.h"

#include <cstring>

namespace LS50 {

TLight::TLight()
    : kind(0),
      diffuse(1, 1, 1, 0),
      specular(0, 0, 0, 0),
      ambient(0, 0, 0, 0),
      position(0, 0, 0),
      direction(0, 0, 1),
      range(0),
      constantAttenuation(0),
      linearAttenuation(0),
      quadraticAttenuation(0),
      falloff(0),
      cone(0),
      enabled(true) {
  const uint32_t largest = 0x5F7FFFFF;
  // Copies the bit pattern as it is; a plain assignment would convert the integer's numeric value
  // instead.
  std::memcpy(&range, &largest, sizeof range);
}

TMaterial::TMaterial()
    : diffuse(0, 0, 0, 0), ambient(0, 0, 0, 0), specular(0, 0, 0, 0), emission(0, 0, 0, 0), shininess(0) {}

bool operator==(const TMaterial& a, const TMaterial& b) {
  // Comparing floats rather than raw bytes makes 0 and -0 equal. The assertion stops the build if
  // a new field changes the size.
  float fa[17], fb[17];
  static_assert(sizeof(TMaterial) == sizeof fa, "TMaterial is seventeen floats");
  std::memcpy(fa, &a, sizeof fa);
  std::memcpy(fb, &b, sizeof fb);
  for (int i = 0; i < 17; ++i)
    if (!(fa[i] == fb[i])) return false;  // a NaN is never equal
  return true;
}

}  // namespace LS50
