/*
 * Arranges a scene's cards, decides which one lies on top and passes clicks and named requests on
 * to them. A slot number holds the count of cards shown in its tens and the place among them in
 * its units, so 32 is the second place of three; 0 stands for no place. The active index and the
 * layers belong together: SwitchActive changes both, and OnMouseDown follows them to ask the upper
 * cards first. RevealCard and Relayout count the visible cards and move them between the slot sets
 * as that count grows or shrinks.
 */
#include "gui/card_deck.h"

#include <tinyxml.h>

#include "base/script_messages.h"
#include "gui/card.h"
#include "render/draw_spec.h"
#include "scene/card_listener.h"
#include "scene/card_def.h"
#include "base/xml_attributes.h"

using LS50::str;
using LS50::TVec2;

namespace {
// Stacked cards all stand on the single card's place.
const TVec2 kStackPosition(95, 319);
}  // namespace

TCardDeck::TCardDeck() : mRoot(LS50::TSprite::Create(0, LS50::TTexturePtr())) {}
TCardDeck::~TCardDeck() = default;

void TCardDeck::Place(TCard* card, int slot, int layer, bool iconsLow, bool stacked) {
  const TVec2 position = slot == 0 ? TVec2(0, 0) : stacked ? kStackPosition : TCard::GetSlotPosition(slot);
  card->SetPosition(position, slot);
  card->SetLayer(layer);
  card->SetIconsLow(iconsLow);
}

// Adding the third card puts the first in slot 31 on layer 3, the second in 32 on layer 2 and the
// new one in 33 on layer 1. The new card's stacked flag also decides where the earlier ones stand.
void TCardDeck::PlaceNew(int i, bool stacked) {
  const int n = int(mCards.size());
  TCard* card = mCards[i].get();
  // A fourth card gets slot 0 and the lowest layer, while the first three keep their places.
  if (n < 1 || n > 3) return Place(card, 0, 0, true, stacked);
  if (i < 0 || i >= n) return Place(card, 0, 0, false, stacked);
  // Earlier cards move to the front slots of the new count.
  for (int earlier = 0; earlier < i; ++earlier)
    Place(mCards[earlier].get(), n * 10 + earlier + 1, 3 - earlier, earlier == 0, stacked);
  Place(card, n * 10 + i + 1, 3 - i, i == 0, stacked);
}

void TCardDeck::AddCard(const cdb_Card& definition, const str& scene) {
  mScene = scene;
  auto* card = new TCard(definition);
  card->mDeck = this;
  card->mScene = mScene;
  mCards.emplace_back(card);
  mCount = int(mCards.size());
  // PlaceNew takes the count from mCards, so the card must be in the list by now.
  PlaceNew(mCount - 1, definition.stacked);
  TCardListener::Instance()->AddCardScene(mScene, card->mName, definition.item);
  mRoot->AddChild(card->GetSprite(), false);
}

void TCardDeck::Draw() { mRoot->Draw(LS50::TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0), -1); }

void TCardDeck::Update(float seconds) {
  for (auto& card : mCards) card->Update(seconds);
}

bool TCardDeck::OnMouseDown(const LS50::TPoint& point) {
  const int n = int(mCards.size());
  if (n == 0) return false;
  // An active index outside the deck would read past the cards.
  const int active = mActiveCardNum >= 0 && mActiveCardNum < n ? mActiveCardNum : 0;
  // The active card is asked first, then the others from the higher layer down. With card 1 active
  // and layers 2, 4, 1 the order is 1, 0, 2. In a deck of more than three, the active card alone
  // is asked.
  std::vector<int> order{active};
  if (n == 2) order.push_back(1 - active);
  if (n == 3) {
    const int after = (active + 1) % n, before = (active + n - 1) % n;
    const bool afterFirst = mCards[after]->GetLayer() > mCards[before]->GetLayer();
    order.push_back(afterFirst ? after : before);
    order.push_back(afterFirst ? before : after);
  }
  for (int index : order) {
    TCard* card = mCards[index].get();
    if (!card->OnMouseDown(point)) continue;
    // A card that is unseen, closed and not done takes the click without becoming active.
    if (index != active && (!card->IsUnseen() || card->IsOpen() || card->IsDone()))
      SwitchActive(active, index, true);
    return true;
  }
  return false;
}

