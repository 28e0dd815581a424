#pragma once
// The window that shows one texture: backgrounds, dialog pictures, the state
// images of buttons and the parts of sliders. It sizes itself from its
// texture and keeps the opaque flag exactly while it hides what lies behind
// it (an opaque texture at full alpha), so covered modal layers are skipped.
// Scripts create it as the window kind "Bitmap". Main thread only.

#include <boost/shared_ptr.hpp>

#include "ui/window.h"

namespace LS50 {

class TDrawSpec;
class TTexture;

class TImage : public TWindow {
 public:
  // small: the own-draw flag (0x4) is set; the creator by name sets it.
  explicit TImage(bool small);
  ~TImage() override;

  str GetClassName() const override { return "TImage"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  void Init(TWindowStyle& style) override;
  // A picture that could not be had leaves the window without a size: it
  // then takes its children's, so their texts and buttons still show.
  void PostChildrenInit(TWindowStyle& style) override;
  void Draw() override;

  static void* Create() { return static_cast<TWindow*>(new TImage(true)); }
  static TClassId ClassId() { return &Create; }

  // Sizes the window to the texture times the scale (turned when rotated).
  void SetTexture(const boost::shared_ptr<TTexture>& texture, float scale);
  const boost::shared_ptr<TTexture>& GetTexture() const { return mTexture; }
  float GetScale() const { return mScale; }
  void SetAlpha(float alpha);
  float GetAlpha() const { return mAlpha; }
  // 0x11 mirrors horizontally, 0x12 vertically.
  void SetDrawFlags(int flags);
  int GetDrawFlags() const { return mDrawFlags; }
  void SetRotated(bool on);
  bool IsRotated() const { return mRotated; }

  // The scale that fits a texture to the display for "autoscale": the
  // height ratio when it enlarges, else the width ratio.
  static float AutoScale(int displayWidth, int displayHeight, float textureWidth, float textureHeight);
  // The draw spec of the picture in window coordinates.
  TDrawSpec MakeDrawSpec() const;

 private:
  void SizeToTexture();

  boost::shared_ptr<TTexture> mTexture;
  float mScale = 1.0f;
  float mAlpha = 1.0f;
  int mDrawFlags = 0;
  bool mRotated = false;
  // The style named a picture that could not be had, or a damaged one.
  bool mPictureMissing = false;
};

}  // namespace LS50
