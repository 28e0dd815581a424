// Text drawn through the renderer in a real OpenGL context, and into a
// texture in memory.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <memory>

#include "render/renderer_gl_fixture.h"
#include "ui/mini_vec_draw.h"
#include "ui/text_graphic.h"
#include "ui/text_sprite.h"

namespace LS50 {
namespace {

class TextGL : public RendererGL {
 protected:
  void TearDown() override { TQmMiniVecDraw::DestroyInstance(); }

  void DrawText(const char* text, int size, const TColor& color, float x = 0, float y = 0, float scale = 1) {
    std::unique_ptr<TTextGraphic> g(TTextGraphic::Create(text, kW, kH, 0, "__DEFAULT", size, color));
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      g->Draw(TVec2(x, y), kH, scale, 1, boost::shared_ptr<TTexture>());
    }
    R()->EndDraw(false);
  }

  void DrawFrame(TSprite& sprite) {
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      sprite.Draw(TDrawSpec(TVec2(0, 0), 1, 1, 0), -1);
    }
    R()->EndDraw(false);
  }

  // Bounding box of pixels whose green channel is above 128.
  TRect GreenBox() {
    std::vector<uint32_t> px = Read(TRect(0, 0, kW, kH));
    TRect box(kW, kH, -1, -1);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x)
        if (TColor32(px[y * kW + x]).GetG() > 128)
          box = TRect(std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                      std::max(box.bottom, y + 1));
    return box;
  }
};

TEST_F(TextGL, GlyphInkStartsOnePixelInAndSitsInItsLine) {
  DrawText("H", 40, TColor(1, 0, 0, 1));
  TRect ink = RedBox();
  ASSERT_LT(ink.left, ink.right) << "no ink drawn";
  EXPECT_GE(ink.left, 1);
  EXPECT_LE(ink.left, 2);
  EXPECT_GT(ink.top, 0);
  EXPECT_LT(ink.bottom, 40);
  EXPECT_GT(ink.right - ink.left, 12);  // an H of a 40-pixel line
  // The same text moved by the draw position moves its ink.
  DrawText("H", 40, TColor(1, 0, 0, 1), 10, 5);
  TRect moved = RedBox();
  EXPECT_EQ(ink.left + 10, moved.left);
  EXPECT_EQ(ink.top + 5, moved.top);
}

TEST_F(TextGL, AnOutlineSurroundsTheInk) {
  DrawText("<outline color='00ff00' size='3'>I</outline>", 40, TColor(1, 0, 0, 1), 8, 0);
  TRect ink = RedBox(), band = GreenBox();
  ASSERT_LT(ink.left, ink.right);
  ASSERT_LT(band.left, band.right);
  EXPECT_LE(band.left, ink.left - 2);
  EXPECT_GE(band.right, ink.right + 2);
  EXPECT_LE(band.top, ink.top - 2);
}

// The outline keeps its size in pixels when the text is drawn larger; only
// the glyphs (and a bold band) grow with the draw scale.
TEST_F(TextGL, AnOutlineKeepsItsWidthAtAnyDrawScale) {
  int margins[2][2];
  for (int big = 0; big < 2; ++big) {
    DrawText("<outline color='00ff00' size='3'>I</outline>", 20, TColor(1, 0, 0, 1), 8, 0, big ? 2.0f : 1.0f);
    TRect ink = RedBox(), band = GreenBox();
    ASSERT_LT(ink.left, ink.right) << big;
    ASSERT_LT(band.left, band.right) << big;
    EXPECT_GE(ink.bottom - ink.top, big ? 24 : 12) << big;  // the glyph itself does grow
    margins[big][0] = ink.left - band.left;
    margins[big][1] = band.right - ink.right;
  }
  for (int side = 0; side < 2; ++side) {
    EXPECT_GE(margins[0][side], 2) << side;
    EXPECT_NEAR(margins[0][side], margins[1][side], 1) << side;
  }
}

