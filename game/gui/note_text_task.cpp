/*
 * Replaces the note's text in timed stages and plays a varying writing sound. TSetNoteText is a
 * state machine: Read prepares it, fresh or from saved values, and each Animate call adds the
 * elapsed time and performs at most one change of state. States 0 to 2 remove the old note, 3
 * moves the card with Fly, and 4 plays the arrival and sets the new text. The note is looked up
 * anew through the owner each time, so every user must expect null. TPlayRandomWritingSound does
 * its work in a single Animate call and passes its last choice on through the chapter's global
 * state.
 */
#include "gui/note_text_task.h"

#include <algorithm>
#include <cstdlib>

#include "gui/gui.h"
#include "gui/gui_note.h"
#include "core/services/platform.h"
#include "media/sound_system.h"
#include "scene/gameplay_window.h"
#include "base/lua_table_wrapper.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

void TSetNoteText::Read(bool restoring) {
  mText = mParams ? mParams->GetStr("text") : LS50::str();
  mStart = LS50::TVec3(0, 0, 1);
  if (const TLuaTableWrapper* pos = mParams ? mParams->FindChild("pos") : nullptr)
    mStart = LS50::TVec3(float(pos->GetReal("1", 0)), float(pos->GetReal("2", 0)), 1);
  mPosition = mStart;
  mTimer = 0;
  mFlight = 1.7f;
  mState = 0;
  mProgress = 0;
  TGuiNote* note = Note();
  if (note) {
    mCard = note->GetFlySprite();
    mArrival = note->GetArrivalSprite();
    mCard->mSpec.matrix.SetPosition(LS50::TVec2(mStart.x, mStart.y));
    if (mOwner && mOwner->mClock) {
      mCard->SetClock(mOwner->mClock);
      mArrival->SetClock(mOwner->mClock);
    }
  }
  // A fresh start ends here with state and timer at zero; the values read below are those
  // SaveProgress wrote into the same parameters.
  if (!restoring || !mParams) return;
  mTimer = float(mParams->GetReal("timer", 0));
  mState = mParams->GetInt("state", 0);
  // Mends a card missing after a load: the GUI does not save its card flags, so the flight or arrival is shown again here.
  if (!note) return;
  if (mState == 3) {
    note->SetFlyShown(true);
    mCard->PlayAnimation("main");
  } else if (mState == 4) {
    note->SetArrivalShown(true);
    mArrival->PlayAnimation("main");
  }
}

TSetNoteText::~TSetNoteText() {
  // A change cut short (the scene left, the game closed) leaves no card in the air.
  if (mState != 3 && mState != 4) return;
  if (TGuiNote* note = Note()) {
    note->SetFlyShown(false);
    note->SetArrivalShown(false);
  }
}

void TSetNoteText::SaveProgress() {
  if (!mParams) return;
  mParams->SetReal("timer", mTimer);
  mParams->SetInt("state", mState);
}

TGui* TSetNoteText::Gui() const {
  TGameplayWindow* window = mOwner ? mOwner->mGamewindow : nullptr;
  return window ? window->GetGui() : nullptr;
}

TGuiNote* TSetNoteText::Note() const {
  TGui* gui = Gui();
  return gui ? gui->GetNoteCard() : nullptr;
}

bool TSetNoteText::Fly() {
  // The clamp keeps a late frame from carrying the card past its end. From (100, 100), a timer of
  // 0.85 gives progress 0.5 and position (306, 242).
  mProgress = std::min(1.0f, std::max(0.0f, mTimer / mFlight));
  mPosition = mStart * (1 - mProgress) + mEnd * mProgress;
  mCard->mSpec.matrix.SetPosition(LS50::TVec2(mPosition.x, mPosition.y));
  return mProgress >= 1;
}

bool TSetNoteText::Animate() {
  const unsigned now = GetTime();
  // Zero means not yet run: the first call adds no time, so a restored task goes on from its saved
  // timer.
  if (mLastTime == 0) mLastTime = now;
  mTimer += float(now - mLastTime) * 0.001f;
  mLastTime = now;
  TGuiNote* note = Note();
  // Mends a crash: a task list without the gameplay window has no note to change.
  if (!note || !mCard) return false;
  switch (mState) {
    case 0:
      note->StartNoteTextOut();
      mState = 1;
      break;
    case 1:
      // The timer is not reset here, so this limit and the one in state 2 both count from the
      // start: the note hides after 1 s and the card appears after 2 s.
      if (mTimer > 1.0f) Gui()->NoteHide(), mState = 2;
      break;
    case 2:
      if (mTimer > 2.0f) {
        note->SetFlyShown(true);
        // Fly measures the flight with this timer, so it must start from zero.
        mTimer = 0;
        mCard->PlayAnimation("main");
        TSoundSystem::Instance()->PlaySound("note_card_appear", false);
        mState = 3;
      }
      break;
    case 3:
      if (Fly()) {
        note->SetFlyShown(false);
        note->SetArrivalShown(true);
        mArrival->PlayAnimation("main");
        TSoundSystem::Instance()->PlaySound("note_card_to_gui", false);
        mCard->StopAnimation();
        mTimer = 0;
        mState = 4;
      }
      break;
    case 4:
      if (mTimer > 0.5f) {
        note->ShowNoteNow();
        mArrival->StopAnimation();
        note->SetArrivalShown(false);
        note->SetNoteText(mText, 16);
        return false;
      }
      break;
    default:
      break;
  }
  return true;
}

void TPlayRandomWritingSound::Start() {
  TTaskSceneHost* chapter = mOwner ? mOwner->mChapter : nullptr;
  mLast = chapter ? chapter->GetGlobalState("cards.writing_num", "0").ToInt() : 0;
  // The number picks a row of kNext in Animate, which has only rows 0 to 2.
  if (mLast > 2) mLast = 0;
  std::srand(LS50::TPlatform::GetTimer());
}

bool TPlayRandomWritingSound::Animate() {
  const bool high = static_cast<float>(std::rand()) > static_cast<float>(1 << 30);
  // No row contains its own number, so a sound cannot follow itself: after 1 the choice is 0 or 2,
  // and 2 plays "writing3".
  static const int kNext[3][2] = {{1, 2}, {0, 2}, {1, 0}};  // [last][high]
  // A negative number (a damaged save) names no sound: the first one follows.
  const int next = mLast >= 0 ? kNext[mLast][high ? 1 : 0] : 0;
  TSoundSystem::Instance()->PlaySound(LS50::str::Printf("writing%d", next + 1), false);
  mLast = next;
  TTaskSceneHost* chapter = mOwner ? mOwner->mChapter : nullptr;
  if (chapter) chapter->SetGlobalState("cards.writing_num", LS50::str::Printf("%d", next));
  return false;
}
