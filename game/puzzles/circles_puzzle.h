#pragma once
// "circles_puzzle": three concentric discs with channels and a creature in
// the middle that the player drags out through them. The middle disc must
// first be put in ("item.bo11_key"); the middle and outer discs turn when
// the creature is dragged at their turning points; a checkpoint on each
// opens one of the two blockers at the top, and with both open the
// creature escapes through the outer disc's exit: "circle_puzzle.state" =
// "win". The slider's place, the blockers and the discs are kept between
// openings.

#include <boost/shared_ptr.hpp>

#include "puzzles/circles_maze.h"
#include "puzzles/puzzle.h"

namespace LS50 {
class TSoundInstance;
}

class TCircles_Puzzle : public TPuzzle {
 public:
  using EState = TCirclesMaze::EState;

  TCircles_Puzzle();
  ~TCircles_Puzzle() override;

  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;
  void Init() override;
  void Start() override;
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override {}

  const TCirclesMaze& Maze() const { return mMaze; }
  bool IsActive() const { return bActive; }
  bool IsDragging() const { return bDragging; }
  bool IsBlockerAnimating() const { return bBlockerAnimation; }
  LS50::TVec2 BlockerPosition(int k) const;

 private:
  void ApplyLayout();
  void UpdateMoveSounds();
  bool UseDisc();
  void ReadSaved();
  void OpenBlocker();
  void AnimateBlocker(float dt, bool open, float& progress, float x0, float dir, const LS50::TSpritePtr& blocker,
                      const LS50::TSpritePtr& glow, const LS50::TSpritePtr& ray);
  unsigned Now();

  unsigned mTickTime = 0, mLastTickTime = 0, mLastMoveTime = 0;
  LS50::TSpritePtr mBg, mInner, mMiddle, mOuter, mSlider, mSliderGlow;
  LS50::TSpritePtr mLeftBlocker, mRightBlocker, mMiddleGlow, mOuterGlow, mMiddleRay, mOuterRay;
  bool bActive = false;
  TCirclesMaze mMaze;
  bool bDragging = false;
  float mPointerAngle = 0, mPrevPointerAngle = 0;
  bool bBlockerAnimation = false;
  float mLeftProgress = 0, mRightProgress = 0;
  bool bRunning = true;
  // The looping move and turn sounds stop 0.2 s after the slider stops.
  struct TLoop {
    boost::shared_ptr<LS50::TSoundInstance> sound;
    bool playing = false;
    float idle = 0;
  };
  TLoop mMoveSound, mTurnSound;
  void Feed(TLoop& loop, const char* id);
  static void Idle(TLoop& loop, float dt);
};
