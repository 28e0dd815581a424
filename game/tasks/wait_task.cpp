#include "tasks/wait_task.h"

#include "core/platform.h"
#include "play/lua_table_wrapper.h"

float TWaitTask::ReadWaitTime() const {
  return mParams->GetReal("wait_time", mParams->GetReal("1", 0));
}

void TWaitTask::Start() {
  float low = mParams->GetReal("random_low", 0);
  float high = mParams->GetReal("random_high", 0);
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  if (low > 0 && low < high && platform)
    mWait = low + platform->RandFloat() * (high - low);
  else
    mWait = ReadWaitTime();
  mWaited = 0;
}

void TWaitTask::Resume() {
  mWait = ReadWaitTime();
  mWaited = mParams->GetReal("waited_time", 0);
}

void TWaitTask::SaveProgress() {
  mParams->SetReal("waited_time", mWaited);
  mParams->SetReal("wait_time", mWait);
}

bool TWaitTask::Animate() {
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
