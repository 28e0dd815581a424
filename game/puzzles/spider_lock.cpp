/*
 * Drives the lock with two counters: mStage says what the player must do next, mAnim which
 * animation runs, and board clicks are ignored while mAnim is not 0. A round has three stages:
 * wait for a chip, slide the chips, take the uncovered object. Clicks start animations, OnTimer
 * steps them, and the end of a slide or swell leads on to the next step. mStage advances as a
 * piece starts to go, so Init can rebuild the pieces from that number even if the animation was
 * cut off. mSlotChip and mChipSlot mirror each other and must change together.
 */
#include "puzzles/spider_lock.h"

#include "base/curve_helpers.h"
#include "base/script_messages.h"
#include "core/services/platform.h"
#include "scene/chapter.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_kit.h"
#include "puzzles/puzzle_touch.h"
#include "render/draw_spec.h"

using namespace PuzzleKit;

namespace {

// Keep a smaller than b in each entry: MoveChip takes from > to as the sign that the curve must be
// run backwards.
struct TGroove {
  int a, b;
  float c1x, c1y, c2x, c2y;  // control points; 0 for a straight groove
  float duration;
  const char* sound;
};
const char kShort[] = "spider_lock.slider_move_short";
const char kMid[] = "spider_lock.slider_move_mid";
const char kLong[] = "spider_lock.slider_move_long";
const TGroove kGrooves[TSpiderLock::kPaths] = {
    {0, 6, 0, 0, 0, 0, 0.3f, kShort},         {1, 6, 0, 0, 0, 0, 0.3f, kShort},
    {2, 6, 0, 0, 0, 0, 0.3f, kShort},         {0, 1, 583, 318, 635, 316, 0.4f, kMid},
    {1, 2, 663, 371, 639, 411, 0.4f, kMid},   {0, 2, 552, 372, 577, 408, 0.4f, kMid},
    {0, 5, 530, 246, 539, 160, 0.7f, kLong},  {1, 5, 686, 246, 674, 151, 0.7f, kLong},
    {1, 3, 764, 358, 829, 428, 0.7f, kLong},  {2, 3, 660, 507, 767, 552, 0.7f, kLong},
    {2, 4, 545, 505, 450, 549, 0.7f, kLong},  {0, 4, 458, 350, 388, 420, 0.7f, kLong},
};

// cx, cy is the point inside the picture that is laid on x, y of the board; a falling piece turns
// about it.
struct TPiece {
  const char* key;
  int layer;
  float cx, cy, x, y;
};
const TPiece kCovers[3] = {{"spider_lock.close_1.tex", 2, 55, 45, 718, 432},
                           {"spider_lock.close_2.tex", 2, 60, 45, 493, 431},
                           {"spider_lock.close_3.tex", 2, 30, 70, 611, 225}};
const TPiece kPanels[3] = {{"spider_lock.part_1.tex", 5, 170, 300, 766, 469},
                           {"spider_lock.part_2.tex", 3, 130, 300, 437, 463},
                           {"spider_lock.part_3.tex", 4, 240, 100, 611, 143}};

// The rate is in radians per second and its sign gives the direction. A null show means that no
// picture replaces the hidden one.
struct TAnimRule {
  int piece;  // 0..2 panels, 3..5 covers
  float rate;
  const char* hide;
  const char* show;
};
// Falls 2..7: the piece, its turn rate and the scene pictures it swaps.
const TAnimRule kFalls[6] = {{0, 1.5f, "bg50.part_01.pic", "bg50.part_01_fall.pic"},
                             {1, -1.0f, "bg50.part_03.pic", "bg50.part_03_fall.pic"},
                             {2, 0.7f, "bg50.part_02.pic", "bg50.part_02_fall.pic"},
                             {3, -0.8f, "bg50.close_01.pic", nullptr},
                             {4, -0.2f, "bg50.close_02.pic", nullptr},
                             {5, 1.3f, "bg50.close_03.pic", nullptr}};

LS50::TSpritePtr Piece(const LS50::TSpritePtr& parent, const char* key, int layer, float cx, float cy, float x,
                       float y) {
  return AddSprite(parent, layer, key, {x, y}, {cx, cy});
}

}  // namespace

