/*
 * Builds the swinging lamp and the sweeping searchlight as child sprites of a menu picture and
 * turns them by a sine of the elapsed time. Read makes the parts and stamps the start; Animate
 * then works out each angle afresh from the clock, so no error piles up from frame to frame.
 */
#include "cutscenes/mm_light_tasks.h"

#include <cmath>

#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/draw_spec.h"
#include "tasks/sprite_task_util.h"

namespace {
const float kPi = 3.1415927f;
const float kQuarterPi = 0.7853982f;

// A light part turning about its explicit centre.
LS50::TSpritePtr MakePart(int layer, const char* key, LS50::TVec2 centre, LS50::TVec2 position,
                          const LS50::TSpritePtr& parent) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(key));
  sprite->mSpec.centre = centre;
  TaskUtil::SetPosition(*sprite, position);
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  parent->AddChild(sprite, false);
  return sprite;
}

// Overwrites just the upper 2x2 of the matrix, so any scale held there is lost.
void Rotate(LS50::TSprite& sprite, float angle) {
  float c = std::cos(angle), s = std::sin(angle);
  sprite.mSpec.matrix(0, 0) = c;
  sprite.mSpec.matrix(0, 1) = s;
  sprite.mSpec.matrix(1, 0) = -s;
  sprite.mSpec.matrix(1, 1) = c;
}
}  // namespace

void TMMLanternTask::Read(bool) {
  mTarget = GetSprite();
  mRope = MakePart(0, "lamp_rope.tex", LS50::TVec2(5, 3), LS50::TVec2(-30, -243), mTarget);
  mLamp = MakePart(0, "lamp.tex", LS50::TVec2(29, 9), LS50::TVec2(5, 38), mRope);
  mDuration = mParams->GetReal("dur", 1);
  mAngle = mParams->GetReal("angle", kQuarterPi);
  mElapsed = 0;
  mStartTime = GetTime();
}

bool TMMLanternTask::Animate() {
  mElapsed = (GetTime() - mStartTime) / 1000.0f;
  float d = mAngle * std::sin(2 * kPi * mElapsed / mDuration);
  Rotate(*mRope, d);
  // The lamp is a child of the rope, so its half angle adds to the rope's: with dur 4 and angle
  // 0.8, after one second the rope stands at 0.8 and the lamp at 1.2 in all.
  Rotate(*mLamp, d / 2);
  return true;
}

void TMMSearchLightTask::Read(bool) {
  mTarget = GetSprite();
  mDuration = mParams->GetReal("dur", 1);
  // Exactly 1 keeps the sign; any other value mirrors the sweep.
  mDirection = mParams->GetReal("direction", 1) == 1 ? 1.0f : -1.0f;
  mAngle = mParams->GetReal("angle", kQuarterPi);
  mPoint = TaskUtil::ReadPoint(mParams, "point", LS50::TVec2(0, 0));
  mBeam = MakePart(-1, "searchlight.tex", LS50::TVec2(1, 102), mPoint, mTarget);
  mElapsed = 0;
  mStartTime = GetTime();
}

bool TMMSearchLightTask::Animate() {
  mElapsed = (GetTime() - mStartTime) / 1000.0f;
  Rotate(*mBeam, mDirection * mAngle * std::sin(2 * kPi * mElapsed / mDuration));
  return true;
}
