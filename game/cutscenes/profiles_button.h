#pragma once
// The title screen's hanging sign that greets the current player: it swings
// in from the top right corner, tilts towards the player while the menu's
// state "mm.profiles_button.state" says "select", swings out on
// "disappear", and follows a change of player. It never ends by itself.
// Main-menu task ("ProfilesButton"); main thread only.

#include "tasks/task_base.h"
#include "ui/text_sprite.h"

class TProfilesButton : public TTask_base {
 public:
  void Start() override;
  bool Animate() override;

  float GetAngle() const { return mAngle; }
  LS50::TVec2 GetPosition() const;
  const LS50::str& GetHoverState() const { return mHoverState; }
  bool IsAppearing() const { return bAppearing; }
  const boost::shared_ptr<LS50::TTextSprite>& GetSign() const { return mSign; }

 private:
  void Rotate();
  void Greet(const char* label);
  LS50::str MenuState() const;

  boost::shared_ptr<LS50::TTextSprite> mSign;
  int mLayer = 0;
  LS50::str mShownName;
  float mAngle = 0;
  unsigned mCurrentTime = 0, mLastTime = 0;
  bool bAppearing = false;
  bool bDisappear = false;
  LS50::str mHoverState;
};
