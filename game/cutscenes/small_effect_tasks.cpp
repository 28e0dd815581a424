/*
 * Runs four small effects that take their settings from parameter tables in Start and do their
 * work in Animate. The three picture effects write into their target sprite's matrix, with
 * progress taken from the time between steps, while the sound effect follows a global state and
 * needs no clock. Compass, the wobble and the sounds store their progress back into the same
 * parameters, where Resume finds it. The sparkles store nothing and end when resumed.
 */
#include "cutscenes/small_effect_tasks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "core/base/matrix.h"
#include "core/services/platform.h"
#include "scene/fx_scene.h"
#include "media/sound_system.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"
#include "render/texture.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

constexpr float kPi = 3.1415927f;
const char kTv1[] = "bg12.tv_loop_1";
const char kTv2[] = "bg12.tv_loop_2";

// Unsigned subtraction keeps the difference right even when the millisecond counter wraps past
// zero.
float Seconds(unsigned now, unsigned last) { return static_cast<float>(now - last) / 1000.0f; }

// The 2D part becomes a rotation; the position stays.
void Rotate(LS50::TSprite& sprite, float angle, const LS50::TVec3& position) {
  sprite.mSpec.matrix = LS50::RotationMatrix(angle);
  sprite.mSpec.matrix.row[2] = position;
}

uint32_t Seed() {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  return platform ? uint32_t(platform->GetTimer()) : 0;
}

}  // namespace

// --- Compass ---

void TCompass::Read() {
  // Shared by Start and Resume. Angles come in degrees and are kept in radians, so the default
  // "ang2" of 30 becomes about 0.524.
  mTarget = GetSprite();
  mLow = mParams->GetReal("ang1", 0) * kPi / 180;
  mHigh = mParams->GetReal("ang2", 30) * kPi / 180;
  mDur = mParams->GetReal("dur", 1);
  // A swing of no time would divide by zero and turn the needle to nowhere.
  if (!(mDur > 0)) {
    LS50::Trace(str::Printf("Compass: a swing of %g s cannot move; one second is taken", mDur));
    mDur = 1;
  }
  bTurn = mParams->GetInt("turn", 0) != 0;
  bTremor = mParams->GetInt("tremor", 0) != 0;
  // Kept because each Apply rebuilds the whole matrix and then puts this position back.
  mPosition = mTarget->mSpec.matrix.row[2];
  mRandom.Seed(Seed());
}

void TCompass::Apply(float angle) { Rotate(*mTarget, angle, mPosition); }

void TCompass::Start() {
  Read();
  Apply(mLow);
  mAngle = mLow;
  // Radians per second: 0 to 30 degrees in one second gives about 0.524.
  mSpeed = (mHigh - mLow) / mDur;
}

void TCompass::Resume() {
  Read();
  mAngle = mParams->GetReal("ang", 1) * kPi / 180;
  mSpeed = mParams->GetReal("speed", 1);
  // Turned at once: a loaded needle would otherwise stand at its picture's angle until the second step.
  Apply(mAngle);
}

void TCompass::SaveProgress() {
  // Angles go back in degrees because Read converts them again; the speed stays in radians per
  // second, as Resume takes it unconverted.
  mParams->SetReal("ang", mAngle * 180 / kPi);
  mParams->SetReal("ang1", mLow * 180 / kPi);
  mParams->SetReal("ang2", mHigh * 180 / kPi);
  mParams->SetReal("dur", mDur);
  mParams->SetReal("speed", mSpeed);
  mParams->SetInt("turn", bTurn ? 1 : 0);
  mParams->SetInt("tremor", bTremor ? 1 : 0);
}

bool TCompass::Animate() {
  mNow = GetTime();
  // The first step only notes the time, so a wait between Start and that step does not become a
  // jump of the needle.
  if (!bTimerStarted) {
    bTimerStarted = true;
    mLast = mNow;
    return true;
  }
  const float dt = Seconds(mNow, mLast);
  mLast = mNow;
  // The limits are tested before moving, not clamped. At 30 degrees a second with a limit of 30, a
  // step of 0.1 s takes 29 to 32; the next step only flips bTurn, and the one after moves back.
  if (bTurn) {
    if (mAngle < mHigh)
      mAngle += dt * mSpeed;
    else
      bTurn = false;
  } else {
    if (mAngle > mLow)
      mAngle -= dt * mSpeed;
    else
      bTurn = true;
  }
  // The tremor is a jitter of at most 4 degrees either way.
  Apply(bTremor ? mAngle + (mRandom.RandFloat() * 2 - 1) * kTremor : mAngle);
  return true;
}

