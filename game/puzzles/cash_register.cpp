/*
 * Runs a puzzle in which toggled keys form a figure and a handle opens a drawer. Clicks only start
 * an action, and OnTimer carries it on frame by frame: a press turns into a toggle, then the plate
 * slides down, changes its figure and slides up. The flags bPressPending, bBusy and bOpen decide
 * which stage runs and which clicks are refused, and the stages share one clock, mAnimTime. Global
 * states hold the keys, the drawer and the taken items, and Init rebuilds the scene from them.
 */
#include "puzzles/cash_register.h"

#include <algorithm>
#include <cstdlib>

#include "widgets/overlay_cursor.h"
#include "core/base/clock.h"
#include "gui/gui.h"
#include "base/game_elements.h"
#include "media/resource_manager.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_kit.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_messages.h"
#include "render/draw_spec.h"

using LS50::str;
using LS50::TVec2;

namespace {

const int kKeyX[3][3] = {{482, 482, 483}, {619, 619, 620}, {752, 753, 754}};  // [column][row]
const int kKeyY[3] = {286, 344, 398};
// Offsets from the plate's own position, not screen points: the squares and bars are children of
// mPlate and travel with it.
const float kSquareX[3] = {-20, 0, 20}, kSquareY[3] = {-17, 3, 24};
const float kRowBarX[2] = {-10, 11}, kRowBarY[3] = {-14, 7, 27};
const float kColumnBarX[3] = {-20, 1, 20}, kColumnBarY[2] = {-4, 17};
const TVec2 kBoxClosed(628, 470), kBoxOpen(674, 596);
const TVec2 kGearClosed(504, 340), kGearOpen(550, 537);
const TVec2 kRubyClosed(668, 333), kRubyOpen(714, 530);
const char kGearItem[] = "item.missing_gear.grobj", kRubyItem[] = "item.ruby.grobj";

// Linear move, with the elapsed share held to 0..1 so that a late frame cannot overshoot. From y
// 155 to 235 in 0.1 s, 0.05 s gives 195. The duration must not be 0, as it is the divisor.
TVec2 MoveBetween(TVec2 from, TVec2 to, float duration, float elapsed) {
  const float c = std::min(1.0f, std::max(0.0f, elapsed / duration));
  return TVec2(from.x + (to.x - from.x) * c, from.y + (to.y - from.y) * c);
}

// Writes only the two diagonal cells, so a position set earlier by Place survives.
void ScaleSprite(const LS50::TSpritePtr& sprite, float scale) {
  sprite->mSpec.matrix(0, 0) = scale;
  sprite->mSpec.matrix(1, 1) = scale;
}

void Place(const LS50::TSpritePtr& sprite, TVec2 at) {
  sprite->mSpec.matrix.SetPosition(at);
  sprite->mSpec.matrix(2, 2) = 1;
}

// Left, top, right, bottom, in the order InRect takes them.
const int kClosePlate[4] = {469, 619, 669, 699};

// The left and top edges are outside and the right and bottom edges inside, so two rectangles
// sharing an edge never both claim a point.
bool InRect(LS50::TPoint p, int left, int top, int right, int bottom) {
  return p.x > left && p.x <= right && p.y > top && p.y <= bottom;
}

}  // namespace

// Indices are [column][row]. Seven of nine keys down leaves two up, and the test names those two:
// the top and bottom of the middle column. Together this admits exactly one figure, so no other
// key has to be checked.
bool TCashRegister_Puzzle::IsOpeningPattern(const bool pressed[kSize][kSize]) {
  int n = 0;
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) n += pressed[i][j];
  return n == 7 && !pressed[1][0] && !pressed[1][2];
}

void TCashRegister_Puzzle::Pattern(const bool pressed[kSize][kSize], bool rowBars[2][kSize],
                                   bool columnBars[kSize][2]) {
  // The bars are only ever switched on below, and RefreshPattern passes uninitialised arrays, so
  // all must be cleared first.
  for (int m = 0; m < 2; ++m)
    for (int k = 0; k < kSize; ++k) rowBars[m][k] = columnBars[k][m] = false;
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) {
      if (!pressed[i][j]) continue;
      // Each joined pair is met twice, once from either key, and the smaller index makes both
      // meetings name the same bar. Keys (0,1) and (1,1) down give rowBars[0][1] both times.
      for (int k = 0; k < kSize; ++k) {
        if (std::abs(i - k) == 1 && pressed[k][j]) rowBars[std::min(i, k)][j] = true;
        if (std::abs(j - k) == 1 && pressed[i][k]) columnBars[i][std::min(j, k)] = true;
      }
    }
}

