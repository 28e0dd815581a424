/*
 * Teaches a melody by demonstration and checks the player's repetition, using several small state
 * machines that OnTimer advances each frame. StepDemo plays the first mSequenceLength notes and
 * then enables input; OnMouseDown passes each key to EnterNote, which either flags a mistake or
 * calls NextStage. Both results shut input again, and after a short pause OnTimer starts the next
 * demonstration unless the piano is won. Demonstrated and clicked notes share PressKey,
 * ReleaseKey, mPressedKey and bKeyDown, so one key is handled at a time. StepMarker moves the
 * stage marker independently of the notes.
 */
#include "puzzles/new_piano.h"

#include <algorithm>

#include "media/resource_manager.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"

namespace {

const char kPrefix[] = "newpiano_puzzle";
// Left, top, right, bottom, with right and bottom outside the key. The rectangles do not overlap,
// so a click hits one key at most.
const int kRects[PianoParts::kKeys][4] = {{250, 530, 350, 670}, {370, 537, 438, 655}, {460, 540, 536, 667},
                                          {550, 538, 625, 651}, {644, 535, 715, 656}, {738, 540, 810, 661},
                                          {837, 541, 920, 658}};
const float kFloatPos[PianoParts::kKeys][2] = {{235, 542}, {326, 511}, {430, 527}, {521, 516},
                                               {618, 516}, {720, 525}, {811, 508}};
const float kHandPos[PianoParts::kKeys][2] = {{245, 579}, {340, 579}, {443, 579}, {536, 579},
                                              {635, 579}, {736, 579}, {833, 579}};
// Indexed by the marker's resting states 0, 1 and 2, which are also the saved stage numbers.
const float kMarkerX[3] = {413, 576, 743};

LS50::TVec2 V(const float p[2]) { return LS50::TVec2(p[0], p[1]); }

}  // namespace

TNewPiano_Puzzle::TNewPiano_Puzzle() = default;
TNewPiano_Puzzle::~TNewPiano_Puzzle() = default;

LS50::TPoint TNewPiano_Puzzle::KeyPoint(int key) {
  return LS50::TPoint((kRects[key][0] + kRects[key][2]) / 2, (kRects[key][1] + kRects[key][3]) / 2);
}

void TNewPiano_Puzzle::Init() {
  // Read first, because the frame settings, the demonstration and the stage are all set up from
  // it. A piano already won starts with no demonstration and with input off.
  bWon = PianoParts::IsWon(*this, kPrefix);
  SetFrameSettings("piano", !bWon);
  bDemoRunning = !bWon;
  mDemoStep = 1;
  for (int i = 0; i < PianoParts::kKeys; ++i) {
    std::copy(kRects[i], kRects[i] + 4, mKeyRects[i]);
    mKeyUpPos[i] = V(PianoParts::kUpPos[i]);
    mKeyDownPos[i] = V(PianoParts::kDownPos[i]);
    mBubblePos[i] = V(PianoParts::kBubblePos[i]);
    mFloatPos[i] = V(kFloatPos[i]);
    mHandPos[i] = V(kHandPos[i]);
  }
  const LS50::TSpritePtr& root = GetRoot();
  TResourceManager* resources = TResourceManager::Instance();
  mHand = PianoParts::TopLeftSprite(nullptr, 20, resources->GetTexture("oldpiano_puzzle.hand.tex"), LS50::TVec2(0, 0));
  mHand->mSpec.alpha = 0;
  mStage.Build(root, bWon, true, mHand);
  for (int i = 0; i < PianoParts::kKeys; ++i) {
    sNewPianoKey& key = mKeys[i];
    key.mIndex = i;
    std::copy(mKeyRects[i], mKeyRects[i] + 4, key.mRect);
    key.mUpPos = mKeyUpPos[i];
    key.mDownPos = mKeyDownPos[i];
    const PianoParts::TKeyTextures textures = PianoParts::LoadKeyTextures(i, true);
    key.mTexNormal = textures.normal;
    key.mTexPressed = textures.pressed;
    key.mTexBubble = textures.bubble;
    key.mTexWrong = textures.wrong;
    key.mTexFloat = textures.floating;
    key.mKeySprite = PianoParts::TopLeftSprite(root, 17 - i, key.mTexNormal, key.mUpPos);
    key.mFloatBubble = PianoParts::TopLeftSprite(root, 27, key.mTexFloat, mFloatPos[i]);
    key.mBubble = PianoParts::TopLeftSprite(root, 27, key.mTexBubble, mBubblePos[i]);
    key.mFloatBubble->mSpec.alpha = key.mBubble->mSpec.alpha = 0;
  }
  mMarker = PianoParts::TopLeftSprite(root, 22, resources->GetTexture("oldpiano_puzzle.krug.tex"), LS50::TVec2(0, 0));
  mMarker->mSpec.centre = LS50::TVec2(20, 20);
  PlaceMarker(0);
  mMarkerState = 0;
  LoadStage();
}

