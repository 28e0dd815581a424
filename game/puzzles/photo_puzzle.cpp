/*
 * Lets the player carry photographs to their places and then collect two items. OnMouseDown turns
 * a point into what was hit, Click applies the rules to that, and OnMouseMove carries the held
 * photograph. Filling the last place sets bOpening, which blocks clicks while OnTimer fades the
 * drawer in. Placements and the win are written to global states as they happen, and Init rebuilds
 * the scene from them. bHolding says whether mHeld means anything, since 0 is also a real
 * photograph.
 */
#include "puzzles/photo_puzzle.h"

#include "puzzles/puzzle_kit.h"
#include "core/base/clock.h"
#include "render/draw_spec.h"
#include "ui/window_manager.h"

namespace {

const float kHome[TPhoto_Puzzle::kPhotos][2] = {{857, 336}, {717, 302}, {417, 378}, {493, 379}, {591, 269}, {597, 404}};
const float kPlace[TPhoto_Puzzle::kPhotos][2] = {{521, 52}, {477, 59}, {241, 60}, {254, 58}, {264, 177}, {255, 185}};
// Added to the home position because the loose photograph is placed by this centre: home (857,
// 336) puts the sprite at (937, 386).
const LS50::TVec2 kPhotoCentre(80, 50);
const char kButterfly[] = "item.butterfly";
const char kButton[] = "item.cash_register_button2";
const char kWinKey[] = "photo_puzzle_win";
const char kSolvedKey[] = "photo_puzzle.state";

LS50::str PlacedKey(int photo) { return LS50::str::Printf("photo_part_%i_placed", photo); }

}  // namespace

TPhoto_Puzzle::TPhoto_Puzzle() = default;
TPhoto_Puzzle::~TPhoto_Puzzle() = default;

// A photograph has two sprites: mSprite stays at home and mDragSprite follows the mouse. Swapping
// their visibility is all that dropping needs, since the home sprite never moved.
void TPhoto_Puzzle::sPhotoPart::SetDragging(bool dragging) {
  mDragSprite->SetVisible(dragging);
  mSprite->SetVisible(!dragging);
}

// A placed photograph shows neither sprite; the picture in its place is the matching mTargets
// entry, whose alpha the caller has to raise.
void TPhoto_Puzzle::sPhotoPart::SetPlaced(bool placed) {
  bPlaced = placed;
  mSprite->SetVisible(!placed);
  if (placed) mDragSprite->SetVisible(false);
}

