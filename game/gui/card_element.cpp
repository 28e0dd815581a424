#include "gui/card_element.h"

#include <algorithm>

#include <tinyxml.h>

#include "gui/card_view.h"
#include "gui/dialog_text_texture.h"
#include "gui/puzzle_buttons.h"
#include "base/xml_attributes.h"
#include "media/resource_manager.h"

using LS50::str;
using LS50::TSpritePtr;
using LS50::TTexturePtr;
using LS50::TVec2;

namespace {
constexpr float kFadeTime = 0.5f;
constexpr float kAppearSpeed = 2.0f;  // per second
// A blue line is written in a 145 by 20 box.
constexpr int kLineWidth = 145, kLineHeight = 20;
// A blue line's stroke and its shadow start a little inside the line's left
// end, 12 above the letters' middle (the line runs across their pictures'
// middle).
const TVec2 kStrokeLeft(-64, -12);

// An element's own copy of an entry starts unpicked.
cdb_Element Unpicked(cdb_Element entry) {
  entry.picked = false;
  return entry;
}

TTexturePtr Texture(const str& key) {
  return key.ByteLength() ? TResourceManager::Instance()->GetTexture(key) : TTexturePtr();
}

TSpritePtr AddPicture(const TSpritePtr& parent, int layer, const TTexturePtr& texture) {
  TSpritePtr sprite = LS50::TSprite::Create(layer, texture);
  parent->AddChild(sprite, false);
  return sprite;
}

// Centred on the point at that scale.
void Place(const TSpritePtr& sprite, const TVec2& at, float scale) {
  LS50::TMat3 matrix;
  matrix.Scale(scale, scale);
  matrix.SetPosition(at);
  sprite->mSpec.matrix = matrix;
}

const TiXmlElement* EntryChild(const TiXmlElement* element, const str& name) {
  for (const TiXmlElement* child = element->FirstChildElement("clue"); child; child = child->NextSiblingElement("clue"))
    if (name == XmlText(child, "name")) return child;
  return nullptr;
}
}  // namespace

// ------------------------------------------------------------------- base

TCardViewElement::TCardViewElement() : mRoot(LS50::TSprite::Create(0, TTexturePtr())) {}

TCardViewElement::~TCardViewElement() = default;

void TCardViewElement::UpdateSprites() {
  mRoot->SetVisible(bShown && !mEntries.empty());
  LS50::TMat3 matrix;
  matrix.SetPosition(GetDrawPosition());
  mRoot->mSpec.matrix = matrix;
  mRoot->mSpec.alpha = GetAlpha();
}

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

bool TCardViewElement::Pick(const str& object) {
  // Mends a second report of a found object striking or fading it again and
  // asking the card for completion twice: only entries not yet picked count.
  bool matched = false;
  for (cdb_Element& entry : mEntries)
    if (entry.name == object && !entry.picked) {
      entry.picked = true;
      matched = true;
    }
  return matched;
}

