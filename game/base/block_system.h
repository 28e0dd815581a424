#pragma once
// Named reasons that hold parts of the game still while something runs (a
// scene change, a pause menu, an item flight): each reason has a count and
// is blocked while the count is above 0. Owned by the gameplay window.
// Main thread only.

#include <map>

#include "core/base/str.h"

class TiXmlElement;

// The reason names the game tests; created at program start.
extern const LS50::str kSceneChanging;
extern const LS50::str kHintButton;
extern const LS50::str kItemPicking;
extern const LS50::str kInventory;
extern const LS50::str kPauseMenu;

class TBlockSystem {
 public:
  // An unknown reason is created with the amount.
  void AddBlock(const LS50::str& reason, int amount);
  // Ignores an unknown reason; never goes below 0.
  void RemoveBlock(const LS50::str& reason, int amount);
  void AddBlock(const LS50::str& reason) { AddBlock(reason, 1); }
  void RemoveBlock(const LS50::str& reason) { RemoveBlock(reason, 1); }
  bool IsBlocked(const LS50::str& reason) const { return GetBlockCount(reason) > 0; }
  // 0 for an unknown reason.
  int GetBlockCount(const LS50::str& reason) const;

  // The forms that scripts call (by value, not overloaded).
  bool IsBlockedByName(LS50::str reason) { return IsBlocked(reason); }
  void AddOne(LS50::str reason) { AddBlock(reason, 1); }
  void RemoveOne(LS50::str reason) { RemoveBlock(reason, 1); }
  int CountOf(LS50::str reason) { return GetBlockCount(reason); }

  // The element "blocksystem" with one "block" (name, amount) per known
  // reason, appended to parent (or free-standing, owned by the caller).
  TiXmlElement* Save(TiXmlElement* parent) const;
  // Sets the saved amount (a missing or bad amount is 0) of each reason
  // already known; unknown names are skipped, so a new gameplay window
  // loads a game with no reason held.
  void Load(const TiXmlElement* element);

 private:
  std::map<LS50::str, int> mCounts;
};
