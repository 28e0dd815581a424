#pragma once
// The window at the root of the window tree: the window manager's screen,
// the size of the display mode, under every modal layer. Its drawing clears
// the frame (the renderer's Clear clears depth only). Made by the first
// display-mode switch; the window manager destroys it. Main thread only.

#include "core/base/colour.h"
#include "ui/modal_window.h"

namespace LS50 {

class TScreen : public TModalWindow {
 public:
  TScreen();
  str GetClassName() const override { return "TScreen"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TModalWindow::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  // Fills the current viewport with the background colour, replacing every
  // pixel (transparent black: no trace of the last frame stays).
  void Draw() override;

  static void* Identity() { return reinterpret_cast<void*>(&Identity); }
  static TClassId ClassId() { return &Identity; }

 private:
  bool mFillBackground = true;
  bool mNoFill = false;
  TColor mBackground = TColor(0, 0, 0, 0);
};

}  // namespace LS50
