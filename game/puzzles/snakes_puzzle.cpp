/*
 * Runs on a frame tick and mouse clicks, with global state strings as its memory between visits.
 * Init builds the sprites and reads those strings back, so it must come before a tick or a click.
 * A click that lays a stone starts a flight, which OnTimer steps until the landing sets bBurst and
 * the slot's rune flares. The third stone turns on bSnakesActive; from then on clicks reach
 * ClickSnake, where mOpenCount tells how far the order has got. Flight and flare progress are
 * single members shared by the three slots, so stones must go in one at a time.
 */
#include "puzzles/snakes_puzzle.h"

#include <algorithm>
#include <cmath>

#include "puzzles/puzzle_kit.h"
#include "puzzles/puzzle_touch.h"
#include "render/draw_spec.h"

using namespace PuzzleKit;

namespace {

const float kPi = 3.14159265f;
const char* const kStones[3] = {"item.rune_stone_1", "item.rune_stone_2", "item.rune_stone_3"};

// Slots count from 0 in the code but from 1 in the saved name: slot 0 is
// "bg15.rune_1_placed.state". Snake numbers go in unchanged. With either format altered, progress
// saved under the old keys would read as not done.
LS50::str SlotKey(int slot) { return LS50::str::Printf("bg15.rune_%d_placed.state", slot + 1); }
LS50::str SnakeKey(int snake) { return LS50::str::Printf("snake%d.open", snake); }

}  // namespace

const TSnakesPuzzle::TDropRect TSnakesPuzzle::kDropRects[3] = {
    {480, 140, 640, 260}, {720, 350, 880, 480}, {320, 350, 500, 500}};

// The rectangles do not overlap, so the search order does not matter. Right and bottom edges lie
// outside: (499, 400) is slot 2, (500, 400) is no slot.
int TSnakesPuzzle::SlotAt(LS50::TPoint p) {
  for (int k = 0; k < 3; ++k)
    if (kDropRects[k].Contains(p)) return k;
  return -1;
}

TSnakesPuzzle::TSnakesPuzzle() = default;
TSnakesPuzzle::~TSnakesPuzzle() = default;

