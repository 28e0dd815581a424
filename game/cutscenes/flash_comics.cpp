#include "cutscenes/flash_comics.h"

#include "base/settings.h"
#include "core/services/prefs_db.h"
#include "base/level_window.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

TFlashComics::TFlashComics() { SetName("flash"); }

void TFlashComics::CInit() {
  if (mLevelName.ByteLength() == 0) return;
  TSettings* settings = TSettings::Instance();
  LS50::TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr;
  if (!prefs) return;
  const int user = prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal);
  prefs->SetStr(bBonus ? "savedbonuslevel" : "savedlevel", mLevelName, user, false);
  TSettings::SaveAndSign();
}

void TFlashComics::Start() {
  LS50::Trace(str::Printf("FlashComics: no Flash player; the movie '%s' of '%s' is skipped", mFile.c_str(),
                          mLevelName.c_str()));
  Finish();
}

void TFlashComics::Finish() {
  if (bFinished) return;
  bFinished = true;
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  LS50::TModalWindow* modal = GetParentModal();
  if (GetParent()) GetParent()->RemoveChild(this);
  if (windows) {
    windows->SafeDestroyWindow(this);
    if (modal) windows->DoPopModal(modal->GetHexId());
  }
  if (TLevelSequence* game = TLevelSequence::Current()) game->OnElementFinished();
}
