// A frame drawn by parts over the frame before is the frame drawn whole
// when what changed is turned: a beam swinging about its near end and a
// square spinning about its middle, both filtered, over a picture, by
// small and large steps. And when a draw differs between the passes of one
// frame, as one that reads a running clock does.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/gl/renderer_impl.h"
#include "platform/host/test_hooks.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "support/gl_suite.h"

namespace LS50 {
namespace {

constexpr int kW = 320, kH = 240;

class FramePartsGL : public test::TGLSuite<kW, kH> {
 protected:
  // A picture whose texels differ from their neighbours, so that a pixel
  // off by one shows.
  static TSurfaceTexturePtr Picture(int w, int h, int seed, bool fading) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const int alpha = fading ? 255 - 200 * x / w - (y % 3) * 10 : 255;
        px[static_cast<size_t>(y) * w + x] =
            TColor32(static_cast<uint8_t>(x * 7 + y * 3 + seed), static_cast<uint8_t>((x ^ y) * 5 + seed * 3),
                     static_cast<uint8_t>(y * 11 - x * 2), static_cast<uint8_t>(alpha))
                .value;
      }
    TSurfaceTexturePtr picture = TSurfaceTexture::Create(w, h, true, 0, true, false);
    EXPECT_TRUE(picture->Upload(w, h, px.data()));
    return picture;
  }

  // The frame with the beam and the square turned so far (degrees); its
  // pixels and how it was drawn (1: by parts).
  // The square's alpha in the first pass of a frame and in the passes
  // after it.
  std::vector<uint32_t> Frame(float beamDegrees, float squareDegrees, bool byParts, int* how,
                              float squareAlpha = 0.8f, float laterSquareAlpha = -1) {
    TRenderer* r = TRenderer::GetInstance();
    float alpha = squareAlpha;
    do {
      EXPECT_TRUE(r->BeginDraw(byParts));
      {
        T2dDrawGuard guard;
        mBackdrop->Draw(kW / 2.0f, kH / 2.0f, 1, 1, 0, 0);
        TDrawSpec beam(TVec2(40, 130), 1, 1, TDrawSpec::kUseCentre);
        beam.centre = TVec2(0, mBeam->GetHeight() / 2.0f);
        if (mBeamWholeQuad) {
          beam.flags |= TDrawSpec::kUseSourceRect;
          beam.sourceRect[0] = beam.sourceRect[1] = 0;
          beam.sourceRect[2] = static_cast<int>(mBeam->GetWidth());
          beam.sourceRect[3] = static_cast<int>(mBeam->GetHeight());
        }
        beam.matrix.Rotate(beamDegrees * 3.14159265f / 180.0f);
        mBeam->Draw(beam);
        (mGlassSquare ? mGlass : mSquare)->Draw(250, 70, alpha, 1, squareDegrees * 3.14159265f / 180.0f, 0);
      }
      r->EndDraw(false);
      if (laterSquareAlpha >= 0) alpha = laterSquareAlpha;
    } while (r->DrawsAgain());
    *how = host::LastFrameDrawnHow();
    std::vector<uint32_t> px;
    r->GetPlatformRenderer()->ReadPixels(TRect(0, 0, kW, kH), px);
    return px;
  }

  TSurfaceTexturePtr mBackdrop = Picture(kW, kH, 0, false);
  TSurfaceTexturePtr mBeam = Picture(190, 14, 40, true);
  TSurfaceTexturePtr mSquare = Picture(56, 56, 90, false);
  bool mBeamWholeQuad = false;  // drawn as its whole quad, not its outline
  // A square that blends, so that its alpha shows.
  TSurfaceTexturePtr mGlass = Picture(56, 56, 90, true);
  bool mGlassSquare = false;
};

TEST_F(FramePartsGL, TurnedPartsDrawnByPartsAreTheFrameDrawnWhole) {
  // Steps of a fifth of a degree (the title's beam at 60 frames a second)
  // to a quarter turn, through level and upright.
  const float beam[] = {-30, -29.8f, -29.6f, -20, -5, 0, 0.2f, 10, 33, 45, 45.3f, 70, 90, 91.5f, 120, 100, -15};
  std::vector<std::vector<uint32_t>> byParts;
  int parts = 0, how = 0;
  for (size_t i = 0; i < sizeof(beam) / sizeof(beam[0]); ++i) {
    byParts.push_back(Frame(beam[i], beam[i] * 3, true, &how));
    parts += how == 1;
  }
  // All but the first two (nothing shown before the first, which is not
  // kept for the second).
  EXPECT_GE(parts, static_cast<int>(byParts.size()) - 2);
  for (size_t i = 0; i < byParts.size(); ++i) {
    const std::vector<uint32_t> whole = Frame(beam[i], beam[i] * 3, false, &how);
    ASSERT_EQ(whole.size(), byParts[i].size());
    int differing = 0, first = -1;
    for (size_t p = 0; p < whole.size(); ++p)
      if (whole[p] != byParts[i][p]) {
        ++differing;
        if (first < 0) first = static_cast<int>(p);
      }
    EXPECT_EQ(0, differing) << "beam at " << beam[i] << " degrees; first at " << first % kW << ","
                            << first / kW;
  }
}