// Slots 0 to 2 are the targets, 3 to 5 the outer slots where the numbered chips start, and 6 is
// the middle, empty at first. The order matters: chip 3 + k starts in slot 3 + k and belongs in
// slot k.
const LS50::TVec2 TSpiderLock::kSlotPoints[kSlots] = {{541, 326}, {675, 328}, {606, 442}, {824, 503},
                                                      {388, 498}, {607, 114}, {608, 369}};
const char* const TSpiderLock::kChipItems[3] = {"item.chip_1", "item.chip_2", "item.chip_3"};

// Works in both directions: (2, 6) and (6, 2) give 2. Slots 3 and 4 have no groove between them
// and give -1, as does a slot paired with itself.
int TSpiderLock::PathBetween(int a, int b) {
  for (int i = 0; i < kPaths; ++i)
    if ((kGrooves[i].a == a && kGrooves[i].b == b) || (kGrooves[i].a == b && kGrooves[i].b == a)) return i;
  return -1;
}

TSpiderLock::TSpiderLock() {
  for (int i = 0; i < kPaths; ++i) {
    const TGroove& g = kGrooves[i];
    const LS50::TVec2 a = kSlotPoints[g.a], b = kSlotPoints[g.b];
    mPaths[i][0] = a;
    mPaths[i][3] = b;
    // Control points at the thirds make the curve a straight line run at even speed. For slots 0
    // and 6, (541, 326) to (608, 369), they are about (563, 340) and (586, 355).
    if (g.c1x == 0) {
      mPaths[i][1] = (a * 2 + b) / 3;
      mPaths[i][2] = (a + b * 2) / 3;
    } else {
      mPaths[i][1] = LS50::TVec2(g.c1x, g.c1y);
      mPaths[i][2] = LS50::TVec2(g.c2x, g.c2y);
    }
  }
}

TSpiderLock::~TSpiderLock() = default;

LS50::TVec2 TSpiderLock::GetChipPosition(int chip) const { return PositionOf(mChips[chip]); }

