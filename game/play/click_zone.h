#pragma once
// A rectangle of a scene that takes clicks and sets the cursor's shape and
// tooltip while the pointer is over it. Stand-in until scenes exist: the
// parts the overlay cursor uses.

#include "core/base/rect.h"
#include "core/base/str.h"

class TClickZone {
 public:
  TClickZone() = default;
  // Leaves the cursor when it is the zone under the pointer.
  virtual ~TClickZone();
  TClickZone(const TClickZone&) = delete;
  TClickZone& operator=(const TClickZone&) = delete;

  bool ContainsPoint(const LS50::TPoint& p) const { return mActive && mRect.Contains(p); }
  void SetActive(bool on) { mActive = on; }
  // Posts "MouseEvent" / "Scene" / "MouseLeave" with the zone's name.
  void PostMouseLeave();

  LS50::str mName;
  int mIndex = 0;
  bool mActive = true;
  bool mHovered = false;
  LS50::str mCursorName = "cur_normal";
  LS50::str mTooltip;
  LS50::TRect mRect = LS50::TRect(0, 0, 0, 0);
};
