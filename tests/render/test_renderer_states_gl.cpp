// Batching, vertex layouts and 3D state of the draw front end and its OpenGL
// back end, on a real context.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include "core/base/time_source.h"
#include "core/services/platform.h"
#include "model3d/effect_3d.h"
#include "render/draw_cache.h"
#include "render/proxy_texture.h"
#include "render/screen.h"
#include "ui/window_manager.h"
#include "renderer_gl_fixture.h"

namespace LS50 {
namespace {

// Three quads are drawn and one piece of state is touched between the first and the second; change
// picks which. The second and third quads share their state, so the expected count is 1 when
// nothing changes and 2 otherwise, not 3.
struct TBatchCase {
  const char* name;
  int change;  // 0 none, 1 blend mode, 2 texture, 3 clip rectangle, 4 filter
  long drawCalls;
};

class RendererBatching : public RendererGL, public ::testing::WithParamInterface<TBatchCase> {};

TEST_P(RendererBatching, OnlyAStateChangeEndsTheBatch) {
  const TBatchCase& c = GetParam();
  boost::shared_ptr<TSurfaceTexture> texture = TSurfaceTexture::Create(2, 2, true, 0, true, true);
  TGLRenderer* gl = R()->GetPlatformRenderer();
  BeginFrame(TColor(0, 0, 0, 1));
  long before = 0;
  {
    T2dDrawGuard guard;
    const boost::shared_ptr<T2dEffect>& effect = R()->GetDefault2dEffect();
    effect->SetTexture(boost::shared_ptr<TTexture>());
    // Counted from here, so draws sent before the first quad stay out of the difference.
    before = gl->GetDrawCallCount();
    Quad(0, 0, 4, 4, TColor32(255, 0, 0, 255));
    if (c.change == 1) effect->SetBlendMode(TEffect::kBlendAdditiveAlpha);
    // The texture never gets texels: a different texture is enough to end the batch, and this test
    // reads back no pixel.
    if (c.change == 2) effect->SetTexture(texture);
    // The clip rectangle holds all three quads whole and cuts nothing, so the extra draw call
    // comes from the change of state alone.
    if (c.change == 3) R()->PushClipRect(TRect(0, 0, 32, 32));
    if (c.change == 4) effect->SetFilteringMode(TBasicEffect::kFilterNearest);
    Quad(8, 0, 12, 4, TColor32(255, 0, 0, 255));
    Quad(16, 0, 20, 4, TColor32(255, 0, 0, 255));
    // Popped only after the third quad, so that the second and third share the clip and stay in
    // one batch.
    if (c.change == 3) R()->PopClipRect();
    effect->SetTexture(boost::shared_ptr<TTexture>());
  }
  R()->EndDraw(false);
  // Read after EndDraw, when the last pending batch has been sent; before that the count could
  // fall short by one.
  EXPECT_EQ(gl->GetDrawCallCount() - before, c.drawCalls) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Changes, RendererBatching,
                         ::testing::Values(TBatchCase{"none", 0, 1}, TBatchCase{"blend", 1, 2},
                                           TBatchCase{"texture", 2, 2}, TBatchCase{"clip", 3, 2},
                                           TBatchCase{"filter", 4, 2}),
                         [](const ::testing::TestParamInfo<TBatchCase>& info) { return info.param.name; });

// A quad of alpha 0 is not sent where its fragments would change nothing;
// where they would (no blend, or a blend that ignores alpha without the
// alpha test), it is drawn as before.
TEST_F(RendererGL, AFadedOutQuadIsSentOnlyWhereItWouldChangePixels) {
  // Each row ties a blend mode to the draws a quad of alpha 0 costs and to whether it shows. The
  // two go together: no draw leaves the blue background, one draw leaves a red square.
  struct {
    int mode;
    long drawCalls;
    bool paints;
  } const cases[] = {{TEffect::kBlendNormal, 0, false},         {TEffect::kBlendAdditiveAlpha, 0, false},
                     {TEffect::kBlendSubtractive, 0, false},    {TEffect::kBlendMultiplicative, 0, false},
                     {TEffect::kBlendSeparateAlpha, 0, false},  {TEffect::kBlendOpaque, 1, true},
                     {TEffect::kBlendReplace, 1, true}};
  TGLRenderer* gl = R()->GetPlatformRenderer();
  for (const auto& c : cases) {
    BeginFrame(TColor(0, 0, 1, 1));
    long before = 0;
    {
      T2dDrawGuard guard;
      const boost::shared_ptr<T2dEffect>& effect = R()->GetDefault2dEffect();
      effect->SetTexture(boost::shared_ptr<TTexture>());
      effect->SetBlendMode(c.mode);
      before = gl->GetDrawCallCount();
      Quad(8, 8, 24, 24, TColor32(255, 0, 0, 0));
      // Flushed while c.mode is still set, so the quad is sent or dropped under the mode being
      // tested. The effect is the renderer's shared default one, hence the return to the normal
      // blend afterwards.
      R()->FlushDraws();
      effect->SetBlendMode(TEffect::kBlendNormal);
    }
    R()->EndDraw(false);
    EXPECT_EQ(c.drawCalls, gl->GetDrawCallCount() - before) << c.mode;
    const TColor32 pixel(Pixel(16, 16));
    // A painted pixel is red (255, 0, 0), an untouched one blue (0, 0, 255). This check alone
    // would let a black pixel pass as unpainted; the next one, on blue alone, catches that.
    EXPECT_EQ(c.paints, pixel.GetR() > 128 && pixel.GetB() < 128) << c.mode;
    EXPECT_EQ(c.paints, pixel.GetB() < 128) << c.mode;
  }
}

// Quads of one batch that change no pixel are not rasterised: one wholly
// under a later opaque picture in full colour of the same batch, one faded
// out (whose fragments the alpha test drops anyway: there only the frame
// tells). A quad that reaches out of the later picture, or lies under it
// while it is drawn less than opaque, is. Either way the frame is the one
// drawn a quad at a time.
TEST_F(RendererGL, QuadsOfABatchThatChangeNoPixelAreNotSent) {
  // Corners in pixels, right and bottom exclusive, so 8 to 24 spans 16 pixels. The alpha goes into
  // an otherwise white vertex colour: 255 leaves the picture's texels as they are.
  struct TQuad {
    float l, t, r, b;
    uint8_t alpha;
  };
  const struct {
    const char* what;
    TQuad first, second;
    // Samples expected from the two quads together in the batched run. The background fill adds
    // none: the third case expects 24 * 24 + 56 * 56 = 3712, fewer than the 4096 pixels of a 64 x
    // 64 frame. A covered first quad leaves 4096, while a cover of alpha 254 hides nothing and
    // gives 256 + 4096 = 4352.
    GLint fragments;
  } cases[] = {
      {"faded out over a picture", {0, 0, 64, 64, 255}, {8, 8, 40, 40, 0}, 64 * 64},
      {"under a later opaque picture", {8, 8, 24, 24, 255}, {0, 0, 64, 64, 255}, 64 * 64},
      {"reaching out of the later picture", {0, 0, 24, 24, 255}, {8, 8, 64, 64, 255}, 24 * 24 + 56 * 56},
      {"under a later picture not quite opaque", {8, 8, 24, 24, 255}, {0, 0, 64, 64, 254}, 16 * 16 + 64 * 64},
      {"over an earlier picture", {0, 0, 64, 64, 255}, {8, 8, 24, 24, 255}, 64 * 64 + 16 * 16},
  };
  const int n = 16;
  TSurfaceTexturePtr picture = TSurfaceTexture::Create(n, n, true, 0, true, false);
  // Every texel gets alpha 255, which lets the picture count as opaque cover. The colours wrap
  // round in their bytes (texel 255 has red 1785 mod 256 = 249) and vary over the picture, so a
  // quad wrongly left out shows in the comparison.
  std::vector<uint32_t> texels(static_cast<size_t>(n) * n);
  for (size_t i = 0; i < texels.size(); ++i)
    texels[i] = TColor32(static_cast<uint8_t>(i * 7), static_cast<uint8_t>(i * 3), static_cast<uint8_t>(i), 255).value;
  ASSERT_TRUE(picture->Upload(n, n, texels.data()));
  GLuint query = 0;
  glGenQueries(1, &query);
  for (const auto& c : cases) {
    std::vector<uint32_t> frames[2];
    GLint fragments[2] = {0, 0};
    // The first round is the reference: a flush after each quad keeps the two in separate draws.
    // The second leaves both pending together, so that one can be dropped because of the other.
    for (int batched = 0; batched < 2; ++batched) {
      // Drawn by parts, so that the frame is recorded (a cover is found in
      // the record); the frame before is forgotten, so it is drawn whole.
      R()->ForgetShownFrame();
      // One query spans all passes of the loop below, so the result is the sum over the parts the
      // frame is drawn in.
      glBeginQuery(GL_SAMPLES_PASSED, query);
      do {
        // The same fill and quads are issued again for as long as DrawsAgain says so; the body
        // must therefore draw the same thing on each pass.
        ASSERT_TRUE(R()->BeginDraw(true));
        R()->FillRect(TRect(0, 0, kW - 1, kH - 1), TColor(0, 0, 1, 1), boost::shared_ptr<TTexture>());
        {
          T2dDrawGuard guard;
          const boost::shared_ptr<T2dEffect>& effect = R()->GetDefault2dEffect();
          effect->SetTexture(picture);
          for (const TQuad& q : {c.first, c.second}) {
            Quad(q.l, q.t, q.r, q.b, TColor32(255, 255, 255, q.alpha));
            if (!batched) R()->FlushDraws();
          }
          R()->FlushDraws();
          effect->SetTexture(boost::shared_ptr<TTexture>());
        }
        R()->EndDraw(false);
      } while (R()->DrawsAgain());
      glEndQuery(GL_SAMPLES_PASSED);
      // Asking for GL_QUERY_RESULT waits until the driver has the count, so no polling is needed.
      glGetQueryObjectiv(query, GL_QUERY_RESULT, &fragments[batched]);
      frames[batched] = Read(TRect(0, 0, kW, kH));
    }
    // Only the batched round has a fixed count to meet; the reference round serves for its pixels.
    EXPECT_EQ(c.fragments, fragments[1]) << c.what;
    // The loop below indexes both frames by the size of the first, so unequal sizes must stop the
    // test here.
    ASSERT_EQ(frames[0].size(), frames[1].size());
    int differing = 0;
    for (size_t i = 0; i < frames[0].size(); ++i) differing += frames[0][i] != frames[1][i];
    EXPECT_EQ(0, differing) << c.what;
  }
  glDeleteQueries(1, &query);
}

// An opaque picture in full colour shows its texels whatever lies under it;
// once some of its texels are made see-through, what lies under shows
// through them.
TEST_F(RendererGL, AnOpaquePictureShowsItsTexelsUntilSomeLetTheTargetThrough) {
  const int n = 16;
  TSurfaceTexturePtr picture = TSurfaceTexture::Create(n, n, true, 0, true, false);
  std::vector<uint32_t> texels(static_cast<size_t>(n) * n);
  // The largest values are 15 * 15 = 225, so no channel wraps and neighbouring texels differ.
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x)
      texels[static_cast<size_t>(y) * n + x] =
          TColor32(static_cast<uint8_t>(x * 15), static_cast<uint8_t>(y * 15), static_cast<uint8_t>(x * y), 255).value;
  ASSERT_TRUE(picture->Upload(n, n, texels.data()));
  // The order matters: the picture is first drawn while wholly opaque, then the same texture
  // object gets see-through texels. A renderer that went on treating it as opaque would fail the
  // second round.
  for (bool glassCorner : {false, true}) {
    if (glassCorner) {
      uint32_t* px = nullptr;
      int pitch = 0;
      // Pitch counts pixels, not bytes, as px points to 32-bit values. The whole picture is
      // written back although only the 4 x 4 corner changes, and texels is kept in step as the
      // expected result.
      ASSERT_TRUE(picture->Lock(&px, &pitch, TTexture::kLockWrite));
      for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
          if (x < 4 && y < 4) texels[static_cast<size_t>(y) * n + x] = TColor32(255, 0, 0, 128).value;
          px[y * pitch + x] = texels[static_cast<size_t>(y) * n + x];
        }
      picture->Unlock();
    }
    BeginFrame(TColor(0, 0, 1, 1));
    {
      T2dDrawGuard guard;
      const boost::shared_ptr<T2dEffect>& effect = R()->GetDefault2dEffect();
      effect->SetTexture(picture);
      effect->SetFilteringMode(TBasicEffect::kFilterNearest);
      // 16 texels on 16 pixels with nearest sampling: each pixel shows one texel, so shown[i] can
      // be compared with texels[i] directly.
      Quad(8, 8, 8 + n, 8 + n, TColor32(255, 255, 255, 255));
      R()->FlushDraws();
      effect->SetTexture(boost::shared_ptr<TTexture>());
      effect->SetFilteringMode(TBasicEffect::kFilterLinear);
    }
    R()->EndDraw(false);
    const std::vector<uint32_t> shown = Read(TRect(8, 8, 8 + n, 8 + n));
    ASSERT_EQ(shown.size(), texels.size());
    int wrong = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
      const TColor32 got(shown[i]), texel(texels[i]);
      // Opaque texels must match exactly, leaving out the alpha byte. A corner texel of alpha 128
      // over blue gives red 255 * 128 / 255 = 128 and blue 255 * 127 / 255 = 127, each with 2 to
      // spare for rounding.
      if (texel.GetA() == 255) {
        wrong += (shown[i] & 0xFFFFFFu) != (texels[i] & 0xFFFFFFu);
      } else {
        // Half the red over the blue under it.
        wrong += std::abs(int(got.GetR()) - 128) > 2 || got.GetG() > 2 || std::abs(int(got.GetB()) - 127) > 2;
      }
    }
    EXPECT_EQ(0, wrong) << (glassCorner ? "with a see-through corner" : "opaque");
  }
}