// --- SpriteFadedRotateOscilation ---

void TSpriteFadedRotateOscilation::Start() {
  mTarget = GetSprite();
  mAmplitude = mParams->GetReal("angle", 0);
  mCount = mParams->GetReal("count", 1);
  mDur = mParams->GetReal("dur", 0);
  mSign = mParams->GetReal("inv", 0) == 1 ? -1.0f : 1.0f;
  // Resume calls Start, so a loaded wobble goes on from the saved time; a fresh one begins at 0.
  mElapsed = mParams->GetReal("elapsedtime", 0);
  mLast = GetTime();
}

void TSpriteFadedRotateOscilation::SaveProgress() { mParams->SetReal("elapsedtime", mElapsed); }

bool TSpriteFadedRotateOscilation::Animate() {
  const unsigned now = GetTime();
  mElapsed += Seconds(now, mLast);
  mLast = now;
  LS50::TMat3& m = mTarget->mSpec.matrix;
  // Written as a negated comparison so that a NaN time also counts as over.
  const bool over = !(mElapsed <= mDur);
  // Rest, not a NaN matrix (a vanished sprite), for a wobble of no time at its first instant: its phase is 0 / 0.
  if (over || !(mDur > 0)) {
    // Only the 2D part is reset to no rotation; the position row is left alone.
    m(0, 0) = 1, m(0, 1) = 0, m(1, 0) = 0, m(1, 1) = 1;
    return !over;
  }
  // One full swing takes 2 * dur / count, so count is the number of half swings. With dur 2 and
  // count 4 a swing lasts 1 s; at 0.25 s the phase is 0.25, the sine is at its peak and the fading
  // factor is 1 - 0.125 * 0.125, about 0.98.
  const float phase = std::fmod(mElapsed / (2 * mDur / mCount), 1.0f);
  const float ratio = mElapsed / mDur;
  const float theta = mAmplitude * (1 - ratio * ratio) * std::sin(mSign * 2 * kPi * phase);
  m(0, 0) = std::cos(theta), m(0, 1) = std::sin(theta), m(1, 0) = -std::sin(theta), m(1, 1) = std::cos(theta);
  return true;
}

// --- FormParticles ---

str TFormParticles::ParticleName(const LS50::TVec3& point) {
  // The name comes from the point alone, so the removal at the end can rebuild it without storing
  // names. Two equal points share one name.
  return str::Printf("form %d %d", int(point.x), int(point.y));
}

void TFormParticles::Start() {
  mTarget = GetSprite();
  const LS50::TTexturePtr& texture = mTarget->GetTexture();
  const int w = texture ? int(texture->GetWidth()) : 0, h = texture ? int(texture->GetHeight()) : 0;
  mDur = mParams->GetReal("dur", 3);
  // No time would divide the progress by zero and leave the picture unfaded.
  if (!(mDur > 0)) {
    LS50::Trace(str::Printf("FormParticles: %g s of sparkles cannot run; one second is taken", mDur));
    mDur = 1;
  }
  mParticle = mParams->GetStr("particle");
  if (mParticle.ByteLength() == 0) mParticle = "images/particles/tutorial_shine.lua";
  const LS50::TVec3 at = mTarget->mSpec.matrix.row[2];
  // The sprite's position is taken as the picture's centre, so half the size is subtracted to
  // reach the corner.
  mCorner = LS50::TVec3(at.x - w / 2.0f, at.y - h / 2.0f, 1);
  mPoints.clear();
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  // Before the platform exists there is no generator to read through: every pick is the corner.
  auto random = [platform] { return platform ? platform->RandUInt() : 0u; };
  // One try for each 256 pixels: 64 x 64 gives 16 tries, while 200 x 200 gives 156, cut to
  // kMaxAttempts. A missing texture gives 0, which keeps the loop from taking a remainder by zero.
  const int n = w * h / 256;
  const LS50::TDrawSpec plain(LS50::TVec2(0, 0), 1.0f, 1.0f, 0);
  for (mAttempts = 0, mHits = 0; n > 0 && mAttempts < std::min(n, kMaxAttempts) && mHits < kMaxPoints; ++mAttempts) {
    const float x = float(int(mCorner.x) + int(random() % uint32_t(w)));
    const float y = float(int(mCorner.y) + int(random() % uint32_t(h)));
    if (!mTarget->HitTest(LS50::TPoint(int(x), int(y)), plain, -1, 10)) continue;
    mPoints.emplace_back(x, y, 1);
    ++mHits;
  }
  // When no try hits the picture, its centre serves as the single point, so the list is not empty
  // after Start.
  if (mPoints.empty()) mPoints.push_back(LS50::TVec3(at.x, at.y, 1));
  mElapsed = mProgress = 0;
  mNext = 0;
  // Zero means that the clock has not started; Animate replaces it with its first time reading.
  mLast = 0;
}

