#pragma once
// Shears a sprite (its m10 and m01 entries) from start to end values with
// an ease-in, once or back and forth.

#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteScrew : public TTask_base {
 public:
  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;

 private:
  void Read();

  unsigned mPrevTime = 0;
  LS50::TSpritePtr mSprite;
  float mEnd[2] = {0, 0}, mStart[2] = {0, 0}, mDuration[2] = {1, 1};
  float mProgress[2] = {0, 0}, mDir[2] = {1, 1};
  bool bPingPong = false;
};