// Two proxies cut from one page are different textures to the effect, yet their quads must go out
// in one draw, each with its coordinates moved into its own part of the page.
TEST_F(RendererGL, ProxiesOfOnePageShareABatch) {
  boost::shared_ptr<TSurfaceTexture> page = TSurfaceTexture::Create(4, 4, true, 0, true, true);
  boost::shared_ptr<TSurfaceTexture> other = TSurfaceTexture::Create(4, 4, true, 0, true, true);
  // Each row of the page is two red texels, then two blue ones.
  const uint32_t pixels[16] = {0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u,
                               0xFF0000FFu, 0xFF0000FFu, 0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu,
                               0xFFFF0000u, 0xFFFF0000u, 0xFF0000FFu, 0xFF0000FFu};
  page->Upload(4, 4, pixels);
  TTexturePtr left = TProxyTexture::Create("left", TRect(0, 0, 2, 4), page, false);
  TTexturePtr right = TProxyTexture::Create("right", TRect(2, 0, 4, 4), page, false);
  TGLRenderer* gl = R()->GetPlatformRenderer();
  BeginFrame(TColor(0, 0, 0, 1));
  long batches = 0;
  {
    T2dDrawGuard guard;
    const boost::shared_ptr<T2dEffect>& effect = R()->GetDefault2dEffect();
    effect->SetFilteringMode(TBasicEffect::kFilterNearest);
    const long before = gl->GetDrawCallCount();
    effect->SetTexture(left);
    Quad(0, 0, 8, 8, TColor32(255, 255, 255, 255));
    effect->SetTexture(right);
    Quad(10, 0, 18, 8, TColor32(255, 255, 255, 255));
    // Sends the two proxy quads now, so that the count taken next holds them and not the quad from
    // the other page.
    R()->GetState().drawCache->Flush();
    batches = gl->GetDrawCallCount() - before;
    effect->SetTexture(other);
    Quad(20, 0, 28, 8, TColor32(255, 255, 255, 255));
    effect->SetTexture(TTexturePtr());
  }
  R()->EndDraw(false);
  EXPECT_EQ(batches, 1);
  // Pixel 4 of the 8 wide quad falls at 4.5 / 8 * 2 = 1.125 texels into the proxy: column 1 of the
  // page for the left one, column 3 for the right. Coordinates left spanning the whole page would
  // give 2.25, a blue column, and fail here.
  EXPECT_EQ(Pixel(4, 4) & 0xFFFFFFu, 0xFF0000u);   // the left half of the page: red
  EXPECT_EQ(Pixel(14, 4) & 0xFFFFFFu, 0x0000FFu);  // the right half: blue
}

