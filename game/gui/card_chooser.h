#pragma once
// The row of cells under a red clue card, one per red element: a click on
// a cell asks the card view to swap that element in; the cell on show is
// selected, a done cell is checked and takes no clicks. Owned by the card
// view of a red card. The cells' thumbnails are drawn by the display.

#include <vector>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"

class TRedCardChooseSystem {
 public:
  struct Cell {
    LS50::str name;
    LS50::TVec2 position{0, 0};
    LS50::TRect hit{0, 0, 0, 0};
    bool active = true;
    bool selected = false;
    bool done = false;
  };

  // Where the row stands, relative to the card view.
  static const LS50::TVec2 kRoot;

  void AddCell(const LS50::str& name);
  void Layout();
  // The active cell under the point (relative to the card view); false
  // when none.
  bool HitTest(const LS50::TPoint& point, LS50::str* name) const;
  void Select(const LS50::str& name);
  void MarkDone(const LS50::str& name);
  const std::vector<Cell>& GetCells() const { return mCells; }

 private:
  std::vector<Cell> mCells;
};
