/*
 * Picks the next shine to show from a tree of levels, cards and shines, and keeps the state of
 * that tree in XML. The database passes a choice to its current level, while switching a card or
 * shine is offered to the levels in turn. Permission questions climb the other way, from card to
 * level to database and on to the outside owner. Each parent deletes its children, and the tree
 * has to be built before Load, which matches saved records to objects by name.
 */
#include "scene/shine_db.h"

#include <tinyxml.h>

#include "core/base/random.h"
#include "core/services/platform.h"
#include "scene/hint_pick.h"
#include "scene/level_list.h"
#include "scene/shine_item.h"
#include "base/xml_attributes.h"

using LS50::str;

namespace {
// Accepts null because a card may have no own shine. The bInZoom test keeps a shine outside the
// zoom views from matching an empty zoom name, since its mZoomName is empty too.
bool ActiveIn(const TShineItem* shine, const str& zoom) {
  return shine && shine->mActive && shine->bInZoom && shine->mZoomName == zoom;
}

// The list is const, so saved records can only change shines that were already added.
void LoadShines(const TiXmlElement* parent, const char* listTag, const std::vector<TShineItem*>& shines) {
  ForEachListed(parent, listTag, [&shines](const TiXmlElement* saved) { LoadByName(saved, "name", shines); });
}
}  // namespace

// ---- TShineCards

TShineCards::TShineCards(const str& name, bool active) : mName(name), mActive(active) {}

TShineCards::~TShineCards() {
  for (TShineItem* shine : mShines) delete shine;
  delete mOwnShine;
}

void TShineCards::SetOwnShine(TShineItem* shine) {
  // Without this check, setting the same shine again would delete it and keep the dangling
  // pointer.
  if (shine == mOwnShine) return;
  delete mOwnShine;
  mOwnShine = shine;
}

TShineItem* TShineCards::ChooseShineForZoom(const str& zoom) {
  std::vector<TShineItem*> candidates;
  for (TShineItem* shine : mShines)
    if (ActiveIn(shine, zoom) && IsShineAllowed(shine)) candidates.push_back(shine);
  TShineItem* pick = PickExcludingLast(candidates, mLastShineName);
  // When nothing qualifies, the last name is kept for the next pick.
  if (pick) mLastShineName = pick->mName;
  return pick;
}

// False when a link of the owner chain is missing: a card gets its owner in AddCard, a level in
// AddLevel.
bool TShineCards::IsShineAllowed(const TShineItem* shine) const {
  return mOwner && shine && mOwner->IsShineAllowed(mName, shine->mName);
}

// Looks only at the listed shines; the card's own shine is reached through SetShineActive.
bool TShineCards::DisableShine(const str& name) { return SetFirstActive(mShines, name, false); }

bool TShineCards::SetShineActive(const str& name, bool active) {
  if (SetFirstActive(mShines, name, active)) return true;
  // The own shine comes second, so a listed shine of the same name hides it.
  if (!mOwnShine || !(mOwnShine->mName == name)) return false;
  mOwnShine->mActive = active;
  return true;
}

void TShineCards::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("card");
  element->SetAttribute("mActive", XmlFlag(mActive));
  element->SetAttribute("bOpen", XmlFlag(bOpen));
  element->SetAttribute("mName", mName.c_str());
  auto* hints = new TiXmlElement("hints");
  for (const TShineItem* shine : mShines) shine->Save(hints);
  element->LinkEndChild(hints);
  // LinkEndChild hands a node to its parent, which frees it, so there is no delete here.
  parent->LinkEndChild(element);
}

void TShineCards::Load(const TiXmlElement* element) {
  mActive = XmlIsOne(element, "mActive");
  bOpen = XmlIsOne(element, "bOpen");
  LoadShines(element, "hints", mShines);
}

// ---- TShineLevels

TShineLevels::TShineLevels(const str& name) : mName(name) {}

TShineLevels::~TShineLevels() {
  for (TShineCards* card : mCards) delete card;
  for (TShineItem* shine : mCustomShines) delete shine;
}

void TShineLevels::AddCard(TShineCards* card) {
  card->mOwner = this;
  mCards.push_back(card);
}

TShineCards* TShineLevels::FindCard(const str& name) const {
  for (TShineCards* card : mCards)
    if (card->mName == name) return card;
  return nullptr;
}

TShineItem* TShineLevels::ChooseShine() {
  std::vector<TShineItem*> collected;
  for (TShineCards* card : mCards) {
    // An open card offers its listed shines, a closed one just its own. An open card with three
    // active shines, a closed card with an active own shine and two active custom shines give six
    // candidates.
    if (card->bOpen) {
      for (TShineItem* shine : card->mShines)
        if (shine->mActive) collected.push_back(shine);
    } else if (card->GetOwnShine() && card->GetOwnShine()->mActive) {
      collected.push_back(card->GetOwnShine());
    }
  }
  for (TShineItem* shine : mCustomShines)
    if (shine->mActive) collected.push_back(shine);
  // Returning before bChosenBefore is set leaves the next successful choice the fixed first one.
  if (collected.empty()) return nullptr;
  // The first choice after entering is the first shine, never random; a
  // later one draws from a generator seeded with the millisecond timer.
  TShineItem* pick = collected.front();
  // A single candidate is returned even if it was also the last one.
  if (collected.size() >= 2 && bChosenBefore) {
    LS50::TRandom random;
    random.Seed(LS50::TPlatform::GetTimer());
    // Scales the draw to an index: 0.6 with a count of 4 gives 2.4, cut to 2. The index stays in
    // range as long as the draw is below 1.
    pick = PickExcludingLast(collected, mLastShineName,
                             [&random](size_t count) { return size_t(random.RandomDouble() * double(count)); });
  }
  mLastShineName = pick->mName;
  bChosenBefore = true;
  return pick;
}

