#pragma once
// The demo dialog's window of game buttons (the game's own mode is chosen
// on the game-mode screen): "ChoiceWindow" stacks two radio buttons (style keys "first" and "second"
// name their labels in the string table; the first starts checked) and
// posts a message named "<label> chosen" when the player picks the other.
// The game's pointer shows a tooltip over each button ("firsttip" and
// "secondtip", labels too).
// The window owns the buttons and feeds them its mouse events. Main thread
// only.

#include <memory>

#include "widgets/my_button.h"
#include "ui/window.h"

namespace LS50 {
class TTextGraphic;
}

class TChoiceWindow : public LS50::TWindow {
 public:
  TChoiceWindow();
  ~TChoiceWindow() override;

  LS50::str GetClassName() const override { return "TChoiceWindow"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;
  bool OnMouseLeave() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TChoiceWindow); }
  static LS50::TClassId ClassId() { return &Create; }
  TMyButton* GetButton(int index) const { return mButtons[index].get(); }

  static const int kButtonHeight = 50, kGap = 10;

 private:
  class TChoice;
  std::unique_ptr<TMyButton> mButtons[2];
  LS50::TTextGraphic* mLabels[2] = {};
  LS50::str mTips[2];
  int mHovered = -1;
};
