/*
 * Runs objects whose behaviour is a set of named states, each holding scripts for five events.
 * Mouse and item handlers turn into event numbers, PostEvent finds the current state by name, and
 * that state posts its scripts for the event. Entering a state is event 0, posted by EnterState;
 * bEntered records that this was done, so Start and Update post it once per state. Reading builds
 * the states from the description, while Load only puts saved progress into states that already
 * exist.
 */
#include "scene/scripted_object.h"

#include <tinyxml.h>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "scene/phased_script.h"
#include "base/xml_attributes.h"

using LS50::str;

namespace {
// Uses the cursor only if one already exists, so handling a mouse event never creates it.
void ResetMisclicks() {
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->mMisclickCount = 0;
}
}  // namespace

TScriptedObjectState::~TScriptedObjectState() {
  for (auto& list : mScripts)
    for (TPhasedScript* script : list) delete script;
}

// Takes ownership even when it refuses: a script with a bad event number is deleted, so the caller
// must not touch it afterwards.
void TScriptedObjectState::AddScript(int event, TPhasedScript* script) {
  // A handler the reader could not number would be written outside the five lists.
  if (!script || event < 0 || event >= kEventCount) {
    delete script;
    return;
  }
  // The address is how a saved game finds this script again, and ResolveAddress reads the parts in
  // exactly this order: kind, owner, state, event, index. The second click script of state
  // "closed" on object "door" gets TScriptedObjectState, door, closed, 1, 1. Owner and state name
  // must therefore be set before scripts are added.
  script->AddAddress("TScriptedObjectState");
  script->AddAddress(mOwner);
  script->AddAddress(mName);
  script->AddAddress(str::Printf("%d", event));
  script->AddAddress(str::Printf("%d", mAdded[event]));
  // Grows together with the list, so the number put in the address is the script's position there,
  // which GetScript later uses as its index.
  ++mAdded[event];
  mScripts[event].push_back(script);
}

bool TScriptedObjectState::RunEvent(int event) {
  // A bad event number would read outside the five lists.
  if (event < 0 || event >= kEventCount) return true;
  // The message refers to the script while this state still owns it. If the state is deleted
  // before the message arrives, StartScript notices through IsLive and does not run it.
  for (TPhasedScript* script : mScripts[event]) PostGenericScript(script);
  return true;
}

TPhasedScript* TScriptedObjectState::GetScript(int event, int index) const {
  // A damaged saved address would name an event or index outside the lists.
  if (event < 0 || event >= kEventCount || index < 0) return nullptr;
  const auto& list = mScripts[event];
  return static_cast<size_t>(index) < list.size() ? list[static_cast<size_t>(index)] : nullptr;
}

size_t TScriptedObjectState::GetScriptCount(int event) const {
  return event < 0 || event >= kEventCount ? 0 : mScripts[event].size();
}

TiXmlElement* TScriptedObjectState::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("state");
  element->SetAttribute("name", mName.c_str());
  element->SetAttribute("useobject", mUseObject.c_str());
  element->SetAttribute("owner", mOwner.c_str());
  auto* scripts = new TiXmlElement("scripts");
  // Sections are written for all five events, empty ones included, because Load tells the events
  // apart by the position of the section.
  for (int event = 0; event < kEventCount; ++event) {
    auto* section = new TiXmlElement("section");
    section->SetAttribute("num", str::Printf("%d", event).c_str());
    section->SetAttribute("count", str::Printf("%d", mAdded[event]).c_str());
    for (const TPhasedScript* script : mScripts[event]) script->Save(section, true, false);
    scripts->LinkEndChild(section);
  }
  element->LinkEndChild(scripts);
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TScriptedObjectState::Load(const TiXmlElement* element) {
  if (!element) return;
  mUseObject = XmlText(element, "useobject");
  const TiXmlElement* scripts = element->FirstChildElement("scripts");
  // Counts sections instead of reading their "num" attribute: the third section is event 2
  // whatever it says. Owner and name are not restored either; they stay as the description set
  // them.
  int event = 0;
  // A damaged save with more than five sections would reach past the five lists.
  for (const TiXmlElement* section = scripts ? scripts->FirstChildElement() : nullptr;
       section && event < kEventCount; section = section->NextSiblingElement(), ++event) {
    for (const TiXmlElement* saved = section->FirstChildElement(); saved; saved = saved->NextSiblingElement()) {
      const int id = XmlText(saved, "id").ToInt();
      for (TPhasedScript* script : mScripts[event])
        if (script->GetIndex() == id) script->LoadState(saved);
    }
  }
}

TScriptedObject::TScriptedObject(const str& name) {
  mName = name;
  mKind = "scripted";
}

TScriptedObject::~TScriptedObject() {
  for (TScriptedObjectState* state : mStates) delete state;
}

