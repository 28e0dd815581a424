#pragma once
// Moves at a constant speed in pixels per second, each axis stepping on its
// own toward the destination: with a start delay and a looping pause, with
// braking over the last fifth in x, with a sine wave in y (a bird crossing
// a scene), or by sliding the image's centre for ever (a scrolling layer).

#include "core/base/vec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TLuaTableWrapper;

// The axis-stepping state the speed-driven moves share.
struct TSpeedAxes {
  // Velocity toward dest from `from`; a zero distance marks both done, an
  // axis without velocity is done at once.
  void SetUp(const LS50::TVec2& from, const LS50::TVec2& dest);
  // One frame of `axis`: the coordinate moves by step x velocity until the
  // remaining distance runs out, then takes the destination's.
  void Step(int axis, float step, float& coordinate, float destination);
  void Clear() { bDone[0] = bDone[1] = bBothDone = false; }
  // Reads "speed", clears the done flags and answers "dest".
  LS50::TVec2 Begin(TLuaTableWrapper* params);
  // A restored move: the start ("start_pos_x"/"start_pos_y", else `here`)
  // and where it had got to ("cur_pos_x"/"cur_pos_y", else the start).
  static void ReadSavedPath(const TLuaTableWrapper* params, const LS50::TVec2& here, LS50::TVec2& start,
                            LS50::TVec2& current);
  static void WriteStart(TLuaTableWrapper* params, const LS50::TVec2& start);

  float mSpeed = 0;
  LS50::TVec2 mVelocity, mRemaining;
  bool bDone[2] = {false, false};
  bool bBothDone = false;
};

class TSpriteMoveBySpeed : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  LS50::TVec2 mStart, mDest, mCurrent;
  TSpeedAxes mAxes;
  bool bLoop = false;
  float mLoopPause = 0, mLoopTimer = 0;
  float mStartDelay = 0;
  bool bStartDelay = true;
  float mStartDelayTimer = 0;
};

class TSpriteMoveWithBraking : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  LS50::TVec2 mStart, mDest, mCurrent;
  TSpeedAxes mAxes;
  float mTotalX = 0;
  float mBrakeFrom = 0;  // remaining x when braking began; 0 before
};

class TSpriteMoveAndOscillationY : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read(bool restoring) override;

  LS50::TVec2 mStart, mDest, mCurrent;
  TSpeedAxes mAxes;
  bool bOscillate = false, bLoop = false;
  float mWaveSpeed = 0, mBaseY = 0, mAmplitude = 0;
  float mInterval = 0, mWaited = 0;
  bool bMoving = false;
};

// Never ends by itself: the centre slides and jumps back while the position
// stays; a second picture ("spr") can slide along in step.
class TSpriteCenterMove : public TSpriteTask {
 public:
  bool Animate() override;

 private:
  void Read(bool restoring) override;
  void FindDouble(const LS50::str& name);
  void SetCentre(int axis, float value);

  LS50::TSpritePtr mDouble;
  LS50::TVec2 mStart, mDest;
  TSpeedAxes mAxes;
  LS50::TVec2 mStartCentre;
  bool bHasDouble = false;
  LS50::str mDoubleName;
};
