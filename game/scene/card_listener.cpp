/*
 * Keeps, per hidden-object scene, a record of its cards with two flags each, and carries a
 * collected card from report to removal. AddCardScene fills the records, SetItemActive raises the
 * flags, OnCardCollected marks one card as the pending kill, and a later ProcessKill removes it
 * and tells whether the scene has run out of current cards. Zone bindings sit in a separate list
 * that Save does not write. Save and Load carry the records, the flight count and the pending kill
 * through a saved game.
 */
#include "scene/card_listener.h"

#include <tinyxml.h>

#include <algorithm>

#include "base/xml_attributes.h"

using LS50::str;

namespace {
// Returns a reference to the pointer itself, so Destroy can null it and a later Instance call
// builds a fresh listener.
TCardListener*& Single() {
  static TCardListener* instance = nullptr;
  return instance;
}
}  // namespace

TCardListener* TCardListener::Instance() {
  if (!Single()) Single() = new TCardListener;
  return Single();
}

void TCardListener::Destroy() {
  delete Single();
  Single() = nullptr;
}

// The result points into the cards vector, so it holds only until a card is added or removed.
TCardListener::TCardScene* TCardListener::THoScene::FindByName(const str& card) {
  for (TCardScene& scene : cards)
    if (scene.name == card) return &scene;
  return nullptr;
}

TCardListener::TCardScene* TCardListener::THoScene::FindByItem(const str& item) {
  for (TCardScene& scene : cards)
    if (scene.item == item) return &scene;
  return nullptr;
}

void TCardListener::THoScene::RemoveCardScene(const str& card) {
  cards.erase(std::remove_if(cards.begin(), cards.end(), [&](const TCardScene& scene) { return scene.name == card; }),
              cards.end());
}

// Flights nest: with two objects in the air the first landing leaves the count at 1 and the
// listener closed, and the second brings it to 0 and opens it. A landing without a matching start
// leaves the count at 0.
void TCardListener::ObjectFly(bool flying) {
  if (flying) {
    ++mFlying;
    bOpen = false;
    return;
  }
  if (mFlying > 0) --mFlying;
  if (mFlying == 0) bOpen = true;
}

void TCardListener::AddHoZone(const str& scene, const str& item) { mScenes.push_back({scene, item}); }

str TCardListener::GetSceneForItem(const str& item) const {
  for (const TScenes& entry : mScenes)
    if (entry.item == item) return entry.scene;
  return str();
}

// One record per scene name, created with its first card. A card already listed keeps its item and
// flags, so registering a deck again after Load does not reset restored progress.
void TCardListener::AddCardScene(const str& hoscene, const str& card, const str& item) {
  for (auto& record : mHoScenes) {
    if (record->name != hoscene) continue;
    if (!record->FindByName(card)) record->AddCardScene(card, item);
    return;
  }
  std::unique_ptr<THoScene> record(new THoScene);
  record->name = hoscene;
  record->AddCardScene(card, item);
  mHoScenes.push_back(std::move(record));
}

bool TCardListener::IsCardRegistered(const str& card) const {
  for (const auto& record : mHoScenes)
    if (record->FindByName(card)) return true;
  return false;
}

bool TCardListener::HasItem(const str& hoscene, const str& item) const {
  for (const auto& record : mHoScenes)
    if (record->name == hoscene) return record->FindByItem(item) != nullptr;
  return false;
}

void TCardListener::SetItemActive(const str& hoscene, const str& item) {
  for (auto& record : mHoScenes) {
    if (record->name != hoscene) continue;
    if (TCardScene* scene = record->FindByItem(item)) {
      scene->active = scene->current = true;
      // GetCurrentItem and ProcessKill pass over a record until this flag is set.
      record->active = true;
    }
  }
}

bool TCardListener::GetCurrentItem(const str& hoscene, str* item, int index) const {
  int counter = 0;
  for (const auto& record : mHoScenes) {
    if (record->name != hoscene || !record->active) continue;
    for (const TCardScene& scene : record->cards) {
      // The index runs over non-current cards too: with cards A (not current) and B (current),
      // index 0 writes A's item and returns false, index 1 writes B's and returns true. An index
      // past the end leaves the output untouched.
      if (counter++ != index) continue;
      if (item) *item = scene.item;
      return scene.current;
    }
  }
  return false;
}

int TCardListener::CountCurrent(const str& hoscene) const {
  int count = 0;
  for (const auto& record : mHoScenes)
    if (record->name == hoscene)
      for (const TCardScene& scene : record->cards) count += scene.current ? 1 : 0;
  return count;
}

