#pragma once
// A plain window filled with one colour (style key "color", a Lua table
// {r, g, b, a}); the demo's dialogs are built from these until images and
// text windows exist. Registered with the window manager as "ColorWindow".

#include "core/base/colour.h"
#include "ui/window.h"

class TColorWindow : public LS50::TWindow {
 public:
  LS50::str GetClassName() const override { return "TColorWindow"; }
  bool IsKindOf(LS50::TClassId id) const override {
    return id == ClassId() || LS50::TWindow::IsKindOf(id);
  }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TColorWindow); }
  static LS50::TClassId ClassId() { return &Create; }

  const LS50::TColor& GetColor() const { return mColor; }

 private:
  LS50::TColor mColor = LS50::TColor(1, 1, 1, 1);
};
