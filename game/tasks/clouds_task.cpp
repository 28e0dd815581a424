/*
 * Fills one FX layer with cloud sprites and moves them by writing to their matrices. Start settles
 * the mode, timings and scene and creates the sprites; in the wave modes PlaceGroup sets a group
 * at its start and Aim works out its flight. Animate passes the elapsed time to UpdateGroup, which
 * places the clouds again when their wave ends. An empty mode leaves Animate with nothing to move,
 * and the destructor deletes the sprites by the names CloudName gave them.
 */
#include "tasks/clouds_task.h"

#include <algorithm>

#include "scene/fx_scene.h"
#include "base/lua_table_wrapper.h"
#include "core/services/platform.h"
#include "render/sprite.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

const char* const kTextures[3] = {"cloud_3.tex", "cloud_2.tex", "cloud_1.tex"};
const LS50::TVec2 kCentres[3] = {LS50::TVec2(540, 300), LS50::TVec2(580, 460), LS50::TVec2(80, 360)};
const LS50::TVec2 kSideStart(-1024, 0);
constexpr float kSideLimit = 1024;

void SetScale(LS50::TSprite& sprite, float scale) {
  sprite.mSpec.matrix.row[0].x = scale;
  sprite.mSpec.matrix.row[1].y = scale;
}

}  // namespace

TClouds::~TClouds() {
  TFXScene* layer = Layer();
  if (!layer) return;
  if (mMode == "right") {
    for (int i = 0; i < 2; ++i)
      if (mSide[i]) layer->DeleteSprite(CloudName(i));
    return;
  }
  // The number n is group + 3 * size, as in MakeGroup: 7 is group 1, size 2. The two must change
  // together, or the names no longer match the sprites.
  for (int n = 0; n < 3 * kGroups; ++n) {
    const boost::shared_ptr<LS50::TSprite>& cloud = mGroups[n % kGroups].clouds[n / kGroups].sprite;
    if (!cloud) continue;
    cloud->SetTexture(LS50::TTexturePtr());
    layer->DeleteSprite(CloudName(n));
  }
}

str TClouds::CloudName(int n) const { return mPrefix + str::Printf("%d", n); }

// The layer is looked up on each call and is null without an owner or a chapter, so callers test
// it; MakeGroup relies on Start having done so.
TFXScene* TClouds::Layer() const {
  return mOwner && mOwner->mChapter ? mOwner->mChapter->FindFxScene(mScene, str()) : nullptr;
}

void TClouds::Start() {
  SetSuspend(true);
  mRandom.Seed(LS50::TPlatform::GetTimer());
  static const char* const kModes[5] = {"", "in", "out", "left", "right"};
  const int mode = mParams->GetInt("interp_mode", 0);
  mMode = mode >= 1 && mode <= 4 ? kModes[mode] : "";
  mLayer = mParams->GetInt("layer", 2);
  mDuration = mParams->GetReal("dur", 0);
  const bool waves = mMode == "in" || mMode == "out";
  // Only the values that would divide by zero are replaced.
  if (mDuration == 0 && waves) {
    LS50::Trace("Clouds: a wave of 0 s cannot fly; one second is taken");
    mDuration = 1;
  }
  // Both delays are fractions of the wave, so they are worked out after a zero duration is
  // replaced: 0.25 of 4 s is 1 s.
  mAlphaDelay = mParams->GetReal("delayalpha", 0.5f) * mDuration;
  mScaleDelay = mParams->GetReal("delayscale", 0.25f) * mDuration;
  mExt = mParams->GetReal("ext", 0.5f);
  if (mExt == -1 && waves) {
    LS50::Trace("Clouds: an end speed ratio of -1 cannot fly; 0.5 is taken");
    mExt = 0.5f;
  }
  mSideSpeed = mParams->GetReal("speed", 5);
  mScene = mParams->GetStr("scene");
  if (mScene.ByteLength() == 0) mScene = mLocation;
  // A task launched outside any scene has no location: its clouds would go to no scene and never show.
  if (mScene.ByteLength() == 0 && mOwner && mOwner->mChapter) mScene = mOwner->mChapter->GetCurrentSceneName();
  mTime = 0;
  bStarted = false;
  if (!Layer()) {
    LS50::Trace(str::Printf("Clouds: no scene '%s' to fill", mScene.c_str()));
    mMode = "";
    return;
  }
  if (mMode == "in" || mMode == "out") {
    mStartScale = mMode == "in" ? 1.0f : 0.5f;
    mEndScale = mMode == "in" ? 0.5f : 1.0f;
    for (int g = 0; g < kGroups; ++g) MakeGroup(g);
  } else if (mMode == "right") {
    for (int i = 0; i < 2; ++i) {
      FX_Wrapper* entry = Layer()->CreateSprite(CloudName(i), "cloud_l_r.tex", 0, 0, 1.0f, mLayer, true, false);
      // Without a new entry, a sprite already in the layer under this name is used.
      mSide[i] = entry ? entry->sprite : Layer()->FindSprite(CloudName(i));
      if (mSide[i]) mSide[i]->mSpec.matrix.row[2] = LS50::TVec3(kSideStart.x + 1024 * i, 0, 1);
    }
  }
}

void TClouds::MakeGroup(int g) {
  TGroup& group = mGroups[g];
  for (int size = 0; size < 3; ++size) {
    const str name = CloudName(g + 3 * size);
    Layer()->CreateSprite(name, kTextures[size], 0, 0, 1.0f, mLayer, false, false);
    group.clouds[size].sprite = Layer()->FindSprite(name);
    if (!group.clouds[size].sprite) continue;
    LS50::TDrawSpec& spec = group.clouds[size].sprite->mSpec;
    spec.centre = kCentres[size];
    spec.flags = LS50::TDrawSpec::kUseCentre;
    group.clouds[size].sprite->SetVisible(true);
  }
  PlaceGroup(g, true);
}