str TCardListener::GetCardForItem(const str& item) const {
  for (const auto& record : mHoScenes)
    if (const TCardScene* scene = record->FindByItem(item)) return scene->name;
  return str();
}

// Only notes the card; the record stays whole until ProcessKill. A card not found in that scene
// changes nothing.
void TCardListener::OnCardCollected(const str& hoscene, const str& card) {
  for (auto& record : mHoScenes) {
    if (record->name != hoscene) continue;
    if (TCardScene* scene = record->FindByName(card)) {
      mKillScene = hoscene;
      mKillCard = card;
      mKillItem = scene->item;
      bKill = true;
      return;
    }
  }
}

bool TCardListener::ProcessKill(const str& scene) {
  for (auto it = mHoScenes.begin(); it != mHoScenes.end(); ++it) {
    THoScene* record = it->get();
    // While the record is inactive the kill stays pending, which callers can tell from IsKill.
    if (record->name != mKillScene || !record->active) continue;
    record->RemoveCardScene(mKillCard);
    bKill = false;
    mKillScene = mKillCard = mKillItem = str();
    // The erase invalidates the iterator, so the loop has to end right after it.
    if (record->cards.empty()) mHoScenes.erase(it);
    break;
  }
  // Counts the scene passed in, not the killed card's scene. If two cards were current and one was
  // removed, the count is 1 and the result false.
  return CountCurrent(scene) == 0;
}

// Drops the card records only; zone bindings, flight count and pending kill stay.
void TCardListener::Clear() { mHoScenes.clear(); }

TiXmlElement* TCardListener::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("cardlistener");
  element->SetAttribute("flying_object", str::Printf("%d", mFlying).c_str());
  element->SetAttribute("open", XmlFlag(bOpen));
  element->SetAttribute("kill", XmlFlag(bKill));
  element->SetAttribute("killscene", mKillScene.c_str());
  element->SetAttribute("killcard", mKillCard.c_str());
  element->SetAttribute("killitem", mKillItem.c_str());
  auto* records = new TiXmlElement("hoscenes");
  for (const auto& record : mHoScenes) {
    auto* hoscene = new TiXmlElement("hoscene");
    hoscene->SetAttribute("name", record->name.c_str());
    hoscene->SetAttribute("active", XmlFlag(record->active));
    auto* cards = new TiXmlElement("cardscenes");
    for (const TCardScene& scene : record->cards) {
      auto* card = new TiXmlElement("cardscene");
      card->SetAttribute("item", scene.item.c_str());
      card->SetAttribute("name", scene.name.c_str());
      card->SetAttribute("active", XmlFlag(scene.active));
      card->SetAttribute("current", XmlFlag(scene.current));
      cards->LinkEndChild(card);
    }
    hoscene->LinkEndChild(cards);
    records->LinkEndChild(hoscene);
  }
  element->LinkEndChild(records);
  // A linked parent owns the element; with a null parent the caller must delete it.
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TCardListener::Load(const TiXmlElement* element) {
  if (!element) return;  // a saved chapter without the element (null pointer)
  // Counted up while items fly: bounded so that the count never wraps.
  mFlying = XmlIntWithin(element, "flying_object", 0, kSavedCountLimit);
  bOpen = XmlIsOne(element, "open");
  bKill = XmlIsOne(element, "kill");
  mKillScene = XmlText(element, "killscene");
  mKillCard = XmlText(element, "killcard");
  mKillItem = XmlText(element, "killitem");
  const TiXmlElement* records = element->FirstChildElement("hoscenes");
  if (!records) return;
  for (const TiXmlElement* hoscene = records->FirstChildElement("hoscene"); hoscene;
       hoscene = hoscene->NextSiblingElement("hoscene")) {
    std::unique_ptr<THoScene> record(new THoScene);
    record->name = XmlText(hoscene, "name");
    record->active = XmlIsOne(hoscene, "active");
    if (const TiXmlElement* cards = hoscene->FirstChildElement("cardscenes"))
      for (const TiXmlElement* card = cards->FirstChildElement("cardscene"); card;
           card = card->NextSiblingElement("cardscene")) {
        TCardScene scene;
        scene.item = XmlText(card, "item");
        scene.name = XmlText(card, "name");
        scene.active = XmlIsOne(card, "active");
        scene.current = XmlIsOne(card, "current");
        // Pushed directly rather than through AddCardScene, which would lose the saved flags.
        record->cards.push_back(scene);
      }
    mHoScenes.push_back(std::move(record));
  }
}
