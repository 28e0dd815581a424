#pragma once
// "Bg51Darkfield": the rune stones of scene "bg51", a pairing game played on
// the scene itself while the flashlight is on. Eighteen stones, stone i
// carrying sign (i mod 9) + 1: a click raises a stone's sign, a second click
// raises another; two stones of one sign vanish and their pair is recorded,
// two different signs fade. A witch taunts every ten to fifteen seconds.
// When all nine pairs are found the witch is dead and the field ends.
// Lasting progress is only in global states; picks in progress are not
// saved. A transparent full-screen window sees the mouse and passes every
// event on.

#include "gui/tutorial_window.h"
#include "puzzles/bg51_runes.h"

class TChapter;
class TFxSprite;

class TBg51Darkfield : public TTutorialTask {
 public:
  enum EState { kIdle = 0, kRising = 1, kRightPair = 2, kWrongPair = 3, kWaiting = 4 };
  static const int kStones = 18;

  TBg51Darkfield() = default;
  ~TBg51Darkfield() override;

  void SetupWindow() override { SetUp(); }
  void Resume() override { SetUp(); }
  void SaveProgress() override {}
  bool Animate() override;
  void RefreshTextures() override {}
  void Draw() override {}
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint) override { return false; }
  bool OnMouseMove(LS50::TPoint point) override;

  // The stone whose centre lies within 15 pixels, unless refused; -1 else.
  int HitStone(LS50::TPoint point) const;
  static bool IsPair(int a, int b) { return a - b == 9 || b - a == 9; }
  static int SignOf(int stone) { return stone % 9 + 1; }
  bool IsActive() const { return bActive; }
  int GetState() const { return mState; }
  bool IsDestroyed(int stone) const { return bDestroyed[stone]; }
  int LastTaunt() const { return mLastTaunt; }
  LS50::TVec2 StoneCentre(int stone) const { return mCentres[stone]; }

 private:
  void SetUp();
  TChapter* Chapter() const;
  bool FlashlightOn() const;
  void EnableHint(int n, bool on) const;
  void FinishRise();
  void AllFoundCheck();
  void Taunt(float dt);

  unsigned mNow = 0, mLastTime = 0;
  bool bActive = false, bNotSetUp = true;
  LS50::TSpritePtr mRoot;
  boost::shared_ptr<TFxSprite> mEffect;
  LS50::TSpritePtr mStones[kStones];
  LS50::TVec2 mCentres[kStones];
  bool bDestroyed[kStones] = {};
  int mState = kIdle;
  float mT = 0, mPulse = 0;
  Bg51::TCycles mCycles;
  int mPicked[2] = {-1, -1};
  int mPick = 1;
  LS50::TSpritePtr mSigns[2], mSignGlows[2];
  LS50::TTexturePtr mSignTextures[9];
  Bg51::TShimmerTextures mShimmerTextures;
  Bg51::TShimmer mShimmer[2];
  LS50::TSpritePtr mCircle, mRays;
  float mTauntCountdown = 10;
  int mLastTaunt = -1;
};
