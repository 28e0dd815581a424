#pragma once
// What the two piano puzzles share: the seven keys' places and textures,
// the stage of the piano (background, cover, the disc that slides out from
// under the cover after the win, the cockroach that crosses once a minute)
// and the stage lengths kept in "<prefix>.sequence". Main thread only.

#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/animated_sprite.h"

class TPuzzle;

namespace PianoParts {

constexpr int kKeys = 7;
extern const float kUpPos[kKeys][2], kDownPos[kKeys][2], kBubblePos[kKeys][2];
// The melody's key indices (key numbers 7, 5, 4, 6, 3, 2, 1).
extern const int kMelody[kKeys];

// from x (1 - c) + to x c with c = elapsed / duration clamped to [0, 1].
LS50::TVec2 Lerp(const LS50::TVec2& from, const LS50::TVec2& to, double duration, double elapsed);

struct TKeyTextures {
  LS50::TTexturePtr normal, pressed, bubble, wrong, floating;
};
// The float bubble's picture only when floating is asked for.
TKeyTextures LoadKeyTextures(int key, bool floating);
// A sprite placed by its top-left corner.
LS50::TSpritePtr TopLeftSprite(const LS50::TSpritePtr& parent, int layer, const LS50::TTexturePtr& texture,
                               const LS50::TVec2& at);

// One stage both pianos hold, so their pictures, layers, disc slide and cockroach run cannot drift apart.
class TStage {
 public:
  // roachOverCover: the cockroach is added after the cover (both on layer 20),
  // and after afterCover (not yet added anywhere) when one is given.
  void Build(const LS50::TSpritePtr& root, bool won, bool roachOverCover,
             const LS50::TSpritePtr& afterCover = LS50::TSpritePtr());
  // Waits 15 s, runs from (0, y) to (1024, y) in 4 s, starts again each minute.
  void StepRoach(float dt, float y);
  void ShowDisc();
  void StepDisc(float dt);
  // The disc's rectangle (alpha < 0) or its pixels of at least that alpha.
  bool HitsDisc(LS50::TPoint p, int alpha) const;
  bool IsDiscSliding() const { return bDiscSliding; }
  LS50::TVec2 GetDiscPos() const { return mDisc->mSpec.matrix.GetPosition(); }
  LS50::TVec2 GetRoachPos() const { return mCockroach->mSpec.matrix.GetPosition(); }

 private:
  LS50::TSpritePtr mBackground, mCover, mDisc;
  LS50::TAnimatedSpritePtr mCockroach;
  float mRoachCycle = 0, mRoachRun = 0, mDiscSlide = 0;
  bool bDiscSliding = false;
};

// "<prefix>.first_run.state", "<prefix>.sequence" and "<prefix>.win.state":
// the stage length (3 on the first opening; a saved length that is not 3,
// 5 or 7 counts as 3, the first stage) and the win.
int LoadSequence(const TPuzzle& puzzle, const LS50::str& prefix);
void SaveSequence(const TPuzzle& puzzle, const LS50::str& prefix, int length);
bool IsWon(const TPuzzle& puzzle, const LS50::str& prefix);
void SetWon(const TPuzzle& puzzle, const LS50::str& prefix);

}  // namespace PianoParts
