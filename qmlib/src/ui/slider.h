#pragma once
// The slider: a rail of three textures (top cap, stretched middle, bottom
// cap; turned onto the x axis for a horizontal slider) and a thumb child
// window that shows a rollover texture under the mouse. The value runs from
// 0 to 1. Dragging the thumb changes it; a click on the rail beside the
// thumb asks the parent for a page step. Changes, the end of a drag and the
// page requests reach the parent as messages named after the slider.
// Scripts create it as the window kind "Slider". Main thread only.

#include <boost/shared_ptr.hpp>

#include "ui/image.h"
#include "ui/window.h"

namespace LS50 {

class TTexture;

class TSlider : public TWindow {
 public:
  TSlider();
  ~TSlider() override;

  str GetClassName() const override { return "TSlider"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnMouseDown(TPoint point) override;
  bool OnMouseUp(TPoint point) override;
  bool OnMouseMove(TPoint point) override;
  bool OnMouseLeave() override;

  static void* Create() { return static_cast<TWindow*>(new TSlider); }
  static TClassId ClassId() { return &Create; }

  float GetValue() const { return mValue; }
  // Clamped to 0..1; places the thumb and, unless silent, tells the parent.
  void SetValue(float value, bool silent);
  void SetRailImages(const boost::shared_ptr<TTexture>& top, const boost::shared_ptr<TTexture>& middle,
                     const boost::shared_ptr<TTexture>& bottom);
  void SetThumbImages(const boost::shared_ptr<TTexture>& normal, const boost::shared_ptr<TTexture>& rollover);
  void SetHorizontal(bool on) { mHorizontal = on; }
  bool IsHorizontal() const { return mHorizontal; }
  bool IsDragging() const { return mDragging; }
  TImage* GetThumb() const { return mThumb; }
  int GetThickness() const { return mThickness; }

 private:
  void PlaceThumb();
  void UpdateThickness();
  void ShowThumbTexture(bool rollover);
  bool OnThumb(TPoint point) const;
  void Send(int type);

  bool mDragging = false;
  bool mInitialised = false;
  TImage* mThumb;  // a child once it has textures; owned by the tree then
  boost::shared_ptr<TTexture> mThumbNormal, mThumbRollover;
  boost::shared_ptr<TTexture> mRail[3];
  float mValue = 0;
  float mScale = 1;
  float mAlpha = 1;
  int mCrossOffset = 0;
  int mThickness = 0;
  TPoint mDragPoint;
  bool mHorizontal = false;
};

}  // namespace LS50
