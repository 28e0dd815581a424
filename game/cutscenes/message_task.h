#pragma once
// "Overlay_Message" and "WrongMessage": a one-line message from the string
// table on a board that slides down from above the screen, rests for "dur"
// seconds and slides back up; an optional avatar stands beside the text.
// A click while it rests shortens the rest to one second; FastKill (a newer
// overlay message) sends it up at once from where it is. A saved message
// resumes in its phase and place. Main thread only.

#include "gui/tutorial_window.h"
#include "tasks/task_launcher.h"

class TMessageTask : public TTutorialTask, public TFastKillable {
 public:
  static constexpr float kHeight = 86;
  static constexpr float kSpeed = 300;  // pixels per second

  void SetupWindow() override;
  void Resume() override;
  void SaveProgress() override;
  bool Animate() override;
  void Draw() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint) override { return false; }
  bool OnMouseMove(LS50::TPoint) override { return false; }
  void RefreshTextures() override {}

  void FastKill() override { bFastKill = true; }
  const LS50::str& GetMessage() const { return mMessage; }
  // "message.<label>" saying its text: a run reads what the player is shown.
  LS50::str PartName() const override { return LS50::str("message.") + mLabel; }
  LS50::str PartWords() const override { return mMessage; }
  float GetY() const { return mPanelPosition.y; }
  bool IsResting() const { return bWait; }
  bool IsGoingUp() const { return bUp; }

 private:
  void Prepare();
  // Moves the board down or up for dt seconds; true once it reached that end.
  bool Slide(bool down, float dt);

  LS50::str mMessage, mLabel;
  LS50::TSpritePtr mAvatarSprite;
  LS50::str mAvatar;
  LS50::TRect mTextRect{0, 0, 0, 0};
  float mDuration = 0;
  float mTimePassed = 0;
  bool bFastKill = false;
  bool bDown = false;
  bool bWait = false;
  bool bUp = false;
  bool bClicked = false;
};
