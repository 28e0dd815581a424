// Particle systems drawn on a real context: untextured and textured quads,
// the blend mode of the description, the effect sprites' renderer and pools
// larger than one 16-bit indexed batch.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "core/files/image_files.h"
#include "core/services/settings_access.h"
#include "core/base/thread_id.h"
#include "render/animated_texture.h"
#include "render/proxy_texture.h"

#include "render/particle_collection.h"
#include "render/particle_renderer.h"
#include "render/particle_system.h"
#include "renderer_gl_fixture.h"

namespace LS50 {
namespace {

class ParticlesGL : public RendererGL {
 protected:
  void Draw(TLuaParticleSystem& system, const TVec3& origin) {
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      ASSERT_TRUE(guard.IsActive());
      system.Render(origin);
      EXPECT_EQ(R()->GetDefault2dEffect()->GetBlendMode(), 0);
    }
    R()->EndDraw(false);
  }
};

TEST_F(ParticlesGL, UntexturedParticlesAreScaleSizedSquares) {
  TLuaParticleSystem system;
  system.Load("SetNumParticles(4); pScale:Init(10); pColor:Init(Color(1, 0, 0, 1))"
              "pPosition:Init(Vec2(fPick(20, 40), 20))");
  system.CreateParticles(1);
  ASSERT_EQ(system.GetParticleCount(), 1u);
  const float x = system.GetParticles()->GetLive().Front()[0];
  Draw(system, TVec3(0.5f, 0.5f, 0.1f));
  const TRect box = RedBox();
  EXPECT_EQ(box, TRect(int(x) - 5, 15, int(x) + 5, 25));
}

TEST_F(ParticlesGL, TexturedAdditiveParticles) {
  TSurfaceTexturePtr texture = TSurfaceTexture::Create(8, 4, true, 0, true, true);
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(texture->Lock(&px, &pitch, TTexture::kLockWrite));
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) px[y * pitch + x] = 0xFF800000u;  // half red
  texture->Unlock();

  TLuaParticleSystem system;
  system.GetRenderer()->SetTexture(texture);
  // Two particles on top of each other add up to full red.
  system.Load("SetNumParticles(2); SetBlendMode(kBlendAdditiveAlpha); pScale:Init(2)"
              "pPosition:Init(Vec2(32, 32))");
  system.CreateParticles(2);
  Draw(system, TVec3(0.5f, 0.5f, 0.1f));
  EXPECT_EQ(RedBox(), TRect(24, 28, 40, 36));
  const TColor32 centre(Pixel(32, 32));
  EXPECT_NEAR(int(centre.GetR()), 255, 2);
}

TEST_F(ParticlesGL, EffectSpriteRendererScalesAboutItsSpecPosition) {
  T2dParticleRenderer2 renderer;
  renderer.mSpec.matrix(0, 0) = 2;
  renderer.mSpec.matrix(1, 1) = 2;
  renderer.mSpec.matrix.SetPosition(TVec2(10, 10));
  TLuaParticleSystem system(&renderer);
  system.Load("SetNumParticles(1); pScale:Init(4); pColor:Init(Color(1, 0, 0, 1)); pPosition:Init(Vec2(20, 20))");
  system.CreateParticles(1);
  Draw(system, TVec3(0.5f, 0.5f, 0.1f));
  // Centre 10 + (20 - 10) x 2 = 30, edge 4 x 2 = 8.
  EXPECT_EQ(RedBox(), TRect(26, 26, 34, 34));
}

TEST_F(ParticlesGL, PoolsBeyondOneIndexedBatchDrawEveryParticle) {
  TLuaParticleSystem system;
  system.Load("SetNumParticles(17000); pScale:Init(3); pColor:Init(Color(0, 0, 1, 1)); pPosition:Init(Vec2(5, 5))");
  system.CreateParticles(17000);
  ASSERT_EQ(system.GetParticleCount(), 17000u);
  // The newest particle is drawn first, in the first batch, the oldest
  // last, in the third.
  float* marked[2] = {system.GetParticles()->GetLive().Front(), system.GetParticles()->GetLive().Back()};
  for (int i = 0; i < 2; ++i) {
    marked[i][0] = i ? 40.0f : 20.0f;
    marked[i][1] = 40;
    marked[i][4] = 6;
    marked[i][5] = 1, marked[i][7] = 0;
  }
  Draw(system, TVec3(0.5f, 0.5f, 0.1f));
  EXPECT_EQ(RedBox(), TRect(17, 37, 43, 43));
  EXPECT_EQ(TColor32(Pixel(20, 40)).GetR(), 255u);
  EXPECT_EQ(TColor32(Pixel(40, 40)).GetR(), 255u);
  EXPECT_EQ(TColor32(Pixel(5, 5)).GetB(), 255u);
}

