/*
 * Runs a code lock of three pictures, each split into a left and a right half that roll
 * separately. A click advances a half's value at once through ClickCell, while OnTimer shows the
 * blur and swaps the picture later. CheckCode compares the values with the code and sets bSolved,
 * which starts the timed opening in OnTimer that records the win and closes. Cells count across
 * the halves: cell 2k is the left half of place k and 2k + 1 the right.
 */
#include "puzzles/case_puzzle.h"

#include <cmath>

#include "base/script_messages.h"
#include "core/base/clock.h"
#include "core/base/random.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/draw_spec.h"

namespace {

// Pictures of the right halves. Index i here and in kSet1Keys must belong to the same picture,
// because IsCode asks both halves for the same number.
const char* const kSet2Keys[TCasePuzzle::kPictures] = {"case_puzzle.a2.tex", "case_puzzle.c2.tex", "case_puzzle.c4.tex",
                                                       "case_puzzle.m2.tex", "case_puzzle.s2.tex", "case_puzzle.s4.tex",
                                                       "case_puzzle.t2.tex", "case_puzzle.w2.tex"};
const char* const kSet1Keys[TCasePuzzle::kPictures] = {"case_puzzle.a1.tex", "case_puzzle.c1.tex", "case_puzzle.c3.tex",
                                                       "case_puzzle.m1.tex", "case_puzzle.s1.tex", "case_puzzle.s3.tex",
                                                       "case_puzzle.t1.tex", "case_puzzle.w1.tex"};
const int kHalfX[TCasePuzzle::kCells] = {349, 428, 546, 627, 744, 825};
const int kBlurX[TCasePuzzle::kCells] = {341, 422, 539, 619, 738, 817};

struct TFixed {
  const char* key;
  int layer;
  float x, y;
};
// Background, cover, lock open, lock slider, lock closed, letters blur.
const TFixed kFixed[6] = {{"case_puzzle.bg.tex", 0, 0, 0},          {"case_puzzle.cover.tex", 4, 337, 135},
                          {"case_puzzle.lock_off.tex", 5, 116, 118},   {"case_puzzle.lock_slider.tex", 6, 901, 407},
                          {"case_puzzle.locked.tex", 6, 118, 113},     {"case_puzzle.letters_blur.tex", 3, 337, 135}};

LS50::TSpritePtr Fixed(const TFixed& f, const LS50::TSpritePtr& root) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(f.layer, TResourceManager::Instance()->GetTexture(f.key));
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.matrix.SetPosition(LS50::TVec2(f.x, f.y));
  root->AddChild(sprite, false);
  return sprite;
}

}  // namespace

// Picture index wanted at each place, for both halves: place 0 needs index 1, the keys ending in
// c1 and c2.
const int TCasePuzzle::kCode[kPlaces] = {1, 0, 6};

LS50::TPoint TCasePuzzle::CellPosition(int cell) { return LS50::TPoint(kHalfX[cell], 386); }

bool TCasePuzzle::IsCode(const int left[kPlaces], const int right[kPlaces]) {
  for (int k = 0; k < kPlaces; ++k)
    if (left[k] != kCode[k] || right[k] != kCode[k]) return false;
  return true;
}

TCasePuzzle::TCasePuzzle() = default;
TCasePuzzle::~TCasePuzzle() = default;

void TCasePuzzle::Init() {
  bHintFound = GetState("case_puzzle.hint_found", "not_found") == "found";
  // The order has to match kFixed, here and in RefreshTextures, or sprites would get each other's
  // texture and position.
  LS50::TSpritePtr* fixed[6] = {&mBackground, &mCover, &mLockOpen, &mLockSlider, &mLockClosed, &mLettersBlur};
  for (int f = 0; f < 6; ++f) *fixed[f] = Fixed(kFixed[f], GetRoot());
  mLockOpen->SetVisible(false);
  mLettersBlur->SetVisible(false);
  TResourceManager* resources = TResourceManager::Instance();
  for (int c = 0; c < kCells; ++c) {
    mBlurs[c] = Fixed({"", 3, float(kBlurX[c]), 340}, GetRoot());
    SetSpriteTexture(mBlurs[c], LS50::str::Printf("case_puzzle.move_blur_cell%d.tex", c + 1));
    mBlurs[c]->mSpec.alpha = 0;
    bRolling[c] = bSwitched[c] = false;
    mRollTime[c] = 0;
  }
  for (int i = 0; i < kPictures; ++i) mSet1[i] = resources->GetTexture(kSet1Keys[i]);
  for (int i = 0; i < kPictures; ++i) mSet2[i] = resources->GetTexture(kSet2Keys[i]);
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  const unsigned t = clock ? unsigned(clock->GetTime()) : 0;
  LS50::TRandom random;
  random.Seed(t);
  for (int k = 0; k < kPlaces; ++k) {
    // Scaled by 8 to give an index into the kPictures textures; a change in the number of pictures
    // must be carried over here and below.
    mLeft[k] = int(random.RandomDouble() * 8);
    random.Seed(t * unsigned(k));
    mRight[k] = int(random.RandomDouble() * 8);
    random.Seed(t * unsigned(mRight[k]) * unsigned(k));
    for (int c : {2 * k, 2 * k + 1}) {
      Half(c) = Fixed({"", 1, float(kHalfX[c]), 386}, GetRoot());
      SetHalfPicture(c);
    }
  }
  // Help is offered once the hint has been found, the same condition under which CheckCode accepts
  // the code.
  SetFrameSettings("suitcase", bHintFound);
  mOpenTime = 0;
  bSolved = false;
}

