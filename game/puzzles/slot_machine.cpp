/*
 * Builds the slot machine's sprites, restores its saved state and then plays one animation at a
 * time. Mouse clicks are matched to sprites or rectangles and passed on to methods that either
 * change the state at once or set bAnimating with a kind and a zeroed clock. OnTimer plays that
 * kind to its end, and OnMouseDown ignores clicks until then. UpdateDrums derives the pictures of
 * the sevens from the drum frames and the sticker offsets. A finished spin goes through CheckWin
 * to the cheese drop, and after TakePrize the next tick marks the puzzle solved and closes it.
 * Init has to run first, since it creates the sprites the handlers use.
 */
#include "puzzles/slot_machine.h"

#include <cstdlib>

#include "widgets/overlay_cursor.h"
#include "core/services/platform.h"
#include "gui/gui.h"
#include "gui/inventory.h"
#include "base/game_elements.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_messages.h"
#include "render/draw_spec.h"

using LS50::str;
using LS50::TVec2;

namespace {

// All multiples of 3, like the frames drawn in ClickCaseButton. A button press moves a drum three
// frames, so from such a start the stop frames 0 and 6 can be reached.
const int kDefaultFrames[TAvtomat::kDrums] = {9, 15, 3};
const TVec2 kUpPos[3] = {TVec2(484, 112), TVec2(605, 113), TVec2(745, 118)};
const TVec2 kDownPos[3] = {TVec2(489, 368), TVec2(602, 381), TVec2(724, 396)};
const TVec2 kDrumPos[3] = {TVec2(459, 163), TVec2(581, 167), TVec2(716, 169)};
const TVec2 kSevenPos[3] = {TVec2(467, 164), TVec2(591, 167), TVec2(727, 170)};
const TVec2 kLoosePos[3] = {TVec2(272, 105), TVec2(841, 532), TVec2(873, 85)};
const TVec2 kCheeseOut(561, 518), kCheeseIn(581, 442);
// The earliest second of a spin at which each drum may come to rest. It still turns on from there
// to its entry in kStopFrame.
const float kStopTime[3] = {2, 2.5f, 3};
const int kStopFrame[3] = {0, 6, 0};

LS50::TSpritePtr Plain(const LS50::TSpritePtr& root, int layer, const str& key, TVec2 at) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(key));
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.matrix.SetPosition(at);
  root->AddChild(sprite, false);
  return sprite;
}

LS50::TAnimatedSpritePtr Animated(const LS50::TSpritePtr& root, int layer, const str& key, TVec2 at) {
  LS50::TAnimatedSpritePtr sprite = LS50::TAnimatedSprite::Create(layer);
  sprite->SetTexture(TResourceManager::Instance()->GetAnimation(key));
  // Frames drawn from their top-left corner, not their own offsets: the hit
  // rectangle knows no offsets, so clicks on the handle would miss it.
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  sprite->mSpec.matrix.SetPosition(at);
  root->AddChild(sprite, false);
  return sprite;
}

// Left and top edges count as inside, right and bottom edges do not.
bool In(const LS50::TRect& r, LS50::TPoint p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

// A whole number of the text, or fallback when it is none.
int ToInt(const str& text, int fallback) {
  const char* s = text.c_str();
  char* end = nullptr;
  const long value = std::strtol(s, &end, 10);
  // Refuses text without digits and text with anything after the number: "12" gives 12, while
  // "12x" gives the fallback.
  return end == s || *end != 0 ? fallback : int(value);
}

}  // namespace

const LS50::TRect TAvtomat::mDrumWindows[TAvtomat::kDrums] = {
    LS50::TRect(460, 230, 520, 310), LS50::TRect(590, 240, 650, 320), LS50::TRect(730, 250, 790, 330)};

// The offsets are listed by sticker, not by drum. A seven shows its frame 0 when its offset equals
// its drum's frame, and the drums rest at 0, 6 and 0, so one sticker needs 6 and the other two
// need 0. The three rows let any of the stickers be the one with 6.
bool TAvtomat::IsWinningOffsets(const int offsets[kDrums]) {
  const int wins[3][3] = {{6, 0, 0}, {0, 6, 0}, {0, 0, 6}};
  for (const auto& win : wins)
    if (offsets[0] == win[0] && offsets[1] == win[1] && offsets[2] == win[2]) return true;
  return false;
}

