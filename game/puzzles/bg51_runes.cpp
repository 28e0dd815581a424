#include "puzzles/bg51_runes.h"

#include <cmath>

#include "core/services/platform.h"
#include "media/resource_manager.h"

namespace Bg51 {

namespace {

LS50::TTexturePtr Texture(const char* format, int index) {
  return TResourceManager::Instance()->GetTexture(LS50::str::Printf(format, index + 1));
}
LS50::TTexturePtr EvilTexture(int index) { return Texture("bg51.evil_forces_%d.tex", index); }
LS50::TTexturePtr GlowTexture(int index) { return Texture("bg51.glow_ef_%d.tex", index); }

int Uniform(int lo, int hi) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  return platform ? platform->RandRange(lo, hi) : lo;
}

}  // namespace

LS50::str PairKey(int k) { return LS50::str::Printf("bg51.rune_%d_destroyed.state", k); }

int DistinctDraw(int n, int previous) {
  const int r = Uniform(0, n - 1);
  return r >= previous ? r + 1 : r;
}

void TCycles::Advance(float dt) {
  evil += dt;
  glow += dt;
  evilWrapped = evil >= 1.1f;
  glowWrapped = glow >= 1.7f;
  evil = std::fmod(evil, 1.1f);
  glow = std::fmod(glow, 1.7f);
}

LS50::TSpritePtr MakeSprite(int layer, const LS50::str& textureKey) {
  return LS50::TSprite::Create(layer, textureKey.ByteLength() ? TResourceManager::Instance()->GetTexture(textureKey)
                                                              : LS50::TTexturePtr());
}

void SetScale(const LS50::TSpritePtr& sprite, float scale) {
  sprite->mSpec.matrix.row[0].x = scale;
  sprite->mSpec.matrix.row[1].y = scale;
}

void TShimmer::Build(const LS50::TSpritePtr& sign) {
  mEvilPrev = Uniform(0, 5);
  mEvilCur = DistinctDraw(5, mEvilPrev);
  mGlowPrev = Uniform(0, 2);
  mGlowCur = DistinctDraw(2, mGlowPrev);
  mEvilOut = LS50::TSprite::Create(-1, EvilTexture(mEvilPrev));
  mEvilIn = LS50::TSprite::Create(-2, EvilTexture(mEvilCur));
  mGlowOut = LS50::TSprite::Create(-1, GlowTexture(mGlowPrev));
  mGlowIn = LS50::TSprite::Create(-2, GlowTexture(mGlowCur));
  for (const LS50::TSpritePtr& image : {mEvilOut, mEvilIn, mGlowOut, mGlowIn}) sign->AddChild(image, false);
}

void TShimmer::Step(const TCycles& cycles) {
  if (cycles.evilWrapped) {
    mEvilPrev = mEvilCur;
    mEvilCur = DistinctDraw(5, mEvilPrev);
    mEvilOut->SetTexture(EvilTexture(mEvilPrev));
    mEvilIn->SetTexture(EvilTexture(mEvilCur));
  }
  const float b = cycles.EvilPhase();
  mEvilOut->mSpec.alpha = 1 - b;
  SetScale(mEvilOut, 0.5f * b + 1);
  mEvilIn->mSpec.alpha = b;
  SetScale(mEvilIn, 0.5f * b + 0.5f);
  if (cycles.glowWrapped) {
    mGlowPrev = mGlowCur;
    mGlowCur = DistinctDraw(2, mGlowPrev);
    mGlowOut->SetTexture(GlowTexture(mGlowPrev));
    mGlowIn->SetTexture(GlowTexture(mGlowCur));
  }
  const float a = cycles.GlowPhase();
  mGlowOut->mSpec.alpha = 1 - a;
  SetScale(mGlowOut, 1 - 0.5f * a);
  mGlowIn->mSpec.alpha = a;
}

}  // namespace Bg51
