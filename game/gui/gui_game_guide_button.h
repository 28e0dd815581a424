#pragma once
// The strategy-guide tab of the heads-up display: in the top-right corner a
// tab; under the pointer a diary slides out to the left with two light
// glows turning behind it, and a click on it opens the guide. The caption
// glows with a slow pulse all the time. The display owns the button, draws
// it in its 2D state, updates it every frame and passes it the pointer in
// screen coordinates. Main thread only.

#include "core/base/rect.h"
#include "render/sprite.h"

class TGui;

// Runs "DoModal('scripts/game_guide.lua');" in the main script.
void OpenGameGuideDialog();

class TGuiGameGuideButton {
 public:
  TGuiGameGuideButton() = default;
  ~TGuiGameGuideButton() = default;
  TGuiGameGuideButton(const TGuiGameGuideButton&) = delete;
  TGuiGameGuideButton& operator=(const TGuiGameGuideButton&) = delete;

  void Init(TGui* owner);
  void Draw();
  void Update(float dt);
  // True when it opened the guide.
  bool OnMouseDown(LS50::TPoint point);
  // True only on the move that makes it slide out.
  bool OnMouseMove(LS50::TPoint point);
  bool OnMouseUp(LS50::TPoint) { return false; }

  void SetEnabled(bool enabled) { mEnabled = enabled; }
  // Back in at once, as before the pointer came: for a modal window that
  // stops the display's clock (the pause menu), which would hold the tab
  // half out with its caption cut at the window's edge.
  void CloseNow();
  bool IsOpen() const { return mOpen; }
  float GetSlide() const { return mSlide; }
  float GetCaptionGlowAlpha() const { return mCaptionGlow->mSpec.alpha; }
  float GetGlowAlpha() const { return mGlow1->mSpec.alpha; }
  const LS50::TSpritePtr& GetRoot() const { return mRoot; }

 private:
  TGui* mOwner = nullptr;
  LS50::TSpritePtr mRoot, mBack, mCaptionGlow, mCaption, mGlow1, mGlow2, mDiary;
  bool mOpen = false;
  float mSlide = 0;
  LS50::TRect mClosedRect{960, 0, 1024, 50};
  LS50::TRect mOpenRect{780, 0, 1024, 90};
  float mPulse = 0;
  float mAngle = 0;
  bool mEnabled = true;
};
