/*
 * Looks the real animation up in its container on first use and keeps the outcome in the load
 * state, so later calls neither load nor search again.
 */
#include "model3d/proxy_animation.h"

#include "model3d/container_file.h"
#include "render/key_framed_animation.h"

namespace LS50 {

TProxyAnimation::TProxyAnimation(const boost::shared_ptr<TContainerFile>& container, const str& fullName)
    : TProxy<TAnimation>(container, fullName) {}

TProxyAnimation::~TProxyAnimation() = default;

TAnimationPtr TProxyAnimation::Resolve() {
  switch (GetLoadState()) {
    case kFailed: return TAnimationPtr();
    case kLoaded: return mReal;
    default: break;
  }
  // A container that has already loaded or failed is not forced again; one that is not loaded
  // after this makes the proxy's failure final.
  if (mContainer->GetLoadState() == kNotLoaded) mContainer->ForceLoad();
  if (mContainer->GetLoadState() != kLoaded) {
    SetLoadState(kFailed);
    return TAnimationPtr();
  }
  mReal = mContainer->GetAnimation(GetSubAssetName(GetName()));
  SetLoadState(mReal ? kLoaded : kFailed);
  return mReal;
}

bool TProxyAnimation::Load() {
  Trace("TProxyAnimation::Process : TProxyAnimations should never try to load.");
  return false;
}

float TProxyAnimation::GetLength() const {
  TAnimationPtr real = GetTarget();
  return real ? real->GetLength() : 0.0f;
}

}  // namespace LS50
