/*
 * Runs the disc puzzle: it turns pointer events into steps of mMaze, which holds the real
 * positions, and copies the result onto the sprites. OnMouseDown starts a drag, OnMouseMove passes
 * limited moves to the maze and acts on the flags it answers, and ApplyLayout redraws. OnTimer
 * slides an opened blocker and lets the sound loops run out, and moves are ignored while a blocker
 * slides. Init must run first, since it makes the sprites the other methods use and loads the
 * saved maze that SaveState writes.
 */
#include "puzzles/circles_puzzle.h"

#include <algorithm>
#include <cmath>

#include "base/script_messages.h"
#include "audio/sound.h"
#include "media/sound_system.h"
#include "puzzles/puzzle_kit.h"

namespace {

const float kPi = 3.14159265f;
const char* const kActive = "circles_puzzle.active";
// Indexed by disc number. Slot 0 is empty because the inner disc never turns, so loops over this
// table start at 1. ReadSaved and SaveState share these strings, so changing one makes existing
// saves unreadable.
const char* const kDiscKeys[3] = {"", "circles_puzzle.cicrle_1_pos", "circles_puzzle.cicrle_2_pos"};
const char* const kDiscDefaults[3] = {"", "7", "4"};
const LS50::TVec2 kLeftClosed(526, -10), kRightClosed(600, -10);

bool Finite(float v) { return std::isfinite(v); }

}  // namespace

TCircles_Puzzle::TCircles_Puzzle() = default;

TCircles_Puzzle::~TCircles_Puzzle() {
  for (TLoop* loop : {&mMoveSound, &mTurnSound})
    if (loop->playing && loop->sound) loop->sound->Stop(0);
}

// Time in milliseconds. Without a clock it is 0, so the time steps come out as zero and animations
// stand still.
unsigned TCircles_Puzzle::Now() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  return clock ? static_cast<unsigned>(clock->GetTime()) : 0;
}

void TCircles_Puzzle::ReadSaved() {
  // Discs: a slot, or -1 with a free angle under the same key.
  for (int disc = 1; disc <= 2; ++disc) {
    const LS50::str text = PuzzleKit::GetState(*this, kDiscKeys[disc], kDiscDefaults[disc]);
    const int pos = text.ToInt();
    if (pos == -1) {
      const float angle = PuzzleKit::GetState(*this, kDiscKeys[disc], "").ToFloat();
      mMaze.PlaceDisc(disc, -1, Finite(angle) ? angle : 0);
    } else {
      mMaze.PlaceDisc(disc, pos, 0);
    }
  }
  mMaze.sliderRadius = PuzzleKit::GetState(*this, "circles_puzzle.slider_radius", "0").ToFloat();
  mMaze.sliderAngle = PuzzleKit::GetState(*this, "circles_puzzle.slider_angle", "0").ToFloat();
  mMaze.state = PuzzleKit::GetState(*this, "circles_puzzle.slider_state", "1").ToInt();
  const bool discsOk = mMaze.discPos[1] >= -1 && mMaze.discPos[1] < 8 && mMaze.discPos[2] >= -1 && mMaze.discPos[2] < 8;
  const bool sliderOk = mMaze.state >= 0 && mMaze.state < TCirclesMaze::kStateCount && Finite(mMaze.sliderRadius) &&
                        Finite(mMaze.sliderAngle) && mMaze.sliderRadius >= 0 && mMaze.sliderRadius < 400;
  // A slider outside every channel could never be dragged out again.
  if (!discsOk || !sliderOk) {
    LS50::Trace("circles_puzzle: saved discs or slider out of range; the discs and the slider start afresh");
    // Replaces the whole maze, not just the bad value, because slider and discs only make sense
    // together.
    mMaze = TCirclesMaze();
  }
  // Read after the reset above, which would clear both flags, so opened blockers survive bad disc
  // or slider values.
  mMaze.leftOpen = PuzzleKit::GetState(*this, "circles_puzzle.blocker_l", "") == "open";
  mMaze.rightOpen = PuzzleKit::GetState(*this, "circles_puzzle.blocker_r", "") == "open";
}

