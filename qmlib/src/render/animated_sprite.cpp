/*
 * Shows one frame of an animated texture and lets a running animation instance choose that frame.
 * The texture may be shared between sprites, so Draw, GetRect and HitTest each write this sprite's
 * mFrame into it before the base class reads it. Draw also drives time: it updates the instance,
 * takes over a texture the instance switched to, and then copies its frame. Pausing and the
 * playing test can go down through children that are animated sprites themselves.
 */
#include "render/animated_sprite.h"

namespace LS50 {

TAnimatedSpritePtr TAnimatedSprite::Create(int layer) { return TAnimatedSpritePtr(new TAnimatedSprite(layer)); }

TAnimatedSpritePtr TAnimatedSprite::FromSprite(const TSpritePtr& sprite) {
  // The class check comes first because the static cast does no checking of its own.
  if (sprite && sprite->IsKindOf(&ClassId)) return boost::static_pointer_cast<TAnimatedSprite>(sprite);
  return TAnimatedSpritePtr();
}

TAnimatedSprite::~TAnimatedSprite() { StopAnimation(); }

void TAnimatedSprite::SetTexture(const TTexturePtr& texture) {
  TSprite::SetTexture(texture);
  if (texture) {
    mAnimatedTexture = TAnimatedTexture::FromTexture(texture);
    SetFrame(0);
  } else {
    mAnimatedTexture.reset();
  }
}

void TAnimatedSprite::SetFrame(int frame) {
  if (frame < -1) return;
  mFrame = frame;
  // mFrame is stored even when the texture has no such frame. -1 is stored too but not passed on
  // here; the next Draw hands it to the texture, which then draws nothing.
  if (mAnimatedTexture && frame >= 0 && frame < mAnimatedTexture->GetFrameCount()) {
    mAnimatedTexture->SetCurrentFrame(frame);
    // The running animation shows it too, until its next key frame.
    if (mInstance) mInstance->SetTextureFrame(frame);
  }
}

int TAnimatedSprite::GetFrameCount() { return mAnimatedTexture ? mAnimatedTexture->GetFrameCount() : 1; }

void TAnimatedSprite::Draw(const TDrawSpec& parentSpec, int depth) {
  if (mInstance) {
    mInstance->Update();
    // The texture is switched before the frame is read: SetTexture goes back to frame 0, and the
    // index set next must be checked against the new texture's frame count.
    if (TAnimatedTexturePtr switched = mInstance->TakeSwitchedTexture()) SetTexture(switched);
    SetFrame(mInstance->GetTextureFrame());
  }
  if (mAnimatedTexture) mAnimatedTexture->SetCurrentFrame(mFrame);
  TSprite::Draw(parentSpec, depth);
}

TRect TAnimatedSprite::GetRect(const TDrawSpec& parentSpec, int depth) {
  TDrawSpec spec(parentSpec);
  // The sprite keeps no size of its own (the texture's current frame gives
  // the quad), so there is no size to copy from the frame and no guard.
  if (mAnimatedTexture) {
    // The sprite's own frame, not the one another sprite of the shared
    // texture left: its transform and its size make the rectangle.
    mAnimatedTexture->SetCurrentFrame(mFrame);
    if (const TAnimatedTextureFrame* frame = mAnimatedTexture->GetCurrentFrameRecord()) {
      if (frame->HasTransform()) {
        const float* t = frame->transform;
        // The same product as in TAnimatedTexture::Draw; the two must stay alike or the measured
        // rectangle would leave the drawn picture.
        spec.matrix = TMat3(t[0], t[1], 0, t[2], t[3], 0, t[4], t[5], 1) * spec.matrix;
      }
    }
  }
  return TSprite::GetRect(spec, depth);
}

bool TAnimatedSprite::HitTest(const TPoint& point, const TDrawSpec& parentSpec, int alphaThreshold, int depth) {
  if (mAnimatedTexture) mAnimatedTexture->SetCurrentFrame(mFrame);
  return TSprite::HitTest(point, parentSpec, alphaThreshold, depth);
}

void TAnimatedSprite::PlayAnimation(str name) {
  if (!mAnimatedTexture) return;
  PlayInstance(mAnimatedTexture->GetAnimation(name));
}

void TAnimatedSprite::PlayInstance(const TAnimationPtr& animation) {
  if (!animation) {
    StopAnimation();
    return;
  }
  // The clock is given at creation, so one set earlier through SetClock also times animations
  // started later.
  mInstance = T2dAnimationInstance::Create(animation, mClock);
}

void TAnimatedSprite::StopAnimation() {
  if (!mInstance) return;
  mInstance->Stop();
  mInstance.reset();
}

void TAnimatedSprite::PauseAnimation(bool pause, int depth) {
  if (mInstance) mInstance->Pause(pause);
  if (depth <= 0) return;
  // A child that is not an animated sprite is skipped together with everything below it.
  for (auto it = mChildren.Begin(), end = mChildren.End(); it != end; ++it)
    if (TAnimatedSpritePtr child = FromSprite(*it)) child->PauseAnimation(pause, depth - 1);
}

bool TAnimatedSprite::IsAnimating(int depth) {
  if (mInstance && mInstance->IsPlaying()) return true;
  // Only 0 ends the descent. A negative depth never reaches it and searches down to the last
  // animated child, whereas PauseAnimation stops at once for such a depth.
  if (depth == 0) return false;
  for (auto it = mChildren.Begin(), end = mChildren.End(); it != end; ++it) {
    TAnimatedSpritePtr child = FromSprite(*it);
    if (child && child->IsAnimating(depth - 1)) return true;
  }
  return false;
}

void TAnimatedSprite::SetClock(const TClockPtr& clock) {
  mClock = clock;
  if (mInstance) mInstance->SetClock(clock);
}

}  // namespace LS50
