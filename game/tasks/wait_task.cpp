/*
 * Two timed tasks that share one pattern: Read takes the parameters for a fresh launch or a
 * restore, the first Animate only notes the time, and later steps add the time passed since the
 * step before. SaveProgress writes the running values back into mParams under the keys Read looks
 * up, so a restored task goes on where it stood. TWaitTask just counts seconds, while TTaskLoading
 * turns them into a share of a picture to draw.
 */
#include "tasks/wait_task.h"

#include <cmath>

#include "core/services/platform.h"
#include "base/lua_table_wrapper.h"
#include "render/texture.h"

float TWaitTask::ReadWaitTime() const {
  // A named "wait_time" wins over the first positional parameter "1"; with neither, the wait is 0.
  return mParams->GetReal("wait_time", mParams->GetReal("1", 0));
}

void TWaitTask::Read(bool restoring) {
  if (restoring) {
    // SaveProgress stored the wait actually chosen as "wait_time", so a random wait is not drawn
    // afresh on restore.
    mWait = ReadWaitTime();
    mWaited = mParams->GetReal("waited_time", 0);
    return;
  }
  float low = mParams->GetReal("random_low", 0);
  float high = mParams->GetReal("random_high", 0);
  // Mends a null call where no platform runs (tools, bare tests): the fixed wait then.
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // The random wait needs 0 < low < high; any other pair falls back to the fixed wait. With low 2,
  // high 5 and a draw of 0.5 the wait is 3.5 seconds.
  if (low > 0 && low < high && platform)
    mWait = low + platform->RandFloat() * (high - low);
  else
    mWait = ReadWaitTime();
  mWaited = 0;
}

void TWaitTask::SaveProgress() {
  mParams->SetReal("waited_time", mWaited);
  mParams->SetReal("wait_time", mWait);
}

bool TWaitTask::Animate() {
  // Counting starts at the first step, so time between Read and that step is left out. Even a wait
  // of 0 therefore lasts until the second step.
  if (!bStarted) {
    mLastTime = mCurrentTime = GetTime();
    bStarted = true;
    return true;
  }
  mCurrentTime = GetTime();
  mWaited += static_cast<float>(mCurrentTime - mLastTime) / 1000.0f;
  if (mWaited >= mWait) return false;
  mLastTime = mCurrentTime;
  return true;
}

void TTaskLoading::Read(bool restoring) {
  mSprite = GetSprite();
  mDuration = mParams->GetReal("dur", 0);
  mProgress = restoring ? mParams->GetReal("time_prog", 0) : 0;
  bVertical = mParams->GetInt("dir", 0) > 0;
  mSprite->mSpec.flags = 12;
  // A target without a texture has nothing to grow: sizes 0.
  const LS50::TTexturePtr& texture = mSprite->GetTexture();
  mFullHeight = texture ? static_cast<float>(texture->GetHeight()) : 0;
  mFullWidth = texture ? static_cast<float>(texture->GetWidth()) : 0;
}

void TTaskLoading::SaveProgress() {
  mParams->SetReal("time_prog", mProgress);
  mParams->SetReal("dur", mDuration);
}

bool TTaskLoading::Animate() {
  if (!bStarted) {
    mLastTime = mCurrentTime = GetTime();
    bStarted = true;
    return true;
  }
  mCurrentTime = GetTime();
  // Progress is a share, not seconds: 500 ms of a 2 second duration adds 0.25. A duration of 0
  // with some time passed gives infinity, which the test for 1 below turns into a full bar.
  mProgress += static_cast<float>(mCurrentTime - mLastTime) / 1000.0f / mDuration;
  // No duration and no time (0/0) would stay NaN, and the bar never end.
  if (std::isnan(mProgress)) mProgress = 0;
  int* rect = mSprite->mSpec.sourceRect;
  rect[0] = rect[1] = 0;
  if (mProgress >= 1) {
    mProgress = 1;
    // The last step sets the full size directly, whichever way the bar grows.
    rect[2] = static_cast<int>(mFullWidth);
    rect[3] = static_cast<int>(mFullHeight);
    return false;
  }
  // A negative duration drives the progress below 0: no negative rectangle.
  float p = mProgress > 0 ? mProgress : 0;
  // One side grows while the other stays full. At progress 0.25 a 200 by 40 picture shows 50 by
  // 40, or 200 by 10 when vertical; the cast drops fractions.
  rect[2] = static_cast<int>(bVertical ? mFullWidth : p * mFullWidth);
  rect[3] = static_cast<int>(bVertical ? p * mFullHeight : mFullHeight);
  mLastTime = mCurrentTime;
  return true;
}
