/*
 * Builds a set of sprites from one picture or movie and runs each through timed cycles of growing
 * and fading. Setup reads the parameters and creates the items, staggered by their delays; Animate
 * advances each item's own time, and Place moves it between cycles while its alpha is 0. Finish
 * retires an item and counts mRemaining down, and the task ends when that reaches 0. Sprites given
 * to the layer hook must be taken back through it, which Finish, Setup and the destructor each do
 * for items still active.
 */
#include "tasks/video_text_scale.h"

#include <cmath>
#include <cstdlib>

#include "media/movie_path.h"
#include "media/video_player.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/draw_spec.h"

using LS50::str;

// Defined here and not in the header because unique_ptr needs the complete TVideoPlayer to delete
// it, and the header only declares that class.
TVideoTextScale::sVideoText::sVideoText() = default;
TVideoTextScale::sVideoText::~sVideoText() = default;

TVideoTextScale::TVideoTextScale() = default;

TVideoTextScale::~TVideoTextScale() {
  // A killed task would otherwise leave its sprites, texture and all, drawn in the comic's layer.
  for (auto& item : mItems)
    if (item->active && mLayerHook) mLayerHook(mLayer, item->sprite, false);
}

// Needs item.sprite to be set, and reads the sprite's old centre before overwriting it.
void TVideoTextScale::Place(sVideoText& item) {
  const LS50::TVec2 before = item.sprite->mSpec.centre;
  // The y value is drawn before the x value; swapping them would change the places a given random
  // seed produces.
  const float ry = static_cast<float>(std::rand()), rx = static_cast<float>(std::rand());
  const LS50::TVec2 p(1024.0f * rx / 2147483648.0f, 768.0f * ry / 2147483648.0f);
  const LS50::TVec2 d = LS50::TVec2(512, 384) - p;
  item.sprite->mSpec.centre = d;
  item.pivot = d;
  item.sprite->mSpec.matrix.row[0].x = mStartScale;
  item.sprite->mSpec.matrix.row[1].y = mStartScale;
  // The random point cancels out here, leaving (512, 384) minus the previous centre; its effect
  // comes through the new centre d. With a previous centre of (100, 50) and p = (200, 300), d is
  // (312, 84) and at is (412, 334).
  const LS50::TVec2 at = p - before + d;
  item.sprite->mSpec.matrix.SetPosition(at);
  item.position = LS50::TVec3(at.x, at.y, 1);
}

void TVideoTextScale::Setup() {
  mBaseName = mParams ? mParams->GetStr("tex") : str();
  mCount = mParams ? mParams->GetInt("num", 1) : 1;
  mDuration = mParams ? mParams->GetReal("dur", 1) : 1;
  mLayer = mParams ? mParams->GetStr("layer") : str();
  mStartScale = mParams ? mParams->GetReal("cur_scale", 1) : 1;
  mDestScale = mParams ? mParams->GetReal("dest_scale", 2) : 2;
  mSpeed = mParams ? mParams->GetReal("speed", 1) : 1;
  bVideo = mParams && mParams->GetInt("video", 0) == 1;
  mDelay = mParams ? mParams->GetReal("delay", 1) : 1;
  mCycles = mParams ? mParams->GetInt("count", 3) : 3;
  mElapsed = 0;
  bFinishing = false;
  mRemaining = mCount;
  mLastTime = 0;
  // Resume comes through here as well, so sprites of an earlier run leave the layer before the
  // list that holds them is cleared.
  for (auto& item : mItems)
    if (item->active && mLayerHook) mLayerHook(mLayer, item->sprite, false);
  mItems.clear();
  for (int i = 0; i < mCount; ++i) {
    auto item = std::make_unique<sVideoText>();
    item->name = mBaseName + str::Printf("%d", i);
    LS50::TTexturePtr texture;
    if (bVideo) {
      item->player = std::make_unique<TVideoPlayer>();
      item->player->Play(MoviePath(mBaseName));
      item->player->mChromaKey = false;
      item->player->mDropLateFrames = false;
      item->player->Update();
      // Read after Play and the first Update, so that the sprite is created with the texture the
      // player holds by then.
      texture = item->player->mTexture;
    } else {
      texture = TResourceManager::Instance()->GetTexture(mBaseName);
    }
    item->sprite = LS50::TSprite::Create(i, texture);
    if (bVideo) item->sprite->mSpec.blendMode = 2;
    if (mLayerHook) mLayerHook(mLayer, item->sprite, true);
    item->sprite->SetLayer(i + 34, false);
    Place(*item);
    item->scale = mStartScale;
    item->sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
    // Starts invisible; Animate raises the alpha once the item's delay is over.
    item->sprite->mSpec.alpha = 0;
    item->time = 0;
    item->active = true;
    // Staggers the copies: with a delay of 1 and three copies they wait 0, 1 and 2 seconds.
    item->delay = static_cast<float>(i) * mDelay;
    item->cyclesLeft = mCycles;
    mItems.push_back(std::move(item));
  }
}

