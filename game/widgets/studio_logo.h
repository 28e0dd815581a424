#pragma once
// The animated studio logo of the splash sequence: a tall painted picture
// pans up, a ring of stars plays, a light flash reveals the logo and the
// title fades in. A plain object held by the splash window; main thread only.

#include "core/base/str.h"
#include "widgets/star_ring.h"
#include "render/sprite.h"

class TStudioLogoAnimation {
 public:
  void Start();
  // Advances the current phase; false once the figure is over.
  bool Update(float dt);
  // The caller holds the 2D drawing state.
  void Draw();

  int GetPhase() const { return mPhase; }
  const LS50::TSpritePtr& GetRoot() const { return mRoot; }
  const LS50::TSpritePtr& GetLogo() const { return mLogo; }
  const LS50::TSpritePtr& GetLight() const { return mLight; }
  const LS50::TSpritePtr& GetTitle() const { return mTitle; }

 private:
  LS50::TSpritePtr AddPicture(const char* name, float x, float y, float alpha);
  // Moves progress on; true when the phase reached its end.
  bool Advance(float dt);
  void NextPhase();

  bool mRunning = false;
  int mPhase = 1;
  float mPanDuration = 5.0f, mLightInDuration = 0.5f, mLightOutDuration = 1.5f, mTitleInDuration = 1.5f;
  float mWidth = 1024.0f, mHeight = 2048.0f;
  float mDuration = 0, mProgress = 0;
  LS50::str mPrefix;
  LS50::TSpritePtr mRoot;
  LS50::TSpritePtr mBackdrop[10];  // back1 to fernhill, in drawing order
  LS50::TSpritePtr mLogo, mLight, mTitle;
  TStarRing mStars;
};

// Places a sprite by its top-left corner (explicit centre (0, 0)).
void PlaceTopLeft(const LS50::TSpritePtr& sprite, float x, float y, float alpha);