// With "brokenindexedverts" every quad is two plain triangles.
TEST_F(ParticlesGL, BrokenIndexedVerticesDrawPlainTriangles) {
  SetSettingReader([](str key, str def) { return key == str("brokenindexedverts") ? str("1") : def; });
  {
    TLuaParticleSystem system;
    SetSettingReader(nullptr);
    system.Load("SetNumParticles(3); pScale:Init(6); pColor:Init(Color(1, 0, 0, 1))"
                "pPosition:Init(Vec2(fOpenCycle(10, 40, 3), 30))");
    system.CreateParticles(3);
    Draw(system, TVec3(0.5f, 0.5f, 0.1f));
    EXPECT_EQ(RedBox(), TRect(7, 27, 33, 33));
    for (int x : {10, 20, 30}) EXPECT_EQ(TColor32(Pixel(x, 30)).GetR(), 255u) << x;
    EXPECT_EQ(TColor32(Pixel(15, 30)).GetR(), 0u);
  }
  SetSettingReader(nullptr);
}

// Runs body with a particle system drawing the animated texture "spark.xml"
// of the given frame list over a sheet of w by h pixels.
template <class Body>
void WithAnimatedSheet(const std::vector<uint32_t>& pixels, int w, int h, const std::string& frames, Body body) {
  static const bool registered = (RegisterThreadId(), true);
  (void)registered;
  char pattern[] = "/tmp/qm_particles_anim_XXXXXX";
  const std::string folder = mkdtemp(pattern);
  ASSERT_TRUE(WritePng(("::" + folder + "/sheet.png").c_str(), pixels.data(), w, h, w * 4));
  std::ofstream(folder + "/spark.xml") << "<s><img name='sheet.png'/><framelist>" << frames << "</framelist></s>";
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str(folder.c_str()));
  TFile::BuildResourceMap();
  {
    TAssetManager manager;
    // The sheet made here, with the context current: the test's loader
    // thread has no context of its own to upload it.
    TSurfaceTexturePtr sheet = TSurfaceTexture::Create(w, h, true, 0, true, true);
    uint32_t* px = nullptr;
    int pitch = 0;
    ASSERT_TRUE(sheet->Lock(&px, &pitch, TTexture::kLockWrite));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * pitch + x] = pixels[size_t(y * w + x)];
    sheet->Unlock();
    manager.AddAsset("sheet.png?noqueue", sheet, true);
    body(sheet);
  }
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str("assets"));
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

// Frames of an animated texture: frame 0 red, frame 1 green, 8 by 8 each.
TEST_F(ParticlesGL, AnimatedTexturesDrawEachRunOfFramesWithItsFrame) {
  std::vector<uint32_t> pixels(16 * 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 16; ++x) pixels[size_t(y * 16 + x)] = x < 8 ? 0xFFFF0000u : 0xFF00FF00u;
  WithAnimatedSheet(pixels, 16, 8, "<frame x='0' y='0' w='8' h='8'/><frame x='8' y='0' w='8' h='8'/>",
                    [&](const TSurfaceTexturePtr& sheet) {
    TLuaParticleSystem system;
    // Created at x = 8, 20, 32, 44 with frames 0, 1, 0, 0: in list order
    // (newest first) the frames run 0, 0, 1, 0, three draws.
    system.Load("SetNumParticles(4); SetTexture('spark.xml')"
                "pPosition:Init(Vec2(fOpenCycle(8, 56, 4), 16)); pFrame:Init(fSelect(fOpenCycle(0, 4, 4), 0, 1, 0, 0))");
    TAnimatedTexturePtr animated =
        TAnimatedTexture::FromTexture(static_cast<T2dParticleRenderer*>(system.GetRenderer())->GetTexture());
    ASSERT_TRUE(animated);
    ASSERT_EQ(animated->GetFrameCount(), 2);
    TTexturePtr frame = animated->GetCurrentFrameTexture();
    ASSERT_TRUE(frame && frame->IsKindOf(&TProxyTexture::ClassId));
    ASSERT_EQ(static_cast<TProxyTexture*>(frame.get())->GetPage(), sheet);
    system.CreateParticles(4);
    Draw(system, TVec3(0.5f, 0.5f, 0.1f));
    const int xs[4] = {8, 20, 32, 44};
    const bool green[4] = {false, true, false, false};
    for (int i = 0; i < 4; ++i) {
      const TColor32 p(Pixel(xs[i], 16));
      EXPECT_EQ(p.GetR(), green[i] ? 0u : 255u) << xs[i];
      EXPECT_EQ(p.GetG(), green[i] ? 255u : 0u) << xs[i];
    }
    EXPECT_EQ(TColor32(Pixel(xs[0] + 6, 16)).GetR(), 0u) << "8 pixels wide";
  });
}

