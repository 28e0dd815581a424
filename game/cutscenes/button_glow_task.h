#pragma once
// Makes a main-menu sprite pulse while a named menu state reads "glow":
// its alpha swings between two bounds, mirroring each overshoot; otherwise
// it sinks at three times the speed to a resting alpha. Never ends.

#include "core/base/str.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TButtonAlphaOscilate : public TTask_base {
 public:
  void Start() override;
  bool Animate() override;

 private:
  // Mirrors the alpha about a bound and turns the swing round.
  void Reflect(float bound);

  LS50::TSpritePtr mTarget;
  bool bStarted = false;
  unsigned mNow = 0, mLast = 0;
  float mStepSpeed = 0;
  float mAlpha = 0;
  float mMin = 0, mMax = 0, mStop = 0;
  LS50::str mState;
  bool bFirstRise = true;
  float mSpeed = 0;
};
