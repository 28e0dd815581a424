#pragma once
// The inventory as the cursor sees it. Stand-in until the in-game GUI
// exists: no cells, nothing special, the bag never opens. The real
// inventory sets the cursor's inventory pointer when it is created and
// clears it when it is destroyed.

#include "core/base/str.h"
#include "core/base/vec.h"

class TInventory {
 public:
  virtual ~TInventory() = default;
  // The item's cell sprite position inside the panel; (0, 0, 1) when unknown.
  virtual LS50::TVec3 GetItemPosition(const LS50::str&) { return LS50::TVec3(0, 0, 1); }
  virtual bool IsSpecialItem(const LS50::str&) { return false; }
  // Does nothing while busy.
  virtual void OpenBag(bool) {}
  virtual void SetInHand(const LS50::str&, bool) {}

  // Set while an item flies back into the bag.
  bool mBusy = false;
};

// The clue-card listener singleton; nothing to delete until cards exist.
struct TCardListener {
  static void Destroy() {}
};