// The viewport starts at (20, 20) and the quad lies wholly outside it. The box expected is the one
// given in the vertices: neither moved to (22, 23) nor cut away.
TEST_F(RendererGL, ScreenVerticesArePixelsWhateverTheViewport) {
  BeginFrame(TColor(0, 0, 0, 1));
  R()->PushViewport(TRect(20, 20, 40, 40));
  {
    T2dDrawGuard guard;
    R()->GetDefault2dEffect()->SetTexture(boost::shared_ptr<TTexture>());
    TScreenVert v[4];
    // The corners run round the box from the top left: (2, 3), (6, 3), (6, 9), (2, 9).
    const float xs[4] = {2, 6, 6, 2}, ys[4] = {3, 3, 9, 9};
    for (int i = 0; i < 4; ++i) {
      v[i].position = TVec3(xs[i], ys[i], 0.0f);
      v[i].color = 0xFFFF0000u;
    }
    R()->DrawVertices(6, TVertexSet(v, 4));
  }
  R()->PopViewport();
  R()->EndDraw(false);
  EXPECT_EQ(RedBox(), TRect(2, 3, 6, 9));
}

TEST_F(RendererGL, LitEffectTakesOwnLightsFirstThenTheScene) {
  boost::shared_ptr<T3dEffect> effect = T3dEffect::Create();
  effect->GetLight(0).enabled = true;
  effect->GetLight(0).diffuse = TColor(0.1f, 0, 0, 1);
  effect->GetLight(2).enabled = true;
  // Light 1 is left as created between two enabled ones. The order expected below shows that it
  // takes up no GL light: own light 2 lands in GL_LIGHT1.
  effect->GetLight(2).diffuse = TColor(0.2f, 0, 0, 1);
  std::vector<TLight>& scene = R()->GetScene().lights;
  scene.assign(5, TLight());
  // The diffuse reds run 0.5, 0.6, 0.7, 0.8, 0.9. With the first light switched off, 0.6 and 0.7
  // are the ones that follow the effect's own 0.1 and 0.2.
  for (int i = 0; i < 5; ++i) scene[i].diffuse = TColor(0.5f + 0.1f * i, 0, 0, 1);
  scene[0].enabled = false;
  effect->Apply(*R()->GetPlatformRenderer(), R()->GetState());
  const float expected[4] = {0.1f, 0.2f, 0.6f, 0.7f};
  for (int i = 0; i < 4; ++i) {
    GLfloat diffuse[4];
    glGetLightfv(GL_LIGHT0 + i, GL_DIFFUSE, diffuse);
    EXPECT_NEAR(diffuse[0], expected[i], 1e-5) << i;
    EXPECT_TRUE(glIsEnabled(GL_LIGHT0 + i)) << i;
  }
  // The reference is to the renderer's own scene, so lights left in it would carry over to
  // whatever is drawn with that renderer next.
  scene.clear();
}

