#pragma once
// "Clouds": cloud sprites in a scene's FX layer. Modes 1 "in" and 2 "out"
// fly three staggered waves of three clouds (large, middle, small) towards
// the middle, shrinking and fading out, or outwards, growing and fading in;
// each cloud reaches its target at the end of a wave of "dur" seconds,
// slowing to "ext" times its starting speed. Mode 4 "right" scrolls a band
// of two clouds sideways without end; mode 3 "left" shows nothing. The
// clouds are not saved: a task restored from a saved game holds none and
// moves none until its manager deletes it. Belongs to its scene; its end
// removes its clouds. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/random.h"
#include "core/base/vec.h"
#include "tasks/task_base.h"

class TFXScene;
namespace LS50 {
class TSprite;
}

class TClouds : public TTask_base {
 public:
  static constexpr int kGroups = 3;

  ~TClouds() override;
  void Start() override;
  // Clouds are not in the saved game, and a restored task makes none.
  void Resume() override {}
  bool Animate() override;

  const LS50::str& GetMode() const { return mMode; }
  float GetGroupAlpha(int group) const { return mGroups[group].alpha; }
  float GetGroupScale(int group) const { return mGroups[group].scale; }
  boost::shared_ptr<LS50::TSprite> GetCloud(int group, int size) const { return mGroups[group].clouds[size].sprite; }
  boost::shared_ptr<LS50::TSprite> GetSideCloud(int index) const { return mSide[index]; }

 private:
  struct TCloud {
    boost::shared_ptr<LS50::TSprite> sprite;
    LS50::TVec2 start, velocity, acceleration;
  };
  struct TGroup {
    TCloud clouds[3];  // large, middle, small
    float timer = 0, progress = 0, alpha = 1, scale = 1;
  };

  TFXScene* Layer() const;
  void MakeGroup(int g);
  // A new wave: positions, alpha and scale as at the start of a wave.
  void PlaceGroup(int g, bool first);
  void Aim(TGroup& group);
  void UpdateGroup(TGroup& group, float dt);
  void Apply(const TGroup& group);
  LS50::str CloudName(int n) const;

  bool bStarted = false;
  unsigned mLast = 0;
  // Every cloud's sprite name is this followed by its number.
  LS50::str mPrefix = "clouds";
  LS50::str mScene;
  LS50::str mMode;
  TGroup mGroups[kGroups];
  float mTime = 0;
  float mDuration = 1, mExt = 0.5f, mAlphaDelay = 0.5f, mScaleDelay = 0.25f;
  float mStartScale = 1, mEndScale = 1;
  int mLayer = 2;
  boost::shared_ptr<LS50::TSprite> mSide[2];
  float mSideSpeed = 5;
  LS50::TRandom mRandom;
};
