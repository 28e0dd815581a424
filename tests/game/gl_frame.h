#pragma once
// Pictures for GL tests, and reading back what they drew: one pixel as 0xRRGGBB, or the whole
// frame as a PNG in the build folder, to look at.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/renderer_impl.h"
#include "render/image_codec.h"
#include "render/renderer.h"

namespace gl_frame {

// A w by h picture, of one colour in the columns x0 to x1 and clear beside them.
inline LS50::TTexturePtr Band(int w, int h, int x0, int x1, uint32_t argb) {
  LS50::TTexturePtr texture = LS50::TTexture::Create(w, h, true, 2);
  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (texture->Lock(&pixels, &pitch, LS50::TTexture::kLockWrite)) {
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) pixels[y * pitch + x] = x >= x0 && x < x1 ? argb : 0;
    texture->Unlock();
  }
  return texture;
}

// A w by h picture of one colour.
inline LS50::TTexturePtr Solid(int w, int h, uint32_t argb) { return Band(w, h, 0, w, argb); }

inline uint32_t Pixel(int x, int y) {
  std::vector<uint32_t> px;
  LS50::TRenderer::GetInstance()->GetPlatformRenderer()->ReadPixels(LS50::TRect(x, y, x + 1, y + 1), px);
  const LS50::TColor32 c(px[0]);
  return uint32_t(c.GetR()) << 16 | uint32_t(c.GetG()) << 8 | c.GetB();
}

inline void Save(const char* name, int w, int h) {
  std::vector<uint32_t> px;
  LS50::TRenderer::GetInstance()->GetPlatformRenderer()->ReadPixels(LS50::TRect(0, 0, w, h), px);
  LS50::SavePngImage((std::string("::") + QM_BINARY_DIR + "/" + name).c_str(), px.data(), w, h, w * 4);
}

}  // namespace gl_frame