// A loaded effect is not replayed. Animate tests the flag before it touches mTarget, which Resume
// leaves unset.
void TFormParticles::Resume() { bFinished = true; }

bool TFormParticles::Animate() {
  if (bFinished) return false;
  const unsigned now = GetTime();
  if (mLast == 0) mLast = now;
  mElapsed += Seconds(now, mLast);
  mLast = now;
  mProgress = mElapsed / mDur;
  TFXScene* fx = mOwner && mOwner->mChapter
                     ? mOwner->mChapter->FindFxScene(mOwner->mChapter->GetCurrentSceneName(), str())
                     : nullptr;
  if (mElapsed > mDur) {
    if (fx)
      for (const LS50::TVec3& point : mPoints) fx->RemoveParticle(ParticleName(point));
    return false;
  }
  int i = 0;
  for (const LS50::TVec3& point : mPoints) {
    if (i != mNext) {
      ++i;
      continue;
    }
    if (fx) fx->CreateParticle(ParticleName(point), mParticle, point.x, point.y, 666, true);
    ++mNext;
  }
  LS50::TMat3& m = mTarget->mSpec.matrix;
  // The factor multiplies a matrix already scaled by earlier steps, so the shrinking compounds.
  const float scale = 1 - mProgress / 50;
  m(0, 0) *= scale, m(0, 1) *= scale, m(1, 0) *= scale, m(1, 1) *= scale;
  // Alpha reaches 0 at a fifth of the duration, 0.6 s of the default 3; the effect itself runs on
  // to the end.
  mTarget->mSpec.alpha = std::max(0.0f, 1 - 5 * mProgress);
  return true;
}

// --- PlayNamedSound2 ---

void TPlayNamedSound2::Start() {
  mSound1 = mParams->GetStr("sound1");
  mSound2 = mParams->GetStr("sound2");
  mVolume1 = mVolume2 = 0;
  TSoundSystem* sound = TSoundSystem::Instance();
  sound->StartNamedSound(kTv1, mSound1, true);
  sound->StartNamedSound(kTv2, mSound2, true);
  // Both loops start silent and stay so until Animate sets their volumes.
  sound->SetPlayingSoundVolume(kTv1, 0);
  sound->SetPlayingSoundVolume(kTv2, 0);
}

void TPlayNamedSound2::Resume() {
  // Start zeroes the volumes, so the saved ones must be read after it.
  Start();
  mVolume1 = mParams->GetReal("volume1", 0);
  mVolume2 = mParams->GetReal("volume2", 0);
}

void TPlayNamedSound2::SaveProgress() {
  mParams->SetReal("volume1", mVolume1);
  mParams->SetReal("volume2", mVolume2);
}

bool TPlayNamedSound2::Animate() {
  const str state = mOwner && mOwner->mChapter ? mOwner->mChapter->GetGlobalState("bg12.sound.volume", "") : str();
  // Text that is no number reads as 0 and mutes both sounds. The numbers are crossed: 2 plays the
  // first sound and 1 the second.
  const int v = std::atoi(state.c_str());
  mVolume1 = v == 2 ? 1.0f : 0.0f;
  mVolume2 = v == 1 ? 1.0f : 0.0f;
  TSoundSystem* sound = TSoundSystem::Instance();
  sound->SetPlayingSoundVolume(kTv1, mVolume1);
  sound->SetPlayingSoundVolume(kTv2, mVolume2);
  return true;
}
