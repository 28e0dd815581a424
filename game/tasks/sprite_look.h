#pragma once
// Tasks that change how a sprite looks: alpha fades, colour tints and a
// one-shot property set.

#include "render/sprite.h"
#include "tasks/task_base.h"

class TSpriteAlpha : public TSpriteTask {
 public:
  void SaveProgress() override;
  bool Animate() override;
  // Puts the sprite at the fade's end value; the next step ends the fade.
  void Finish();

 private:
  void Read(bool restoring) override;

  unsigned mNow = 0;
  float mDest = 0;
  float mStartAlpha = 0;
  float mSpeed = 0;
  float mDuration = 0;
  bool bBySpeed = true;
  bool bRising = false;
  bool bFinished = false;
  float mProgress = 0;
};

class TSpriteTint : public TTask_complex {
 public:
  void Start() override;
  void Resume() override;
  void SaveProgress() override;
  void ReadParams() override;

 protected:
  void ApplyProgress() override;

 private:
  LS50::TSpritePtr mSprite;
  LS50::TColor* mColour = nullptr;  // mSprite's colour: red, green and blue are tinted
  float mStart[3] = {0, 0, 0};
  float mDest[3] = {0, 0, 0};
  float mDiff[3] = {0, 0, 0};
};

// Draw blend mode of a "blendmode" text: "additivealpha" 2, "opaque" 1,
// "subtractive" 3, "multiplicative" 4, anything else 0.
int BlendModeByName(const LS50::str& name);

class TSetSpriteProps : public TTask_base {
 public:
  void Start() override;
  bool Animate() override { return false; }

 private:
  LS50::TSpritePtr mSprite;
};
