/*
 * Draws a ring of stars in towards a centre point while it turns. Init gives each star a random
 * radius and a fixed angle; Update then places it from those and the shared progress, which
 * reaches 1 after about 3 s and ends the run. Init must come first, and the ring owns its stars.
 */
#include "widgets/star_ring.h"

#include <cmath>

#include "core/services/platform.h"

LS50::TSpritePtr sStar::Init(int index, float cx, float cy) {
  centerX = cx;
  centerY = cy;
  sprite = LS50::TSprite::Create(0, texture);
  sprite->mSpec.matrix(0, 0) = 2;
  sprite->mSpec.matrix(1, 1) = 2;
  baseRadius = RandomRange(100, 250);
  // The full change leaves 5% of the radius: 200 gives -190 and ends at 10.
  radiusDelta = 0.05f * baseRadius - baseRadius;
  // Steps of 12 degrees, so thirty stars close the circle.
  baseAngle = index * 0.20943952f;
  Place(baseRadius, baseAngle);
  return sprite;
}

void sStar::Place(float radius, float angle) {
  sprite->mSpec.matrix.SetPosition(LS50::TVec2(radius * std::cos(angle) + centerX, radius * std::sin(angle) + centerY));
}

// Draws in thousandths: 100 to 250 gives 100.000 to 249.999. An empty or reversed range, or no
// platform, gives a.
float sStar::RandomRange(float a, float b) {
  float span = (b - a) * 1000;
  unsigned n = span > 0 ? static_cast<unsigned>(span) : 0;
  if (n == 0) return a;
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  unsigned draw = platform ? platform->RandUInt() : 0;
  return static_cast<float>(draw % n) / 1000 + a;
}

TStarRing::~TStarRing() {
  for (sStar*& star : mStars) {
    delete star;
    star = nullptr;
  }
}

void TStarRing::Init(const LS50::TSpritePtr& parent) {
  mParent = parent;
  mSpeed = 0.33333334f;
  mProgress = 0;
  mCenterX = 536;
  mCenterY = 331;
  mSpin = 0.7853982f;
  mTexture = LS50::TTexture::Get("logo/logo2/star");
  for (int i = 1; i <= kStarCount; ++i) {
    sStar*& star = mStars[i - 1];
    // Lets Init run again without leaking the previous stars.
    delete star;
    star = new sStar;
    star->texture = mTexture;
    LS50::TSpritePtr sprite = star->Init(i, mCenterX, mCenterY);
    if (mParent) mParent->AddChild(sprite, true);
  }
  bRunning = true;
}

bool TStarRing::Update(float dt) {
  float p = mProgress + dt * mSpeed;
  mProgress = p;
  float turn = p * mSpin;
  if (p >= 1) {
    mProgress = 1;
    bRunning = false;
  }
  for (sStar* star : mStars)
    if (star) star->Place(mProgress * star->radiusDelta + star->baseRadius, turn + star->baseAngle);
  return bRunning;
}

void TStarRing::SetAlpha(float alpha) {
  for (sStar* star : mStars)
    if (star) star->sprite->mSpec.alpha = alpha;
}
