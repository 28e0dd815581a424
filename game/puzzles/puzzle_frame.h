#pragma once
// The panel every puzzle host builds around its puzzle: border, a help
// picture that fades in on request, a recharging skip button and a close
// button. No window: the host draws it, feeds it the mouse events the
// puzzle left and runs Update on every tick; the host's state machine
// stands still while Update answers false (help showing or fading).
// Main thread only.

#include "core/base/rect.h"
#include "core/base/str.h"
#include "render/sprite.h"
#include "gui/puzzle_display.h"

class TPuzzle_Skip_Button;
class TPuzzle_Button;
class TPuzzleDisplay;

class TPuzzle_Frame : public TPuzzleModeFrame {
 public:
  TPuzzle_Frame(int x, int y, bool skipEnabled, float skipRecharge, const LS50::str& helpName, int style);
  ~TPuzzle_Frame();
  TPuzzle_Frame(const TPuzzle_Frame&) = delete;
  TPuzzle_Frame& operator=(const TPuzzle_Frame&) = delete;

  // The display unregisters the panel when it goes first.
  void ForgetHintSystem() override { mDisplay = nullptr; }
  void AttachSprites(const LS50::TSpritePtr& parent);
  void DetachSprites(const LS50::TSpritePtr& parent);
  void Draw();
  bool Update(float t);
  // -1 not for the panel, 1 skip, 2 close, 3 used by the panel.
  int OnMouseDown(LS50::TPoint p);
  bool OnMouseMove(LS50::TPoint p);
  bool OnMouseUp(LS50::TPoint p);
  void SetSkipEnabled(bool enabled);
  void SetHelpName(const LS50::str& name);
  // What a click on the skip button says while the puzzle refuses a skip
  // (it waits for an item); a generic line unless the puzzle names one.
  void SetSkipRefusal(const LS50::str& label) { mSkipRefusal = label; }
  const LS50::str& GetSkipRefusal() const override { return mSkipRefusal; }
  void MoveSkipButton(int x, int y) override;
  void SetActive(bool active) override;
  void ShowHelp() override;
  void HideHelp();

  const LS50::str& GetHelpName() const { return mHelpName; }
  const LS50::str& GetHelpState() const { return mHelpState; }
  float GetHelpAlpha() const { return mHelp->mSpec.alpha; }
  bool IsActive() const { return bActive; }
  TPuzzle_Skip_Button* GetSkipButton() const { return mSkipButton; }
  TPuzzle_Button* GetCloseButton() const { return mCloseButton; }
  const LS50::TSpritePtr& GetBorder() const { return mBorder; }

 private:
  void BuildSprites();

  bool bInitialSkipEnabled;
  TPuzzleDisplay* mDisplay = nullptr;
  TPuzzle_Skip_Button* mSkipButton = nullptr;
  TPuzzle_Button* mCloseButton = nullptr;
  int mStyle;
  int mX, mY;
  LS50::TSpritePtr mBorder;
  LS50::TSpritePtr mHelp;
  LS50::str mHelpName;
  LS50::str mHelpState = "DownWait";
  bool bShowPending = false;
  bool bActive = false;
  LS50::str mSkipRefusal = "puzzle_skip_refused";
};
