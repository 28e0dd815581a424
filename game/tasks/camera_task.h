#pragma once
// "CameraTask": shakes a sprite (a picture or layer standing in for the
// camera) up and down around its rest position in eased strokes of random
// height ("min_amp".."max_amp" pixels) and length ("min_dur".."max_dur"
// seconds), for ever or, with "kill" = 1, until "killtime" seconds, when it
// puts the sprite back at rest. Nothing is saved: a restored task shakes
// around where the sprite stands. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "tasks/task_base.h"

class TCameraTask : public TTask_base {
 public:
  bool Animate() override;
  void Start() override;
  void Resume() override { Start(); }
  void SaveProgress() override {}

  const LS50::TVec3& GetRest() const { return mRest; }
  const boost::shared_ptr<LS50::TSprite>& GetTarget() const { return mTarget; }

 private:
  float Random(float lo, float hi) const;

  boost::shared_ptr<LS50::TSprite> mTarget;
  LS50::TVec3 mStrokeStart;
  unsigned mLast = 0;
  float mStrokeTime = 0;
  LS50::TVec3 mStrokeEnd, mRest;
  float mStrokeLength = 0.175f;
  bool bNextUp = true, bKill = false;
  float mKillTime = 0, mTotal = 0;
  float mMinAmp = 1, mMaxAmp = 5, mMinDur = 0.1f, mMaxDur = 0.25f;
};
