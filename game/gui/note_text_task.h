#pragma once
// The quest change of the note card ("SetNoteText"): the old text is erased,
// the card slides away, a new card shows up where the script says ("pos")
// and flies turning to the middle of the screen in 1.7 s, its arrival plays
// at the display's edge, and the card shows at once and types the new
// quest's text. Saves its state and timer.

#include "core/base/vec.h"
#include "render/animated_sprite.h"
#include "tasks/task_base.h"

class TGui;
class TGuiNote;

class TSetNoteText : public TTask_reading {
 public:
  ~TSetNoteText() override;
  void SaveProgress() override;
  bool Animate() override;
  int GetState() const { return mState; }
  const LS50::TVec3& GetPosition() const { return mPosition; }

 private:
  void Read(bool restoring) override;
  TGui* Gui() const;
  TGuiNote* Note() const;
  // The flying card's step: true once it has arrived.
  bool Fly();

  unsigned mLastTime = 0;
  float mTimer = 0;
  LS50::str mText;
  LS50::TVec3 mPosition, mStart, mEnd{512, 384, 1};
  int mState = 0;
  // The GUI's note-card sprite and its arrival sprite.
  LS50::TAnimatedSpritePtr mCard, mArrival;
  float mProgress = 0;
  float mFlight = 1.7f;
};

// One of the three writing sounds, never the one played last
// ("cards.writing_num" of the chapter); ends after its one step. The
// choice comes from the C library's generator, seeded with the platform's
// millisecond timer when the task starts.
class TPlayRandomWritingSound : public TTask_base {
 public:
  void Start() override;
  bool Animate() override;

 private:
  int mLast = 0;
};
