/*
 * Flies a picked-up item to its destination in three ways: press, lift and a ballistic arc; a rise
 * joined to a Bézier curve; or the arc alone. Read fixes the start, the destination and the path,
 * and Animate then adds up time and writes position, turn, scale and alpha as the task needs. The
 * arc has to be aimed before it is asked for a place. Spinning rewrites the rotation part of the
 * matrix, so scaling must come after it in the same frame. The start position is a parameter where
 * one is stored, which lets a restored flight rebuild the same path.
 */
#include "tasks/sprite_pickup_move.h"

#include <algorithm>
#include <cmath>

#include "base/lua_table_wrapper.h"
#include "tasks/easing.h"
#include "tasks/sprite_task_util.h"

using LS50::TVec2;
using namespace TaskUtil;

namespace {

const float kInventorySize = 64;

// "dest": x from "x", else "1"; y from "y", else "2".
TVec2 ReadDest(const TLuaTableWrapper* params) {
  const TLuaTableWrapper* dest = params->FindChild("dest");
  if (!dest) return TVec2(0, 0);
  return TVec2(dest->GetReal("x", dest->GetReal("1", 0)), dest->GetReal("y", dest->GetReal("2", 0)));
}

float Ease(float x, int mode, int power) { return ApplyEasing(&x, mode, power); }

}  // namespace

// Picks the launch velocity that brings At(dur) exactly to dest, with gravity's share of the fall
// taken off beforehand. Were gravity 200, a y distance of 100 in 2 seconds would need 50 - 200 =
// -150, and At(2) gives -300 + 400 = 100.
void TBallisticArc::Aim(const TVec2& start, const TVec2& dest, float dur) {
  mStart = start;
  const TVec2 d = dest - start;
  // No division by zero for a flight of no length: the caller lands it.
  mVelocity = dur > 0 ? TVec2(d.x / dur, d.y / dur - 0.5f * mGravity * dur) : TVec2(0, 0);
}

TVec2 TBallisticArc::At(float t) const {
  return mStart + TVec2(t * mVelocity.x, t * mVelocity.y + t * t * mGravity * 0.5f);
}

void TBallisticArc::Spin(LS50::TSprite& sprite, float step) {
  // The angle is kept within [0, 6.28] as the saved games expect.
  mAngle += step * mSpinSpeed;
  // One correction is enough as long as a single step turns less than a full circle.
  if (mAngle > 6.28f) mAngle -= 6.28f;
  if (mAngle < 0) mAngle += 6.28f;
  const float c = std::cos(mAngle), s = std::sin(mAngle);
  // Overwrites rotation and scale together but leaves the position in row 2 alone.
  sprite.mSpec.matrix.row[0] = LS50::TVec3(c, s, 0);
  sprite.mSpec.matrix.row[1] = LS50::TVec3(-s, c, 0);
}

void TSpritePickUpMove::Read(bool restoring) {
  mSprite = GetSprite();
  mDest = ReadDest(mParams);
  mDurPressed = mParams->GetReal("dur_pressed", 0.2);
  mPressDepth = mParams->GetReal("scale_delta", 0.3);
  mDurFly = mParams->GetReal("dur_fly", 0.5);
  mLift = TVec2(mParams->GetReal("fly_x_value", 15), mParams->GetReal("fly_y_value", -40));
  mDur = mParams->GetReal("dur", 1);
  // The defaults give 0.2 + 0.5 + 1 = 1.7 seconds. This total, not the state, decides when the
  // task ends.
  mDurAll = mParams->GetReal("dur_all", mDurPressed + mDurFly + mDur);
  mElapsed = mParams->GetReal("time_prog", 0);
  const TVec2 here = GetPosition(*mSprite);
  mStartPos = TVec2(mParams->GetReal("mStartPos.x", here.x), mParams->GetReal("mStartPos.y", here.y));
  // The arc starts where the lift is meant to end: from (100, 200) the default lift leads to (115,
  // 160).
  mStartMovePos = TVec2(mParams->GetReal("mStartMovePos.x", mStartPos.x + mLift.x),
                        mParams->GetReal("mStartMovePos.y", mStartPos.y + mLift.y));
  mBeginAlpha = mParams->GetReal("mBeginAlpha", mSprite->mSpec.alpha);
  mArc.Aim(mStartMovePos, mDest, mDur);
  mArc.bSpin = mParams->GetStr("rot") == "true";
  const LS50::TTexturePtr& texture = mSprite->GetTexture();
  const float w = texture ? float(texture->GetWidth()) : 0, h = texture ? float(texture->GetHeight()) : 0;
  const float side = std::max(w, h);
  // No size to fit (no texture, or an empty one): no division by zero, no size change in flight.
  mScaleChange = side > 0 ? kInventorySize / side - 1 : 0;
  if (restoring) {
    mCurrentState = mParams->GetInt("mCurrentState", 0);
    return;
  }
  mParams->SetReal("dur_all", mDurAll);
  mParams->SetReal("mStartPos.x", mStartPos.x);
  mParams->SetReal("mStartPos.y", mStartPos.y);
  mCurrentState = 0;
}

