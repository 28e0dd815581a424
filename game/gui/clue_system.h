#pragma once
// The clue cards of the loaded scenes: one deck per scene, built from the
// scene's deck definition; only the deck of the current room is drawn and
// clicked, every deck is updated so that cards elsewhere finish their
// animations. The display owns it, saves it under its "Gui" element and
// forwards the Lua calls of the gameplay window. Main thread only.

#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"

struct cdb_CardDeck;
class TCardDeck;
class TiXmlElement;

class TClueSystem {
 public:
  TClueSystem();
  ~TClueSystem();
  TClueSystem(const TClueSystem&) = delete;
  TClueSystem& operator=(const TClueSystem&) = delete;

  // Takes the definition.
  void AddCardDeck(cdb_CardDeck* definition, const LS50::str& scene);
  // The active deck dies with it: none until the next room change.
  void RemoveCardDeck(const LS50::str& name);
  void SetActiveDeck(const LS50::str& name);
  void Update(float seconds);
  // Only the current room's deck shows.
  void Draw();
  bool OnMouseDown(const LS50::TPoint& point);
  bool OnMouseUp(const LS50::TPoint&) { return false; }
  bool OnMouseMove(const LS50::TPoint&) { return false; }
  void OpenCard(const LS50::str& card);
  void RevealCard(const LS50::str& card);
  bool IsCardOpen(const LS50::str& card) const;
  void SetUnseen(const LS50::str& card, bool unseen, bool now);
  int GetCardType(const LS50::str& card) const;
  void HideClueImage(const LS50::str& card, const LS50::str& object);
  bool ClueInList(const LS50::str& card, const LS50::str& object) const;
  LS50::TVec2 GetObjectPosition(const LS50::str& card, const LS50::str& object) const;
  LS50::str GetActiveClue() const;
  void MoveDecksIn(int mode);
  void MoveDecksOut(int mode);
  TiXmlElement* Save(TiXmlElement* parent);
  void Load(const TiXmlElement* element);
  // Kept for the display's calls and the scripts' functions; a deck's cards
  // already show their lists.
  void Init() {}
  void ShowActiveClueList() {}
  void HideActiveClueList() {}
  void HideClueList() {}

  TCardDeck* GetActiveDeck() const { return mActiveDeck; }
  TCardDeck* FindDeck(const LS50::str& name) const;

 private:
  TCardDeck* mActiveDeck = nullptr;
  std::vector<std::unique_ptr<cdb_CardDeck>> mDefinitions;
  std::vector<std::unique_ptr<TCardDeck>> mDecks;
};
