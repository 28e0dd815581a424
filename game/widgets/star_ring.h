#pragma once
// Thirty stars that spiral in toward the logo's centre over three seconds
// while the ring turns a quarter of pi, then fade with the logo's light.
// A plain object of the splash logo; main thread only.

#include "render/sprite.h"
#include "render/texture.h"

struct sStar {
  // Makes the star's sprite (drawn at twice its texture's size) at its
  // random start radius; index 1..30 gives its angle on the ring.
  LS50::TSpritePtr Init(int index, float centerX, float centerY);
  void Place(float radius, float angle);
  // A number in [a, b) with a resolution of 0.001.
  static float RandomRange(float a, float b);

  float baseRadius = 0;
  float baseAngle = 0;
  LS50::TSpritePtr sprite;
  float radiusDelta = 0;
  float centerX = 0, centerY = 0;
  LS50::TTexturePtr texture;
};

class TStarRing {
 public:
  static const int kStarCount = 30;

  TStarRing() = default;
  ~TStarRing();
  TStarRing(const TStarRing&) = delete;
  TStarRing& operator=(const TStarRing&) = delete;

  void Init(const LS50::TSpritePtr& parent);
  // False once the stars have arrived.
  bool Update(float dt);
  void SetAlpha(float alpha);

  const sStar* GetStar(int index) const { return mStars[index]; }

 private:
  LS50::TTexturePtr mTexture;
  bool bRunning = false;
  float mSpeed = 0.33333334f;
  float mProgress = 0;
  float mSpin = 0.7853982f;
  float mCenterX = 536, mCenterY = 331;
  LS50::TSpritePtr mParent;
  sStar* mStars[kStarCount] = {};
};
