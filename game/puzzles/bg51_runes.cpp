/*
 * Supplies the random draws, cycle clocks and sprite helpers behind the shimmer of a rune sign.
 * The owner loads the textures, builds a shimmer for each sign, then on each frame advances one
 * TCycles and passes it to the shimmers. Step reads the clocks without changing them, so signs
 * sharing them change pictures together.
 */
#include "puzzles/bg51_runes.h"

#include <cmath>

#include "core/services/platform.h"
#include "media/resource_manager.h"

namespace Bg51 {

namespace {

int Uniform(int lo, int hi) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // Without a platform the draw is fixed at lo, which still gives a usable index.
  return platform ? platform->RandRange(lo, hi) : lo;
}

}  // namespace

LS50::str PairKey(int k) { return LS50::str::Printf("bg51.rune_%d_destroyed.state", k); }

int DistinctDraw(int n, int previous) {
  const int r = Uniform(0, n - 1);
  // n counts the choices besides previous. With n = 5 and previous = 2, draws 0 and 1 stay and 2,
  // 3, 4 become 3, 4, 5. A previous of -1 shifts every draw up, giving 1 to n.
  return r >= previous ? r + 1 : r;
}

void TCycles::Advance(float dt) {
  evil += dt;
  glow += dt;
  // The flags are read before fmod removes the evidence, and they last until the next Advance:
  // 1.05 + 0.1 sets the flag and leaves 0.05.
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
  // Sets the scale outright instead of multiplying, and leaves the position alone.
  sprite->mSpec.matrix.row[0].x = scale;
  sprite->mSpec.matrix.row[1].y = scale;
}

void TShimmerTextures::Load() {
  TResourceManager* resources = TResourceManager::Instance();
  for (int i = 0; i < 6; ++i) evil[i] = resources->GetTexture(LS50::str::Printf("bg51.evil_forces_%d.tex", i + 1));
  for (int i = 0; i < 3; ++i) glow[i] = resources->GetTexture(LS50::str::Printf("bg51.glow_ef_%d.tex", i + 1));
}

void TShimmer::Build(const LS50::TSpritePtr& sign, const TShimmerTextures* textures) {
  mTextures = textures;
  mEvilPrev = Uniform(0, 5);
  mEvilCur = DistinctDraw(5, mEvilPrev);
  mGlowPrev = Uniform(0, 2);
  mGlowCur = DistinctDraw(2, mGlowPrev);
  mEvilOut = LS50::TSprite::Create(-1, mTextures->evil[mEvilPrev]);
  mEvilIn = LS50::TSprite::Create(-2, mTextures->evil[mEvilCur]);
  mGlowOut = LS50::TSprite::Create(-1, mTextures->glow[mGlowPrev]);
  mGlowIn = LS50::TSprite::Create(-2, mTextures->glow[mGlowCur]);
  for (const LS50::TSpritePtr& image : {mEvilOut, mEvilIn, mGlowOut, mGlowIn}) sign->AddChild(image, false);
}

void TShimmer::Step(const TCycles& cycles) {
  if (cycles.evilWrapped) {
    // The incoming picture becomes the outgoing one. It has just reached full alpha and scale 1,
    // where the outgoing image starts, so the swap does not show.
    mEvilPrev = mEvilCur;
    mEvilCur = DistinctDraw(5, mEvilPrev);
    mEvilOut->SetTexture(mTextures->evil[mEvilPrev]);
    mEvilIn->SetTexture(mTextures->evil[mEvilCur]);
  }
  const float b = cycles.EvilPhase();
  mEvilOut->mSpec.alpha = 1 - b;
  SetScale(mEvilOut, 0.5f * b + 1);
  mEvilIn->mSpec.alpha = b;
  SetScale(mEvilIn, 0.5f * b + 0.5f);
  if (cycles.glowWrapped) {
    mGlowPrev = mGlowCur;
    mGlowCur = DistinctDraw(2, mGlowPrev);
    mGlowOut->SetTexture(mTextures->glow[mGlowPrev]);
    mGlowIn->SetTexture(mTextures->glow[mGlowCur]);
  }
  const float a = cycles.GlowPhase();
  mGlowOut->mSpec.alpha = 1 - a;
  SetScale(mGlowOut, 1 - 0.5f * a);
  // The incoming glow's scale is not touched: it fades in at its own size while the outgoing one
  // shrinks to half.
  mGlowIn->mSpec.alpha = a;
}

}  // namespace Bg51