TEST_F(TextGL, AHoveredLinkDrawsInItsHoverColour) {
  std::unique_ptr<TTextGraphic> g(
      TTextGraphic::Create("<a id='go' color='00ff00'>H</a>", kW, kH, 0, "__DEFAULT", 40, TColor(1, 0, 0, 1)));
  for (int hovered = 0; hovered < 2; ++hovered) {
    TPoint over(10, 20);
    g->UpdateHoverLink(hovered ? &over : nullptr);
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      g->Draw(TVec2(0, 0), kH, 1, 1, boost::shared_ptr<TTexture>());
    }
    R()->EndDraw(false);
    TRect red = RedBox(), green = GreenBox();
    EXPECT_EQ(hovered == 0, red.left < red.right) << hovered;
    EXPECT_EQ(hovered == 1, green.left < green.right) << hovered;
  }
}

// Texels of a 32x32 target whose blue is above 200; -1 when it cannot be read.
int InkedTexels(const boost::shared_ptr<TSurfaceTexture>& target) {
  uint32_t* px = nullptr;
  int pitch = 0;
  if (!target->Lock(&px, &pitch, TTexture::kLockRead)) return -1;
  int inked = 0;
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if ((px[y * pitch + x] & 0xff) > 200) ++inked;
  target->Unlock();
  return inked;
}

TEST_F(TextGL, TextDrawsIntoATextureInMemory) {
  boost::shared_ptr<TSurfaceTexture> target = TSurfaceTexture::Create(32, 32, true, 3, true, true);
  ASSERT_TRUE(target);
  std::unique_ptr<TTextGraphic> g(TTextGraphic::Create("I", 32, 32, 0, "__DEFAULT", 30, TColor(1, 1, 1, 1)));
  g->Draw(TVec2(0, 0), 32, 1, 1, target);
  EXPECT_GT(InkedTexels(target), 20);
}

TEST_F(TextGL, ATextSpriteAnchorsItsBoxAtItsPosition) {
  boost::shared_ptr<TTextSprite> sprite =
      TTextSprite::Create(40, 30, kTextCenter | kTextBottom, "", 20, TColor(1, 0, 0, 1), 0);
  EXPECT_FLOAT_EQ(20, sprite->GetAnchor().x);  // alignment 9: bottom-centre
  EXPECT_FLOAT_EQ(30, sprite->GetAnchor().y);
  sprite->SetText("I");
  sprite->mSpec = TDrawSpec(TVec2(32, 40), 1, 1, 0);
  DrawFrame(*sprite);
  TRect ink = RedBox();
  ASSERT_LT(ink.left, ink.right);
  EXPECT_NEAR(32, (ink.left + ink.right) / 2.0, 2);
  EXPECT_LE(ink.bottom, 40);
  EXPECT_GT(ink.bottom, 30);
  // Turned a quarter turn about its anchor: the upright I lies along x.
  TRect upright = ink;
  sprite->mSpec.matrix.Rotate(3.14159265f / 2);
  DrawFrame(*sprite);
  TRect turned = RedBox();
  ASSERT_LT(turned.left, turned.right);
  EXPECT_GT(turned.right - turned.left, turned.bottom - turned.top);
  EXPECT_NEAR(upright.bottom - upright.top, turned.right - turned.left, 2);
  sprite->mSpec.matrix = TDrawSpec(TVec2(32, 40), 1, 1, 0).matrix;
  // Faded out: nothing drawn.
  sprite->mSpec.alpha = 0;
  DrawFrame(*sprite);
  EXPECT_GE(RedBox().left, RedBox().right);
}

