#pragma once
// The panel of the in-game pause dialog ("PauseMenu"): slides up from the
// bottom of its parent, fades in the strip "poloska pausi", shows the
// player's volumes on its sliders and changes them live (the music glides
// at 1.0 per second), can be dragged by its title bar, and closes (strip
// out, slide down, sounds resumed, "CloseWindow()") on Escape, on a click
// outside its controls or from the script. The gameplay window opens the
// dialog with DisplayDialog{"scripts/pause.lua"}. Main thread only.

#include "gui/volume_levels.h"
#include "render/sprite.h"
#include "ui/window.h"

namespace LS50 {
class TImage;
}

class TPauseMenu : public LS50::TWindow {
 public:
  static constexpr int kTop = 142;  // the panel's top when fully up
  static constexpr float kSpeed = 4.0f;

  TPauseMenu();
  // Clears every script global still bound to the panel.
  ~TPauseMenu() override;

  LS50::str GetClassName() const override { return "TPauseMenu"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void PostChildrenInit(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnMessage(LS50::TMessage* message) override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  bool OnMouseLeave() override;
  bool OnKeyUp(int key) override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TPauseMenu); }
  static LS50::TClassId ClassId() { return &Create; }

  // Script functions.
  void ChangeOptionsAlpha(float target);
  void CloseMe() { StartClosing(false); }
  void SaveVolumes();

  // One timer tick of dt seconds.
  void Step(float dt);
  float GetSlidePosition() const { return mSlide; }
  float GetStripAlpha() const { return mStripAlpha; }
  bool IsClosing() const { return bClosing || bStripOut; }
  bool IsDragging() const { return bDragging; }
  const TMusicGlide& GetMusic() const { return mMusic; }

 private:
  // Strip out, then slide down; withGlow also fades the "pauseglow" window.
  void StartClosing(bool withGlow);
  void SetStripAlpha(float alpha);
  void FindStrip();

  LS50::TSpritePtr mBadge;
  float mSlideTarget = 1.0f;
  float mSlide = 0;
  bool bSliding = true;
  bool bClosing = false;
  unsigned mLastTime = 0;
  bool bDragging = false;
  LS50::TPoint mPress;
  LS50::TImage* mBackground = nullptr;  // the parent, when it is an image
  LS50::TImage* mStrip = nullptr;
  bool bStripIn = false;
  bool bStripOut = false;
  bool bSwallowEscape = false;
  float mStripAlpha = 0;
  TMusicGlide mMusic;
};