TEST_F(RendererGL, InkingPassDrawsFlatWithoutCulling) {
  boost::shared_ptr<TInkingEffect> ink = TInkingEffect::Create();
  // Apply returns false here and has still set its state, which is read back from OpenGL itself.
  EXPECT_FALSE(ink->Apply(*R()->GetPlatformRenderer(), R()->GetState()));
  GLint shade = 0;
  glGetIntegerv(GL_SHADE_MODEL, &shade);
  EXPECT_EQ(shade, GL_FLAT);
  EXPECT_FALSE(glIsEnabled(GL_CULL_FACE));
}

TEST_F(RendererGL, OutlinePassRestoresTheStateItChanges) {
  TGLRenderer* gl = R()->GetPlatformRenderer();
  BeginFrame(TColor(0, 0, 0, 1));
  // Set directly in OpenGL, beneath the renderer, and away from the defaults (blending off, width
  // 1): a pass that reset the state to defaults instead of restoring it would be caught.
  glEnable(GL_BLEND);
  glLineWidth(2.0f);
  {
    T2dDrawGuard guard;
    gl->SetOutlineOverlay(true);
    TVert v[3];
    v[0].position = TVec3(0, 0, 0);
    v[1].position = TVec3(10, 0, 0);
    v[2].position = TVec3(0, 10, 0);
    gl->SetTexture(boost::shared_ptr<TTexture>());
    gl->DrawVertices(4, TVertexSet(v, 3));
    gl->SetOutlineOverlay(false);
  }
  R()->EndDraw(false);
  GLfloat width = 0;
  glGetFloatv(GL_LINE_WIDTH, &width);
  EXPECT_EQ(width, 2.0f);
  // GL_POLYGON_MODE returns two values, the front mode and then the back one, so the array must
  // have room for both; the check looks at the back.
  GLint depthFunc = 0, polygon[2] = {0, 0};
  glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
  glGetIntegerv(GL_POLYGON_MODE, polygon);
  EXPECT_EQ(depthFunc, GL_LESS);
  EXPECT_EQ(polygon[1], GL_FILL);
  EXPECT_TRUE(glIsEnabled(GL_BLEND));
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
}