// A text sprite answers by its rectangle alone: the clear space between its
// glyphs and a hidden sprite both hit; only a point outside misses.
TEST_F(TextGL, ATextSpriteHitsAnywhereInItsRectangle) {
  boost::shared_ptr<TTextSprite> sprite = TTextSprite::Create(32, 32, 0, "", 20, TColor(1, 0, 0, 1), 0);
  sprite->SetTexture(TSurfaceTexture::Create(32, 32, true, 3, true, true));  // clear: alpha 0 everywhere
  sprite->SetText("I   I");
  sprite->mSpec = TDrawSpec(TVec2(32, 32), 1, 1, 0);
  const TDrawSpec root(TVec2(0, 0), 1, 1, 0);
  const TRect r = sprite->GetRect(root, -1);
  ASSERT_EQ(TRect(16, 16, 48, 48), r);
  struct {
    TPoint point;
    bool visible, hit;
  } cases[] = {{TPoint(24, 24), true, true},  {TPoint(16, 16), true, true},  {TPoint(47, 47), true, true},
               {TPoint(24, 24), false, true}, {TPoint(48, 30), true, false}, {TPoint(30, 15), true, false}};
  for (const auto& c : cases) {
    sprite->SetVisible(c.visible);
    EXPECT_EQ(c.hit, sprite->HitTest(c.point, root, 200, -1)) << c.point.x << "," << c.point.y << " " << c.visible;
  }
}

// Text drawn unchanged frame after frame leaves the renderer's line lists
// for pictures of the same spans, and long text (a fading line is a new
// list in every frame) is pictures from its first frame: every frame shows
// the pixels the lines drew, over a background the blending shows through,
// with overlapping outline and italic spans.
TEST_F(TextGL, TextDrawnAgainUnchangedShowsTheSamePixels) {
  const char* const texts[] = {
      "Find the <color='ffcc66'>hidden</color> <i>lantern</i> before it <b>burns</b> out",
      "<outline color='00ff00' size='2'>Ring</outline> <i>wavy</i>",
  };
  TGLRenderer* gl = R()->GetPlatformRenderer();
  for (const char* text : texts) {
    std::unique_ptr<TTextGraphic> g(TTextGraphic::Create(text, kW, kH, 0, "__DEFAULT", 14, TColor(1, 0.3f, 0.2f, 0.8f)));
    std::vector<uint32_t> lines;
    for (int longList : {std::numeric_limits<int>::max(), TGLSpanCache::kLongList, 1}) {
      gl->GetSpanCache().SetLongList(longList);
      const long picturesBefore = gl->GetSpanCache().GetPictureListCount();
      for (int frame = 0; frame < 4; ++frame) {
        BeginFrame(TColor(0.2f, 0.4f, 0.6f, 1));
        {
          T2dDrawGuard guard;
          g->Draw(TVec2(1, 2), kH, 1, 1, boost::shared_ptr<TTexture>());
        }
        R()->EndDraw(false);
        const std::vector<uint32_t> pixels = Read(TRect(0, 0, kW, kH));
        const long pictures = gl->GetSpanCache().GetPictureListCount() - picturesBefore;
        if (lines.empty()) {
          ASSERT_EQ(0, pictures) << text << ": the first frame draws lines";
          lines = pixels;
        }
        EXPECT_EQ(lines, pixels) << text << ", frame " << frame << ", lists of " << longList << " vertices long";
        if (longList == 1) {
          EXPECT_GT(pictures, 0) << text << ": long lists are pictures from their first frame";
        }
      }
      EXPECT_GT(gl->GetSpanCache().GetPictureListCount(), picturesBefore) << text;
      // Forgotten, so that the next round meets the text anew.
      for (int i = 0; i < 3; ++i) {
        BeginFrame(TColor(0.2f, 0.4f, 0.6f, 1));
        R()->EndDraw(false);
      }
    }
    gl->GetSpanCache().SetLongList(TGLSpanCache::kLongList);
  }
}

