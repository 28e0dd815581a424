#include "puzzles/snake_lock.h"

#include <algorithm>
#include <cmath>

#include "puzzles/puzzle_kit.h"
#include "puzzles/puzzle_touch.h"
#include "render/draw_spec.h"

using namespace PuzzleKit;

namespace {

const float kPi = 3.14159265f;

struct TStageRule {
  int frame, mode, base, next;
};
// The expected full pull of stages 1 and 2 (stage 0's is the first pull).
const TStageRule kStages[3] = {{-1, 3, 0, 1}, {3, 4, 30, 2}, {9, 6, 90, 4}};

const TStageRule& RuleOfMode(int mode) { return kStages[mode == 4 ? 1 : mode == 6 ? 2 : 0]; }

}  // namespace

TSnakeLock::TSnakeLock() : mPull(0, 0), mLastMouse(0, 0) {}
TSnakeLock::~TSnakeLock() = default;

int TSnakeLock::PullLength(const LS50::TVec2& v) {
  const int ax = std::abs(int(v.x)), ay = std::abs(int(v.y));
  if (ax > 170 || ay > 100) return 3;
  if (ax > 80 || ay > 60) return 2;
  if (ax > 25 || ay > 20) return 1;
  return 0;
}

float TSnakeLock::PullAngle(const LS50::TVec2& v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y);
  if (length <= 0) return 0;  // mends a divide by zero for no pull
  // Mends a NaN angle when rounding puts the cosine just past +-1.
  const float a = std::acos(std::max(-1.0f, std::min(1.0f, -v.y / length)));
  return v.x < 0 ? 2 * kPi - a : a;
}

int TSnakeLock::PullFrame(const LS50::TVec2& v) {
  const int length = PullLength(v);
  if (length == 0) return 0;
  float a = PullAngle(v) + kPi / 8;
  if (a > 2 * kPi) a -= 2 * kPi;
  // Mends float rounding at the top edge naming a ninth direction the tongue has no frames for.
  const int direction = std::min(7, int(a / (kPi / 4)));
  return length + 3 * direction;
}

float TSnakeLock::GlowEnvelope(float p) {
  if (p < 0.25f) return 4 * p;
  if (p < 0.5f) return 1 - 2 * (p - 0.25f);
  if (p < 0.75f) return 0.5f + 2 * (p - 0.5f);
  return 1 - 4 * (p - 0.75f);
}

float TSnakeLock::GetTongueY() const { return PositionOf(mTongue).y; }

void TSnakeLock::SetTongueY(float y) { MoveTo(mTongue, PositionOf(mTongue).x, y); }

void TSnakeLock::Init() {
  mBackground = AddSprite(GetRoot(), 0, "snake_lock.bg.tex", {0, 0});
  mTongue = AddAnimated(mBackground, 1, "snake_lock.tongue.ani", {0, 0}, false);
  // Mends a tongue that could not be taken: centred, its hit rectangle missed the picture.
  AnchorAtRegistration(mTongue);
  mTongueCover = AddSprite(mBackground, 2, "snake_lock.tongue_cover.tex", {488, 186});
  mEyesGlow = AddSprite(mBackground, 3, "snake_lock.eyes_glow.tex", {346, 72});
  mRedEyesGlow = AddSprite(mBackground, 4, "snake_lock.eyes_glow_red.tex", {346, 72});
  for (const LS50::TSpritePtr& glow : {mEyesGlow, mRedEyesGlow}) {
    glow->mSpec.blendMode = 2;
    glow->mSpec.alpha = 0;
  }
  SetFrameSettings("snake_lock", true);
  mDragging = false;
  // Mends a damaged save naming a stage the lock has not: the combination starts again.
  mStage = GetState("snake_lock.state", "0").ToInt();
  if (mStage != 0 && mStage != 1 && mStage != 2 && mStage != 4) mStage = 0;
  mFirstFrameToWin = GetState("snake_lock.firstFrameToWin", "-1").ToInt();
  // Mends a damaged first pull that no pull could match (the lock could never open).
  if (!IsFullPull(mFirstFrameToWin) || mFirstFrameToWin > 24) mFirstFrameToWin = -1;
  SetTongueY(-30.0f * mStage);
  mSolved = false;
  mMode = 0;
  mPull = LS50::TVec2(0, 0);
  // The clock starts at the first tick, not in Init: reading a window's clock
  // there makes its timer task, which would run the puzzle through the zoom-in.
}

