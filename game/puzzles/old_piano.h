#pragma once
// "oldpiano_puzzle": the first piano. The piano plays a melody of 3, then
// 5, then 7 notes, key by key with bubbles; the player repeats it on the
// keys (a check follows the last or a wrong note). After the seven-note
// stage a disc slides out; a click on it solves the puzzle
// ("g.oldpiano_puzzle.state" = "solved") and hands the scene a click on
// "item.glass1.grobj". The stage is kept in "oldpiano_puzzle.sequence", the
// win in "oldpiano_puzzle.win.state".

#include "puzzles/piano_parts.h"
#include "puzzles/puzzle.h"

class TOldPiano_Puzzle : public TPuzzle {
 public:
  TOldPiano_Puzzle();
  ~TOldPiano_Puzzle() override;

  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  void Init() override;
  void Start() override { StartFrameClock(); }
  void SaveState() override {}
  void Skip() override;
  void RefreshTextures() override {}

  // What a click on key k does (the hit test is the caller's).
  void ClickKey(int key);
  void TakeDisc();
  bool IsPressed(int key) const { return mKeys[key].bPressed; }
  bool IsDemoRunning() const { return mDemoRunning; }
  bool IsCheckPending() const { return mCheckPending; }
  bool IsWon() const { return mWon; }
  int GetStep() const { return mStep; }
  int GetSequenceLength() const { return mSequenceLength; }
  float GetBubbleAlpha(int key) const { return mKeys[key].mBubble->mSpec.alpha; }
  bool IsBubbleWrong(int key) const { return mKeys[key].mBubble->GetTexture() == mKeys[key].mTex.wrong && mKeys[key].mTex.wrong; }
  const PianoParts::TStage& GetStage() const { return mStage; }

 private:
  struct sOldPianoKey {
    LS50::TSpritePtr mKeySprite, mBubble;
    PianoParts::TKeyTextures mTex;
    LS50::TVec2 mUpPos, mDownPos;
    int mNote = 0;
    bool bPressed = false;
  };
  void PressKey(int key);
  void ReleaseKey(int key);
  void ShowBubble(int key, bool byPlayer, bool correct);
  void HideBubble(int key);
  void ReleaseAll();
  void LoadStage();
  bool PlayNextDemoNote();
  bool NextStage();
  void ResetStage();
  void Win();
  void StepDemo(float dt);

  PianoParts::TStage mStage;
  int mStep = 3;
  float mStepTimer = 0, mWrongTimer = 0, mHoldTime = 0.25f;
  float mHoldTimes[PianoParts::kKeys] = {};  // per demonstration step
  int mMelody[PianoParts::kKeys] = {};
  int mEntered[PianoParts::kKeys] = {};
  int mSequenceLength = 3;
  bool mDemoPlayed[PianoParts::kKeys] = {}, mStepEntered[PianoParts::kKeys] = {};
  bool mDemoRunning = false, mCheckPending = false, mWon = false, mLastCorrect = true;
  sOldPianoKey mKeys[PianoParts::kKeys];
};
