#pragma once
// A demo window that acts as a scene's click zone until scenes exist:
// "ZoneWindow" covers its rectangle with a zone whose cursor shape (style
// key "cursor", a pointer name) and tooltip (key "tooltip", a string-table
// label) the game's pointer takes while it is over it. It takes no clicks:
// they go on to the windows below. Main thread only.

#include "scene/click_zone.h"
#include "ui/window.h"

class TZoneWindow : public LS50::TWindow {
 public:
  LS50::str GetClassName() const override { return "TZoneWindow"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  bool OnMouseMove(LS50::TPoint p) override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TZoneWindow); }
  static LS50::TClassId ClassId() { return &Create; }
  TClickZone& GetZone() { return mZone; }

 private:
  TClickZone mZone{true, "", "rect", {}, 0, 0, 0, 0, false, false};
};
