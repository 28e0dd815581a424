#pragma once
// The animation asset base shared by the 2D timelines of animated textures
// and the 3D animations, and the base of a playing animation. Both are held
// by boost::shared_ptr. Main thread only.

#include <cstdint>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "core/assets/asset.h"
#include "core/base/clock.h"
#include "core/base/str.h"

namespace LsProtoBuf {
class SkeletalAnimation;
}  // namespace LsProtoBuf

namespace LS50 {

class TAnimation;
typedef boost::shared_ptr<TAnimation> TAnimationPtr;

class TAnimation : public TAsset {
 public:
  QM_SELF_CLASS_ID

  explicit TAnimation(str name) : mName(name) {}
  ~TAnimation() override = default;

  const char* GetClassName() const override { return "TAnimation"; }
  // Its own id and the asset's; otherwise the answer of the animation this
  // one stands for.
  bool IsKindOf(TClassId id) const override;
  // This object's own classes only (no stand-in followed).
  bool IsType(TClassId id) const override { return id == &ClassId || id == &TAsset::ClassId; }
  // Built by their readers, never through the loader.
  bool Load() override { return false; }
  // The animation this one stands for (a proxy waiting for its file); empty
  // for a plain animation. The proxy target of a 3D stand-in: one name for
  // the 2D timelines and the 3D animations that share this base.
  virtual TAnimationPtr GetTarget() const { return TAnimationPtr(); }
  // The duration in seconds (2D and 3D alike).
  virtual float GetLength() const = 0;
  // Writes the animation into a model file's message; only the skeletal
  // animation has one to write.
  virtual void WriteToMessage(LsProtoBuf::SkeletalAnimation* /*message*/) const {}

  const str& GetName() const { return mName; }

  // file<animation>: a 2D timeline of an animated texture for ".xml" and
  // ".anm" files, else the animation of a model file (a proxy while the
  // file loads and loadNow is false).
  static TAnimationPtr Get(str name, bool loadNow);

 private:
  str mName;
};

// One playing animation on a millisecond clock (shared, pausable). Its own
// pause is kept apart from the clock's, so several instances can share one
// clock and still pause one by one.
class TAnimationInstance : public boost::enable_shared_from_this<TAnimationInstance> {
 public:
  // Without a clock a new one is made and started.
  TAnimationInstance(const TAnimationPtr& animation, const TClockPtr& clock);
  virtual ~TAnimationInstance() = default;
  TAnimationInstance(const TAnimationInstance&) = delete;
  TAnimationInstance& operator=(const TAnimationInstance&) = delete;

  // Guards the start time against a clock that was set back; answers the
  // clock's milliseconds.
  virtual unsigned Update();
  // Seconds on the clock since the start, clamped to 0 .. the animation's
  // length; runs on while the instance is paused (the clock does not stop).
  virtual float GetTime();
  virtual void SetAnimation(const TAnimationPtr& animation) { mAnimation = animation; }
  // Start and pause marks are kept as they are.
  virtual void SetClock(const TClockPtr& clock);
  virtual void Pause(bool pause);
  // Elapsed play time in seconds (the time while paused excluded).
  virtual float GetElapsedTime();
  virtual void SetTime(float seconds);
  virtual void Stop();

  bool IsPaused() const { return mPaused; }
  const TAnimationPtr& GetAnimation() const { return mAnimation; }
  const TClockPtr& GetClock() const { return mClock; }

 protected:
  int64_t ClockTime() const { return mClock ? int64_t(mClock->GetTime()) : 0; }

  TAnimationPtr mAnimation;
  // Signed: setting a play time longer than the clock has run puts the
  // start before the clock's zero, which is no clock set back.
  int64_t mStartTime = 0;
  int64_t mPauseTime = 0;
  // A flag of its own: a clock standing at 0 gives a pause time of 0, which
  // must still count as paused.
  bool mPaused = false;
  TClockPtr mClock;
};

typedef boost::shared_ptr<TAnimationInstance> TAnimationInstancePtr;

}  // namespace LS50
