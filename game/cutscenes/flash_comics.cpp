#include "cutscenes/flash_comics.h"

#include "base/settings.h"
#include "core/services/prefs_db.h"
#include "base/level_window.h"
#include "platform/flash_movie.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

TFlashComics::TFlashComics() { SetName("flash"); }

TFlashComics::~TFlashComics() { DeleteMovie(); }

void TFlashComics::DeleteMovie() {
  if (!mMovie) return;
  mMovie->Stop();
  delete mMovie;
  mMovie = nullptr;
}

void TFlashComics::CInit() {
  DeleteMovie();
  mMovie = new LS50::TFlashMovie(mFile);
  if (mLevelName.ByteLength() == 0) return;
  TSettings* settings = TSettings::Instance();
  LS50::TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr;
  if (!prefs) return;
  const int user = prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal);
  prefs->SetStr(bBonus ? "savedbonuslevel" : "savedlevel", mLevelName, user, false);
  TSettings::SaveAndSign();
}

void TFlashComics::Start() {
  SetTimer(13, 1);
  // The movie takes the keyboard; no string-table variables.
  if (mMovie && mMovie->Start(false, false, true)) {
    bPlaying = true;
    return;
  }
  // Named in one line: else the level would be skipped without a word.
  LS50::Trace(str::Printf("FlashComics: the movie '%s' of '%s' is not shown", mFile.c_str(), mLevelName.c_str()));
  Finish();
}

bool TFlashComics::OnTimer() {
  if (bPlaying && mMovie && !mMovie->IsPlaying()) {
    mMovie->Stop();
    bPlaying = false;
    LS50::Trace(str::Printf("FlashComics: the movie '%s' of '%s' finished", mFile.c_str(), mLevelName.c_str()));
    Finish();
  }
  return true;
}

void TFlashComics::Finish() {
  // Mends a level finished twice (the game map skipped one): the quit
  // handling and the timer may both finish the window.
  if (bFinished) return;
  Close();
  if (TLevelSequence* game = TLevelSequence::Current()) game->OnElementFinished();
}

void TFlashComics::Close() {
  if (bFinished) return;
  bFinished = true;
  if (mMovie) mMovie->Stop();
  bPlaying = false;
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  // The window's own layer, not the top one: mends popping a layer opened
  // over the movie (a dialog) in its place.
  LS50::TModalWindow* modal = GetParentModal();
  if (GetParent()) GetParent()->RemoveChild(this);
  if (windows) {
    windows->SafeDestroyWindow(this);
    if (modal) windows->DoPopModal(modal->GetHexId());
  }
}
