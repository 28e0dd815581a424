#pragma once
// What the chapter tells the heads-up display of the scenes it loads and
// leaves: rooms, clue decks, hint and shine levels, the bag's items, the
// flashlight switch. The display lives above the chapter and implements
// this. Main thread only.

#include "core/base/str.h"
#include "render/sprite.h"

struct cdb_CardDeck;
class THintLevels;
class TShineLevels;

class TChapterDisplay {
 public:
  virtual ~TChapterDisplay() = default;
  virtual void AddRoom(const LS50::str& name, const LS50::str& text, const LS50::str& icon, bool locked) = 0;
  // The records a loaded scene built; the display owns them from then on.
  virtual void AddCardDeck(cdb_CardDeck* deck, const LS50::str& scene) = 0;
  virtual void AddHintLevel(THintLevels* level) = 0;
  virtual void AddShineLevel(TShineLevels* level) = 0;
  virtual void RemoveHintLevel(const LS50::str& scene) = 0;
  virtual void RemoveShineLevel(const LS50::str& scene) = 0;
  virtual void AddInventoryObject(const LS50::str& invName, const LS50::str& text, const LS50::TSpritePtr& sprite,
                                  const LS50::TSpritePtr& dragSprite, const LS50::str& invName2,
                                  const LS50::str& name, bool special, const LS50::str& complex) = 0;
  virtual void SetFonarikEnabled(bool on) = 0;
  virtual void MoveDecksOut(bool) = 0;
  virtual LS50::TSpritePtr GetInventorySprite(const LS50::str& item) const = 0;
  // Shows the clue card of that red object.
  virtual void RevealCard(const LS50::str& redName) = 0;
};