void TNewPiano_Puzzle::LoadStage() {
  mSequenceLength = PianoParts::LoadSequence(*this, kPrefix);
  BuildMelody();
  const int stage = PuzzleKit::GetInt(*this, "newpiano_puzzle.state", 0);
  // A saved stage puts the marker straight at its resting place, with no slide. Stage 0 needs
  // nothing, as Init has placed it there.
  if (stage == 1 || stage == 2) {
    PlaceMarker(stage);
    mMarkerState = stage;
  }
}

// Holds the full melody at every stage; mSequenceLength alone decides how much of it is played and
// checked.
void TNewPiano_Puzzle::BuildMelody() {
  mMelody.insert(mMelody.end(), PianoParts::kMelody, PianoParts::kMelody + PianoParts::kKeys);
}

void TNewPiano_Puzzle::PlaceMarker(int place) {
  mMarkerPos = LS50::TVec3(kMarkerX[place], 121, 1);
  mMarkerScale = 0.8f;
  mMarker->mSpec.matrix = LS50::TMat3();
  mMarker->mSpec.matrix.Scale(mMarkerScale);
  mMarker->mSpec.matrix.SetPosition(LS50::TVec2(mMarkerPos.x, mMarkerPos.y));
}

void TNewPiano_Puzzle::PressKey(int key) {
  sNewPianoKey& k = mKeys[key];
  k.mKeySprite->SetTexture(k.mTexPressed);
  k.mKeySprite->mSpec.matrix.SetPosition(k.mDownPos);
  PlayPuzzleSound(LS50::str::Printf("note%d", key + 1));
  k.mBubble->mSpec.alpha = k.mFloatBubble->mSpec.alpha = 0;
}

void TNewPiano_Puzzle::ReleaseKey(int key) {
  sNewPianoKey& k = mKeys[key];
  k.mKeySprite->SetTexture(k.mTexNormal);
  k.mKeySprite->mSpec.matrix.SetPosition(k.mUpPos);
  // Hands the note over to the floating bubble at its present strength: a bubble at 0.6 leaves a
  // floating one at 0.6. The test against zero matters when all keys are released together, since
  // keys without a visible bubble would otherwise wipe their floating one.
  if (k.mBubble->mSpec.alpha != 0) k.mFloatBubble->mSpec.alpha = k.mBubble->mSpec.alpha;
  k.mBubble->mSpec.alpha = 0;
}

void TNewPiano_Puzzle::SetBubbleWrong(int key, bool wrong) {
  sNewPianoKey& k = mKeys[key];
  k.mBubble->SetTexture(wrong ? k.mTexWrong : k.mTexBubble);
  if (wrong) k.mFloatBubble->mSpec.alpha = 0;
}

// Fades by a fixed amount per call, so a floating bubble at full strength is gone after 40 calls.
// Keys the player has entered stop at 0.6, and one that is fainter is raised to 0.6 at once; they
// hold still while a key is down. When EnterNote clears mEntered, they fade out like the rest.
void TNewPiano_Puzzle::FadeFloatBubbles() {
  for (int i = 0; i < PianoParts::kKeys; ++i) {
    float& alpha = mKeys[i].mFloatBubble->mSpec.alpha;
    const bool entered = std::find(mEntered.begin(), mEntered.end(), i) != mEntered.end();
    if (!entered)
      alpha = std::max(0.0f, alpha - 0.025f);
    else if (!bKeyDown)
      alpha = std::max(0.6f, alpha - 0.025f);
  }
}

void TNewPiano_Puzzle::PlayDemoNote(int entry) {
  if (entry >= mSequenceLength) return;
  bKeyDown = true;
  mPressedKey = mMelody[entry];
  PressKey(mPressedKey);
  // The state after a note with more to follow; StepDemo replaces it with 4 when this was the last
  // one.
  mDemoStep = 6;
  mDemoKey = mPressedKey;
}

// Compares all the notes so far with the start of the melody. A mistake clears them, so the player
// begins again from the first note. Input goes off in both outcomes, which keeps mPressedKey on
// this key while OnTimer shows the result.
void TNewPiano_Puzzle::EnterNote(int key) {
  mEntered.push_back(key);
  for (size_t i = 0; i < mEntered.size(); ++i)
    if (mEntered[i] != mMelody[i]) {
      bInputEnabled = false;
      bWrongNote = true;
      mEntered.clear();
      return;
    }
  if (int(mEntered.size()) < mSequenceLength) return;
  bInputEnabled = false;
  bStageDone = true;
  mEntered.clear();
  // Raises mSequenceLength before it is saved, so a game left now resumes at the new stage.
  NextStage();
  PianoParts::SaveSequence(*this, kPrefix, mSequenceLength);
}

