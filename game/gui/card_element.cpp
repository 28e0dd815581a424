#include "gui/card_element.h"

#include <algorithm>

#include <tinyxml.h>

#include "gui/card_view.h"
#include "base/xml_attributes.h"

using LS50::str;

namespace {
constexpr float kFadeTime = 0.5f;
constexpr float kAppearSpeed = 2.0f;  // per second

const TiXmlElement* EntryChild(const TiXmlElement* element, const str& name) {
  for (const TiXmlElement* child = element->FirstChildElement("clue"); child; child = child->NextSiblingElement("clue"))
    if (name == XmlText(child, "name")) return child;
  return nullptr;
}
}  // namespace

// ------------------------------------------------------------------- base

void TCardViewElement::Hide() {
  bShown = false;
  bAppearing = false;
  mAppear = 0;
}

void TCardViewElement::Show() {
  bShown = true;
  bAppearing = true;
  mAppear = 0;
}

bool TCardViewElement::Pick(const str& object, bool fade) {
  bool matched = false;
  for (TEntry& entry : mEntries)
    if (entry.definition.name == object && !entry.picked) {
      entry.picked = true;
      entry.fading = fade;
      matched = true;
    }
  return matched;
}

bool TCardViewElement::AllPicked() const {
  for (const TEntry& entry : mEntries)
    if (!entry.picked) return false;
  return true;
}

void TCardViewElement::StepAppear(float seconds) {
  if (!bAppearing) return;
  mAppear += seconds * kAppearSpeed;
  if (mAppear >= 1) {
    mAppear = 1;
    bAppearing = false;
  }
}

void TCardViewElement::FinishUpdate(bool checkDue) {
  if (checkDue && mOwner) mOwner->CheckDone();
}

void TCardViewElement::Update(float seconds) {
  const bool checkDue = bCheckDue;
  bCheckDue = false;
  StepAppear(seconds);
  FinishUpdate(checkDue);
}

bool TCardViewElement::HideClueImage(const str& object, bool instant) {
  if (!Pick(object, false)) return false;
  if (!AllPicked()) return true;
  bDone = true;
  bPickedInstantly = instant;
  if (instant && mOwner) mOwner->CheckDone();
  return true;
}

bool TCardViewElement::HasObject(const str& object) const {
  for (const TEntry& entry : mEntries)
    if (entry.definition.name == object) return true;
  return false;
}

std::vector<str> TCardViewElement::GetItems() {
  std::vector<str> items;
  if (bPickedInstantly || bGreeniesPicked) return items;
  bGreeniesPicked = true;
  for (const TEntry& entry : mEntries)
    if (entry.definition.kind == "green") items.push_back(entry.definition.name);
  return items;
}

