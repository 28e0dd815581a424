#pragma once
// Runs phased scripts in a Lua state of its own: the scripts registered by
// message name in "scripts/scriptmanager/default.xml", the scripts of
// scripted-object states and triggers that their owners post, and one-phase
// scripts from Lua RunScript. A script with pending phases waits under a
// running id until a resumable task of it ends (ResumeScript). Saved as the
// "ScriptManager" element. The gameplay window and the main menu each own
// one. Main thread only.

#include <map>
#include <vector>

#include "core/base/str.h"
#include "scene/task_hosts.h"

class TiXmlElement;
class TLuaTableWrapper;
class TPhasedScript;
class TSceneHost;
namespace LS50 {
class TScript;
class TWindow;
}

class TScriptsManager : public TTaskScriptHost {
 public:
  TScriptsManager();
  // Deletes the Lua script, then every running copy, then the registry.
  ~TScriptsManager() override;
  TScriptsManager(const TScriptsManager&) = delete;
  TScriptsManager& operator=(const TScriptsManager&) = delete;

  // A new Lua state with RunScript bound, then LoadDefault.
  void Init();
  void LoadDefault();
  // Reads a description file of that form into the registry (tests and
  // tools pass their own).
  void LoadFile(const LS50::str& fileName);

  // Drops a script that runs already; a copy script runs a fresh clone.
  void StartScript(TPhasedScript* script);
  // The posted script object of a "GenericScript" message.
  void RunGenericScript(TPhasedScript* script) { StartScript(script); }
  // Every script registered under name, each with its own copy of params
  // (taken; may be null).
  void RunScriptWithParams(const LS50::str& name, TLuaTableWrapper* params);
  // Lua RunScript: a script of one phase.
  void RunScript(const LS50::str& text);
  // TTaskScriptHost: the next phase of the script running under id.
  void ResumeScript(int id) override;
  int GetCurrentScriptId() const override { return mCurrentScriptId; }
  LS50::TScript* GetScript() override { return mScript; }

  // Drops the running entries of a script being destroyed, in every
  // manager (its owner scene or trigger went away while it waited).
  static void ForgetEverywhere(const TPhasedScript* script);

  TPhasedScript* FindRegistered(const LS50::str& name, size_t index) const;
  TPhasedScript* ResolveAddress(const std::vector<LS50::str>& address) const;

  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  // The window that owns the manager, and the chapter that resolves object
  // and trigger addresses (not owned; may be null).
  void SetOwner(LS50::TWindow* owner) { mOwner = owner; }
  void SetChapter(TSceneHost* chapter) { mChapter = chapter; }

  const std::map<unsigned, TPhasedScript*>& GetRunningScripts() const { return mRunningScripts; }
  int GetLastUniqueId() const { return mLastUniqueId; }

 private:
  void Register(const LS50::str& name, TPhasedScript* script);
  // Forgets a running entry, deleting it when it is a manager-owned copy.
  void Drop(unsigned id);

  std::map<unsigned, TPhasedScript*> mRunningScripts;
  std::vector<TPhasedScript*> mOwnedRunning;  // copies and one-phase scripts
  LS50::TScript* mScript = nullptr;
  int mCurrentScriptId = 0;
  int mLastUniqueId = 0;
  // The largest script id a saved game may hold.
  static constexpr long long kMaxSavedScriptId = 1 << 30;
  LS50::TWindow* mOwner = nullptr;
  TSceneHost* mChapter = nullptr;
  std::map<LS50::str, std::vector<TPhasedScript*>> mRegistered;
};

// Lua glue (scripts_manager_lua.cpp): binds RunScript on the manager and
// _break on the script whose phase runs, and moves parameter trees into and
// out of the Lua state through the C API (no Lua text is made from data).
void BindScriptsManagerFunctions(LS50::TScript* script, TScriptsManager* manager);
void BindBreakFunction(LS50::TScript* thread, TPhasedScript* script);
// Sets the global _params of the thread's state to a new table built from tree.
void PushParamsGlobal(LS50::TScript* thread, const TLuaTableWrapper& tree);
// A new tree read from the global _params (empty when it is no table).
TLuaTableWrapper* ReadParamsGlobal(LS50::TScript* thread);