void TNewPiano_Puzzle::NextStage() {
  if (mSequenceLength == 3) {
    mSequenceLength = 5;
    PuzzleKit::SetState(*this, "newpiano_puzzle.state", "1");
    PlayPuzzleSound("piano_circle_move");
    // StepMarker picks the target from mSequenceLength once the marker has grown, so the new
    // length must be in place by the next frame.
    mMarkerState = 5;
  } else if (mSequenceLength == 5) {
    mMarkerState = 5;
    PuzzleKit::SetState(*this, "newpiano_puzzle.state", "2");
    PlayPuzzleSound("piano_circle_move");
    mSequenceLength = 7;
  } else {
    mStage.ShowDisc();
    bWon = true;
    bDemoRunning = bInputEnabled = false;
    PlayPuzzleSound("piano_disk_out");
    PianoParts::SetWon(*this, kPrefix);
  }
}

// Steps: 1 waits half a second; 3 brings in the hand for 0.35 s and strikes the note; 6 fades the
// hand and 0 waits before going back to 3. The last note takes 4 and 2 instead, and 2 opens the
// input and ends in 7, where nothing happens. With three notes, the first two pass through 6 and
// 0, the third through 4 and 2.
void TNewPiano_Puzzle::StepDemo(float dt) {
  float& hand = mHand->mSpec.alpha;
  switch (mDemoStep) {
    case 1:
      mDemoTimer += dt;
      if (mDemoTimer >= 0.5) {
        mDemoTimer = 0;
        mDemoStep = 3;
      }
      break;
    case 3: {
      mDemoTimer += dt;
      const LS50::TVec2 at = mHandPos[mMelody[mDemoIndex]];
      mHand->mSpec.matrix.SetPosition(PianoParts::Lerp(at, at + LS50::TVec2(0, 30), 0.35, mDemoTimer));
      hand = std::min(1.0f, hand + 0.025f);
      if (mDemoTimer >= 0.35) {
        mDemoTimer = 0;
        PlayDemoNote(mDemoIndex);
        if (++mDemoIndex == mSequenceLength) {
          mDemoIndex = 0;
          mDemoStep = 4;
        }
      }
      break;
    }
    case 6:
    case 4:
      if (hand - 0.025f <= 0) {
        hand = 0;
        mDemoStep = mDemoStep == 6 ? 0 : 2;
      } else {
        hand -= 0.025f;
      }
      break;
    case 0:
    case 2:
      mDemoTimer += dt;
      if (mDemoTimer >= 0.5) {
        if (mDemoStep == 2) {
          bDemoRunning = false;
          bInputEnabled = true;
        }
        ReleaseKey(mDemoKey);
        // ReleaseKey restores only the look of the key. This flag makes OnTimer clear bKeyDown,
        // which would otherwise block the player's clicks.
        bReleaseKey = true;
        mKeys[mDemoKey].mBubble->mSpec.alpha = 0;
        mDemoTimer = 0;
        mDemoStep = mDemoStep == 2 ? 7 : 3;
      }
      break;
    default:
      break;
  }
}

// States 0 to 2 rest. A move runs 5 (grow from 0.8 to 1), 3 or 4 (slide), 6 (shrink back), then
// rests in 1 or 2. The first slide covers 413 to 576, 163 units at 150 a second, so about 1.1 s,
// with 0.2 s of scaling at each end.
void TNewPiano_Puzzle::StepMarker(float dt) {
  switch (mMarkerState) {
    case 0:
    case 1:
    case 2:
      mMarkerPos.x = kMarkerX[mMarkerState];
      mMarkerScale = 0.8f;
      break;
    case 5:
      mMarkerScale += dt;
      if (mMarkerScale > 1) {
        mMarkerScale = 1;
        mMarkerState = mSequenceLength == 5 ? 3 : 4;
      }
      break;
    case 3:
    case 4: {
      const float end = kMarkerX[mMarkerState == 3 ? 1 : 2];
      mMarkerPos.x += 150 * dt;
      if (mMarkerPos.x > end) {
        mMarkerPos.x = end;
        mMarkerState = 6;
      }
      break;
    }
    case 6:
      mMarkerScale -= dt;
      if (mMarkerScale < 0.8f) {
        mMarkerScale = 0.8f;
        mMarkerState = mSequenceLength == 5 ? 1 : 2;
      }
      break;
    default:
      break;
  }
  mMarker->mSpec.matrix = LS50::TMat3();
  mMarker->mSpec.matrix.Scale(mMarkerScale);
  mMarker->mSpec.matrix.SetPosition(LS50::TVec2(mMarkerPos.x, mMarkerPos.y));
}

