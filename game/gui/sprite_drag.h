#pragma once
// "SpriteDrag": the player pushes a sprite along a straight path with the
// mouse; it follows the part of the movement that points along the path,
// never backwards and never faster than "max_speed", and the task ends when
// the whole path is covered. An optional looped sound plays while it moves.
// A transparent full-screen window takes the mouse while the task lives.

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "gui/tutorial_window.h"

namespace LS50 {
class TSoundInstance;
}

// The window is an object of its own, not a second base: the window tree
// deletes its windows when their modal closes, and a task that was its own
// window would then be deleted twice, there and by its task list.
class TSpriteDrag : public TTutorialTask {
 public:
  ~TSpriteDrag() override;
  void SetupWindow() override { SetUp(); }
  void Resume() override { SetUp(); }
  void SaveProgress() override;
  bool Animate() override;
  void RefreshTextures() override {}
  void Draw() override {}
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  bool IsDragging() const { return bDragging; }

 private:
  void SetUp();
  void Sound();

  LS50::TSpritePtr mSprite;
  LS50::TVec2 mDest, mStart, mPath, mDirection;
  float mLengthSquared = 0, mMaxSpeed = 1;
  LS50::TVec2 mMouse, mPrevMouse;
  bool bDragging = false;
  LS50::str mSoundName;
  float mIdle = 0;
  bool bPlaying = false, bStop = false, bMoved = false, bHasSound = false;
  boost::shared_ptr<LS50::TSoundInstance> mSound;
};