TAvtomat::TAvtomat() = default;
TAvtomat::~TAvtomat() = default;

// A key never saved yields the drum's default frame, while unreadable text becomes -1 and is
// refused. On failure the drums before the bad one are already overwritten, so the caller must set
// all three again.
bool TAvtomat::ReadDrumFrames() {
  for (int d = 0; d < kDrums; ++d) {
    const str key = str::Printf("avtomat.current_baraban_frame_%d", d);
    const int frame = ToInt(GetState(key, str::Printf("%d", kDefaultFrames[d])), -1);
    if (frame < 0 || frame >= kFrames) return false;
    mDrumFrame[d] = frame;
  }
  return true;
}

void TAvtomat::SetSkipFor(bool available) { SetFrameSettings(available ? "automat_puzzle" : "", available); }

void TAvtomat::Init() {
  const LS50::TSpritePtr& root = GetRoot();
  mOpenBg = Plain(root, 0, "avtomat.bg_open.tex", TVec2(0, 0));
  mClosedBg = Plain(root, 1, "avtomat.bg_closed.tex", TVec2(0, 0));
  mOpenCover = Plain(root, 4, "avtomat.cover_open.tex", TVec2(459, 0));
  mClosedCover = Plain(root, 10, "avtomat.cover_closed.tex", TVec2(433, 85));
  mHandle = Animated(root, 11, "avtomat.handle.ani", TVec2(826, 134));
  for (int n = 0; n < kDrums; ++n) {
    mUp[n] = Plain(root, 5, str::Printf("avtomat.button_%iu.tex", n + 1), kUpPos[n]);
    mUpGlow[n] = Plain(root, 6, str::Printf("avtomat.button_%iua.tex", n + 1), kUpPos[n]);
    mDown[n] = Plain(root, 5, str::Printf("avtomat.button_%id.tex", n + 1), kDownPos[n]);
    mDownGlow[n] = Plain(root, 6, str::Printf("avtomat.button_%ida.tex", n + 1), kDownPos[n]);
    mUpGlow[n]->SetVisible(false);
    mDownGlow[n]->SetVisible(false);
  }
  mCaseButton = Plain(root, 13, "avtomat.button.tex", TVec2(582, 451));
  mCaseGlow = Plain(root, 14, "avtomat.button_a.tex", TVec2(582, 451));
  mCaseGlow->mSpec.blendMode = 2;
  mCaseGlow->SetVisible(false);
  mCheese = Plain(root, 11, "avtomat.cheese.tex", kCheeseIn);
  mCheeseCover = Plain(root, 12, "avtomat.cheese_cover.tex", TVec2(506, 430));
  mCoin = Plain(root, 11, "avtomat.coin.tex", TVec2(452, 499));
  mCoin->SetVisible(false);
  mCoinCover = Plain(root, 12, "avtomat.coin_cover.tex", TVec2(473, 471));
  for (int n = 0; n < kDrums; ++n) mDrums[n] = Animated(root, 2, str::Printf("avtomat.baraban_%d.tex", n + 1), kDrumPos[n]);
  // Each sticker owns one hidden seven for every drum, so sticking it somewhere only means showing
  // the right one.
  for (sAvtomatSticker& sticker : mStickers)
    for (int n = 0; n < kDrums; ++n) {
      sticker.mSevens[n] = Animated(root, 2, str::Printf("avtomat.seven_%d.tex", n + 1), kSevenPos[n]);
      sticker.mSevens[n]->SetFrame(0);
      sticker.mSevens[n]->SetVisible(false);
    }
  for (int s = 0; s < kDrums; ++s) mLoose[s] = Plain(root, 5, str::Printf("avtomat.sticker_%i.tex", s), kLoosePos[s]);

  // The drum frames must be settled before the stickers are restored below, because the frame of a
  // seven is worked out from its drum's frame.
  if (!ReadDrumFrames()) {
    LS50::Trace("avtomat: a saved drum frame is not 0 to 17; the drums start from their first frames");
    for (int d = 0; d < kDrums; ++d) mDrumFrame[d] = kDefaultFrames[d];
  }
  for (int d = 0; d < kDrums; ++d) mDrums[d]->SetFrame(mDrumFrame[d]);
  for (int s = 0; s < kDrums; ++s) {
    sAvtomatSticker& sticker = mStickers[s];
    sticker.bStuck = false;
    sticker.mOffset = -1;
    sticker.mItem = str::Printf("item.bo2_sticker_%d", s);
    bStickerTaken[s] = GetState(str::Printf("avtomat_sticker_%i", s), "") == "true";
    if (!bStickerTaken[s]) continue;
    mLoose[s]->SetVisible(false);
    // -1 means taken but not on a drum. Unreadable text becomes -2 instead, so it reaches the
    // trace below rather than passing as that normal case.
    const int v = ToInt(GetState(str::Printf("avtomat.7_sticked_offset_%i", s), "-1"), -2);
    if (v == -1) continue;
    if (v < 0 || v >= kDrums * kFrames) {
      LS50::Trace(str::Printf("avtomat: sticker %d has no drum and frame in its saved offset; it is not on a drum", s));
      continue;
    }
    sticker.bStuck = true;
    // Undoes the packing done in ClickDrumWindow: a saved 24 gives drum 24 / 18 = 1 and frame 24 %
    // 18 = 6.
    sticker.mDrum = v / kFrames;
    sticker.mOffset = v % kFrames;
    sticker.mSevens[sticker.mDrum]->SetVisible(true);
    // With the drum at 9 and the offset at 6 the seven shows frame (9 - 6 + 18) % 18 = 3. The
    // added 18 keeps the result from going negative when the offset is the larger.
    sticker.mSevens[sticker.mDrum]->SetFrame(SevenFrame(mDrumFrame[sticker.mDrum], sticker.mOffset));
  }
  bCaseOpen = GetState("avtomat_case_open", "") == "true";
  if (bCaseOpen) {
    mClosedCover->SetVisible(false);
    mClosedBg->SetVisible(false);
  } else {
    // Sticker 0 lies behind the case, so it must not show while the case is shut.
    mLoose[0]->SetVisible(false);
  }
  bCoinPaid = GetState("avtomat_coin_paid", "") == "true";
  bAnimating = false;
  bWon = GetState("avtomat.win", "") == "true";
  if (bWon) mCheese->mSpec.matrix.SetPosition(kCheeseOut);
  bPrizeTaken = false;
  TGui* gui = TGameElements::Instance()->mGui;
  // Skipping is offered only once the coin is paid or is in the inventory. ClickCoinSlot turns it
  // on as well when the coin is paid.
  SetSkipFor(bCoinPaid || (gui && gui->IsItemInInventory("item.coin")));
  FrameSeconds();
}

