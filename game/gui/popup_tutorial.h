#pragma once
// Tutorial tips: a framed panel with a title, a localised paragraph, an OK
// button and usually a bouncing arrow pointing at the thing the tip is
// about. A tip fades in (input already accepted), waits, and fades out on
// OK or a click outside it; a newer tip of the same kind makes it fade out
// at once (FastKill). "PopUpTutorial" points at a given place and may show
// an item picture; "PopUpTutorial2" is a fixed box. Main thread only.

#include <memory>

#include "widgets/my_button.h"
#include "gui/tutorial_window.h"
#include "tasks/task_launcher.h"

// The tip's buttons: the tip reacts to the press itself.
class TOkButton2 : public TMyButton {
 public:
  void Execute() override {}
};
class TOkButton3 : public TMyButton {
 public:
  void Execute() override {}
};

// Where the arrow and the panel of a tip stand for the point it is about.
struct TTipGeometry {
  int direction = 1;  // 1..4: below-left, below-right, above-left, above-right of the screen's middle
  LS50::TVec2 arrowBase;
  float arrowAngle = 0;
  LS50::TVec2 panel;

  // With no arrow the panel's corner is the point itself.
  static TTipGeometry For(const LS50::TVec2& point, bool arrow, const LS50::TVec2& arrowSize,
                          const LS50::TVec2& panelSize);
};

class TPopUpTutorialBase : public TTutorialTask, public TFastKillable {
 public:
  static constexpr float kAmplitude = 20;

  ~TPopUpTutorialBase() override;

  bool Animate() override;
  void Resume() override;
  void SaveProgress() override;
  void SetupWindow() override;
  void Draw() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  void RefreshTextures() override;

  void FastKill() override { bFastKill = true; }
  // "tip.<text label>" saying its text: a run reads which tip the player is shown.
  LS50::str PartName() const override { return LS50::str("tip.") + mTextLabel; }
  LS50::str PartWords() const override;

  const TTipGeometry& GetGeometry() const { return mGeometry; }
  const LS50::TSpritePtr& GetArrow() const { return mArrow; }
  TMyButton* GetOkButton() const { return mOk.get(); }
  bool IsFadingIn() const { return bDown; }
  bool IsWaiting() const { return bWait; }
  bool IsFadingOut() const { return bUp; }

 protected:
  // The variant's parameters: the point, the arrow and the title label.
  virtual void ReadParams(LS50::TVec2* point, bool* arrow, LS50::str* title) = 0;
  virtual TMyButton* MakeOkButton() = 0;
  virtual bool DrawsArrow() const = 0;
  // After the panel is made (item pictures).
  virtual void DecoratePanel() {}
  void SetUp();

  int mNoArrow = 0;
  LS50::str mTextLabel;
  LS50::TVec2 mPoint;
  TTipGeometry mGeometry;
  LS50::TSpritePtr mArrow;
  bool bOutward = true;
  float mBounce = 0;
  bool bDown = false, bWait = false, bUp = false, bFastKill = false;
  std::unique_ptr<TMyButton> mOk;
};

class TPopUpTutorial : public TPopUpTutorialBase {
 public:
  void SetupWindow() override;

 protected:
  void ReadParams(LS50::TVec2* point, bool* arrow, LS50::str* title) override;
  TMyButton* MakeOkButton() override { return new TOkButton2; }
  bool DrawsArrow() const override { return true; }
  void DecoratePanel() override;

  int mFlag = 0;
  LS50::str mItem;
  LS50::TSpritePtr mCell, mItemSprite;
};

class TPopUpTutorial2 : public TPopUpTutorialBase {
 protected:
  void ReadParams(LS50::TVec2* point, bool* arrow, LS50::str* title) override;
  TMyButton* MakeOkButton() override { return new TOkButton3; }
  bool DrawsArrow() const override { return false; }
};