void TSnakeLock::SaveState() { SetSilent(*this, "snake_lock.state", LS50::str::Printf("%d", mStage)); }

void TSnakeLock::Skip() {
  SetState("snake_lock.solved", "true");
  Close();
}

bool TSnakeLock::OnMouseDown(LS50::TPoint p) {
  if (LeaveToDisplay(p)) return false;
  if (mMode == 0 && HitsIn(mTongue, mBackground, p, 200, -1) && !HitsIn(mTongueCover, mBackground, p, 200, -1))
    mDragging = true;
  return false;
}

bool TSnakeLock::OnMouseMove(LS50::TPoint p) {
  const LS50::TVec2 delta(float(p.x - mLastMouse.x), float(p.y - mLastMouse.y));
  mLastMouse = p;
  if (mMode == 0 && mDragging && (delta.x != 0 || delta.y != 0)) mPull = mPull + delta;
  return false;
}

bool TSnakeLock::OnMouseUp(LS50::TPoint) {
  if (mDragging) {
    mDragging = false;
    mMode = 1;
    mProgress = 0;
    mPull = LS50::TVec2(std::max(-170.0f, std::min(170.0f, mPull.x)), std::max(-100.0f, std::min(100.0f, mPull.y)));
  }
  return false;
}

bool TSnakeLock::ReturnTongue(float dt) {
  if (mPull.x == 0 && mPull.y == 0) return true;
  LS50::TVec2 step = mPull;
  step.Normalize();
  step = step * (dt * 400);
  if (step.LengthSquared() >= mPull.LengthSquared()) {
    mPull = LS50::TVec2(0, 0);
    return true;
  }
  mPull = mPull - step;
  return false;
}

void TSnakeLock::JudgePull(int mode) {
  mProgress = 0;
  mMode = mode;
  mDragging = false;
  PlayPuzzleSound("snake_lock.creaking");
}

bool TSnakeLock::OnTimer() {
  const float dt = FrameSeconds();
  if (mSolved) {
    SetState("snake_lock.solved", "true");
    Close();
    return false;
  }
  switch (mMode) {
    case 1:
      if (ReturnTongue(dt)) mMode = 0;
      break;
    case 2:
      if (ReturnTongue(dt)) {
        SetTongueY(std::min(GetTongueY() + 50 * dt, 0.0f));
        mProgress += dt;
        if (mProgress > 1) {
          mProgress = 1;
          mMode = 0;
          mStage = 0;
        }
        if (mProgress < 1) mRedEyesGlow->mSpec.alpha = GlowEnvelope(mProgress);
      }
      break;
    case 3:
    case 4:
    case 6:
      if (ReturnTongue(dt)) {
        const TStageRule& rule = RuleOfMode(mMode);
        mProgress += dt;
        if (mProgress > 1) {
          mProgress = 1;
          mMode = 0;
          mStage = rule.next;
        }
        if (mProgress < 1) mEyesGlow->mSpec.alpha = GlowEnvelope(mProgress);
        SetTongueY(-30 * mProgress - float(rule.base));
      }
      break;
    default:
      break;
  }
  const int frame = PullFrame(mPull);
  mTongue->SetFrame(frame);
  if (mMode != 0) return true;
  if (mStage == 4) {
    mSolved = true;
    return true;
  }
  if (mStage == 0 && mFirstFrameToWin == -1) {
    if (IsFullPull(frame)) {
      mFirstFrameToWin = frame;
      SetSilent(*this, "snake_lock.firstFrameToWin", LS50::str::Printf("%d", frame));
      JudgePull(3);
    }
  } else if (mStage >= 0 && mStage <= 2) {
    const TStageRule& rule = kStages[mStage];
    const int expected = mStage == 0 ? mFirstFrameToWin : rule.frame;
    if (frame == expected)
      JudgePull(rule.mode);
    else if (IsFullPull(frame))
      JudgePull(2);
  }
  return true;
}