// A text that fades as it slides (a message banner) is painted afresh in
// every frame, into the textures of the pictures it left behind: each frame
// shows what its lines show.
TEST_F(TextGL, TextThatFadesAndSlidesShowsThePixelsItsLinesShow) {
  const char* const text = "<outline color='00ff00' size='2'>Ring</outline> the <i>bell</i> twice";
  TGLRenderer* gl = R()->GetPlatformRenderer();
  std::unique_ptr<TTextGraphic> g(TTextGraphic::Create(text, kW, kH, 0, "__DEFAULT", 14, TColor(1, 0.3f, 0.2f, 0.8f)));
  const int frames = 8;
  std::vector<std::vector<uint32_t>> lines(frames);
  for (int longList : {std::numeric_limits<int>::max(), 1}) {
    gl->GetSpanCache().SetLongList(longList);
    for (int frame = 0; frame < frames; ++frame) {
      BeginFrame(TColor(0.2f, 0.4f, 0.6f, 1));
      {
        T2dDrawGuard guard;
        g->Draw(TVec2(1, static_cast<float>(frame * 3 - 4)), kH, 1, 1.0f - 0.1f * static_cast<float>(frame),
                boost::shared_ptr<TTexture>());
      }
      R()->EndDraw(false);
      const std::vector<uint32_t> pixels = Read(TRect(0, 0, kW, kH));
      if (longList != 1)
        lines[frame] = pixels;
      else
        EXPECT_EQ(lines[frame], pixels) << "frame " << frame;
    }
  }
  gl->GetSpanCache().SetLongList(TGLSpanCache::kLongList);
}

// A frame drawn by parts draws the window tree twice and needs both passes
// to send the same lists: a text is kept (and stamped) only from the frame
// after the one that changed it, never between the passes of one frame.
TEST_F(TextGL, ThePassesOfOneFrameSendATextAlike) {
  struct TSink : public TSpanSink {
    std::vector<uint64_t> identities;
    void OnSpans(const TScreenVert*, int) override { identities.push_back(0); }
    void OnStampedSpans(const TScreenVert*, int, uint64_t identity) override { identities.push_back(identity); }
  } sink;
  TQmMiniVecDraw::GetInstance()->SetSpanSink(&sink);
  std::unique_ptr<TTextGraphic> g(TTextGraphic::Create("Lantern Hall", kW, kH, 0, "__DEFAULT", 14, TColor(1, 1, 1, 1)));
  // Per frame: the text's alpha and what each of its two passes sent (a
  // text sent afresh may arrive in several line lists of up to 128 spans).
  const float alphas[] = {1, 1, 0.5f, 0.5f, 0.5f};
  std::vector<std::vector<uint64_t>> frames;
  for (float alpha : alphas) {
    BeginFrame(TColor(0, 0, 0, 1));
    std::vector<std::vector<uint64_t>> passes;
    for (int pass = 0; pass < 2; ++pass) {
      sink.identities.clear();
      {
        T2dDrawGuard guard;
        g->Draw(TVec2(1, 2), kH, 1, alpha, boost::shared_ptr<TTexture>());
      }
      ASSERT_FALSE(sink.identities.empty());
      passes.push_back(sink.identities);
    }
    R()->EndDraw(false);
    EXPECT_EQ(passes[0], passes[1]) << "frame " << frames.size();
    frames.push_back(passes[0]);
  }
  TQmMiniVecDraw::GetInstance()->SetSpanSink(nullptr);
  const auto fresh = [](const std::vector<uint64_t>& sent) {
    return std::all_of(sent.begin(), sent.end(), [](uint64_t id) { return id == 0; });
  };
  EXPECT_TRUE(fresh(frames[0])) << "a new text is sent as it is drawn";
  ASSERT_EQ(1u, frames[1].size()) << "unchanged in the next frame: one stamped list";
  EXPECT_NE(0u, frames[1][0]);
  EXPECT_TRUE(fresh(frames[2])) << "changed: sent afresh in both passes";
  ASSERT_EQ(1u, frames[3].size());
  EXPECT_NE(0u, frames[3][0]);
  EXPECT_NE(frames[1][0], frames[3][0]);
  EXPECT_EQ(frames[3], frames[4]) << "replayed";
}