LS50::TPoint TCashRegister_Puzzle::KeyPosition(int column, int row) {
  return LS50::TPoint(kKeyX[column][row], kKeyY[row]);
}

TCashRegister_Puzzle::TCashRegister_Puzzle() = default;
TCashRegister_Puzzle::~TCashRegister_Puzzle() = default;

LS50::TSpritePtr TCashRegister_Puzzle::Add(int layer, const str& key, TVec2 at, const LS50::TSpritePtr& parent) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(key));
  Place(sprite, at);
  parent->AddChild(sprite, false);
  return sprite;
}

// The flag is kept even when there is no host or frame, because OnTimer reads it to know whether
// skipping still has to be turned off.
void TCashRegister_Puzzle::SetSkip(bool enabled) {
  bSkipEnabled = enabled;
  if (TPuzzle_Frame* frame = GetHost() ? GetHost()->GetFrame() : nullptr) frame->SetSkipEnabled(enabled);
}

void TCashRegister_Puzzle::Init() {
  mPressTime = 0;
  bPressPending = false;
  mAnimTime = 0;
  mPlateSlideTime = 0.1f;
  bOpen = bBusy = bPlateOut = bPlateIn = bPlateWait = false;
  bFirstRun = GetState("cashregister_puzzle.first_run.state", "true") == "true";
  // Any stored value other than "not_placed" counts as placed, here and for the second key.
  bKey1Placed = GetState("cashregister_puzzle.placed.state", "not_placed") != "not_placed";
  bKey2Placed = GetState("cashregister_puzzle.placed2.state", "not_placed") != "not_placed";
  bOpened = GetState("cashregister_puzzle.open.state", "false") == "true";
  // A drawer opened on an earlier visit starts both open and busy: OnMouseDown then offers only
  // the items, and OnTimer returns without playing the move again.
  bOpen = bBusy = bOpened;
  // The help name first, then the skip setting (the frame passes both on);
  // no help until both keys are in.
  SetFrameSettings(bKey1Placed && bKey2Placed ? "cashreg" : "", bKey1Placed && bKey2Placed && !bOpened);
  bSkipEnabled = bKey1Placed && bKey2Placed && !bOpened;

  const LS50::TSpritePtr& root = GetRoot();
  mBackground = Add(8, "cashregister_puzzle.bg.tex", TVec2(512, 384), root);
  mBox = Add(10, "cashregister_puzzle.box.tex", bOpened ? kBoxOpen : kBoxClosed, root);
  if (!bOpened) ScaleSprite(mBox, 0.76f);
  mBoxCover = Add(15, "cashregister_puzzle.box_cover.tex", TVec2(568, 321), root);
  mHandle = LS50::TAnimatedSprite::Create(14);
  mHandle->SetTexture(TResourceManager::Instance()->GetAnimation("cashregister_puzzle.handle.tex"));
  // Frames are drawn from their top-left corner: the hit rectangle agrees.
  mHandle->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  Place(mHandle, TVec2(816, 155));
  root->AddChild(mHandle, false);
  mHandleCover = Add(15, "cashregister_puzzle.handle_cover.tex", TVec2(828, 318), root);
  mPlate = Add(13, "cashregister_puzzle.plane.tex", mPlateUp, root);
  mPlateCover = Add(15, "cashregister_puzzle.plane_cover.tex", TVec2(611, 229), root);
  mGlass = Add(14, "cashregister_puzzle.glass.tex", TVec2(611, 150), root);
  mGear = Add(13, "cashregister_puzzle.gear.tex", bOpened ? kGearOpen : kGearClosed, root);
  mRuby = Add(13, "cashregister_puzzle.ruby.tex", bOpened ? TVec2(714, 530) : TVec2(668, 527), root);
  // An item shows at once only if the drawer is already open and the item was not taken before.
  // Otherwise it stays hidden until PullHandle or Skip reveals it.
  mGear->SetVisible(bOpened && GetState(kGearItem, "not found") != "found");
  mRuby->SetVisible(bOpened && GetState(kRubyItem, "not found") != "found");
  if (!bOpened) {
    ScaleSprite(mGear, 0.76f);
    ScaleSprite(mRuby, 0.76f);
  }
  TResourceManager* resources = TResourceManager::Instance();
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) {
      sCashRegisterKey& key = mKeys[i][j];
      // The top row has its own pair of pictures, and the two lower rows share another.
      const int up = j == 0 ? 3 : 5, down = j == 0 ? 1 : 8;
      key.upTexture = resources->GetTexture(str::Printf("cashregister_puzzle.button_%d.tex", up));
      key.downTexture = resources->GetTexture(str::Printf("cashregister_puzzle.button_%d_push.tex", down));
      key.upHoverTexture = resources->GetTexture(str::Printf("cashregister_puzzle.buttonh_%d.tex", up));
      key.downHoverTexture = resources->GetTexture(str::Printf("cashregister_puzzle.buttonh_%d_push.tex", down));
      const TVec2 at{float(kKeyX[i][j]), float(kKeyY[j])};
      key.up = LS50::TSprite::Create(25, key.upTexture);
      key.down = LS50::TSprite::Create(25, key.downTexture);
      Place(key.up, at);
      Place(key.down, at);
      root->AddChild(key.up, false);
      root->AddChild(key.down, false);
      key.pressed = false;
      key.down->SetVisible(false);
    }
  // Picture numbers run along the rows from 1: column 2, row 1 gives 1 + 2 + 3 = 6.
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      mSquares[i][j] = Add(9, str::Printf("cashregister_puzzle.sq_%d.tex", 1 + i + 3 * j),
                           TVec2(kSquareX[i], kSquareY[j]), mPlate);
  for (int m = 0; m < 2; ++m)
    for (int j = 0; j < kSize; ++j)
      mRowBars[m][j] = Add(9, str::Printf("cashregister_puzzle.bl_row_%d_%d.tex", m, j), TVec2(kRowBarX[m], kRowBarY[j]),
                           mPlate);
  for (int i = 0; i < kSize; ++i)
    for (int m = 0; m < 2; ++m)
      mColumnBars[i][m] = Add(9, str::Printf("cashregister_puzzle.bl_col_%d_%d.tex", i, m),
                              TVec2(kColumnBarX[i], kColumnBarY[m]), mPlate);
  // The stored keys are read only from the second visit on. RestoreKeys toggles, so it needs every
  // key up beforehand, as the loop above leaves them.
  if (bFirstRun)
    SetState("cashregister_puzzle.first_run.state", "false");
  else
    RestoreKeys();
  if (bOpened) mHandle->PlayAnimation("open");
  // Must follow RestoreKeys: ToggleKey shows a sprite whether or not the key has been put in, and
  // ShowKey hides both sprites of a missing one.
  ShowKey(mKeys[0][0], bKey1Placed);
  ShowKey(mKeys[2][2], bKey2Placed);
  // The squares and bars were added without regard to the keys, so this comes last, once the
  // pressed flags are final.
  RefreshPattern();
}

