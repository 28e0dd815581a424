#pragma once
// The animated backdrop of the pause dialog ("PauseGlow", named
// "pauseglow"): nebula pictures drifting and fading at random places of a
// band, brightest in its middle, under a field, a dust picture and the
// "GAME_PAUSED_text" caption, all fading in on opening and out after
// Close. Main thread only.

#include <vector>

#include "render/sprite.h"
#include "ui/text_sprite.h"
#include "ui/window.h"

class TPauseGlow : public LS50::TWindow {
 public:
  struct sNebula {
    LS50::TSpritePtr sprite;
    float vx = 0, vy = 0;
    float fadeSpeed = 0;  // > 0 fading in, < 0 once bright
    float hold = 0;       // seconds at full brightness
    float brightness = 0;
  };
  struct sKind {
    LS50::TTexturePtr picture;
    float speedRange = 10, vSpeedRange = 0;
    float fadeMax = 0.8f, holdMax = 2;
    float y = 0, yRange = 0, centreX = 0;
  };

  TPauseGlow();
  ~TPauseGlow() override;

  LS50::str GetClassName() const override { return "TPauseGlow"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void PostChildrenInit(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TPauseGlow); }
  static LS50::TClassId ClassId() { return &Create; }

  void Close() { bClosing = true; }
  // One timer tick of dt seconds.
  void Step(float dt);
  // A nebula's alpha at x for its brightness: full in the band's middle,
  // none at its edges.
  float EdgeAlpha(float x, float brightness) const;

  bool IsClosing() const { return bClosing; }
  const std::vector<sNebula>& GetNebulae() const { return mNebulae; }
  const LS50::TSpritePtr& GetField() const { return mField; }
  const LS50::TSpritePtr& GetCaption() const { return mCaption; }
  unsigned GetMinNebulaCount() const { return mMinNebulaCount; }

 private:
  void MakeNebula();

  unsigned mLastTime = 0;
  bool bClosing = false;
  LS50::TSpritePtr mRoot;
  sKind mKinds[8];
  std::vector<sNebula> mNebulae;
  unsigned mNebulaCount = 0;
  unsigned mMinNebulaCount = 40;
  float mWidth = 1024;
  LS50::TSpritePtr mField;
  LS50::TSpritePtr mDust;
  LS50::TSpritePtr mCaption;
};