// Each frame is drawn at its own size times the particle's scale, moved by
// its registration point against frame 0's and by half the difference of
// its size and frame 0's: frame 0 red 8 by 8 registered at (0, 0), frame 1
// green 16 by 4 registered at (2, 1), scale 2.
TEST_F(ParticlesGL, AnimatedFramesTakeTheirOwnSizeAndPlace) {
  std::vector<uint32_t> pixels(24 * 8, 0xFF000000u);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 24; ++x)
      if (x < 8) pixels[size_t(y * 24 + x)] = 0xFFFF0000u;
      else if (y < 4) pixels[size_t(y * 24 + x)] = 0xFF00FF00u;
  WithAnimatedSheet(pixels, 24, 8,
                    "<frame x='0' y='0' w='8' h='8' regx='0' regy='0'/><frame x='8' y='0' w='16' h='4' regx='2' regy='1'/>",
                    [&](const TSurfaceTexturePtr&) {
    TLuaParticleSystem system;
    system.Load("SetNumParticles(3); SetTexture('spark.xml'); pScale:Init(2)");
    system.CreateParticles(3);
    ASSERT_EQ(system.GetParticleCount(), 3u);
    // In list order: frame 0 at (16, 40), frame 1 at (24, 20), frame 0 again at (48, 44).
    const struct {
      float x, y, frame;
    } placed[3] = {{16, 40, 0}, {24, 20, 1}, {48, 44, 0}};
    int i = 0;
    for (TQmList<float*>::iterator it = system.GetParticles()->GetLive().Begin();
         it != system.GetParticles()->GetLive().End(); ++it, ++i) {
      (*it)[0] = placed[i].x;
      (*it)[1] = placed[i].y;
      (*it)[9] = placed[i].frame;
    }
    Draw(system, TVec3(0.5f, 0.5f, 0.1f));
    // Bounding box of the pixels of one colour inside a region.
    const auto box = [&](const TRect& region, bool green) {
      const std::vector<uint32_t> px = Read(TRect(0, 0, kW, kH));
      TRect b(kW, kH, -1, -1);
      for (int y = region.top; y < region.bottom; ++y)
        for (int x = region.left; x < region.right; ++x) {
          const TColor32 c(px[size_t(y * kW + x)]);
          if ((green ? c.GetG() : c.GetR()) > 128)
            b = TRect(std::min(b.left, x), std::min(b.top, y), std::max(b.right, x + 1), std::max(b.bottom, y + 1));
        }
      return b;
    };
    // Frame 0: 16 by 16 about the particle.
    EXPECT_EQ(box(TRect(0, 28, 32, kH), false), TRect(8, 32, 24, 48));
    EXPECT_EQ(box(TRect(36, 28, kW, kH), false), TRect(40, 36, 56, 52)) << "back to frame 0's size";
    // Frame 1: 32 by 8, its centre moved by (-2 + (16 - 8) / 2, -1 + (4 - 8) / 2) x 2 = (4, -6).
    EXPECT_EQ(box(TRect(0, 0, kW, 28), true), TRect(12, 10, 44, 18));
    EXPECT_EQ(box(TRect(0, 0, kW, kH), true), TRect(12, 10, 44, 18)) << "no green elsewhere";
  });
}

}  // namespace
}  // namespace LS50
