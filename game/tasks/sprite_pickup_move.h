#pragma once
// Throws a found item through the air: the pick-up flight (pressed down,
// lifted up and aside, then a ballistic arc to its destination, shrinking
// to the inventory's 64-pixel size and fading at the very end) and the bare
// ballistic flight of its last phase. Scripts add the item to the
// inventory themselves; these only animate the sprite.

#include "core/base/matrix.h"
#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

// The arc from a start that reaches the destination after dur seconds
// under gravity 980 px/s^2, with an optional spin of -3*pi rad/s.
struct TBallisticArc {
  void Aim(const LS50::TVec2& start, const LS50::TVec2& dest, float dur);
  LS50::TVec2 At(float seconds) const;
  // Advances the spin and writes its rotation into the sprite's matrix.
  void Spin(LS50::TSprite& sprite, float step);

  LS50::TVec2 mStart, mVelocity;
  float mGravity = 980;
  bool bSpin = false;
  float mAngle = 0, mSpinSpeed = -9.424778f;
};

class TSpritePickUpMove : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;
  int GetState() const { return mCurrentState; }

 private:
  void Read(bool restoring) override;
  float PhaseProgress(float begin, float length) const;
  void Press(float x);
  void Lift(float x);
  void Fly(float x);

  int mCurrentState = 0;
  LS50::TVec2 mStartPos, mDest;
  float mDurAll = 0, mElapsed = 0, mBeginAlpha = 1;
  float mDurPressed = 0.2f, mDurFly = 0.5f, mDur = 1;
  float mScaleChange = 0;
  LS50::TVec2 mStartMovePos, mLift;
  float mPressDepth = 0.3f;
  TBallisticArc mArc;  // the flight's velocity and gravity, and the spin
};

// The second pick-up flight: the item waits, rises 60 px, then follows a
// cubic Bezier curve built from the start and the destination, with its
// own scale pulse, spin and fade.
class TSpritePickUpMove2 : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;
  LS50::TVec2 PositionAt(float t) const;

  LS50::TVec2 mStart, mDest;
  float mDur = 0, mElapsed = 0;
  LS50::TVec2 mP1, mP2, mP3, mP4;
  LS50::TVec2 mLift{0, -60};
  LS50::TVec2 mRiseA, mRiseB;  // the rise: start + A u^3 + B u^2
  int mType = 0;
  float mSpinDirection = 1;
  bool bScale = true, bSpin = false;
};

class TSpriteProjectileMove : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  LS50::TVec2 mStartPos, mDest;
  float mDur = 1, mElapsed = 0;
  TBallisticArc mArc;  // the velocity and gravity from mStartPos, and the spin
};
