/*
 * SetUp derives both halves of the path from the task's parameters, Animate adds clock time and
 * places the sprite by PathPoint, and SaveProgress writes back the values SetUp needs to resume.
 */
#include "cutscenes/amulet_door_move.h"

#include <cmath>

#include "base/curve_helpers.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"

using LS50::str;

void TAmuletDoorMove::SetUp() {
  mTarget = GetSprite();
  const TLuaTableWrapper* dest = mParams->FindChild("dest");
  mDest = LS50::TVec2(dest ? dest->GetReal("1", 0) : 0, dest ? dest->GetReal("2", 0) : 0);
  mDur = mParams->GetReal("dur", 0);
  // The negated test also catches a not-a-number duration.
  if (!(mDur > 0)) {
    LS50::Trace(str::Printf("AmuletDoorMove: a move of %g s cannot run; one second is taken", mDur));
    mDur = 1;
  }
  const LS50::TVec3& at = mTarget->mSpec.matrix.row[2];
  // A resumed move takes its saved start; the sprite's present place, partway along, would bend
  // the path.
  mStart = LS50::TVec2(mParams->GetReal("start_pos_x", at.x), mParams->GetReal("start_pos_y", at.y));
  mElapsed = mParams->GetReal("elapsedtime", 0);
  mLast = GetTime();
  mRadius = kRadius;
  mControl1 = LS50::TVec2(mStart.x + 200, mStart.y);
  mEntry = LS50::TVec2(mDest.x + 100, mDest.y);
  mTurn = mStart.y > mDest.y ? 1.0f : -1.0f;
  // Lies on the spiral's tangent at mEntry: offsets 20 and 125.66 match its slope of 2 pi, so the
  // halves join without a kink.
  mControl2 = LS50::TVec2(mEntry.x + 20, mEntry.y + 125.66371f * mTurn);
}

void TAmuletDoorMove::SaveProgress() {
  mParams->SetReal("elapsedtime", mElapsed);
  mParams->SetReal("start_pos_x", mStart.x);
  mParams->SetReal("start_pos_y", mStart.y);
}

LS50::TVec2 TAmuletDoorMove::PathPoint(float f) const {
  if (f < 0.5f) return CubicBezier(mStart, mControl1, mControl2, mEntry, 2 * f);
  // At f = 0.5, r is 100 and the angle a full turn, which is mEntry; at f = 1, r is 0.
  const float r = (1 - f) * mRadius, a = (1 - f) * 12.566371f * mTurn;
  return LS50::TVec2(mDest.x + r * std::cos(a), mDest.y + r * std::sin(a));
}

bool TAmuletDoorMove::Animate() {
  const unsigned now = GetTime();
  mElapsed += static_cast<float>(now - mLast) / 1000.0f;
  mLast = now;
  // Past the duration the spiral overshoots by the last frame's step and
  // would leave the sprite off its destination, far off after a long frame.
  const bool done = mElapsed > mDur;
  const LS50::TVec2 p = PathPoint(done ? 1.0f : mElapsed / mDur);
  mTarget->mSpec.matrix.row[2] = LS50::TVec3(p.x, p.y, 1);
  return !done;
}