void TSnakesPuzzle::Init() {
  bFirstRun = GetState("snakes_puzzle.first_run.state", "true") == "true";
  const LS50::TSpritePtr& root = GetRoot();
  mBackground = AddSprite(root, 0, "snakes.bg.tex", {0, 0});
  const float circleAt[3][2] = {{470, 130}, {710, 338}, {325, 350}};
  for (int k : {1, 0, 2}) {
    mCircles[k] = AddAnimated(root, 1, "snakes.magickcircle.xml", {circleAt[k][0], circleAt[k][1]}, false);
    mCircles[k]->mSpec.alpha = 0.5f;
    mCircles[k]->PlayAnimation("main");
  }
  // The picture belongs to the slot, not to the stone used: whichever stone goes into slot 0, the
  // stone_2 picture appears there.
  const char* const stoneKeys[3] = {"snakes.stone_2.tex", "snakes.stone_1.tex", "snakes.stone_3.tex"};
  const float stoneAt[3][2] = {{508, 174}, {741, 372}, {357, 364}};
  for (int k = 0; k < 3; ++k) {
    mStones[k] = AddSprite(root, 2, stoneKeys[k], {stoneAt[k][0], stoneAt[k][1]});
    // Hidden by alpha because the flight fades the stone in by raising it.
    mStones[k]->mSpec.alpha = 0;
  }
  mGlassShadow = AddSprite(root, 3, "snakes.glass_shadow.tex", {339, 169});
  mGlass = AddSprite(root, 4, "snakes.glass.tex", {445, 236});
  const float snakeAt[3][2] = {{673, 226}, {335, 242}, {587, 398}};
  for (int n = 0; n < 3; ++n)
    mSnakes[n] = AddAnimated(root, 5, LS50::str::Printf("snakes.snake%d.xml", n + 1), {snakeAt[n][0], snakeAt[n][1]}, false);
  // The fourth snake shares the glass's position and takes no clicks; the per-snake arrays have
  // entries for snakes 1 to 3 alone.
  mSnakes[3] = AddAnimated(root, 5, "snakes.snake4.xml", {445, 236});
  mSnakeCover = AddSprite(root, 16, "snakes.snake_cover.tex", {294, 225});
  const char* const runeKeys[3] = {"snakes.r.tex", "snakes.r2.tex", "snakes.r1.tex"};
  const char* const glowKeys[3] = {"snakes.r_glow.tex", "snakes.r2_glow.tex", "snakes.r1_glow.tex"};
  const float runeAt[3][2] = {{569, 181}, {797, 403}, {395, 415}};
  for (int k : {0, 2, 1}) mRunes[k] = AddSprite(root, 20, runeKeys[k], {runeAt[k][0], runeAt[k][1]}, {0, 0}, false);
  const float glowAt[3][2] = {{564, 178}, {792, 398}, {390, 410}};
  for (int k : {0, 2, 1}) mRuneGlows[k] = AddSprite(root, 21, glowKeys[k], {glowAt[k][0], glowAt[k][1]}, {0, 0}, false);
  for (int k = 0; k < 3; ++k) {
    mRunes[k]->mSpec.alpha = mRuneGlows[k]->mSpec.alpha = 0.5f;
    bAwaiting[k] = bSnakeClickable[k] = true;
    bRunePlaced[k] = bStoneFlying[k] = bBurst[k] = bSnakeCooldown[k] = false;
    mSnakeCooldown[k] = 0;
    mCircleAlpha[k] = 0.5f;
  }
  bPreWin = false;
  mOpenCount = 0;
  mBurstTime = 0;
  // A slot saved as filled comes back in its end state: stone opaque, rune, glow and circle faded
  // out, and bAwaiting off so that OnTimer runs no flare for it.
  for (int k = 0; k < 3; ++k) {
    if (GetState(SlotKey(k), "false") != "true") continue;
    bRunePlaced[k] = true;
    bAwaiting[k] = false;
    mRunes[k]->mSpec.alpha = mRuneGlows[k]->mSpec.alpha = mCircles[k]->mSpec.alpha = 0;
    mStones[k]->mSpec.alpha = 1;
    mStones[k]->SetVisible(true);
  }
  if (bRunePlaced[0] && bRunePlaced[1] && bRunePlaced[2]) {
    ActivateSnakes();
  } else {
    bSnakesActive = false;
    SetFrameSettings("", false);
  }
  // Must follow the three-stone test above, which may have activated the snakes: in "pre_win" they
  // are done and the glass is what remains to click.
  if (GetState("bg15.game.state", "false") == "pre_win") {
    bPreWin = true;
    bSnakesActive = false;
  }
  ResetFlight();
  const int pivots[3][2] = {{60, 40}, {55, 35}, {60, 60}};
  for (int k = 0; k < 3; ++k) {
    mPivots[k][0] = pivots[k][0];
    mPivots[k][1] = pivots[k][1];
    // Read while the stones still rest where they were created; StepStoneFlight computes the
    // landing place from these numbers.
    const LS50::TVec2 at = PositionOf(mStones[k]);
    mStonePos[k][0] = int(at.x);
    mStonePos[k][1] = int(at.y);
  }
  if (bFirstRun)
    SetState("snakes_puzzle.first_run.state", "false");
  else
    RestoreSnakes();
}

void TSnakesPuzzle::ActivateSnakes() {
  SetFrameSettings("snakes", true);
  bSnakesActive = true;
}

// Needed after each flight as well as at the start: a finished swing leaves bLanded set and
// mSwingLimit at -0.2, so the next stone would skip its fade and swing wrongly.
void TSnakesPuzzle::ResetFlight() {
  mSwingAngle = 0;
  bSwingForward = true;
  mSwingLimit = 0.2f;
  mSwingSpeed = 1.0f;
  mFlightProgress = 0;
  mFlightTime = 0.75f;
  bLanded = false;
  bPlayPutSound = true;
}

void TSnakesPuzzle::PlaySnake(int snake, const char* animation) {
  mSnakes[snake - 1]->PlayAnimation(animation);
  mSnakeAnimation[snake - 1] = animation;
}

// Snakes open in the order 3, 2, 1, so the lowest open number implies the higher ones. If that is
// 2, snakes 2 and 3 are shown open and mOpenCount becomes 4 - 2 = 2.
void TSnakesPuzzle::RestoreSnakes() {
  for (int n = 1; n <= 3; ++n) {
    if (GetState(SnakeKey(n), "false") != "true") continue;
    for (int m = n; m <= 3; ++m) {
      PlaySnake(m, "open");
      bSnakeClickable[m - 1] = false;
    }
    mOpenCount = 4 - n;
    return;
  }
}

void TSnakesPuzzle::Skip() {
  SetState("bg15.game.state", "win");
  Close();
  SetCursor(ECursor::kNormal);
}

