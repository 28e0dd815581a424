/*
 * Plays the sparks of a hint as a timed task. Start makes a spark and a trail sprite for each
 * path, puts them on the effect screen and builds the paths; Animate then checks at each update
 * whether the effect goes on and lets Place move and fade the sprites. The sprites sit on a screen
 * this task does not own, so the destructor takes them off again.
 */
#include "gui/hint_sparks_task.h"

#include <cstdlib>

#include "scene/fx_sprite.h"
#include "scene/fx_screen.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

using LS50::str;
using LS50::TVec2;

namespace {
constexpr unsigned kWait = 500, kLength = 5900;
const char kTrail[] = "images/particles/hint_spark_trace.lua";

float Number(const TLuaTableWrapper* params, const char* table, const char* key) {
  const TLuaTableWrapper* child = params ? params->FindChild(table) : nullptr;
  return child ? child->GetReal(key, 0) : 0.0f;
}
}  // namespace

THintSparksTask::~THintSparksTask() {
  // The screen is read now: the display may have gone first.
  TFX_Screen* screen = TGameElements::Instance()->mFxGui;
  // mScreen may point to a screen that is gone, so it is compared here and not followed.
  if (screen != mScreen || !screen) return;
  for (auto& spark : mSparks)
    if (spark) screen->RemoveSprite(spark);
  for (auto& trail : mTrails)
    if (trail) screen->RemoveSprite(trail);
}

str THintSparksTask::State(const char* name, const char* def) const {
  TTaskSceneHost* chapter = mOwner ? mOwner->mChapter : nullptr;
  return chapter ? chapter->GetGlobalState(name, def) : str(def);
}

void THintSparksTask::Start() {
  mLocation = State("player.location", "bg1");
  mNow = GetTime();
  mStart = mNow + kWait;
  mEnd = mStart + kLength;
  // The paths draw from rand, so this seed must come before they are built; the same start time
  // and target give the same flight.
  srand(mStart);
  bStartedInZoom = State("isanyzoomopen.state", "close") == "open";
  mScreen = TGameElements::Instance()->mFxGui;
  const LS50::TTexturePtr texture = TResourceManager::Instance()->GetTexture("gui.hintsystem.spark.png");
  for (int i = 0; i < THintSparkPaths::kSparks; ++i) {
    mSparks[i] = LS50::TSprite::Create(100, texture);
    // Parked outside the view: Place first runs once mStart is reached, 500 ms from now.
    mSparks[i]->mSpec.matrix.SetPosition(TVec2(-100, -100));
    mSparks[i]->mSpec.flags |= LS50::TDrawSpec::kMirrorY;
    mTrails[i] = TFxSprite::Create(100, kTrail, nullptr);
    mTrails[i]->mSpec.matrix.SetPosition(TVec2(-100, -100));
    if (mScreen) {
      mScreen->AddSprite(mSparks[i]);
      mScreen->AddSprite(mTrails[i]);
    }
  }
  const TVec2 dest(Number(mParams, "dest", "1"), Number(mParams, "dest", "2"));
  const str name = mParams ? mParams->GetStr("name") : str();
  TVec2 radii(Number(mParams, "radius", "1"), Number(mParams, "radius", "2"));
  if (name.ByteLength()) {
    const LS50::TSpritePtr target = GetSprite();
    const LS50::TTexturePtr picture = target ? target->GetTexture() : LS50::TTexturePtr();
    // A named target takes its ellipse from its picture and the radius parameters are ignored. No
    // picture counts as 0 by 0, which gives radii of 31.25.
    radii = THintSparkPaths::RadiiForSprite(picture ? float(picture->GetWidth()) : 0.0f,
                                            picture ? float(picture->GetHeight()) : 0.0f);
  } else {
    if (radii.x == 0) radii.x = 50;
    if (radii.y == 0) radii.y = 50;
  }
  mPaths.reset(new THintSparkPaths(mStart, dest, radii.x, radii.y, [] { return rand(); }));
}

void THintSparksTask::Resume() {
  // The task time now: the stored time is 0 after a load and would wrap.
  mNow = GetTime();
  // With the end set before the present time, the next Animate returns false.
  mEnd = mNow - 1;
}

void THintSparksTask::Place(unsigned now) {
  for (int i = 0; i < THintSparkPaths::kSparks; ++i) {
    const THintSpark& spark = mPaths->Spark(i);
    const TVec2 at = mPaths->Position(i, now);
    mSparks[i]->mSpec.matrix.SetPosition(at);
    mTrails[i]->mSpec.matrix.SetPosition(at);
    float alpha = 1;
    if (!spark.fades && now > spark.t4) {
      // The spark fades over 900 ms and its trail over 1250: 450 ms after t4 alpha is 0.5, scale
      // 0.75 and trail 0.64. Testing against t5 first keeps the unsigned difference from wrapping.
      alpha = now > spark.t5 ? 0.0f : float(spark.t5 - now) / float(spark.t5 - spark.t4);
      const float scale = 0.5f + 0.5f * alpha;
      // A fresh matrix drops the scale of the update before; the position has to be set again
      // after it.
      mSparks[i]->mSpec.matrix = LS50::TMat3();
      mSparks[i]->mSpec.matrix.Scale(scale);
      mSparks[i]->mSpec.matrix.SetPosition(at);
      const float trail = now > spark.t6 ? 0.0f : float(spark.t6 - now) / float(spark.t6 - spark.t4);
      // The trail's particles read this row as its up direction: the fade.
      mTrails[i]->mSpec.matrix.row[1] = LS50::TVec3(trail, 0, 0);
    } else if (spark.fades && now > spark.fadeStart) {
      // Taken as floats, since the unsigned difference would wrap after fadeEnd; a negative result
      // ends as alpha 0.
      float f = float(spark.fadeEnd) - float(now);
      f /= float(spark.fadeEnd - spark.fadeStart);
      alpha = f < 0 || f > 1 ? 0.0f : f;
      mTrails[i]->mSpec.matrix.row[1] = LS50::TVec3(alpha, 0, 0);
    }
    mSparks[i]->mSpec.alpha = alpha;
  }
}

bool THintSparksTask::Animate() {
  mNow = GetTime();
  if (!mPaths) return false;  // restored from a saved game: never started, no paths to follow
  if (!bStartedInZoom && State("isanyzoomopen.state", "close") == "open") return false;
  if (mNow > mEnd || State("player.location", "bg1") != mLocation) return false;
  if (mNow < mStart) return true;
  Place(mNow);
  return true;
}
