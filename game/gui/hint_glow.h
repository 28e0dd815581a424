#pragma once
// The light of the hint button: dark until the bar is full, then it fades
// in and pulses between two limits, higher while the pointer is over the
// ready button; a given hint darkens it again. The display draws the glow
// sprite with the alpha and shows the glow animation while it pulses.

class THintGlow {
 public:
  // The bar is full (ready) or not.
  void Appear(bool ready);
  // A hint was given; a hint asked for through the bar also stops the
  // glow animation, one asked for through the button leaves it running.
  void Darken(bool stopAnimation);
  void Update(float seconds);
  void SetHover(bool hover);

  bool IsReady() const { return bReady; }
  bool IsPulsing() const { return bPulsing; }
  // The glow animation shows and plays once the glow has faded in.
  bool IsAnimationShown() const { return bAnimation; }
  float GetAlpha() const { return mAlpha; }
  float GetUpper() const { return mUpper; }
  float GetLower() const { return mLower; }

 private:
  bool bReady = false;
  bool bPulsing = false;
  bool bRising = true;
  bool bFadingOut = true;
  bool bFadingIn = false;
  bool bAnimation = false;
  float mUpper = 0.7f;
  float mLower = 0.5f;
  float mAlpha = 0;
};