void TSpiderLock::Init() {
  mTicking = true;
  // Mends an opened lock losing "win" (see SaveState): it reads back as the
  // last stage with everything taken.
  bWon = GetState("spider_lock.state", "0") == "win";
  // Stages 1, 4 and 7 wait for a chip, 2, 5 and 8 are boards to slide, 3, 6 and 9 hold an object
  // to take; 0 is a lock not yet started.
  mStage = bWon ? 9 : GetState("spider_lock.state", "0").ToInt();
  if (mStage < 0 || mStage > 9) mStage = 0;  // mends a damaged stage: the lock starts anew
  const bool skip = mStage == 2 || mStage == 3 || mStage == 5 || mStage == 6 || mStage == 8 || mStage == 9;
  SetFrameSettings("spider_lock", skip);
  mBackground = AddSprite(GetRoot(), 0, "spider_lock.bg.tex", {0, 0});
  mKey = AddSprite(mBackground, 0, "spider_lock.key_2.tex", {438, 401});
  mClockDetail = AddSprite(mBackground, 0, "spider_lock.clock_detail_2.tex", {581, 211});
  mArrow = AddSprite(mBackground, 0, "spider_lock.arrow.tex", {680, 414});
  for (int i = 0; i < 3; ++i) {
    const TPiece& c = kCovers[i];
    mCovers[i] = Piece(mBackground, c.key, c.layer, c.cx, c.cy, c.x, c.y);
  }
  for (int i = 0; i < 3; ++i) {
    const TPiece& p = kPanels[i];
    mPanels[i] = Piece(mBackground, p.key, p.layer, p.cx, p.cy, p.x, p.y);
  }
  for (int i = 0; i < kChips; ++i) {
    const float c = i < 2 ? 24.0f : 25.0f;  // centre (24, 27) or (25, 28)
    // Chips 0 to 2 are plain and share one picture. Chips 3 to 5 are numbered and stay hidden
    // until inserted, though they hold their slots from the start.
    const LS50::str key = i < 3 ? LS50::str("spider_lock.chip.tex") : LS50::str::Printf("spider_lock.chip_%d.tex", i - 2);
    mChips[i] = Piece(mBackground, key.c_str(), 1, c, c + 3, 0, 0);
    mChips[i]->SetVisible(i < 3);
  }
  // Mends damaged saved slots indexing past the board or stacking two chips
  // in one slot: the chips then start at their own slots.
  int slots[kChips];
  bool valid = true;
  int used[kSlots] = {};
  for (int i = 0; i < kChips; ++i) {
    slots[i] = GetIndexState(LS50::str::Printf("spider_lock.chip_%d", i), kSlots, -1);
    // Nothing saved is the normal case before the chip's first move and does not count as damage.
    if (GetState(LS50::str::Printf("spider_lock.chip_%d", i), "").ByteLength() == 0) slots[i] = i;
    // The range test comes first so that -1 is not used as an index. If two chips were saved in
    // slot 3, the second finds used[3] already at 1. All six then go back together, since
    // resetting one alone could put it on top of a moved chip.
    if (slots[i] < 0 || used[slots[i]]++) valid = false;
  }
  if (!valid)
    for (int i = 0; i < kChips; ++i) slots[i] = i;
  PlaceChips(slots);
  mAnim = 0;
  // The tests add up: stage 5 passes the first five, so panels 0 and 1, cover 0 and the arrow are
  // gone and chips 3 and 4 are shown.
  if (mStage >= 1) mPanels[0]->SetVisible(false);
  if (mStage >= 2) mChips[3]->SetVisible(true);
  if (mStage >= 3) mCovers[0]->SetVisible(false);
  if (mStage >= 4) mPanels[1]->SetVisible(false), mArrow->SetVisible(false);
  if (mStage >= 5) mChips[4]->SetVisible(true);
  if (mStage >= 6) mCovers[1]->SetVisible(false);
  if (mStage >= 7) mPanels[2]->SetVisible(false), mKey->SetVisible(false);
  if (mStage >= 8) mChips[5]->SetVisible(true);
  if (mStage >= 9) mCovers[2]->SetVisible(false);
  if (bWon) mClockDetail->SetVisible(false);
  // Mends a crash where no platform exists (the puzzle built alone): the hints start at the first.
  mMessageIndex = LS50::TPlatform::GetInstance() ? LS50::TPlatform::GetInstance()->RandRange(0, 2) : 0;
}

// The slots must be distinct and within 0 to 6. Six chips in seven slots leave one entry at -1,
// the gap that ClickChip looks for.
void TSpiderLock::PlaceChips(const int slots[kChips]) {
  for (int s = 0; s < kSlots; ++s) mSlotChip[s] = -1;
  for (int i = 0; i < kChips; ++i) {
    mChipSlot[i] = slots[i];
    mSlotChip[slots[i]] = i;
    MoveTo(mChips[i], kSlotPoints[slots[i]].x, kSlotPoints[slots[i]].y);
  }
}

void TSpiderLock::Start() {
  StartFrameClock();
  if (mStage == 0) {
    StartAnim(2);
    // Set at once, not when the panel has landed, so a later Start does not drop it again.
    mStage = 1;
  }
}

void TSpiderLock::SaveState() {
  // Mends the opened lock being lost: a stage number written over "win"
  // would hide it from the scenes that test it later.
  if (!bWon) SetSilent(*this, "spider_lock.state", LS50::str::Printf("%d", mStage));
}

// Does nothing when the host, chapter, scene or picture is missing, so the lock also works without
// a scene behind it.
void TSpiderLock::ScenePic(const char* name, bool show) {
  TPuzzle_base* host = GetHost();
  TChapter* chapter = host ? host->GetChapter() : nullptr;
  TScene* scene = chapter ? chapter->GetCurrentScene() : nullptr;
  TPic* pic = scene ? scene->FindPic(name) : nullptr;
  if (!pic) return;
  if (show)
    pic->Show();
  else
    pic->Hide();
}

