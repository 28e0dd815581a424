/*
 * Keeps the scripts registered by name, starts scripts and carries waiting ones from phase to
 * phase. A start gives the script a new id and runs its first phase; if more remains, it is kept
 * in mRunningScripts until ResumeScript is called with that id. Scripts in that map may belong to
 * a scene state, a trigger or the registry, so mOwnedRunning lists those the manager must delete
 * itself. Saving writes the running scripts with their addresses, and loading resolves the
 * addresses back to scripts, so the chapter has to be set before Load.
 */
#include "scene/scripts_manager.h"

#include <algorithm>
#include <cstdlib>
#include <memory>

#include <tinyxml.h>

#include "core/files/xml_document.h"
#include "core/script/lua_thread.h"
#include "core/script/script.h"
#include "scene/global_states.h"
#include "base/lua_table_wrapper.h"
#include "scene/scene_host.h"
#include "scene/scripted_object.h"
#include "scene/phased_script.h"
#include "scene/trigger.h"
#include "base/xml_attributes.h"

using LS50::str;

namespace {
const char* kDefaultFile = "scripts/scriptmanager/default.xml";
// A Lua thread of the manager's state for one step, deleted after it.
std::unique_ptr<LS50::TScript> NewStepThread(LS50::TScript* script) {
  return std::unique_ptr<LS50::TScript>(script ? script->NewThread(0) : nullptr);
}
}  // namespace

namespace {
// A function-local static is built on first use, so it exists before the first manager finishes
// construction and outlives even a manager with static lifetime.
std::vector<TScriptsManager*>& LiveManagers() {
  static std::vector<TScriptsManager*> managers;
  return managers;
}
}  // namespace

TScriptsManager::TScriptsManager() { LiveManagers().push_back(this); }

// Removes a script from the running lists of every live manager without deleting it, so no later
// resume can reach it. The whole map is walked because Load can put one uncopied script under two
// ids. The registry is left alone.
void TScriptsManager::ForgetEverywhere(const TPhasedScript* script) {
  for (TScriptsManager* manager : LiveManagers()) {
    for (auto it = manager->mRunningScripts.begin(); it != manager->mRunningScripts.end();) {
      if (it->second == script) {
        LS50::Trace(str::Printf("ScriptManager: running script %u lost its owner; dropped.", it->first));
        it = manager->mRunningScripts.erase(it);
      } else {
        ++it;
      }
    }
    auto owned = std::find(manager->mOwnedRunning.begin(), manager->mOwnedRunning.end(), script);
    if (owned != manager->mOwnedRunning.end()) manager->mOwnedRunning.erase(owned);
  }
}

TScriptsManager::~TScriptsManager() {
  auto& managers = LiveManagers();
  // Leaves the list first: a ForgetEverywhere call made while the scripts below are deleted then
  // skips this manager and cannot erase from mOwnedRunning during the loop over it.
  managers.erase(std::remove(managers.begin(), managers.end(), this), managers.end());
  delete mScript;
  mScript = nullptr;
  for (TPhasedScript* script : mOwnedRunning) delete script;
  mOwnedRunning.clear();
  mRunningScripts.clear();
  for (auto& entry : mRegistered)
    for (TPhasedScript* script : entry.second) delete script;
  mRegistered.clear();
}

void TScriptsManager::Init() {
  if (!mScript) {
    mScript = new LS50::TScript(nullptr);
    BindScriptsManagerFunctions(mScript, this);
  }
  LoadDefault();
}

void TScriptsManager::LoadDefault() { LoadFile(kDefaultFile); }

void TScriptsManager::LoadFile(const str& fileName) {
  LS50::TiXmlDocument document;
  if (!document.LoadFile(fileName)) {
    LS50::Trace(str::Printf("ScriptManager: cannot read %s; no scripts registered from it.", fileName.c_str()));
    return;
  }
  for (const TiXmlElement* element = document.FirstChildElement("script"); element;
       element = element->NextSiblingElement("script")) {
    const str name = XmlText(element, "name");
    // The script element is parsed as a script itself, and its phased_script children join the
    // same name after it. With two children, the indexes are 0 for the element and 1 and 2 for the
    // children, if all parse.
    Register(name, TPhasedScript::Parse(element));
    for (const TiXmlElement* child = element->FirstChildElement("phased_script"); child;
         child = child->NextSiblingElement("phased_script"))
      Register(name, TPhasedScript::Parse(child));
  }
}

