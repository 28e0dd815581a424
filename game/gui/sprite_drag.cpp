/*
 * Moves a sprite along a straight path by mouse. The mouse handlers only record positions and
 * flags; Animate turns them into one movement per frame and then calls Sound, which uses up bMoved
 * and bStop to pause or resume the loop. SetUp serves both a new and a restored task.
 */
#include "gui/sprite_drag.h"

#include <cmath>

#include "audio/sound.h"
#include "media/sound_system.h"
#include "base/lua_table_wrapper.h"
#include "tasks/sprite_task_util.h"

using LS50::TVec2;

namespace {

float Dot(const TVec2& a, const TVec2& b) { return a.x * b.x + a.y * b.y; }

}  // namespace

TSpriteDrag::~TSpriteDrag() {
  if (bHasSound && mSound) mSound->Stop(0);
}

void TSpriteDrag::SetUp() {
  mSprite = GetSprite();
  mDest = TaskUtil::ReadPoint(mParams, "dest", TVec2(0, 0));
  const TVec2 here = TaskUtil::GetPosition(*mSprite);
  // A restored task measures its path from the saved position, so only the rest is left to cover.
  mStart = TVec2(mParams->GetReal("curPosX", here.x), mParams->GetReal("curPosY", here.y));
  mPath = mDest - mStart;
  mDirection = mPath;
  mDirection.Normalize();
  mLengthSquared = Dot(mPath, mPath);
  mSoundName = mParams->GetStr("sound");
  bHasSound = mSoundName.ByteLength() > 0;
  if (bHasSound) {
    mSound = TSoundSystem::Instance()->PlaySound(mSoundName, true);
    // The loop is started once and held paused, so Sound only has to toggle the pause.
    if (mSound) mSound->Pause(true, 0);
  }
  mMaxSpeed = float(mParams->GetReal("max_speed", 1));
  bDragging = bPlaying = bStop = bMoved = false;
  bStarted = false;
  MakeWindow();
}

void TSpriteDrag::SaveProgress() {
  const TVec2 here = TaskUtil::GetPosition(*mSprite);
  mParams->SetReal("curPosX", here.x);
  mParams->SetReal("curPosY", here.y);
}

bool TSpriteDrag::OnMouseDown(LS50::TPoint point) {
  LS50::TSprite* parent = mSprite->GetParent();
  const LS50::TDrawSpec parentSpec = parent ? parent->mSpec : LS50::TDrawSpec(TVec2(0, 0), 1.0f, 1.0f, 0);
  // Only the picture's pixels start a drag, not its transparent margin.
  if (!mSprite->HitTest(point, parentSpec, 10, -1)) return false;
  // Both positions start equal, so the press itself causes no movement.
  mMouse = mPrevMouse = TVec2(float(point.x), float(point.y));
  bDragging = true;
  return true;
}

bool TSpriteDrag::OnMouseMove(LS50::TPoint point) {
  if (bDragging) mMouse = TVec2(float(point.x), float(point.y));
  return bDragging;
}

bool TSpriteDrag::OnMouseUp(LS50::TPoint) {
  bDragging = false;
  bStop = true;
  return false;
}

void TSpriteDrag::Sound() {
  if (bHasSound && mSound) {
    if (bPlaying && bStop) {
      mSound->Pause(true, 0);
      bPlaying = false;
    } else if (!bPlaying && bMoved) {
      mSound->Pause(false, 0);
      bPlaying = true;
    }
  }
  bMoved = bStop = false;
}

bool TSpriteDrag::Animate() {
  const unsigned now = GetTime();
  // No previous frame yet: a step from clock zero would lift the speed limit.
  const float step = bStarted ? float(now - mLastTime) / 1000.0f : 0.0f;
  bStarted = true;
  mLastTime = now;
  const TVec2 delta = mMouse - mPrevMouse;
  mPrevMouse = mMouse;
  bool result = true;
  if (bDragging && Dot(delta, delta) == 0) {
    mIdle += step;
    // The sound stops only after 0.2 s without movement, so short gaps between mouse moves do not
    // chop it.
    if (mIdle > 0.2f) bStop = true, mIdle = 0;
  } else if (bDragging) {
    bMoved = true;
    mIdle = 0;
    // Keeps only the part of the movement along the path. At a max_speed of 500 and a 16 ms frame
    // the limit is 8, so a part of 20 is cut to 8.
    TVec2 q = mDirection * Dot(mDirection, delta);
    const float length = std::sqrt(Dot(q, q)), limit = step * mMaxSpeed;
    if (length > limit) q = length > 0 ? q * (limit / length) : q;
    const TVec2 ahead = mPath + q;
    // A step against the path makes the sum shorter than the path: with a path of 100, a step of
    // -5 gives 95 and is dropped.
    if (Dot(ahead, ahead) < mLengthSquared) {
      q = TVec2(0, 0);
      bStop = true;
      bMoved = false;
    }
    TVec2 next = TaskUtil::GetPosition(*mSprite) + q;
    const TVec2 covered = next - mStart;
    // Compares squared lengths, which saves the roots. The task ends when a step goes past the
    // end, and the sprite is set exactly on mDest.
    if (Dot(covered, covered) > mLengthSquared) {
      next = mDest;
      result = false;
    }
    TaskUtil::SetPosition(*mSprite, next);
  }
  Sound();
  return result;
}
