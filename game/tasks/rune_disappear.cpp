/*
 * Fades a rune and its glow out while moving them and scaling the rune. Start finds both pictures
 * in the task's own scene and sets their pivots, then each Animate step turns the elapsed time
 * into a fraction of the duration that drives alpha, scale and movement.
 */
#include "tasks/rune_disappear.h"

#include <cmath>

#include "scene/chapter.h"
#include "base/game_elements.h"
#include "tasks/task_chapter.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "render/sprite.h"

using LS50::str;

boost::shared_ptr<LS50::TSprite> TRuneDisappearTask::Picture(const str& pic, const str& texture) const {
  TChapter* chapter = TaskChapter(*this);
  TScene* scene = chapter ? chapter->FindScene(mLocation) : nullptr;
  TPic* found = scene ? scene->FindPic(pic) : nullptr;
  if (!found) {
    // Missing pictures animate a stand-in nobody sees.
    LS50::Trace(str::Printf("RuneDisappearTask: no picture '%s' in '%s'", pic.c_str(), mLocation.c_str()));
    // Start and Animate use the result without a null check, so a sprite must come back even here.
    return LS50::TSprite::Create(0, LS50::TTexturePtr());
  }
  boost::shared_ptr<LS50::TSprite> sprite = found->GetSprite();
  TResourceManager* resources = TResourceManager::Instance();
  // A 64 by 48 texture gives the centre (32, 24), and the position moves by the same amount to
  // make up for it.
  const int w = resources->GetTextureWidth(texture) / 2, h = resources->GetTextureHeight(texture) / 2;
  // Turns and scales about its middle while keeping its place on screen.
  sprite->mSpec.centre = LS50::TVec2(float(w), float(h));
  sprite->mSpec.matrix.row[2] += LS50::TVec3(float(w), float(h), 0);
  return sprite;
}

void TRuneDisappearTask::Start() {
  mPrefix = mParams->GetStr("scene");
  const int num = mParams->GetInt("num", 0);
  mDur = mParams->GetReal("dur", 0);
  mRune = Picture(mPrefix + str::Printf(".r%i.pic", num), mPrefix + str::Printf(".r%i.tex", num));
  mGlow = Picture(mPrefix + str::Printf(".r%i_glow.pic", num), mPrefix + str::Printf(".r%i_glow.tex", num));
  // Both pointers share one sprite, so a change through either shows in both. The zero alpha lasts
  // until the first unfinished step sets it from the fraction.
  mPulse = mRune;
  mPulse->mSpec.alpha = 0;
  mPulse->mSpec.blendMode = 2;
  mElapsed = 0;
  mStartHeight = mRune->mSpec.matrix.row[2].y;
  mNow = mLast = GetTime();
  bRunning = true;
}

bool TRuneDisappearTask::Animate() {
  const unsigned now = GetTime();
  const float dt = static_cast<float>(now - mLast) / 1000.0f;
  mNow = mLast = now;
  mElapsed += dt;
  // Checked before the division below: a "dur" of 0 ends the task at its first step and never
  // divides by zero.
  if (mElapsed >= mDur) {
    mElapsed = mDur;
    bRunning = false;
    for (auto* sprite : {&mRune, &mGlow, &mPulse}) (*sprite)->SetVisible(false);
    return false;
  }
  const float p = mElapsed / mDur;
  // The sine times the cosine of this angle makes five full sideways swings over the duration.
  const float a = 5 * 3.1415927f * p;
  // Grows from 1 towards 1.5 and drops back, five times over: at p = 0.3 the remainder is 0.5 and
  // the scale 1.25.
  const double pulse = 1 + 0.5 * std::fmod(5.0 * p, 1.0);
  mRune->mSpec.alpha = 1 - p;
  mGlow->mSpec.alpha = 1 - p;
  mPulse->mSpec.matrix(0, 0) = mPulse->mSpec.matrix(1, 1) = float(pulse);
  // These are amounts added at each step, not positions: at p = 0.5 the rise is -0.25.
  const LS50::TVec3 rise(0, -0.5f * p, 0), wobble(std::sin(a) * std::cos(a) * p, 0, 0);
  for (auto* sprite : {&mRune, &mPulse, &mGlow}) (*sprite)->mSpec.matrix.row[2] += rise + wobble;
  return bRunning;
}
