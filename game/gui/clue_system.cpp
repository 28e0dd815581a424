/*
 * Keeps the decks of the loaded scenes and answers questions about cards by asking the decks in
 * the order they were added. Drawing and clicks go to the active deck alone, while updates,
 * opening, revealing and moving go to all decks, so a card can change in a room that is not shown.
 * The active deck is a plain pointer into the owned list and has to be cleared before its deck is
 * erased.
 */
#include "gui/clue_system.h"

#include <algorithm>

#include <tinyxml.h>

#include "gui/card_deck.h"
#include "scene/card_def.h"
#include "base/xml_attributes.h"

using LS50::str;

TClueSystem::TClueSystem() = default;
TClueSystem::~TClueSystem() = default;

void TClueSystem::AddCardDeck(cdb_CardDeck* definition, const str& scene) {
  // Ownership passes here before anything else is done. The decks are declared after the
  // definitions, so at destruction they go before the definitions they were built from.
  mDefinitions.emplace_back(definition);
  auto* deck = new TCardDeck;
  deck->mName = definition->name;
  for (const auto& card : definition->cards) deck->AddCard(*card, scene);
  mDecks.emplace_back(deck);
}

void TClueSystem::RemoveCardDeck(const str& name) {
  // A partition, unlike remove_if, leaves the decks to be removed intact at the end, so they can
  // still be compared with the active one before they are erased.
  auto gone = std::stable_partition(mDecks.begin(), mDecks.end(),
                                    [&name](const std::unique_ptr<TCardDeck>& deck) { return !(deck->mName == name); });
  for (auto it = gone; it != mDecks.end(); ++it)
    if (it->get() == mActiveDeck) {
      LS50::Trace("ClueSystem: the active deck '" + name + "' was removed");
      mActiveDeck = nullptr;
    }
  mDecks.erase(gone, mDecks.end());
}

void TClueSystem::Draw() {
  if (mActiveDeck) mActiveDeck->Draw();
}

TCardDeck* TClueSystem::FindDeck(const str& name) const {
  for (const auto& deck : mDecks)
    if (deck->mName == name) return deck.get();
  return nullptr;
}

// An unknown name leaves no active deck: nothing is drawn and no click is taken.
void TClueSystem::SetActiveDeck(const str& name) { mActiveDeck = FindDeck(name); }

void TClueSystem::Update(float seconds) {
  for (auto& deck : mDecks) deck->Update(seconds);
}

bool TClueSystem::OnMouseDown(const LS50::TPoint& point) { return mActiveDeck && mActiveDeck->OnMouseDown(point); }

void TClueSystem::OpenCard(const str& card) {
  for (auto& deck : mDecks) deck->OpenCard(card);
}

void TClueSystem::RevealCard(const str& card) {
  for (auto& deck : mDecks) deck->RevealCard(card);
}

bool TClueSystem::IsCardOpen(const str& card) const {
  for (const auto& deck : mDecks)
    if (deck->IsCardOpen(card)) return true;
  return false;
}

void TClueSystem::SetUnseen(const str& card, bool unseen, bool now) {
  // The first deck that reports the card as its own ends the search.
  for (auto& deck : mDecks)
    if (deck->SetUnseen(card, unseen, now)) return;
}

int TClueSystem::GetCardType(const str& card) const {
  for (const auto& deck : mDecks) {
    const int type = deck->GetCardType(card);
    // A deck answers -1 for a card it does not have, and so does the whole search when no deck
    // knows it.
    if (type != -1) return type;
  }
  return -1;
}

void TClueSystem::HideClueImage(const str& card, const str& object) {
  for (auto& deck : mDecks)
    if (deck->HideClueImage(card, object)) return;
}

bool TClueSystem::ClueInList(const str& card, const str& object) const {
  for (const auto& deck : mDecks)
    if (deck->ClueInList(card, object)) return true;
  return false;
}

LS50::TVec2 TClueSystem::GetObjectPosition(const str& card, const str& object) const {
  // ClueInList picks the deck, so an object that is not listed gives (0, 0), which cannot be told
  // from a real position there.
  for (const auto& deck : mDecks)
    if (deck->ClueInList(card, object)) return deck->GetObjectPosition(card, object);
  return LS50::TVec2(0, 0);
}

str TClueSystem::GetActiveClue() const { return mActiveDeck ? mActiveDeck->GetActiveClue() : str(); }

void TClueSystem::MoveDecksIn(int mode) {
  for (auto& deck : mDecks) deck->MoveIn(mode);
}

void TClueSystem::MoveDecksOut(int mode) {
  for (auto& deck : mDecks) deck->MoveOut(mode);
}

TiXmlElement* TClueSystem::Save(TiXmlElement* parent) {
  auto* element = new TiXmlElement("ClueSystem");
  auto* list = new TiXmlElement("carddecklist");
  for (auto& deck : mDecks) deck->Save(list);
  element->LinkEndChild(list);
  // With a parent the tree belongs to the parent; with null the caller owns the returned element.
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TClueSystem::Load(const TiXmlElement* element) {
  const TiXmlElement* list = element ? element->FirstChildElement("carddecklist") : nullptr;
  for (const TiXmlElement* saved = list ? list->FirstChildElement() : nullptr; saved;
       saved = saved->NextSiblingElement()) {
    // Decks are matched by name, so they have to be added before loading; a saved deck without a
    // loaded counterpart is passed over.
    if (!saved->Attribute("name")) continue;
    const str name = XmlText(saved, "name");
    for (auto& deck : mDecks)
      if (deck->mName == name) deck->Load(saved);
  }
}
