/*
 * Finds the hint to show next in a tree of levels, cards and hints, and saves and restores that
 * tree. A request goes down from the database to its current level and on to the cards, while the
 * question whether a card's hint is allowed climbs back up through the mOwner pointers. Those
 * links are set when a level or card is added. A current level must be chosen before hints can be
 * had. Loading matches saved entries by name, so the tree has to be built first.
 */
#include "scene/hint_db.h"

#include <tinyxml.h>

#include "scene/hint_item.h"
#include "scene/hint_pick.h"
#include "scene/level_list.h"
#include "base/xml_attributes.h"

using LS50::str;

namespace {
// A null zoom means no restriction, so hints inside zooms pass too. A hint in zoom "desk" passes
// for null and for "desk", but not for "shelf".
bool ActiveIn(const THintItem* hint, const str* zoom) {
  return hint && hint->mActive && (!zoom || (hint->bInZoom && hint->mZoomName == *zoom));
}

}  // namespace

// ---- THintCards

THintCards::THintCards(const str& name, bool active) : mName(name), mActive(active) {}

// The card owns its listed hints and its own hint, so one hint must not be given to two cards.
THintCards::~THintCards() {
  for (THintItem* hint : mHints) delete hint;
  delete mOwnHint;
}

void THintCards::AddHint(THintItem* hint) { mHints.push_back(hint); }

void THintCards::SetOwnHint(THintItem* hint) {
  // Setting the same hint again must stop here, or the card would delete it and keep the dead
  // pointer.
  if (hint == mOwnHint) return;
  delete mOwnHint;
  mOwnHint = hint;
}

// Collects the active, allowed hints, then picks one with the last name in mind. That name is
// shared by requests with and without a zoom, and stays as it was when nothing is picked.
THintItem* THintCards::Choose(const str* zoom) {
  std::vector<THintItem*> candidates;
  for (THintItem* hint : mHints)
    if (ActiveIn(hint, zoom) && IsHintAllowed(hint)) candidates.push_back(hint);
  THintItem* pick = PickExcludingLast(candidates, mLastHintName);
  if (pick) mLastHintName = pick->mName;
  return pick;
}

THintItem* THintCards::ChooseHint() { return Choose(nullptr); }
THintItem* THintCards::ChooseHintForZoom(const str& zoom) { return Choose(&zoom); }

// A card not yet added to a level has no owner and is refused, so Choose finds nothing in it.
bool THintCards::IsHintAllowed(const THintItem* hint) const {
  return mOwner && hint && mOwner->IsHintAllowed(mName, hint->mName);
}

bool THintCards::DisableHint(const str& hintName) { return SetFirstActive(mHints, hintName, false); }

bool THintCards::SetHintActive(const str& name, bool active) {
  if (SetFirstActive(mHints, name, active)) return true;
  // The own hint is tried only when no listed hint took the name.
  if (mOwnHint && mOwnHint->mName == name) {
    mOwnHint->mActive = active;
    return true;
  }
  return false;
}

void THintCards::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("card");
  element->SetAttribute("mActive", XmlFlag(mActive));
  element->SetAttribute("bOpen", XmlFlag(bOpen));
  element->SetAttribute("name", mName.c_str());
  // Written only when there is an own hint, and Load likewise reads it only then.
  if (mOwnHint) element->SetAttribute("OwnHintActive", XmlFlag(mOwnHint->mActive));
  auto* hints = new TiXmlElement("hints");
  for (const THintItem* hint : mHints) hint->Save(hints);
  element->LinkEndChild(hints);
  parent->LinkEndChild(element);
}

void THintCards::Load(const TiXmlElement* element) {
  mActive = XmlIsOne(element, "mActive");
  bOpen = XmlIsOne(element, "bOpen");
  if (mOwnHint) mOwnHint->mActive = XmlIsOne(element, "OwnHintActive");
  ForEachListed(element, "hints", [this](const TiXmlElement* saved) { LoadByName(saved, "name", mHints); });
}

// ---- THintLevels

THintLevels::THintLevels(const str& name) : mName(name) {}

// mCurrentCard points to one of mCards, so it needs no delete of its own.
THintLevels::~THintLevels() {
  for (THintCards* card : mCards) delete card;
  for (THintItem* hint : mCustomHints) delete hint;
}

void THintLevels::AddCard(THintCards* card) {
  card->mOwner = this;
  mCards.push_back(card);
}

void THintLevels::AddCustomHint(THintItem* hint) { mCustomHints.push_back(hint); }

THintCards* THintLevels::FindCard(const str& name) const {
  for (THintCards* card : mCards)
    if (card->mName == name) return card;
  return nullptr;
}

