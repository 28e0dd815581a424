// The display's puzzle mode: the controls live in a panel that the display
// ticks, draws and gives the pointer from its own timer, drawing and
// handlers; the display keeps hints, room buttons and the note, which the
// panel switches through it.
#include "gui/gui.h"
#include "gui/puzzle_mode_panel.h"

void TGui::InitPuzzleMode() {
  if (!mPuzzleMode) mPuzzleMode.reset(new TPuzzleModePanel(this));
}

void TGui::EnterPuzzleMode(TPuzzleModeFrame* frame, TPuzzleModeHost* host) {
  InitPuzzleMode();
  mPuzzleMode->EnterPuzzleMode(frame, host);
}

void TGui::BeginLeavePuzzleMode() {
  if (mPuzzleMode) mPuzzleMode->BeginLeavePuzzleMode();
}

void TGui::LeavePuzzleMode() {
  if (mPuzzleMode) mPuzzleMode->LeavePuzzleMode();
}

bool TGui::IsPuzzleMode() const { return mPuzzleMode && mPuzzleMode->IsPuzzleMode(); }

void TGui::SetSkipEnabled(bool enabled) {
  InitPuzzleMode();
  mPuzzleMode->SetSkipEnabled(enabled);
}

void TGui::SetPuzzleHelp(const LS50::str& name) {
  InitPuzzleMode();
  mPuzzleMode->SetPuzzleHelp(name);
}

bool TGui::SetPuzzleFrame(TPuzzleModeFrame* frame) { return mPuzzleMode && mPuzzleMode->SetPuzzleFrame(frame); }

bool TGui::HitsControl(LS50::TPoint p) const { return mPuzzleMode && mPuzzleMode->HitsControl(p); }
