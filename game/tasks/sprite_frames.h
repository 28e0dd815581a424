#pragma once
// Frame animations of scene pictures: flipping through separate pictures
// ("spr1", "spr2", ...) at a frame rate, and playing a named animation of an
// animated picture for as long as it runs.

#include <vector>

#include "render/animated_sprite.h"
#include "tasks/task_base.h"

class TSpriteAnimation : public TTask_reading {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  std::vector<LS50::TSpritePtr> mFrames;
  float mFps = 1;
  unsigned mPrevTime = 0;
  float mAccumulator = 0;
  int mCurrent = 0;
  int mCount = 0;
  bool bLoop = false;
  bool bHide = true;
};

class TSpritePlayAlt : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Bind();
  LS50::str ZoomState() const;

  bool bZoomWasOpen = false;
  LS50::TAnimatedSpritePtr mSprite;
  int mFrame = 0;
  LS50::str mAnimation;
};