TEST_F(FramePartsGL, ADrawThatChangesBetweenPassesIsRightWhereverItLies) {
  struct TCase {
    const char* what;
    float shownAlpha, firstAlpha, laterAlpha;
    int how;  // 1: by parts, 2: whole after the recording
  } cases[] = {
      // The square fades anyway: its change stays in the parts filled.
      {"fading", 0.4f, 0.5f, 0.6f, 1},
      // The recording saw it as shown (only the beam moved): the frame
      // cannot keep what lies under it.
      {"still when recorded", 0.5f, 0.5f, 0.6f, 2},
  };
  int how = 0;
  mGlassSquare = true;
  for (const TCase& c : cases) {
    Frame(10, 0, true, &how, c.shownAlpha);
    const std::vector<uint32_t> shown = Frame(10, 0, true, &how, c.shownAlpha);
    const std::vector<uint32_t> drawn = Frame(12, 0, true, &how, c.firstAlpha, c.laterAlpha);
    EXPECT_EQ(c.how, how) << c.what;
    // The square's middle shows its new alpha (a whole pass after a pass
    // by parts once kept the parts' scissor).
    EXPECT_NE(shown[70 * kW + 250], drawn[70 * kW + 250]) << c.what;
    const std::vector<uint32_t> whole = Frame(12, 0, false, &how, c.laterAlpha);
    ASSERT_EQ(whole.size(), drawn.size());
    int differing = 0;
    for (size_t p = 0; p < whole.size(); ++p) differing += whole[p] != drawn[p];
    EXPECT_EQ(0, differing) << c.what;
  }
}

// A square faded out to nothing that turns (a glow waiting to show)
// changes no pixel: the frame is kept. Shown again, and faded out again, it
// is drawn by parts as the frame drawn whole shows it.
TEST_F(FramePartsGL, ASquareFadedOutToNothingKeepsTheFrameWhileItTurns) {
  int how = 0;
  Frame(10, 0, true, &how, 0.0f);
  Frame(10, 0, true, &how, 0.0f);
  Frame(10, 30, true, &how, 0.0f);
  EXPECT_EQ(0, how) << "turned while faded out";
  const struct {
    const char* what;
    float degrees, alpha;
    int how;  // 0: kept, 1: by parts
  } steps[] = {{"shown again", 40, 0.8f, 1}, {"faded out again", 50, 0.0f, 1}, {"turned while faded out", 60, 0.0f, 0}};
  for (const auto& step : steps) {
    const std::vector<uint32_t> drawn = Frame(10, step.degrees, true, &how, step.alpha);
    EXPECT_EQ(step.how, how) << step.what;
    const std::vector<uint32_t> whole = Frame(10, step.degrees, false, &how, step.alpha);
    ASSERT_EQ(whole.size(), drawn.size());
    int differing = 0;
    for (size_t p = 0; p < whole.size(); ++p) differing += whole[p] != drawn[p];
    EXPECT_EQ(0, differing) << step.what;
    // The next step is drawn over this one, drawn by parts again.
    Frame(10, step.degrees, true, &how, step.alpha);
    Frame(10, step.degrees, true, &how, step.alpha);
  }
}