void TCashRegister_Puzzle::Start() { FrameSeconds(); }

void TCashRegister_Puzzle::ShowKey(sCashRegisterKey& key, bool shown) {
  key.down->SetVisible(shown && key.pressed);
  key.up->SetVisible(shown && !key.pressed);
}

// Finishes what PressKey began. As PressKey leaves the pressed flag alone, both pick the same two
// sprites; here the new one returns from 0.85 to full size and the flag flips. The references are
// bound before the flip, so they still name the right sprites after it.
void TCashRegister_Puzzle::ToggleKey(sCashRegisterKey& key) {
  LS50::TSpritePtr& from = key.pressed ? key.down : key.up;
  LS50::TSpritePtr& to = key.pressed ? key.up : key.down;
  from->SetVisible(false);
  ScaleSprite(to, 1);
  key.pressed = !key.pressed;
  to->SetVisible(true);
}

// Shows the key's coming picture slightly shrunk but does not change its pressed flag; OnTimer
// calls ToggleKey 0.25 s later to complete the press.
void TCashRegister_Puzzle::PressKey(sCashRegisterKey& key) {
  LS50::TSpritePtr& from = key.pressed ? key.down : key.up;
  LS50::TSpritePtr& to = key.pressed ? key.up : key.down;
  from->SetVisible(false);
  ScaleSprite(to, 0.85f);
  to->SetVisible(true);
  PlayPuzzleSound("cash_register_button");
}