// Two phases: a fade-in lasting mFlightTime, then a swing to one side and back.
bool TSnakesPuzzle::StepStoneFlight(int k, const int topLeft[2], const int pivot[2], float dt) {
  const LS50::TSpritePtr& stone = mStones[k];
  mFlightProgress += dt / mFlightTime;
  if (mFlightProgress >= 1.0f) {
    mFlightProgress = 1.0f;
    bLanded = true;
  }
  if (!bLanded) {
    stone->mSpec.alpha = mFlightProgress;
    const LS50::TVec2 at = PositionOf(stone);
    // Sinks 4 pixels over the whole fade, which is the 4 added to the landing position below.
    MoveTo(stone, at.x, at.y + 4 * dt / mFlightTime);
    return false;
  }
  stone->mSpec.alpha = 1;
  // The stone must turn about its pivot, so the centre moves there from the top left corner.
  // Adding the same pivot to the position keeps the picture from jumping.
  stone->mSpec.centre = LS50::TVec2(float(pivot[0]), float(pivot[1]));
  MoveTo(stone, float(topLeft[0] + pivot[0]), float(topLeft[1] + pivot[1] + 4));
  // Set again on each landed tick. The swing takes 0.2 + 0.2 = 0.4 s and the flare 0.5 s, so at
  // ordinary frame times the swing is over before StepBurst clears the flag.
  bBurst[k] = true;
  if (bPlayPutSound) {
    PlayPuzzleSound("snakes_put");
    bPlayPutSound = false;
  }
  LS50::TMat3& m = stone->mSpec.matrix;
  const float da = dt * mSwingSpeed;
  if (bSwingForward) {
    // The last step is cut short to stop exactly at the limit. The limit then changes sign and the
    // angle counts from 0 again, so the turns add up to 0.2 - 0.2 = 0 and the stone ends upright.
    if (mSwingAngle + da > mSwingLimit) {
      m.Rotate(mSwingLimit - mSwingAngle);
      bSwingForward = false;
      mSwingAngle = 0;
      mSwingLimit = -mSwingLimit;
    } else {
      mSwingAngle += da;
      m.Rotate(da);
    }
    return false;
  }
  if (mSwingLimit > mSwingAngle - da) {
    m.Rotate(mSwingLimit - mSwingAngle);
    return true;
  }
  mSwingAngle -= da;
  m.Rotate(-da);
  return false;
}

void TSnakesPuzzle::StepBurst(int k, float dt) {
  // One timer can serve three slots: about 0.1 s of a flare is left when its stone stops swinging,
  // while the next stone needs 0.75 s to land.
  float& t = mBurstTime;
  t += dt;
  mCircleAlpha[k] = std::max(0.0f, mCircleAlpha[k] - dt);
  mCircles[k]->mSpec.alpha = mCircleAlpha[k];
  if (t >= 0.5f) {
    t = 0;
    bBurst[k] = false;
    mRunes[k]->mSpec.alpha = mRuneGlows[k]->mSpec.alpha = 0;
    return;
  }
  // Runs from 0 to 1 every 0.1 s, so the rune swells to 1.5 times its size and snaps back five
  // times while its alpha falls; at t = 0.25 the alpha is 0.5.
  const float s = std::fmod(10 * t, 1.0f);
  mRunes[k]->mSpec.matrix(0, 0) = mRunes[k]->mSpec.matrix(1, 1) = 1 + 0.5f * s;
  mRunes[k]->mSpec.alpha = mRuneGlows[k]->mSpec.alpha = 1 - 2 * t;
  const float shake = 12 * t * std::sin(10 * kPi * t) * std::cos(10 * kPi * t);
  for (const LS50::TSpritePtr& sprite : {mRunes[k], mRuneGlows[k]}) {
    const LS50::TVec2 at = PositionOf(sprite);
    MoveTo(sprite, at.x + shake, at.y - 5 * t);
  }
}

bool TSnakesPuzzle::OnTimer() {
  const float dt = FrameSeconds();
  for (int k = 0; k < 3; ++k)
    if (bStoneFlying[k] && StepStoneFlight(k, mStonePos[k], mPivots[k], dt)) {
      ResetFlight();
      bStoneFlying[k] = false;
    }
  for (int k = 0; k < 3; ++k)
    if (bAwaiting[k] && bBurst[k]) {
      StepBurst(k, dt);
      // The flare that ends closes this tick early; snake cooldowns go on counting at the next
      // one.
      if (!bBurst[k]) return true;
    }
  if (bSnakesActive)
    for (int n = 0; n < 3; ++n) {
      if (!bSnakeCooldown[n]) continue;
      mSnakeCooldown[n] += dt;
      if (mSnakeCooldown[n] > 1.0f) {
        mSnakeCooldown[n] = 0;
        bSnakeCooldown[n] = false;
        bSnakeClickable[n] = true;
      }
    }
  return true;
}

