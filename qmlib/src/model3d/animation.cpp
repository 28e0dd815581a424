#include "model3d/animation.h"

#include <algorithm>
#include <string>

#include "core/assets/asset_manager.h"
#include "model3d/container_file.h"
#include "model3d/proxy_animation.h"
#include "render/key_framed_animation.h"

namespace LS50 {

bool TAnimation::IsKindOf(TClassId id) const {
  if (id == &ClassId || id == &TAsset::ClassId) return true;
  TAnimationPtr target = GetTarget();
  // Not itself: a stand-in that answered itself would recurse until the stack overflowed.
  return target && target.get() != this && target->IsKindOf(id);
}

TAnimationPtr TAnimation::Get(str name, bool loadNow) {
  const std::string text = name.c_str();
  const size_t open = text.rfind('<');
  const size_t close = text.rfind('>');
  if (open == std::string::npos || close == std::string::npos || close < open) return TAnimationPtr();
  const std::string file = text.substr(0, open);
  const std::string options = text.substr(close + 1);
  const std::string found = TAssetManager::FindFileWithExtension(str(file.c_str())).c_str();
  auto endsWith = [&found](const char* ext) {
    const size_t n = std::strlen(ext);
    return found.size() >= n && found.compare(found.size() - n, n, ext) == 0;
  };
  // By the extension: ".xml" elsewhere in the path (a folder "fx.xml/") would send a model file to the 2D animations.
  if (endsWith(".xml") || endsWith(".anm"))
    return T2dAnimation::Get(str((file + options).c_str()), GetSubAssetName(name), loadNow);
  // Everything else lives in model files.
  TContainerFilePtr container = TContainerFile::Get(str((file + options).c_str()), loadNow);
  if (!container) return TAnimationPtr();
  if (container->GetLoadState() == kLoaded) return container->GetAnimation(GetSubAssetName(name));
  if (loadNow) return TAnimationPtr();
  return TAnimationPtr(new TProxyAnimation(container, name));
}

TAnimationInstance::TAnimationInstance(const TAnimationPtr& animation, const TClockPtr& clock)
    : mAnimation(animation), mClock(clock) {
  if (!mClock) {
    mClock = TClock::Create();
    mClock->Resume();
  }
  mStartTime = ClockTime();
}

unsigned TAnimationInstance::Update() {
  const int64_t now = ClockTime();
  if (now < mStartTime) mStartTime = now;
  return static_cast<unsigned>(now);
}

float TAnimationInstance::GetTime() {
  // The clock's own time: the instance's pause stops the elapsed time only.
  const int64_t now = ClockTime();
  if (now < mStartTime || !mAnimation) return 0;
  const float elapsed = float(now - mStartTime) / 1000.0f;
  return std::max(std::min(elapsed, mAnimation->GetLength()), 0.0f);
}

void TAnimationInstance::SetClock(const TClockPtr& clock) {
  // Start and pause marks stay: a subclass that wants its elapsed time kept
  // on the new clock sets it again around this call.
  mClock = clock;
}

void TAnimationInstance::Pause(bool pause) {
  if (pause) {
    if (!mPaused) {
      mPaused = true;
      mPauseTime = ClockTime();
    }
  } else if (mPaused) {
    mStartTime += ClockTime() - mPauseTime;
    mPaused = false;
    mPauseTime = 0;
  }
}

float TAnimationInstance::GetElapsedTime() {
  const int64_t now = mPaused ? mPauseTime : ClockTime();
  return float(now - mStartTime) / 1000.0f;
}

void TAnimationInstance::SetTime(float seconds) {
  const int64_t now = ClockTime();
  // Saturated to 32-bit milliseconds: a float past int64's range would make the cast undefined.
  const double ms = std::min(double(seconds > 0 ? seconds : 0.0f) * 1000.0, 4294967295.0);
  mStartTime = now - int64_t(ms);
  if (mPaused) mPauseTime = now;
}

void TAnimationInstance::Stop() {
  mStartTime = int64_t(GetElapsedTime() * 1000.0f);
  mPaused = false;
  mPauseTime = 0;
  mAnimation.reset();
}

}  // namespace LS50