void TSpiderLock::ShowHint() {
  PostOverlayMessage(LS50::str::Printf("spider_lock.message_%d", mMessageIndex + 1), 4.0);
  mMessageIndex = (mMessageIndex + 1) % 3;
}

// Only visibility changes: ClickChip refuses hidden chips, so chip 3 + k is still in slot 3 + k
// when its turn comes.
void TSpiderLock::InsertChip(int k) {
  mChips[3 + k]->SetVisible(true);
  SetFrameSettings("spider_lock", true);
  mStage = 2 + 3 * k;
  static const char* const kPics[3] = {"bg50.chip_01.pic", "bg50.chip_02.pic", "bg50.chip_03.pic"};
  ScenePic(kPics[k], true);
  PlayPuzzleSound("spider_lock.insert");
}

void TSpiderLock::UseItem() {
  if (mAnim != 0 || (mStage != 1 && mStage != 4 && mStage != 7)) return;
  // Stages 1, 4 and 7 give chips 0, 1 and 2; InsertChip then moves on to stage 2, 5 or 8.
  const int k = (mStage - 1) / 3;
  const TItemUse use = UseHeldItem(kChipItems[k]);
  if (use.held == EHeld::kEmptyHand) ShowHint();
  if (use.held != EHeld::kTaken) return;
  InsertChip(k);
  if (k == 0) SetState("spider_lock.chip1.placed", "true");
}

// With a single empty slot there is at most one possible move, so the player need not choose a
// target. A chip with no groove to the gap stays put.
bool TSpiderLock::ClickChip(int chip) {
  if (mAnim != 0 || (mStage != 2 && mStage != 5 && mStage != 8) || !mChips[chip]->IsVisible()) return false;
  const int from = mChipSlot[chip];
  for (int j = 0; j < kSlots; ++j)
    if (mSlotChip[j] == -1 && PathBetween(from, j) >= 0) {
      MoveChip(from, j);
      return true;
    }
  return false;
}

void TSpiderLock::MoveChip(int from, int to) {
  const int path = PathBetween(from, to);
  if (path < 0) return;
  // From 6 to 2 uses groove 2, stored as 2 to 6, so its four points are read from last to first.
  for (int i = 0; i < 4; ++i) mPath[i] = from > to ? mPaths[path][3 - i] : mPaths[path][i];
  const int chip = mSlotChip[from];
  mMovingChip = mChips[chip];
  mAnim = 1;
  mAnimTimer = 0;
  PlayPuzzleSound(kGrooves[path].sound);
  mMoveDuration = kGrooves[path].duration;
  // The tables and the saved slot change now, while the picture is still to travel. Leaving in
  // mid-slide therefore finds the chip at its destination.
  mSlotChip[to] = chip;
  mSlotChip[from] = -1;
  mChipSlot[chip] = to;
  SetSilent(*this, LS50::str::Printf("spider_lock.chip_%d", chip), LS50::str::Printf("%d", to));
}

void TSpiderLock::TakeObject() {
  if (mAnim != 0) return;
  if (mStage == 3) {
    mArrow->SetVisible(false);
    SetState("spider_lock.arrow.picked", "true");
    StartAnim(3);
    mStage = 4;
  } else if (mStage == 6) {
    mKey->SetVisible(false);
    SetState("spider_lock.key.picked", "true");
    StartAnim(4);
    mStage = 7;
  } else if (mStage == 9 && mClockDetail->IsVisible()) {
    mClockDetail->SetVisible(false);
    SetState("spider_lock.clock_detail.picked", "true");
    StartAnim(11);
  }
}