void TClouds::PlaceGroup(int g, bool first) {
  TGroup& group = mGroups[g];
  const bool in = mMode == "in";
  if (!first) mRandom.Seed(LS50::TPlatform::GetTimer());
  auto random = [&](int n) { return static_cast<float>(mRandom.RandRange(0, n)); };
  for (int size = 0; size < 3; ++size) {
    LS50::TSprite* sprite = group.clouds[size].sprite.get();
    if (!sprite) continue;
    float x, y;
    if (in) {
      x = size == 2 ? 512 + random(512) : random(512);
      static const float kFirstY[3] = {-319, -630, -810};
      // Only the first wave uses these heights: group 0 starts at 220 or 300 and the later groups
      // at a negative y of their own; every later wave starts at -100.
      y = !first ? -100 : g == 0 ? (size == 2 ? 220 : 300) : kFirstY[size];
    } else {
      x = size == 2 ? (first ? 512 + random(512) : 384 + random(341)) : 256 + random(first ? 256 : 384);
      y = 500;
    }
    sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
  }
  group.alpha = in ? 1.0f : 0.0f;
  group.scale = mStartScale;
  group.timer = group.progress = 0;
  Apply(group);
  // Aim reads the start positions back from the sprites, so it must follow the loop that sets
  // them.
  Aim(group);
}

void TClouds::Aim(TGroup& group) {
  const bool in = mMode == "in";
  for (TCloud& cloud : group.clouds) {
    if (!cloud.sprite) continue;
    const LS50::TVec3& at = cloud.sprite->mSpec.matrix.row[2];
    cloud.start = LS50::TVec2(at.x, at.y);
    const LS50::TVec2 target(in ? (at.x - 512) / 3 + 512 : (at.x - 512) * 3 + 512, in ? 400.0f : -300.0f);
    const LS50::TVec2 distance(target.x - at.x, target.y - at.y);
    // Solves distance = v * T + a * T * T / 2 for a speed that ends at mExt times its start. For
    // 300 units, 2 s and 0.5, the speed is 200 and the acceleration -50: 400 - 100 = 300, with a
    // final speed of 100.
    const float k = 2.0f / ((mExt + 1.0f) * mDuration);
    cloud.velocity = LS50::TVec2(distance.x * k, distance.y * k);
    cloud.acceleration =
        LS50::TVec2(cloud.velocity.x * (mExt - 1) / mDuration, cloud.velocity.y * (mExt - 1) / mDuration);
  }
}

void TClouds::UpdateGroup(TGroup& group, float dt) {
  const bool in = mMode == "in";
  group.timer += dt;
  // A delay as long as the wave leaves no time for its change: it is made
  // at once rather than by a division by zero.
  if (group.timer >= mScaleDelay) {
    const float span = mDuration - mScaleDelay;
    group.progress = span == 0 ? 1.0f : group.progress + dt / span;
    group.scale = mStartScale + (mEndScale - mStartScale) * group.progress;
  }
  const float span = mDuration - mAlphaDelay;
  if (in && group.timer >= mAlphaDelay) group.alpha = span == 0 ? 0.0f : group.alpha - dt / span;
  if (!in && group.timer <= mAlphaDelay) group.alpha = span == 0 ? 1.0f : group.alpha + dt / span;
  if (group.timer >= mDuration) {
    // The index comes from the address, so the group must be an element of mGroups. PlaceGroup has
    // already applied the new start, hence the return before the old flight could overwrite it.
    PlaceGroup(static_cast<int>(&group - mGroups), false);
    return;
  }
  const float t = group.timer;
  for (TCloud& cloud : group.clouds)
    if (cloud.sprite)
      cloud.sprite->mSpec.matrix.row[2] =
          LS50::TVec3(cloud.start.x + cloud.velocity.x * t + cloud.acceleration.x * t * t / 2,
                      cloud.start.y + cloud.velocity.y * t + cloud.acceleration.y * t * t / 2, 1);
  Apply(group);
}

void TClouds::Apply(const TGroup& group) {
  for (const TCloud& cloud : group.clouds) {
    if (!cloud.sprite) continue;
    // Delays other than the defaults carry the group's alpha past 0 or 1 (up to
    // 3 for "out" with "delayalpha" 0.75), which would harden the soft edges.
    cloud.sprite->mSpec.alpha = std::min(std::max(group.alpha, 0.0f), 1.0f);
    SetScale(*cloud.sprite, group.scale);
  }
}

bool TClouds::Animate() {
  const unsigned now = GetTime();
  // The first call only takes the time, so the wait between Start and the first frame is not
  // counted as flight.
  if (!bStarted) {
    bStarted = true;
    mLast = now;
    return true;
  }
  const float dt = static_cast<float>(now - mLast) / 1000.0f;
  mLast = now;
  mTime += dt;
  if (mMode == "in" || mMode == "out") {
    // Each group waits a third of a wave longer than the one before: with 3 s, groups 1 and 2
    // begin after 1 s and 2 s.
    for (int g = 0; g < kGroups; ++g)
      if (g == 0 || mTime > mDuration * g / 3.0f) UpdateGroup(mGroups[g], dt);
  } else if (mMode == "right") {
    for (auto& side : mSide) {
      if (!side) continue;
      float& x = side->mSpec.matrix.row[2].x;
      // A cloud that has reached 1024 goes back to -1024; at the default 5 units a second the trip
      // takes about 410 s.
      x = x >= kSideLimit ? kSideStart.x : x + dt * mSideSpeed;
    }
  }
  return true;
}