// Reads one texel through a read lock; x and y are not checked against the size. A failed lock
// gives a value that differs from the colours the tests expect, even with its alpha byte masked
// off, so it shows up as a mismatch.
uint32_t TexturePixel(const boost::shared_ptr<TSurfaceTexture>& texture, int x, int y) {
  uint32_t* px = nullptr;
  int pitch = 0;
  if (!texture->Lock(&px, &pitch, TTextureData::kLockRead)) return 0xDEADBEEFu;
  const uint32_t value = px[y * pitch + x];
  texture->Unlock();
  return value;
}

TEST_F(RendererGL, FillIntoTexturesOfBothKinds) {
  boost::shared_ptr<TSurfaceTexture> target = TSurfaceTexture::Create(8, 8, true, 1, true, true);
  boost::shared_ptr<TSurfaceTexture> plain = TSurfaceTexture::Create(8, 8, true, 0, true, true);
  // Filled outside any BeginDraw block. The rectangle includes its right and bottom edges, so (2,
  // 3, 4, 5) covers columns 2 to 4 and rows 3 to 5, nine texels.
  R()->FillRect(TRect(2, 3, 4, 5), TColor(0, 1, 0, 1), target);
  R()->FillRect(TRect(2, 3, 4, 5), TColor(0, 0, 1, 1), plain);
  for (const auto& t : {target, plain}) {
    const uint32_t inside = t == target ? 0xFF00FF00u : 0xFF0000FFu;
    EXPECT_EQ(TexturePixel(t, 2, 3), inside);
    EXPECT_EQ(TexturePixel(t, 4, 5), inside);  // right and bottom edges included
    // One texel past the right edge, and on the next line one before the left edge: both must
    // still be empty.
    EXPECT_EQ(TexturePixel(t, 5, 5), 0u);
    EXPECT_EQ(TexturePixel(t, 1, 3), 0u);
  }
  // A fill into a texture must leave the display's viewport and clip as they were, or the next
  // draw would be cut or moved.
  EXPECT_EQ(R()->GetViewport(), TRect(0, 0, kW, kH));
  EXPECT_EQ(R()->GetClipRect(), TRect(0, 0, kW, kH));
}

