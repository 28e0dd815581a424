#include "scene/phased_script.h"

#include <tinyxml.h>

#include <unordered_set>

#include "core/script/script.h"
#include "base/lua_table_wrapper.h"
#include "scene/scripts_manager.h"
#include "base/xml_attributes.h"

using LS50::str;

namespace {
std::unordered_set<const void*>& LiveScripts() {
  static std::unordered_set<const void*> live;
  return live;
}
TLuaTableWrapper* NewParams() {
  auto* params = new TLuaTableWrapper;
  params->SetName("_params");
  return params;
}
// The text that stands first in the element, before any child element.
str LeadingText(const TiXmlElement* element) {
  const TiXmlNode* first = element->FirstChild();
  const TiXmlText* text = first ? first->ToText() : nullptr;
  return text && text->Value() ? str(text->Value()) : str();
}
str ElementText(const TiXmlElement* element) {
  const char* text = element->GetText();
  return text ? str(text) : str();
}
}  // namespace

TPhasedScript::TPhasedScript() : mParams(NewParams()) { LiveScripts().insert(this); }

TPhasedScript::~TPhasedScript() {
  LiveScripts().erase(this);
  TScriptsManager::ForgetEverywhere(this);
}

bool TPhasedScript::IsLive(const void* script) { return LiveScripts().count(script) > 0; }

void TPhasedScript::Reset() {
  bActive = true;
  mCurrentPhase = 0;
  mParams.reset(NewParams());
  bCopy = false;
  mRunning = false;
}

void TPhasedScript::SetParams(TLuaTableWrapper* params) {
  mParams.reset(params ? params : NewParams());
  mParams->SetName("_params");
}

void TPhasedScript::SetState(bool active, bool running, bool copy, int currentPhase) {
  bActive = active;
  mRunning = running;
  bCopy = copy;
  mCurrentPhase = currentPhase;
}

bool TPhasedScript::RunNextPhase(LS50::TScript* thread) {
  if (!bActive) return false;
  const int count = static_cast<int>(mPhases.size());
  // A negative counter (a damaged save's) would index before the phases.
  if (mCurrentPhase < 0 || mCurrentPhase >= count) {
    mCurrentPhase = 0;
    mRunning = false;
    return false;
  }
  const str phase = mPhases[static_cast<size_t>(mCurrentPhase)];
  ++mCurrentPhase;
  // Mends a crash when the manager has no Lua state (Init never ran).
  if (thread) {
    BindBreakFunction(thread, this);
    // Built through the C API, not run as ToLuaText's text: a text value with a quote or a line
    // break failed to compile, and the phase then ran with the previous script's _params.
    PushParamsGlobal(thread, *mParams);
    thread->DoLuaString(phase);
    // _break outside a phase must not reach a script that may be gone.
    BindBreakFunction(thread, nullptr);
    SetParams(ReadParamsGlobal(thread));
  }
  mRunning = true;
  if (mCurrentPhase < static_cast<int>(mPhases.size())) return true;
  mCurrentPhase = 0;
  mRunning = false;
  return false;
}

TPhasedScript* TPhasedScript::Clone() const {
  auto* copy = new TPhasedScript;
  copy->mAddress = mAddress;
  copy->bActive = bActive;
  copy->mRunning = mRunning;
  copy->bCopy = bCopy;
  copy->mCurrentPhase = mCurrentPhase;
  copy->mPhases = mPhases;
  copy->SetParams(mParams->Clone());
  return copy;
}

int TPhasedScript::GetIndex() const { return mAddress.empty() ? -1 : mAddress.back().ToInt(); }

TiXmlElement* TPhasedScript::Save(TiXmlElement* parent, bool withState, bool withAddress) const {
  auto* element = new TiXmlElement("phased_script");
  if (withState) {
    element->SetAttribute("id", str::Printf("%d", GetIndex() < 0 ? 0 : GetIndex()).c_str());
    element->SetAttribute("copy", XmlFlag(bCopy));
    // Saved from inside its last phase (an AutoSave in a click script), the
    // counter already stands past the end, which only the phase's return
    // resets: the script is written as the finished one it then is, or the
    // restored game would drop its next start.
    const bool ended = mCurrentPhase >= static_cast<int>(mPhases.size());
    element->SetAttribute("currentphase", str::Printf("%d", ended ? 0 : mCurrentPhase).c_str());
    element->SetAttribute("bActive", XmlFlag(bActive));
    element->SetAttribute("mRunning", XmlFlag(mRunning && !ended));
  }
  if (withAddress) {
    auto* address = new TiXmlElement("address");
    for (const str& component : mAddress) {
      auto* sub = new TiXmlElement("subaddress");
      sub->SetAttribute("v", component.c_str());
      address->LinkEndChild(sub);
    }
    element->LinkEndChild(address);
  }
  mParams->SaveXml(element);
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TPhasedScript::LoadState(const TiXmlElement* element) {
  if (!element) return;
  mCurrentPhase = XmlText(element, "currentphase").ToInt();
  bActive = XmlText(element, "bActive") == "1";
  mRunning = XmlText(element, "mRunning") == "1";
  // Games saved before the counter was written as above come back the same.
  if (mCurrentPhase < 0 || mCurrentPhase >= static_cast<int>(mPhases.size())) {
    mCurrentPhase = 0;
    mRunning = false;
  }
}

TPhasedScript* TPhasedScript::Parse(const TiXmlElement* element) {
  if (!element) return nullptr;
  TPhasedScript* script = nullptr;
  const str text = LeadingText(element);
  if (text.ByteLength() > 0) {
    script = new TPhasedScript;
    script->AddPhase(text);
  }
  for (const TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement()) {
    const str tag = child->Value();
    if (tag == "phase") {
      if (!script) script = new TPhasedScript;
      script->AddPhase(ElementText(child));
    } else if (tag == "params") {
      if (!script) script = new TPhasedScript;
      script->SetParams(nullptr);
    }
  }
  if (script) script->bCopy = XmlText(element, "copy") == "yes";
  return script;
}

bool TPhasedScript::ReadAddress(const TiXmlElement* element, std::vector<str>* address) {
  const TiXmlElement* node = element ? element->FirstChildElement("address") : nullptr;
  if (!node) return false;
  address->clear();
  for (const TiXmlElement* sub = node->FirstChildElement(); sub; sub = sub->NextSiblingElement())
    address->push_back(XmlText(sub, "v"));
  return true;
}
