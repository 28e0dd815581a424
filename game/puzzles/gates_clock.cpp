/*
 * Lets the player complete a clock with its missing hand and drag both hands to a winning time.
 * Until bActive is set, clicks go to the held item or the hint; after that OnMouseDown grabs a
 * hand, OnMouseMove turns it with its two gears, and OnMouseUp checks the result. A win clears
 * bActive, and OnTimer spins the gears before writing the state and closing. Angles are radians
 * while dragging and whole degrees in the check and the saved states.
 */
#include "puzzles/gates_clock.h"

#include <algorithm>
#include <cmath>

#include "base/script_messages.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"

namespace {

const char kActiveKey[] = "gatesclock.active";
const char kMinuteKey[] = "gatesclock.min.state";
const char kHourKey[] = "gatesclock.hour.state";
const char kStateKey[] = "gatesclock.state";
const char kItem[] = "item.hour_arrow";
const float kPi = 3.14159265358979f;
const LS50::TVec2 kHourAt(588, 361), kMinuteAt(587, 361);

}  // namespace

const LS50::TVec2 TGatesClock::kPivot(589, 361);

TGatesClock::TGatesClock() = default;
TGatesClock::~TGatesClock() = default;

void TGatesClock::Init() {
  bActive = PuzzleKit::IsTrue(*this, kActiveKey, false);
  PuzzleKit::SetHelpAndSkip(*this, bActive ? "gatesclock" : "", bActive);
  const LS50::TSpritePtr& root = GetRoot();
  mBackground = PuzzleKit::AddSprite(root, 0, "gatesclock.bg.tex", LS50::TVec2(0, 0));
  const LS50::TVec3 gearPos[4] = {{422, 382, 1}, {464, 278, 1}, {556, 177, 1}, {620, 240, 1}};
  std::copy(gearPos, gearPos + 4, mGearPos);
  for (int g = 0; g < 4; ++g) {
    const LS50::str key = LS50::str::Printf("gatesclock.gear%d.tex", g + 1);
    // The stored positions are corners, but a gear must turn about its middle, so half the picture
    // size is added and also used as the centre.
    const LS50::TVec2 centre = PuzzleKit::HalfSize(key);
    mGears[g] = PuzzleKit::AddSprite(root, 1, key, GearCorner(g) + centre, centre);
  }
  mGearsCover = PuzzleKit::AddSprite(root, 2, "gatesclock.gears_cover.tex", LS50::TVec2(412, 161));
  mMinuteDegrees = PuzzleKit::GetInt(*this, kMinuteKey, 0);
  mHourDegrees = PuzzleKit::GetInt(*this, kHourKey, 0);
  mMinuteAngle = float(mMinuteDegrees * double(kPi) / 180);
  mHourAngle = float(mHourDegrees * double(kPi) / 180);
  mHourArrow = PuzzleKit::AddSprite(root, 3, "gatesclock.hour_arrow.tex", kHourAt, LS50::TVec2(37, 194));
  // The hour picture needs a quarter turn more than the minute picture for the same angle;
  // OnMouseMove adds the same amount.
  PuzzleKit::Pose(mHourArrow, kHourAt, mHourAngle + kPi / 2);
  mMinuteArrow = PuzzleKit::AddSprite(root, 4, "gatesclock.min_arrow.tex", kMinuteAt, LS50::TVec2(35, 37));
  PuzzleKit::Pose(mMinuteArrow, kMinuteAt, mMinuteAngle);
  mHourArrow->SetVisible(bActive);
  mMinuteArrow->SetVisible(bActive);
  mCenterCover = PuzzleKit::AddSprite(root, 5, "gatesclock.center_cover.tex", LS50::TVec2(569, 347));
  bDragMinute = bDragHour = bWon = false;
  mWinTimer = 0;
}

LS50::TVec2 TGatesClock::GearCorner(int gear) const { return LS50::TVec2(mGearPos[gear].x, mGearPos[gear].y); }

void TGatesClock::PoseGear(int gear, float angle) { PuzzleKit::Pose(mGears[gear], GearCorner(gear) + mGears[gear]->mSpec.centre, angle); }

float TGatesClock::GetGearRotation(int gear) const {
  const LS50::TMat3& m = mGears[gear]->mSpec.matrix;
  return std::atan2(m(0, 1), m(0, 0));
}

bool TGatesClock::OnTimer() {
  // The clock is read even before the win, so that the first step of the spin covers one tick and
  // not the time of play.
  const float dt = FrameSeconds();
  if (!bWon) return true;
  for (int g = 0; g < 4; ++g) mGears[g]->mSpec.matrix.Rotate(g % 2 ? -dt : dt);
  mWinTimer += dt;
  if (mWinTimer <= 3.0) return true;
  PuzzleKit::SetState(*this, kStateKey, "win");
  Close();
  return false;
}

bool TGatesClock::HitsHand(LS50::TPoint p) const {
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1, 1, 0);
  return mHourArrow->HitTest(p, plain, 10, -1) || mMinuteArrow->HitTest(p, plain, 10, -1);
}

