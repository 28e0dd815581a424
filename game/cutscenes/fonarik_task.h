#pragma once
// "Scene_Fonarik": a mask of dark tiles over a scene's FX layer with a lit
// window and its glow in the middle; switched inactive, a dark tile takes
// the window's place. The switch is kept in the parameter "active", so a
// restored mask comes back as it was. Its end takes the mask away.
// Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "tasks/task_base.h"

class TFonarikTask : public TTask_base {
 public:
  static constexpr int kCells = 5;
  static constexpr float kCellSize = 600;

  ~TFonarikTask() override;
  void Start() override;
  void Resume() override { Start(); }
  bool Animate() override;
  void SetActive(bool active);

  const LS50::str& GetScene() const { return mScene; }
  const boost::shared_ptr<LS50::TSprite>& GetHolder() const { return mHolder; }
  const boost::shared_ptr<LS50::TSprite>& GetLight() const { return mLight; }
  const boost::shared_ptr<LS50::TSprite>& GetGlow() const { return mGlow; }
  const boost::shared_ptr<LS50::TSprite>& GetDarkCentre() const { return mDarkCentre; }

 private:
  unsigned mNow = 0, mLastTime = 0;
  bool bStarted = false;
  boost::shared_ptr<LS50::TSprite> mParent, mHolder, mLight, mGlow, mDarkCentre;
  LS50::str mScene;
};