void TCircles_Puzzle::Init() {
  bRunning = true;
  bActive = PuzzleKit::GetState(*this, kActive, "") == "true";
  // No help page until the middle disc is in.
  SetFrameSettings(bActive ? "circles" : "", bActive);
  PuzzleKit::SetSkipRefusal(*this, "puzzle_skip_circles");
  const LS50::TSpritePtr& root = GetRoot();
  const LS50::TVec2 centre = TCirclesMaze::kCentrePoint;
  mBg = PuzzleKit::AddSprite(root, 0, "circle_puzzle.bg.tex", LS50::TVec2(0, 0));
  mSlider = PuzzleKit::AddSprite(root, 10, "circle_puzzle.evil_object.tex", centre, LS50::TVec2(63, 65));
  mSliderGlow = PuzzleKit::AddSprite(mSlider, 3, "circle_puzzle.checkpoint_glow.tex", LS50::TVec2(0, 0), LS50::TVec2(34, 34));
  mSliderGlow->mSpec.alpha = 0;
  mInner = PuzzleKit::AddSprite(root, 2, "circle_puzzle.puzzle_small.tex", centre, LS50::TVec2(146, 146));
  mMiddle = PuzzleKit::AddSprite(root, 2, "circle_puzzle.puzzle_mid.tex", centre, LS50::TVec2(259, 259));
  mMiddle->SetVisible(bActive);
  mOuter = PuzzleKit::AddSprite(root, 2, "circle_puzzle.puzzle_big.tex", centre, LS50::TVec2(359, 359));
  mMiddleGlow = PuzzleKit::AddSprite(mMiddle, 3, "circle_puzzle.checkpoint_glow.tex", LS50::TVec2(143, 143), LS50::TVec2(34, 34));
  mMiddleRay = PuzzleKit::AddSprite(mMiddle, 4, "circle_puzzle.checkpoint_ray.tex", LS50::TVec2(143, 143), LS50::TVec2(117, 49));
  mOuterGlow = PuzzleKit::AddSprite(mOuter, 3, "circle_puzzle.checkpoint_glow.tex", LS50::TVec2(-293, 123), LS50::TVec2(34, 34));
  mOuterRay = PuzzleKit::AddSprite(mOuter, 4, "circle_puzzle.checkpoint_ray.tex", LS50::TVec2(-293, 123), LS50::TVec2(117, 49));
  // Must come before the blockers are made: their positions and the alpha of glows and rays follow
  // from the loaded flags. An open left blocker starts at x 526 - 25 = 501, an open right one at
  // 600 + 25 = 625.
  ReadSaved();
  mLeftProgress = mMaze.leftOpen ? 1 : 0;
  mRightProgress = mMaze.rightOpen ? 1 : 0;
  mLeftBlocker = PuzzleKit::AddSprite(root, 3, "circle_puzzle.blocker_l.tex", kLeftClosed - LS50::TVec2(25 * mLeftProgress, 0),
                                      LS50::TVec2(6, 10));
  mMiddleGlow->mSpec.alpha = 0.75f * mLeftProgress;
  mMiddleRay->mSpec.alpha = mLeftProgress;
  mRightBlocker = PuzzleKit::AddSprite(root, 3, "circle_puzzle.blocker_r.tex", kRightClosed + LS50::TVec2(25 * mRightProgress, 0),
                                       LS50::TVec2(6, 10));
  mOuterGlow->mSpec.alpha = 0.75f * mRightProgress;
  mOuterRay->mSpec.alpha = mRightProgress;
  ApplyLayout();
  bDragging = bBlockerAnimation = false;
  mMoveSound.playing = mTurnSound.playing = false;
}

// All three clocks start together, so the first tick or move does not count the time before the
// start.
void TCircles_Puzzle::Start() { mTickTime = mLastTickTime = mLastMoveTime = Now(); }

// 0 is the left blocker, any other k the right. Reads the sprite, so Init must have run.
LS50::TVec2 TCircles_Puzzle::BlockerPosition(int k) const {
  return (k == 0 ? mLeftBlocker : mRightBlocker)->mSpec.matrix.GetPosition();
}

// Copies the maze's angles and slider place to the sprites. It has to follow every change of mMaze
// that should be seen. The rays are children of their discs, so the negative angle cancels the
// disc's turn.
void TCircles_Puzzle::ApplyLayout() {
  PuzzleKit::Pose(mMiddle, TCirclesMaze::kCentrePoint, mMaze.discAngle[1]);
  PuzzleKit::Pose(mOuter, TCirclesMaze::kCentrePoint, mMaze.discAngle[2]);
  // The rays stand upright on the screen however their disc has turned.
  PuzzleKit::Pose(mMiddleRay, mMiddleRay->mSpec.matrix.GetPosition(), -mMaze.discAngle[1]);
  PuzzleKit::Pose(mOuterRay, mOuterRay->mSpec.matrix.GetPosition(), -mMaze.discAngle[2]);
  mSlider->mSpec.matrix.SetPosition(mMaze.SliderAt());
}

