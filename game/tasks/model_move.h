#pragma once
// "ModelMove": runs a named scene model along its depth axis at "speed"
// units a second (default 1) from where it stands to 6, where it jumps back
// to -5, for as long as the task lives; "anim" starts an animation on the
// model. A name that no loaded scene's model has logs one line and the task
// ends. Belongs to its scene. Main thread only.

#include "core/base/str.h"
#include "core/base/vec.h"
#include "model3d/model_instance.h"
#include "tasks/task_base.h"

class TSceneModel;

class TModelMove : public TTask_base {
 public:
  void Start() override { Bind(); }
  void Resume() override { Bind(); }
  bool Animate() override;

  const LS50::TVec3& GetPosition() const { return mPosition; }

 private:
  void Bind();

  TSceneModel* mTarget = nullptr;
  LS50::TModelInstancePtr mModel;  // held while the task runs
  LS50::TVec3 mPosition;
  float mSpeed = 1;
  LS50::str mAnim;
  unsigned mLastTime = 0;
  bool bStarted = false;
};
