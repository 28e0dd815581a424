#pragma once
// The clue cards of one scene: up to three shown in the slots of the left
// edge, the active card on top, click routing, and the re-arrangement when
// a card is revealed or collected. The clue system owns the decks; a deck
// owns its cards. Main thread only.

#include <memory>
#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"

struct cdb_Card;
class TCard;
class TiXmlElement;

class TCardDeck {
 public:
  TCardDeck();
  ~TCardDeck();
  TCardDeck(const TCardDeck&) = delete;
  TCardDeck& operator=(const TCardDeck&) = delete;

  void AddCard(const cdb_Card& definition, const LS50::str& scene);
  void Update(float seconds);
  // The cards' sprite trees under the deck's root, higher layers on top.
  void Draw();
  bool OnMouseDown(const LS50::TPoint& point);
  bool OnMouseUp(const LS50::TPoint&) { return false; }
  bool OnMouseMove(const LS50::TPoint&) { return false; }
  void MoveIn(int mode);
  void MoveOut(int mode);
  bool SelectCard(int index, bool openIfClosed);
  void SwitchActive(int oldIndex, int newIndex, bool silent);
  void ActivateFirstOpen();
  void Relayout();
  int GetVisibleCount() const;
  void RevealCard(const LS50::str& card);
  void OpenCard(const LS50::str& card);
  bool IsCardOpen(const LS50::str& card) const;
  LS50::str GetActiveClue() const;
  bool SetUnseen(const LS50::str& card, bool unseen, bool now);
  bool HideClueImage(const LS50::str& card, const LS50::str& object);
  bool ClueInList(const LS50::str& card, const LS50::str& object) const;
  LS50::TVec2 GetObjectPosition(const LS50::str& card, const LS50::str& object) const;
  int GetCardType(const LS50::str& card) const;
  TiXmlElement* Save(TiXmlElement* parent);
  void Load(const TiXmlElement* element);

  TCard* FindCard(const LS50::str& name) const;
  const std::vector<std::unique_ptr<TCard>>& GetCards() const { return mCards; }
  int GetActiveCardNum() const { return mActiveCardNum; }

 private:
  void Place(TCard* card, int slot, int layer, bool iconsLow, bool stacked);
  void PlaceNew(int index, bool stacked);
  void Fly(bool in, int mode);

  LS50::TSpritePtr mRoot;
  std::vector<std::unique_ptr<TCard>> mCards;
  int mCount = 0;

 public:
  LS50::str mName;

 private:
  int mActiveCardNum = 0;

 public:
  LS50::str mScene;
};