void TSpritePickUpMove::SaveProgress() {
  mParams->SetReal("time_prog", mElapsed);
  mParams->SetReal("mStartPos.x", mStartPos.x);
  mParams->SetReal("mStartPos.y", mStartPos.y);
  mParams->SetReal("mBeginAlpha", mBeginAlpha);
  mParams->SetInt("mCurrentState", mCurrentState);
}

// 2 once the phase is over, -1 before it begins.
float TSpritePickUpMove::PhaseProgress(float begin, float length) const {
  // A phase of zero or negative length is over at once, not a division by zero.
  const float p = length > 0 ? (mElapsed - begin) / length : 2.0f;
  // With a press of 0.2 and a lift of 0.5 seconds, 0.45 seconds gives the lift (0.45 - 0.2) / 0.5
  // = 0.5. Exactly 1 is still returned as 1, so the phase counts as over just beyond it.
  return p > 1 ? 2.0f : (p < 0 ? -1.0f : p);
}

void TSpritePickUpMove::Press(float x) { RebuildScale(*mSprite, 1 - std::max(x, 0.0f) * mPressDepth, false); }

void TSpritePickUpMove::Lift(float x) {
  x = std::max(x, 0.0f);
  // Begins at the pressed scale, 1 - mPressDepth, and returns to 1 as the ease reaches 1, so there
  // is no jump after Press(1).
  RebuildScale(*mSprite, 1 - (1 - Ease(x, 100, 30)) * mPressDepth, false);
  // The rebuilt matrix keeps the old z; only x and y move.
  mSprite->mSpec.matrix(2, 0) = mStartPos.x + Ease(x, 314, 1) * mLift.x;
  mSprite->mSpec.matrix(2, 1) = mStartPos.y + x * mLift.y;
}

void TSpritePickUpMove::Fly(float x) {
  // A flight not yet begun (-1) would throw the item back along the arc, off the screen.
  x = std::max(x, 0.0f);
  const float s = Ease(x, 6, 1) * mScaleChange + 1;
  const TVec2 at = mArc.At(mDur * x);
  // The scale of this frame replaces the last one's: multiplied onto the
  // held matrix, the factors of successive frames would compound.
  if (mArc.bSpin) {
    // Spin has just reset these four entries to a plain rotation, so multiplying them gives this
    // frame's scale alone. Without that call first, the scale would build up.
    for (int row = 0; row < 2; ++row) for (int col = 0; col < 2; ++col) mSprite->mSpec.matrix(row, col) *= s;
  } else {
    RebuildScale(*mSprite, s, false);
  }
  mSprite->mSpec.alpha = mBeginAlpha - Ease(x, 9, 20) * mBeginAlpha;
  SetPosition(*mSprite, at);
}