// Called for each slider move: starts the loop if it is silent and sets its idle time back to
// zero. The playing flag is set even if no sound came back, so a failed start is not retried on
// each move.
void TCircles_Puzzle::Feed(TLoop& loop, const char* id) {
  if (!loop.playing) {
    loop.sound = TSoundSystem::Instance()->PlaySound(id, true);
    loop.playing = true;
  }
  loop.idle = 0;
}

// Adds up time since the last Feed. At 0.15 s the loop still plays, at 0.25 s it is stopped and
// released, so short gaps between mouse moves do not chop the sound.
void TCircles_Puzzle::Idle(TLoop& loop, float dt) {
  if (!loop.playing) return;
  loop.idle += dt;
  if (loop.idle <= 0.2f) return;
  if (loop.sound) loop.sound->Stop(0);
  loop.sound.reset();
  loop.playing = false;
}

// Chosen by the state after the step: 6 to 19 feed the move loop, 20 to 22 the turning loop, and
// the rest feed neither.
void TCircles_Puzzle::UpdateMoveSounds() {
  const EState s = mMaze.state;
  if (s >= 6 && s <= 19) Feed(mMoveSound, "circle_puzzle.slider_move");
  if (s >= 20 && s <= 22) Feed(mTurnSound, "circle_puzzle.circle_rotate");
}

// Progress runs from 0 to 1 in one second. At 0.25 the left blocker stands at 526 - 6.25 = 519.75,
// the slider glow is at 0.5, the disc glow at 0.1875 and the ray at 0.25. The slider glow peaks
// halfway and is back to 0 at the end.
void TCircles_Puzzle::AnimateBlocker(float dt, bool open, float& progress, float x0, float dir,
                                     const LS50::TSpritePtr& blocker, const LS50::TSpritePtr& glow,
                                     const LS50::TSpritePtr& ray) {
  // A blocker that is already open must leave here, or it would overwrite the slider glow of the
  // one still moving.
  if (!open || progress >= 1) return;
  progress += dt;
  if (progress >= 1) {
    progress = 1;
    bBlockerAnimation = false;
  }
  blocker->mSpec.matrix.SetPosition(LS50::TVec2(x0 + dir * 25 * progress, -10));
  mSliderGlow->mSpec.alpha = 1 - std::fabs(1 - 2 * progress);
  glow->mSpec.alpha = 0.75f * progress;
  ray->mSpec.alpha = progress;
}

bool TCircles_Puzzle::OnTimer() {
  mTickTime = Now();
  const float dt = float(mTickTime - mLastTickTime) / 1000;
  mLastTickTime = mTickTime;
  // The result is dropped, as this class measures its own time step from Now.
  FrameSeconds();
  if (bBlockerAnimation) {
    AnimateBlocker(dt, mMaze.leftOpen, mLeftProgress, kLeftClosed.x, -1, mLeftBlocker, mMiddleGlow, mMiddleRay);
    AnimateBlocker(dt, mMaze.rightOpen, mRightProgress, kRightClosed.x, 1, mRightBlocker, mOuterGlow, mOuterRay);
  }
  Idle(mMoveSound, dt);
  Idle(mTurnSound, dt);
  return bRunning;
}

// True means the click was used up by a held item, whether or not that item was taken. Only an
// empty hand, or a disc already in place, lets the click go on to the drag.
bool TCircles_Puzzle::UseDisc() {
  if (bActive) return false;
  const PuzzleKit::TItemUse use = PuzzleKit::UseHeldItem("item.bo11_key");
  if (use.held == PuzzleKit::EHeld::kEmptyHand) return false;
  if (use.held == PuzzleKit::EHeld::kTaken) {
    PuzzleKit::SetState(*this, kActive, "true");
    mMiddle->SetVisible(true);
    SetFrameSettings("circles", true);
    bActive = true;
  }
  return true;
}

bool TCircles_Puzzle::OnMouseDown(LS50::TPoint p) {
  if (UseDisc()) return true;
  if (bBlockerAnimation) return false;
  const LS50::TVec2 at(float(p.x), float(p.y));
  if (!bActive) {
    PostOverlayMessage("bo11_puzzle_message", 6.0);
    return false;
  }
  // The slider is caught within 28 pixels of its centre. The angle is stored at the press so that
  // the first move measures its turn from there.
  if ((at - mMaze.SliderAt()).Length() < 28) {
    bDragging = true;
    mPrevPointerAngle = TCirclesMaze::AngleOf(at);
  }
  return false;
}

