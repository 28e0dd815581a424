/*
 * Decides when a trigger fires and carries its state to and from XML. Firing takes two separate
 * facts: the conditions combine to true, and mCanRun is set, which Test does on seeing a value
 * other than the expected one. Evaluate joins the two into mCanExecute, and Update then runs the
 * trigger and clears both flags. Met marks are not cleared by a run; ResetConditions does that.
 */
#include "play/trigger.h"

#include <tinyxml.h>

#include "play/global_states.h"

using LS50::str;

namespace {
const char* Flag(bool on) { return on ? "1" : "0"; }
bool ReadFlag(const TiXmlElement* element, const char* name) {
  const char* text = element->Attribute(name);
  return text && str(text) == "1";
}
}  // namespace

TTrigger::TTrigger(const str& name, const str& sceneName, const str& type)
    : mName(name), mSceneName(sceneName), mType(type) {}

void TTrigger::AddCondition(const str& stateName, const str& value) { mConditions[stateName].mValue = value; }

void TTrigger::ResetConditions() {
  for (auto& condition : mConditions) condition.second.mMet = false;
}

bool TTrigger::Test(const str& name, const str& value) {
  if (!mActive) return false;
  auto found = mConditions.find(name);
  if (found == mConditions.end()) return false;
  if (found->second.mValue == value) {
    found->second.mMet = true;
    return true;
  }
  // The met mark is left alone here, so a state that matched earlier still counts as met after it
  // changes to another value.
  mCanRun = true;
  return false;
}

bool TTrigger::Evaluate() {
  // An empty set must stop here: "all" would stay true and an "AND" trigger would pass with
  // nothing to wait for.
  if (mCanExecute || mConditions.empty()) return false;
  bool all = true, any = false;
  for (const auto& condition : mConditions) {
    all = all && condition.second.mMet;
    any = any || condition.second.mMet;
  }
  bool result = mType == "AND" ? all : any;
  // The result is returned even when mCanRun is false, so true does not by itself mean that the
  // trigger will run.
  if (result && mCanRun) mCanExecute = true;
  return result;
}

void TTrigger::Update() {
  if (!mActive || !mCanExecute || !mCanRun || mSuspend) return;
  if (mAlter && mOwner) {
    for (const auto& condition : mConditions) mOwner->Remove(condition.first, false);
  }
  if (mOnRun) mOnRun(*this);
  if (!mPersistent) mActive = false;
  // Cleared after the hook, so a hook that sets either flag on this trigger loses the change.
  mCanRun = false;
  mCanExecute = false;
}

void TTrigger::Save(TiXmlElement* parent) const {
  if (!parent) return;
  auto* element = new TiXmlElement("trigger");
  element->SetAttribute("name", mName.c_str());
  element->SetAttribute("type", mType.c_str());
  element->SetAttribute("persistent", Flag(mPersistent));
  element->SetAttribute("alter", Flag(mAlter));
  element->SetAttribute("active", Flag(mActive));
  element->SetAttribute("canrun", Flag(mCanRun));
  element->SetAttribute("canexecute", Flag(mCanExecute));
  element->SetAttribute("suspend", Flag(mSuspend));
  auto* flags = new TiXmlElement("condflags");
  for (const auto& condition : mConditions) {
    auto* cond = new TiXmlElement("cond");
    cond->SetAttribute("name", condition.first.c_str());
    cond->SetAttribute("value", Flag(condition.second.mMet));
    flags->LinkEndChild(cond);
  }
  element->LinkEndChild(flags);
  element->LinkEndChild(new TiXmlElement("phasedscripts"));
  parent->LinkEndChild(element);
}

void TTrigger::Load(const TiXmlElement* element) {
  if (!element) return;
  // A missing attribute reads as false, so an element without "active" turns off a trigger that
  // was constructed active.
  mPersistent = ReadFlag(element, "persistent");
  mAlter = ReadFlag(element, "alter");
  mActive = ReadFlag(element, "active");
  mCanRun = ReadFlag(element, "canrun");
  mCanExecute = ReadFlag(element, "canexecute");
  mSuspend = ReadFlag(element, "suspend");
  const TiXmlElement* flags = element->FirstChildElement("condflags");
  for (const TiXmlElement* cond = flags ? flags->FirstChildElement("cond") : nullptr; cond;
       cond = cond->NextSiblingElement("cond")) {
    const char* name = cond->Attribute("name");
    // Expected values are not in the XML, so the conditions must be added before loading; saved
    // names without a condition are skipped.
    auto found = mConditions.find(name ? str(name) : str());
    if (found != mConditions.end()) found->second.mMet = ReadFlag(cond, "value");
  }
}