void TAvtomat::UpdateDrums() {
  for (int d = 0; d < kDrums; ++d) {
    mDrums[d]->SetFrame(mDrumFrame[d] % kFrames);
    // Here d counts stickers, not drums; one loop serves both because there are three of each.
    const sAvtomatSticker& sticker = mStickers[d];
    if (!sticker.bStuck) continue;
    // The hidden sevens are set along with the shown one, so whichever is visible always matches
    // its drum.
    for (int e = 0; e < kDrums; ++e) sticker.mSevens[e]->SetFrame(SevenFrame(mDrumFrame[e] % kFrames, sticker.mOffset));
  }
}

void TAvtomat::SaveState() {
  // Reduced: a drum step under way leaves the frame above 17, which the
  // next opening would refuse as no frame of the drum.
  for (int d = 0; d < kDrums; ++d)
    SetStateSilent(str::Printf("avtomat.current_baraban_frame_%d", d), str::Printf("%i", mDrumFrame[d] % kFrames));
  SetState("avtomat.puzzle.closed", "true");
}

void TAvtomat::Skip() {
  // The hand is emptied before the coin and stickers leave the inventory, so the cursor does not
  // go on carrying an item that has been removed.
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->ClearHand();
  if (TGui* gui = TGameElements::Instance()->mGui) {
    if (gui->IsItemInInventory("item.coin")) gui->RemoveObjectFromInventory("item.coin");
    for (const sAvtomatSticker& sticker : mStickers)
      if (gui->IsItemInInventory(sticker.mItem)) gui->RemoveObjectFromInventory(sticker.mItem);
  }
  SetState("avtomat.solved", "true");
  Close();
}

// A sticker with offset -1 can match no winning row. The win is saved before the cheese starts to
// fall, so a puzzle closed during the drop reopens as won with the cheese already out; bWon itself
// is set only when the drop ends.
void TAvtomat::CheckWin() {
  const int offsets[kDrums] = {mStickers[0].mOffset, mStickers[1].mOffset, mStickers[2].mOffset};
  if (!IsWinningOffsets(offsets)) return;
  SetState("avtomat.win", "true");
  bAnimating = true;
  mAnimKind = 3;
  mAnimTime = 0;
}

