#pragma once
// The moon: two stacked FX sprites that show the current phase ("view") and
// cross-fade to a new phase picture whenever "moon.view.state" changes. A
// game moon travels along a circular arc, writes the phase it shows into
// the player's "moonvew" preference (so that the title screen shows the
// moon the player saw last) and answers a click with one of three overlay
// messages. A menu moon stays put; its view 20 is an animated moon.
// The owner tells which: a game task manager or the main menu's.
// Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "cutscenes/task_window.h"
#include "render/sprite.h"
#include "tasks/task_base.h"

class TFXScene;
class TMoonTask;
namespace LS50 {
class TAnimatedSprite;
}

// The full-screen window through which the moon sees clicks; a click that
// shows no message goes on to the windows under it.
using TMoonWindow = TTaskWindow<TMoonTask>;

class TMoonTask : public TTask_base_listener {
 public:
  ~TMoonTask() override;

  void Start() override;
  void Resume() override { Start(); }
  bool Animate() override;
  // True when the click showed a moon message.
  bool OnMouseDown(LS50::TPoint point);
  bool OnWindowMouseDown(LS50::TPoint point) { return OnMouseDown(point); }

  void WindowGone() { mWindow = nullptr; }
  bool IsMenuMoon() const { return mMenuOwner != nullptr && mOwner == nullptr; }
  int GetView() const { return mView; }
  float GetAngle() const { return mAng; }
  bool IsFading() const { return bFading; }
  const LS50::TSpritePtr& GetMoon() const { return mMoon; }
  const LS50::TSpritePtr& GetCover() const { return mCover; }
  const boost::shared_ptr<LS50::TAnimatedSprite>& GetAnimated() const { return mAnimated; }
  // The point of the arc at angle a (the texture's top-left corner).
  LS50::TVec2 ArcPoint(float a) const;

 private:
  TFXScene* FxScene() const;
  LS50::str GetState(const LS50::str& key, const LS50::str& def) const;
  int ReadView() const;
  // The still moon and its cover as two FX entries at P(ang).
  void MakeStillMoon(TFXScene* fx);
  void AddMenuPic();
  void StoreView() const;

  bool bStarted = false;
  bool bLoop = false;
  bool bLeft = false;
  bool bFading = false;
  LS50::TSpritePtr mMoon, mCover;
  boost::shared_ptr<LS50::TAnimatedSprite> mAnimated;
  float mX = 0, mY = 0, mR = 0, mSpeed = 1, mAng = 0, mDestAng = 6.28f;
  int mLayer = 1;
  int mView = 0, mPreviousView = 0;
  int mMessageIndex = 0;
  LS50::str mName, mScene;
  unsigned mNow = 0, mLastTime = 0;
  TMoonWindow* mWindow = nullptr;  // owned by its parent window
};
