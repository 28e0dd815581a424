#pragma once
// The sound system's gradual changes: cross-fades of the music and of the
// ambience track, and the music ducking while a sound plays. Each task adds
// itself to the platform task list when built (the list deletes it when a
// step answers false) and runs on the main thread every 13 ms at most; the
// sound system keeps a plain pointer to it and forgets it when it ends.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/task.h"
#include "media/sound_system.h"

namespace LS50 {
class TSound;
class TSoundInstance;
}  // namespace LS50

// Fades the outgoing sound out and the target in, each at its own rate of
// one level per so many seconds.
class TSoundCrossFade : public LS50::TAnimTask {
 public:
  TSoundCrossFade();
  void Start(const LS50::str& name, const boost::shared_ptr<LS50::TSound>& sound, float fadeOutTime,
             float fadeInTime);
  void Retarget(const LS50::str& name, const boost::shared_ptr<LS50::TSound>& sound, float fadeOutTime,
                float fadeInTime);
  // The next step ends the task without handing anything over.
  void RequestStop() { mStop = true; }
  bool Animate() override;

  float GetCurrentLevel() const { return mCurrentLevel; }
  float GetTargetLevel() const { return mTargetLevel; }
  const LS50::str& GetTargetName() const { return mTargetName; }
  const LS50::str& GetCurrentName() const { return mCurrentName; }
  const boost::shared_ptr<LS50::TSoundInstance>& GetTargetInstance() const { return mTargetInstance; }
  const boost::shared_ptr<LS50::TSoundInstance>& GetCurrentInstance() const { return mCurrentInstance; }

 protected:
  // The sound system's outgoing triple, and the hand-over at the end.
  virtual void TakeOutgoing() = 0;
  virtual void Complete() = 0;
  void SetOutgoing(const TSoundSystem::sTrack& track);
  TSoundSystem::sTrack Target() const;

  float mFadeOutTime = 1.0f;
  float mFadeInTime = 1.0f;
  boost::shared_ptr<LS50::TSoundInstance> mCurrentInstance;
  boost::shared_ptr<LS50::TSound> mTargetSound;
  boost::shared_ptr<LS50::TSound> mCurrentSound;
  boost::shared_ptr<LS50::TSoundInstance> mTargetInstance;
  unsigned mLastTime = 0;
  float mCurrentLevel = 1.0f;
  float mTargetLevel = 0.0f;
  bool mFadingOut = false;
  bool mFadingIn = false;
  bool mStarted = false;
  bool mStop = false;
  LS50::str mTargetName;
  LS50::str mCurrentName;

 private:
  void SetTimes(float fadeOutTime, float fadeInTime);
  void SetVolume(const boost::shared_ptr<LS50::TSoundInstance>& instance, const LS50::str& name, float level);
};

class TFadeAndChangeMusic : public TSoundCrossFade {
 protected:
  void TakeOutgoing() override;
  void Complete() override;
};

class TFadeAndChangeAmbient : public TSoundCrossFade {
 protected:
  void TakeOutgoing() override;
  void Complete() override;
};

// Holds the music factor at a level for a number of seconds.
class TMusicDownTask : public LS50::TAnimTask {
 public:
  TMusicDownTask();
  bool Animate() override;
  // Writes the level into the music factor when it changed; after the time
  // ran out the level is back to 1.
  void Apply();

 private:
  unsigned mLastTime = 0;
  bool mStarted = false;

 public:
  // Set by the sound system: the factor to hold and the seconds left.
  float level = 1.0f;
  float remaining = 0.0f;

 private:
  float mAppliedLevel = 1.0f;
};

namespace LS50 {
class TTaskList;
}
// Hands a task to the platform task list, or to the list set here (tests
// that step the tasks on a clock of their own); null restores the platform's.
void AddSoundTask(LS50::TTask* task);
void SetSoundTaskList(LS50::TTaskList* list);