bool TSpritePickUpMove::Animate() {
  const unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  const float step = StepSeconds(now, mPrevTime);
  mElapsed += step;
  // A total of zero or negative length ends at once, not a division by zero.
  const float overall = mDurAll > 0 ? std::min(1.0f, std::max(0.0f, mElapsed / mDurAll)) : 1.0f;
  // The callers' exact comparison with 2 works because PhaseProgress returns that very constant
  // for a finished phase.
  const float pressed = PhaseProgress(0, mDurPressed), lift = PhaseProgress(mDurPressed, mDurFly);
  const float flight = PhaseProgress(mDurPressed + mDurFly, mDur);
  if (mCurrentState == 0) {
    if (pressed != 2) {
      Press(pressed);
    } else {
      // Completes the press and starts the lift in the same frame, so a late frame can't leave the
      // item half pressed. The change from lift to flight below works the same way.
      Press(1);
      mCurrentState = 1;
      Lift(lift);
    }
  } else if (mCurrentState == 1) {
    if (lift != 2) {
      Lift(lift);
    } else {
      Lift(1);
      mCurrentState = 2;
      if (mArc.bSpin) mArc.Spin(*mSprite, step);
      Fly(flight);
    }
  } else if (mCurrentState == 2) {
    if (mArc.bSpin) mArc.Spin(*mSprite, step);
    Fly(flight);
  }
  if (overall >= 1) {
    // Lands on the exact destination, whatever place the arc or a late frame has given.
    SetPosition(*mSprite, mDest);
    mCurrentState = 3;
    return false;
  }
  mPrevTime = now;
  return true;
}

void TSpritePickUpMove2::Read(bool) {
  mSprite = GetSprite();
  mDest = ReadDest(mParams);
  mDur = mParams->GetReal("dur", 0);
  const TVec2 here = GetPosition(*mSprite);
  mStart = TVec2(mParams->GetReal("start_pos_x", here.x), mParams->GetReal("start_pos_y", here.y));
  mElapsed = mParams->GetReal("elapsedtime", 0);
  mPrevTime = GetTime();
  mType = mParams->GetInt("type", 0);
  bScale = mParams->GetStr("scale") != "false";
  bSpin = mParams->GetStr("rot") == "true";
  mP4 = mDest + (mType == 0 ? TVec2(55, 0) : TVec2(0, 0));
  mP1 = mStart + mLift;
  // The control points depend on where the destination's y lies. With P1.y at 300, a destination
  // at 200 is below 250 and P2 goes to that height at once. One closer but still less than the
  // start's y gets a fixed bulge of 50. Otherwise P2 and P3 are mirrored about P1: a destination
  // at 400 puts P2.y at 200, and the spin turns the other way.
  if (mP4.y < mP1.y - 50) {
    mP2 = TVec2(mP1.x, mP4.y);
    mP3 = TVec2((mP1.x + mP4.x) / 2, mP4.y);
    mSpinDirection = -1;
  } else if (mP4.y < mStart.y) {
    mP2 = TVec2(mP1.x, mP1.y - 50);
    mP3 = TVec2((mP1.x + mP4.x) / 2, mP4.y);
    mSpinDirection = -1;
  } else {
    mP2 = TVec2(mP1.x, 2 * mP1.y - mP4.y);
    mP3 = TVec2(2 * mP1.x - mP4.x, mP4.y);
    mSpinDirection = 1;
  }
  // The rise leaves P1 with the velocity the curve has there.
  const TVec2 v = mP1 - mStart;
  // The curve's speed at P1 is 3 * (P2 - P1) per unit of its own parameter; dividing by 0.75 and
  // multiplying by 0.15 converts it to the rise's parameter.
  const TVec2 j = (mP2 - mP1) * (3 / 0.75f * 0.15f);
  // With these two, the cubic starts at rest, covers A + B = v at u = 1 and has the slope 3A + 2B
  // = j there.
  mRiseA = j - v * 2;
  mRiseB = v * 3 - j;
}

void TSpritePickUpMove2::SaveProgress() { mParams->SetReal("elapsedtime", mElapsed); }

