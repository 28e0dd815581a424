// Pixel tests of the draw front end and the OpenGL back end on a real
// context (Mesa llvmpipe through SDL's offscreen driver).
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "core/services/platform.h"
#include "platform/display.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_texture_data.h"
#include "render/draw_cache.h"
#include "renderer_gl_fixture.h"

namespace LS50 {
namespace {


struct TBlendCase {
  int mode;
  float r, g, b;  // expected colour over the background, 0..1
};

class RendererBlend : public RendererGL, public ::testing::WithParamInterface<TBlendCase> {};

// Source (0.8, 0.4, 0.2) at alpha 0.5 over the background (0.25, 0.5, 0.75).
TEST_P(RendererBlend, EveryModeOfTheTableOverAKnownBackground) {
  const TBlendCase& c = GetParam();
  BeginFrame(TColor(0.25f, 0.5f, 0.75f, 1.0f));
  {
    T2dDrawGuard guard;
    ASSERT_TRUE(guard.IsActive());
    R()->GetDefault2dEffect()->SetTexture(boost::shared_ptr<TTexture>());
    R()->GetDefault2dEffect()->SetBlendMode(c.mode);
    Quad(8, 8, 24, 24, TColor32(204, 102, 51, 128));
  }
  R()->EndDraw(false);
  const TColor32 p(Pixel(16, 16));
  EXPECT_NEAR(p.GetR(), c.r * 255, 2.5) << "mode " << c.mode;
  EXPECT_NEAR(p.GetG(), c.g * 255, 2.5) << "mode " << c.mode;
  EXPECT_NEAR(p.GetB(), c.b * 255, 2.5) << "mode " << c.mode;
  const TColor32 outside(Pixel(40, 40));
  EXPECT_NEAR(outside.GetR(), 64, 1);
}

const float kA = 128.0f / 255.0f;
INSTANTIATE_TEST_SUITE_P(
    Modes, RendererBlend,
    ::testing::Values(TBlendCase{0, 0.8f * kA + 0.25f * (1 - kA), 0.4f * kA + 0.5f * (1 - kA), 0.2f * kA + 0.75f * (1 - kA)},
                      TBlendCase{1, 0.8f, 0.4f, 0.2f},
                      TBlendCase{2, std::min(1.0f, 0.8f * kA + 0.25f), 0.4f * kA + 0.5f, std::min(1.0f, 0.2f * kA + 0.75f)},
                      TBlendCase{3, 0.25f * 0.2f, 0.5f * 0.6f, 0.75f * 0.8f},
                      TBlendCase{4, 0.25f * 0.8f, 0.5f * 0.4f, 0.75f * 0.2f},
                      TBlendCase{5, 0.8f, 0.4f, 0.2f},
                      TBlendCase{6, 0.8f * kA + 0.25f * (1 - kA), 0.4f * kA + 0.5f * (1 - kA), 0.2f * kA + 0.75f * (1 - kA)}),
    [](const ::testing::TestParamInfo<TBlendCase>& info) { return "mode" + std::to_string(info.param.mode); });

struct TFillCase {
  TRect rect;
  TRect expected;  // box of filled pixels
};

class RendererFill : public RendererGL, public ::testing::WithParamInterface<TFillCase> {};

TEST_P(RendererFill, FillIncludesRightAndBottomEdges) {
  BeginFrame(TColor(0, 0, 0, 1));
  {
    T2dDrawGuard guard;
    R()->FillRect(GetParam().rect, TColor(1, 0, 0, 1), boost::shared_ptr<TTexture>());
  }
  R()->EndDraw(false);
  EXPECT_EQ(RedBox(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rects, RendererFill,
                         ::testing::Values(TFillCase{TRect(5, 7, 5, 7), TRect(5, 7, 6, 8)},
                                           TFillCase{TRect(0, 0, 0, 0), TRect(0, 0, 1, 1)},
                                           TFillCase{TRect(60, 61, 70, 70), TRect(60, 61, 64, 64)},
                                           TFillCase{TRect(-5, -5, 2, 3), TRect(0, 0, 3, 4)},
                                           TFillCase{TRect(0, 0, kW - 1, kH - 1), TRect(0, 0, kW, kH)},
                                           TFillCase{TRect(-5, -5, 70, 70), TRect(0, 0, kW, kH)}),
                         [](const ::testing::TestParamInfo<TFillCase>& info) { return std::to_string(info.index); });

// A fill of the whole target takes another way through OpenGL than a
// smaller one: both must leave the same pixels, and both keep to the clip.
TEST_F(RendererGL, WholeAndPartFillsLeaveTheSameColoursInsideTheClip) {
  for (int i = 0; i <= 1000; i += 37) {
    const float v = static_cast<float>(i) / 1000.0f;
    const TColor color(v, 1.0f - v, v * v, 0.25f + v * 0.5f);
    uint32_t whole = 0, part = 0;
    for (bool all : {true, false}) {
      BeginFrame(TColor(0, 0, 0, 1));
      {
        T2dDrawGuard guard;
        R()->FillRect(all ? TRect(0, 0, kW - 1, kH - 1) : TRect(0, 0, kW - 2, kH - 1), color,
                      boost::shared_ptr<TTexture>());
      }
      R()->EndDraw(false);
      (all ? whole : part) = Pixel(3, 3);
    }
    EXPECT_EQ(whole, part) << "colour " << v;
  }
  BeginFrame(TColor(0, 0, 0, 1));
  R()->PushClipRect(TRect(10, 12, 20, 30));
  {
    T2dDrawGuard guard;
    R()->FillRect(TRect(0, 0, kW - 1, kH - 1), TColor(1, 0, 0, 1), boost::shared_ptr<TTexture>());
  }
  R()->PopClipRect();
  R()->EndDraw(false);
  EXPECT_EQ(RedBox(), TRect(10, 12, 20, 30));
}

struct TCutCase {
  const char* name;
  TRect clip;
  TRect viewport;
  TRect quad;
  TRect expected;
};

class RendererCut : public RendererGL, public ::testing::WithParamInterface<TCutCase> {};

TEST_P(RendererCut, ClipAndViewportStacksCutWhereTheyShould) {
  const TCutCase& c = GetParam();
  BeginFrame(TColor(0, 0, 0, 1));
  R()->PushClipRect(c.clip);
  R()->PushViewport(c.viewport);
  {
    T2dDrawGuard guard;
    R()->GetDefault2dEffect()->SetTexture(boost::shared_ptr<TTexture>());
    Quad(c.quad.left, c.quad.top, c.quad.right, c.quad.bottom, TColor32(255, 0, 0, 255));
  }
  R()->PopViewport();
  R()->PopClipRect();
  R()->EndDraw(false);
  EXPECT_EQ(RedBox(), c.expected) << c.name;
  EXPECT_EQ(R()->GetClipRect(), TRect(0, 0, kW, kH));
  EXPECT_EQ(R()->GetViewport(), TRect(0, 0, kW, kH));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RendererCut,
    ::testing::Values(TCutCase{"clip", TRect(10, 12, 20, 30), TRect(0, 0, kW, kH), TRect(0, 0, kW, kH), TRect(10, 12, 20, 30)},
                      TCutCase{"viewport", TRect(0, 0, kW, kH), TRect(30, 20, 50, 40), TRect(0, 0, 5, 6), TRect(30, 20, 35, 26)},
                      TCutCase{"both", TRect(0, 0, 33, 23), TRect(30, 20, 50, 40), TRect(0, 0, 5, 6), TRect(30, 20, 33, 23)},
                      TCutCase{"viewport_past_the_edges", TRect(0, 0, kW, kH), TRect(-10, -10, kW + 10, kH + 10),
                               TRect(10, 10, 20, 20), TRect(0, 0, 10, 10)}),
    [](const ::testing::TestParamInfo<TCutCase>& info) { return std::string(info.param.name); });

TEST_F(RendererGL, PoppingTheLastEntryLeavesTheStacks) {
  R()->PopClipRect();
  R()->PopViewport();
  EXPECT_EQ(R()->GetClipRect(), TRect(0, 0, kW, kH));
  EXPECT_EQ(R()->GetViewport(), TRect(0, 0, kW, kH));
}

TEST_F(RendererGL, RenderTargetHoldsTheTopOfThePictureInRowZero) {
  boost::shared_ptr<TSurfaceTexture> target = TSurfaceTexture::Create(16, 16, true, 1, true, true);
  ASSERT_TRUE(target);
  ASSERT_TRUE(R()->BeginRenderTarget(target));
  {
    T2dDrawGuard guard;
    R()->GetDefault2dEffect()->SetTexture(boost::shared_ptr<TTexture>());
    Quad(0, 0, 16, 1, TColor32(255, 0, 0, 255));
    R()->FillRect(TRect(3, 5, 3, 5), TColor(0, 1, 0, 1), boost::shared_ptr<TTexture>());
  }
  R()->EndRenderTarget();
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(target->Lock(&px, &pitch, TTextureData::kLockRead));
  EXPECT_EQ(px[0], 0xFFFF0000u);
  EXPECT_EQ(px[15], 0xFFFF0000u);
  EXPECT_EQ(px[pitch], 0u);
  EXPECT_EQ(px[5 * pitch + 3], 0xFF00FF00u);
  EXPECT_EQ(px[5 * pitch + 4], 0u);
  target->Unlock();
  EXPECT_EQ(R()->GetViewport(), TRect(0, 0, kW, kH));
}

// The flip of render targets that the setting "macfliprendertarget" asks
// for, read once by the renderer the suite makes.
class RendererGLFlippedTargets : public RendererGL {
 protected:
  static void SetUpTestSuite() {
    TPlatform::SetSetting("macfliprendertarget", "1");
    RendererGL::SetUpTestSuite();
  }
  static void TearDownTestSuite() {
    RendererGL::TearDownTestSuite();
    TPlatform::SetSetting("macfliprendertarget", "0");
  }
};

// Storage padded to powers of two (12 rows in 16): the picture's own rows
// are turned, so its top row lands on its last row, not in the padding.
TEST_F(RendererGLFlippedTargets, FlipTurnsThePicturesRowsNotThePadding) {
  const TTextureQuirks saved = GetTextureQuirks();
  TTextureQuirks padded = saved;
  padded.powerOfTwo = true;
  SetTextureQuirks(padded);
  boost::shared_ptr<TSurfaceTexture> target = TSurfaceTexture::Create(12, 12, true, 1, true, true);
  SetTextureQuirks(saved);
  ASSERT_TRUE(target);
  ASSERT_TRUE(R()->BeginRenderTarget(target));
  {
    T2dDrawGuard guard;
    R()->GetDefault2dEffect()->SetTexture(boost::shared_ptr<TTexture>());
    Quad(0, 0, 12, 1, TColor32(255, 0, 0, 255));
  }
  R()->EndRenderTarget();
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(target->Lock(&px, &pitch, TTextureData::kLockRead));
  ASSERT_EQ(pitch, 16);
  EXPECT_EQ(px[11 * pitch], 0xFFFF0000u);
  EXPECT_EQ(px[11 * pitch + 11], 0xFFFF0000u);
  EXPECT_EQ(px[0], 0u);
  EXPECT_EQ(px[15 * pitch], 0u);
  target->Unlock();
}

TEST_F(RendererGL, AlphaTestPassesAtItsThreshold) {
  BeginFrame(TColor(0, 0, 0, 1));
  {
    T2dDrawGuard guard;
    TGLRenderer* gl = R()->GetPlatformRenderer();
    gl->SetTexture(boost::shared_ptr<TTexture>());
    gl->SetBlendMode(TEffect::kBlendOpaque);
    gl->SetAlphaTest(128);
    TLitVert v[4];
    for (int pass = 0; pass < 2; ++pass) {
      const float x = pass * 10.0f;
      const float xs[4] = {x, x + 8, x + 8, x}, ys[4] = {0, 0, 8, 8};
      for (int i = 0; i < 4; ++i) {
        v[i].position = TVec3(xs[i], ys[i], 0.1f);
        v[i].color = TColor32(255, 0, 0, pass == 0 ? 127 : 128);
      }
      gl->DrawVertices(6, TVertexSet(v, 4));
    }
    gl->SetAlphaTest(0);
  }
  R()->EndDraw(false);
  EXPECT_EQ(TColor32(Pixel(4, 4)).GetR(), 0u);
  EXPECT_EQ(TColor32(Pixel(14, 4)).GetR(), 255u);
}

TEST_F(RendererGL, EffectChainDrawsTheVerticesOncePerPass) {
  boost::shared_ptr<T2dEffect> first = R()->GetDefault2dEffect();
  boost::shared_ptr<T2dEffect> second = T2dEffect::Create();
  second->SetBlendMode(TEffect::kBlendAdditiveAlpha);
  BeginFrame(TColor(0, 0, 0, 1));
  {
    T2dDrawGuard guard;
    first->SetTexture(boost::shared_ptr<TTexture>());
    first->SetBlendMode(TEffect::kBlendAdditiveAlpha);
    first->SetNextEffect(second);
    Quad(0, 0, 8, 8, TColor32(64, 0, 0, 255));
    first->SetNextEffect(boost::shared_ptr<TEffect>());
    Quad(10, 0, 18, 8, TColor32(64, 0, 0, 255));
  }
  R()->EndDraw(false);
  EXPECT_NEAR(TColor32(Pixel(4, 4)).GetR(), 128, 1);
  EXPECT_NEAR(TColor32(Pixel(14, 4)).GetR(), 64, 1);
}

// Repeated draws of one effect skip putting its state into the platform
// again: a state changed beneath it, or by it, must still be applied.
TEST_F(RendererGL, AnEffectIsAppliedAgainWhenItsStateWasChangedBeneathItOrByIt) {
  const TColor32 source(204, 102, 51, 128);
  BeginFrame(TColor(0.25f, 0.5f, 0.75f, 1.0f));
  {
    T2dDrawGuard guard;
    boost::shared_ptr<T2dEffect> effect = R()->GetDefault2dEffect();
    effect->SetTexture(boost::shared_ptr<TTexture>());
    effect->SetBlendMode(TEffect::kBlendNormal);
    Quad(0, 0, 8, 8, source);
    // Draws the pending quad.
    R()->FillRect(TRect(60, 60, 61, 61), TColor(0, 0, 0, 1), boost::shared_ptr<TTexture>());
    TGLRenderer* gl = R()->GetPlatformRenderer();
    gl->SetBlendMode(TEffect::kBlendAdditiveAlpha);
    TLitVert v[4];
    const float xs[4] = {10, 18, 18, 10}, ys[4] = {0, 0, 8, 8};
    for (int i = 0; i < 4; ++i) {
      v[i].position = TVec3(xs[i], ys[i], 0.1f);
      v[i].color = source;
    }
    gl->DrawVertices(6, TVertexSet(v, 4));
    Quad(20, 0, 28, 8, source);
    effect->SetBlendMode(TEffect::kBlendAdditiveAlpha);
    Quad(30, 0, 38, 8, source);
    effect->SetBlendMode(TEffect::kBlendNormal);
  }
  R()->EndDraw(false);
  const float a = 128.0f / 255.0f;
  const float normal[3] = {0.8f * a + 0.25f * (1 - a), 0.4f * a + 0.5f * (1 - a), 0.2f * a + 0.75f * (1 - a)};
  const float additive[3] = {std::min(1.0f, 0.8f * a + 0.25f), 0.4f * a + 0.5f, std::min(1.0f, 0.2f * a + 0.75f)};
  const struct {
    int x;
    const float* want;
  } quads[4] = {{4, normal}, {14, additive}, {24, normal}, {34, additive}};
  for (const auto& q : quads) {
    const TColor32 p(Pixel(q.x, 4));
    EXPECT_NEAR(p.GetR(), q.want[0] * 255, 2.5) << "quad at " << q.x;
    EXPECT_NEAR(p.GetG(), q.want[1] * 255, 2.5) << "quad at " << q.x;
    EXPECT_NEAR(p.GetB(), q.want[2] * 255, 2.5) << "quad at " << q.x;
  }
}

TEST_F(RendererGL, TexturedQuadShowsTheImageUpright) {
  boost::shared_ptr<TSurfaceTexture> texture = TSurfaceTexture::Create(2, 2, true, 0, true, false);
  const uint32_t pixels[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};
  ASSERT_TRUE(texture->Upload(2, 2, pixels));
  BeginFrame(TColor(0, 0, 0, 1));
  {
    T2dDrawGuard guard;
    R()->GetDefault2dEffect()->SetTexture(texture);
    R()->GetDefault2dEffect()->SetFilteringMode(TBasicEffect::kFilterNearest);
    Quad(0, 0, 4, 4, TColor32(255, 255, 255, 255));
    R()->GetDefault2dEffect()->SetTexture(boost::shared_ptr<TTexture>());
  }
  R()->EndDraw(false);
  EXPECT_EQ(Pixel(0, 0) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(Pixel(3, 0) & 0xFFFFFFu, 0x00FF00u);
  EXPECT_EQ(Pixel(0, 3) & 0xFFFFFFu, 0x0000FFu);
  EXPECT_EQ(Pixel(3, 3) & 0xFFFFFFu, 0xFFFFFFu);
}

// White batches may skip the colour multiply; tinted ones between them must
// still get it, whichever order the draws come in.
TEST_F(RendererGL, WhiteAndTintedTexturedDrawsEachKeepTheirColours) {
  const uint32_t pixels[4] = {0xFFC08040u, 0xFF20A0E0u, 0xFF6010F0u, 0xFFFFFFFFu};
  boost::shared_ptr<TSurfaceTexture> a = TSurfaceTexture::Create(2, 2, true, 0, true, false);
  boost::shared_ptr<TSurfaceTexture> b = TSurfaceTexture::Create(2, 2, true, 0, true, false);
  ASSERT_TRUE(a->Upload(2, 2, pixels));
  ASSERT_TRUE(b->Upload(2, 2, pixels));
  const TColor32 white(255, 255, 255, 255), tint(128, 64, 255, 255);
  BeginFrame(TColor(0, 0, 0, 1));
  {
    T2dDrawGuard guard;
    boost::shared_ptr<T2dEffect> effect = R()->GetDefault2dEffect();
    effect->SetFilteringMode(TBasicEffect::kFilterNearest);
    for (int i = 0; i < 4; ++i) {
      // Alternate textures so each quad is a draw of its own.
      effect->SetTexture(i % 2 ? b : a);
      const float x = static_cast<float>(i * 4);
      Quad(x, 0, x + 2, 2, i == 1 || i == 2 ? tint : white);
    }
    effect->SetTexture(boost::shared_ptr<TTexture>());
  }
  R()->EndDraw(false);
  for (int i = 0; i < 4; ++i) {
    const TColor32 color = i == 1 || i == 2 ? tint : white;
    for (int texel = 0; texel < 4; ++texel) {
      SCOPED_TRACE(testing::Message() << "quad " << i << " texel " << texel);
      const TColor32 want(pixels[texel]), got(Pixel(i * 4 + texel % 2, texel / 2));
      EXPECT_NEAR(got.GetR(), want.GetR() * color.GetR() / 255, 1);
      EXPECT_NEAR(got.GetG(), want.GetG() * color.GetG() / 255, 1);
      EXPECT_NEAR(got.GetB(), want.GetB() * color.GetB() / 255, 1);
    }
  }
}

// Sprites of many pictures interleaved, tinted, scaled (filtered) and
// overlapping under blending: drawn as they come (batches sharing texture
// units) they leave the very pixels that one draw per sprite leaves, in
// fewer draws.
TEST_F(RendererGL, InterleavedPicturesShareDrawsAndLeaveTheSamePixels) {
  const auto pictures = MakePictures(20);  // more than one batch's units
  const auto each = DrawInterleaved(pictures, 60, true);
  // The first frame of many texture changes asks for the batches' program,
  // the next has it.
  const auto asking = DrawInterleaved(pictures, 60, false);
  const auto batched = DrawInterleaved(pictures, 60, false);
  EXPECT_EQ(each.second, 60);
  if (R()->GetPlatformRenderer()->HasBatchProgram())
    EXPECT_LT(batched.second, 10);
  else
    EXPECT_EQ(batched.second, asking.second) << "one texture per batch";
  EXPECT_EQ(DifferingPixels(each.first, asking.first), 0);
  EXPECT_EQ(DifferingPixels(each.first, batched.first), 0);
}

// Its compile costs the software driver megabytes: a screen of a few
// pictures goes on with one texture per batch.
TEST_F(RendererGL, OnlyAFrameOfManyTextureChangesMakesTheBatchesProgram) {
  const auto pictures = MakePictures(8);
  for (int frame = 0; frame < 3; ++frame) {
    const auto few = DrawInterleaved(pictures, 16, false);
    // One texture per batch (the first quad joins the background's batch).
    EXPECT_GE(few.second, 15) << "frame " << frame;
  }
  EXPECT_FALSE(R()->GetPlatformRenderer()->HasBatchProgram());
  DrawInterleaved(pictures, 64, false);
  const auto many = DrawInterleaved(pictures, 64, false);
  if (!R()->GetPlatformRenderer()->HasBatchProgram()) GTEST_SKIP() << "the context cannot index samplers";
  EXPECT_LT(many.second, 10);
}

// The driver compiles the batches' program for each combination of what
// its units hold: a batch over a few pictures empties the units an earlier
// batch over more left holding theirs.
TEST_F(RendererGL, ABatchOverFewPicturesLeavesTheOtherUnitsEmpty) {
  const auto pictures = MakePictures(20);
  DrawInterleaved(pictures, 60, false);  // asks for the batches' program
  DrawInterleaved(pictures, 60, false);
  if (!R()->GetPlatformRenderer()->HasBatchProgram()) GTEST_SKIP() << "the context cannot index samplers";
  const std::vector<boost::shared_ptr<TSurfaceTexture>> few(pictures.begin(), pictures.begin() + 3);
  const auto each = DrawInterleaved(few, 30, true);
  const auto batched = DrawInterleaved(few, 30, false);
  EXPECT_LE(batched.second, 2);
  EXPECT_EQ(DifferingPixels(each.first, batched.first), 0);
  int holding = 0;
  for (int unit = 0; unit < TDrawCache::kMaxUnits; ++unit) {
    glActiveTexture(GL_TEXTURE0 + unit);
    GLint name = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &name);
    holding += name != 0;
  }
  glActiveTexture(GL_TEXTURE0);
  EXPECT_EQ(holding, 3);
}

// A picture laid one texel to a pixel reads each texel alone: the renderer
// samples it nearest, the cheaper read of the same pixels. Moved half a
// pixel, enlarged, or in one batch with such a draw, it stays filtered.
TEST_F(RendererGL, PicturesOnThePixelGridSampleNearestAndOthersStayFiltered) {
  // Neighbouring texels far apart, so that any filtering shows.
  uint32_t texels[16];
  for (uint32_t i = 0; i < 16; ++i) texels[i] = (i + i / 4) % 2 ? 0xFFFFFFFFu : 0xFF000000u | (i * 0x0F0A05u);
  boost::shared_ptr<TSurfaceTexture> texture = TSurfaceTexture::Create(4, 4, true, 0, true, false);
  ASSERT_TRUE(texture->Upload(4, 4, texels));
  const auto minFilter = [&] {
    TGLTextureData::BindTexture2D(TGLTextureData::FromTexture(texture)->GetGLName());
    GLint filter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &filter);
    TGLTextureData::BindTexture2D(0);
    return filter;
  };
  const auto draw = [&](std::initializer_list<TRect> quads, const float offset) {
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      R()->GetDefault2dEffect()->SetTexture(texture);
      R()->GetDefault2dEffect()->SetFilteringMode(TBasicEffect::kFilterLinear);
      for (const TRect& q : quads)
        Quad(static_cast<float>(q.left) + offset, static_cast<float>(q.top), static_cast<float>(q.right) + offset,
             static_cast<float>(q.bottom), TColor32(255, 255, 255, 255));
      R()->GetDefault2dEffect()->SetTexture(boost::shared_ptr<TTexture>());
    }
    R()->EndDraw(false);
  };
  // Whether the 4 x 4 pixels at (x, y) are the texels, mirrored or not.
  const auto showsTexels = [&](int x, int y, bool mirrored) {
    for (int row = 0; row < 4; ++row)
      for (int col = 0; col < 4; ++col)
        if ((Pixel(x + col, y + row) & 0xFFFFFFu) != (texels[row * 4 + (mirrored ? 3 - col : col)] & 0xFFFFFFu))
          return false;
    return true;
  };
  struct TCase {
    const char* what;
    TRect quad;
    float offset;
    bool onGrid, mirrored;
  };
  const TCase cases[] = {
      {"one to one", TRect(10, 10, 14, 14), 0, true, false},
      {"mirrored", TRect(14, 10, 10, 14), 0, true, true},
      {"half a pixel off", TRect(10, 10, 14, 14), 0.5f, false, false},
      {"enlarged", TRect(10, 10, 18, 18), 0, false, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    draw({c.quad}, c.offset);
    EXPECT_EQ(minFilter(), c.onGrid ? GL_NEAREST : GL_LINEAR);
    EXPECT_EQ(showsTexels(10, 10, c.mirrored), c.onGrid);
  }
  // One batch, one texture, one enlarged draw: filtered, and the texel
  // centres still read their texels alone.
  draw({TRect(10, 10, 14, 14), TRect(20, 10, 28, 18)}, 0);
  EXPECT_EQ(minFilter(), GL_LINEAR);
  EXPECT_TRUE(showsTexels(10, 10, false));
}

// In a batch over many textures each unit is judged by its own draws: the
// enlarged pictures stay filtered beside those sampled nearest.
TEST_F(RendererGL, ABatchOfManyTexturesSamplesNearestOnlyThePicturesOnThePixelGrid) {
  const auto pictures = MakePictures(20);
  const auto each = DrawInterleaved(pictures, 60, true, true);
  DrawInterleaved(pictures, 60, false, true);  // asks for the batches' program
  const auto batched = DrawInterleaved(pictures, 60, false, true);
  if (!R()->GetPlatformRenderer()->HasBatchProgram()) GTEST_SKIP() << "the context cannot index samplers";
  EXPECT_LT(batched.second, 10);
  EXPECT_EQ(DifferingPixels(each.first, batched.first), 0);
}

// The display's depth is cleared only when a frame first tests against it:
// the second frame's farther quad shows, though the first frame left a
// nearer depth there, and within a frame the test still hides what is
// behind.
TEST_F(RendererGL, AFrameThatTestsDepthStartsFromAClearedDepth) {
  boost::shared_ptr<T2dEffect> effect = R()->GetDefault2dEffect();
  const auto depthQuad = [&](float l, float t, float r, float b, float z, TColor32 color) {
    Quad(l, t, r, b, color, z);
  };
  const TColor32 red(255, 0, 0, 255), green(0, 255, 0, 255), blue(0, 0, 255, 255);
  for (int frame = 0; frame < 2; ++frame) {
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      effect->SetTexture(boost::shared_ptr<TTexture>());
      effect->SetDepthTest(true);
      effect->SetDepthWrite(true);
      if (frame == 0) {
        depthQuad(8, 8, 24, 24, 0.1f, red);
      } else {
        depthQuad(8, 8, 24, 24, 0.5f, green);
        depthQuad(32, 32, 48, 48, 0.1f, blue);
        depthQuad(32, 32, 48, 48, 0.5f, green);
      }
    }
    effect->SetDepthTest(false);
    effect->SetDepthWrite(false);
    R()->EndDraw(false);
  }
  EXPECT_EQ(TColor32(Pixel(16, 16)).GetG(), 255);
  EXPECT_EQ(TColor32(Pixel(40, 40)).GetB(), 255);
  EXPECT_EQ(TColor32(Pixel(40, 40)).GetG(), 0);
}

// The clear a frame starts with (the window manager makes one at every
// frame) waits for a draw that tests depth: in a frame of pictures it would
// have the software rasteriser clear and store every tile of the display.
// A clear while the test is on clears at once.
TEST_F(RendererGL, AClearOfTheDisplaysDepthWaitsForADrawThatTestsIt) {
  boost::shared_ptr<T2dEffect> effect = R()->GetDefault2dEffect();
  const auto depthAt = [](int x, int y) {
    float depth = -1;
    glReadPixels(x, kH - 1 - y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &depth);
    return depth;
  };
  const TColor32 red(255, 0, 0, 255), green(0, 255, 0, 255);
  for (int frame = 0; frame < 3; ++frame) {
    BeginFrame(TColor(0, 0, 0, 1));
    R()->Clear(1.0f);
    {
      T2dDrawGuard guard;
      effect->SetTexture(boost::shared_ptr<TTexture>());
      const bool depth = frame != 1;
      effect->SetDepthTest(depth);
      effect->SetDepthWrite(depth);
      Quad(8, 8, 24, 24, red, 0.1f);
      if (frame == 2) {
        R()->Clear(1.0f);
        Quad(8, 8, 24, 24, green, 0.5f);
      }
    }
    effect->SetDepthTest(false);
    effect->SetDepthWrite(false);
    R()->EndDraw(false);
    if (frame < 2) {
      EXPECT_NEAR(depthAt(16, 16), 0.55f, 0.01f) << (frame ? "a frame of pictures cleared the depth" : "");
    }
  }
  EXPECT_EQ(TColor32(Pixel(16, 16)).GetG(), 255);
}

TEST_F(RendererGL, MisuseIsTracedAndDrawsNothing) {
  testing::internal::CaptureStderr();
  EXPECT_FALSE(R()->Begin2d());
  Quad(0, 0, 8, 8, TColor32(255, 0, 0, 255));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!"), std::string::npos);
  EXPECT_NE(log.find("DrawVertices called when not in Begin2d or Begin3d state"), std::string::npos);
  BeginFrame(TColor(0, 0, 0, 1));
  ASSERT_TRUE(R()->Begin2d());
  testing::internal::CaptureStderr();
  {
    T2dDrawGuard second;
    EXPECT_FALSE(second.IsActive());
  }
  log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Begin2d called when already in Begin2d state"), std::string::npos);
  EXPECT_TRUE(R()->Is2d());
  R()->End2d();
  EXPECT_FALSE(R()->BeginRenderTarget(TSurfaceTexture::Create(4, 4, true, 1, true, true)));
  R()->EndDraw(false);
}

}  // namespace
}  // namespace LS50
