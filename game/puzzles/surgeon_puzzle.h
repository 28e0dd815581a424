#pragma once
// "surgeon_puzzle": a scalpel under four stacked panels, each held by a lock
// opened in turn: four bolts unscrewed with "item.screwdriver", four signs
// pressed in the order 2, 1, 0, 3, four lights stepped to green, and four
// sliders switched in groups until all stand on their second side. A solved
// lock slides its panel out; the last one frees the scalpel, whose click
// solves the puzzle. All progress is one code in "g.surgeon_puzzle.state".

#include "core/base/vec.h"
#include "puzzles/puzzle.h"
#include "render/animated_sprite.h"

class TSurgeonPuzzle : public TPuzzle {
 public:
  static const int kSliderGroups[4];  // bit k: slider k moves
  static const int kStartColors[4];

  TSurgeonPuzzle();
  ~TSurgeonPuzzle() override;

  void Init() override;
  void Start() override {}
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;

  // The elements' click operations (the hit tests need a renderer).
  void UnscrewBolt(int bolt);
  void PressSign(int sign);
  void StepLight(int light);
  void SwitchSlider(int slider);
  void TakeScalpel();
  // Where the element is on the screen with its panel at home (for clicks).
  static LS50::TPoint BoltClickPoint(int bolt);
  static LS50::TPoint SignCentre(int sign);
  static LS50::TPoint LightCentre(int light);
  LS50::TPoint SliderCentre(int slider) const;

  int ProgressCode() const;
  int GetStage() const { return mStage; }
  bool IsBusy() const { return bBusy; }
  bool IsWon() const { return bWon; }
  bool IsBoltOut(int k) const { return bBoltOut[k]; }
  int GetSignProgress() const { return mSignProgress; }
  int GetColorState(int k) const { return mColorState[k]; }
  bool IsSliderSide(int k) const { return bSliderSide[k]; }
  bool FingerShowsSecond(int panel, int finger) const;
  LS50::TVec2 GetPanelPosition(int panel) const;

 private:
  void StartAnim(int kind, int index);
  void ApplyColors();
  void ShowFinger(int panel, int finger, bool second);
  void Restore();
  bool StepAnim(float dt);  // true at the end of the running animation
  // One tick of each animation kind; true at its end.
  bool StepScrew(float dt);
  bool StepHandMove(float dt);
  bool StepShake(float dt);
  bool StepSwitch(float dt);
  void StartShake(const char* message);
  void EndSwitch();

  LS50::TSpritePtr mBackground;
  LS50::TSpritePtr mHands[4];
  LS50::TSpritePtr mFingers[4][4][2];
  int mStage = 0;
  float mAnimTime = 0;
  bool bBusy = false;
  bool bPanelsClosed = true;
  bool bWon = false;
  bool bScalpelLocked = true;
  int mAnimKind = 0;
  bool bBoltOut[4] = {};
  bool bShakeHint = true;
  LS50::TSpritePtr mBolts[4];
  LS50::TAnimatedSpritePtr mScrewdriver;
  int mSignOrder[4] = {};
  int mSignProgress = 0;
  LS50::TSpritePtr mSigns[4], mSignLights[4];
  int mColorState[4] = {};
  int mColorTable[4][4] = {};
  LS50::TSpritePtr mColors[4];
  bool bSliderSide[4] = {};
  bool bSliderMoving[4] = {};
  LS50::TSpritePtr mSliders[4];
  LS50::TSpritePtr mMovingHand;
  LS50::TVec2 mHandHome{0, 0}, mHandAway{0, 0};
  LS50::TSpritePtr mScrewFinger0, mScrewFinger1;
  LS50::TSpritePtr mScrewBolt;
  LS50::TSpritePtr mScalpel, mShine;
  float mShineTime = 0;
  bool bHelpEnabled = false;
  // Solved or skipped: SaveState then keeps "solved", which a code written
  // over it would lose.
  bool bSolved = false;
};