void TCasePuzzle::SetHalfPicture(int cell) {
  // Odd cells are right halves and use the second set: cell 3 shows mSet2[mRight[1]].
  Half(cell)->SetTexture(cell % 2 ? mSet2[mRight[cell / 2]] : mSet1[mLeft[cell / 2]]);
}

void TCasePuzzle::RefreshTextures() {
  // A display change before Init found no halves to set: a null call.
  if (!mBackground) return;
  LS50::TSpritePtr* fixed[6] = {&mBackground, &mCover, &mLockOpen, &mLockSlider, &mLockClosed, &mLettersBlur};
  for (int f = 0; f < 6; ++f) SetSpriteTexture(*fixed[f], kFixed[f].key);
  for (int c = 0; c < kCells; ++c) SetSpriteTexture(mBlurs[c], LS50::str::Printf("case_puzzle.move_blur_cell%d.tex", c + 1));
  for (int c = 0; c < kCells; ++c) SetHalfPicture(c);
}

bool TCasePuzzle::OnMouseDown(LS50::TPoint p) {
  // Without the hint the halves still turn, but CheckCode will not accept any setting.
  if (!bHintFound) {
    PostOverlayMessage("ch1.bg30.message.case_no_code", 6.0);
  }
  if (bSolved) return false;
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1, 1, 0);
  for (int k = 0; k < kPlaces; ++k) {
    // A half that is still rolling ignores clicks until its roll ends.
    if (mLeftHalves[k]->HitTest(p, plain, -1, -1) && !bRolling[2 * k])
      ClickCell(2 * k);
    else if (mRightHalves[k]->HitTest(p, plain, -1, -1) && !bRolling[2 * k + 1])
      ClickCell(2 * k + 1);
  }
  // Any click tests the code, also one beside the halves while it shows.
  CheckCode();
  return false;
}

void TCasePuzzle::ClickCell(int cell) {
  if (bSolved || bRolling[cell]) return;
  int& value = cell % 2 ? mRight[cell / 2] : mLeft[cell / 2];
  // The value changes now and the picture follows at mid-roll, so the right code can be accepted
  // while the last half is still moving. After index 7 it returns to 0.
  value = (value + 1) % kPictures;
  bRolling[cell] = true;
  bSwitched[cell] = false;
  PlayPuzzleSound("case_puzzle_rotate");
  CheckCode();
}

// The bSolved test makes repeated calls harmless: ClickCell and OnMouseDown can both come here for
// one click, and the sound plays once.
void TCasePuzzle::CheckCode() {
  if (bSolved || !bHintFound || !IsCode(mLeft, mRight)) return;
  PlayPuzzleSound("case_puzzle_win");
  bSolved = true;
}

// Leaves the halves as they are and needs no hint; setting bSolved lets OnTimer play the usual
// opening.
void TCasePuzzle::Skip() {
  PlayPuzzleSound("case_puzzle_win");
  bSolved = true;
}

// Covers a puzzle left during the opening, before OnTimer has recorded the win.
void TCasePuzzle::SaveState() {
  if (bSolved) SetState("case_puzzle.state", "win");
}

bool TCasePuzzle::OnTimer() {
  const float seconds = FrameSeconds();
  for (int c = 0; c < kCells; ++c) {
    if (!bRolling[c]) continue;
    mRollTime[c] += seconds;
    // The picture is swapped once per roll, at about the moment when the blur is strongest.
    if (mRollTime[c] > 0.25f && !bSwitched[c]) {
      bSwitched[c] = true;
      SetHalfPicture(c);
    }
    if (mRollTime[c] > 0.5f) {
      mRollTime[c] = 0;
      bRolling[c] = false;
    }
    // Half a sine wave over the 0.5 s roll: 0 at the start, 1 at 0.25 s and 0 again at the end.
    // Resetting the time above leaves the blur fully clear.
    mBlurs[c]->mSpec.alpha = std::sin(mRollTime[c] * 2 * 3.14159265f);
  }
  if (!bSolved) return true;
  mOpenTime += seconds;
  // After half a second's wait the slider moves down 30 units in the next half second; at 0.75 s
  // it stands at 422.
  if (mOpenTime > 0.5f && mOpenTime <= 1.0f)
    mLockSlider->mSpec.matrix.SetPosition(LS50::TVec2(901, 407 + (mOpenTime - 0.5f) * 60));
  if (mOpenTime > 1.0f) {
    // Sets the exact end position, since the last tick of the slide may fall short of 437. The
    // open lock then shows for another second before the close.
    mLockSlider->mSpec.matrix.SetPosition(LS50::TVec2(901, 437));
    mLockOpen->SetVisible(true);
    mLockClosed->SetVisible(false);
  }
  if (mOpenTime > 2.0f) {
    // Recorded once: a tick after the close (before the host finishes) would
    // run the scene's triggers again.
    if (!bRecorded) SetState("case_puzzle.state", "win");
    bRecorded = true;
    Close();
    return false;
  }
  return true;
}
