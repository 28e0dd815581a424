#pragma once
// The quest change of the note card ("SetNoteText"): the old text is erased,
// the card slides away, waits while the new card would fly in (the flying
// card and its arrival are not drawn), then shows at once and types the new
// quest's text. Saves its state and timer.

#include "tasks/task_base.h"

class TGui;

class TSetNoteText : public TTask_reading {
 public:
  void SaveProgress() override;
  bool Animate() override;
  int GetState() const { return mState; }

 private:
  void Read(bool restoring) override;
  TGui* Gui() const;

  LS50::str mText;
  unsigned mLastTime = 0;
  float mTimer = 0, mFlight = 1.7f;
  int mState = 0;
};

// One of the three writing sounds, never the one played last
// ("cards.writing_num" of the chapter); ends at once.
class TPlayRandomWritingSound : public TTask_base {
 public:
  bool Animate() override;
};
