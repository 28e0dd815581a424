// Fixture of the pixel tests of the draw front end: a 64x64 hidden window
// with the renderer made over its context.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "model3d/effect.h"
#include "platform/gl/renderer_impl.h"
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "render/vertex_set.h"
#include "support/gl_suite.h"

namespace LS50 {

constexpr int kW = 64, kH = 64;

class RendererGL : public test::TGLSuite<kW, kH> {
 protected:

  TRenderer* R() { return TRenderer::GetInstance(); }

  // Starts a frame over a background of one colour.
  void BeginFrame(const TColor& background) {
    ASSERT_TRUE(R()->BeginDraw());
    R()->FillRect(TRect(0, 0, kW - 1, kH - 1), background, boost::shared_ptr<TTexture>());
  }

  void Quad(float l, float t, float r, float b, TColor32 color) {
    TLitVert v[4];
    const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
    for (int i = 0; i < 4; ++i) {
      v[i].position = TVec3(xs[i], ys[i], 0.1f);
      v[i].color = color;
      v[i].uv = TVec2(i == 1 || i == 2 ? 1.0f : 0.0f, i >= 2 ? 1.0f : 0.0f);
    }
    R()->DrawVertices(6, TVertexSet(v, 4));
  }

  std::vector<uint32_t> Read(const TRect& rect) {
    std::vector<uint32_t> px;
    R()->GetPlatformRenderer()->ReadPixels(rect, px);
    return px;
  }
  uint32_t Pixel(int x, int y) { return Read(TRect(x, y, x + 1, y + 1))[0]; }

  // Bounding box of the pixels whose red channel is above 128.
  TRect RedBox() {
    std::vector<uint32_t> px = Read(TRect(0, 0, kW, kH));
    TRect box(kW, kH, -1, -1);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (TColor32(px[y * kW + x]).GetR() > 128) box = TRect(std::min(box.left, x), std::min(box.top, y),
                                                                std::max(box.right, x + 1), std::max(box.bottom, y + 1));
    return box;
  }

};


}  // namespace LS50
