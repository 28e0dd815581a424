#pragma once
// The two things under the game's pointer that live above it: the click
// zone it hovers and the bag an item in hand belongs to. Main thread only.

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"

// What the pointer asks of the click zone under it (a scene object's zone,
// which lives above this layer and implements it).
class TCursorZone {
 public:
  virtual ~TCursorZone() = default;
  virtual bool StillContains(const LS50::TPoint& point) const = 0;
  // The pointer kind and the tooltip the zone shows.
  virtual const LS50::str& GetCursorName() const = 0;
  virtual const LS50::str& GetCursorText() const = 0;
  // The pointer left: the zone tells its owner and stops glowing.
  virtual void PointerLeft() = 0;
};

// What the pointer asks of the inventory bag an item in hand comes from and
// goes back to (the heads-up display's bag implements it).
class TCursorBag {
 public:
  virtual ~TCursorBag() = default;
  virtual LS50::TVec3 GetItemPosition(const LS50::str& name) = 0;
  virtual bool IsSpecialItem(const LS50::str& name) = 0;
  virtual void OpenBag(bool open) = 0;
  virtual void SetInHand(const LS50::str& name, bool inHand) = 0;
  // A busy bag takes no clicks while an item flies back into it.
  virtual void SetBusy(bool busy) = 0;
};