void TScriptsManager::Register(const str& name, TPhasedScript* script) {
  if (!script) return;
  std::vector<TPhasedScript*>& list = mRegistered[name];
  // The index is the list's size before the script is added, thus its final position. Saved games
  // hold this address, so reordering scripts of one name in the file makes an old save point to a
  // different script.
  script->mAddress = {"TScriptsManager", name, str::Printf("%d", static_cast<int>(list.size()))};
  list.push_back(script);
}

void TScriptsManager::StartScript(TPhasedScript* script) {
  if (!script) return;
  // Posted by a scene or trigger deleted before the message arrived: it would run from freed memory.
  if (!TPhasedScript::IsLive(script)) {
    LS50::Trace("ScriptManager: a posted script's owner is gone; not started.");
    return;
  }
  // A script has a single current phase, so one that is still waiting is not started over.
  if (script->mRunning) return;
  bool owned = false;
  // A script marked for copying runs as a clone with its own phase, which leaves the original free
  // to start again while earlier runs are waiting.
  if (script->bCopy) {
    script = script->Clone();
    owned = true;
  }
  auto thread = NewStepThread(mScript);
  const unsigned id = static_cast<unsigned>(++mLastUniqueId);
  // Set before the phase runs, so that tasks launched by it can take the id with which they later
  // resume the script.
  mCurrentScriptId = static_cast<int>(id);
  // True means the script has phases left and must be kept for ResumeScript. On false nothing
  // refers to a clone any more, so it is deleted at once, while other scripts stay with their
  // owner.
  if (script->RunNextPhase(thread.get())) {
    mRunningScripts[id] = script;
    if (owned) mOwnedRunning.push_back(script);
  } else if (owned) {
    delete script;
  }
  // Cleared as after a resume: a task launched later by game code would
  // carry this script's id and resume it when it ended.
  mCurrentScriptId = 0;
}

// Takes over params and frees them on return, also when the name is unknown. Each script gets a
// clone of its own; with null params a script keeps those it had.
void TScriptsManager::RunScriptWithParams(const str& name, TLuaTableWrapper* params) {
  std::unique_ptr<TLuaTableWrapper> tree(params);
  auto found = mRegistered.find(name);
  if (found == mRegistered.end()) return;
  // Copied: a phase may register or run scripts.
  const std::vector<TPhasedScript*> scripts = found->second;
  for (TPhasedScript* script : scripts) {
    if (tree) script->SetParams(tree->Clone());
    StartScript(script);
  }
}

void TScriptsManager::RunScript(const str& text) {
  auto* script = new TPhasedScript;
  script->Reset();
  script->AddPhase(text);
  // A one-phase script never waits: StartScript keeps nothing of it.
  StartScript(script);
  // Nobody else owns this script. If it is still running, mRunningScripts points to it, so it
  // passes to mOwnedRunning, and Drop or the destructor frees it.
  if (script->mRunning) {
    mOwnedRunning.push_back(script);
  } else {
    delete script;
  }
}

// An id that is no longer running is ignored, so a late or repeated resume does no harm.
void TScriptsManager::ResumeScript(int id) {
  auto found = mRunningScripts.find(static_cast<unsigned>(id));
  if (found == mRunningScripts.end()) return;
  auto thread = NewStepThread(mScript);
  mCurrentScriptId = id;
  // Drop looks the id up again and does not rely on the iterator found above, since the phase that
  // just ran may have changed the map.
  if (!found->second->RunNextPhase(thread.get())) Drop(static_cast<unsigned>(id));
  mCurrentScriptId = 0;
}

void TScriptsManager::Drop(unsigned id) {
  auto found = mRunningScripts.find(id);
  if (found == mRunningScripts.end()) return;
  TPhasedScript* script = found->second;
  // Out of the map before any delete, so the map never holds a dead pointer. A script missing from
  // mOwnedRunning is only forgotten, because its state, trigger or the registry still owns it.
  mRunningScripts.erase(found);
  auto owned = std::find(mOwnedRunning.begin(), mOwnedRunning.end(), script);
  if (owned != mOwnedRunning.end()) {
    mOwnedRunning.erase(owned);
    delete script;
  }
}

TPhasedScript* TScriptsManager::FindRegistered(const str& name, size_t index) const {
  auto found = mRegistered.find(name);
  if (found == mRegistered.end() || index >= found->second.size()) return nullptr;
  return found->second[index];
}

