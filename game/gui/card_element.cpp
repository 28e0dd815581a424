#include "gui/card_element.h"

#include <algorithm>

#include <tinyxml.h>

#include "gui/card_view.h"
#include "base/xml_attributes.h"

using LS50::str;

namespace {
constexpr float kFadeTime = 0.5f;
constexpr float kAppearSpeed = 2.0f;  // per second
}  // namespace

TCardViewElement::TCardViewElement(const str& type, const str& name, TCardView* owner)
    : mType(type), mName(name), mOwner(owner) {}

void TCardViewElement::AddEntry(const cdb_Element& definition) { mEntries.push_back({definition, false}); }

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

void TCardViewElement::TakeHome() {
  if (bHomeTaken) return;
  bHomeTaken = true;
  mAmulet.SetHome(mPosition);
}

void TCardViewElement::StartAmulet() {
  if (!IsYellow()) return;
  TakeHome();
  mAmulet.Start();
}

LS50::TVec2 TCardViewElement::GetDrawPosition() const {
  return IsYellow() && bHomeTaken ? mAmulet.GetPosition() : mPosition;
}

void TCardViewElement::Build() {
  if (!IsBlue() || mEntries.empty()) return;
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

bool TCardViewElement::FadeParts(float seconds) {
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

void TCardViewElement::Update(float seconds) {
  bool checkDue = bCheckDue;
  bCheckDue = false;
  if (IsBlue() && mStrike.Update(seconds)) {
    // The struck line turns grey once the stroke is through.
    Build();
    checkDue = checkDue || bDone;
  }
  if (IsRed() && FadeParts(seconds)) checkDue = true;
  if (bAppearing) {
    mAppear += seconds * kAppearSpeed;
    if (mAppear >= 1) {
      mAppear = 1;
      bAppearing = false;
    }
  }
  if (IsYellow()) {
    TakeHome();
    if (mAmulet.Update(seconds)) checkDue = true;
    mSwing.Update(seconds);
  }
  if (mLeave > 0) {
    mLeave -= seconds;
    if (mLeave <= 0 && mOwner) mOwner->FinishSwap();
  }
  if (mFade > 0) {
    mFade -= seconds;
    if (mFade <= 0) checkDue = true;
  }
  if (checkDue && mOwner) mOwner->CheckDone();
}

bool TCardViewElement::HideClueImage(const str& object, bool instant) {
  bool matched = false;
  for (TEntry& entry : mEntries)
    if (entry.definition.name == object && !entry.picked) {
      entry.picked = true;
      entry.fading = IsRed();
      matched = true;
    }
  if (!matched) return false;
  Build();
  bool all = true;
  for (const TEntry& entry : mEntries) all = all && entry.picked;
  if (!all) {
    if (IsBlue()) mStrike.StartPass();
    return true;
  }
  bDone = true;
  bPickedInstantly = instant;
  if (instant) {
    if (IsBlue()) mStrike.Complete();
    if (mOwner) mOwner->CheckDone();
  } else if (IsYellow()) {
    TakeHome();
    mAmulet.Return();
  } else if (IsBlue()) {
    mStrike.Start();
  } else if (!IsRed()) {
    mFade = kFadeTime;
  }
  return true;
}

float TCardViewElement::GetAlpha() const {
  if (!bShown) return 0;
  if (IsYellow()) return bDone && bPickedInstantly ? 0 : mAmulet.GetAlpha() * mAppear;
  if (mLeave > 0) return mLeave / kLeaveTime;
  // A blue line stays, struck; red parts fade one by one (all at once only
  // after an instant pick).
  if (IsBlue()) return mAppear;
  if (IsRed()) return bDone && bPickedInstantly ? 0 : mAppear;
  if (bDone) return mFade > 0 ? mFade / kFadeTime : 0;
  return mAppear;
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

void TCardViewElement::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("clue");
  element->SetAttribute("name", mName.c_str());
  element->SetAttribute("bDone", XmlFlag(bDone));
  if (IsBlue()) element->SetAttribute("bVicherkivai", XmlFlag(mStrike.IsStriking()));
  if (IsRed())
    element->SetAttribute("bVicherkivai", XmlFlag(std::any_of(mEntries.begin(), mEntries.end(),
                                                              [](const TEntry& e) { return e.fading; })));
  element->SetAttribute("bGreeniesPicked", XmlFlag(bGreeniesPicked));
  element->SetAttribute("bAppearing", XmlFlag(bAppearing));
  element->SetAttribute("bAppeared", XmlFlag(bShown && mAppear == 1.0f));
  if (IsGreen()) {
    // A picture saved while it fades out after its last pick fades on
    // from where it was.
    element->SetAttribute("bVicherkivai", XmlFlag(mFade > 0));
    element->SetAttribute("alpha", str::Printf("%f", GetAlpha()).c_str());
    element->SetAttribute("spralpha", str::Printf("%f", bShown ? 1.0f : 0.0f).c_str());
    element->SetAttribute("dalpha", str::Printf("%f", mAppear).c_str());
  }
  if (IsYellow()) {
    // Its place and home come from the view's layout on load; they are
    // written for the saved game's readers all the same.
    element->SetAttribute("x", int(mPosition.x));
    element->SetAttribute("y", int(mPosition.y));
    element->SetAttribute("dx", int(mPosition.x));
    element->SetAttribute("dy", int(mPosition.y));
    element->SetAttribute("alpha", str::Printf("%f", GetAlpha()).c_str());
    element->SetAttribute("silalpha", str::Printf("%f", mAmulet.GetAlpha()).c_str());
    mAmulet.Save(element);
  }
  for (const TEntry& entry : mEntries) {
    auto* child = new TiXmlElement("clue");
    child->SetAttribute("name", entry.definition.name.c_str());
    child->SetAttribute("picked", XmlFlag(entry.picked));
    if (IsRed()) {
      child->SetAttribute("vicherk", XmlFlag(entry.fading));
      child->SetAttribute("mAlpha", str::Printf("%.2f", entry.alpha).c_str());
    }
    element->LinkEndChild(child);
  }
  parent->LinkEndChild(element);
}

void TCardViewElement::Load(const TiXmlElement* element) {
  bDone = XmlIsOne(element, "bDone");
  bGreeniesPicked = XmlIsOne(element, "bGreeniesPicked");
  // An element that came in from the reserve before the save shows again.
  if (XmlIsOne(element, "bAppearing")) {
    Show();
  } else if (XmlIsOne(element, "bAppeared")) {
    bShown = true;
    mAppear = 1;
  }
  if (IsYellow()) {
    TakeHome();
    mAmulet.Load(element, bDone);
  }
  for (const TiXmlElement* child = element->FirstChildElement("clue"); child;
       child = child->NextSiblingElement("clue"))
    for (TEntry& entry : mEntries)
      if (entry.definition.name == XmlText(child, "name")) {
        entry.picked = XmlIsOne(child, "picked");
        if (!IsRed()) continue;
        entry.fading = XmlIsOne(child, "vicherk");
        entry.alpha = child->Attribute("mAlpha") ? XmlFloat(child, "mAlpha") : (entry.picked ? 0.0f : 1.0f);
      }
  if (IsBlue()) {
    // Saved while the stroke grew: the stroke is whole at once.
    if (bDone)
      mStrike.Complete();
    else if (XmlIsOne(element, "bVicherkivai"))
      mStrike.Start();
    Build();
  }
  if (IsGreen()) {
    if (element->Attribute("dalpha") && bAppearing) mAppear = std::clamp(XmlFloat(element, "dalpha"), 0.0f, 1.0f);
    if (bDone && XmlIsOne(element, "bVicherkivai"))
      mFade = std::clamp(XmlFloat(element, "alpha"), 0.0f, 1.0f) * kFadeTime;
  }
  // A done element whose items were not handed out had its check cut off
  // by the save: it runs on the first update, once the whole view is back
  // (a green picture still fading checks at the fade's end).
  bCheckDue = bDone && !bGreeniesPicked && !IsYellow() && mFade <= 0;
}