// A square moving under a picture. Where the square's change lies under an
// opaque picture drawn the same in both frames, nothing changed on screen:
// the frame is kept. With a badge moving over the picture, the pass by
// parts leaves out the draws under the picture in the badge's parts (the
// backdrop and the square), and the frame is the frame drawn whole. A
// picture that lets them show through hides nothing, and a cover drawn
// otherwise in the filling pass than in the recording makes the frame
// whole.
TEST_F(FramePartsGL, DrawsAnOpaquePicturePaintsOverAreLeftOutOfTheParts) {
  struct TCase {
    const char* what;
    bool glass;         // the picture over the square lets it show
    float laterShift;   // the picture moves between the passes of a frame
    int copies;         // of the picture, in one batch
    bool badge;         // a badge over the picture moves with the square
    long sentPerFrame;  // batches the pass by parts sends
    int how;
  } cases[] = {
      {"opaque, over all that changed", false, 0, 1, false, 0, 0},
      {"opaque, under a change", false, 0, 1, true, 2, 1},
      {"see-through", true, 0, 1, true, 4, 1},
      {"opaque, moved in the filling pass", false, 3, 1, true, 0, 2},
      {"opaque, a quad of a batch", false, 0, 2, true, 2, 1},
  };
  TRenderer* r = TRenderer::GetInstance();
  TGLRenderer* gl = r->GetPlatformRenderer();
  for (const TCase& c : cases) {
    const TSurfaceTexturePtr cover = Picture(kW, kH, 5, c.glass);
    const auto frame = [&](float squareX, bool byParts, float coverX, float laterCoverX, int* how, long* sent) {
      const long before = gl->GetDrawCallCount();
      float x = coverX;
      do {
        EXPECT_TRUE(r->BeginDraw(byParts));
        {
          T2dDrawGuard guard;
          mBackdrop->Draw(kW / 2.0f, kH / 2.0f, 1, 1, 0, 0);
          mSquare->Draw(squareX, 120, 1, 1, 0, 0);
          for (int i = 0; i < c.copies; ++i) cover->Draw(x + 7 * i, kH / 2.0f + 5 * i, 1, 1, 0, 0);
          if (c.badge) mGlass->Draw(squareX, 40, 1, 1, 0, 0);
        }
        r->EndDraw(false);
        x = laterCoverX;
      } while (r->DrawsAgain());
      *how = host::LastFrameDrawnHow();
      *sent = gl->GetDrawCallCount() - before;
      std::vector<uint32_t> px;
      gl->ReadPixels(TRect(0, 0, kW, kH), px);
      return px;
    };
    const float x = kW / 2.0f, later = x + c.laterShift;
    int how = 0;
    long sent = 0;
    frame(100, true, x, x, &how, &sent);
    frame(100, true, x, x, &how, &sent);
    const std::vector<uint32_t> drawn = frame(140, true, x, later, &how, &sent);
    EXPECT_EQ(c.how, how) << c.what;
    if (c.how <= 1) {
      EXPECT_EQ(c.sentPerFrame, sent) << c.what;
    }
    const std::vector<uint32_t> whole = frame(140, false, later, later, &how, &sent);
    ASSERT_EQ(whole.size(), drawn.size());
    int differing = 0;
    for (size_t p = 0; p < whole.size(); ++p) differing += whole[p] != drawn[p];
    EXPECT_EQ(0, differing) << c.what;
  }
}

// A cone of light with clear margins, loaded from its file as the game's
// pictures are, is drawn as the outline of what shows: it shows what its
// whole quad shows at every angle (up to the rounding of the texture
// points, which the two quads' triangles interpolate apart), and drawn by
// parts as it swings it is the frame drawn whole.
TEST_F(FramePartsGL, APictureDrawnAsItsVisibleOutlineShowsWhatItsWholeQuadShows) {
  const int w = 190, h = 60;
  std::vector<uint32_t> px(static_cast<size_t>(w) * h, 0x00FFFFFFu);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (std::abs(y - h / 2) * w < (x + 4) * (h / 2 - 4))
        px[static_cast<size_t>(y) * w + x] =
            TColor32(static_cast<uint8_t>(200 + x % 50), static_cast<uint8_t>(120 + y * 2), 60,
                     static_cast<uint8_t>(250 - x - std::abs(y - h / 2)))
                .value;
  TSurfaceTexturePtr made = TSurfaceTexture::Create(w, h, true, 0, true, false);
  ASSERT_TRUE(made->Upload(w, h, px.data()));
  const std::string path = std::string("::") + QM_BINARY_DIR + "/fixtures/cone_" + std::to_string(::getpid()) + ".png";
  ASSERT_TRUE(made->Save(path.c_str(), 1.0f));
  mBeam = TSurfaceTexture::Get(str(path.c_str()), true);
  ASSERT_TRUE(mBeam);
  int how = 0, parts = 0;
  const float angles[] = {-30, -29.8f, -12, 0, 0.3f, 17, 45, 90, 135, 181, 250};
  std::vector<std::vector<uint32_t>> swung;
  for (float angle : angles) {
    swung.push_back(Frame(angle, 0, true, &how));
    parts += how == 1;
  }
  EXPECT_GE(parts, static_cast<int>(swung.size()) - 2);
  for (size_t i = 0; i < swung.size(); ++i) {
    const float angle = angles[i];
    const std::vector<uint32_t>& byParts = swung[i];
    const std::vector<uint32_t> outline = Frame(angle, 0, false, &how);
    mBeamWholeQuad = true;
    const std::vector<uint32_t> whole = Frame(angle, 0, false, &how);
    mBeamWholeQuad = false;
    ASSERT_EQ(whole.size(), outline.size());
    int apart = 0, beyondRounding = 0;
    for (size_t p = 0; p < whole.size(); ++p) {
      apart += byParts[p] != outline[p];
      for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((outline[p] >> shift) & 0xFFu), b = static_cast<int>((whole[p] >> shift) & 0xFFu);
        if (std::abs(a - b) > 1) {
          ++beyondRounding;
          break;
        }
      }
    }
    EXPECT_EQ(0, apart) << "by parts at " << angle << " degrees";
    EXPECT_EQ(0, beyondRounding) << "outline against the whole quad at " << angle << " degrees";
  }
  std::remove(path.c_str() + 2);
}

}  // namespace
}  // namespace LS50