// The cards start one after another, with delays of 0, 0.1 and 0.2. An empty deck or one of more
// than three cards does not fly.
void TCardDeck::Fly(bool in, int mode) {
  const int n = int(mCards.size());
  if (n < 1 || n > 3) return;
  for (int i = 0; i < n; ++i) {
    if (in)
      mCards[i]->FlyIn(0.1f * i, mode);
    else
      mCards[i]->FlyOut(0.1f * i, mode);
  }
}

void TCardDeck::MoveIn(int mode) { Fly(true, mode); }
void TCardDeck::MoveOut(int mode) { Fly(false, mode); }

// The result tells whether the index was valid, not whether the card is open. The switch is
// silent, so selecting a card posts no message.
bool TCardDeck::SelectCard(int index, bool openIfClosed) {
  if (mCards.empty()) return false;
  // A saved or scripted index outside the deck is not used.
  if (index < 0 || index >= int(mCards.size())) return false;
  TCard* card = mCards[index].get();
  if (index == mActiveCardNum && card->IsOpen()) return true;
  if (!card->IsOpen() && openIfClosed) card->Open();
  if (index != mActiveCardNum) SwitchActive(mActiveCardNum, index, true);
  return true;
}

void TCardDeck::SwitchActive(int oldIndex, int newIndex, bool silent) {
  const int n = int(mCards.size());
  // An index outside the deck (a script's, a saved game's) would write past the cards.
  if (oldIndex == newIndex || newIndex < 0 || newIndex >= n) return;
  // The new card goes to layer 4. When an end card of three is chosen, the others fall away from
  // it: card 0 gives 4, 2, 1 and card 2 gives 1, 2, 4. When the middle one is chosen, the old
  // active card drops to 2 and the third keeps its layer, so 4, 2, 1 becomes 2, 4, 1.
  mActiveCardNum = newIndex;
  mCards[newIndex]->SetLayer(4);
  if (n == 3 && newIndex == 2) {
    mCards[1]->SetLayer(2);
    mCards[0]->SetLayer(1);
  } else if (n == 3 && newIndex == 0) {
    mCards[1]->SetLayer(2);
    mCards[2]->SetLayer(1);
  } else if (oldIndex >= 0 && oldIndex < n) {
    mCards[oldIndex]->SetLayer(2);
  }
  if (!silent)
    PostGamewindowMessage("Action", "Gui", "SetActiveClue", mCards[newIndex]->mName, "dont_open", "", 0);
}

// Takes the first card in deck order that is open and not done. If there is none, the active card
// stays; if it is active already, no message is posted.
void TCardDeck::ActivateFirstOpen() {
  for (int i = 0; i < int(mCards.size()); ++i)
    if (mCards[i]->IsOpen() && !mCards[i]->IsDone()) {
      if (i != mActiveCardNum) SwitchActive(mActiveCardNum, i, false);
      return;
    }
}

int TCardDeck::GetVisibleCount() const {
  int count = 0;
  for (const auto& card : mCards) count += card->IsVisible() ? 1 : 0;
  return count;
}

void TCardDeck::Relayout() {
  ActivateFirstOpen();
  const int n = GetVisibleCount();
  std::vector<TCard*> shown;
  for (const auto& card : mCards)
    if (card->IsVisible()) shown.push_back(card.get());
  if (n == 1) shown[0]->MoveToSlot(11);
  if (n != 2) return;
  // Found in a pass of its own, so the card in slot 31 gets the same answer wherever it stands in
  // the list.
  bool middleShown = false;
  for (TCard* card : shown) middleShown = middleShown || card->GetSlot() == 32;
  for (TCard* card : shown) {
    const int slot = card->GetSlot();
    if (slot == 32) card->MoveToSlot(21);
    if (slot == 33) card->MoveToSlot(22);
    // The card from 31 takes the place that is left: with 32 still shown that is 22, with 33 it is
    // 21.
    if (slot == 31) card->MoveToSlot(middleShown ? 22 : 21);
  }
}

