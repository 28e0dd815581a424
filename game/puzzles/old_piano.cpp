/*
 * Runs a repeat-the-melody game as a small state machine. Each tick, OnTimer moves the cockroach
 * and, after a win, the disc; then it either steps the demonstration or counts down to the check
 * of the player's notes. mDemoRunning and mCheckPending choose between the two, and both lock the
 * keys. Clicks fill mEntered, the check compares it with mMelody, and the outcome re-enters
 * StepDemo as step 4 (wrong) or 5 (right). Init must run first, as it makes the sprites the other
 * methods use.
 */
#include "puzzles/old_piano.h"

#include <algorithm>

#include "base/script_messages.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"

namespace {

const char kPrefix[] = "oldpiano_puzzle";

LS50::TVec2 V(const float p[2]) { return LS50::TVec2(p[0], p[1]); }

}  // namespace

TOldPiano_Puzzle::TOldPiano_Puzzle() = default;
TOldPiano_Puzzle::~TOldPiano_Puzzle() = default;

void TOldPiano_Puzzle::Init() {
  mWon = PianoParts::IsWon(*this, kPrefix);
  SetFrameSettings("piano", true);
  mLastCorrect = true;
  mCheckPending = false;
  mDemoRunning = !mWon;
  mStepTimer = mWrongTimer = 0;
  mStep = 3;
  mHoldTime = 0.25f;
  const LS50::TSpritePtr& root = GetRoot();
  // The stage goes in before the keys: key 6 lands on layer 10 (16 - 6), the same layer as the
  // background, so only the order of adding tells them apart.
  mStage.Build(root, mWon, false);
  for (int i = 0; i < PianoParts::kKeys; ++i) {
    sOldPianoKey& key = mKeys[i];
    key.mNote = i + 1;
    key.mUpPos = V(PianoParts::kUpPos[i]);
    key.mDownPos = V(PianoParts::kDownPos[i]);
    key.mTex = PianoParts::LoadKeyTextures(i, false);
    key.mKeySprite = PianoParts::TopLeftSprite(root, 16 - i, key.mTex.normal, key.mUpPos);
    key.mBubble = PianoParts::TopLeftSprite(root, 27, key.mTex.bubble, V(PianoParts::kBubblePos[i]));
    key.mBubble->mSpec.alpha = 0;
  }
  ResetStage();
  LoadStage();
  std::fill(mHoldTimes, mHoldTimes + PianoParts::kKeys, 0.5f);
  // kMelody counts keys from 0, mMelody holds note numbers from 1 like mNote, so 6, 4, 3 becomes
  // 7, 5, 4.
  for (int i = 0; i < PianoParts::kKeys; ++i) mMelody[i] = PianoParts::kMelody[i] + 1;
}

void TOldPiano_Puzzle::LoadStage() { mSequenceLength = PianoParts::LoadSequence(*this, kPrefix); }

void TOldPiano_Puzzle::ResetStage() {
  std::fill(mDemoPlayed, mDemoPlayed + PianoParts::kKeys, false);
  std::fill(mStepEntered, mStepEntered + PianoParts::kKeys, false);
  // -1 can match no note, since notes run from 1 to 7.
  std::fill(mEntered, mEntered + PianoParts::kKeys, -1);
}

void TOldPiano_Puzzle::PressKey(int key) {
  sOldPianoKey& k = mKeys[key];
  k.mKeySprite->SetTexture(k.mTex.pressed);
  k.mKeySprite->mSpec.matrix.SetPosition(k.mDownPos);
  k.bPressed = true;
  PlayPuzzleSound(LS50::str::Printf("note%d", k.mNote));
}

void TOldPiano_Puzzle::ReleaseKey(int key) {
  sOldPianoKey& k = mKeys[key];
  k.mKeySprite->SetTexture(k.mTex.normal);
  k.mKeySprite->mSpec.matrix.SetPosition(k.mUpPos);
  k.bPressed = false;
}

void TOldPiano_Puzzle::ShowBubble(int key, bool byPlayer, bool correct) {
  sOldPianoKey& k = mKeys[key];
  k.mBubble->SetTexture(byPlayer && !correct ? k.mTex.wrong : k.mTex.bubble);
  k.mBubble->mSpec.alpha = 1;
}

void TOldPiano_Puzzle::HideBubble(int key) { mKeys[key].mBubble->mSpec.alpha = 0; }

void TOldPiano_Puzzle::ReleaseAll() {
  for (int k = 0; k < PianoParts::kKeys; ++k) {
    ReleaseKey(k);
    HideBubble(k);
  }
}

// Plays the first note not yet played and enters step 0 to hold it; true means the whole sequence
// has been heard. The caller must have zeroed mStepTimer, which then times the hold.
bool TOldPiano_Puzzle::PlayNextDemoNote() {
  for (int i = 0; i < mSequenceLength; ++i) {
    if (mDemoPlayed[i]) continue;
    const int key = mMelody[i] - 1;
    PressKey(key);
    ShowBubble(key, false, true);
    mDemoPlayed[i] = true;
    mStep = 0;
    mHoldTime = mHoldTimes[i];
    return false;
  }
  return true;
}

