#pragma once
// "RuneDisappearTask": a scene's rune picture and its glow rise, wobble
// sideways, pulse five times and fade out over "dur" seconds, then hide.
// Pictures are "<scene>.r<num>.pic" and "<scene>.r<num>_glow.pic" of the
// scene the task was launched in. Nothing is saved: a restored task starts
// over. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "tasks/task_base.h"

class TRuneDisappearTask : public TTask_base {
 public:
  void Start() override;
  void Resume() override { Start(); }
  bool Animate() override;

  const boost::shared_ptr<LS50::TSprite>& GetRune() const { return mRune; }
  const boost::shared_ptr<LS50::TSprite>& GetGlow() const { return mGlow; }

 private:
  boost::shared_ptr<LS50::TSprite> Picture(const LS50::str& pic, const LS50::str& texture) const;

  LS50::str mPrefix;
  unsigned mNow = 0, mLast = 0;
  bool bRunning = true;
  boost::shared_ptr<LS50::TSprite> mRune, mGlow, mPulse;
  float mElapsed = 0, mStartHeight = 0, mDur = 0;
};