bool TGatesClock::OnMouseDown(LS50::TPoint p) {
  // One click, one action: a press on the display's skip or close would
  // also spend the held item or post the hint.
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  if (UseItem()) return false;
  if (bActive) {
    const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1, 1, 0);
    // Where the hands overlap the hour hand is taken, though the minute hand lies a layer above
    // it.
    if (mHourArrow->HitTest(p, plain, 10, -1))
      GrabHand(true);
    else if (mMinuteArrow->HitTest(p, plain, 10, -1))
      GrabHand(false);
    else
      bDragHour = bDragMinute = false;
    return false;
  }
  if (!bWon) PostOverlayMessage("ch1.bg38.puzzle_arrow", 6.0);
  return false;
}

void TGatesClock::GrabHand(bool hour) {
  if (!bActive) return;
  if (hour) {
    bDragHour = true;
  } else {
    // OnMouseMove looks at bDragHour first, so it must be cleared for the minute hand to move.
    bDragHour = false;
    bDragMinute = true;
  }
  PlayPuzzleSound("gates_clock_arrow");
}

bool TGatesClock::UseItem() {
  const PuzzleKit::TItemUse use = PuzzleKit::UseHeldItem(kItem);
  // The answer tells whether the click is used up: a wrong item uses it up too, with nothing
  // changed here.
  if (use.held != PuzzleKit::EHeld::kTaken) return use.held == PuzzleKit::EHeld::kWrongItem;
  PuzzleKit::SetState(*this, kActiveKey, "true");
  mHourArrow->SetVisible(true);
  mMinuteArrow->SetVisible(true);
  PuzzleKit::SetHelpAndSkip(*this, "gatesclock", true);
  PlayPuzzleSound("gates_clock_insert");
  bActive = true;
  return true;
}

float TGatesClock::AngleTo(LS50::TPoint p) {
  const float dx = float(p.x) - kPivot.x, dy = float(p.y) - kPivot.y;
  if (dx == 0) return p.y > 360 ? kPi / 2 : -kPi / 2;
  // atan covers the right half, so the left half gets half a turn more. A pointer 100 left of and
  // 58 above the pivot gives about 30 + 180 = 210 degrees; 100 right and 58 above gives about -30.
  // The jump between 270 and -90 lies straight up.
  const float angle = std::atan(dy / dx);
  return dx < 0 ? angle + kPi : angle;
}

bool TGatesClock::OnMouseMove(LS50::TPoint p) {
  if (float(p.x) == kPivot.x && float(p.y) == kPivot.y) return true;
  const float angle = AngleTo(p);
  if (bDragHour) {
    mHourAngle = angle;
    PuzzleKit::Pose(mHourArrow, kHourAt, angle + kPi / 2);
    // The two gears of a hand take equal and opposite angles, set outright rather than added up.
    PoseGear(0, angle + kPi / 2);
    PoseGear(1, -kPi / 2 - angle);
  } else if (bDragMinute) {
    mMinuteAngle = angle;
    PuzzleKit::Pose(mMinuteArrow, kMinuteAt, angle);
    PoseGear(2, angle);
    PoseGear(3, -angle);
  }
  if (HitsHand(p)) return PuzzleKit::SetCursor(PuzzleKit::ECursor::kTake);
  if (p.x >= 358 && p.x <= 861 && p.y >= 67 && p.y <= 599) return PuzzleKit::SetCursor(PuzzleKit::ECursor::kPuzzle);
  return PuzzleKit::SetCursor(PuzzleKit::ECursor::kNormal);
}

bool TGatesClock::OnMouseUp(LS50::TPoint) {
  // Runs on each mouse up, dragging or not, and so also renews the whole degrees that SaveState
  // writes.
  CheckWin();
  bDragHour = bDragMinute = false;
  return false;
}

void TGatesClock::CheckWin() {
  // int cuts towards zero, so the accepted ranges are lopsided: the minute hand passes from just
  // above -33 up to -28 degrees, the hour hand from 208 to just under 213.
  mMinuteDegrees = int(mMinuteAngle * 180 / kPi);
  mHourDegrees = int(mHourAngle * 180 / kPi);
  // Once won, later mouse ups during the spin must not replay the win sound.
  if (bWon || mMinuteDegrees < -32 || mMinuteDegrees > -28 || mHourDegrees < 208 || mHourDegrees > 212) return;
  bWon = true;
  bActive = false;
  PlayPuzzleSound("gates_clock_win");
}

void TGatesClock::SaveState() {
  PuzzleKit::SetIntSilent(*this, kMinuteKey, mMinuteDegrees);
  PuzzleKit::SetIntSilent(*this, kHourKey, mHourDegrees);
  // The win is written here too, so a save during the three-second spin keeps it.
  if (bWon) PuzzleKit::SetState(*this, kStateKey, "win");
}

void TGatesClock::Skip() {
  PuzzleKit::SetState(*this, kStateKey, "win");
  Close();
}
