#pragma once
// The two controls of the hint corner, both owned by the hint system and
// drawn as children of its root sprite. The indicator's bar fills in 120 s
// in game mode 0 and in 210 s in any other mode, lights the button up when
// full, empties in a third of a second after a given hint and fills again.
// The button's light fades in once the bar is full, pulses (higher while
// the pointer is over it) and goes dark on a given hint. Main thread only.

#include <boost/shared_ptr.hpp>

#include "base/texture_refresh_task.h"
#include "core/base/rect.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "ui/text_sprite.h"

class TButterflyIndicator;
class THintSystem;
class TRefreshRegistration;

class THintButton {
 public:
  THintButton(THintSystem* hintSystem, TButterflyIndicator* indicator);
  ~THintButton();
  THintButton(const THintButton&) = delete;
  THintButton& operator=(const THintButton&) = delete;

  void SetIndicator(TButterflyIndicator* indicator) { mIndicator = indicator; }
  // The bar is full: the light fades in, then pulses.
  void Appear(bool ready);
  void Update(float seconds);
  // True while the pointer is over the ready button.
  bool OnMouseMove(const LS50::TPoint& point);
  // True when the click gave a hint.
  bool OnMouseDown(const LS50::TPoint& point);

  const LS50::TSpritePtr& GetSprite() const { return mRoot; }
  bool IsReady() const { return bReady; }
  bool IsPulsing() const { return bPulsing; }
  float GetGlowAlpha() const { return mGlow->mSpec.alpha; }
  float GetUpperLimit() const { return mUpperLimit; }
  float GetLowerLimit() const { return mLowerLimit; }
  // The glow animation shows and plays once the light has faded in.
  bool IsAnimationShown() const { return mGlowAnimation->IsVisible(); }

 private:
  // A given hint: the bar empties, the light fades out.
  void GoDark(bool stopAnimation);

  LS50::TSpritePtr mRoot;
  LS50::TSpritePtr mButton;
  LS50::TSpritePtr mGlow;
  LS50::TAnimatedSpritePtr mGlowAnimation;
  THintSystem* mHintSystem;
  TButterflyIndicator* mIndicator;
  bool bReady = false;
  bool bPulsing = false;
  bool bRising = true;
  bool bFadingOut = true;
  bool bFadingIn = false;
  float mUpperLimit = 0.7f;
  float mLowerLimit = 0.5f;
  float mPulseSpeed = 0.2f;
};

class TButterflyIndicator : public TTextureRefreshListenerInterface {
 public:
  // Reads the current player's game mode once: 0 fills in 120 s, any other
  // (or none stored) in 210 s.
  TButterflyIndicator(THintSystem* hintSystem, THintButton* hintButton);
  ~TButterflyIndicator();
  TButterflyIndicator(const TButterflyIndicator&) = delete;
  TButterflyIndicator& operator=(const TButterflyIndicator&) = delete;

  void Update(float seconds);
  // A click on the caption, else on the fill, asks for a hint; true when
  // one was given.
  bool HandleClick(const LS50::TPoint& point);
  // After a given hint: the bar empties and then fills again.
  void Drain();
  void RefreshTextures() override;

  const LS50::TSpritePtr& GetSprite() const { return mRoot; }
  bool IsFull() const { return bFull; }
  bool IsFilling() const { return bFilling; }
  bool IsDraining() const { return bDraining; }
  float GetFill() const { return mFill; }
  float GetFillAlpha() const { return mFillAlpha; }
  float GetPathAlpha() const { return mPathSprite->mSpec.alpha; }
  float GetWidth() const { return mWidth; }
  // The whole bar on the screen, where it was last drawn.
  LS50::TRect GetBarRect() const;

 private:
  bool OnCaption(const LS50::TPoint& point) const;
  bool OnFill(const LS50::TPoint& point) const;

  LS50::TSpritePtr mRoot;
  THintSystem* mHintSystem;
  LS50::TSpritePtr mFillSprite;
  boost::shared_ptr<LS50::TTextSprite> mCaption;
  LS50::TSpritePtr mPathSprite;
  float mGlowUpperLimit = 1.0f;
  float mGlowLowerLimit = 0.5f;
  float mGlowFadeOutSpeed = 2.0f;
  float mGlowSpeed = 0.25f;
  float mFill = 0;
  float mFillRate;
  float mDrainRate;
  float mWidth;
  float mHeight;
  float mFillAlpha = 0;
  bool bFilling = true;
  bool bDraining = false;
  bool bFull = false;
  bool bGlowing = false;
  bool bDirty = true;
  THintButton* mHintButton;
  std::unique_ptr<TRefreshRegistration> mRefreshTask;
};
