#pragma once
// A demo window that shows one model of a model file, spinning: "ModelWindow"
// makes an instance of the model named by the style key "model"
// (file<name>), turns it a little on every tick of its window timer and
// draws it in the window's middle, scaled to the window (times the style
// key "scale", default 1), with back faces culled, and with the picture of
// the first of its entries whose effect has one. The style key
// "animation" (file<name>) plays a 3D animation on the instance, looping.
// Main thread only.

#include "model3d/model_instance.h"
#include "ui/window.h"

namespace LS50 {
class TTexture;
}

class TModelWindow : public LS50::TWindow {
 public:
  TModelWindow();
  ~TModelWindow() override;

  LS50::str GetClassName() const override { return "TModelWindow"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TModelWindow); }
  static LS50::TClassId ClassId() { return &Create; }
  const LS50::TModelInstancePtr& GetInstance() const { return mInstance; }
  float GetAngle() const { return mAngle; }

  static constexpr int kStepMs = 16;

 private:
  LS50::TModelInstancePtr mInstance;
  float mAngle = 0.6f;
  float mScale = 1.0f;
  boost::shared_ptr<LS50::TTexture> mPicture;
};