void TPhoto_Puzzle::Init() {
  for (int i = 0; i < kPhotos; ++i) {
    mPartHome[i] = LS50::TVec2(kHome[i][0], kHome[i][1]);
    mPartTarget[i] = LS50::TVec2(kPlace[i][0], kPlace[i][1]);
  }
  PuzzleKit::SetHelpAndSkip(*this, "photo_puzzle", true);
  const LS50::TSpritePtr& root = GetRoot();
  const bool won = PuzzleKit::IsTrue(*this, kWinKey, false);
  const bool butterflyFound = PuzzleKit::IsFound(*this, kButterfly), buttonFound = PuzzleKit::IsFound(*this, kButton);
  mBackground = PuzzleKit::AddSprite(root, 1, "photo.bg.tex", LS50::TVec2(0, 0));
  mDrawerOpen = PuzzleKit::AddSprite(mBackground, 2, "photo.commode_open.tex", LS50::TVec2(0, 424));
  mButterfly = PuzzleKit::AddSprite(mBackground, 3, "photo.butterfly.tex", LS50::TVec2(297, 493));
  mDrawerOpen->mSpec.alpha = mButterfly->mSpec.alpha = won ? 1.0f : 0.0f;
  mDrawerOpen->SetVisible(won);
  mButterfly->SetVisible(won && !butterflyFound);
  mCover = PuzzleKit::AddSprite(root, 8, "photo.cover.tex", LS50::TVec2(750, 247));
  mButton = PuzzleKit::AddSprite(root, 9, "photo.button.tex", LS50::TVec2(787, 384));
  mButton->SetVisible(!buttonFound);
  // An item found on an earlier visit counts as the first of the two, so the next one taken solves
  // the puzzle.
  bItemTaken = buttonFound || butterflyFound;
  for (int i = 0; i < kPhotos; ++i) {
    sPhotoPart& part = mParts[i];
    part.mSprite = PuzzleKit::AddSprite(root, 8, LS50::str::Printf("photo.img_%i.tex", i), mPartHome[i] + kPhotoCentre,
                                        kPhotoCentre);
    part.mDragSprite = PuzzleKit::AddSprite(root, 10, LS50::str::Printf("photo.img_%i_planted.tex", i),
                                            mPartHome[i] + kPhotoCentre, LS50::TVec2(0, 0), false);
    part.mDragSprite->SetVisible(false);
    part.bPlaced = false;
    mTargets[i] = PuzzleKit::AddSprite(root, 8, LS50::str::Printf("photo.img_%i_planted.tex", i), mPartTarget[i]);
    // Made transparent rather than hidden, as the target also serves as the area OnMouseDown tests
    // for the held photograph.
    mTargets[i]->mSpec.alpha = 0;
  }
  for (int i = 0; i < kPhotos; ++i) {
    mParts[i].SetPlaced(PuzzleKit::IsTrue(*this, PlacedKey(i), false));
    if (mParts[i].bPlaced) mTargets[i]->mSpec.alpha = 1;
  }
  // Anything but "false" counts as the first run here.
  bFirstRun = PuzzleKit::GetState(*this, "photo_puzzle.first_run.state", "true") != "false";
  if (bFirstRun) PuzzleKit::SetState(*this, "photo_puzzle.first_run.state", "false");
  bHolding = bOpening = false;
  mHeld = 0;
}

bool TPhoto_Puzzle::OnMouseDown(LS50::TPoint p) {
  if (PuzzleKit::LeaveToDisplay(p)) return false;
  if (bOpening) return true;
  const LS50::TDrawSpec& root = GetRoot()->mSpec;
  int photo = -1;
  // The held photograph is skipped because the search stops at its first hit, and its home sprite
  // could otherwise mask another photograph in the same spot.
  for (int i = 0; i < kPhotos && photo < 0; ++i)
    if (!(bHolding && i == mHeld) && !mParts[i].bPlaced && mParts[i].HitTest(p, root)) photo = i;
  // -1 answers as threshold 0 without reading a drawn pixel: that read fails where no render
  // target can be made, and would keep the photograph from ever reaching its place.
  const bool onPlace = bHolding && mTargets[mHeld]->HitTest(p, root, -1, -1);
  EItem item = EItem::kNone;
  if (mButterfly->HitTest(p, root, 200, -1))
    item = EItem::kButterfly;
  else if (mButton->HitTest(p, root, 200, -1))
    item = EItem::kButton;
  Click(photo, onPlace, item);
  return true;
}

void TPhoto_Puzzle::Click(int photo, bool onPlace, EItem item) {
  if (bOpening) return;
  if (bHolding) {
    // Tested ahead of the place: where another photograph covers the target, the click swaps the
    // two instead of placing. The old one goes back home.
    if (photo >= 0 && photo != mHeld) {
      mParts[mHeld].SetDragging(false);
      mHeld = photo;
      mParts[mHeld].SetDragging(true);
      PlayPuzzleSound("photo_take");
      return;
    }
    if (onPlace) {
      bHolding = false;
      mParts[mHeld].SetPlaced(true);
      mTargets[mHeld]->mSpec.alpha = 1;
      // Has to come before mHeld is cleared, since the key is built from it.
      PuzzleKit::SetState(*this, PlacedKey(mHeld), "true");
      mHeld = 0;
      CheckAllPlaced();
      PlayPuzzleSound("photo_take");
      return;
    }
    // A miss drops the photograph and does not return, so the same click can still take an item
    // below.
    bHolding = false;
    PlayPuzzleSound("photo_take");
    mParts[mHeld].SetDragging(false);
    mHeld = 0;
  } else if (photo >= 0 && !mParts[photo].bPlaced) {
    mHeld = photo;
    bHolding = true;
    PlayPuzzleSound("photo_take");
    return;
  }
  if (item != EItem::kNone) RevealAndMaybeSolve(item);
}