bool TCardViewElement::AllPicked() const {
  for (const cdb_Element& entry : mEntries)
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

void TCardViewElement::MarkDone(bool instant) {
  bDone = true;
  // Only the pick that completes the element says whether it was instant: a later
  // instant pick of another name would cancel the hand-over of this element's items.
  bPickedInstantly = instant;
  if (instant && mOwner) mOwner->CheckDone();
}

bool TCardViewElement::TakeCheckDue() {
  const bool due = bCheckDue;
  bCheckDue = false;
  return due;
}

void TCardViewElement::FinishUpdate(bool checkDue) {
  if (checkDue && mOwner) mOwner->CheckDone();
}

void TCardViewElement::Update(float seconds) {
  const bool checkDue = TakeCheckDue();
  StepAppear(seconds);
  FinishUpdate(checkDue);
}

bool TCardViewElement::HideClueImage(const str& object, bool instant) {
  if (!Pick(object)) return false;
  if (!AllPicked()) return true;
  MarkDone(instant);
  return true;
}

bool TCardViewElement::HasObject(const str& object) const {
  for (const cdb_Element& entry : mEntries)
    if (entry.name == object) return true;
  return false;
}

std::vector<str> TCardViewElement::GetItems() {
  std::vector<str> items;
  if (bPickedInstantly || bGreeniesPicked) return items;
  bGreeniesPicked = true;
  for (const cdb_Element& entry : mEntries)
    if (entry.kind == "green") items.push_back(entry.name);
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
  for (const cdb_Element& entry : mEntries) {
    auto* child = new TiXmlElement("clue");
    child->SetAttribute("name", entry.name.c_str());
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
  for (cdb_Element& entry : mEntries)
    if (const TiXmlElement* child = EntryChild(element, entry.name)) entry.picked = XmlIsOne(child, "picked");
}

void TCardViewElement::Load(const TiXmlElement* element) {
  if (!element) return;
  LoadCommon(element);
  bCheckDue = bDone && !bGreeniesPicked;
}

// ------------------------------------------------------------------- blue

TCardBlueElement::TCardBlueElement()
    : mText(AddPicture(mRoot, 0, TTexturePtr())),
      mStroke(AddPicture(mRoot, 2, Texture("gui.cluesystem.strike.png"))),
      mGlow(AddPicture(mRoot, 3, Texture("gui.cluesystem.strike_glow.png"))),
      mShadow(AddPicture(mRoot, 1, Texture("gui.cluesystem.strike_line_shdw.png"))),
      mRefresh(new TRefreshRegistration(this)) {
  mGlow->mSpec.alpha = 0;
}

TCardBlueElement::~TCardBlueElement() = default;

// The text, and once picked the stroke growing from the left over its
// shadow, with the glow riding the stroke's tip (or passing along the line
// after a pick that leaves the line unfinished).
void TCardBlueElement::UpdateSprites() {
  TCardViewElement::UpdateSprites();
  const TTexturePtr& stroke = mStroke->GetTexture();
  const float width = stroke ? float(stroke->GetWidth()) : 0;
  const int shown = int(mStrike.GetProgress() * width);
  const std::pair<TSpritePtr, TVec2> layers[] = {{mShadow, kStrokeLeft}, {mStroke, kStrokeLeft}};
  for (const auto& layer : layers) {
    LS50::TSprite& sprite = *layer.first;
    const TTexturePtr& texture = sprite.GetTexture();
    sprite.SetVisible(texture && shown > 0);
    if (!texture) continue;
    sprite.mSpec.flags = LS50::TDrawSpec::kUseCentre | LS50::TDrawSpec::kUseSourceRect;
    sprite.mSpec.centre = TVec2(0, 0);
    sprite.mSpec.sourceRect[0] = sprite.mSpec.sourceRect[1] = 0;
    sprite.mSpec.sourceRect[2] = std::min(shown, int(texture->GetWidth()));
    sprite.mSpec.sourceRect[3] = int(texture->GetHeight());
    sprite.mSpec.matrix.SetPosition(layer.second);
  }
  const float middle = stroke ? float(stroke->GetHeight()) / 2 : 0;
  mGlow->mSpec.alpha = mStrike.GetGlowAlpha();
  Place(mGlow, kStrokeLeft + TVec2(mStrike.GetGlowAt() * width, middle), mStrike.GetGlowScale());
}

void TCardBlueElement::AddEntry(const cdb_Element& definition) { mEntries.push_back(Unpicked(definition)); }

void TCardBlueElement::Build() {
  if (mEntries.empty()) return;
  int left = 0;
  for (const cdb_Element& entry : mEntries) left += entry.picked ? 0 : 1;
  const cdb_Element& first = mEntries.front();
  str text = first.groupLabel;
  if (left <= 1)
    text = first.displayName;
  else
    text = str::Printf("%s x %d", text.c_str(), left);
  if (text.ByteLength() == 0) text = "error";
  mLine = "<i>" + text + "</i>";
  bLineGrey = bDone;
  const LS50::TColor colour = bLineGrey ? LS50::TColor(180 / 255.0f, 180 / 255.0f, 180 / 255.0f, 250 / 255.0f)
                                        : LS50::TColor(0, 0, 0, 1);
  mText->SetTexture(CreateTextTextureInBox(mLine, kLineWidth, kLineHeight, 18, colour, 5, "fonts/georgia.mvec"));
}

void TCardBlueElement::Update(float seconds) {
  bool checkDue = TakeCheckDue();
  if (mStrike.Update(seconds)) {
    // The struck line turns grey once the stroke is through.
    Build();
    checkDue = checkDue || bDone;
  }
  StepAppear(seconds);
  FinishUpdate(checkDue);
}

bool TCardBlueElement::HideClueImage(const str& object, bool instant) {
  if (!Pick(object)) return false;
  Build();
  if (!AllPicked()) {
    mStrike.StartPass();
    return true;
  }
  if (instant) mStrike.Complete();
  MarkDone(instant);
  if (!instant) mStrike.Start();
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

TCardGreenElement::TCardGreenElement() : mPicture(AddPicture(mRoot, 0, TTexturePtr())) {}

void TCardGreenElement::SetEntry(const cdb_Element& definition) {
  mEntries.clear();
  mEntries.push_back(Unpicked(definition));
}

// The shadow of the thing: the silhouette picture, made dark and at its card size.
void TCardGreenElement::Build() {
  if (mEntries.empty()) return;
  mPicture->SetTexture(Texture(mEntries.front().silhouetteKey));
}

void TCardGreenElement::Update(float seconds) {
  bool checkDue = TakeCheckDue();
  StepAppear(seconds);
  if (mFade > 0) {
    mFade -= seconds;
    if (mFade <= 0) checkDue = true;
  }
  FinishUpdate(checkDue);
}

bool TCardGreenElement::HideClueImage(const str& object, bool instant) {
  if (!Pick(object)) return false;
  if (!AllPicked()) return true;
  MarkDone(instant);
  if (!instant) mFade = kFadeTime;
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
  // The picture's own alpha is its fade after the last pick; the root's is
  // what is drawn (shown, appearing, fading).
  const float pictureAlpha = bDone ? (mFade > 0 ? mFade / kFadeTime : 0.0f) : 1.0f;
  element->SetAttribute("alpha", str::Printf("%f", pictureAlpha).c_str());
  element->SetAttribute("spralpha", str::Printf("%f", GetAlpha()).c_str());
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
  // A done picture whose items were not handed out had its check cut off by the save:
  // without one its card would never be collected. One still fading checks at the fade's end.
  bCheckDue = bDone && !bGreeniesPicked && mFade <= 0;
}

// -------------------------------------------------------------------- red

void TCardRedElement::AddEntry(const cdb_Element& definition) {
  mEntries.push_back(Unpicked(definition));
  tcr_component part;
  part.name = definition.name;
  part.kind = definition.kind;
  part.partKey = definition.partKey;
  part.partGroup = definition.partGroup;
  part.sprite = AddPicture(mRoot, 0, Texture(definition.partKey));
  mParts.push_back(part);
  // All parts stand at the root's origin: each part's picture holds it at
  // its place in the whole thing.
  mPartSprites.push_back(part.sprite);
}

// Found parts fade out one by one.
void TCardRedElement::UpdateSprites() {
  TCardViewElement::UpdateSprites();
  for (tcr_component& part : mParts)
    if (part.dirty) {
      part.dirty = false;
      part.sprite->mSpec.alpha = part.mAlpha;
    }
}

bool TCardRedElement::FadeParts(float seconds) {
  bool fading = false;
  for (tcr_component& part : mParts) {
    if (!part.vicherk) continue;
    fading = true;
    part.dirty = true;
    part.mAlpha -= seconds / kFadeTime;
    if (part.mAlpha <= 0) {
      part.mAlpha = 0;
      part.vicherk = false;
    }
  }
  return fading && !mEntries.empty() && AllPicked();
}

void TCardRedElement::Update(float seconds) {
  bool checkDue = TakeCheckDue();
  if (FadeParts(seconds)) checkDue = true;
  StepAppear(seconds);
  if (bLeaving) {
    mAppear -= seconds * kAppearSpeed;
    if (mAppear <= 0) {
      mAppear = 0;
      bLeaving = false;
      if (bSwapPending) {
        bSwapPending = false;
        if (mOwner) mOwner->FinishSwap();
      }
    }
  }
  FinishUpdate(checkDue);
}

bool TCardRedElement::HideClueImage(const str& object, bool instant) {
  for (size_t i = 0; i < mEntries.size() && i < mParts.size(); ++i)
    if (mEntries[i].name == object && !mEntries[i].picked) mParts[i].picked = mParts[i].vicherk = true;
  if (!Pick(object)) return false;
  if (!AllPicked()) return true;
  MarkDone(instant);
  return true;
}

float TCardRedElement::GetAlpha() const {
  if (!bShown) return 0;
  // Parts fade one by one; all at once only after an instant pick.
  return bDone && bPickedInstantly ? 0 : mAppear;
}

TiXmlElement* TCardRedElement::Save(TiXmlElement* parent) const {
  TiXmlElement* element = SaveCommon(parent);
  element->SetAttribute("bVicherkivai",
                        XmlFlag(std::any_of(mParts.begin(), mParts.end(), [](const tcr_component& p) { return p.vicherk; })));
  element->SetAttribute("bAppearing", XmlFlag(bAppearing));
  element->SetAttribute("bAppeared", XmlFlag(bShown && mAppear == 1.0f));
  element->SetAttribute("bGreeniesPicked", XmlFlag(bGreeniesPicked));
  for (size_t i = 0; i < mEntries.size() && i < mParts.size(); ++i) {
    auto* child = new TiXmlElement("clue");
    child->SetAttribute("name", mParts[i].name.c_str());
    child->SetAttribute("picked", XmlFlag(mParts[i].picked));
    child->SetAttribute("vicherk", XmlFlag(mParts[i].vicherk));
    child->SetAttribute("mAlpha", str::Printf("%.2f", mParts[i].mAlpha).c_str());
    element->LinkEndChild(child);
  }
  return element;
}

void TCardRedElement::Load(const TiXmlElement* element) {
  if (!element) return;
  LoadCommon(element);
  for (size_t i = 0; i < mEntries.size() && i < mParts.size(); ++i)
    if (const TiXmlElement* child = EntryChild(element, mParts[i].name)) {
      tcr_component& part = mParts[i];
      part.picked = mEntries[i].picked;
      part.vicherk = XmlIsOne(child, "vicherk");
      part.mAlpha = child->Attribute("mAlpha") ? XmlFloat(child, "mAlpha") : (mEntries[i].picked ? 0.0f : 1.0f);
      part.dirty = true;
    }
  bCheckDue = bDone && !bGreeniesPicked;
}

// ----------------------------------------------------------------- yellow

TCardYellowElement::TCardYellowElement()
    : mSignGlow(AddPicture(mRoot, 0, TTexturePtr())), mSign(AddPicture(mRoot, 0, TTexturePtr())) {
  mSignGlow->mSpec.alpha = 0;
}

void TCardYellowElement::SetEntry(const cdb_Element& definition) {
  mEntries.clear();
  mEntries.push_back(Unpicked(definition));
}

void TCardYellowElement::Build() {
  if (mEntries.empty()) return;
  mSign->SetTexture(Texture(mEntries.front().silhouetteKey));
  mSignGlow->SetTexture(Texture("gui.cluesystem.signglow.png"));
}

// The sign and its light lean together about the sign's middle.
void TCardYellowElement::UpdateSprites() {
  TCardViewElement::UpdateSprites();
  mRoot->mSpec.matrix(1, 0) = GetSignSkew();
  mSignGlow->mSpec.alpha = GetSignGlow();
}

// Leaves the root drawn normally, not added: added onto the pale card the
// signs wash out to white.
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
  bool checkDue = TakeCheckDue();
  StepAppear(seconds);
  TakeHome();
  if (mAmulet.Update(seconds)) checkDue = true;
  mSwing.Update(seconds);
  FinishUpdate(checkDue);
}

bool TCardYellowElement::HideClueImage(const str& object, bool instant) {
  if (!Pick(object)) return false;
  if (!AllPicked()) return true;
  MarkDone(instant);
  if (!instant) {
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
  element->SetAttribute("bVicherkivai", XmlFlag(mAmulet.IsReturning()));
  element->SetAttribute("bAppearing", XmlFlag(bAppearing));
  element->SetAttribute("bGreeniesPicked", XmlFlag(bGreeniesPicked));
  element->SetAttribute("bAmuletStart", XmlFlag(mAmulet.IsComingOut()));
  // Its place and home come from the view's layout on load; they are
  // written for the saved game's readers all the same.
  element->SetAttribute("x", int(mPosition.x));
  element->SetAttribute("y", int(mPosition.y));
  element->SetAttribute("mx", int(mAmulet.GetPosition().x));
  element->SetAttribute("my", int(mAmulet.GetPosition().y));
  element->SetAttribute("dx", int(mPosition.x));
  element->SetAttribute("dy", int(mPosition.y));
  element->SetAttribute("alpha", str::Printf("%f", GetAlpha()).c_str());
  element->SetAttribute("silalpha", str::Printf("%f", mAmulet.GetAlpha()).c_str());
  element->SetAttribute("malpha", str::Printf("%f", mAmulet.GetAlpha()).c_str());
  element->SetAttribute("mAmuletTimer", str::Printf("%f", mAmulet.GetTimer()).c_str());
  // Saved games rely on it: a part that came in from the reserve shows again on load.
  element->SetAttribute("bAppeared", XmlFlag(bShown && mAppear == 1.0f));
  SaveEntries(element);
  return element;
}

void TCardYellowElement::Load(const TiXmlElement* element) {
  if (!element) return;
  LoadCommon(element);
  TakeHome();
  mAmulet.Load(element, bDone);
}