bool TCircles_Puzzle::OnMouseUp(LS50::TPoint) {
  bDragging = false;
  // A snap flagged by the maze is carried out only on release, and the sprites must then be placed
  // again.
  if (mMaze.snapped) {
    mMaze.SnapDisc();
    ApplyLayout();
  }
  return false;
}

void TCircles_Puzzle::OpenBlocker() {
  // Ends the drag, so the player has to press the slider again once the blocker has opened.
  bDragging = false;
  bBlockerAnimation = true;
  PlayPuzzleSound("circle_puzzle.blocker_open");
}

bool TCircles_Puzzle::OnMouseMove(LS50::TPoint p) {
  const unsigned now = Now();
  // Capped at half a second, so a move after a long pause can carry the slider at most 400 pixels.
  // With dt 0.02 the limit is 16 pixels, and a pointer 40 pixels away gives a D of length 16.
  const float dt = std::min(float(now - mLastMoveTime) / 1000, 0.5f);
  mLastMoveTime = now;
  if (bBlockerAnimation) return false;
  const LS50::TVec2 at(float(p.x), float(p.y));
  LS50::TVec2 D = at - mMaze.SliderAt();
  const float len = D.Length();
  if (len <= 0.4f) return false;
  // The slider follows the pointer at no more than 800 pixels a second.
  if (len > 800 * dt) D = D * (800 * dt / len);
  const float c = (at - TCirclesMaze::kCentrePoint).Length();
  // Before the middle disc is in, the puzzle cursor marks the ring where it belongs.
  if (!bActive) return PuzzleKit::SetCursor(c > 150 && c < 260 ? PuzzleKit::ECursor::kPuzzle : PuzzleKit::ECursor::kNormal);
  if (!bDragging) return false;
  mPointerAngle = TCirclesMaze::AngleOf(at);
  float d = mPointerAngle - mPrevPointerAngle;
  // Takes the short way round where the angle wraps: a raw difference of 6.1 becomes about -0.18.
  // Without this the disc would be told to turn almost a full circle.
  if (d < -kPi) d += 2 * kPi;
  if (d > kPi) d -= 2 * kPi;
  mPrevPointerAngle = mPointerAngle;
  const int result = mMaze.Step(D, d);
  // Tested first, since a win closes the puzzle and needs no redraw. The result key begins with
  // circle_puzzle, while the saved places begin with circles_puzzle.
  if (result & TCirclesMaze::kWin) {
    bRunning = false;
    PuzzleKit::SetState(*this, "circle_puzzle.state", "win");
    Close();
    return false;
  }
  // Either flag starts the same animation; AnimateBlocker picks the side from the maze's open
  // flags.
  if (result & (TCirclesMaze::kLeftOpened | TCirclesMaze::kRightOpened)) OpenBlocker();
  ApplyLayout();
  UpdateMoveSounds();
  return false;
}

// Writes the same value as a win, so readers of the state cannot tell the two apart.
void TCircles_Puzzle::Skip() {
  PuzzleKit::SetState(*this, "circle_puzzle.state", "win");
  Close();
}

void TCircles_Puzzle::SaveState() {
  // The discs are kept with the slider (a slider back on its place beside
  // discs at their first slots would stand in no channel); a disc left
  // between slots is stored on its nearest slot.
  mMaze.SettleDiscs();
  // Written after SettleDiscs, which may move the slider along with its disc.
  PuzzleKit::SetSilent(*this, "circles_puzzle.slider_radius", LS50::str::Printf("%f", mMaze.sliderRadius));
  PuzzleKit::SetSilent(*this, "circles_puzzle.slider_angle", LS50::str::Printf("%f", mMaze.sliderAngle));
  PuzzleKit::SetSilent(*this, "circles_puzzle.slider_state", LS50::str::Printf("%i", mMaze.state));
  for (int disc = 1; disc <= 2; ++disc) PuzzleKit::SetIntSilent(*this, kDiscKeys[disc], mMaze.discPos[disc]);
  // Written only when open; ReadSaved takes a missing value as closed.
  if (mMaze.leftOpen) PuzzleKit::SetSilent(*this, "circles_puzzle.blocker_l", "open");
  if (mMaze.rightOpen) PuzzleKit::SetSilent(*this, "circles_puzzle.blocker_r", "open");
}
