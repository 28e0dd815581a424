#include "gui/note_text_task.h"

#include <cstdlib>

#include "gui/gui.h"
#include "gui/gui_note.h"
#include "media/sound_system.h"
#include "play/gamewindow.h"
#include "play/lua_table_wrapper.h"
#include "tasks/task_hosts.h"
#include "tasks/task_manager.h"

void TSetNoteText::Read(bool restoring) {
  mText = mParams ? mParams->GetStr("text") : LS50::str();
  mTimer = 0;
  mState = 0;
  if (!restoring || !mParams) return;
  mTimer = float(mParams->GetReal("timer", 0));
  mState = mParams->GetInt("state", 0);
}

void TSetNoteText::SaveProgress() {
  if (!mParams) return;
  mParams->SetReal("timer", mTimer);
  mParams->SetInt("state", mState);
}

TGui* TSetNoteText::Gui() const {
  TGamewindow* window = mOwner ? mOwner->mGamewindow : nullptr;
  return window ? window->GetGui() : nullptr;
}

bool TSetNoteText::Animate() {
  const unsigned now = GetTime();
  if (mLastTime == 0) mLastTime = now;
  mTimer += float(now - mLastTime) * 0.001f;
  mLastTime = now;
  TGui* gui = Gui();
  TGuiNote* note = gui ? gui->GetNoteCard() : nullptr;
  if (!note) return false;
  switch (mState) {
    case 0:
      note->StartTextOut();
      mState = 1;
      break;
    case 1:
      if (mTimer > 1.0f) note->Hide(), mState = 2;
      break;
    case 2:
      if (mTimer > 2.0f) {
        mTimer = 0;
        mState = 3;
        TSoundSystem::Instance()->PlaySoundIfFound("note_card_appear", false);
      }
      break;
    case 3:
      if (mTimer >= mFlight) {
        mTimer = 0;
        mState = 4;
        TSoundSystem::Instance()->PlaySoundIfFound("note_card_to_gui", false);
      }
      break;
    case 4:
      if (mTimer > 0.5f) {
        note->ShowNow();
        note->SetText(mText, 16);
        return false;
      }
      break;
    default:
      break;
  }
  return true;
}

bool TPlayRandomWritingSound::Animate() {
  TTaskSceneHost* chapter = mOwner ? mOwner->mChapter : nullptr;
  int last = chapter ? chapter->GetGlobalState("cards.writing_num", "0").ToInt() : 0;
  if (last > 2) last = 0;
  const bool high = std::rand() > (1 << 30);
  static const int kNext[3][2] = {{1, 2}, {0, 2}, {1, 0}};  // [last][high]
  const int next = last >= 0 && last <= 2 ? kNext[last][high ? 1 : 0] : 0;
  TSoundSystem::Instance()->PlaySoundIfFound(LS50::str::Printf("writing%d", next + 1), false);
  if (chapter) chapter->SetGlobalState("cards.writing_num", LS50::str::Printf("%d", next));
  return false;
}
