#pragma once
// What the rune field of scene "bg51" and its ring of signs share: the
// shimmer of evil-force and glow images behind a rune sign (two images of
// each kind cross-fading, a new picture drawn at every wrap of its cycle),
// the draw that never repeats the previous pick, and the pair states. The
// two tasks share nothing else. Main thread only.

#include "core/base/str.h"
#include "render/sprite.h"

namespace Bg51 {

// "bg51.rune_<k>_destroyed.state" for pair k (0 to 8).
LS50::str PairKey(int k);
// r uniform in [0, n - 1], stepped over previous: never previous.
int DistinctDraw(int n, int previous);

// The two cycle clocks: evil forces wrap at 1.1 s, glows at 1.7 s.
struct TCycles {
  float evil = 0, glow = 0;
  bool evilWrapped = false, glowWrapped = false;
  void Advance(float dt);
  float EvilPhase() const { return evil / 1.1f; }
  float GlowPhase() const { return glow / 1.7f; }
};

// The six evil-force and three glow pictures, fetched once by a task at its
// set-up and held for its life.
struct TShimmerTextures {
  LS50::TTexturePtr evil[6], glow[3];
  void Load();
};

// The four images under one sign: evil forces outgoing (layer -1) and
// incoming (-2), glows outgoing (-1) and incoming (-2), from the task's
// pictures (which must outlive the shimmer).
class TShimmer {
 public:
  void Build(const LS50::TSpritePtr& sign, const TShimmerTextures* textures);
  void Step(const TCycles& cycles);
  int EvilIndex() const { return mEvilCur; }

 private:
  const TShimmerTextures* mTextures = nullptr;
  LS50::TSpritePtr mEvilOut, mEvilIn, mGlowOut, mGlowIn;
  int mEvilPrev = 0, mEvilCur = 0, mGlowPrev = 0, mGlowCur = 0;
};

// A sprite of the texture (none for an empty key) centred on its position.
LS50::TSpritePtr MakeSprite(int layer, const LS50::str& textureKey);
void SetScale(const LS50::TSpritePtr& sprite, float scale);

}  // namespace Bg51
