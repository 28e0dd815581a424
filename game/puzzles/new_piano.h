#pragma once
// "newpiano_puzzle": a piano of seven keys. A hand shows a melody key by
// key and the player repeats it; the melody grows in stages of 3, 5 and 7
// notes, a marker moving one place right after each. A wrong key replays
// the stage. After the last stage a disc slides out from under the cover;
// a click on it solves the puzzle ("g.newpiano_puzzle.state" = "solved").
// The stage is kept in "newpiano_puzzle.sequence" and
// "newpiano_puzzle.state", the win in "newpiano_puzzle.win.state".

#include <vector>

#include "puzzles/piano_parts.h"
#include "puzzles/puzzle.h"

class TNewPiano_Puzzle : public TPuzzle {
 public:
  TNewPiano_Puzzle();
  ~TNewPiano_Puzzle() override;

  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnMouseUp(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;
  void Init() override;
  void Start() override { StartFrameClock(); }
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override {}

  // A point inside key k's click rectangle.
  static LS50::TPoint KeyPoint(int key);
  // What a click on the disc does.
  void TakeDisc();
  bool IsKeyDown() const { return bKeyDown; }
  int GetPressedKey() const { return mPressedKey; }
  bool IsDemoRunning() const { return bDemoRunning; }
  bool IsInputEnabled() const { return bInputEnabled; }
  bool IsWon() const { return bWon; }
  int GetSequenceLength() const { return mSequenceLength; }
  int GetMarkerState() const { return mMarkerState; }
  LS50::TVec2 GetMarkerPos() const { return LS50::TVec2(mMarkerPos.x, mMarkerPos.y); }
  float GetMarkerScale() const { return mMarkerScale; }
  const PianoParts::TStage& GetStage() const { return mStage; }

 private:
  struct sNewPianoKey {
    LS50::TSpritePtr mKeySprite, mFloatBubble, mBubble;
    LS50::TTexturePtr mTexNormal, mTexPressed, mTexBubble, mTexWrong, mTexFloat;
    LS50::TVec2 mUpPos, mDownPos;
    int mIndex = 0;
    int mRect[4] = {};
  };
  void PressKey(int key);
  void ReleaseKey(int key);
  void SetBubbleWrong(int key, bool wrong);
  void FadeFloatBubbles();
  void PlayDemoNote(int entry);
  void EnterNote(int key);
  void NextStage();
  void LoadStage();
  void BuildMelody();
  void StepDemo(float dt);
  void StepMarker(float dt);
  void PlaceMarker(int place);

  PianoParts::TStage mStage;
  LS50::TSpritePtr mHand;
  int mDemoStep = 1;
  LS50::TVec2 mKeyUpPos[PianoParts::kKeys], mKeyDownPos[PianoParts::kKeys], mBubblePos[PianoParts::kKeys],
      mFloatPos[PianoParts::kKeys], mHandPos[PianoParts::kKeys];
  float mDemoTimer = 0, mPressTime = 0, mFeedbackTimer = 0;
  int mSequenceLength = 3, mPressedKey = 0, mDemoKey = 0, mDemoIndex = 0;
  bool bKeyDown = false, bStageDone = false, bWrongNote = false, bWon = false;
  bool bReleaseKey = false, bDemoRunning = false, bInputEnabled = false;
  int mKeyRects[PianoParts::kKeys][4] = {};
  std::vector<int> mMelody, mEntered;
  LS50::TSpritePtr mMarker;
  LS50::TVec3 mMarkerPos{413, 121, 1};
  float mMarkerScale = 0.8f;
  int mMarkerState = 0;
  sNewPianoKey mKeys[PianoParts::kKeys];
};