// Asks the current card first, then the cards in the order they were added, then the custom hints.
// The first hint found wins, so a custom hint shows only when no card has one to give.
THintItem* THintLevels::Get(const str* zoom) {
  auto fromCard = [zoom](THintCards* card) -> THintItem* {
    // An open card chooses among its listed hints, a closed one offers only its own hint. The own
    // hint needs just to be active and in the zoom; IsHintAllowed is not asked.
    if (card->bOpen) return zoom ? card->ChooseHintForZoom(*zoom) : card->ChooseHint();
    THintItem* own = card->GetOwnHint();
    return ActiveIn(own, zoom) ? own : nullptr;
  };
  if (mCurrentCard)
    if (THintItem* hint = fromCard(mCurrentCard)) return hint;
  for (THintCards* card : mCards)
    if (THintItem* hint = fromCard(card)) return hint;
  for (THintItem* hint : mCustomHints)
    if (ActiveIn(hint, zoom)) return hint;
  return nullptr;
}

THintItem* THintLevels::GetHint() { return Get(nullptr); }
THintItem* THintLevels::GetHintForZoom(const str& zoom) { return Get(&zoom); }

bool THintLevels::SetCurrentCard(const str& name, bool open) {
  THintCards* card = FindCard(name);
  if (!card) return false;
  mCurrentCard = card;
  // The flag can only open a card: passing false makes it current and leaves an open card open.
  if (open) card->bOpen = true;
  return true;
}

bool THintLevels::DisableCardHint(const str& card, const str& hint) {
  THintCards* found = FindCard(card);
  if (!found) return false;
  found->DisableHint(hint);
  // True means the card was found, even if it has no such hint, so the database's search can end
  // at this level.
  return true;
}

// Cards come before custom hints, so a name used in both changes the card's hint.
bool THintLevels::SetHintActive(const str& name, bool active) {
  for (THintCards* card : mCards)
    if (card->SetHintActive(name, active)) return true;
  return SetFirstActive(mCustomHints, name, active);
}

bool THintLevels::IsHintAllowed(const str& card, const str& hint) const {
  return mOwner && mOwner->IsHintAllowed(card, hint);
}

void THintLevels::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("level");
  element->SetAttribute("name", mName.c_str());
  auto* custom = new TiXmlElement("customhints");
  for (const THintItem* hint : mCustomHints) hint->Save(custom);
  element->LinkEndChild(custom);
  auto* cards = new TiXmlElement("cards");
  for (const THintCards* card : mCards) card->Save(cards);
  element->LinkEndChild(cards);
  parent->LinkEndChild(element);
}

void THintLevels::Load(const TiXmlElement* element) {
  ForEachListed(element, "customhints", [this](const TiXmlElement* saved) { LoadByName(saved, "name", mCustomHints); });
  ForEachListed(element, "cards", [this](const TiXmlElement* saved) { LoadByName(saved, "name", mCards); });
}

// ---- THintDB

THintDB::~THintDB() {
  for (THintLevels* level : mLevels) delete level;
}

void THintDB::AddLevel(THintLevels* level) {
  level->mOwner = this;
  mLevels.push_back(level);
}

void THintDB::RemoveLevel(const str& name) { RemoveLevels(&mLevels, &mCurrentLevel, name, "HintDB"); }

// An unknown name keeps the current level. If two levels share the name, the later one becomes
// current.
void THintDB::SetCurrentLevel(const str& name) {
  for (THintLevels* level : mLevels)
    if (level->mName == name) mCurrentLevel = level;
}

THintItem* THintDB::GetHint() { return mCurrentLevel ? mCurrentLevel->GetHint() : nullptr; }

THintItem* THintDB::GetHintForZoom(const str& zoom) {
  return mCurrentLevel ? mCurrentLevel->GetHintForZoom(zoom) : nullptr;
}

// Looks through the levels in the list, not just the current one, so a card can be set in a level
// before that level becomes current.
void THintDB::SetCurrentCard(const str& name, bool open) {
  UntilFirst(mLevels, [&](THintLevels* level) { return level->SetCurrentCard(name, open); });
}

void THintDB::DisableCardHint(const str& card, const str& hint) {
  UntilFirst(mLevels, [&](THintLevels* level) { return level->DisableCardHint(card, hint); });
}

void THintDB::SetHintActive(const str& name, bool active) {
  UntilFirst(mLevels, [&](THintLevels* level) { return level->SetHintActive(name, active); });
}

// The last step of the climb from a card: the database's owner decides, and without an owner every
// listed hint is refused.
bool THintDB::IsHintAllowed(const str& card, const str& hint) const {
  return mOwner && mOwner->IsHintAllowed(card, hint);
}

TiXmlElement* THintDB::Save(TiXmlElement* parent) const { return SaveLevels(mLevels, "HintDB", parent); }

void THintDB::Load(const TiXmlElement* element) { LoadLevels(mLevels, element); }
