#pragma once
// "snakes_puzzle": three rune slots, three snakes and a glass. The three rune
// stones of the inventory go into the slots in any order (each fades in,
// swings and makes its slot's rune flare); then the snakes must be opened in
// the order 3, 2, 1. A snake out of order refuses and closes the first one
// again. Once snake 1 is open the glass can be taken: "bg15.game.state" =
// "win". Every step is a global state written as it happens.

#include "puzzles/puzzle.h"
#include "render/animated_sprite.h"

class TSnakesPuzzle : public TPuzzle {
 public:
  struct TDropRect {
    int left, top, right, bottom;
    bool Contains(LS50::TPoint p) const { return p.x >= left && p.x < right && p.y >= top && p.y < bottom; }
  };
  static const TDropRect kDropRects[3];
  // The slot (0..2) whose drop rectangle holds the point, -1 for none.
  static int SlotAt(LS50::TPoint p);

  TSnakesPuzzle();
  ~TSnakesPuzzle() override;

  void Init() override;
  void Start() override {}
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override {}
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;

  // A click on snake n (1..3) and on the glass, as the hit tests decide.
  void ClickSnake(int snake);
  void ClickGlass();
  bool IsStonePlaced(int slot) const { return bRunePlaced[slot]; }
  bool IsStoneFlying() const { return bStoneFlying[0] || bStoneFlying[1] || bStoneFlying[2]; }
  bool AreSnakesActive() const { return bSnakesActive; }
  bool IsSnakeClickable(int snake) const { return bSnakeClickable[snake - 1]; }
  int GetOpenCount() const { return mOpenCount; }
  bool IsPreWin() const { return bPreWin; }
  float GetStoneAlpha(int slot) const { return mStones[slot]->mSpec.alpha; }
  const LS50::str& GetSnakeAnimation(int snake) const { return mSnakeAnimation[snake - 1]; }

 private:
  bool UseItem(LS50::TPoint p);
  void RestoreSnakes();
  // One tick of the stone flying into the slot; true once its swing has ended.
  bool StepStoneFlight(int slot, const int topLeft[2], const int pivot[2], float dt);
  void StepBurst(int slot, float dt);
  void ResetFlight();
  void PlaySnake(int snake, const char* animation);
  void Refuse(int snake);
  void ActivateSnakes();

  bool bFirstRun = false;
  float mSwingAngle = 0, mSwingLimit = 0.2f, mSwingSpeed = 1.0f, mFlightTime = 0.75f;
  int mPivots[3][2] = {};
  int mStonePos[3][2] = {};
  bool bSwingForward = true;
  bool bLanded = false;
  LS50::TSpritePtr mBackground;
  LS50::TAnimatedSpritePtr mCircles[3];
  LS50::TSpritePtr mStones[3];
  LS50::TSpritePtr mGlassShadow, mGlass;
  LS50::TAnimatedSpritePtr mSnakes[4];
  LS50::TSpritePtr mSnakeCover;
  LS50::TSpritePtr mRunes[3], mRuneGlows[3];
  float mCircleAlpha[3] = {};
  float mFlightProgress = 0;
  float mBurstTime = 0;
  bool bRunePlaced[3] = {}, bStoneFlying[3] = {}, bBurst[3] = {}, bAwaiting[3] = {};
  bool bSnakesActive = false;
  int mOpenCount = 0;
  bool bSnakeClickable[3] = {}, bSnakeCooldown[3] = {};
  bool bPlayPutSound = true;
  float mSnakeCooldown[3] = {};
  bool bPreWin = false;
  LS50::str mSnakeAnimation[3];  // the last animation started on each snake
};