// A text replayed from its recording that is then drawn with one input
// changed shows what a text drawn for the first time with that input shows,
// in the frame of the change and in the replays after it.
TEST_F(TextGL, ReplayedTextDrawnWithAnInputChangedShowsTheChange) {
  struct TArgs {
    TVec2 position = TVec2(1, 2);
    float alpha = 1;
    TRect viewport = TRect(0, 0, kW, kH);
  };
  struct TCase {
    const char* name;
    std::function<void(TTextGraphic&, TArgs&)> change;
  } cases[] = {
      {"colour", [](TTextGraphic& g, TArgs&) { g.SetColor(TColor(0.2f, 1, 0.2f, 1)); }},
      {"alpha", [](TTextGraphic&, TArgs& a) { a.alpha = 0.4f; }},
      {"position", [](TTextGraphic&, TArgs& a) { a.position.x += 3; }},
      {"viewport", [](TTextGraphic&, TArgs& a) { a.viewport = TRect(4, 6, kW, kH); }},
      {"text", [](TTextGraphic& g, TArgs&) { g.SetText("<a id='go' color='00ff00'>Go</a> west"); }},
      {"hovered link",
       [](TTextGraphic& g, TArgs&) {
         const TPoint over(3, 8);
         ASSERT_TRUE(g.UpdateHoverLink(&over));
       }},
  };
  auto frame = [this](TTextGraphic& g, const TArgs& args) {
    BeginFrame(TColor(0.2f, 0.4f, 0.6f, 1));
    {
      T2dDrawGuard guard;
      R()->PushViewport(args.viewport);
      g.Draw(args.position, kH, 1, args.alpha, boost::shared_ptr<TTexture>());
      R()->PopViewport();
    }
    R()->EndDraw(false);
    return Read(TRect(0, 0, kW, kH));
  };
  auto make = [] {
    return std::unique_ptr<TTextGraphic>(TTextGraphic::Create("<a id='go' color='00ff00'>Go</a> north<br>at <i>dawn</i>",
                                                              kW, kH, 0, "__DEFAULT", 14, TColor(1, 0.3f, 0.2f, 1)));
  };
  for (const TCase& c : cases) {
    std::unique_ptr<TTextGraphic> g = make();
    TArgs args;
    std::vector<uint32_t> before;
    for (int i = 0; i < 3; ++i) before = frame(*g, args);
    ASSERT_NE(0u, g->GetReplay().GetIdentity()) << c.name;

    std::unique_ptr<TTextGraphic> fresh = make();
    TArgs freshArgs;
    c.change(*fresh, freshArgs);
    const std::vector<uint32_t> expected = frame(*fresh, freshArgs);
    ASSERT_NE(before, expected) << c.name << ": the change shows";
    c.change(*g, args);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(expected, frame(*g, args)) << c.name << ", frame " << i;
    EXPECT_NE(0u, g->GetReplay().GetIdentity()) << c.name;
  }
}

// Replays go to the screen only: a text replayed there and then drawn into
// a texture in memory still inks the texture.
TEST_F(TextGL, AReplayedTextStillDrawsIntoATexture) {
  std::unique_ptr<TTextGraphic> g(TTextGraphic::Create("I", 32, 32, 0, "__DEFAULT", 30, TColor(1, 1, 1, 1)));
  for (int i = 0; i < 3; ++i) {
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      g->Draw(TVec2(0, 0), 32, 1, 1, boost::shared_ptr<TTexture>());
    }
    R()->EndDraw(false);
  }
  ASSERT_NE(0u, g->GetReplay().GetIdentity());
  boost::shared_ptr<TSurfaceTexture> target = TSurfaceTexture::Create(32, 32, true, 3, true, true);
  ASSERT_TRUE(target);
  g->Draw(TVec2(0, 0), 32, 1, 1, target);
  EXPECT_GT(InkedTexels(target), 20);
}

}  // namespace
}  // namespace LS50