// Call once per item, while it is active: each call takes one off mRemaining, and an inactive item
// is skipped by Animate and by the clean-up loops.
void TVideoTextScale::Finish(sVideoText& item) {
  item.active = false;
  item.sprite->SetTexture(LS50::TTexturePtr());
  if (mLayerHook) mLayerHook(mLayer, item.sprite, false);
  --mRemaining;
}

bool TVideoTextScale::Animate() {
  const unsigned now = GetTime();
  if (mLastTime == 0) mLastTime = now;
  const float dt = static_cast<float>(now - mLastTime) * 0.001f;
  mLastTime = now;
  mElapsed += dt;
  // Running out of duration cuts nothing off. An item still completes its delay and its current
  // cycle, and is retired at the end of that cycle even if it has cycles left.
  if (mElapsed > mDuration) bFinishing = true;
  for (auto& owned : mItems) {
    sVideoText& item = *owned;
    if (!item.active) continue;
    const float t = item.time + dt;
    // The delay is part of item.time, which goes back to 0 after a cycle, so the wait is repeated
    // before each new cycle.
    if (t <= item.delay) {
      item.time = t;
      continue;
    }
    // The share of the cycle done, from 0 to 1. At speed 2 a cycle takes half a second: 0.25 s
    // after the delay u is 0.5.
    const float u = (t - item.delay) * mSpeed;
    if (u >= 1) {
      item.time = 0;
      --item.cyclesLeft;
      // Hidden before Place, so the jump to the new spot is not seen.
      item.sprite->mSpec.alpha = 0;
      Place(item);
      if (item.cyclesLeft > 0 && !bFinishing) continue;
      Finish(item);
      if (mRemaining <= 0) return false;
      continue;
    }
    // Half a sine wave: alpha is 0 at u = 0, about 0.71 at 0.25, 1 at 0.5 and back towards 0 at 1.
    // Scale grows linearly meanwhile, so from 1 to 2 it is 1.5 at the brightest moment.
    item.alpha = std::fmin(1.0f, std::sin(3.14159265f * u));
    item.scale = mStartScale + u * (mDestScale - mStartScale);
    item.sprite->mSpec.matrix.SetPosition(LS50::TVec2(item.position.x, item.position.y));
    item.sprite->mSpec.matrix.row[0].x = item.scale;
    item.sprite->mSpec.matrix.row[1].y = item.scale;
    item.sprite->mSpec.alpha = item.alpha;
    if (bVideo && item.player) {
      // Movie time counts seconds since the delay ended and is not multiplied by mSpeed.
      item.player->mTime = t - item.delay;
      // When Update answers false the movie is started over from time 0. The sprite is handed the
      // player's texture again, and the item's own time restarts with it.
      if (!item.player->Update()) {
        item.player->mFrameCounter = 0;
        item.player->mTime = 0;
        item.player->StartVideo(MoviePath(mBaseName), false);
        item.player->Update();
        item.sprite->SetTexture(item.player->mTexture);
        item.time = 0;
        continue;
      }
    }
    item.time = t;
  }
  return true;
}
