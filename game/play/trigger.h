#pragma once
// A watcher of global states: a set of conditions (state name -> expected
// value) that, once met ("AND": all of them, any other type: one), makes the
// trigger run in the store's next per-frame pass. Stand-in until scenes
// exist: conditions and flags work, the phased scripts it would run are not
// built yet, so a run only applies the alter and persistent flags and calls
// the run hook. Main thread only.

#include <functional>
#include <map>

#include "core/base/str.h"

class TiXmlElement;
class TGlobalStates;

class TTrigger {
 public:
  TTrigger(const LS50::str& name, const LS50::str& sceneName, const LS50::str& type);
  ~TTrigger() = default;
  TTrigger(const TTrigger&) = delete;
  TTrigger& operator=(const TTrigger&) = delete;

  void AddCondition(const LS50::str& stateName, const LS50::str& value);
  // Set by TGlobalStates::AddTrigger; the alter flag removes states through it.
  void SetOwner(TGlobalStates* owner) { mOwner = owner; }

  void ResetConditions();
  // A condition on that name: the expected value marks it met (true), any
  // other value makes the trigger able to run. Inactive triggers match nothing.
  bool Test(const LS50::str& name, const LS50::str& value);
  bool Evaluate();
  // The per-frame pass: runs an executable trigger once.
  void Update();
  void Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  // Called when the trigger runs (where the scripts will start).
  std::function<void(TTrigger&)> mOnRun;

  LS50::str mName;
  LS50::str mSceneName;
  LS50::str mType;
  bool mActive = true;
  bool mPersistent = false;
  bool mAlter = false;
  bool mCanRun = false;
  bool mCanExecute = false;
  bool mSuspend = false;
  bool mRemoved = false;

 private:
  struct TCondition {
    LS50::str mValue;
    bool mMet = false;
  };
  std::map<LS50::str, TCondition> mConditions;
  TGlobalStates* mOwner = nullptr;
};
