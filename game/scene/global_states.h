#pragma once
// The story's progress: a flat store of named text values (the global
// states) and the triggers that watch them. Setting a state re-tests the
// triggers at once; their scripts run in the next UpdateTriggers, once per
// frame. The store writes no log line. Main thread only; owned by the
// chapter (and the main menu), not copied.

#include <map>
#include <vector>

#include "core/base/str.h"

class TiXmlElement;
class TTrigger;

class TGlobalStates {
 public:
  TGlobalStates() = default;
  // Deletes every trigger.
  ~TGlobalStates();
  TGlobalStates(const TGlobalStates&) = delete;
  TGlobalStates& operator=(const TGlobalStates&) = delete;

  // Stores the value, then tests the triggers (also when nothing changed).
  void Set(const LS50::str& name, const LS50::str& value);
  void SetSilently(const LS50::str& name, const LS50::str& value);
  // A stored empty value is returned as it is, not the default.
  LS50::str Get(const LS50::str& name, const LS50::str& defaultValue) const;
  // With check, tests the triggers even when the name was not stored.
  void Remove(const LS50::str& name, bool check);
  // Erases the states; the triggers stay and are not tested.
  void Clear() { mStates.clear(); }
  void Dump() const {}

  // Takes ownership.
  void AddTrigger(TTrigger* trigger);
  // Every trigger of that name (a scene with two "tasks" has two entry
  // triggers of one name).
  void TurnOffTrigger(const LS50::str& name);
  TTrigger* FindTrigger(const LS50::str& name) const;
  // Marks the scene's triggers removed and inactive (they are no longer
  // saved, but live until the store is deleted).
  void DisableSceneTriggers(const LS50::str& scene);
  void CheckTriggers();
  // Safe against Remove from inside a trigger's run (the list is not touched).
  void UpdateTriggers();
  // The per-frame pass under its other name.
  void Update() { UpdateTriggers(); }

  // Appends "GlobalStates" to parent (a free element when parent is null,
  // owned by the caller).
  TiXmlElement* Save(TiXmlElement* parent) const;
  // Restores states silently and the listed triggers; null does nothing.
  void Load(const TiXmlElement* element);

  const std::map<LS50::str, LS50::str>& States() const { return mStates; }
  const std::vector<TTrigger*>& Triggers() const { return mTriggers; }

 private:
  std::map<LS50::str, LS50::str> mStates;
  std::vector<TTrigger*> mTriggers;
};
