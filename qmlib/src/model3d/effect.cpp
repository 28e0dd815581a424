/*
 * Keeps the render state of drawing passes and hands it to the GL platform. Setters record a
 * change only when a value differs, Apply pushes the fields to the platform, and CheckChanged
 * reports and clears the flag along the chain. TBasicEffect sets filter and wrap first, then the
 * base state.
 */
#include "model3d/effect.h"

#include "platform/gl/renderer_impl.h"
#include "render/texture.h"

namespace LS50 {


boost::shared_ptr<TEffect> TEffect::Create() { return boost::shared_ptr<TEffect>(new TEffect()); }

// The copy shares the next effect with the original; the chain itself is not cloned.
boost::shared_ptr<TEffect> TEffect::Clone() const { return boost::shared_ptr<TEffect>(new TEffect(*this)); }

void TEffect::SetBlendMode(int mode) {
  Store(mBlendMode, mode);
  // Opaque and replace turn the alpha test off; the other modes use threshold 1, which drops only
  // pixels of alpha 0.
  Store(mAlphaTest, static_cast<uint8_t>(mode == kBlendOpaque || mode == kBlendReplace ? 0 : 1));
}

void TEffect::SetNextEffect(const boost::shared_ptr<TEffect>& next) {
  if (next != mNext) {
    mNext = next;
    mChanged = true;
  }
}

const boost::shared_ptr<TTexture>& TEffect::GetTexture() const { return NoTexture(); }

bool TEffect::Apply(TGLRenderer& platform, TRendererState& /*state*/) {
  platform.SetBlendMode(mBlendMode);
  platform.SetColorWrite(mColorWrite);
  platform.SetAlphaWrite(mAlphaWrite);
  platform.SetAlphaTest(mAlphaTest);
  platform.SetCullMode(mCullMode);
  platform.SetDepthTest(mDepthTest);
  platform.SetDepthWrite(mDepthWrite);
  return true;
}

void TEffect::DrawVertices(TRendererState& /*state*/, int /*primitive*/, const TVertexSet* /*vertices*/,
                           const uint16_t* /*indices*/, int /*indexCount*/) {}

bool TEffect::CheckChanged() {
  // Returns before asking the next pass, whose flag then waits: with two changed passes, two calls
  // return true and the third false.
  if (mChanged) {
    mChanged = false;
    return true;
  }
  return mNext ? mNext->CheckChanged() : false;
}

void TEffect::SetDefault3dState() {
  mCullMode = 3;
  mDepthTest = true;
  mDepthWrite = true;
}

boost::shared_ptr<TEffect> TBasicEffect::Clone() const {
  return boost::shared_ptr<TEffect>(new TBasicEffect(*this));
}

bool TBasicEffect::Apply(TGLRenderer& platform, TRendererState& state) {
  platform.SetTextureFilter(mFilteringMode);
  platform.SetTextureWrap(mMapS, mMapT, 0);
  return TEffect::Apply(platform, state);
}

void TBasicEffect::SetDefault3dState() {
  mMapS = kMapRepeat;
  mMapT = kMapRepeat;
  TEffect::SetDefault3dState();
}

void TBasicEffect::SetTextureMode(ETextureMapMode s, ETextureMapMode t) {
  Store(mMapS, s);
  Store(mMapT, t);
}

boost::shared_ptr<T2dEffect> T2dEffect::Create() { return boost::shared_ptr<T2dEffect>(new T2dEffect()); }

boost::shared_ptr<TEffect> T2dEffect::Clone() const { return boost::shared_ptr<TEffect>(new T2dEffect(*this)); }

}  // namespace LS50
