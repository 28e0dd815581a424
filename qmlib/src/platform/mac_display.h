#pragma once

#include <deque>

#include "platform/display.h"

// The display over the host layer: the game window's mode, full screen by
// exact screen-mode switch, the view stack, cursor and title. Main thread
// only.
class TMacDisplay : public TDisplay {
 public:
  TMacDisplay();
  ~TMacDisplay() override;

  bool SetDisplayMode(const TDisplaySettings& request) override;
  TDisplaySettings GetDisplayMode() override { return mCurrent; }
  bool WindowFitsDesktop() override;
  void SetWindowTitle(const LS50::str& title) override;
  void BringToFront() override;
  void SetCursor(const TCursorImage* image, const LS50::TPoint& hotSpot) override;
  void ShowCursor(bool visible) override;
  bool IsCursorVisible() override;
  void SetCursorPos(const LS50::TPoint& position) override;
  void PushRenderView(TRenderView view) override;
  TRenderView PopRenderView() override;
  void Redraw() override { mRedraw = true; }
  void GetAvailableModes(LS50::TDisplayModeSet* modes) override;
  bool NeedsPowerOfTwoTextures() override;
  bool PrefersSubImageUpload() override;
  bool NeedsMinimumTextureSize() override;
  int GetDisplayID() override;
  bool TakeRedrawRequest() override;

 private:
  bool EnterFullScreen(int width, int height);
  bool EnterWindowed(int width, int height);
  // Whether a window of that content size, with its frame, fits the desktop.
  bool FrameFits(int width, int height);
  bool ChipTest(int* cache, const char* name, const char* label);
  // The switch itself, between the fades.
  bool Switch(const TDisplaySettings& request);
  // Runs the chip tests once a view exists and hands the texture code
  // their answers.
  void ApplyChipQuirks();

  std::deque<TRenderView> mRenderViews;
  // The desktop's size to return to; SDL's full screen sets and restores the
  // window's level and the screen capture itself, so neither is kept here.
  int mDesktopWidth = 0;
  int mDesktopHeight = 0;
  TDisplaySettings mCurrent;
  int mPowerOfTwoChip = 2;
  int mSubImageChip = 2;
  int mSmallTextureChip = 2;
  bool mRedraw = false;
};
