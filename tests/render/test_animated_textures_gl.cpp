// An animated sprite drawn into an OpenGL frame: the frame its timeline
// shows at a time, placed by the frame's registration point and transform.
// A texture atlas built onto a device page, upright and turned images.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/files/image_files.h"
#include "core/base/thread_id.h"
#include "model3d/effect.h"
#include "platform/gl/renderer_impl.h"
#include "render/animated_sprite.h"
#include "render/renderer.h"
#include "render/texture_atlas.h"
#include "render/vertex_set.h"
#include "atlas_test_util.h"
#include "support/gl_test_context.h"

namespace LS50 {
namespace {

const bool gMainRegistered = (RegisterThreadId(), true);

constexpr int kW = 64, kH = 64;
// Four 8 x 8 frames side by side: red, green, blue, white.
const uint32_t kColours[4] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu};

class AnimatedTexturesGL : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sContext = new test::TGLTestContext(kW, kH);
    ASSERT_TRUE(sContext->IsValid());
    sContext->InitRenderer();
    char pattern[] = "/tmp/qm_anim_gl_XXXXXX";
    sFolder = mkdtemp(pattern);
    std::vector<uint32_t> pixels(32 * 8);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 32; ++x) pixels[size_t(y * 32 + x)] = kColours[x / 8];
    ASSERT_TRUE(WritePng(("::" + sFolder + "/sheet.png").c_str(), pixels.data(), 32, 8, 32 * 4));
    // Frame 3 is drawn twice as large about its own origin; frame 2 has its
    // registration point in its middle.
    std::ofstream(sFolder + "/boxes.xml") << R"(<s><img name="sheet.png"/><framelist>
      <frame x="0" y="0" w="8" h="8"/><frame x="8" y="0" w="8" h="8"/>
      <frame x="16" y="0" w="8" h="8" regx="4" regy="4"/>
      <frame x="24" y="0" w="8" h="8" regx="0" regy="0" xform="2 0 0 2 0 0"/></framelist>
      <timeline name="run" frametime="100"><keyframe frame="1"/><keyframe frame="2"/><keyframe frame="3"/>
      <keyframe frame="4"/></timeline></s>)";
    const struct {
      const char* name;
      int id, w, h;
    } pictures[] = {{"a.png", 1, 16, 8}, {"b.png", 2, 8, 24}, {"c.png", 3, 60, 10}};
    for (const auto& p : pictures) {
      std::vector<uint32_t> px(size_t(p.w * p.h));
      for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) px[size_t(y * p.w + x)] = atlas_test::PixelOf(p.id, x, y);
      ASSERT_TRUE(WritePng(("::" + sFolder + "/" + p.name).c_str(), px.data(), p.w, p.h, p.w * 4));
    }
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str(sFolder.c_str()));
    TFile::BuildResourceMap();
  }
  static void TearDownTestSuite() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str("assets"));
    std::system(("rm -rf " + sFolder).c_str());
    TRenderer::DestroyInstance();
    delete sContext;
    sContext = nullptr;
  }
  uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> px;
    TRenderer::GetInstance()->GetPlatformRenderer()->ReadPixels(TRect(x, y, x + 1, y + 1), px);
    return px[0] | 0xFF000000u;
  }
  void DrawAt(const TAnimatedSpritePtr& sprite) {
    TRenderer* r = TRenderer::GetInstance();
    ASSERT_TRUE(r->BeginDraw());
    r->FillRect(TRect(0, 0, kW, kH), TColor(0, 0, 0, 1), TTexturePtr());
    {
      T2dDrawGuard guard;
      sprite->Draw(TDrawSpec(TVec2(20, 20), 1, 1, 0), -1);
    }
    r->EndDraw(false);
  }
  static test::TGLTestContext* sContext;
  static std::string sFolder;
};

test::TGLTestContext* AnimatedTexturesGL::sContext = nullptr;
std::string AnimatedTexturesGL::sFolder;