bool TAvtomat::OnTimer() {
  const float dt = FrameSeconds();
  if (bWon) {
    // After the win the puzzle stays open until TakePrize has set the flag.
    if (!bPrizeTaken) return true;
    SetState("avtomat.solved", "true");
    Close();
    return false;
  }
  if (!bAnimating) return true;
  mAnimTime += dt;
  const float t = mAnimTime;
  // Kinds: 0 is a spin, 1 the coin sliding in, 2 a drum step and 3 the cheese dropping. mAnimTime
  // counts seconds since the kind was started.
  switch (mAnimKind) {
    case 0: {
      bool allAtRest = true;
      for (int d = 0; d < kDrums; ++d) {
        mDrumClock[d] += dt;
        // A drum rests only when its time has come and its stop frame is showing. Drum 0 at frame
        // 5 after 2 s still needs 13 frames, about 0.39 s more.
        if (t >= kStopTime[d] && mDrumFrame[d] == kStopFrame[d]) continue;
        allAtRest = false;
        // One frame per 0.03 s, with the remainder kept, so a slow tick catches up: 0.1 s on an
        // empty clock moves three frames and leaves 0.01 s.
        while (mDrumClock[d] >= 0.03f) {
          mDrumClock[d] -= 0.03f;
          mDrumFrame[d] = (mDrumFrame[d] + 1) % kFrames;
          // Without this a long tick could carry the drum past its stop frame and cost it another
          // full turn.
          if (mDrumFrame[d] == kStopFrame[d] && t > kStopTime[d]) break;
        }
      }
      UpdateDrums();
      // allAtRest was gathered before the drums moved, so a drum that arrives in this tick is
      // counted as resting only in the next one.
      if (t >= 3.5f && allAtRest) {
        // Cleared before CheckWin, which sets it again when a win starts the cheese animation.
        bAnimating = false;
        CheckWin();
      }
      break;
    }
    case 1:
      // The slide lasts half a second, so 2 * t is the fraction covered: at 0.25 s the coin is at
      // (463, 500).
      bAnimating = t < 0.5f;
      if (bAnimating)
        mCoin->mSpec.matrix.SetPosition(TVec2(452 * (1 - 2 * t) + 474 * 2 * t, 499 * (1 - 2 * t) + 501 * 2 * t));
      else
        mCoin->SetVisible(false);
      break;
    // A press moves its drum three frames: one in StepDrum, one at 0.05 s and one at 0.1 s. If a
    // single tick passes both times, both additions run in it, so the total stays three.
    case 2:
      if (bStepPending && t >= 0.05f) {
        mDrumFrame[mStepDrum] += mStep;
        bStepPending = false;
      }
      if (t >= 0.1f) {
        mDrumFrame[mStepDrum] += mStep;
        bAnimating = false;
      }
      // The additions may push the frame above 17; it is brought back into 0 to 17 on every tick
      // of the step.
      mDrumFrame[mStepDrum] %= kFrames;
      UpdateDrums();
      break;
    case 3:
      if (t >= 1) {
        bAnimating = false;
        mCheese->mSpec.matrix.SetPosition(kCheeseOut);
        bWon = true;
      } else {
        // A straight blend over one second: at t = 0.5 the cheese is at (571, 480).
        mCheese->mSpec.matrix.SetPosition(TVec2(kCheeseIn.x * (1 - t) + kCheeseOut.x * t, kCheeseIn.y * (1 - t) + kCheeseOut.y * t));
      }
      break;
  }
  return true;
}

bool TAvtomat::Hits(const LS50::TSpritePtr& sprite, LS50::TPoint p) const {
  return sprite && sprite->HitTest(p, GetRoot()->mSpec, 200, -1);
}

bool TAvtomat::OnMouseMove(LS50::TPoint p) {
  if (bWon) return false;
  mCaseGlow->SetVisible(false);
  mCaseGlow->SetVisible(Hits(mCaseButton, p));
  for (int n = 0; n < kDrums; ++n) {
    // Off while the case is shut: a glow lit as it shut stayed lit over a button that cannot be pressed.
    mUpGlow[n]->SetVisible(false);
    mDownGlow[n]->SetVisible(false);
    if (!bCaseOpen) continue;
    mUpGlow[n]->SetVisible(Hits(mUp[n], p));
    mDownGlow[n]->SetVisible(Hits(mDown[n], p));
  }
  return false;
}

