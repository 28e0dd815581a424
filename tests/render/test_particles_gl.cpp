// Particle systems drawn on a real context: untextured and textured quads,
// the blend mode of the description, the effect sprites' renderer and pools
// larger than one 16-bit indexed batch.
#include <gtest/gtest.h>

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
  // The oldest particle is drawn last, in the second batch.
  float* oldest = system.GetParticles()->GetLive().Back();
  oldest[0] = oldest[1] = 40;
  oldest[4] = 6;
  oldest[5] = 1, oldest[7] = 0;
  Draw(system, TVec3(0.5f, 0.5f, 0.1f));
  EXPECT_EQ(RedBox(), TRect(37, 37, 43, 43));
  EXPECT_EQ(TColor32(Pixel(5, 5)).GetB(), 255u);
}

}  // namespace
}  // namespace LS50
