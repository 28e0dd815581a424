// Button pictures with baked labels, drawn in a real OpenGL context.
#include <gtest/gtest.h>

#include "gui/dialog_text_texture.h"
#include "render/draw_spec.h"
#include "render/renderer_gl_fixture.h"
#include "ui/mini_vec_draw.h"

namespace LS50 {
namespace {

// Bakes labels onto a background picture with CreateTextTexture, draws the result over a cleared
// black frame and judges it by counting red and white pixels read back. Picture supplies the
// background, and Show must run before Count, because Count reads whatever frame was drawn last.
// The tests cover an empty label, one too long for the picture, a call made while another render
// target is open, and a null background.
class DialogTextTextureGL : public RendererGL {
 protected:
  void TearDown() override { TQmMiniVecDraw::DestroyInstance(); }

  // A render-target picture of one colour.
  TTexturePtr Picture(int w, int h, const TColor& color) {
    TTexturePtr texture = TTexture::Create(w, h, true, 1);
    R()->FillRect(TRect(0, 0, w, h), color, texture);
    return texture;
  }

  // The texture drawn at the frame's top-left corner over black.
  void Show(const TTexturePtr& texture) {
    BeginFrame(TColor(0, 0, 0, 1));
    {
      // The inner block ends the guard's life before EndDraw is called.
      T2dDrawGuard guard;
      TDrawSpec spec(TVec2(0, 0), 1, 1, TDrawSpec::kUseCentre);
      spec.centre = TVec2(0, 0);
      texture->Draw(spec);
    }
    R()->EndDraw(false);
  }

  int Count(bool (*test)(TColor32)) {
    int n = 0;
    for (uint32_t p : Read(TRect(0, 0, kW, kH))) n += test(TColor32(p));
    return n;
  }
};

// Red and white cannot both match: white needs green above 200, red needs it below 60. A blended
// letter edge such as (255, 128, 128) counts as neither.
bool IsRed(TColor32 c) { return c.GetR() > 200 && c.GetG() < 60; }
bool IsWhite(TColor32 c) { return c.GetR() > 200 && c.GetG() > 200 && c.GetB() > 200; }

TEST_F(DialogTextTextureGL, CopiesTheBackgroundAndDrawsTheTextOverIt) {
  const TTexturePtr background = Picture(40, 20, TColor(1, 0, 0, 1));
  const TTexturePtr plain = CreateTextTexture("", TVec2(0, 0), background, 12, TColor(1, 1, 1, 1), 1, "__DEFAULT");
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->GetWidth(), 40u);
  EXPECT_EQ(plain->GetHeight(), 20u);
  Show(plain);
  // Exactly 800 pixels means the copy fills its 40 x 20 area unscaled and leaves no red outside
  // it.
  EXPECT_EQ(Count(IsRed), 40 * 20);
  EXPECT_EQ(Count(IsWhite), 0);

  // A text longer than the picture keeps the picture's size.
  const TTexturePtr labelled =
      CreateTextTexture("OK OK OK OK OK", TVec2(0, 2), background, 14, TColor(1, 1, 1, 1), 1, "__DEFAULT");
  EXPECT_EQ(labelled->GetWidth(), 40u);
  Show(labelled);
  EXPECT_GT(Count(IsWhite), 5);
  EXPECT_GT(Count(IsRed), 200);
}

TEST_F(DialogTextTextureGL, InsideAnotherRenderTargetItStaysTransparent) {
  const TTexturePtr background = Picture(30, 10, TColor(1, 0, 0, 1));
  const TTexturePtr other = TTexture::Create(8, 8, true, 1);
  ASSERT_TRUE(R()->BeginRenderTarget(other));
  const TTexturePtr refused = CreateTextTexture("x", TVec2(0, 0), background, 12, TColor(1, 1, 1, 1), 1, "__DEFAULT");
  R()->EndRenderTarget();
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->GetWidth(), 30u);
  EXPECT_EQ(refused->GetHeight(), 10u);
  Show(refused);
  EXPECT_EQ(Count(IsRed), 0);
  // A null background yields no texture at all, unlike the refused call above, which still returns
  // one of the background's size.
  EXPECT_FALSE(CreateTextTexture("x", TVec2(0, 0), TTexturePtr(), 12, TColor(1, 1, 1, 1), 1, "__DEFAULT"));
}

}  // namespace
}  // namespace LS50
