// A video window's picture on a real OpenGL context: centred at its size or
// stretched over the window, with the generated movie's colours.
#include <gtest/gtest.h>

#include <vector>

#include "audio/video_window.h"
#include "platform/gl/renderer_impl.h"
#include "render/renderer.h"
#include "support/gl_suite.h"
#include "ui/modal_window.h"
#include "video_test_util.h"

namespace LS50 {
namespace {

constexpr int kW = 256, kH = 192;

class VideoWindowGL : public test::TGLSuite<kW, kH> {
 protected:
  TRenderer* R() { return TRenderer::GetInstance(); }
  TColor32 Pixel(int x, int y) {
    std::vector<uint32_t> px;
    // Reads a rectangle one pixel wide and high, so right and bottom are exclusive here.
    R()->GetPlatformRenderer()->ReadPixels(TRect(x, y, x + 1, y + 1), px);
    return TColor32(px[0]);
  }
  // Draws the window's first picture over a black frame.
  void DrawFirstPicture(TVideoWindow& window) {
    // A fatal check in this helper leaves only the helper; the calling test goes on.
    ASSERT_TRUE(window.HasMovie());
    // No clock runs here, so the timer is called by hand, at most three times and no further once
    // it returns false.
    for (int i = 0; i < 3 && window.OnTimer(); ++i) {
    }
    ASSERT_TRUE(R()->BeginDraw());
    R()->FillRect(TRect(0, 0, kW - 1, kH - 1), TColor(0, 0, 0, 1), boost::shared_ptr<TTexture>());
    window.Draw();
    R()->EndDraw(false);
  }
  void ExpectNear(TColor32 p, const videotest::TProbe& probe) {
    EXPECT_NEAR(int(p.GetR()), probe.r, 12) << probe.name;
    EXPECT_NEAR(int(p.GetG()), probe.g, 12) << probe.name;
    EXPECT_NEAR(int(p.GetB()), probe.b, 12) << probe.name;
  }
};


struct TDrawCase {
  const char* name;
  bool stretched;
  float left, top, scaleX, scaleY;  // where the 160x120 picture lands
};

TEST_F(VideoWindowGL, CentredAtItsSizeOrStretchedOverTheWindow) {
  // Centred, the margins are (256 - 160) / 2 = 48 and (192 - 120) / 2 = 36. Stretched, both scales
  // are 1.6. The red probe at (40, 15) is therefore read at (88, 51) in the first case and at (64,
  // 24) in the second.
  const TDrawCase cases[] = {
      {"centred", false, 48, 36, 1, 1},
      {"stretched", true, 0, 0, kW / 160.0f, kH / 120.0f},
  };
  for (const TDrawCase& c : cases) {
    SCOPED_TRACE(c.name);
    TModalWindow layer;
    TVideoWindow* window = new TVideoWindow;
    layer.AddChild(window, false);
    window->SetSize(kW, kH);
    window->Open(videotest::Fixture("shapes.ogv").c_str(), c.stretched);
    DrawFirstPicture(*window);
    videotest::TProbe probes[4];
    videotest::QuarterProbes(160, 120, probes);
    for (const videotest::TProbe& p : probes)
      ExpectNear(Pixel(int(c.left + p.x * c.scaleX), int(c.top + p.y * c.scaleY)), p);
    if (!c.stretched) {
      // The point (20, 20) lies left of 48 and above 36, so the black fill must still show there.
      const TColor32 outside = Pixel(20, 20);
      EXPECT_EQ(outside.GetR() + outside.GetG() + outside.GetB(), 0u);
    }
  }
}

}  // namespace
}  // namespace LS50