void TAvtomat::ShowCase(bool open) {
  mClosedCover->SetVisible(!open);
  mClosedBg->SetVisible(!open);
  mOpenBg->SetVisible(open);
  mOpenCover->SetVisible(open);
  mLoose[0]->SetVisible(open && !bStickerTaken[0]);
}

void TAvtomat::ClickCaseButton() {
  if (bAnimating || bWon) return;
  bCaseOpen = !bCaseOpen;
  ShowCase(bCaseOpen);
  if (bCaseOpen) {
    PlayPuzzleSound("avtomat.case_open");
    LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
    // Opening the case deals new frames, all multiples of 3, or all 0 without a platform. Stuck
    // sevens keep their offsets, and UpdateDrums turns their pictures along with the drums.
    for (int d = 0; d < kDrums; ++d) mDrumFrame[d] = 3 * (platform ? platform->RandRange(0, 5) : 0);
    UpdateDrums();
  } else {
    PlayPuzzleSound("avtomat.case_closed");
  }
}

void TAvtomat::PutInHand(const str& item, const LS50::TSpritePtr& fallback) {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (!cursor) return;
  cursor->ClearHand();
  TGui* gui = TGameElements::Instance()->mGui;
  LS50::TSpritePtr sprite = gui ? gui->GetItemSprite(item) : LS50::TSpritePtr();
  // Mends an empty hand when the bag has no picture for the item: it is
  // carried as the puzzle shows it.
  cursor->SetItemInHand(item, sprite ? sprite : fallback);
}

void TAvtomat::PickSticker(int s) {
  if (bAnimating || bWon || bStickerTaken[s]) return;
  bStickerTaken[s] = true;
  mLoose[s]->SetVisible(false);
  // Added before PutInHand asks the GUI for the item's picture. A sticker carried in the hand also
  // stays in the inventory until it is stuck on a drum.
  if (TGui* gui = TGameElements::Instance()->mGui) gui->AddItemToInventory(mStickers[s].mItem);
  SetStateSilent(str::Printf("avtomat_sticker_%i", s), "true");
  PutInHand(mStickers[s].mItem, mLoose[s]);
}

void TAvtomat::PullHandle() {
  // Spinning needs the case shut, while stepping drums and handling stickers in the windows need
  // it open.
  if (bAnimating || bWon || bCaseOpen) return;
  // A spin does not use the coin up: bCoinPaid stays set, so one coin pays for any number of
  // pulls.
  if (!bCoinPaid) {
    PostPuzzleMessage("avtomat.need_coin");
    return;
  }
  if (mHandle) mHandle->PlayAnimation("main");
  bAnimating = true;
  mAnimKind = 0;
  mAnimTime = 0;
  // Drops the part of a frame left over from the last spin.
  for (float& clock : mDrumClock) clock = 0;
  PlayPuzzleSound("avtomat.game_anim");
}

void TAvtomat::StepDrum(int d, bool up) {
  if (bAnimating || bWon || !bCaseOpen) return;
  bAnimating = true;
  mAnimKind = 2;
  mAnimTime = 0;
  mStepDrum = d;
  // Adding 17 modulo 18 is one frame back. From frame 3 an upward press goes 3, 2, 1, 0 and a
  // downward one 3, 4, 5, 6.
  mStep = up ? 17 : 1;
  bStepPending = true;
  mDrumFrame[d] += mStep;
  PlayPuzzleSound("avtomat.baraban_button");
}

