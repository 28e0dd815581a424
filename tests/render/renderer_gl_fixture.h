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

  void Quad(float l, float t, float r, float b, TColor32 color, float z = 0.1f) {
    TLitVert v[4];
    const float xs[4] = {l, r, r, l}, ys[4] = {t, t, b, b};
    for (int i = 0; i < 4; ++i) {
      v[i].position = TVec3(xs[i], ys[i], z);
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

  // Small pictures of their own, each a different texture.
  std::vector<boost::shared_ptr<TSurfaceTexture>> MakePictures(int count) {
    std::vector<boost::shared_ptr<TSurfaceTexture>> pictures;
    for (int i = 0; i < count; ++i) {
      uint32_t px[16];
      for (int t = 0; t < 16; ++t)
        px[t] = TColor32(static_cast<uint8_t>(i * 12 + t * 9), static_cast<uint8_t>(255 - i * 11),
                         static_cast<uint8_t>(t * 16), static_cast<uint8_t>(t % 5 == 0 ? 0 : 96 + t * 10))
                    .value;
      pictures.push_back(TSurfaceTexture::Create(4, 4, true, 0, true, false));
      EXPECT_TRUE(pictures.back()->Upload(4, 4, px));
    }
    return pictures;
  }

  // A frame of quads, each with the next of the pictures in a stride that
  // changes texture at every quad; with drawEach a fill outside the target
  // after each quad ends its batch; with evenOnGrid the pictures of even
  // index are drawn at their own size (one texel to a pixel). The frame's
  // pixels and its draw calls.
  std::pair<std::vector<uint32_t>, long> DrawInterleaved(const std::vector<boost::shared_ptr<TSurfaceTexture>>& pictures,
                                                         int quads, bool drawEach, bool evenOnGrid = false) {
    TRenderer* r = R();
    BeginFrame(TColor(0.1f, 0.2f, 0.3f, 1));
    const long before = r->GetPlatformRenderer()->GetDrawCallCount();
    {
      T2dDrawGuard guard;
      boost::shared_ptr<T2dEffect> effect = r->GetDefault2dEffect();
      effect->SetFilteringMode(TBasicEffect::kFilterLinear);
      const int n = static_cast<int>(pictures.size());
      for (int i = 0; i < quads; ++i) {
        const int picture = (i * 7) % n;
        effect->SetTexture(pictures[picture]);
        const float x = static_cast<float>((i * 13) % 50), y = static_cast<float>((i * 29) % 50);
        const float size = evenOnGrid && picture % 2 == 0 ? 4.0f : 5.0f + static_cast<float>(i % 9);
        Quad(x, y, x + size, y + (evenOnGrid && picture % 2 == 0 ? size : size * 0.75f),
             i % 3 ? TColor32(255, 255, 255, 255) : TColor32(200, 120, 255, static_cast<uint8_t>(90 + i)));
        if (drawEach) r->FillRect(TRect(kW + 8, kH + 8, kW + 9, kH + 9), TColor(), boost::shared_ptr<TTexture>());
      }
      effect->SetTexture(boost::shared_ptr<TTexture>());
    }
    const long draws = r->GetPlatformRenderer()->GetDrawCallCount() - before;
    r->EndDraw(false);
    return std::make_pair(Read(TRect(0, 0, kW, kH)), draws);
  }

  int DifferingPixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    EXPECT_EQ(a.size(), b.size());
    int differing = 0;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i) differing += a[i] != b[i];
    return differing;
  }
};


}  // namespace LS50