// The capture texture must have the screen window's size, which need not be
// the size the "width" and "height" options gave the renderer.
TEST_F(RendererGL, CaptureTakesOnlyATextureOfTheScreenWindowsSize) {
  // This texture has the renderer's own size, yet it is refused while there is no screen window.
  boost::shared_ptr<TSurfaceTexture> optionsSized = TSurfaceTexture::Create(kW, kH, true, 0, true, true);
  R()->SetCaptureTexture(optionsSized);
  EXPECT_FALSE(R()->GetCaptureTexture()) << "no screen window to match";
  TWindowManager windows;
  windows.SetScreen(new TScreen);
  windows.GetScreen()->SetSize(kW - 16, kH - 8);
  const struct {
    int w, h;
    bool taken;
  } cases[] = {{kW, kH, false}, {kW - 17, kH - 8, false}, {kW - 16, kH - 9, false}, {kW - 16, kH - 8, true}};
  // The rejected sizes are the renderer's own and one pixel off in width or in height alone, so
  // both dimensions must be compared. The exact size comes last.
  for (const auto& c : cases) {
    boost::shared_ptr<TSurfaceTexture> texture = TSurfaceTexture::Create(c.w, c.h, true, 0, true, true);
    R()->SetCaptureTexture(texture);
    EXPECT_EQ(R()->GetCaptureTexture() == texture, c.taken) << c.w << "x" << c.h;
  }
  // A null texture withdraws the request, so that no later frame is copied into this test's
  // texture.
  R()->SetCaptureTexture(boost::shared_ptr<TTexture>());
  EXPECT_FALSE(R()->GetCaptureTexture());
}

TEST_F(RendererGL, CaptureCopiesTheFrameOnceWithTheTopInRowZero) {
  TWindowManager windows;
  windows.SetScreen(new TScreen);
  windows.GetScreen()->SetSize(kW, kH);
  boost::shared_ptr<TSurfaceTexture> narrow = TSurfaceTexture::Create(kW - 1, kH, true, 0, true, true);
  R()->SetCaptureTexture(narrow);
  EXPECT_FALSE(R()->GetCaptureTexture());
  boost::shared_ptr<TSurfaceTexture> capture = TSurfaceTexture::Create(kW, kH, true, 0, true, true);
  R()->SetCaptureTexture(capture);
  ASSERT_EQ(R()->GetCaptureTexture(), capture);
  BeginFrame(TColor(0, 0, 0, 1));
  {
    T2dDrawGuard guard;
    R()->GetDefault2dEffect()->SetTexture(TTexturePtr());
    // Red covers rows 0 and 1 only, which makes the picture differ between top and bottom.
    Quad(0, 0, kW, 2, TColor32(255, 0, 0, 255));
  }
  R()->EndDraw(true);
  // The finished frame has let go of the texture, so a second frame would not overwrite the copy.
  EXPECT_FALSE(R()->GetCaptureTexture());
  // Row 0 is red, row 2 is the first black one below the band, and the last row is black too. A
  // copy left in OpenGL's bottom-up order would have the red at kH - 1.
  EXPECT_EQ(TexturePixel(capture, 5, 0) & 0xFFFFFFu, 0xFF0000u);
  EXPECT_EQ(TexturePixel(capture, 5, 2) & 0xFFFFFFu, 0u);
  EXPECT_EQ(TexturePixel(capture, 5, kH - 1) & 0xFFFFFFu, 0u);
}

TEST_F(RendererGL, RampShadingDrawsThroughItsProgramAndRestoresTheFixedPipeline) {
  TGLRenderer* gl = R()->GetPlatformRenderer();
  boost::shared_ptr<TSurfaceTexture> ramp = TSurfaceTexture::Create(2, 2, true, 0, true, true);
  BeginFrame(TColor(0, 0, 0, 1));
  {
    T2dDrawGuard guard;
    TVert v[3];
    v[0].position = TVec3(0, 0, 0);
    v[1].position = TVec3(10, 0, 0);
    v[2].position = TVec3(0, 10, 0);
    gl->SetTexture(TTexturePtr());
    // The plain draw comes first to show that program 0, the fixed pipeline, is in use before ramp
    // shading is switched on.
    gl->DrawVertices(4, TVertexSet(v, 3));  // no effect texture: fixed pipeline only
    GLint program = -1;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    gl->SetRampShading(true);
    gl->SetEffectTexture(ramp);
    gl->DrawVertices(4, TVertexSet(v, 3));
    gl->SetRampShading(false);
    gl->SetEffectTexture(TTexturePtr());
    // Asked after both the shading and its texture are switched off: a program or a 1D texture
    // left on would affect the fixed-pipeline draws that follow.
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    EXPECT_EQ(program, 0);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_1D));
  }
  R()->EndDraw(false);
  // OpenGL keeps an error flag until it is read, so this one call also covers errors raised by the
  // earlier draws.
  EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// The statistics line comes at the end of each ring of 60 frames when more