bool TSpiderLock::OnMouseDown(LS50::TPoint p) {
  if (LeaveToDisplay(p)) return false;
  if (mAnim != 0) return false;
  switch (mStage) {
    case 1:
    case 4:
    case 7:
      UseItem();
      return false;
    case 2:
    case 5:
    case 8:
      // A chip that is hit but cannot move does not end the loop; the chips after it are still
      // tried.
      for (int i = 0; i < kChips; ++i)
        if (HitsIn(mChips[i], mBackground, p, 200, -1) && ClickChip(i)) return true;
      return false;
    case 3:
    case 6:
    case 9: {
      const LS50::TSpritePtr& object = mStage == 3 ? mArrow : mStage == 6 ? mKey : mClockDetail;
      if (HitsIn(object, mBackground, p, 200, -1)) TakeObject();
      return false;
    }
    default:
      return false;
  }
}

// Chips solved earlier must be in place again: in stage 5, chip 4 in slot 1 is not enough if chip
// 3 was moved out of slot 0. Where the plain chips lie does not matter.
void TSpiderLock::CheckStage() {
  if (mStage == 2 && mChipSlot[3] == 0) {
    StartAnim(8);
    mStage = 3;
  } else if (mStage == 5 && mChipSlot[3] == 0 && mChipSlot[4] == 1) {
    StartAnim(9);
    mStage = 6;
  } else if (mStage == 8 && mChipSlot[3] == 0 && mChipSlot[4] == 1 && mChipSlot[5] == 2) {
    StartAnim(10);
    mStage = 9;
  }
}

// Types 2 to 4 drop the panels, 5 to 7 drop the covers, 8 to 10 swell them first, and 11 is the
// pause before closing. Type 1, the slide, is set up by MoveChip instead.
void TSpiderLock::StartAnim(int type) {
  mAnim = type;
  mAnimTimer = 0;
  if (type < 2 || type > 7) return;
  // Piece and picture numbers do not run alike: type 3 takes kFalls[1], which is panel 1, and
  // swaps the pictures of bg50.part_03.
  const TAnimRule& rule = kFalls[type - 2];
  ScenePic(rule.hide, false);
  if (rule.show) ScenePic(rule.show, true);
  PlayPuzzleSound("spider_lock.fall");
}

bool TSpiderLock::SlideStep(float dt) {
  // Clamped so that t ends at exactly 1 and the chip stops on the slot's point, however long the
  // last frame was.
  mAnimTimer = std::min(mAnimTimer + dt, mMoveDuration);
  // Mends a divide by zero for a slide of no duration.
  const float t = mMoveDuration > 0 ? mAnimTimer / mMoveDuration : 1;
  const LS50::TVec2 at = CubicBezierAt(t, mPath[0], mPath[1], mPath[2], mPath[3]);
  MoveTo(mMovingChip, at.x, at.y);
  return mAnimTimer >= mMoveDuration;
}

bool TSpiderLock::FallStep(const LS50::TSpritePtr& sprite, float rate, float dt) {
  mAnimTimer += dt;
  LS50::TMat3& m = sprite->mSpec.matrix;
  const LS50::TVec2 at = m.GetPosition();
  // Built from the whole time elapsed, so a rate of 1.5 gives 0.75 radians after 0.5 s. Copying
  // both rows also drops the scale left by SwellStep, and the position is written back afterwards.
  const LS50::TMat3 turn = LS50::RotationMatrix(mAnimTimer * rate);
  for (int r = 0; r < 2; ++r) m.row[r] = turn.row[r];
  m.SetPosition(LS50::TVec2(at.x, at.y + 800 * dt));
  // The fall has a constant speed of 800 pixels a second. Panel 0 starts at y 469 and is done
  // after about (1100 - 469) / 800 = 0.79 s.
  return at.y + 800 * dt > 1100;
}

bool TSpiderLock::SwellStep(const LS50::TSpritePtr& sprite, float dt) {
  mAnimTimer += dt;
  const bool done = mAnimTimer >= 0.3f;
  if (done) mAnimTimer = 0.3f;
  // Grows to 1 + 0.3 / 6 = 1.05. Writing the diagonal alone is enough because a cover has not been
  // turned before its fall.
  sprite->mSpec.matrix(0, 0) = sprite->mSpec.matrix(1, 1) = 1 + mAnimTimer / 6;
  return done;
}

