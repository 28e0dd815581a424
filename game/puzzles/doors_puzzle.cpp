/*
 * Slides six doors along three rails until they stand in the solved order. A press on an arrow
 * goes to StartMove, which marks the door and the direction; OnTimer then carries the slide,
 * changes the slot at its end and checks for the win. Covering, arrow states and the win are
 * worked out from the doors' mSlot, so UpdateCovered and UpdateArrows must follow a change of it.
 * mMoveClock serves both the slide and the wait after the win.
 */
#include "puzzles/doors_puzzle.h"

#include <algorithm>

#include "media/resource_manager.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"

namespace {

const char kFirstRunKey[] = "doors_puzzle.first_run.state";
const char kSolvedKey[] = "g.doors_puzzle.state";

LS50::str SlotKey(int door) { return LS50::str::Printf("doors_puzzle.door.current.position.%d", door); }

LS50::TVec2 Ease(const LS50::TVec2& from, const LS50::TVec2& to, float duration, float clock) {
  const float t = std::min(1.0f, std::max(0.0f, clock / duration));
  // The curve starts and ends with zero speed. At half time, t = 0.5 gives e = 0.3125 - 0.125 =
  // 0.1875, so a door going from x 288 to 416 is at 312.
  const float e = 5 * t * t * t * t - 4 * t * t * t * t * t;
  return LS50::TVec2(from.x * (1 - e) + to.x * e, from.y * (1 - e) + to.y * e);
}

}  // namespace

// The layer doubles as the rail: doors 0 and 4 share 9, doors 1 and 3 share 13, doors 2 and 5
// share 17. The gaps leave room for a door's arrows one layer up.
const int TDoors_Puzzle_arrow::kLayers[kDoors] = {9, 13, 17, 13, 9, 17};
// Indexed by door, not by slot: door 0 belongs on slot 2. Doors of one rail cannot pass, so a
// solution must keep their starting order: here 0 stands left of 4, 1 left of 3 and 2 left of 5.
const int TDoors_Puzzle_arrow::kSolvedSlots[kDoors] = {2, 3, 0, 5, 4, 1};

bool TDoors_Puzzle_arrow::CanMove(const int slots[kDoors], int slot, int layer, bool right) {
  const int to = right ? slot + 1 : slot - 1;
  if (to < 0 || to > 5) return false;
  // The moving door need not be left out of the search, as its own slot is never the target.
  for (int d = 0; d < kDoors; ++d)
    if (slots[d] == to && kLayers[d] == layer) return false;
  return true;
}

bool TDoors_Puzzle_arrow::IsSolved(const int slots[kDoors]) {
  return std::equal(slots, slots + kDoors, kSolvedSlots);
}

TDoors_Puzzle_arrow::TDoors_Puzzle_arrow() = default;
TDoors_Puzzle_arrow::~TDoors_Puzzle_arrow() = default;

void TDoors_Puzzle_arrow::Slots(int slots[kDoors]) const {
  for (int d = 0; d < kDoors; ++d) slots[d] = mDoors[d].mSlot;
}

void TDoors_Puzzle_arrow::Init() {
  bFirstRun = GetState(kFirstRunKey, "true") == "true";
  TResourceManager* resources = TResourceManager::Instance();
  mBackground = LS50::TSprite::Create(8, resources->GetTexture("doors_arrow_puzzle.bg0.tex"));
  mGlow = LS50::TSprite::Create(30, resources->GetTexture("doors_puzzle_arrow.glow.tex"));
  for (const LS50::TSpritePtr& s : {mBackground, mGlow}) {
    s->mSpec.flags = LS50::TDrawSpec::kUseCentre;
    GetRoot()->AddChild(s, false);
  }
  // Door i is put on slot i first and RestorePositions moves it afterwards, so a failed restore
  // leaves the first arrangement standing, ready to be saved below.
  BuildDoors();
  SetFrameSettings("doors", true);
  const bool restored = !bFirstRun && RestorePositions();
  if (!restored) {
    for (int d = 0; d < kDoors; ++d) SetState(SlotKey(d), LS50::str::Printf("%d", d));
    SetState(kFirstRunKey, "false");
  }
  UpdateCovered();
  UpdateArrows();
}

void TDoors_Puzzle_arrow::sDoor::Init(const LS50::TSpritePtr& root, int layer, int index, const LS50::TVec2& position) {
  selected = bCovered = inactive[0] = inactive[1] = false;
  mSlot = index;
  mLayer = layer;
  TResourceManager* resources = TResourceManager::Instance();
  sprite = LS50::TSprite::Create(layer, resources->GetTexture(LS50::str::Printf("doors_puzzle.door%d.tex", index)));
  SetPosition(position);
  root->AddChild(sprite, false);
  for (int side = 0; side < 2; ++side) {
    arrows[side] = LS50::TSprite::Create(layer + 1, resources->GetTexture(LS50::str::Printf("doors_puzzle.arrowoff%d.tex", side)));
    arrows[side]->mSpec.matrix.SetPosition(LS50::TVec2(side ? 39.0f : -39.0f, -115));
    // The arrows are children of the door sprite, so their offsets count from the door and moving
    // it carries them along.
    sprite->AddChild(arrows[side], false);
  }
}

void TDoors_Puzzle_arrow::sDoor::SetArrowInactive(int side, bool inactive_) {
  inactive[side] = inactive_;
  SetSpriteTexture(arrows[side], LS50::str::Printf(inactive_ ? "doors_arrow_puzzle.arrowinactive%d.tex"
                                                             : "doors_arrow_puzzle.arrowoff%d.tex",
                                                    side));
}

void TDoors_Puzzle_arrow::BuildDoors() {
  for (int i = 0; i < kDoors; ++i) mDoors[i].Init(GetRoot(), kLayers[i], i, SlotPosition(i));
}

