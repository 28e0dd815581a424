#pragma once
// What the puzzle framework needs of the heads-up display: its puzzle mode
// (the large skip button, the close control and the help page), the skip
// and help settings a puzzle gives, and the hints, room buttons and note
// that are switched off while a puzzle is open. The display that runs the
// game registers itself as the running one. Main thread only.

#include "core/base/rect.h"
#include "core/base/str.h"

class TChapter;

// What the display's puzzle mode asks of the open puzzle's host window:
// the display sits below the puzzles in the game's folders and may not
// include the host itself.
class TPuzzleModeHost {
 public:
  virtual ~TPuzzleModeHost() = default;
  virtual TChapter* GetChapter() const = 0;
  virtual void Close() = 0;
  virtual void Skip() = 0;
  virtual void SetSkipped(bool skipped) = 0;
};

// What it asks of the frame panel around the puzzle.
class TPuzzleModeFrame {
 public:
  virtual ~TPuzzleModeFrame() = default;
  virtual void ForgetHintSystem() = 0;
  virtual void SetActive(bool active) = 0;
  virtual const LS50::str& GetSkipRefusal() const = 0;
  virtual void ShowHelp() = 0;
  // Moves the frame's own skip button (the display's large one takes its
  // place).
  virtual void MoveSkipButton(int x, int y) = 0;
};

class TPuzzleDisplay {
 public:
  virtual ~TPuzzleDisplay();

  virtual void EnterPuzzleMode(TPuzzleModeFrame* frame, TPuzzleModeHost* host) = 0;
  // The host closes its puzzle: the controls fade out; puzzle mode ends by
  // itself when they are gone.
  virtual void BeginLeavePuzzleMode() = 0;
  // Leaves puzzle mode at once, without the fade (a host going away).
  virtual void LeavePuzzleMode() = 0;
  virtual bool IsPuzzleMode() const = 0;
  virtual void SetSkipEnabled(bool enabled) = 0;
  virtual void SetPuzzleHelp(const LS50::str& name) = 0;
  // A frame registers so that a hint asked for while hints are off shows
  // its help; null unregisters. Answers whether the display keeps it.
  virtual bool SetPuzzleFrame(TPuzzleModeFrame* frame) = 0;
  virtual void SetHintSystemActive(bool on) = 0;
  virtual void SetRoomButtonsActive(bool on) = 0;
  virtual void NoteHide() = 0;

  // The point is on one of the display's own controls (or its help page is
  // up): a puzzle that takes every click leaves this one to the display.
  virtual bool HitsControl(LS50::TPoint) const { return false; }

  static TPuzzleDisplay* GetRunning() { return sRunning; }
  static void SetRunning(TPuzzleDisplay* display) { sRunning = display; }

 private:
  static TPuzzleDisplay* sRunning;
};