bool TSpiderLock::OnTimer() {
  const float dt = FrameSeconds();
  switch (mAnim) {
    case 1:
      if (SlideStep(dt)) {
        // Must come before CheckStage, which may start a swell; clearing mAnim afterwards would
        // cancel it.
        mAnim = 0;
        CheckStage();
      }
      break;
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7: {
      const TAnimRule& rule = kFalls[mAnim - 2];
      const LS50::TSpritePtr& piece = rule.piece < 3 ? mPanels[rule.piece] : mCovers[rule.piece - 3];
      if (FallStep(piece, rule.rate, dt)) mAnim = 0;
      break;
    }
    case 8:
    case 9:
    case 10:
      // Leads from a swell to the fall of the same cover: 8 to 5, 9 to 6, 10 to 7. StartAnim also
      // sets the timer back to 0 for the fall.
      if (SwellStep(mCovers[mAnim - 8], dt)) StartAnim(mAnim - 3);
      break;
    case 11:
      mAnimTimer += dt;
      if (mAnimTimer > 1.0f && mTicking) {
        // Makes the win run once. bWon is set before Close so that a SaveState from then on leaves
        // "win" alone, and mAnim stays at 11, which keeps board clicks blocked.
        mTicking = false;
        bWon = true;
        SetState("spider_lock.state", "win");
        Close();
      }
      break;
    default:
      break;
  }
  return mTicking;
}

// Solves the board in stages 2, 5 and 8; in the others it just writes the chip slots again.
void TSpiderLock::Skip() {
  // The boards of stages 2 and 5 solved: their chips' slots, the pieces that
  // go and the scene pictures they swap.
  struct TSkip {
    int slots[kChips];
    int cover, panel;
    const char *cover_pic, *panel_pic, *fall_pic, *picked;
  };
  static const TSkip kSkips[2] = {
      {{3, 1, 2, 0, 4, 5}, 0, 1, "bg50.close_01.pic", "bg50.part_03.pic", "bg50.part_03_fall.pic",
       "spider_lock.arrow.picked"},
      {{3, 4, 2, 0, 1, 5}, 1, 2, "bg50.close_02.pic", "bg50.part_02.pic", "bg50.part_02_fall.pic",
       "spider_lock.key.picked"}};
  static const int kAt8[kChips] = {3, 4, 5, 0, 1, 2};
  // Mends a slide under way at the skip carrying its chip off the slot the skip gave it.
  if (mAnim == 1 && (mStage == 2 || mStage == 5 || mStage == 8)) mAnim = 0;
  if (mStage == 2 || mStage == 5) {
    const TSkip& skip = kSkips[mStage == 5];
    PlaceChips(skip.slots);
    // Jumps over the stage in which the object is taken: 2 to 4 or 5 to 7. The choice between
    // arrow and key below reads the new number, so this must come first.
    mStage += 2;
    mCovers[skip.cover]->SetVisible(false);
    (mStage == 4 ? mArrow : mKey)->SetVisible(false);
    mPanels[skip.panel]->SetVisible(false);
    ScenePic(skip.cover_pic, false);
    ScenePic(skip.panel_pic, false);
    ScenePic(skip.fall_pic, true);
    SetState(skip.picked, "true");
    SetFrameSettings("spider_lock", false);
  } else if (mStage == 8) {
    PlaceChips(kAt8);
    mCovers[2]->SetVisible(false);
    mClockDetail->SetVisible(false);
    ScenePic("bg50.close_03.pic", false);
    SetState("spider_lock.clock_detail.picked", "true");
    Close();
    SetState("spider_lock.state", "win");
    bWon = true;
    mTicking = false;
  }
  // PlaceChips moves the chips without saving them, so their slots are written here.
  for (int i = 0; i < kChips; ++i)
    SetSilent(*this, LS50::str::Printf("spider_lock.chip_%d", i), LS50::str::Printf("%d", mChipSlot[i]));
}
