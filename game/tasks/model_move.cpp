#include "tasks/model_move.h"

#include "scene/model_node.h"
#include "base/lua_table_wrapper.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

void TModelMove::Bind() {
  const LS50::str name = mParams ? mParams->GetStr("name") : LS50::str();
  mTarget = FindNamedTarget();
  // An unknown name would leave a null model to move every frame.
  if (!mTarget) {
    LS50::Trace(LS50::str::Printf("ModelMove: no scene model named '%s'; the task ends", name.c_str()));
    return;
  }
  mPosition = mTarget->GetPosition();
  mModel = mTarget->GetModel();
  mSpeed = mParams->GetReal("speed", 1.0f);
  mAnim = mParams->GetStr("anim");
  // No "anim" leaves the animation the model plays as it is.
  if (mAnim.ByteLength() > 0) mTarget->PlayAnimation(mAnim);
}

bool TModelMove::Animate() {
  if (!mTarget) return false;
  const unsigned now = GetTime();
  // A flag, not a last time of 0: a task clock that reads 0 at the first
  // step would otherwise lose the time of the second.
  if (!bStarted) {
    bStarted = true;
    mLastTime = now;
  }
  mPosition.z += static_cast<float>(now - mLastTime) * 0.001f * mSpeed;
  mLastTime = now;
  if (mPosition.z > 6.0f) mPosition.z = -5.0f;
  mTarget->SetPosition(mPosition);
  return true;
}
