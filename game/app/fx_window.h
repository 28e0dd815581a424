#pragma once
// A window that shows one effect sprite ("FxWindow"): the style key
// "particles" names the description; the effect stands in the middle of the
// window. The window owns its effect and its own step task, which it
// drives from its 13 ms window timer. Main thread only.

#include <memory>

#include "scene/fx_sprite.h"
#include "ui/window.h"

class TFxWindow : public LS50::TWindow {
 public:
  TFxWindow();
  ~TFxWindow() override;

  LS50::str GetClassName() const override { return "TFxWindow"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TFxWindow); }
  static LS50::TClassId ClassId() { return &Create; }
  const TFxSpritePtr& GetEffect() const { return mEffect; }

 private:
  std::unique_ptr<TFxSpriteAnimTask> mTask;
  TFxSpritePtr mEffect;
};
