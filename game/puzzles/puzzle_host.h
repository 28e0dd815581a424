#pragma once
// The window that hosts one open puzzle over the gameplay scene, on the
// launcher's black dimming image. Its timer runs a small state machine:
// 0 appear wait (0.3 s), 1 begin zoom-in, 2 zoom in (0.5 s), 3 running,
// 4 zoom out, 5 finished. The finish saves the puzzle, records a skip,
// gives the game screen and room buttons back and destroys host and image.
// The states stand still while the frame panel's help shows or fades.
// Main thread only.

#include "core/base/vec.h"
#include "render/sprite.h"
#include "ui/window.h"
#include "gui/puzzle_display.h"

class TPuzzle;
class TPuzzle_Frame;
class TGui;
class TPuzzleLauncher;
class TChapter;
namespace LS50 {
class TImage;
}

class TPuzzle_base : public LS50::TWindow, public TPuzzleModeHost {
 public:
  enum EState { kAppearWait = 0, kBeginZoomIn = 1, kZoomIn = 2, kRunning = 3, kZoomOut = 4, kFinished = 5 };

  explicit TPuzzle_base(bool large);
  ~TPuzzle_base() override;

  void PostDraw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint p) override;
  bool OnExtendedMouseEvent(LS50::TPoint, int) override { return false; }
  bool OnMouseUp(LS50::TPoint p) override;
  bool OnMouseMove(LS50::TPoint p) override;

  virtual void Init();
  virtual bool Start() { return false; }
  void Close() override;
  void Skip() override;
  virtual void Finish();

  void AttachPuzzle(TPuzzle* puzzle);
  void SetAppearPoint(const LS50::TVec2& point) { mAppearPoint = point; }
  const LS50::TVec2& GetAppearPoint() const { return mAppearPoint; }
  void SetSkipped(bool skipped) override { bSkipped = skipped; }
  bool IsSkipped() const { return bSkipped; }
  // The launcher's name of the puzzle; the skip record's key is made of it.
  // With one fixed name every skip would write the same key and no script
  // could tell which puzzle was skipped.
  void SetPuzzleName(const LS50::str& name) { mPuzzleName = name; }
  const LS50::str& GetPuzzleName() const { return mPuzzleName; }
  void SetChapter(TChapter* chapter) { mChapter = chapter; }
  void SetGui(TGui* gui) { mGui = gui; }
  void SetLauncher(TPuzzleLauncher* launcher) { mLauncher = launcher; }

  TPuzzle* GetPuzzle() const { return mPuzzle; }
  TChapter* GetChapter() const override { return mChapter; }
  TGui* GetGui() const { return mGui; }
  TPuzzle_Frame* GetFrame() const { return mFrame; }
  int GetState() const { return mState; }
  float GetZoom() const { return mZoom; }
  bool IsLarge() const { return bLarge; }

 protected:
  virtual void InitPuzzle();
  virtual void BuildLayout();
  virtual bool AnswerTrue() { return true; }
  virtual bool OnAppearWait();
  virtual bool OnBeginZoomIn();
  virtual bool OnZoomIn();
  virtual bool OnZoomOut();
  virtual bool OnFinished();
  virtual bool OnRunning() { return true; }

 private:
  LS50::TPoint ToRoot(LS50::TPoint p) const;
  void SetDimAlpha(float alpha);

  TPuzzle* mPuzzle = nullptr;
  LS50::TVec2 mAppearPoint{512, 384};
  int mState = kAppearWait;
  LS50::str mPuzzleName = "error";
  LS50::TSpritePtr mRoot;
  TPuzzle_Frame* mFrame = nullptr;
  LS50::TVec2 mFrameOffset;
  unsigned mClockNow = 0, mClockLast = 0;
  float mTick = 0;
  bool bSkipped = false;
  bool bFirstTick = true;
  float mZoom = 0;
  float mZoomSpeed = 0;
  LS50::TImage* mDim = nullptr;
  TChapter* mChapter = nullptr;
  TGui* mGui = nullptr;
  TPuzzleLauncher* mLauncher = nullptr;
  bool bLarge;
  float mAppearWait = 0;
  bool bNoteHidden = false;
  bool bFinished = false;
};