// than a second has passed since the last one: every ring at 17 ms a
// frame, every other ring at 16 ms. The rate spans the ring's 59 steps.
TEST_F(RendererGL, StatisticsLineOnceASecond) {
  TManualTimeSource clock(100000000);
  TScopedTimeSource scope(&clock);
  // 54525952 bytes are 52 * 1024 * 1024, the 52Mb expected in the line.
  TPlatform::SetSetting("virtualvram", "54525952");
  R()->SetOption("fps", "1");
  struct {
    int frameMs;
    // 240 frames make four rings. At 17 ms a ring takes 1020 ms, over a second, so each one
    // prints. At 16 ms it takes 960 ms, so a line needs two rings (1920 ms) and only two come.
    size_t lines;
  } const cases[] = {{17, 4}, {16, 2}};
  for (const auto& c : cases) {
    // The jump falls between the cases, before the first frame of a ring, so it does not stretch
    // the 59 steps that the rate is measured over.
    clock.Advance(100000);
    testing::internal::CaptureStderr();
    for (int frame = 0; frame < 240; ++frame) {
      clock.Advance(c.frameMs);
      ASSERT_TRUE(R()->BeginDraw());
      R()->EndDraw(false);
    }
    const std::string log = testing::internal::GetCapturedStderr();
    size_t lines = 0;
    // The search starts again one character past each hit, which counts the lines without
    // splitting the log.
    for (size_t at = log.find("fps: "); at != std::string::npos; at = log.find("fps: ", at + 1)) ++lines;
    EXPECT_EQ(c.lines, lines) << c.frameMs << " ms: " << log;
    // The rate is 60 frames over 59 steps: 60 / (59 * 0.017 s) = 59.82, and 60 / (59 * 0.016 s) =
    // 63.56.
    const std::string expected = std::string(c.frameMs == 17 ? "fps: 59.82" : "fps: 63.56") +
                                 " | avg thrash:       0.0kB  max thrash: 0kB @ virtual VRAM capacity 52Mb";
    EXPECT_NE(std::string::npos, log.find(expected)) << log;
  }
  // Switched off, the line stays away.
  R()->SetOption("fps", "0");
  testing::internal::CaptureStderr();
  // 120 frames of 17 ms are two rings and 2040 ms, enough for two lines if the option were still
  // on.
  for (int frame = 0; frame < 120; ++frame) {
    clock.Advance(17);
    ASSERT_TRUE(R()->BeginDraw());
    R()->EndDraw(false);
  }
  EXPECT_EQ(std::string::npos, testing::internal::GetCapturedStderr().find("fps: "));
  R()->SetOption("fps", "1");
}

// The screen fade lays black of its opacity over the whole frame.
TEST_F(RendererGL, ScreenFadeDarkensTheFrame) {
  // Over a white frame the grey left is 255 * (1 - level): 0.5 gives 127.5, within the tolerance
  // of 2 around 127.
  struct {
    float level;
    int grey;
  } const cases[] = {{0.0f, 255}, {0.5f, 127}, {1.0f, 0}};
  for (const auto& c : cases) {
    R()->SetScreenFade(c.level);
    BeginFrame(TColor(1, 1, 1, 1));
    R()->EndDraw(false);
    const TColor32 pixel(Pixel(kW / 2, kH / 2));
    EXPECT_NEAR(c.grey, static_cast<int>(pixel.GetR()), 2) << c.level;
    EXPECT_NEAR(c.grey, static_cast<int>(pixel.GetB()), 2) << c.level;
  }
  // The fade stays set in the renderer from frame to frame, so it must go back to 0 or later
  // frames would come out dark.
  R()->SetScreenFade(0.0f);
}

// The statistics overlay writes its figures in red over its black box.
TEST_F(RendererGL, StatisticsOverlayShowsItsText) {
  TPlatform::SetSetting("current_sprite_count", "42");
  const std::string text = R()->FormatOverlayText().c_str();
  EXPECT_EQ(0u, text.find("Larkspin Version 5.0.11.0 <br>")) << text;
  EXPECT_NE(std::string::npos, text.find("Sprites: 42<br>Mem: 0kB")) << text;
  TPlatform::SetSetting("cheatmode", "1");
  EXPECT_NE(std::string::npos, std::string(R()->FormatOverlayText().c_str()).find("5.0.11.0 CHEAT<br>"));
  TPlatform::SetSetting("cheatmode", "0");
  // The return value is the state before the call: false when this one turns the overlay on, true
  // when the second turns it off again. The frame between them is the one that shows it.
  EXPECT_FALSE(R()->ToggleDebugOverlay());
  BeginFrame(TColor(0, 0, 1, 1));
  R()->EndDraw(false);
  EXPECT_TRUE(R()->ToggleDebugOverlay());
  int red = 0, black = 0;
  // The frame is otherwise plain blue, which counts as neither red nor black, so both counts come
  // from the overlay. They are lower bounds only, as the exact number depends on the glyphs.
  for (uint32_t p : Read(TRect(0, 0, kW, kH))) {
    const TColor32 c(p);
    if (c.GetR() > 128 && c.GetB() < 64) ++red;
    if (c.GetR() < 32 && c.GetG() < 32 && c.GetB() < 32) ++black;
  }
  EXPECT_GT(red, 20) << "the text";
  EXPECT_GT(black, 200) << "the box";
}