void TCashRegister_Puzzle::RefreshPattern() {
  bool pressed[kSize][kSize], rowBars[2][kSize], columnBars[kSize][2];
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) pressed[i][j] = mKeys[i][j].pressed;
  Pattern(pressed, rowBars, columnBars);
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) mSquares[i][j]->SetVisible(pressed[i][j]);
  for (int m = 0; m < 2; ++m)
    for (int k = 0; k < kSize; ++k) {
      mRowBars[m][k]->SetVisible(rowBars[m][k]);
      mColumnBars[k][m]->SetVisible(columnBars[k][m]);
    }
}

// Toggles each key whose stored value is not "false". A second call would undo the first, so it
// belongs only right after the keys are built.
void TCashRegister_Puzzle::RestoreKeys() {
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j)
      if (GetState(str::Printf("cashregister_puzzle.%d_%d_category", i, j), "false") != "false") ToggleKey(mKeys[i][j]);
}

bool TCashRegister_Puzzle::Hits(const LS50::TSpritePtr& sprite, LS50::TPoint p, int threshold) const {
  return sprite && sprite->HitTest(p, LS50::TDrawSpec(TVec2(0, 0), 1, 1, 0), threshold, 0);
}

// Only starts a press. Until the next one is accepted, OnTimer spends about 0.7 s: 0.25 on the
// key, 0.1 with the plate going down, 0.25 waiting and 0.1 coming up. Column and row must be 0 to
// 2, as they are not checked.
void TCashRegister_Puzzle::ClickKey(int column, int row) {
  // A second key while one press is under way is not taken: one press
  // at a time keeps the pending key's pictures as its press left them.
  if (bBusy || bPressPending || bOpen) return;
  PressKey(mKeys[column][row]);
  bPressPending = true;
  mPressedColumn = column;
  mPressedRow = row;
}

void TCashRegister_Puzzle::PullHandle() {
  // A pull while a key is still going down would judge the figure that
  // press is about to change, and could open the drawer on a wrong one.
  if (bBusy || bPressPending || bOpen) return;
  bool pressed[kSize][kSize];
  for (int i = 0; i < kSize; ++i)
    for (int j = 0; j < kSize; ++j) pressed[i][j] = mKeys[i][j].pressed;
  // A wrong figure sets no flag, so the player can press keys or pull again straight away.
  if (!IsOpeningPattern(pressed)) {
    mHandle->PlayAnimation("stuck");
    PlayPuzzleSound("cash_register_error");
    PostPuzzleMessage("ch1.bg12.message.cash_register_wrong");
    return;
  }
  // From here OnTimer slides the drawer out, and it stores the open state only when the drawer
  // arrives.
  bBusy = bOpen = true;
  mGear->SetVisible(true);
  mRuby->SetVisible(true);
  mHandle->PlayAnimation("main");
  PlayPuzzleSound("cash_register_right");
  PostPuzzleMessage("ch1.bg12.message.cash_register_correct");
}

// Returns false only for an empty hand, which lets the caller post its own message; a wrong item
// is answered here. Slot 1 is the top-left key and 2 the bottom-right, and either button fits
// either slot. The slot must still be empty, because the item leaves the inventory before the slot
// is looked at.
bool TCashRegister_Puzzle::UseKeyItem(int slot) {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  // A missing cursor counts as an empty hand, so the return below also keeps the later cursor call
  // from a null pointer.
  const str item = cursor ? cursor->GetItemInHand() : str();
  if (item.ByteLength() == 0) return false;
  if (item != "item.cash_register_button" && item != "item.cash_register_button2") {
    PostPuzzleMessage("universal.wrong");
    return true;
  }
  cursor->ClearHand();
  if (TGui* gui = TGameElements::Instance()->mGui) gui->RemoveObjectFromInventory(item);
  if (slot == 1 && !bKey1Placed) {
    bKey1Placed = true;
    ShowKey(mKeys[0][0], true);
    SetState("cashregister_puzzle.placed.state", "placed");
  } else if (slot == 2 && !bKey2Placed) {
    bKey2Placed = true;
    ShowKey(mKeys[2][2], true);
    SetState("cashregister_puzzle.placed2.state", "placed");
  }
  if (bKey1Placed && bKey2Placed) {
    SetSkip(true);
    SetState("cashregister_puzzle.placed.state", "placed");
    if (TPuzzle_Frame* frame = GetHost() ? GetHost()->GetFrame() : nullptr) frame->SetHelpName("cashreg");
  }
  return true;
}

