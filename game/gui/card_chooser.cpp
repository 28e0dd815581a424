#include "gui/card_chooser.h"

using LS50::str;
using LS50::TVec2;

const TVec2 TRedCardChooseSystem::kRoot(-69, 186);

void TRedCardChooseSystem::AddCell(const str& name) {
  Cell cell;
  cell.name = name;
  mCells.push_back(cell);
  Layout();
}

void TRedCardChooseSystem::Layout() {
  static const std::vector<std::vector<float>> kXs = {{71}, {52, 91}, {30, 72, 114}, {13, 52, 91, 130}};
  const size_t n = mCells.size();
  if (n < 1 || n > kXs.size()) return;
  for (size_t i = 0; i < n; ++i) {
    const int x = int(kXs[n - 1][i]), y = 10;
    mCells[i].position = TVec2(float(x), float(y));
    mCells[i].hit = LS50::TRect(x - 13, y - 20, x + 13, y + 20);
  }
}

bool TRedCardChooseSystem::HitTest(const LS50::TPoint& point, str* name) const {
  const int x = point.x - int(kRoot.x), y = point.y - int(kRoot.y);
  for (const Cell& cell : mCells)
    if (cell.active && cell.hit.left <= x && x < cell.hit.right && cell.hit.top <= y && y < cell.hit.bottom) {
      *name = cell.name;
      return true;
    }
  return false;
}

void TRedCardChooseSystem::Select(const str& name) {
  for (Cell& cell : mCells) cell.selected = cell.name == name;
}

void TRedCardChooseSystem::MarkDone(const str& name) {
  for (Cell& cell : mCells)
    if (cell.name == name) {
      cell.done = true;
      cell.active = false;
      cell.selected = false;
      return;
    }
}
