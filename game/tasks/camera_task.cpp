/*
 * Moves the task's sprite through one vertical stroke at a time. Start reads the settings, takes
 * the sprite's present place as rest and aims the first stroke; each Animate call then adds the
 * elapsed time, chooses the next stroke when one has run out and writes the eased position
 * straight into the sprite's matrix. Start must come first, since Animate uses its target, clock
 * and stroke.
 */
#include "tasks/camera_task.h"

#include <algorithm>

#include "core/services/platform.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"

float TCameraTask::Random(float lo, float hi) const {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // Before the platform exists there is no generator to read through: the middle of the range.
  return lo + (hi - lo) * (platform ? platform->RandFloat() : 0.5f);
}

void TCameraTask::Start() {
  mTarget = GetSprite();
  mRest = mStrokeStart = mTarget->mSpec.matrix.row[2];
  bKill = mParams->GetInt("kill", 0) == 1;
  mKillTime = mParams->GetReal("killtime", 0);
  mMinAmp = mParams->GetReal("min_amp", 1);
  mMaxAmp = mParams->GetReal("max_amp", 5);
  mMinDur = mParams->GetReal("min_dur", 0.1f);
  mMaxDur = mParams->GetReal("max_dur", 0.25f);
  mTotal = mStrokeTime = 0;
  mStrokeEnd = LS50::TVec3(mRest.x, mRest.y + 0.5f * Random(mMinAmp, mMaxAmp), 1);
  mStrokeLength = (mMinDur + mMaxDur) / 2;
  bNextUp = true;
  mLast = GetTime();
}

bool TCameraTask::Animate() {
  const unsigned now = GetTime();
  const float dt = static_cast<float>(now - mLast) * 0.001f;
  mLast = now;
  mStrokeTime += dt;
  mTotal += dt;
  LS50::TVec3& position = mTarget->mSpec.matrix.row[2];
  if (bKill && mTotal >= mKillTime) {
    position = mRest;
    return false;
  }
  if (mStrokeTime >= mStrokeLength) {
    mStrokeTime = 0;
    mStrokeStart = mStrokeEnd;
    mStrokeLength = Random(mMinDur, mMaxDur);
    // Half of the drawn amplitude goes to one side of rest: a draw of 4 puts the target 2 away.
    const float half = 0.5f * Random(mMinAmp, mMaxAmp);
    mStrokeEnd.y = bNextUp ? mRest.y - half : mRest.y + half;
    bNextUp = !bNextUp;
  }
  // A stroke of no length would divide 0 by 0 and put the sprite nowhere (not a number).
  const float u = mStrokeLength > 0 ? std::min(std::max(mStrokeTime / mStrokeLength, 0.0f), 1.0f) : 1.0f;
  // Smooth step: the speed is zero at both ends, and u = 0.25 gives s = 0.15625.
  const float s = (3 - 2 * u) * u * u;
  position = LS50::TVec3(mStrokeStart.x + (mStrokeEnd.x - mStrokeStart.x) * s,
                         mStrokeStart.y + (mStrokeEnd.y - mStrokeStart.y) * s, 1);
  return true;
}
