#pragma once
// Demo window that plays a timeline of an animated texture: style keys
// "anim" (the description's name) and "timeline" (default "main"). The
// texture loads on the loader thread; the sprite starts playing, on a clock
// of its own, from the first frame drawn after the load. Registered with the
// window manager as "AnimationWindow".

#include "render/animated_sprite.h"
#include "ui/window.h"

class TAnimationWindow : public LS50::TWindow {
 public:
  LS50::str GetClassName() const override { return "TAnimationWindow"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TAnimationWindow); }
  static LS50::TClassId ClassId() { return &Create; }
  const LS50::TAnimatedSpritePtr& GetSprite() const { return mSprite; }

 private:
  LS50::TAnimatedTexturePtr mTexture;
  LS50::str mTimeline;
  LS50::TAnimatedSpritePtr mSprite;
};
