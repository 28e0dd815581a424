#pragma once
// "wings_puzzle": four birds whose eight wings are mixed up, one of them
// missing until "item.bat_wing" is used. The player lifts a wing and clicks
// another of the same side to swap the two between their birds; highlights
// show how many own wings each bird has. When every bird is whole a movie
// plays over the puzzle and, a second after it, "g.wing_puzzle.state" =
// "solved" closes it. Every wing's bird is a global state.

#include <memory>

#include "core/base/vec.h"
#include "puzzles/puzzle.h"

class TVideoPlayer;

class TWings_Puzzle : public TPuzzle {
 public:
  static const int kOwnBird[9];      // wing 1..8
  static const int kDefaultBird[9];  // wing 1..8
  static const float kPositions[9][4][2];

  struct sWingPiece {
    int mBird = 1;
    LS50::TSpritePtr mSprite;
    LS50::str mKey;
    LS50::TVec2 mPositions[4];
    int mWidth = 0, mHeight = 0;
    bool mActive = true;
  };

  TWings_Puzzle();
  ~TWings_Puzzle() override;

  void Init() override;
  void Start() override;
  void SaveState() override;
  void Skip() override;
  void RefreshTextures() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;

  // A click that hit wing w (0: no wing): drops the lifted wing and swaps
  // the two, or lifts w.
  void ClickWing(int wing);
  // A point inside wing w's resting rectangle on its bird.
  LS50::TPoint WingPoint(int wing) const;
  int GetBird(int wing) const { return mWings[wing].mBird; }
  bool IsWingShown(int wing) const { return mWings[wing].mSprite->IsVisible(); }
  int GetSelected() const { return mSelected; }
  float GetHighlight(int bird) const { return mHighlights[bird]->mSpec.alpha; }
  bool IsBatWingPlaced() const { return mBatWingPlaced; }
  bool IsFinale() const { return mFinale; }
  bool IsMoviePlaying() const { return mPlaying; }
  float GetMovieAlpha() const { return mMovie->mSpec.alpha; }
  int GetMovieFrames() const { return mFrameCount; }

 private:
  bool UseBatWing();
  void CheckBirds();
  void SwapWings(int a, int b);
  void PlaceWing(int wing, int bird);
  void LiftWing(int wing);
  void DropWing(int wing);
  bool HitWing(int wing, LS50::TPoint p) const;

  LS50::TSpritePtr mBackground, mBirds, mUnderlays[5], mHighlights[5], mMovie;
  int mBirdOfWing[8] = {};
  bool mBatWingPlaced = false, mFinale = false;
  float mCloseTimer = 0;
  int mMissingWing = 7;
  std::unique_ptr<TVideoPlayer> mVideo;
  LS50::str mMovieName;
  float mFade = 0, mVideoTime = 0;
  int mFrameCount = 0;
  unsigned mElapsedMs = 0, mMsPerFrame = 40, mPendingMs = 0;
  bool mPlaying = false;
  sWingPiece mWings[9];
  int mSelected = 0;
};
