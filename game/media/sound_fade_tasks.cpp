/*
 * Moves sound volumes a little at each timed step. Start records the outgoing track and the
 * target; the first Animate step starts the target silent, later ones lower one level and raise
 * the other by the time elapsed, and Complete hands the target to the sound system just before the
 * task ends. Retarget reuses a running fade from the levels it has reached. Ducking reaches a fade
 * through the music factor, which every volume the fade sets is multiplied by.
 */
#include "media/sound_fade_tasks.h"

#include <algorithm>

#include "audio/sound.h"
#include "audio/sound_manager.h"
#include "core/services/platform.h"
#include "core/base/task_list.h"
#include "media/sound_system.h"

namespace {

constexpr int kStepMs = 13;
LS50::TTaskList* sTaskList = nullptr;

float GroupVolume(int group) {
  LS50::TSoundManager* manager = LS50::TSoundManager::GetInstance();
  return manager ? manager->GetGroupVolume(group) : 1.0f;
}

}  // namespace

void SetSoundTaskList(LS50::TTaskList* list) { sTaskList = list; }

void AddSoundTask(LS50::TTask* task) {
  if (sTaskList)
    sTaskList->AddTask(task);
  else if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTask(task);
}

// ---- TSoundCrossFade -------------------------------------------------------

TSoundCrossFade::TSoundCrossFade() {
  SetTimer(kStepMs, kRelative);
  AddSoundTask(this);
}

// Leaves both levels alone, so a retargeted fade goes on from where it was. A time of 0 becomes
// 0.001 s to keep the division in Animate finite: a 13 ms step then moves the level by 13, which
// the clamp turns into a finished fade.
void TSoundCrossFade::SetTimes(float fadeOutTime, float fadeInTime) {
  mStop = false;
  mStarted = false;
  mFadingOut = true;
  mFadingIn = true;
  mFadeOutTime = fadeOutTime == 0.0f ? 0.001f : fadeOutTime;
  mFadeInTime = fadeInTime == 0.0f ? 0.001f : fadeInTime;
}

void TSoundCrossFade::Start(const LS50::str& name, const boost::shared_ptr<LS50::TSound>& sound,
                            float fadeOutTime, float fadeInTime) {
  SetTimes(fadeOutTime, fadeInTime);
  TakeOutgoing();
  mTargetName = name;
  mTargetSound = sound;
}

void TSoundCrossFade::Retarget(const LS50::str& name, const boost::shared_ptr<LS50::TSound>& sound,
                               float fadeOutTime, float fadeInTime) {
  SetTimes(fadeOutTime, fadeInTime);
  // At levels 0.4 out and 0.6 in, the target becomes the outgoing sound at 0.6; at 0.7 and 0.3, or
  // when equal, it is stopped and the old sound keeps fading.
  if (mTargetLevel > mCurrentLevel) {
    // The half-faded target is the louder one: it becomes what fades out.
    if (mCurrentInstance) mCurrentInstance->Stop(0.0f);
    mCurrentName = mTargetName;
    mCurrentSound = mTargetSound;
    mCurrentInstance = mTargetInstance;
    mCurrentLevel = mTargetLevel;
  } else if (mTargetInstance) {
    mTargetInstance->Stop(0.0f);
  }
  // Dropped: a second retarget before the next step would stop the sound now fading out.
  mTargetInstance.reset();
  mTargetLevel = 0.0f;
  mTargetName = name;
  mTargetSound = sound;
}

void TSoundCrossFade::SetVolume(const boost::shared_ptr<LS50::TSoundInstance>& instance, const LS50::str& name,
                                float level) {
  if (!instance) return;
  TSoundSystem* system = TSoundSystem::Instance();
  const TMusicWrapper* music = system->GetMusic(name);
  const float volume = music ? music->volume : 1.0f;
  // Catalogue 0.8, group 0.81, level 0.5 and music factor 0.5 give 0.162.
  instance->SetVolume(volume * GroupVolume(TSoundSystem::kMusicGroup) * level * system->GetMusicFactor());
}