bool TSnakesPuzzle::UseItem(LS50::TPoint p) {
  // Hand and slot are tested before UseHeldItem, so a click off the slots or on a filled one
  // leaves the held item alone.
  if (HeldItem().ByteLength() == 0) return false;
  const int k = SlotAt(p);
  if (k < 0 || bRunePlaced[k]) return false;
  const TItemUse use = UseHeldItem({kStones[0], kStones[1], kStones[2]});
  if (use.held != EHeld::kTaken) return true;
  // use.index is the stone and k the slot, and they may differ. Both states are written at the
  // click, not at the landing, so leaving in mid-flight still finds the stone in place.
  SetState(LS50::str::Printf("bg16.stone_%d_placed.state", use.index + 1), "true");
  bRunePlaced[k] = bStoneFlying[k] = true;
  SetState(SlotKey(k), "true");
  if (bRunePlaced[0] && bRunePlaced[1] && bRunePlaced[2]) {
    SetState("bg15.runes.plased", "true");
    ActivateSnakes();
  }
  return true;
}

// ClickSnake has already made the snake unclickable; the cooldown set here lets OnTimer make it
// clickable again after a second.
void TSnakesPuzzle::Refuse(int snake) {
  PlaySnake(snake, "wrong");
  PlayPuzzleSound("snakes_error");
  bSnakeCooldown[snake - 1] = true;
}

void TSnakesPuzzle::ClickSnake(int snake) {
  if (!bSnakesActive || !bSnakeClickable[snake - 1]) return;
  bSnakeClickable[snake - 1] = false;
  auto open = [&](int n) {
    PlaySnake(n, "main");
    PlayPuzzleSound("snakes_right");
    SetState(SnakeKey(n), "true");
  };
  const int count = mOpenCount;
  if (snake == 3) {
    if (count == 0) {
      open(3);
      mOpenCount = 1;
    } else if (count < 3) {
      Refuse(3);
      mOpenCount = 0;
    }
  } else if (snake == 2) {
    if (count == 1) {
      open(2);
      mOpenCount = 2;
    } else if (count == 0 || count == 2) {
      Refuse(2);
      if (count == 2) {
        PlaySnake(3, "back");
        SetState(SnakeKey(3), "false");
        bSnakeClickable[2] = true;
      }
      mOpenCount = 0;
    }
  } else if (count == 2) {
    PlayPuzzleSound("snakes_right");
    PlaySnake(1, "main");
    SetState(SnakeKey(1), "true");
    bPreWin = true;
    bSnakeClickable[0] = bSnakeClickable[1] = bSnakeClickable[2] = false;
    bSnakesActive = false;
    SetState("bg15.game.state", "pre_win");
    PlayPuzzleSound("snakes_move");
    mOpenCount = 3;
  } else if (count < 2) {
    Refuse(1);
    // Example: 3 and then 1 are clicked. Snake 1 refuses, snake 3 goes back and its saved state is
    // cleared, and the count returns to 0. Snakes 2 and 3 can be clicked at once, snake 1 after
    // its cooldown.
    if (count == 1) {
      PlaySnake(3, "back");
      bSnakeClickable[1] = bSnakeClickable[2] = true;
      SetState(SnakeKey(3), "false");
      SetState(SnakeKey(2), "false");
    }
    mOpenCount = 0;
  }
}

void TSnakesPuzzle::ClickGlass() {
  if (!bPreWin) return;
  SetState("bg15.game.state", "win");
  Close();
  SetCursor(ECursor::kNormal);
}

bool TSnakesPuzzle::OnMouseDown(LS50::TPoint p) {
  if (LeaveToDisplay(p)) return false;
  // A second stone now would share the progress and swing values of the one in flight.
  if (IsStoneFlying()) return false;
  UseItem(p);
  if (bSnakesActive)
    for (int n = 3; n >= 1; --n)
      if (bSnakeClickable[n - 1] && Hits(mSnakes[n - 1], p, 10)) {
        ClickSnake(n);
        break;
      }
  if (bPreWin && Hits(mGlass, p, 10)) ClickGlass();
  return false;
}

bool TSnakesPuzzle::OnMouseMove(LS50::TPoint p) {
  const bool overGlass = Hits(mGlass, p, 10);
  const bool noneClickable = !bSnakeClickable[0] && !bSnakeClickable[1] && !bSnakeClickable[2];
  if (overGlass && (GetState("bg15.game.state", "") == "pre_win" || noneClickable)) {
    SetCursor(ECursor::kTake);
    return true;
  }
  if (!(bRunePlaced[0] && bRunePlaced[1] && bRunePlaced[2])) return false;
  for (int n = 3; n >= 1; --n)
    if (bSnakeClickable[n - 1] && Hits(mSnakes[n - 1], p, 10)) {
      SetCursor(ECursor::kTake);
      return true;
    }
  SetCursor(ECursor::kNormal);
  return true;
}