void TCardDeck::RevealCard(const str& name) {
  // Counted before the card is shown, so n is the number of cards that have to make room.
  const int n = GetVisibleCount();
  bool found = false;
  for (int i = 0; i < int(mCards.size()); ++i)
    if (mCards[i]->mName == name) {
      // This also brings a card that is already visible to the top, though its slot then stays as
      // it is.
      SelectCard(i, false);
      found = true;
    }
  if (!found) return;
  // A card shown already keeps its slot: counting it among the shown cards
  // would give it the next slot and push the others about.
  bool hidden = false;
  for (const auto& card : mCards) hidden = hidden || (card->mName == name && !card->IsVisible());
  if (!hidden) return;
  // A second card goes below the first, in 22, and the first moves to 21. A third takes the front
  // slot 31, and those in 21 and 22 move to 32 and 33. With three shown already there is no slot,
  // and the card stays hidden.
  const int newSlot = n == 0 ? 11 : n == 1 ? 22 : n == 2 ? 31 : 0;
  if (newSlot == 0) return;
  for (const auto& card : mCards) {
    if (card->mName == name) {
      card->SetVisible(true, newSlot);
      LS50::Trace(str::Printf("ClueSystem: card '%s' of '%s' revealed in slot %d", name.c_str(), mScene.c_str(), newSlot));
    } else if (card->IsVisible()) {
      const int slot = card->GetSlot();
      if (n == 2 && slot == 21) card->MoveToSlot(32);
      if (n == 2 && slot == 22) card->MoveToSlot(33);
      if (n == 1) card->MoveToSlot(21);
    }
  }
}

void TCardDeck::OpenCard(const str& name) {
  for (const auto& card : mCards)
    if (card->mName == name) card->Open();
}

bool TCardDeck::IsCardOpen(const str& name) const {
  for (const auto& card : mCards)
    if (card->mName == name && card->IsOpen()) return true;
  return false;
}

// The name is empty while the active card is closed, as well as when there is no such card.
str TCardDeck::GetActiveClue() const {
  if (mActiveCardNum < 0 || mActiveCardNum >= int(mCards.size())) return str();  // an empty deck has no card 0
  const TCard* card = mCards[mActiveCardNum].get();
  return card->IsOpen() ? card->mName : str();
}

TCard* TCardDeck::FindCard(const str& name) const {
  for (const auto& card : mCards)
    if (card->mName == name) return card.get();
  return nullptr;
}

// The result says whether the card exists, not whether its state changed.
bool TCardDeck::SetUnseen(const str& name, bool unseen, bool now) {
  TCard* card = FindCard(name);
  if (card) card->SetUnseen(unseen, now);
  return card != nullptr;
}

bool TCardDeck::HideClueImage(const str& name, const str& object) {
  for (const auto& card : mCards)
    if (card->mName == name && card->HideClueImage(object)) return true;
  return false;
}

bool TCardDeck::ClueInList(const str& name, const str& object) const {
  const TCard* card = FindCard(name);
  return card && card->ClueInList(object);
}

TVec2 TCardDeck::GetObjectPosition(const str& name, const str& object) const {
  for (const auto& card : mCards)
    if (card->mName == name && card->ClueInList(object)) return card->GetObjectPosition(object);
  // (0, 0) stands for not found, so callers that must tell the two apart ask ClueInList first.
  return TVec2(0, 0);
}

int TCardDeck::GetCardType(const str& name) const {
  const TCard* card = FindCard(name);
  return card ? card->mType : -1;
}

// With a parent, the parent owns the returned element; without one, the caller must delete it.
TiXmlElement* TCardDeck::Save(TiXmlElement* parent) {
  auto* element = new TiXmlElement("carddeck");
  element->SetAttribute("name", mName.c_str());
  element->SetAttribute("activecardnum", str::Printf("%d", mActiveCardNum).c_str());
  element->SetAttribute("scene", mScene.c_str());
  auto* list = new TiXmlElement("cardlist");
  for (auto& card : mCards) card->Save(list);
  element->LinkEndChild(list);
  if (parent) parent->LinkEndChild(element);
  return element;
}

// Restores cards that were added before: entries are matched by name, those without a match are
// skipped, and a card without an entry keeps its state. The element must not be null.
void TCardDeck::Load(const TiXmlElement* element) {
  const int active = XmlInt(element, "activecardnum");
  mScene = XmlText(element, "scene");
  const TiXmlElement* list = element->FirstChildElement("cardlist");
  for (const TiXmlElement* saved = list ? list->FirstChildElement() : nullptr; saved;
       saved = saved->NextSiblingElement()) {
    if (!saved->Attribute("name")) continue;
    const str name = XmlText(saved, "name");
    for (auto& card : mCards)
      if (card->mName == name) card->Load(saved);
  }
  // An empty deck saves 0: nothing to report.
  if ((active < 0 || active >= int(mCards.size())) && !(active == 0 && mCards.empty()))
    LS50::Trace(str::Printf("ClueSystem: deck '%s' saved the active card %d of %d; the first is kept", mName.c_str(),
                            active, int(mCards.size())));
  // SelectCard refuses an index outside the deck, and false keeps a closed card closed.
  SelectCard(active, false);
}