// The visibility test stops a second taking, since the sprite is hidden first. Whichever item goes
// second solves and closes the puzzle; the other is looked up in the global states, so it may have
// been taken on an earlier visit.
void TCashRegister_Puzzle::TakeGear() {
  if (!bOpen || !mGear->IsVisible()) return;
  mGear->SetVisible(false);
  PostPuzzlePickUp("item.missing_gear.grobj", "item.missing_gear", "cashregister_puzzle.gear.tex", 550, 537);
  SetState(kGearItem, "found");
  if (GetState(kRubyItem, "not found") == "found") {
    SetState("g.cashregister_puzzle.state", "solved");
    Close();
  }
}

// Mirror of TakeGear; both must keep checking the other's state, or one order of taking would
// never solve the puzzle.
void TCashRegister_Puzzle::TakeRuby() {
  if (!bOpen || !mRuby->IsVisible()) return;
  mRuby->SetVisible(false);
  PostPuzzlePickUp("item.ruby.grobj", "item.ruby", "cashregister_puzzle.ruby.tex", 714, 530);
  SetState(kRubyItem, "found");
  if (GetState(kGearItem, "not found") == "found") {
    SetState("g.cashregister_puzzle.state", "solved");
    Close();
  }
}

// Returns false only for clicks left to the display; every other click is consumed, even when it
// hits nothing.
bool TCashRegister_Puzzle::OnMouseDown(LS50::TPoint p) {
  // Every other click is the register's, so the display's skip and help
  // buttons over it would be out of reach.
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  // The close plate stands just above the display's bottom bar, which
  // takes every click from y 704 down (the plate's old place, 699-779,
  // lay under it).
  if (InRect(p, kClosePlate[0], kClosePlate[1], kClosePlate[2], kClosePlate[3])) {
    Close();
    return true;
  }
  // Must come before the bBusy test: an open drawer is also busy, and in the other order its items
  // could not be reached.
  if (bOpen) {
    if (Hits(mGear, p, 0))
      TakeGear();
    else if (Hits(mRuby, p, 0))
      TakeRuby();
    return true;
  }
  if (bBusy) return true;
  const bool inSlot1 = InRect(p, 447, 269, 509, 319), inSlot2 = InRect(p, 716, 369, 774, 409);
  if (bKey1Placed && bKey2Placed) {
    for (int i = 0; i < kSize; ++i)
      for (int j = 0; j < kSize; ++j) {
        const sCashRegisterKey& key = mKeys[i][j];
        // Tests the sprite that matches the key's state, since both sprites lie on the same spot.
        if (Hits(key.pressed ? key.down : key.up, p, 0)) {
          ClickKey(i, j);
          return true;
        }
      }
    if (Hits(mHandle, p, 0)) PullHandle();
    return true;
  }
  // With both keys missing only the two empty slots respond; the handle is not tested at all.
  if (!bKey1Placed && !bKey2Placed) {
    if ((inSlot1 || inSlot2) && !UseKeyItem(inSlot1 ? 1 : 2))
      PostPuzzleMessage("ch1.bg12.message.no_cash_register_buttons");
    return true;
  }
  // With one key missing, the handle can be pulled but the keys do not respond. The opening figure
  // needs both corner keys down, so such a pull ends as a wrong one.
  if ((!bKey1Placed && inSlot1) || (!bKey2Placed && inSlot2)) {
    if (!UseKeyItem(inSlot1 ? 1 : 2)) {
      PostPuzzleMessage("ch1.bg12.message.no_cash_register_button");
      return true;
    }
  }
  if (Hits(mHandle, p, 0)) PullHandle();
  return true;
}

bool TCashRegister_Puzzle::OnMouseMove(LS50::TPoint p) {
  // Over the display's controls the move is theirs (the skip button's glow
  // and hover text).
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (!cursor) return true;
  // The first area hit decides. Where its inner condition fails, the cursor is left as it was and
  // the later areas are not tried.
  if (Hits(mHandle, p, 10)) {
    cursor->SetCursor("cur_take", true, true);
  } else if (InRect(p, 513, 496, 578, 565)) {
    if (bOpened) cursor->SetCursor("cur_take", true, true);
  } else if (Hits(mRuby, p, 10)) {
    if (bOpened) cursor->SetCursor("cur_take", true, true);
  } else if (Hits(mBoxCover, p, 10)) {
    if (!bKey1Placed || !bKey2Placed) cursor->SetCursor("cur_puzzle", true, true);
  } else {
    cursor->SetCursor("cur_normal", true, false);
  }
  return true;
}