// An empty hand takes off what is stuck at the frame now in the window, and a sticker in hand is
// stuck there. Another item does nothing, since j stays -1.
void TAvtomat::ClickDrumWindow(int i) {
  // Not while a step runs: its frame may be above 17, and such an offset
  // would be saved as a place on the next drum.
  if (bAnimating || bWon || !bCaseOpen || i < 0 || i >= kDrums) return;
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  const str inHand = cursor ? cursor->GetItemInHand() : str();
  int j = -1;
  for (int s = 0; s < kDrums; ++s)
    if (inHand.ByteLength() > 0 && mStickers[s].mItem == inHand) j = s;
  const int frame = mDrumFrame[i] % kFrames;
  TGui* gui = TGameElements::Instance()->mGui;
  if (inHand.ByteLength() == 0) {
    // Several stickers may share a drum and frame. All of them come off and go to the inventory,
    // but PutInHand clears the hand each time, so the last one is the one carried.
    for (int s = 0; s < kDrums; ++s) {
      sAvtomatSticker& sticker = mStickers[s];
      if (!sticker.bStuck || sticker.mDrum != i || sticker.mOffset != frame) continue;
      if (gui) gui->AddItemToInventory(sticker.mItem);
      PutInHand(sticker.mItem, mLoose[s]);
      sticker.bStuck = false;
      sticker.mSevens[i]->SetVisible(false);
      SetStateSilent(str::Printf("avtomat.7_sticked_offset_%i", s), "-1");
    }
    return;
  }
  if (j < 0) return;
  sAvtomatSticker& sticker = mStickers[j];
  // A sticker stuck again would otherwise leave its old seven on the drum.
  if (sticker.bStuck) sticker.mSevens[sticker.mDrum]->SetVisible(false);
  sticker.bStuck = true;
  sticker.mDrum = i;
  sticker.mSevens[i]->SetVisible(true);
  // The offset becomes the drum's present frame, so the difference that picks the seven's picture
  // is 0.
  sticker.mSevens[i]->SetFrame(0);
  sticker.mOffset = frame;
  // The cursor exists here: j is set only for a non-empty hand, and without a cursor the hand
  // counts as empty.
  cursor->ClearHand();
  if (gui) gui->RemoveObjectFromInventory(sticker.mItem);
  PlayPuzzleSound("avtomat.insert");
  // Drum and frame are packed into one number from 0 to 53: drum 1 at frame 6 is saved as 1 * 18 +
  // 6 = 24.
  SetStateSilent(str::Printf("avtomat.7_sticked_offset_%i", j), str::Printf("%i", i * kFrames + frame));
}

bool TAvtomat::ClickCoinSlot() {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  const str inHand = cursor ? cursor->GetItemInHand() : str();
  // Not while another animation runs: the coin's would cut a spin or a
  // drum step short.
  if (inHand.ByteLength() == 0 || bAnimating || bWon) return false;
  if (inHand != "item.coin") {
    PostPuzzleMessage("universal.wrong");
    return true;
  }
  bCoinPaid = true;
  SetState("avtomat_coin_paid", "true");
  cursor->ClearHand();
  if (TGui* gui = TGameElements::Instance()->mGui) gui->RemoveObjectFromInventory("item.coin");
  PlayPuzzleSound("avtomat.coin_paid");
  bAnimating = true;
  mAnimKind = 1;
  mAnimTime = 0;
  mCoin->SetVisible(true);
  SetSkipFor(true);
  return false;
}

// Only raises a flag. Saving the solved state and closing are left to OnTimer, so the puzzle is
// not closed from inside the mouse handler.
void TAvtomat::TakePrize() {
  if (bWon) bPrizeTaken = true;
}

bool TAvtomat::OnMouseDown(LS50::TPoint p) {
  if (bAnimating) return false;
  if (bWon) {
    if (Hits(mCheese, p)) TakePrize();
    return bPrizeTaken;
  }
  // Handled first, so the checks of bCaseOpen below already see the case as this click left it.
  if (Hits(mCaseGlow, p)) ClickCaseButton();
  for (int s = 0; s < kDrums; ++s)
    if (!bStickerTaken[s] && Hits(mLoose[s], p)) PickSticker(s);
  if (!bCaseOpen && Hits(mHandle, p)) PullHandle();
  if (bCaseOpen) {
    // One step at a time: a second button hit by the same click would take
    // over the running step and leave the first drum's frame above 17.
    for (int d = 0; d < kDrums && !bAnimating; ++d) {
      if (Hits(mUpGlow[d], p))
        StepDrum(d, true);
      else if (Hits(mDownGlow[d], p))
        StepDrum(d, false);
    }
    for (int i = 0; i < kDrums; ++i)
      if (In(mDrumWindows[i], p)) ClickDrumWindow(i);
  }
  // Unlike In, this leaves out the left and top edges and takes in the right and bottom ones. The
  // slot works with the case open or shut, and a coin that is accepted still ends in false.
  if (p.x > 456 && p.x <= 482 && p.y > 484 && p.y <= 530 && ClickCoinSlot()) return true;
  return false;
}
