/*
 * Waits for named states to take given values, then posts its phased scripts. TestState records
 * matches as flags, Evaluate combines them and arms mCanExecute, and Run posts the scripts, so
 * they work in that order. A trigger that is not persistent switches itself off after running.
 * Load restores progress only, so conditions and scripts must be added before it.
 */
#include "scene/trigger.h"

#include <tinyxml.h>

#include "base/script_messages.h"
#include "scene/global_states.h"
#include "scene/phased_script.h"
#include "base/xml_attributes.h"

using LS50::str;

TTrigger::TTrigger(const str& name, const str& sceneName, const str& type) {
  Init(name, false, false, true, sceneName);
  // Init sets the type to "AND", so the given type has to be assigned after it.
  mType = type;
}

TTrigger::~TTrigger() {
  for (TPhasedScript* script : mScripts) delete script;
}

void TTrigger::Init(const str& name, bool persistent, bool alter, bool active, const str& sceneName) {
  mName = name;
  mPersistent = persistent;
  mAlter = alter;
  mActive = active;
  mSceneName = sceneName;
  mCanRun = true;
  mCanExecute = false;
  mType = "AND";
}

// A state has one expected value: adding it again replaces the value and clears its flag.
void TTrigger::AddCondition(const str& stateName, const str& value) {
  mConditions[stateName] = value;
  mConditionFlags[stateName] = false;
}

void TTrigger::AddScript(TPhasedScript* script) {
  if (!script) return;
  script->AddAddress("Trigger");
  script->AddAddress(mName);
  // The address ends in a running number: with mAdded at 2, a trigger named door gives Trigger,
  // door, 2. Load finds scripts by that number, so they must be added in the same order each time,
  // after the name is set.
  script->AddAddress(str::Printf("%d", mAdded));
  ++mAdded;
  mScripts.push_back(script);
}

TPhasedScript* TTrigger::GetScript(int index) const {
  if (index < 0 || index >= static_cast<int>(mScripts.size())) return nullptr;
  return mScripts[static_cast<size_t>(index)];
}

void TTrigger::ResetConditions() {
  for (auto& flag : mConditionFlags) flag.second = false;
}

bool TTrigger::TestState(const str& name, const str& value) {
  if (!mActive) return false;
  auto found = mConditions.find(name);
  if (found == mConditions.end()) return false;
  if (found->second == value) {
    mConditionFlags[name] = true;
    return true;
  }
  // Run clears mCanRun, and a watched state seen with another value sets it again. The flag of an
  // earlier match stays set until ResetConditions.
  mCanRun = true;
  return false;
}

bool TTrigger::Evaluate() {
  // Already armed and waiting for Run, so the same match is not reported twice.
  if (mCanExecute) return false;
  bool result = false;
  // With one of two conditions met, "AND" gives false and another type gives true. A trigger
  // without conditions is not met under "AND".
  if (mType == "AND") {
    // The described conditions, not every flag: a flag that a save of an
    // older description left behind is never met and would block the
    // trigger for good.
    result = !mConditions.empty();
    for (const auto& condition : mConditions) {
      auto flag = mConditionFlags.find(condition.first);
      result = result && flag != mConditionFlags.end() && flag->second;
    }
  } else {
    for (const auto& flag : mConditionFlags) result = result || flag.second;
  }
  // The result can be true while mCanRun is still false; the scripts then do not run.
  if (result && mCanRun) mCanExecute = true;
  return result;
}

void TTrigger::PostScripts() {
  for (TPhasedScript* script : mScripts) PostGenericScript(script);
}

void TTrigger::Run() {
  if (mActive && mCanExecute && mCanRun) {
    // Cleared here so that a later call does not post the scripts again for the restored
    // suspension.
    mPending = false;
    // An altering trigger uses up its states: they leave the store before the scripts are posted.
    if (mAlter && mStore) {
      // Copied: a removal must not disturb the walk.
      const std::map<str, str> conditions = mConditions;
      for (const auto& condition : conditions) mStore->Remove(condition.first, false);
    }
    PostScripts();
    if (!mPersistent) mActive = false;
    mCanRun = false;
    mCanExecute = false;
    return;
  }
  if (!mPending) return;
  // A trigger outside a store has no location to wait for.
  if (mStore && mStore->Get("player.location", "") == mSceneName) PostScripts();
  // Cleared whether or not the player was in the trigger's scene, so a restored suspension gets a
  // single chance.
  mPending = false;
}

TiXmlElement* TTrigger::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("trigger");
  element->SetAttribute("name", mName.c_str());
  element->SetAttribute("type", mType.c_str());
  element->SetAttribute("persistent", XmlFlag(mPersistent));
  element->SetAttribute("alter", XmlFlag(mAlter));
  element->SetAttribute("active", XmlFlag(mActive));
  element->SetAttribute("canrun", XmlFlag(mCanRun));
  element->SetAttribute("canexecute", XmlFlag(mCanExecute));
  element->SetAttribute("suspend", XmlFlag(mSuspend));
  auto* flags = new TiXmlElement("condflags");
  for (const auto& flag : mConditionFlags) {
    auto* cond = new TiXmlElement("cond");
    cond->SetAttribute("name", flag.first.c_str());
    cond->SetAttribute("value", XmlFlag(flag.second));
    flags->LinkEndChild(cond);
  }
  element->LinkEndChild(flags);
  auto* scripts = new TiXmlElement("phasedscripts");
  for (const TPhasedScript* script : mScripts) script->Save(scripts, true, true);
  element->LinkEndChild(scripts);
  // Without a parent the caller owns the returned element; otherwise the parent does.
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TTrigger::Load(const TiXmlElement* element) {
  if (!element) return;
  mName = XmlText(element, "name");
  mType = XmlText(element, "type");
  mPersistent = XmlIsOne(element, "persistent");
  mAlter = XmlIsOne(element, "alter");
  mActive = XmlIsOne(element, "active");
  mCanRun = XmlIsOne(element, "canrun");
  mCanExecute = XmlIsOne(element, "canexecute");
  mSuspend = XmlIsOne(element, "suspend");
  // The pending mark is not saved itself but follows from "suspend", and lets the next Run post
  // the scripts without testing the conditions.
  mPending = mSuspend;
  const TiXmlElement* flags = element->FirstChildElement("condflags");
  for (const TiXmlElement* cond = flags ? flags->FirstChildElement("cond") : nullptr; cond;
       cond = cond->NextSiblingElement("cond"))
    mConditionFlags[XmlText(cond, "name")] = XmlIsOne(cond, "value");
  const TiXmlElement* scripts = element->FirstChildElement("phasedscripts");
  for (const TiXmlElement* saved = scripts ? scripts->FirstChildElement("phased_script") : nullptr; saved;
       saved = saved->NextSiblingElement("phased_script")) {
    std::vector<str> address;
    if (!TPhasedScript::ReadAddress(saved, &address) || address.empty()) continue;
    for (TPhasedScript* script : mScripts)
      if (!script->mAddress.empty() && script->mAddress.back() == address.back()) script->LoadState(saved);
  }
}