void TCashRegister_Puzzle::Skip() {
  // Takes the same path through OnTimer as a correct pull, without judging the keys. bOpened stays
  // as it is, so a closed drawer still slides out.
  bBusy = bOpen = true;
  // An item taken on an earlier visit stays taken: shown again, it could be
  // taken twice.
  mGear->SetVisible(GetState(kGearItem, "not found") != "found");
  mRuby->SetVisible(GetState(kRubyItem, "not found") != "found");
  mHandle->PlayAnimation("main");
  PlayPuzzleSound("cash_register_right");
  PostPuzzleMessage("ch1.bg12.message.cash_register_correct");
  SetState("cashregister_puzzle.open.state", "true");
}

void TCashRegister_Puzzle::SetOpenLayout(float progress) {
  // The 0.3 cancels out, so progress itself is the share of the way. At 0.5 the box stands at
  // (651, 533) with scale 0.76 + 0.12 = 0.88.
  const float t = progress * 0.3f;
  Place(mBox, MoveBetween(kBoxClosed, kBoxOpen, 0.3f, t));
  Place(mGear, MoveBetween(kGearClosed, kGearOpen, 0.3f, t));
  Place(mRuby, MoveBetween(kRubyClosed, kRubyOpen, 0.3f, t));
  mBoxScale = 0.76f + 0.24f * std::min(1.0f, progress);
  for (const LS50::TSpritePtr& sprite : {mBox, mGear, mRuby}) {
    // The position is read before the matrix is reset, which would wipe it, and is put back after
    // scaling.
    const TVec2 at = sprite->mSpec.matrix.GetPosition();
    sprite->mSpec.matrix = LS50::TMat3();
    ScaleSprite(sprite, mBoxScale);
    Place(sprite, at);
    sprite->mSpec.color = LS50::TColor(1, 1, 1, 1);
  }
}

bool TCashRegister_Puzzle::OnTimer() {
  const float dt = FrameSeconds();
  // Stands before the bBusy test because a pending press does not set bBusy; below that test the
  // press would never complete.
  if (bPressPending) {
    mPressTime += dt;
    if (mPressTime >= 0.25f) {
      ToggleKey(mKeys[mPressedColumn][mPressedRow]);
      // Stored after the toggle, so the value is the key's new state, the one RestoreKeys will
      // read.
      SetStateSilent(str::Printf("cashregister_puzzle.%d_%d_category", mPressedColumn, mPressedRow),
                     mKeys[mPressedColumn][mPressedRow].pressed ? "true" : "false");
      bBusy = bPlateOut = true;
      bPressPending = false;
      mPressTime = 0;
    }
  }
  if (!bBusy) return true;
  if (bOpen) {
    if (bOpened) return true;
    // Skipping is turned off in the first frame of the opening, whether a pull or Skip began it.
    if (bSkipEnabled) SetSkip(false);
    mAnimTime += dt;
    SetOpenLayout(std::min(1.0f, mAnimTime / 0.3f));
    if (mAnimTime >= 0.3f) {
      bOpened = true;
      SetState("cashregister_puzzle.open.state", "true");
      mAnimTime = 0;
    }
    return true;
  }
  if (bPlateOut || bPlateIn) {
    // Down behind the cover, then, after the figure changed, up again.
    mAnimTime += dt;
    Place(mPlate, bPlateOut ? MoveBetween(mPlateUp, mPlateDown, mPlateSlideTime, mAnimTime)
                            : MoveBetween(mPlateDown, mPlateUp, mPlateSlideTime, mAnimTime));
    if (mAnimTime >= mPlateSlideTime) {
      mAnimTime = 0;
      // bPlateOut is read twice before it is cleared. After the way down it is true, so the wait
      // begins and bBusy stays set; after the way up it is false, so both end and clicks are taken
      // again.
      bPlateWait = bPlateOut;
      bBusy = bPlateOut;
      bPlateOut = bPlateIn = false;
    }
  } else if (bPlateWait) {
    mAnimTime += dt;
    if (mAnimTime >= 0.25f) {
      // The figure changes only while the plate rests at its lowest point, so the player sees it
      // come up already changed.
      RefreshPattern();
      mAnimTime = 0;
      bPlateIn = true;
      bPlateWait = false;
    }
  }
  return true;
}
