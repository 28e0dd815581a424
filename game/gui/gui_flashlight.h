#pragma once
// The display's flashlight: once picked up, a switch at the lower left;
// switched on, a soft light spot follows the pointer and a ray is drawn from
// the switch towards it, flickering for a second when switched on and every
// eight seconds. Owned and drawn by the heads-up display. Main thread only.

#include "core/base/rect.h"
#include "render/sprite.h"

class TGuiFlashlight {
 public:
  TGuiFlashlight();

  // The script's pick-up: picked := on, then SetEnabled(on).
  void SetPicked(bool on);
  // The switch offered or not; only once picked.
  void SetEnabled(bool enabled);
  void FonarikOn();
  void FonarikOff();
  void Update(float dt);
  // True when the press hit the switch (it never ends the display's handling).
  bool OnMouseDown(const LS50::TPoint& p);
  void OnMouseMove(const LS50::TPoint& p);
  // The spot under everything; the switches and ray after the frame.
  void DrawSpot();
  void DrawSwitches();
  // The display's slide moves the switches only.
  void SetOffset(const LS50::TVec2& offset);
  // Where the shown switch's picture draws its torch, on the screen; false
  // while no switch is shown.
  bool GetShownTorch(LS50::TRect* box) const;

  bool IsOn() const { return bFonarikOn; }
  bool IsEnabled() const { return bFonarikEnabled; }
  bool IsPicked() const { return bFonarikPicked; }
  float GetFlickerAlpha() const { return mFlickerAlpha; }
  float GetRayAngle() const { return mRayAngle; }
  const LS50::TSpritePtr& GetSpot() const { return mSpot; }
  const LS50::TSpritePtr& GetLitSwitch() const { return mSwitchOn; }
  // Saved state: the light itself always loads off.
  void Restore(bool enabled, bool picked);

 private:
  LS50::TSpritePtr mSpot, mRay, mSwitchOn, mSwitchOff;
  LS50::TVec2 mPivot{103, 536};
  float mRayAngle = 0;
  bool bFonarikOn = false, bFonarikEnabled = false, bFonarikPicked = false;
  float mFlickerTime = 0, mFlickerAlpha = 0;
  float mSwitchScale = 1.0f;
  bool bSwitchGrow = false, bSwitchShrink = false;
};
