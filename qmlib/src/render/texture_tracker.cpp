#include "render/texture_tracker.h"

#include <memory>

#include "core/services/settings_access.h"
#include "render/animated_texture.h"
#include "render/surface_texture.h"

using namespace LS50;

TTextureTracker* TTextureTracker::GetInstance() {
  static TTextureTracker tracker;
  return &tracker;
}

void TTextureTracker::BeginFrame() {
  const int budget = GetEngineSetting(str("virtualvram"), str("0")).ToInt();
  if (budget != mBudget) {
    mBudget = budget;
    Reset();
  }
  mThrash = 0;
}

void TTextureTracker::Reset() {
  mTotal = 0;
  mUses.clear();
  mIndex.clear();
}

TTexturePtr TTextureTracker::Resolve(const TTexturePtr& texture) {
  // An animated texture draws from its current frame, when it has one.
  const TAnimatedTexturePtr animated = TAnimatedTexture::FromTexture(texture);
  const TTexturePtr frame = animated ? animated->GetCurrentFrameTexture() : TTexturePtr();
  // A picture on a shared page is drawn from the page, as a proxy is: counted
  // on its own, each picture of a page already resident would count an upload.
  const TTexturePtr& bound = BoundStorage(frame ? frame : texture);
  return bound && bound->IsKindOf(&TSurfaceTexture::ClassId) ? bound : TTexturePtr();
}

int TTextureTracker::GetSize(const TTexturePtr& texture) {
  if (!texture || !texture->IsKindOf(&TSurfaceTexture::ClassId)) return 0;
  const std::pair<int, int> size = boost::static_pointer_cast<TSurfaceTexture>(texture)->GetTextureSize();
  return size.first * size.second * 4;
}

void TTextureTracker::Touch(const TTexturePtr& touched) {
  if (!touched) return;
  const TTexturePtr texture = Resolve(touched);
  if (!texture) return;
  const TWeakTexture key(texture);
  auto found = mIndex.find(key);
  if (found == mIndex.end()) {
    const int size = GetSize(texture);
    mUses.emplace_front(key, size);
    mIndex[key] = mUses.begin();
    mThrash += size;
    mTotal += size;
    // A negative budget ("virtualvram" below 0) would empty the list and go on.
    while (mTotal > mBudget && !mUses.empty()) {
      mTotal -= mUses.back().second;
      mIndex.erase(mUses.back().first);
      mUses.pop_back();
    }
    return;
  }
  // Moving to the front keeps the size counted in the total: a size read
  // again (a texture reloaded at another size) put the total out of step
  // with the list, and eviction then dropped too many or too few.
  if (found->second != mUses.begin()) mUses.splice(mUses.begin(), mUses, found->second);
}
