#pragma once
// A script-described button ("LocusButton") whose caption grows while the
// pointer is over it and, with the style's "flash" = 1, pulses its alpha
// between 0.6 and 1.0. Two window visitors go with it: TTextScaler pushes a
// caption scale and alpha into the direct text children of a window, and
// TWindowFader sets one alpha on every text and image below a window (the
// dialogs fade their controls with it). Main thread only.

#include <cstdint>

#include "ui/button.h"

class TLocus_Button : public LS50::TButton {
 public:
  TLocus_Button() = default;
  ~TLocus_Button() override = default;

  LS50::str GetClassName() const override { return "TLocus_Button"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TButton::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  bool OnTimer() override;
  bool OnMouseMove(LS50::TPoint point) override;
  bool OnMouseLeave() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TLocus_Button); }
  static LS50::TClassId ClassId() { return &Create; }

  // One tick of dt seconds (the timer passes the window clock's elapsed time).
  void Step(float dt);
  float GetCaptionScale() const { return mScale; }
  float GetCaptionAlpha() const { return mAlpha; }
  bool IsFlashing() const { return mFlash; }
  bool IsHovered() const { return mHovered; }

 private:
  bool mFlash = false;
  bool mHovered = false;
  float mAlpha = 1.0f;
  float mScale = 0.0f;
  uint32_t mLastTime = 0;
  float mAlphaSpeed = 0.8f;
  float mAlphaMax = 1.0f;
  float mAlphaMin = 0.6f;
};

// Visits direct children only: texts get the scale and the alpha.
class TTextScaler : public LS50::TWindowSpider {
 public:
  TTextScaler(float scale, float alpha) : mScale(scale), mAlpha(alpha) {}
  bool Visit(LS50::TWindow* window) override;

 private:
  float mScale;
  float mAlpha;
};

// Visits a whole subtree (not the window it is applied to): texts and images
// get the alpha.
class TWindowFader : public LS50::TWindowSpider {
 public:
  explicit TWindowFader(float alpha) : mAlpha(alpha) {}
  bool Visit(LS50::TWindow* window) override;

 private:
  float mAlpha;
};