// Kinds 0 and 7 are refused with a warning. Kind 4 is legal, but with no vertices it must not
// reach the driver either, so the draw count stays where it was.
TEST_F(RendererGL, IllegalPrimitiveIsTracedAndDrawsNothing) {
  TGLRenderer* gl = R()->GetPlatformRenderer();
  const long before = gl->GetDrawCallCount();
  TLitVert v[3];
  for (int kind : {0, 7}) {
    testing::internal::CaptureStderr();
    gl->DrawVertices(kind, TVertexSet(v, 3));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Warning: Illegal type(" + std::to_string(kind) + ") provided for DrawType in DrawVertices."),
              std::string::npos);
  }
  gl->DrawVertices(4, TVertexSet(v, 0));
  EXPECT_EQ(gl->GetDrawCallCount(), before);
}

// Enough vertices over a few frames to begin every streamed buffer again
// more than once, mid-frame: each frame's own colours must be what shows.
TEST_F(RendererGL, StreamedVerticesStayRightAcrossEveryTurnOfTheBuffers) {
  // The frame is a grid of 8 x 8 cells, and 60000 quads go round it some 937 times. That is 240000
  // corners a frame, sent to make the buffers wrap while a frame is still being drawn.
  const int kCells = 8, kCell = kW / kCells, kQuadsPerFrame = 60000;
  // Red tells the frame, green and blue the cell. The extremes are 40 + 5 * 30 = 190, 63 * 3 = 189
  // and 255 - 189 = 66, so no channel wraps and a vertex left from another frame or cell gives a
  // wrong colour.
  auto colorOf = [](int frame, int cell) {
    return TColor32(static_cast<uint8_t>(40 + frame * 30), static_cast<uint8_t>(cell * 3),
                    static_cast<uint8_t>(255 - cell * 3), 255);
  };
  for (int frame = 0; frame < 6; ++frame) {
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      R()->GetDefault2dEffect()->SetTexture(TTexturePtr());
      for (int i = 0; i < kQuadsPerFrame; ++i) {
        const int cell = i % (kCells * kCells);
        const float x = static_cast<float>(cell % kCells * kCell), y = static_cast<float>(cell / kCells * kCell);
        Quad(x, y, x + kCell, y + kCell, colorOf(frame, cell));
      }
    }
    R()->EndDraw(false);
    const std::vector<uint32_t> px = Read(TRect(0, 0, kW, kH));
    for (int cell = 0; cell < kCells * kCells; ++cell) {
      // The centre of each cell is sampled: cell 9 is column 1, row 1, so its pixel is (12, 12).
      const int x = cell % kCells * kCell + kCell / 2, y = cell / kCells * kCell + kCell / 2;
      ASSERT_EQ(px[y * kW + x] & 0xFFFFFFu, colorOf(frame, cell).value & 0xFFFFFFu)
          << "frame " << frame << " cell " << cell;
    }
  }
}

// The driver is never more than two presented frames behind: once three
// frames are presented after a long one, the long one has been drawn (a
// fence set at its end is signalled without waiting for it).
TEST_F(RendererGL, PresentedFramesWaitForTheFrameTwoBefore) {
  BeginFrame(TColor(0, 0, 0, 1));
  {
    T2dDrawGuard guard;
    R()->GetDefault2dEffect()->SetTexture(TTexturePtr());
    R()->GetDefault2dEffect()->SetBlendMode(TEffect::kBlendNormal);
    // Full-window quads under blending make the frame slow to draw. Alpha 8 keeps them from being
    // dropped as faded out, as alpha 0 would be, and from hiding one another as opaque ones could.
    for (int i = 0; i < 40000; ++i) Quad(0, 0, kW, kH, TColor32(static_cast<uint8_t>(i), 0, 0, 8));
  }
  R()->EndDraw(false);
  // Set after EndDraw(false), so it follows the long frame's draws without that frame being
  // presented. The flush hands the fence to the driver; unflushed, it might never be signalled.
  GLsync longFrame = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  glFlush();
  // Each with a draw: a frame of clears alone records nothing to wait for.
  for (int frame = 0; frame < 3; ++frame) {
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      Quad(0, 0, 4, 4, TColor32(255, 0, 0, 255));
    }
    // These frames are presented, unlike the long one, and it is presenting that has to wait for
    // older frames.
    R()->EndDraw(true);
  }
  GLint status = 0;
  // glGetSynciv only asks for the state and does not wait, so a signalled fence means that the
  // waiting was done while the three frames were presented.
  glGetSynciv(longFrame, GL_SYNC_STATUS, 1, nullptr, &status);
  glDeleteSync(longFrame);
  EXPECT_EQ(status, GL_SIGNALED);
}


}  // namespace
}  // namespace LS50