// The first hit wins: the current card, then the cards in list order, then the custom shines. Only
// an open card asks for permission and avoids its last shine.
TShineItem* TShineLevels::ChooseShineForZoom(const str& zoom) {
  auto fromCard = [&zoom](TShineCards* card) -> TShineItem* {
    if (card->bOpen) return card->ChooseShineForZoom(zoom);
    return ActiveIn(card->GetOwnShine(), zoom) ? card->GetOwnShine() : nullptr;
  };
  if (mCurrentCard)
    if (TShineItem* shine = fromCard(mCurrentCard)) return shine;
  for (TShineCards* card : mCards)
    if (TShineItem* shine = fromCard(card)) return shine;
  for (TShineItem* shine : mCustomShines)
    if (ActiveIn(shine, zoom)) return shine;
  return nullptr;
}

void TShineLevels::Enter() {
  mCustomCursor = 0;
  bChosenBefore = false;
}

TShineItem* TShineLevels::NextCustomShine() {
  while (mCustomCursor < mCustomShines.size()) {
    // The cursor moves on before the test, so a shine is offered at most once per Enter. With A
    // inactive and B and C active, the calls give B, C, then null; switching A on later brings it
    // back only after the next Enter.
    TShineItem* shine = mCustomShines[mCustomCursor++];
    if (shine->mActive) return shine;
  }
  return nullptr;
}

bool TShineLevels::SetCurrentCard(const str& name, bool open) {
  TShineCards* card = FindCard(name);
  if (!card) return false;
  mCurrentCard = card;
  // Passing false does not close a card that is already open.
  if (open) card->bOpen = true;
  return true;
}

bool TShineLevels::DisableCardShine(const str& card, const str& shine) {
  TShineCards* found = FindCard(card);
  if (!found) return false;
  found->DisableShine(shine);
  // True means the card was found, even if it has no shine of that name.
  return true;
}

// Stops at the first match, cards before custom shines, so a second shine of the same name keeps
// its flag.
bool TShineLevels::SetShineActive(const str& name, bool active) {
  for (TShineCards* card : mCards)
    if (card->SetShineActive(name, active)) return true;
  return SetFirstActive(mCustomShines, name, active);
}

bool TShineLevels::IsShineAllowed(const str& card, const str& shine) const {
  return mOwner && mOwner->IsShineAllowed(card, shine);
}

void TShineLevels::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("level");
  element->SetAttribute("name", mName.c_str());
  auto* custom = new TiXmlElement("customshines");
  for (const TShineItem* shine : mCustomShines) shine->Save(custom);
  element->LinkEndChild(custom);
  auto* cards = new TiXmlElement("cards");
  for (const TShineCards* card : mCards) card->Save(cards);
  element->LinkEndChild(cards);
  parent->LinkEndChild(element);
}

void TShineLevels::Load(const TiXmlElement* element) {
  // Cards are matched by "mName" and shines by "name", as their Save methods write them.
  ForEachListed(element, "cards", [this](const TiXmlElement* saved) { LoadByName(saved, "mName", mCards); });
  LoadShines(element, "customshines", mCustomShines);
}

// ---- TShineDB

TShineDB::~TShineDB() {
  for (TShineLevels* level : mLevels) delete level;
}

void TShineDB::AddLevel(TShineLevels* level) {
  level->mOwner = this;
  mLevels.push_back(level);
}

void TShineDB::RemoveLevel(const str& name) { RemoveLevels(&mLevels, &mCurrentLevel, name, "ShineDB"); }

void TShineDB::SetCurrentLevel(const str& name) {
  for (TShineLevels* level : mLevels)
    if (level->mName == name) {
      mCurrentLevel = level;
      break;
    }
  // This runs for an unknown name too: the current level stays and starts again from its first
  // custom shine.
  if (mCurrentLevel) mCurrentLevel->Enter();
}

TShineItem* TShineDB::ChooseShine() { return mCurrentLevel ? mCurrentLevel->ChooseShine() : nullptr; }

TShineItem* TShineDB::ChooseShineForZoom(const str& zoom) {
  return mCurrentLevel ? mCurrentLevel->ChooseShineForZoom(zoom) : nullptr;
}

TShineItem* TShineDB::NextCustomShine() { return mCurrentLevel ? mCurrentLevel->NextCustomShine() : nullptr; }

void TShineDB::SetCurrentCard(const str& name, bool open) {
  // Goes through all levels, not just the current one, so a card of another loaded scene can be
  // switched.
  UntilFirst(mLevels, [&](TShineLevels* level) { return level->SetCurrentCard(name, open); });
}

void TShineDB::DisableCardShine(const str& card, const str& shine) {
  UntilFirst(mLevels, [&](TShineLevels* level) { return level->DisableCardShine(card, shine); });
}

void TShineDB::SetShineActive(const str& name, bool active) {
  UntilFirst(mLevels, [&](TShineLevels* level) { return level->SetShineActive(name, active); });
}

bool TShineDB::IsShineAllowed(const str& card, const str& shine) const {
  return mOwner && mOwner->IsShineAllowed(card, shine);
}

TiXmlElement* TShineDB::Save(TiXmlElement* parent) const { return SaveLevels(mLevels, "ShineDB", parent); }

void TShineDB::Load(const TiXmlElement* element) {
  for (const TiXmlElement* saved = element ? element->FirstChildElement("level") : nullptr; saved;
       saved = saved->NextSiblingElement("level"))
    LoadByName(saved, "name", mLevels);
}