// Answers true only when the seven-note stage was just finished. Otherwise 3 becomes 5 or 5
// becomes 7, and the new length is saved at once, so reopening the puzzle resumes at that stage.
bool TOldPiano_Puzzle::NextStage() {
  if (mSequenceLength == 7) return true;
  if (mSequenceLength != 3 && mSequenceLength != 5) return false;
  mSequenceLength += 2;
  ResetStage();
  mDemoRunning = true;
  mStep = 1;
  PianoParts::SaveSequence(*this, kPrefix, mSequenceLength);
  return false;
}

void TOldPiano_Puzzle::Win() {
  mWon = true;
  mStage.ShowDisc();
  PianoParts::SetWon(*this, kPrefix);
}

// A note takes 0.25 s of gap (step 3) and 0.5 s of hold (step 0), so three notes last about 2.5 s
// with the closing gap in which no note is left. Step 1 is the longer pause before a replay or a
// new stage.
void TOldPiano_Puzzle::StepDemo(float dt) {
  switch (mStep) {
    case 0:
      mStepTimer += dt;
      if (mStepTimer >= mHoldTime) {
        ReleaseAll();
        mStepTimer = 0;
        mStep = 3;
      }
      break;
    case 1:
      mStepTimer += dt;
      if (mStepTimer >= 1.5) {
        mStepTimer = 0;
        mStep = 3;
      }
      break;
    case 2:
      mDemoRunning = false;
      break;
    case 3:
      mStepTimer += dt;
      if (mStepTimer >= 0.25) {
        mStepTimer = 0;
        if (PlayNextDemoNote()) {
          mDemoRunning = false;
          mStep = 2;
        }
      }
      break;
    case 4:
      ReleaseAll();
      mWrongTimer += dt;
      if (mWrongTimer >= 1.5) {
        mWrongTimer = 0;
        ResetStage();
        mStep = 1;
      }
      break;
    case 5:
      ReleaseAll();
      mStepTimer += dt;
      if (mStepTimer >= 1.5) {
        // The timer is left as it is: the next stage's pause ends at once.
        mDemoRunning = false;
        mStep = 2;
        if (NextStage()) Win();
      }
      break;
    default:
      break;
  }
}

bool TOldPiano_Puzzle::OnTimer() {
  const float dt = FrameSeconds();
  mStage.StepRoach(dt, 732);
  if (mWon) mStage.StepDisc(dt);
  if (mDemoRunning) {
    StepDemo(dt);
  } else if (mCheckPending) {
    mStepTimer += dt;
    if (mStepTimer >= 0.25) {
      mStepTimer = 0;
      mCheckPending = false;
      bool equal = true;
      // Slots after a wrong note still hold -1, so an early mistake fails the comparison as well.
      for (int i = 0; i < mSequenceLength; ++i) equal = equal && mEntered[i] == mMelody[i];
      mDemoRunning = true;
      if (equal) {
        ReleaseAll();
        mStep = 5;
      } else {
        for (int k = 0; k < PianoParts::kKeys; ++k) ReleaseKey(k);
        mStep = 4;
      }
    }
  }
  return true;
}

// Puts the note into the first free slot. In the three-note stage the expected clicks are keys 6,
// 4 and 3. Keys and bubbles of right notes stay down and lit until the check releases them.
void TOldPiano_Puzzle::ClickKey(int key) {
  if (mWon || mDemoRunning || mCheckPending) return;
  PressKey(key);
  bool check = true;
  for (int i = 0; i < mSequenceLength; ++i) {
    if (mStepEntered[i]) continue;
    mStepEntered[i] = true;
    mEntered[i] = mKeys[key].mNote;
    mLastCorrect = mEntered[i] == mMelody[i];
    // A wrong note ends the attempt at once; right ones are checked only when the last slot is
    // filled.
    check = !mLastCorrect || i == mSequenceLength - 1;
    break;
  }
  mCheckPending = check;
  ShowBubble(key, true, mLastCorrect);
}

bool TOldPiano_Puzzle::OnMouseDown(LS50::TPoint p) {
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1, 1, 0);
  if (mWon) {
    // -1: the rectangle, as threshold 0 gives, without drawing the pixel (which fails where no renderer is).
    if (mStage.HitsDisc(p, -1)) TakeDisc();
    return true;
  }
  if (mDemoRunning || mCheckPending) return true;
  // Mends one click entering two notes where neighbouring keys overlap by a
  // few pixels: the lower notes lie above, so the first key hit is the one seen.
  // -1: the rectangle, as threshold 0 gives, without drawing the pixel (which fails where no renderer is).
  for (int k = 0; k < PianoParts::kKeys; ++k)
    if (mKeys[k].mKeySprite->HitTest(p, plain, -1, 0)) {
      ClickKey(k);
      break;
    }
  return true;
}

void TOldPiano_Puzzle::TakeDisc() {
  PuzzleKit::SetState(*this, "g.oldpiano_puzzle.state", "solved");
  PostGamewindowMessage("MouseEvent", "Scene", "MouseClick", "item.glass1.grobj", "false", "", 0);
  Close();
}

// Leaves the puzzle open: the disc slides out and still has to be clicked, which is what writes
// the solved state.
void TOldPiano_Puzzle::Skip() { Win(); }