// Rests for the first tenth, rises to P1 until 0.25, then follows the curve. At 0.25 the curve's u
// is 0, which is P1 again, so the pieces meet.
TVec2 TSpritePickUpMove2::PositionAt(float t) const {
  if (t < 0.1f) return mStart;
  if (t < 0.25f) {
    const float u = (t - 0.1f) / 0.15f;
    return mStart + mRiseA * (u * u * u) + mRiseB * (u * u);
  }
  const float u = (t - 0.25f) / 0.75f, w = 1 - u;
  return mP1 * (w * w * w) + mP2 * (3 * w * w * u) + mP3 * (3 * w * u * u) + mP4 * (u * u * u);
}

bool TSpritePickUpMove2::Animate() {
  const unsigned now = GetTime();
  mElapsed += StepSeconds(now, mPrevTime);
  mPrevTime = now;
  if (mElapsed > mDur) mElapsed = mDur;
  // A flight of no length lands at once.
  const float t = mDur > 0 ? 1 - (mDur - mElapsed) / mDur : 1.0f;
  // Built anew each frame from t alone, so neither turn nor scale accumulates.
  LS50::TMat3 m = LS50::kIdentityMat3;
  // Speeds up from t = 0.2 to two full turns at t = 1; at 0.6 the share is 0.16 / 0.64 = 0.25,
  // half a turn.
  if (bSpin && t >= 0.2f) m.Rotate(mSpinDirection * 4 * float(M_PI) * (t - 0.2f) * (t - 0.2f) / 0.64f);
  if (bScale) {
    // Shrinks to 0.8, swells to 1.4 by t = 0.2, holds until 0.4 and then falls to 0.4 at the end.
    const float s = t < 0.1f ? 1 - 2 * t : t < 0.2f ? 0.8f + 6 * (t - 0.1f) : t < 0.4f ? 1.4f : 1.4f - (t - 0.4f) / 0.6f;
    m.Scale(s);
  }
  const TVec2 at = PositionAt(t);
  m.row[2] = LS50::TVec3(at.x, at.y, 1);
  mSprite->mSpec.matrix = m;
  // Fades from 1 at t = 0.9 towards 0.5, then vanishes on landing: 0.95 gives 0.75.
  mSprite->mSpec.alpha = t < 0.9f ? 1.0f : (t >= 1 ? 0.0f : 1 - (t - 0.9f) / 0.2f);
  // Exact comparison is fine here, since the clamp above assigns mDur itself.
  return mElapsed != mDur;
}

void TSpriteProjectileMove::Read(bool) {
  mSprite = GetSprite();
  mDest = ReadDest(mParams);
  mDur = mParams->GetReal("dur", 1);
  mElapsed = mParams->GetReal("time_prog", 0);
  const TVec2 here = GetPosition(*mSprite);
  mStartPos = TVec2(mParams->GetReal("mStartPos.x", here.x), mParams->GetReal("mStartPos.y", here.y));
  mArc.Aim(mStartPos, mDest, mDur);
  mArc.bSpin = mParams->GetStr("rot") == "true";
}

void TSpriteProjectileMove::SaveProgress() {
  mParams->SetReal("time_prog", mElapsed);
  mParams->SetReal("mStartPos.x", mStartPos.x);
  mParams->SetReal("mStartPos.y", mStartPos.y);
}

bool TSpriteProjectileMove::Animate() {
  const unsigned now = GetTime();
  if (!bStarted) {
    mPrevTime = now;
    bStarted = true;
    return true;
  }
  const float step = StepSeconds(now, mPrevTime);
  mPrevTime = now;
  // Held at the duration so that the arc is not followed past its end.
  mElapsed = std::min(mElapsed + step, mDur);
  if (mArc.bSpin) mArc.Spin(*mSprite, step);
  SetPosition(*mSprite, mArc.At(mElapsed));
  if (mElapsed < mDur) return true;
  // Removes rounding left by the arc, and lands a flight of zero duration, whose arc has no
  // velocity.
  SetPosition(*mSprite, mDest);
  return false;
}