void TPhoto_Puzzle::Reveal(EItem item, float y) {
  const bool butterfly = item == EItem::kButterfly;
  (butterfly ? mButterfly : mButton)->SetVisible(false);
  PuzzleKit::HandOutItem(*this, butterfly ? kButterfly : kButton, butterfly ? "photo.butterfly.tex" : "photo.button.tex",
                         LS50::TVec2(butterfly ? 462.0f : 823.0f, y));
}

// Hands out the item if its sprite is still visible; the test keeps the butterfly out of reach
// before the drawer opens and stops either item being taken twice. True only when this was the
// second item, which solves and closes the puzzle.
bool TPhoto_Puzzle::RevealAndMaybeSolve(EItem item) {
  if (!IsItemShown(item)) return false;
  Reveal(item, item == EItem::kButterfly ? 626.0f : 414.0f);
  if (!bItemTaken) {
    bItemTaken = true;
    return false;
  }
  PuzzleKit::SetState(*this, kSolvedKey, "solved");
  Close();
  return true;
}

bool TPhoto_Puzzle::OnMouseMove(LS50::TPoint p) {
  if (bHolding) {
    mParts[mHeld].SetDragPos(p.x, p.y);
    mParts[mHeld].SetDragging(true);
    return true;
  }
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1, 1, 0);
  const bool over = mButton->HitTest(p, plain, 10, 0) || mButterfly->HitTest(p, plain, 10, 0);
  PuzzleKit::SetCursor(over ? PuzzleKit::ECursor::kTake : PuzzleKit::ECursor::kNormal);
  // Mends the display's controls losing their hover (the skip button's glow
  // and text) under a puzzle that swallowed every move.
  return !PuzzleKit::LeaveToDisplay(p);
}

// Called after each placement; one photograph still loose is enough to leave the drawer shut.
void TPhoto_Puzzle::CheckAllPlaced() {
  for (const sPhotoPart& part : mParts)
    if (!part.bPlaced) {
      bOpening = false;
      return;
    }
  bOpening = true;
  // Saved before the fade starts, so a puzzle closed during the fade reopens with the drawer
  // already open.
  PuzzleKit::SetState(*this, kWinKey, "true");
  PlayPuzzleSound("commode_open");
}

float TPhoto_Puzzle::ClockMs() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  return clock ? static_cast<float>(clock->GetTime()) : 0.0f;
}

// Takes the time again when play begins, so that the first tick does not count the time spent
// since Init.
void TPhoto_Puzzle::Start() { mTimeLast = ClockMs(); }

bool TPhoto_Puzzle::OnTimer() {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  const float now = ClockMs();
  const float dt = (now - mTimeLast) / 1000.0f;
  if (bOpening) {
    mDrawerOpen->SetVisible(true);
    // Mends a butterfly handed out twice: one already taken stays hidden.
    mButterfly->SetVisible(!PuzzleKit::IsFound(*this, kButterfly));
    // Alpha grows by the elapsed seconds, so the fade takes about one second; ticks of 0.25 s give
    // 0.25, 0.5, 0.75 and 1. The tick after that finds alpha at 1, records the open drawer and
    // lets clicks through again.
    if (mDrawerOpen->mSpec.alpha < 1) {
      mDrawerOpen->mSpec.alpha += dt;
      mButterfly->mSpec.alpha += dt;
    } else {
      PuzzleKit::SetState(*this, "commode_open.state", "true");
      bOpening = false;
    }
  }
  mTimeLast = now;
  return true;
}

// Hands out only what has not been found yet, then solves and closes whatever the state of the
// photographs.
void TPhoto_Puzzle::Skip() {
  if (!PuzzleKit::IsFound(*this, kButterfly)) Reveal(EItem::kButterfly, 739);
  if (!PuzzleKit::IsFound(*this, kButton)) Reveal(EItem::kButton, 414);
  PuzzleKit::SetState(*this, kSolvedKey, "solved");
  Close();
}