bool TNewPiano_Puzzle::OnTimer() {
  const float dt = FrameSeconds();
  FadeFloatBubbles();
  // A release is just a request until the key has been down for over 0.2 s, so even a quick click
  // shows the pressed key.
  if (bReleaseKey && mPressTime > 0.2) {
    bKeyDown = bReleaseKey = false;
    mPressTime = 0;
    ReleaseKey(mPressedKey);
    mKeys[mPressedKey].mBubble->mSpec.alpha = 0;
  }
  if (bKeyDown) {
    mPressTime += dt;
    float& alpha = mKeys[mPressedKey].mBubble->mSpec.alpha;
    alpha = (mPressTime < 0.2 && !bWrongNote) ? std::min(1.0f, alpha + 0.05f) : 1.0f;
    // Lets go of a key held too long, even when no mouse release arrives.
    if (mPressTime > 1.5) {
      ReleaseKey(mPressedKey);
      bReleaseKey = bKeyDown = false;
      mPressTime = 0;
    }
  } else {
    for (sNewPianoKey& key : mKeys) key.mBubble->mSpec.alpha = 0;
  }
  if (bDemoRunning) StepDemo(dt);
  if (bWrongNote) {
    SetBubbleWrong(mPressedKey, true);
    // The timer is shared with the finished stage below. The two cannot overlap, because either
    // one shuts input until the next demonstration has ended.
    mFeedbackTimer += dt;
    if (mFeedbackTimer > 0.5) {
      mFeedbackTimer = 0;
      bInputEnabled = false;
      // Mends a demonstration starting over a won piano (a skip during this delay).
      bDemoRunning = !bWon;
      mDemoStep = 1;
      bWrongNote = false;
      SetBubbleWrong(mPressedKey, false);
      for (int k = 0; k < PianoParts::kKeys; ++k) ReleaseKey(k);
    }
  }
  if (bStageDone) {
    mFeedbackTimer += dt;
    if (mFeedbackTimer > 0.5) {
      mFeedbackTimer = 0;
      for (int k = 0; k < PianoParts::kKeys; ++k) ReleaseKey(k);
      bInputEnabled = false;
      if (!bWon) {
        bDemoRunning = true;
        mDemoStep = 1;
      }
      bStageDone = false;
    }
  }
  if (bWon) mStage.StepDisc(dt);
  mStage.StepRoach(dt, 180);
  StepMarker(dt);
  return true;
}

bool TNewPiano_Puzzle::OnMouseDown(LS50::TPoint p) {
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  if (bWon) {
    // -1: the rectangle, as threshold 0 gives, without drawing the pixel (which fails where no renderer is).
    if (mStage.HitsDisc(p, -1)) TakeDisc();
    return true;
  }
  // bKeyDown also refuses a second key until OnTimer has let go of the first.
  if (bDemoRunning || !bInputEnabled || bKeyDown) return true;
  for (int i = 0; i < PianoParts::kKeys; ++i) {
    const int* r = mKeyRects[i];
    if (p.x < r[0] || p.x >= r[2] || p.y < r[1] || p.y >= r[3]) continue;
    mPressedKey = i;
    bKeyDown = true;
    PressKey(i);
    EnterNote(i);
  }
  return true;
}

bool TNewPiano_Puzzle::OnMouseUp(LS50::TPoint) {
  if (bKeyDown) bReleaseKey = true;
  return true;
}

bool TNewPiano_Puzzle::OnMouseMove(LS50::TPoint p) {
  const int* r = mKeyRects[mPressedKey];
  // Leaving the pressed key's rectangle counts as letting go of it.
  if (bKeyDown && (p.x < r[0] || p.x >= r[2] || p.y < r[1] || p.y >= r[3])) bReleaseKey = true;
  if (bWon) PuzzleKit::SetCursor(mStage.HitsDisc(p, 10) ? PuzzleKit::ECursor::kTake : PuzzleKit::ECursor::kNormal);
  // Mends the display's controls losing their hover (the skip button's glow
  // and text) under a puzzle that swallowed every move.
  return !PuzzleKit::LeaveToDisplay(p);
}

void TNewPiano_Puzzle::TakeDisc() {
  // Winning is saved earlier under its own key; this one waits for the disc to be taken.
  PuzzleKit::SetState(*this, "g.newpiano_puzzle.state", "solved");
  Close();
}

// Brings the piano to its won state but does not close it: the disc must still be clicked. Marker
// state 2 makes the next StepMarker put the marker at the last place without a slide.
void TNewPiano_Puzzle::Skip() {
  bWon = true;
  mStage.ShowDisc();
  PianoParts::SetWon(*this, kPrefix);
  bDemoRunning = bInputEnabled = false;
  PlayPuzzleSound("piano_disk_out");
  mMarkerState = 2;
}
