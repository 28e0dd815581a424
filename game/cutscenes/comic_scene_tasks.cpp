/*
 * Two frame-driven tasks that write straight into sprite draw specs. Both turn clock readings into
 * a step in seconds and scale their speeds by it, so the pace follows time and not the frame
 * count. Start or Resume has to run before Animate, since they fetch the sprites and reset the
 * clock state.
 */
#include "cutscenes/comic_scene_tasks.h"

#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_registry.h"
#include "media/sound_system.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"
#include "tasks/sprite_task_util.h"

using LS50::str;

// --- ForestTask ---

void TForestTask::Setup() {
  TComicsObjectRegistry* registry = mComicOwner ? mComicOwner->GetRegistry() : nullptr;
  static const char* const kKeys[kLayers] = {"pic1", "pic2", "pic3"};
  for (int i = 0; i < kLayers; ++i) {
    const str name = mParams->GetStr(kKeys[i]);
    mLayers[i] = registry ? registry->GetSprite(name) : boost::shared_ptr<LS50::TSprite>();
    // Mends a crash on a layer name the comic lacks: a bare sprite stands in.
    if (!mLayers[i]) {
      LS50::Trace(str::Printf("ForestTask: no comic sprite '%s'; that layer stands still", name.c_str()));
      mLayers[i] = LS50::TSprite::Create(0, LS50::TTexturePtr());
    }
    // Animate moves this copy and writes the whole row back each frame, so a move made to the
    // layer by other code is lost.
    mPositions[i] = mLayers[i]->mSpec.matrix.row[2];
  }
  mSpeed1 = mParams->GetReal("speed1", 10);
  mSpeed2 = mParams->GetReal("speed2", 500);
  mStage = 0;
  // Zero stands for no reading yet, so time that passed before the first frame moves nothing.
  mLast = 0;
}

bool TForestTask::Animate() {
  const unsigned now = GetTime();
  if (mLast == 0) mLast = now;
  const float dt = TaskUtil::StepSeconds(now, mLast);
  mLast = now;
  float& x1 = mPositions[0].x;
  float& x2 = mPositions[1].x;
  float& x3 = mPositions[2].x;
  if (mStage == 0) {
    x1 += dt * mSpeed1;
    if (x1 > -200) mStage = 1;
  } else if (mStage == 1) {
    x1 += dt * mSpeed1;
    x2 += dt * mSpeed2;
    x3 += dt * mSpeed2;
    if (x3 > 0) {
      // The first two layers stay put from here on. At the default 500 px per second, one 1024 px
      // pass of the third takes about 2.05 s.
      mStage = 2;
      x3 = -1024;
    }
  } else {
    x3 += dt * mSpeed2;
    if (x3 > 0) x3 = -1024;
  }
  for (int i = 0; i < kLayers; ++i) mLayers[i]->mSpec.matrix.row[2] = mPositions[i];
  return true;
}

// --- PhoneTask ---

void TPhoneTask::Start() {
  mAwaited = mParams->GetStr("task_special_name");
  bStop = false;
  bStarted = false;
  mTarget = GetSprite();
  mSpeed = 2.0f;
  mHold = 0;
}

void TPhoneTask::Resume() {
  // Start sets the speed to 2, so the saved one is read after it; a negative value lets the glow
  // go on falling.
  Start();
  mSpeed = mParams->GetReal("mspeed", 1);
}

void TPhoneTask::SaveProgress() { mParams->SetReal("mspeed", mSpeed); }

void TPhoneTask::Ring() {
  ++mRings;
  TSoundSystem::Instance()->PlaySound(kRing, false);
}

bool TPhoneTask::Animate() {
  mNow = GetTime();
  if (!bStarted) {
    bStarted = true;
    mLast = mNow;
    Ring();
    return true;
  }
  // Outside a comic nothing can be awaited: the ring stops at once.
  if (!mComicOwner || !mComicOwner->HasTask(mAwaited)) bStop = true;
  const float dt = TaskUtil::StepSeconds(mNow, mLast);
  mLast = mNow;
  if (mHold > 0) {
    mHold -= dt;
    return true;
  }
  float& alpha = mTarget->mSpec.alpha;
  alpha += dt * mSpeed;
  if (mSpeed > 0) {
    if (alpha > 1) {
      // At speed 2 the rise, the hold and the fall take 0.5 s each, so rings come about 1.5 s
      // apart.
      alpha = 1;
      mHold = 0.5f;
      mSpeed = -mSpeed;
    }
    return true;
  }
  if (alpha < 0) {
    alpha = -alpha;  // the glow turns back up from below nothing
    mSpeed = -mSpeed;
    if (bStop) {
      alpha = 0;
      return false;
    }
    Ring();
  }
  return true;
}
