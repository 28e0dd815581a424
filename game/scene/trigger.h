#pragma once
// Phased scripts that run when global states of the chapter take given
// values. The global-state store owns its triggers, tests them after every
// change of a state ("AND": every condition met, any other logic: one) and
// runs them once per frame: a trigger whose conditions held while it was
// armed posts its scripts ("GenericScript") for the scripts manager. A
// mismatching value re-arms it, firing disarms it; a one-shot trigger then
// goes inactive, an "alter" trigger removes its condition states. A loaded
// "suspend" trigger re-posts its scripts once the player is in its scene.
// Main thread only; owns its scripts.

#include <map>
#include <vector>

#include "core/base/str.h"

class TiXmlElement;
class TGlobalStates;
class TPhasedScript;

class TTrigger {
 public:
  // Needs Init before use.
  TTrigger() = default;
  // The same as Init (name, persistent false, alter false, active, scene)
  // with the logic type.
  TTrigger(const LS50::str& name, const LS50::str& sceneName, const LS50::str& type);
  // Deletes its scripts.
  ~TTrigger();
  TTrigger(const TTrigger&) = delete;
  TTrigger& operator=(const TTrigger&) = delete;

  void Init(const LS50::str& name, bool persistent, bool alter, bool active, const LS50::str& sceneName);
  void AddCondition(const LS50::str& stateName, const LS50::str& value);
  // Gives the script its address ("Trigger", name, index) and takes it.
  void AddScript(TPhasedScript* script);
  TPhasedScript* GetScript(int index) const;
  const std::vector<TPhasedScript*>& GetScripts() const { return mScripts; }
  // Set by TGlobalStates::AddTrigger.
  void SetStore(TGlobalStates* store) { mStore = store; }

  void ResetConditions();
  // A condition on that name: the required value marks it met (true), any
  // other value re-arms the trigger. Inactive triggers match nothing.
  bool TestState(const LS50::str& name, const LS50::str& value);
  bool Evaluate();
  // The per-frame pass: posts the scripts of a scheduled trigger once.
  void Run();
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  size_t GetConditionCount() const { return mConditions.size(); }

  LS50::str mName;
  bool mPersistent = false;
  bool mAlter = false;
  bool mActive = false;
  bool mCanRun = false;
  bool mCanExecute = false;

 private:
  std::map<LS50::str, LS50::str> mConditions;
  std::map<LS50::str, bool> mConditionFlags;
  std::vector<TPhasedScript*> mScripts;

 public:
  LS50::str mType = "AND";  // the logic

 private:
  TGlobalStates* mStore = nullptr;
  int mAdded = 0;

 public:
  LS50::str mSceneName;
  bool mSuspend = false;
  bool mPending = false;
  // Set when the store drops the scene's triggers: no longer saved.
  bool mRemoved = false;

 private:
  void PostScripts();
};
