#pragma once
// The game's task classes: an engine timed task plus what a task manager
// keeps about it (id, launching script, owner, saved parameters, scene) and,
// in TTask_complex, a progress clock from 0 to 1 through named phases.
// Main thread only: tasks run from a modal window's task list during the
// frame update; managers and scripts act on the same thread.

#include <boost/shared_ptr.hpp>
#include <map>
#include <vector>

#include "core/base/str.h"
#include "core/base/task.h"

class TiXmlElement;
class TAnimationEngine;
class TComicsObjectRegistry;
class TLuaTableWrapper;
class TMMTaskManager;
class TSceneModel;
class TTaskManager;
namespace LS50 {
class TModalWindow;
class TSprite;
}  // namespace LS50

// What a task asks of the comic engine's task manager that launched it. The
// manager lives with the comics, above the tasks, and implements this.
class TComicTaskOwner {
 public:
  virtual ~TComicTaskOwner() = default;
  virtual void RemoveTask(unsigned id) = 0;
  virtual bool HasTask(const LS50::str& name) const = 0;
  // The task's target on the comic's stage, resolved from its parameters.
  virtual boost::shared_ptr<LS50::TSprite> GetSprite(const TLuaTableWrapper* params) const = 0;
  // The sprite registered under that name on the comic's stage; empty when
  // none.
  virtual boost::shared_ptr<LS50::TSprite> GetStageSprite(const LS50::str& name) const = 0;
  virtual TComicsObjectRegistry* GetRegistry() const = 0;
  virtual TAnimationEngine* GetEngine() const = 0;
};

class TIDTask : public LS50::TAnimTask {
 public:
  TIDTask() = default;
  // Unless silent, reports the end to the owner (NotifyDone).
  ~TIDTask() override;

  bool bKeepRunning = true;
  LS50::str mNotifyTarget;
  TTaskManager* mOwner = nullptr;  // not owned
  TComicTaskOwner* mComicOwner = nullptr;  // a comic's, not owned
  TMMTaskManager* mMenuOwner = nullptr;  // the main menu's, not owned
  int mScriptId = 0;
  unsigned mTaskId = 0;
  LS50::str mTypeName;
  bool bResumable = false;
  bool bSilent = false;

 protected:
  // Removes the task from its owner and resumes the waiting script.
  void NotifyDone();
};

class TTask_base : public TIDTask {
 public:
  TTask_base() = default;
  ~TTask_base() override;

  virtual void SetName(const LS50::str& name) { mName = name; }
  virtual LS50::str GetName() const { return mName; }
  // Takes ownership; deletes the table held before.
  virtual void SetParams(TLuaTableWrapper* params);
  virtual TLuaTableWrapper* GetParams() const { return mParams; }
  // After a launch: read parameters and the sprite.
  virtual void Start() {}
  // After a restore from a saved game, instead of Start.
  virtual void Resume() {}
  // Before Save: write the running state into the parameters.
  virtual void SaveProgress() {}
  virtual bool IgnoresCancel() const { return false; }
  // Appends (or, without a parent, makes) the element "task"; the caller owns
  // a free-standing element.
  virtual TiXmlElement* Save(TiXmlElement* parent) const;
  // Does nothing; kept for tasks that want one more step of their own.
  virtual void ReservedHook() {}
  virtual void SetLocation(const LS50::str& location) { mLocation = location; }
  virtual LS50::str GetLocation() const { return mLocation; }
  virtual void SetSuspend(bool suspend) { bSuspend = suspend; }
  virtual bool IsSuspend() const { return bSuspend; }
  virtual void SetAuxFlag(bool flag) { bAuxFlag = flag; }
  virtual bool GetAuxFlag() const { return bAuxFlag; }
  virtual void StopTimer() { Stop(); }
  virtual void RestartTimer() { SetTimer(13, kRelative); }

  // The sprite named by the parameters through the owner; a new empty sprite
  // when there is none, so it never answers null.
  boost::shared_ptr<LS50::TSprite> GetSprite() const;
  // The scene model named by the parameter "name" through a game owner;
  // null under other owners or when no model has the name.
  TSceneModel* FindNamedTarget() const;

 protected:
  LS50::str mName;
  TLuaTableWrapper* mParams = nullptr;  // owned
  LS50::str mLocation;
  bool bSuspend = false;
  bool bAuxFlag = false;
};

// Base of the tasks that read their parameters the same way after a launch
// and after a restore from a saved game, told which through the flag.
class TTask_reading : public TTask_base {
 public:
  void Start() final { Read(false); }
  void Resume() final { Read(true); }

 protected:
  virtual void Read(bool restoring) = 0;
};

// What most picture tasks keep besides their parameters: the clock reading
// of their previous step, whether their first step has run and the sprite
// they drive.
class TSpriteTask : public TTask_reading {
 protected:
  unsigned mPrevTime = 0;
  bool bStarted = false;
  boost::shared_ptr<LS50::TSprite> mSprite;
};

// Deletes, silently, every task of the map that the owner's task list
// still holds (a task that already ended is left alone); empties the map.
void KillTasksSilently(std::map<unsigned, TTask_base*>& tasks, LS50::TModalWindow* listOwner);

// First base of the tasks that are also windows.
class TTask_base_listener : public TTask_base {
 public:
  void Start() override { OnStart(); }
  virtual void OnStart() {}
};

class TTask_phase {
 public:
  virtual ~TTask_phase() = default;
  virtual void Set(float duration, bool looped, const LS50::str& name);
  // Seconds; 0 makes the phase instant.
  virtual void SetDuration(float duration);

  LS50::str mName;
  float mRate = 0;  // progress per millisecond
  bool bInstant = false;
  bool bLooped = false;
};

class TTask_complex : public TTask_base {
 public:
  TTask_complex() = default;
  ~TTask_complex() override;

  virtual void SetProgress(float progress) { mProgress = progress; }
  virtual void SetPhase(const LS50::str& name) { mPhaseName = name; }
  virtual float GetProgress() const { return mProgress; }
  virtual LS50::str GetPhase() const { return mPhaseName; }
  // Reads the subclass's parameters and its phases.
  virtual void ReadParams() {}
  // One step of the progress clock; false when a non-looped phase ended.
  virtual bool AdvanceProgress();
  virtual bool ResetTimer();

  // The standard run: the first run only starts the timer; later runs
  // advance, apply (ApplyProgress) and answer whether to go on.
  bool Animate() override;

  float GetStep() const { return mStep; }
  int GetLoopCount() const { return mLoopCount; }

 protected:
  // Puts the progress on the sprite.
  virtual void ApplyProgress() {}
  void AddPhase(float duration, bool looped, const LS50::str& name);
  void BeginPhase();
  // "abs", "looped" and "dur" from the parameters, one phase "main".
  void ReadPhases();
  void DeletePhases();

  float mProgress = 0;
  bool bTimerStarted = false;
  unsigned mTimeNow = 0;
  unsigned mLastTime = 0;
  int mPhaseIndex = 0;
  LS50::str mPhaseName = "main";
  float mRate = 0;
  bool bInstant = false;
  bool bLooped = false;
  float mStep = 0;
  int mLoopCount = 1;
  std::vector<TTask_phase*> mPhases;  // owned
  bool bAbsolute = true;
};