TEST_F(AnimatedTexturesGL, SpriteDrawsTheFrameOfItsTime) {
  TAnimatedTexturePtr texture = TAnimatedTexture::Get("boxes.xml", true);
  ASSERT_TRUE(texture);
  ASSERT_EQ(texture->GetLoadState(), TAsset::kLoaded);
  TAnimatedSpritePtr sprite = TAnimatedSprite::Create(0);
  sprite->SetTexture(texture);
  TClockPtr clock = TClock::Create();
  clock->SetTime(0);
  sprite->SetClock(clock);
  sprite->PlayAnimation("run");
  struct {
    int ms;
    int x, y;          // a pixel inside the frame
    uint32_t colour;
    int outsideX, outsideY;  // a pixel just outside it
  } cases[] = {
      {0, 20, 20, kColours[0], 28, 20},    // top-left corner at the position
      {100, 27, 27, kColours[1], 20, 28},
      {200, 16, 16, kColours[2], 24, 20},  // centred on its registration point
      {300, 35, 35, kColours[3], 36, 20},  // 16 x 16 from the position
  };
  for (const auto& c : cases) {
    clock->SetTime(c.ms);
    DrawAt(sprite);
    EXPECT_EQ(Pixel(c.x, c.y), c.colour) << c.ms;
    EXPECT_EQ(Pixel(c.outsideX, c.outsideY) & 0xFFFFFFu, 0u) << c.ms;
  }
}

// An effect that holds an animated texture draws with its current frame.
TEST_F(AnimatedTexturesGL, AnEffectOverAnAnimatedTextureSamplesItsCurrentFrame) {
  TAnimatedTexturePtr texture = TAnimatedTexture::Get("boxes.xml", true);
  ASSERT_TRUE(texture);
  texture->SetCurrentFrame(1);
  TRenderer* r = TRenderer::GetInstance();
  ASSERT_TRUE(r->BeginDraw());
  r->FillRect(TRect(0, 0, kW, kH), TColor(0, 0, 0, 1), TTexturePtr());
  {
    T2dDrawGuard guard;
    EXPECT_EQ(r->BindTexture(texture), texture->GetCurrentFrameTexture());
    TLitVert v[4];
    const float xs[4] = {0, 8, 8, 0}, ys[4] = {0, 0, 8, 8};
    for (int i = 0; i < 4; ++i) {
      v[i].position = TVec3(xs[i], ys[i], 0.1f);
      v[i].color = TColor32(255, 255, 255, 255);
      v[i].uv = TVec2(xs[i] / 8, ys[i] / 8);
    }
    r->GetDefault2dEffect()->SetTexture(texture);
    r->DrawVertices(6, TVertexSet(v, 4));
    r->GetDefault2dEffect()->SetTexture(TTexturePtr());
  }
  r->EndDraw(false);
  EXPECT_EQ(Pixel(4, 4), kColours[1]);
}

TEST_F(AnimatedTexturesGL, AtlasPageOnTheDeviceHoldsUprightAndTurnedImages) {
  // Built on this thread, which holds the context; without an asset manager
  // the proxies are found in the atlas.
  TTextureAtlasPtr atlas = TTextureAtlas::Create(str("gl"));
  for (const char* name : {"a.png", "b.png?norotate", "c.png"}) atlas->AddImage(name);
  atlas->Build(true);
  ASSERT_TRUE(atlas->Load());
  ASSERT_EQ(atlas->GetData().pages.size(), 1u);
  EXPECT_FALSE(atlas->GetData().pages[0]->IsSlow());
  const struct {
    const char* name;
    int id;
    TRect from;
  } images[] = {{"a.png", 1, {0, 0, 16, 8}}, {"b.png?norotate", 2, {0, 0, 8, 24}}, {"c.png", 3, {0, 0, 60, 10}}};
  int turned = 0;
  for (const auto& image : images) {
    TTexturePtr proxy;
    for (const TTexturePtr& p : atlas->GetData().proxies)
      if (p && std::string(p->GetName().c_str()) == image.name) proxy = p;
    atlas_test::ExpectPacked(proxy, image.name, image.id, image.from);
    if (proxy && proxy->IsRotated()) ++turned;
  }
  EXPECT_GE(turned, 1) << "the layout turns a.png";
}

}  // namespace
}  // namespace LS50
