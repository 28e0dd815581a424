#pragma once
// The game's text button and the two skip buttons of puzzles. A skip button
// is "ready" once its recharge has run full; OnMouseDown answers 1 for a
// click that skips, 2 for a click on a button not ready or not enabled and
// -1 for a miss. Main thread only.

#include "widgets/my_button.h"
#include "base/texture_refresh_task.h"
#include "core/base/colour.h"
#include "core/base/vec.h"
#include "ui/text_sprite.h"

// Registers its owner's texture refresh with the platform for its lifetime.
class TRefreshRegistration {
 public:
  explicit TRefreshRegistration(TTextureRefreshListenerInterface* listener);
  ~TRefreshRegistration();
  TRefreshRegistration(const TRefreshRegistration&) = delete;
  TRefreshRegistration& operator=(const TRefreshRegistration&) = delete;

 private:
  TTextureRefreshTask mTask;
};

// The string table's text for a label (the label itself without a table).
LS50::str PuzzleString(const LS50::str& label);

class TPuzzle_Button : public TMyButton, public TTextureRefreshListenerInterface {
 public:
  TPuzzle_Button(int x, int y, const LS50::str& normalKey, const LS50::str& pressedKey, const LS50::str& captionKey,
                 const LS50::str& colour, const LS50::TVec2& captionOffset);
  ~TPuzzle_Button() override;

  void RefreshTextures() override;
  // The picture with the caption drawn at position, in a new texture of
  // the picture's size.
  static LS50::TTexturePtr MakeCaptionTexture(const LS50::str& text, const LS50::TVec2& position,
                                              const LS50::TTexturePtr& base, const LS50::TColor& colour);
  void AttachSprites(const LS50::TSpritePtr& parent);
  void DetachSprites(const LS50::TSpritePtr& parent);

 private:
  LS50::str mNormalKey, mPressedKey, mCaptionKey, mColour;
  LS50::TVec2 mCaptionOffset;
  TRefreshRegistration mRefresh{this};
};

class TPuzzle_Skip_Button : public TMyButton, public TTextureRefreshListenerInterface {
 public:
  TPuzzle_Skip_Button(int x, int y, bool enabled, float rechargeTime);
  ~TPuzzle_Skip_Button() override;
  // Moves the button with its fill, glow and captions.
  void MoveTo(int x, int y);

  void RefreshTextures() override {}
  void AttachSprites(const LS50::TSpritePtr& parent);
  void DetachSprites(const LS50::TSpritePtr& parent);
  void Update(float t);
  int OnMouseDown(LS50::TPoint p);

  void SetEnabled(bool enabled) { bEnabled = enabled; }
  bool IsEnabled() const { return bEnabled; }
  bool IsReady() const { return bReady; }
  float GetCharge() const { return mCharge; }
  float GetGlowAlpha() const { return mGlow ? mGlow->mSpec.alpha : 0.0f; }
  const LS50::str& GetGlowMode() const { return mGlowMode; }
  const LS50::TSpritePtr& GetFill() const { return mFill; }
  bool ReadyCaptionVisible() const { return mReadyCaption && mReadyCaption->IsVisible(); }

 private:
  void BuildSprites(int x, int y);

  LS50::TSpritePtr mFill;
  LS50::TSpritePtr mGlow;
  boost::shared_ptr<LS50::TTextSprite> mReadyCaption;
  boost::shared_ptr<LS50::TTextSprite> mChargingCaption;
  bool bReady;
  bool bEnabled;
  float mCharge = 0;
  float mRechargeTime;
  float mGlowMin = 0.6f, mGlowMax = 0.9f;
  float mGlowStartAlpha = 0.2f;
  bool bGlowRising = true;
  float mGlowSpeed = 0.5f;
  LS50::str mGlowMode = "Gather";
  float mFillBaseY;
  float mHeight = 0;
  TRefreshRegistration mRefresh{this};
};

class TPuzzle_Skip_Button_Large : public TMyButton, public TTextureRefreshListenerInterface {
 public:
  TPuzzle_Skip_Button_Large(int x, int y, bool enabled, float rechargeTime);
  ~TPuzzle_Skip_Button_Large() override;

  void RefreshTextures() override;
  void Update(float t);
  void SetFill(float fraction);
  int OnMouseDown(LS50::TPoint p);
  int OnMouseMove(LS50::TPoint p);
  // Takes the button's hover text off the cursor (it would outlive the button).
  void HideTip();

  void SetEnabled(bool enabled) { bEnabled = enabled; }
  bool IsEnabled() const { return bEnabled; }
  bool IsReady() const { return bReady; }
  float GetCharge() const { return mCharge; }
  float GetGlowAlpha() const { return mGlow ? mGlow->mSpec.alpha : 0.0f; }
  float GetGlowMax() const { return mGlowMax; }
  bool IsPulsing() const { return bPulsing; }

  // The sprites the display draws beside the state sprite.
  LS50::TSpritePtr mIndicator;
  LS50::TAnimatedSpritePtr mGlow;
  LS50::TAnimatedSpritePtr mGlowAnimation;
  LS50::TSpritePtr mPath;
  boost::shared_ptr<LS50::TTextSprite> mCaption;
  boost::shared_ptr<LS50::TTextSprite> mSecondCaption;

 private:
  void BuildSprites();
  void SetGlow(float alpha);

  bool bReady;
  bool bEnabled;
  bool bPulsing = false;
  bool bFadingIn = false;
  bool bFadingOut = false;
  bool bGlowRising = false;
  bool bDraining = false;
  float mCharge = 0;
  float mRechargeTime;
  float mGlowMax = 0.7f, mGlowMin = 0.5f;
  float mGlowSpeed = 0.2f;
  TRefreshRegistration mRefresh{this};
};