void TScriptedObject::Start() {
  if (!bEntered) EnterState();
}

// The result tells whether there is a current state, not whether a script was posted: a state with
// no scripts for the event still gives true.
bool TScriptedObject::PostEvent(int event) {
  TScriptedObjectState* state = GetCurrentState();
  if (!state) return false;
  state->RunEvent(event);
  return true;
}

bool TScriptedObject::OnMouseClick() {
  ResetMisclicks();
  return PostEvent(1);
}

bool TScriptedObject::OnMouseEnter() {
  ResetMisclicks();
  return PostEvent(3);
}

bool TScriptedObject::OnMouseLeave() {
  ResetMisclicks();
  return PostEvent(4);
}

bool TScriptedObject::OnUseObject(const str&) { return PostEvent(2); }

void TScriptedObject::Update(float) {
  if (!bEntered) EnterState();
}

// The object owns the state from here on and deletes it in its destructor. If two states share a
// name, FindState returns the one added first.
void TScriptedObject::AddState(TScriptedObjectState* state) {
  if (!state) return;
  state->mOwner = mName;
  mStates.push_back(state);
}

// Clearing bEntered makes the next Start or Update post the entry scripts of this state.
void TScriptedObject::SetFirstState(const str& name) {
  mCurrentState = name;
  bEntered = false;
}

TScriptedObjectState* TScriptedObject::FindState(const str& name) const {
  for (TScriptedObjectState* state : mStates)
    if (state->GetName() == name) return state;
  return nullptr;
}

TScriptedObjectState* TScriptedObject::GetCurrentState() const { return FindState(mCurrentState); }

bool TScriptedObject::EnterState() {
  // Set before posting and whatever the result, so an unknown state name is tried once and not
  // again on every Update.
  bEntered = true;
  return PostEvent(0);
}

void TScriptedObject::SetState(const str& name, bool enterNow) {
  // Setting the current state again is no change, so its entry scripts are not posted a second
  // time.
  if (name == mCurrentState) return;
  mCurrentState = name;
  if (enterNow)
    EnterState();
  else
    bEntered = true;
}

TiXmlElement* TScriptedObject::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("scriptedobject");
  element->SetAttribute("currentstate", mCurrentState.c_str());
  element->SetAttribute("stateinit", bEntered ? "1" : "0");
  element->SetAttribute("name", mName.c_str());
  auto* states = new TiXmlElement("states");
  for (const TScriptedObjectState* state : mStates) state->Save(states);
  element->LinkEndChild(states);
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TScriptedObject::Load(const TiXmlElement* element) {
  if (!element) return;
  mCurrentState = XmlText(element, "currentstate");
  // A state entered before the save does not run its entry scripts again after loading; one saved
  // before its entry gets them on the next Start or Update.
  bEntered = XmlText(element, "stateinit") == "1";
  const TiXmlElement* states = element->FirstChildElement("states");
  for (const TiXmlElement* saved = states ? states->FirstChildElement() : nullptr; saved;
       saved = saved->NextSiblingElement()) {
    const str name = XmlText(saved, "name");
    for (TScriptedObjectState* state : mStates)
      if (state->GetName() == name) state->Load(saved);
  }
}

// The element must not be null. The caller owns the returned object. Several "states" elements add
// up to one set of states, and the "first" of the last one decides where the object starts.
TScriptedObject* TScriptedObject::Read(const TiXmlElement* element, THandlerEvent eventOf,
                                       const THandlerReader& readHandler) {
  auto* object = new TScriptedObject(XmlText(element, "name"));
  for (const TiXmlElement* states = element->FirstChildElement("states"); states;
       states = states->NextSiblingElement("states"))
    ReadStates(object, states, eventOf, readHandler);
  return object;
}

void TScriptedObject::ReadStates(TScriptedObject* object, const TiXmlElement* states, THandlerEvent eventOf,
                                 const THandlerReader& readHandler) {
  object->SetFirstState(XmlText(states, "first"));
  for (const TiXmlElement* stateElement = states->FirstChildElement("state"); stateElement;
       stateElement = stateElement->NextSiblingElement("state")) {
    const str name = XmlText(stateElement, "name");
    if (name.ByteLength() == 0) continue;
    auto* state = new TScriptedObjectState;
    state->mName = name;
    // Added before its scripts: their addresses carry the owner's name, without which a loaded game finds none.
    object->AddState(state);
    for (const TiXmlElement* handler = stateElement->FirstChildElement(); handler;
         handler = handler->NextSiblingElement()) {
      const int event = eventOf(handler->Value());
      // A negative number marks a tag that is no handler, so such children are skipped without an
      // error.
      if (event >= 0) readHandler(state, event, handler);
    }
  }
}