TiXmlElement* TCardViewElement::SaveCommon(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("clue");
  element->SetAttribute("name", mName.c_str());
  element->SetAttribute("bDone", XmlFlag(bDone));
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TCardViewElement::SaveEntries(TiXmlElement* element) const {
  for (const TEntry& entry : mEntries) {
    auto* child = new TiXmlElement("clue");
    child->SetAttribute("name", entry.definition.name.c_str());
    child->SetAttribute("picked", XmlFlag(entry.picked));
    element->LinkEndChild(child);
  }
}

TiXmlElement* TCardViewElement::Save(TiXmlElement* parent) const {
  TiXmlElement* element = SaveCommon(parent);
  element->SetAttribute("bAppearing", XmlFlag(bAppearing));
  element->SetAttribute("bAppeared", XmlFlag(bShown && mAppear == 1.0f));
  element->SetAttribute("bGreeniesPicked", XmlFlag(bGreeniesPicked));
  SaveEntries(element);
  return element;
}

void TCardViewElement::LoadCommon(const TiXmlElement* element) {
  bDone = XmlIsOne(element, "bDone");
  bGreeniesPicked = XmlIsOne(element, "bGreeniesPicked");
  // An element that came in from the reserve before the save shows again.
  if (XmlIsOne(element, "bAppearing")) {
    Show();
  } else if (XmlIsOne(element, "bAppeared")) {
    bShown = true;
    mAppear = 1;
  }
  for (TEntry& entry : mEntries)
    if (const TiXmlElement* child = EntryChild(element, entry.definition.name)) entry.picked = XmlIsOne(child, "picked");
}

void TCardViewElement::Load(const TiXmlElement* element) {
  if (!element) return;
  LoadCommon(element);
  bCheckDue = bDone && !bGreeniesPicked;
}

// ------------------------------------------------------------------- blue

void TCardBlueElement::AddEntry(const cdb_Element& definition) { mEntries.push_back({definition, false}); }

void TCardBlueElement::Build() {
  if (mEntries.empty()) return;
  int left = 0;
  for (const TEntry& entry : mEntries) left += entry.picked ? 0 : 1;
  const cdb_Element& first = mEntries.front().definition;
  str text = first.listGroup;
  if (left <= 1)
    text = first.displayName;
  else
    text = str::Printf("%s x %d", text.c_str(), left);
  if (text.ByteLength() == 0) text = "error";
  mLine = "<i>" + text + "</i>";
  bLineGrey = bDone;
}

void TCardBlueElement::Update(float seconds) {
  bool checkDue = bCheckDue;
  bCheckDue = false;
  if (mStrike.Update(seconds)) {
    // The struck line turns grey once the stroke is through.
    Build();
    checkDue = checkDue || bDone;
  }
  StepAppear(seconds);
  FinishUpdate(checkDue);
}

bool TCardBlueElement::HideClueImage(const str& object, bool instant) {
  if (!Pick(object, false)) return false;
  Build();
  if (!AllPicked()) {
    mStrike.StartPass();
    return true;
  }
  bDone = true;
  bPickedInstantly = instant;
  if (instant) {
    mStrike.Complete();
    if (mOwner) mOwner->CheckDone();
  } else {
    mStrike.Start();
  }
  return true;
}

TiXmlElement* TCardBlueElement::Save(TiXmlElement* parent) const {
  TiXmlElement* element = SaveCommon(parent);
  element->SetAttribute("bVicherkivai", XmlFlag(mStrike.IsStriking()));
  element->SetAttribute("bAppearing", XmlFlag(bAppearing));
  element->SetAttribute("bAppeared", XmlFlag(bShown && mAppear == 1.0f));
  element->SetAttribute("bGreeniesPicked", XmlFlag(bGreeniesPicked));
  SaveEntries(element);
  return element;
}

void TCardBlueElement::Load(const TiXmlElement* element) {
  if (!element) return;
  LoadCommon(element);
  // Saved while the stroke grew: the stroke is whole at once.
  if (bDone)
    mStrike.Complete();
  else if (XmlIsOne(element, "bVicherkivai"))
    mStrike.Start();
  Build();
  // A done element whose items were not handed out had its check cut off
  // by the save: it runs on the first update, once the whole view is back.
  bCheckDue = bDone && !bGreeniesPicked;
}

// ------------------------------------------------------------------ green

void TCardGreenElement::SetEntry(const cdb_Element& definition) {
  mEntries.clear();
  mEntries.push_back({definition, false});
}

void TCardGreenElement::Update(float seconds) {
  bool checkDue = bCheckDue;
  bCheckDue = false;
  StepAppear(seconds);
  if (mFade > 0) {
    mFade -= seconds;
    if (mFade <= 0) checkDue = true;
  }
  FinishUpdate(checkDue);
}

bool TCardGreenElement::HideClueImage(const str& object, bool instant) {
  if (!Pick(object, false)) return false;
  if (!AllPicked()) return true;
  bDone = true;
  bPickedInstantly = instant;
  if (instant) {
    if (mOwner) mOwner->CheckDone();
  } else {
    mFade = kFadeTime;
  }
  return true;
}

float TCardGreenElement::GetAlpha() const {
  if (!bShown) return 0;
  if (bDone) return mFade > 0 ? mFade / kFadeTime : 0;
  return mAppear;
}

TiXmlElement* TCardGreenElement::Save(TiXmlElement* parent) const {
  TiXmlElement* element = SaveCommon(parent);
  // A picture saved while it fades out after its last pick fades on from
  // where it was.
  element->SetAttribute("bVicherkivai", XmlFlag(mFade > 0));
  element->SetAttribute("bAppearing", XmlFlag(bAppearing));
  element->SetAttribute("bGreeniesPicked", XmlFlag(bGreeniesPicked));
  element->SetAttribute("alpha", str::Printf("%f", GetAlpha()).c_str());
  element->SetAttribute("spralpha", str::Printf("%f", bShown ? 1.0f : 0.0f).c_str());
  element->SetAttribute("dalpha", str::Printf("%f", mAppear).c_str());
  // Saved games rely on it: a picture that came in from the reserve shows
  // again on load.
  element->SetAttribute("bAppeared", XmlFlag(bShown && mAppear == 1.0f));
  SaveEntries(element);
  return element;
}

void TCardGreenElement::Load(const TiXmlElement* element) {
  if (!element) return;
  LoadCommon(element);
  if (element->Attribute("dalpha") && bAppearing) mAppear = std::clamp(XmlFloat(element, "dalpha"), 0.0f, 1.0f);
  if (bDone && XmlIsOne(element, "bVicherkivai")) mFade = std::clamp(XmlFloat(element, "alpha"), 0.0f, 1.0f) * kFadeTime;
  // A picture still fading checks at the fade's end.
  bCheckDue = bDone && !bGreeniesPicked && mFade <= 0;
}

// -------------------------------------------------------------------- red

void TCardRedElement::AddEntry(const cdb_Element& definition) { mEntries.push_back({definition, false}); }

bool TCardRedElement::FadeParts(float seconds) {
  bool fading = false, all = !mEntries.empty();
  for (TEntry& entry : mEntries) {
    all = all && entry.picked;
    if (!entry.fading) continue;
    fading = true;
    entry.alpha -= seconds / kFadeTime;
    if (entry.alpha <= 0) {
      entry.alpha = 0;
      entry.fading = false;
    }
  }
  return fading && all;
}

void TCardRedElement::Update(float seconds) {
  bool checkDue = bCheckDue;
  bCheckDue = false;
  if (FadeParts(seconds)) checkDue = true;
  StepAppear(seconds);
  if (mLeave > 0) {
    mLeave -= seconds;
    if (mLeave <= 0 && mOwner) mOwner->FinishSwap();
  }
  FinishUpdate(checkDue);
}

bool TCardRedElement::HideClueImage(const str& object, bool instant) {
  if (!Pick(object, true)) return false;
  if (!AllPicked()) return true;
  bDone = true;
  bPickedInstantly = instant;
  if (instant && mOwner) mOwner->CheckDone();
  return true;
}

float TCardRedElement::GetAlpha() const {
  if (!bShown) return 0;
  if (mLeave > 0) return mLeave / kLeaveTime;
  // Parts fade one by one; all at once only after an instant pick.
  return bDone && bPickedInstantly ? 0 : mAppear;
}

TiXmlElement* TCardRedElement::Save(TiXmlElement* parent) const {
  TiXmlElement* element = SaveCommon(parent);
  element->SetAttribute("bVicherkivai",
                        XmlFlag(std::any_of(mEntries.begin(), mEntries.end(), [](const TEntry& e) { return e.fading; })));
  element->SetAttribute("bAppearing", XmlFlag(bAppearing));
  element->SetAttribute("bAppeared", XmlFlag(bShown && mAppear == 1.0f));
  element->SetAttribute("bGreeniesPicked", XmlFlag(bGreeniesPicked));
  for (const TEntry& entry : mEntries) {
    auto* child = new TiXmlElement("clue");
    child->SetAttribute("name", entry.definition.name.c_str());
    child->SetAttribute("picked", XmlFlag(entry.picked));
    child->SetAttribute("vicherk", XmlFlag(entry.fading));
    child->SetAttribute("mAlpha", str::Printf("%.2f", entry.alpha).c_str());
    element->LinkEndChild(child);
  }
  return element;
}

void TCardRedElement::Load(const TiXmlElement* element) {
  if (!element) return;
  LoadCommon(element);
  for (TEntry& entry : mEntries)
    if (const TiXmlElement* child = EntryChild(element, entry.definition.name)) {
      entry.fading = XmlIsOne(child, "vicherk");
      entry.alpha = child->Attribute("mAlpha") ? XmlFloat(child, "mAlpha") : (entry.picked ? 0.0f : 1.0f);
    }
  bCheckDue = bDone && !bGreeniesPicked;
}

// ----------------------------------------------------------------- yellow

void TCardYellowElement::SetEntry(const cdb_Element& definition) {
  mEntries.clear();
  mEntries.push_back({definition, false});
}

void TCardYellowElement::TakeHome() {
  if (bHomeTaken) return;
  bHomeTaken = true;
  mAmulet.SetHome(mPosition);
}

void TCardYellowElement::StartAmulet() {
  TakeHome();
  mAmulet.Start();
}

LS50::TVec2 TCardYellowElement::GetDrawPosition() const { return bHomeTaken ? mAmulet.GetPosition() : mPosition; }

void TCardYellowElement::Update(float seconds) {
  bool checkDue = bCheckDue;
  bCheckDue = false;
  StepAppear(seconds);
  TakeHome();
  if (mAmulet.Update(seconds)) checkDue = true;
  mSwing.Update(seconds);
  FinishUpdate(checkDue);
}

bool TCardYellowElement::HideClueImage(const str& object, bool instant) {
  if (!Pick(object, false)) return false;
  if (!AllPicked()) return true;
  bDone = true;
  bPickedInstantly = instant;
  if (instant) {
    if (mOwner) mOwner->CheckDone();
  } else {
    TakeHome();
    mAmulet.Return();
  }
  return true;
}

float TCardYellowElement::GetAlpha() const {
  if (!bShown) return 0;
  return bDone && bPickedInstantly ? 0 : mAmulet.GetAlpha() * mAppear;
}

TiXmlElement* TCardYellowElement::Save(TiXmlElement* parent) const {
  TiXmlElement* element = SaveCommon(parent);
  element->SetAttribute("bAppearing", XmlFlag(bAppearing));
  element->SetAttribute("bAppeared", XmlFlag(bShown && mAppear == 1.0f));
  element->SetAttribute("bGreeniesPicked", XmlFlag(bGreeniesPicked));
  // Its place and home come from the view's layout on load; they are
  // written for the saved game's readers all the same.
  element->SetAttribute("x", int(mPosition.x));
  element->SetAttribute("y", int(mPosition.y));
  element->SetAttribute("dx", int(mPosition.x));
  element->SetAttribute("dy", int(mPosition.y));
  element->SetAttribute("alpha", str::Printf("%f", GetAlpha()).c_str());
  element->SetAttribute("silalpha", str::Printf("%f", mAmulet.GetAlpha()).c_str());
  mAmulet.Save(element);
  SaveEntries(element);
  return element;
}

void TCardYellowElement::Load(const TiXmlElement* element) {
  if (!element) return;
  LoadCommon(element);
  TakeHome();
  mAmulet.Load(element, bDone);
}
