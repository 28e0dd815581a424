#pragma once
// A sprite whose texture is an animated texture: shows one frame of it and
// plays the texture's named timelines on a clock. The texture's current
// frame is shared state, so the sprite sets its own frame right before it
// draws or measures. Main thread only.

#include "core/base/clock.h"
#include "render/animation_instance_2d.h"
#include "render/sprite.h"

namespace LS50 {

class TAnimatedSprite;
typedef boost::shared_ptr<TAnimatedSprite> TAnimatedSpritePtr;

class TAnimatedSprite : public TSprite {
 public:
  QM_SELF_CLASS_ID

  static TAnimatedSpritePtr Create(int layer);
  // The same object when it is an animated sprite, else empty.
  static TAnimatedSpritePtr FromSprite(const TSpritePtr& sprite);

  explicit TAnimatedSprite(int layer) : TSprite(layer) {}
  ~TAnimatedSprite() override;

  const char* GetClassName() const override { return "TAnimatedSprite"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TSprite::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  // Advances the animation, takes a texture it switched to, shows its frame.
  void Draw(const TDrawSpec& parentSpec, int depth) override;
  TRect GetRect(const TDrawSpec& parentSpec, int depth) override;
  bool HitTest(const TPoint& point, const TDrawSpec& parentSpec, int alphaThreshold, int depth) override;
  void SetTexture(const TTexturePtr& texture) override;
  // Below -1 ignored; a frame the texture has becomes its current frame.
  virtual void SetFrame(int frame);
  virtual int GetFrame() const { return mFrame; }
  // 1 without an animated texture.
  virtual int GetFrameCount();

  // The texture's timeline of that name; an unknown name stops the running
  // one; nothing without an animated texture.
  void PlayAnimation(str name);
  // Empty stops; otherwise a new instance on the sprite's clock replaces
  // the running one.
  void PlayInstance(const TAnimationPtr& animation);
  void StopAnimation();
  // depth > 0 reaches animated children that many levels down.
  void PauseAnimation(bool pause, int depth);
  bool IsAnimating(int depth);
  void SetClock(const TClockPtr& clock);

  const TAnimatedTexturePtr& GetAnimatedTexture() const { return mAnimatedTexture; }
  const T2dAnimationInstancePtr& GetInstance() const { return mInstance; }

 private:
  int mFrame = 0;
  TAnimatedTexturePtr mAnimatedTexture;
  T2dAnimationInstancePtr mInstance;
  TClockPtr mClock;
};

}  // namespace LS50
