#include "cutscenes/black_bars_task.h"

#include "cutscenes/comic_task_manager.h"
#include "base/lua_table_wrapper.h"

TBlackBarsTask::~TBlackBarsTask() {
  if (mRegistry) mRegistry->DropBarsListener(this);
}

void TBlackBarsTask::Start() {
  mRegistry = mComicOwner ? mComicOwner->GetRegistry() : nullptr;
  mDestination = mParams ? mParams->GetReal("dest", 0) : 0;
  mSpeed = mParams ? mParams->GetReal("vel", 0) : 0;
}

bool TBlackBarsTask::Animate() {
  if (!bStarted) {
    bStarted = true;
    // Launched outside a comic there is no registry: the task ends at once
    // instead of dereferencing null.
    bRunning = mRegistry && mRegistry->StartBarsMove(mDestination, mSpeed, this);
    if (!bRunning) mRegistry = nullptr;
  }
  return bRunning;
}

void TBlackBarsTask::BarsArrived() {
  bRunning = false;
  mRegistry = nullptr;
}
