// The display's puzzle mode: the controls live in a panel that the puzzle
// host ticks, draws and offers the pointer; the display keeps hints, room
// buttons and the note, which the panel switches through it.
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

void TGui::TickPuzzleMode(float dt) {
  if (mPuzzleMode) mPuzzleMode->TickPuzzleMode(dt);
}

void TGui::DrawPuzzleMode() {
  if (mPuzzleMode) mPuzzleMode->DrawPuzzleMode();
}

bool TGui::OnPuzzleMouseDown(LS50::TPoint p) { return mPuzzleMode && mPuzzleMode->OnPuzzleMouseDown(p); }
bool TGui::OnPuzzleMouseUp(LS50::TPoint p) { return mPuzzleMode && mPuzzleMode->OnPuzzleMouseUp(p); }
bool TGui::OnPuzzleMouseMove(LS50::TPoint p) { return mPuzzleMode && mPuzzleMode->OnPuzzleMouseMove(p); }
bool TGui::HitsControl(LS50::TPoint p) const { return mPuzzleMode && mPuzzleMode->HitsControl(p); }