TPhasedScript* TScriptsManager::ResolveAddress(const std::vector<str>& address) const {
  if (address.empty()) return nullptr;
  const str& kind = address[0];
  // Addresses come from the player's file: a short or negative one names nothing instead of reading outside.
  if (kind == "TScriptsManager") {
    if (address.size() < 3 || address[2].ToInt() < 0) return nullptr;
    return FindRegistered(address[1], static_cast<size_t>(address[2].ToInt()));
  }
  if (kind == "TScriptedObjectState") {
    if (address.size() < 5 || !mChapter) return nullptr;
    TObject* found = mChapter->FindObject(address[1]);
    // FindObject returns any kind of object, so the kind is tested before the cast. A saved name
    // that now belongs to a gray or green object gives null.
    auto* object = found && found->mKind == "scripted" ? static_cast<TScriptedObject*>(found) : nullptr;
    TScriptedObjectState* state = object ? object->FindState(address[2]) : nullptr;
    return state ? state->GetScript(address[3].ToInt(), address[4].ToInt()) : nullptr;
  }
  if (kind == "Trigger") {
    TGlobalStates* store = mChapter ? mChapter->GetGlobalStates() : nullptr;
    if (address.size() < 3 || !store) return nullptr;
    TTrigger* trigger = store->FindTrigger(address[1]);
    return trigger ? trigger->GetScript(address[2].ToInt()) : nullptr;
  }
  return nullptr;
}

TiXmlElement* TScriptsManager::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("ScriptManager");
  element->SetAttribute("lastuniqueid", str::Printf("%d", mLastUniqueId).c_str());
  // Only scripts waiting between phases are written; registered ones come back from their file.
  // The id is saved so that a resume after loading still reaches the same script.
  for (const auto& entry : mRunningScripts) {
    TiXmlElement* saved = entry.second->Save(element, true, true);
    saved->SetAttribute("id", str::Printf("%d", static_cast<int>(entry.first)).c_str());
  }
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TScriptsManager::Load(const TiXmlElement* element) {
  if (!element) return;
  // Ids only grow, one per script start: a saved one near the top of int
  // would overflow within the session. Ids far beyond any session's count
  // are refused when read; new ones go on from the restored scripts'.
  const long long last = std::strtoll(XmlText(element, "lastuniqueid").c_str(), nullptr, 10);
  // Compared as long long before narrowing, since a huge value could otherwise turn into a valid
  // int. A saved -3 becomes 0; if a restored script then has id 12, the counter rises to 12 and
  // the next start gets 13.
  mLastUniqueId = last >= 0 && last <= kMaxSavedScriptId ? static_cast<int>(last) : 0;
  if (mLastUniqueId != last) {
    LS50::Trace(str::Printf("ScriptManager: the saved last script id %lld is out of range; ids go on from the saved "
                            "scripts'.", last));
  }
  for (const TiXmlElement* saved = element->FirstChildElement(); saved; saved = saved->NextSiblingElement()) {
    std::vector<str> address;
    if (!TPhasedScript::ReadAddress(saved, &address)) continue;
    const bool copy = XmlText(saved, "copy") == "1";
    const long long savedId = std::strtoll(XmlText(saved, "id").c_str(), nullptr, 10);
    // An id above the limit becomes -1, which the check for non-positive ids below drops.
    const int id = savedId <= kMaxSavedScriptId ? static_cast<int>(savedId) : -1;
    auto* params = new TLuaTableWrapper;
    params->LoadXml(saved->FirstChildElement("table"));
    TPhasedScript* script = ResolveAddress(address);
    // Ids come from the user's file: a non-positive or taken one is dropped
    // rather than replacing a running script.
    if (!script || id <= 0 || mRunningScripts.count(static_cast<unsigned>(id))) {
      LS50::Trace(str::Printf("ScriptManager: saved script %d names nothing that runs now; dropped.", id));
      delete params;
      continue;
    }
    // Cloned only after the checks, so a dropped entry leaves no clone behind.
    if (copy) {
      script = script->Clone();
      mOwnedRunning.push_back(script);
    }
    // The state is set directly and not through StartScript, which would give a new id and run a
    // phase at once. The script just waits at its saved phase until it is resumed.
    script->SetState(XmlText(saved, "bActive") == "1", XmlText(saved, "mRunning") == "1", copy,
                     XmlText(saved, "currentphase").ToInt());
    script->SetParams(params);
    mRunningScripts[static_cast<unsigned>(id)] = script;
    // Keeps the counter at or above every restored id, so a new script cannot receive one that is
    // in use.
    if (id > mLastUniqueId) mLastUniqueId = id;
  }
}
