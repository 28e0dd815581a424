#pragma once
// A game reaction written as Lua snippets in data files: an ordered list of
// phases and a parameter tree that the phases see as the global _params.
// A phase usually launches a resumable task; when it ends, the next phase
// runs (TScriptsManager::ResumeScript). Scripts belong to the scripts
// manager's registry, to a scripted object's state or to a trigger; their
// address names that template again after a saved game is loaded.
// Main thread only; the header does not include Lua.

#include <memory>
#include <vector>

#include "core/base/str.h"

class TiXmlElement;
class TLuaTableWrapper;
namespace LS50 {
class TScript;
}

class TPhasedScript {
 public:
  TPhasedScript();
  // Running entries of the scripts managers that point at it are dropped.
  ~TPhasedScript();
  TPhasedScript(const TPhasedScript&) = delete;
  TPhasedScript& operator=(const TPhasedScript&) = delete;

  void Reset();
  void AddPhase(const LS50::str& text) { mPhases.push_back(text); }
  // Takes the tree (null gives an empty one) and names its root "_params".
  void SetParams(TLuaTableWrapper* params);
  void SetState(bool active, bool running, bool copy, int currentPhase);
  // Runs the phase at mCurrentPhase in thread (a Lua thread of the
  // manager's script); true while phases remain.
  bool RunNextPhase(LS50::TScript* thread);
  // Makes the running phase the last one (Lua _break).
  void Break() { mCurrentPhase = static_cast<int>(mPhases.size()); }
  // A deep copy.
  TPhasedScript* Clone() const;

  // Appends "phased_script" to parent (a free element when parent is null).
  TiXmlElement* Save(TiXmlElement* parent, bool withState, bool withAddress) const;
  void LoadState(const TiXmlElement* element);
  // One script of a description element, or null when it has no text, no
  // "phase" and no "params".
  static TPhasedScript* Parse(const TiXmlElement* element);
  // The "v" attributes of the "subaddress" children of "address"; false
  // when there is no "address" child.
  static bool ReadAddress(const TiXmlElement* element, std::vector<LS50::str>* address);

  void AddAddress(const LS50::str& component) { mAddress.push_back(component); }
  // Whether a script object of that address exists now (a posted script
  // may outlive the scene or trigger that owned it).
  static bool IsLive(const void* script);
  // The last address component as an integer (the index), -1 without one.
  int GetIndex() const;
  size_t GetPhaseCount() const { return mPhases.size(); }
  const TLuaTableWrapper* GetParams() const { return mParams.get(); }
  TLuaTableWrapper* GetParams() { return mParams.get(); }

  std::vector<LS50::str> mAddress;
  bool bActive = true;
  bool mRunning = false;
  bool bCopy = false;
  int mCurrentPhase = 0;
  std::vector<LS50::str> mPhases;

 private:
  std::unique_ptr<TLuaTableWrapper> mParams;
};