bool TSoundCrossFade::Animate() {
  if (mStop) return false;
  const unsigned now = GetTime();
  // The first step after Start or Retarget sets the clock and starts the target but moves no
  // level, so time before it is not counted as fading.
  if (!mStarted) {
    mLastTime = now;
    mStarted = true;
    const TMusicWrapper* music = TSoundSystem::Instance()->GetMusic(mTargetName);
    const bool loop = music ? music->loop : true;
    mTargetInstance = mTargetSound ? mTargetSound->Play(loop, 0.0f) : boost::shared_ptr<LS50::TSoundInstance>();
    if (mTargetInstance) mTargetInstance->SetVolume(0.0f);
    return true;
  }
  const float dt = static_cast<float>(now - mLastTime) / 1000.0f;
  mLastTime = now;
  if (mFadingOut) {
    mCurrentLevel = std::max(0.0f, mCurrentLevel - dt / mFadeOutTime);
    SetVolume(mCurrentInstance, mCurrentName, mCurrentLevel);
    if (mCurrentLevel == 0.0f) {
      mFadingOut = false;
      if (mCurrentInstance) mCurrentInstance->Stop(0.0f);
    }
  }
  // A missing target still counts up to 1, so a fade into silence ends and hands over an empty
  // instance.
  if (mFadingIn) {
    mTargetLevel = std::min(1.0f, mTargetLevel + dt / mFadeInTime);
    SetVolume(mTargetInstance, mTargetName, mTargetLevel);
    if (mTargetLevel == 1.0f) {
      // Has to run before the list deletes the task: the hand-over clears the sound system's
      // pointer to it.
      Complete();
      return false;
    }
  }
  return true;
}

void TSoundCrossFade::SetOutgoing(const TSoundSystem::sTrack& track) {
  mCurrentName = track.name;
  mCurrentSound = track.sound;
  mCurrentInstance = track.instance;
}

TSoundSystem::sTrack TSoundCrossFade::Target() const { return TSoundSystem::sTrack{mTargetName, mTargetSound, mTargetInstance}; }

void TFadeAndChangeMusic::TakeOutgoing() { SetOutgoing(TSoundSystem::Instance()->GetMusicTrack()); }
void TFadeAndChangeMusic::Complete() { TSoundSystem::Instance()->TakeMusic(Target()); }
void TFadeAndChangeAmbient::TakeOutgoing() { SetOutgoing(TSoundSystem::Instance()->GetAmbienceTrack()); }
void TFadeAndChangeAmbient::Complete() { TSoundSystem::Instance()->TakeAmbience(Target()); }

// ---- TMusicDownTask ---------------------------------------------------------

TMusicDownTask::TMusicDownTask() {
  SetTimer(kStepMs, kRelative);
  AddSoundTask(this);
}

// The sound system calls this as soon as it changes the fields, and the last step calls it again.
// During a music fade UpdateMusicVolume does nothing, but the fade picks up the new factor at its
// next step.
void TMusicDownTask::Apply() {
  if (remaining <= 0.0f) level = 1.0f;
  if (level != mAppliedLevel) {
    TSoundSystem* system = TSoundSystem::Instance();
    system->SetMusicFactor(level);
    system->UpdateMusicVolume();
    mAppliedLevel = level;
  }
}

bool TMusicDownTask::Animate() {
  const unsigned now = GetTime();
  if (!mStarted) {
    mLastTime = now;
    mStarted = true;
    return true;
  }
  remaining -= static_cast<float>(now - mLastTime) / 1000.0f;
  mLastTime = now;
  if (remaining > 0.0f) return true;
  // Forgotten before it ends, so a later sound builds a new task instead of extending one about to
  // be deleted.
  TSoundSystem::Instance()->ForgetMusicDownTask();
  Apply();
  return false;
}
