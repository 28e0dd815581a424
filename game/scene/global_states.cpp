/*
 * Keeps named text values in a map and tells the triggers in its list when they change. A change
 * made with Set tests the triggers at once, while UpdateTriggers is the separate pass that runs
 * them. Saving writes both the values and the triggers; loading replaces the values but only
 * updates triggers already in the list, so these must be added first.
 */
#include "scene/global_states.h"

#include <tinyxml.h>

#include "scene/trigger.h"

using LS50::str;

TGlobalStates::~TGlobalStates() {
  for (TTrigger* trigger : mTriggers) delete trigger;
  mTriggers.clear();
}

void TGlobalStates::Set(const str& name, const str& value) {
  mStates[name] = value;
  CheckTriggers();
}

// For changes that must not wake triggers, such as a load, where testing after each value would
// see a half-restored store.
void TGlobalStates::SetSilently(const str& name, const str& value) { mStates[name] = value; }

str TGlobalStates::Get(const str& name, const str& defaultValue) const {
  auto found = mStates.find(name);
  return found == mStates.end() ? defaultValue : found->second;
}

void TGlobalStates::Remove(const str& name, bool check) {
  mStates.erase(name);
  if (check) CheckTriggers();
}

void TGlobalStates::AddTrigger(TTrigger* trigger) {
  if (!trigger) return;  // a loader that made no trigger would leave a null in the list
  trigger->SetStore(this);
  mTriggers.push_back(trigger);
}

void TGlobalStates::TurnOffTrigger(const str& name) {
  // Every one of that name: a second entry trigger of one name left on would still run its scripts.
  for (TTrigger* trigger : mTriggers)
    if (trigger->mName == name) trigger->mActive = false;
}

// With several triggers of one name, the one added first is returned.
TTrigger* TGlobalStates::FindTrigger(const str& name) const {
  for (TTrigger* trigger : mTriggers)
    if (trigger->mName == name) return trigger;
  return nullptr;
}

void TGlobalStates::DisableSceneTriggers(const str& scene) {
  for (TTrigger* trigger : mTriggers) {
    if (trigger->mSceneName != scene) continue;
    // Flagged rather than erased, so the list keeps its order and size even if this is called from
    // a trigger's run inside UpdateTriggers.
    trigger->mRemoved = true;
    trigger->mActive = false;
  }
}

// Conditions are reset first, so each pass judges the states as they are now. Every state is then
// offered to every trigger: 10 states and 20 triggers make 200 tests, repeated at each Set.
void TGlobalStates::CheckTriggers() {
  for (TTrigger* trigger : mTriggers) trigger->ResetConditions();
  for (const auto& state : mStates)
    for (TTrigger* trigger : mTriggers)
      if (trigger->TestState(state.first, state.second)) trigger->Evaluate();
}

// The size is read again on each turn, so a trigger added during the pass also runs in it.
void TGlobalStates::UpdateTriggers() {
  // By index: a run may add triggers to the list (scene loads).
  for (size_t i = 0; i < mTriggers.size(); ++i) mTriggers[i]->Run();
}

TiXmlElement* TGlobalStates::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("GlobalStates");
  auto* states = new TiXmlElement("states");
  for (const auto& state : mStates) {
    auto* item = new TiXmlElement("state");
    item->SetAttribute("name", state.first.c_str());
    item->SetAttribute("value", state.second.c_str());
    states->LinkEndChild(item);
  }
  element->LinkEndChild(states);
  auto* triggers = new TiXmlElement("triggers");
  for (const TTrigger* trigger : mTriggers)
    if (!trigger->mRemoved) trigger->Save(triggers);
  element->LinkEndChild(triggers);
  // Once linked, the element belongs to parent, and the returned pointer must not be deleted by
  // the caller.
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TGlobalStates::Load(const TiXmlElement* element) {
  if (!element) return;
  // Comes after the null test, so a missing element keeps the current states. States absent from
  // the save are dropped.
  Clear();
  auto text = [](const TiXmlElement* e, const char* name) {
    const char* value = e->Attribute(name);
    return value ? str(value) : str();
  };
  const TiXmlElement* states = element->FirstChildElement("states");
  for (const TiXmlElement* state = states ? states->FirstChildElement("state") : nullptr; state;
       state = state->NextSiblingElement("state"))
    SetSilently(text(state, "name"), text(state, "value"));
  const TiXmlElement* triggers = element->FirstChildElement("triggers");
  for (const TiXmlElement* saved = triggers ? triggers->FirstChildElement("trigger") : nullptr; saved;
       saved = saved->NextSiblingElement("trigger")) {
    str name = text(saved, "name");
    // A saved trigger with no namesake in the list is skipped; none is created here.
    for (TTrigger* trigger : mTriggers)
      if (trigger->mName == name) trigger->Load(saved);
  }
}
