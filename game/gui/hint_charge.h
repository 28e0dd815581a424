#pragma once
// The recharge of the hint corner: the bar fills in 120 s in game mode 0
// and in 210 s in any other mode, is full (the button ready) until a hint is
// given, then empties in a third of a second and fills again. The path
// around the bar pulses while it is full. No drawing here: the indicator
// reads the filled width and the alphas.

class THintCharge {
 public:
  // width: of the fill texture.
  THintCharge(float width, int gameMode);

  // Returns true on the frame the bar becomes full.
  bool Update(float seconds);
  // After a given hint.
  void Drain();
  void Reset();

  bool IsFull() const { return bFull; }
  bool IsFilling() const { return bFilling; }
  bool IsDraining() const { return bDraining; }
  float GetFill() const { return mFill; }
  float GetFillAlpha() const { return mFillAlpha; }
  float GetPathAlpha() const { return mPathAlpha; }
  float GetWidth() const { return mWidth; }
  float GetFillSeconds() const { return mFillRate > 0 ? mWidth / mFillRate : 0.0f; }
  // Set on a change of the fill; cleared by the reader.
  bool TakeDirty();

 private:
  void UpdatePath(float seconds);

  float mWidth;
  float mFillRate;
  float mDrainRate;
  float mFill = 0;
  float mFillAlpha = 0;
  float mPathAlpha = 0;
  float mGlowSpeed = 0.25f;
  bool bFilling = true;
  bool bDraining = false;
  bool bFull = false;
  bool bGlowing = false;
  bool bDirty = true;
};