// Saved slots must be slots, one door of a rail to a slot; otherwise the
// doors start from their first arrangement (a missing slot read as 0 would
// put two doors of one rail on slot 0, and they could never be parted).
bool TDoors_Puzzle_arrow::RestorePositions() {
  bool restored = true;
  int slots[kDoors];
  for (int d = 0; d < kDoors; ++d) slots[d] = GetIndexState(SlotKey(d), kDoors, -1);
  // Comparing each door with the lower-numbered ones covers each pair once. Nothing is applied
  // until the whole set has passed.
  for (int d = 0; d < kDoors && restored; ++d) {
    restored = slots[d] >= 0;
    for (int e = 0; e < d && restored; ++e) restored = !(slots[e] == slots[d] && kLayers[e] == kLayers[d]);
  }
  if (!restored) LS50::Trace("doors_puzzle: the saved door slots are broken; the doors start afresh");
  for (int d = 0; d < kDoors && restored; ++d) {
    mDoors[d].mSlot = slots[d];
    mDoors[d].SetPosition(SlotPosition(slots[d]));
  }
  return restored;
}

// Reads the frame clock and drops the result, so that the first tick does not count the time
// before the start.
void TDoors_Puzzle_arrow::Start() { FrameSeconds(); }

void TDoors_Puzzle_arrow::UpdateCovered() {
  for (sDoor& door : mDoors) door.bCovered = false;
  // Doors sharing a slot are on different rails, so one layer is higher. With layers 9, 13 and 17
  // on one slot, the first two are covered and 17 stays free.
  for (sDoor& a : mDoors)
    for (sDoor& b : mDoors)
      if (&a != &b && a.mSlot == b.mSlot) (a.mLayer > b.mLayer ? b : a).bCovered = true;
}

void TDoors_Puzzle_arrow::UpdateArrows() {
  int slots[kDoors];
  Slots(slots);
  for (sDoor& door : mDoors)
    for (int side = 0; side < 2; ++side) door.SetArrowInactive(side, !CanMove(slots, door.mSlot, door.mLayer, side == 1));
}

bool TDoors_Puzzle_arrow::PressArrow(int index, bool right) {
  sDoor& door = mDoors[index];
  if (door.bCovered) return false;
  if (!door.inactive[right ? 1 : 0]) door.arrows[right ? 1 : 0]->mSpec.blendMode = 2;
  return StartMove(index, right);
}

bool TDoors_Puzzle_arrow::StartMove(int index, bool right) {
  sDoor& door = mDoors[index];
  // Allowing one move at a time is what lets a single clock and a single direction serve six
  // doors.
  if (door.inactive[right ? 1 : 0] || bMoving || bWon) return false;
  bMoving = true;
  door.selected = true;
  bMovingRight = right;
  PlayPuzzleSound("doorspuzzle.move");
  return true;
}

bool TDoors_Puzzle_arrow::OnMouseDown(LS50::TPoint p) {
  // Every other click is the puzzle's, so the display's close, skip and help
  // buttons over it would be out of reach.
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  for (int d = 0; d < kDoors; ++d) {
    sDoor& door = mDoors[d];
    if (!door.bCovered && door.IsArrowHit(p)) StartMove(d, door.HighlightArrow(p));
  }
  bPressed = true;
  return true;
}

bool TDoors_Puzzle_arrow::OnMouseMove(LS50::TPoint p) {
  if (bPressed)
    for (sDoor& door : mDoors)
      if (!door.IsArrowHit(p)) door.ClearHighlight();
  UpdateArrows();
  return true;
}

bool TDoors_Puzzle_arrow::OnMouseUp(LS50::TPoint p) {
  for (sDoor& door : mDoors)
    if (door.IsArrowHit(p)) door.ClearHighlight();
  UpdateArrows();
  bPressed = false;
  return true;
}

bool TDoors_Puzzle_arrow::OnTimer() {
  const float dt = FrameSeconds();
  if (bWon) {
    mMoveClock += dt;
    if (mMoveClock >= 1) {
      Close();
      mMoveClock = 0;
      return false;
    }
  }
  if (!bMoving) return true;
  mMoveClock += dt;
  for (int d = 0; d < kDoors; ++d) {
    sDoor& door = mDoors[d];
    if (!door.selected) continue;
    int slots[kDoors];
    Slots(slots);
    if (!CanMove(slots, door.mSlot, door.mLayer, bMovingRight)) {
      mMoveClock = 0;
      bMoving = door.selected = false;
      continue;
    }
    const int to = bMovingRight ? door.mSlot + 1 : door.mSlot - 1;
    // The position is worked out from the slot and the elapsed time, not added up, and Ease stops
    // at t = 1, so the last tick lands exactly on the slot however long it was.
    door.SetPosition(Ease(SlotPosition(door.mSlot), SlotPosition(to), mMoveDuration, mMoveClock));
    if (mMoveClock < mMoveDuration) continue;
    mMoveClock = 0;
    bMoving = door.selected = false;
    // The slot changes first because the three calls after it read it. The clock was set to 0
    // above, so the second before closing counts from here.
    door.mSlot = to;
    UpdateCovered();
    UpdateArrows();
    bWon = CheckWin();
    SetState(SlotKey(d), LS50::str::Printf("%d", to));
  }
  return true;
}

bool TDoors_Puzzle_arrow::CheckWin() {
  int slots[kDoors];
  Slots(slots);
  if (!IsSolved(slots)) return false;
  PlayPuzzleSound("doorspuzzle.right");
  SetState(kSolvedKey, "solved");
  return true;
}

void TDoors_Puzzle_arrow::Skip() {
  SetState(kSolvedKey, "solved");
  Close();
}
