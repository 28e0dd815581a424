#include "base/settings.h"

#include "base/prefs_signature.h"
#include "audio/sound_manager.h"
#include "core/services/game_state.h"
#include "core/services/hiscores.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"

using LS50::str;
using LS50::TPlatform;
using LS50::TPrefsDB;

const char* const kQMGameModeNames[2] = {"larkspin_gamemode1", "larkspin_gamemode2"};
const char* const kQMMedalNames[2] = {"larkspin_medal1", "larkspin_medal2"};

bool gPrefsCorrupted = false;
TSettings* TSettings::sInstance = nullptr;
void (*TSettings::sSystemCursorHook)(bool) = nullptr;
bool TSettings::sSetAside = false;
LS50::str TSettings::sSetAsidePath;

void TSettings::Create() {
  Destroy();
  sInstance = new TSettings;
  // Made after the pointer is set: SaveAndSign commits through it, and the
  // chosen player would otherwise stay uncommitted (lost to a crash).
  sInstance->SetCurrentGameMode(0);
  sInstance->RepairCurrentUser();
  sInstance->SetCurrentUser(sInstance->GetCurrentUserIndex());
}

void TSettings::Destroy() {
  delete sInstance;
  sInstance = nullptr;
}

bool TSettings::IsFullScreen() {
  TPlatform* platform = TPlatform::GetInstance();
  return platform && platform->IsFullScreen();
}

TSettings::TSettings() {
  RegisterLuaFunctions();
  sSetAside = false;
  sSetAsidePath = str();
  gPrefsCorrupted = !VerifySignature();
  mPrefs = new TPrefsDB(true, PrefsCommitSigner());
  mHiscores = new LS50::TQmHiscores(true);
  // A file damaged inside keeps its signature; the player hears of it all
  // the same.
  if (mPrefs->WasSetAside()) {
    gPrefsCorrupted = true;
    sSetAsidePath = mPrefs->GetSetAsidePath();
  }
  // Before the recovery, which reads the player's damaged copy: whatever
  // fails in it, the next start still tells the player.
  const bool earlier = NoteSetAside();
  if (sSetAside || mPrefs->WasSetAside() || earlier) ReadRecoverableGame();
}

TSettings::~TSettings() {
  ClearLuaFunctions();
  const bool saved = mPrefs->Save();
  delete mPrefs;
  mPrefs = nullptr;
  delete mHiscores;
  mHiscores = nullptr;
  if (sInstance == this) sInstance = nullptr;
  // Only a committed state is signed: after a failed commit the file may
  // hold a commit cut short, and the old signature still fits the state
  // the next start rolls it back to.
  if (saved) SaveAndSign();
}

void TSettings::RepairCurrentUser() {
  const int stored = mPrefs->GetInt("curuser", -1, TPrefsDB::kGlobal);
  const int users = GetNumUsers();
  if (stored >= -1 && stored < users) return;
  // One past the end: a deletion whose choice of the next player did not
  // reach the file; the last player is the one it would have chosen.
  const int repaired = stored == users ? users - 1 : -1;
  LS50::Trace(str::Printf("Settings: the stored current player %d names no profile (%d profiles); it is now %d.",
                          stored, users, repaired));
  mPrefs->SetInt("curuser", repaired, TPrefsDB::kGlobal, false);
}

void TSettings::Apply() {
  const int user = GetCurrentUserIndex();
  // Mends: with no player the choice was written into the global section.
  if (user >= 0) {
    const int chosen = mPrefs->GetInt("gamemode_is_chosen", 0, user);
    mPrefs->SetInt("gamemode_is_chosen", chosen, user, false);
  }
  mPrefs->SetInt("previus_fullscreen", 0, TPrefsDB::kGlobal, false);
  bool fullScreen = mPrefs->GetInt("fullscreen", 1, TPrefsDB::kGlobal) == 1;
  if (fullScreen) mPrefs->SetInt("previus_fullscreen", 1, TPrefsDB::kGlobal, false);
  // The engine setting "windowed" (on unless set to 0) keeps the window:
  // headless displays (offscreen, a bare X server) cannot switch modes. The
  // player's stored choice is kept for a build that sets it to 0.
  if (TPlatform::GetSetting("windowed", "1").ToInt() != 0) {
    fullScreen = false;
    mPrefs->SetInt("previus_fullscreen", 0, TPrefsDB::kGlobal, false);
  }
  LS50::Trace("SETTING DISPLAY...");
  if (TPlatform* platform = TPlatform::GetInstance()) platform->SetDisplayMode(1024, 768, fullScreen, false, 0);
  LS50::Trace("SETTING DISPLAY SUCCESSFULL");
  ApplyVolumes();
  if (mPrefs->GetInt("systemcursor", 0, TPrefsDB::kCurrentUser) != 0) {
    LS50::Trace("SetSystemMode(true) Init");
    ApplySystemCursor(true);
    LS50::Trace("SetSystemMode(true)  Init Successful");
  } else {
    LS50::Trace("SetSystemMode(false) Init");
    ApplySystemCursor(false);
    LS50::Trace("SetSystemMode(false) Init Successful");
  }
  SaveAndSign();
}

void TSettings::ApplyVolumes() {
  const int user = GetCurrentUserIndex();
  const float sound = mPrefs->GetInt("soundlevel", 750, user) / 1000.0f;
  const float music = mPrefs->GetInt("musiclevel", 810, user) / 1000.0f;
  const float ambient = mPrefs->GetInt("ambientlevel", 750, user) / 1000.0f;
  LS50::TSoundManager* sounds = LS50::TSoundManager::GetInstance();
  if (!sounds) return;  // a start without sound would set volumes on none and crash
  sounds->SetGroupVolume(0, sound);
  sounds->SetGroupVolume(3, sound);
  sounds->SetGroupVolume(4, ambient);
  sounds->SetGroupVolume(1, music);
  sounds->SetMasterVolume(mPrefs->GetInt("soundoff", 0, user) != 0 ? 0.0f : 1.0f);
}

int TSettings::GetCurrentUserIndex() {
  const int user = mPrefs->GetInt("curuser", -1, TPrefsDB::kGlobal);
  // Mends: a stored index past the last profile read and wrote a player that is not there.
  return user >= 0 && user < GetNumUsers() ? user : -1;
}

str TSettings::GetCurrentUserName() {
  return mPrefs->GetStr("name", "", mPrefs->GetInt("curuser", 0, TPrefsDB::kGlobal));
}

str TSettings::GetUserName(int index) { return mPrefs->GetStr("name", "", index); }

int TSettings::GetNumUsers() { return mPrefs->GetUserCount(); }

void TSettings::SetCurrentUser(int index) {
  if (index >= GetNumUsers()) return;
  SelectUser(index);
  SaveAndSign();
}

void TSettings::SelectUser(int index) {
  mPrefs->SetInt("curuser", index, TPrefsDB::kGlobal, false);
  if (index >= 0) {
    mHiscores->SetProperty(LS50::TQmHiscores::kPlayerName, GetCurrentUserName());
    ApplyVolumes();
  }
}

// Each profile change below reaches the file in one commit, so a crash
// leaves it whole or not at all.
void TSettings::CreateNewUser(str name) {
  const int user = mPrefs->AddUser(false);
  if (user < 0) return;
  mPrefs->SetStr("name", name, user, false);
  mPrefs->SetInt("soundlevel", 750, user, false);
  mPrefs->SetInt("musiclevel", 810, user, false);
  mPrefs->SetInt("ambientlevel", 750, user, false);
  mPrefs->SetInt("soundoff", 0, user, false);
  mPrefs->SetStr("isgamefinished", "no", user, false);
  mPrefs->SetStr("punished", "no", user, false);
  mPrefs->SetInt("systemcursor", 0, user, false);
  ApplySystemCursor(false);
  SelectUser(user);
  GiveRecoveredGame(user);
  SaveAndSign();
}

void TSettings::ChangeCurrentUserName(str name) {
  const int user = GetCurrentUserIndex();
  // Mends: with no player the name was written into the global section.
  if (user < 0) return;
  mPrefs->SetStr("name", name, user, false);
  SaveAndSign();
}

void TSettings::DeleteUser(int index) {
  // Mends: a negative index reached the database, which reads it as the global section.
  if (index < 0 || index >= GetNumUsers()) return;
  mPrefs->DeleteUser(index, false);
  int current = index - 1;
  if (current < 0) current = GetNumUsers() - 1;
  SelectUser(current);
  SaveAndSign();
}

bool TSettings::IsNameInUse(str name) {
  name.ToLower();
  for (int i = 0; i < GetNumUsers(); ++i) {
    str other = GetUserName(i);
    other.ToLower();
    if (other == name) return true;
  }
  return false;
}

int TSettings::GetGameMode() { return mPrefs->GetInt("gamemode_is_chosen", 0, TPrefsDB::kCurrentUser); }

void TSettings::SetGameMode() {
  mPrefs->SetInt("gamemode_is_chosen", 1, TPrefsDB::kCurrentUser, false);
  SaveAndSign();
}

void TSettings::SetCurrentGameMode(int index) {
  if (index != 0 && index != 1) return;
  mGameMode = index;
  mHiscores->SetProperty(LS50::TQmHiscores::kGameMode, kQMGameModeNames[index]);
}

str TSettings::GetQMGameModeName(int index) { return index == 0 || index == 1 ? str(kQMGameModeNames[index]) : str(""); }

str TSettings::GetQMMedalName(int index) { return index == 0 || index == 1 ? str(kQMMedalNames[index]) : str(""); }

void TSettings::ToggleSoundMute() {
  const int user = GetCurrentUserIndex();
  // A flag: any stored number but 0 is on (as Apply reads it), and nothing
  // is added to it (a value at INT_MAX overflowed).
  const int off = mPrefs->GetInt("soundoff", 0, user) != 0 ? 0 : 1;
  LS50::TGameState* state = LS50::TGameState::GetInstance();
  if (state) state->SetStateInt("mute", off);
  // Mends: with no player the flag was written into the global section.
  if (user >= 0) mPrefs->SetInt("soundoff", off, user, false);
  const bool muted = state ? state->QueryMuteGame() : off != 0;
  if (LS50::TSoundManager* sounds = LS50::TSoundManager::GetInstance()) sounds->SetMasterVolume(muted ? 0.0f : 1.0f);
  SaveAndSign();
}

void TSettings::ToggleSystemCursor() {
  const int user = GetCurrentUserIndex();
  // A flag, as for the mute above; with no player nothing is written into the global section.
  const int on = mPrefs->GetInt("systemcursor", 0, user) != 0 ? 0 : 1;
  if (user >= 0) mPrefs->SetInt("systemcursor", on, user, false);
  ApplySystemCursor(on != 0);
  SaveAndSign();
}

int TSettings::ToggleFullScreen() {
  TPlatform* platform = TPlatform::GetInstance();
  int result = 0;
  if (platform) {
    const bool toFull = !platform->IsFullScreen();
    if (platform->SetFullScreen(toFull)) {
      mPrefs->SetInt("fullscreen", toFull ? 1 : 0, TPrefsDB::kGlobal, false);
      mPrefs->SetInt("previus_fullscreen", toFull ? 1 : 0, TPrefsDB::kGlobal, false);
    } else {
      result = toFull ? 1 : 2;
    }
  }
  SaveAndSign();
  return result;
}

int TSettings::SyncFullScreen() {
  const int previous = mPrefs->GetInt("previus_fullscreen", 0, TPrefsDB::kGlobal);
  const bool full = IsFullScreen();
  int result;
  if (full)
    result = previous == 0 ? 0 : 2;
  else
    result = previous == 1 ? 0 : 1;
  if (result == 0) {
    mPrefs->SetInt("fullscreen", full ? 1 : 0, TPrefsDB::kGlobal, false);
    mPrefs->SetInt("previus_fullscreen", full ? 1 : 0, TPrefsDB::kGlobal, false);
  }
  SaveAndSign();
  return result;
}

void TSettings::LogHighScore(int score, bool medal1, bool medal2) {
  mHiscores->SubmitScore(score, mGameMode != 1, "");
  if (medal1) mHiscores->AddMedal(kQMMedalNames[0], false, "12345");
  if (medal2) mHiscores->AddMedal(kQMMedalNames[1], true, "12345");
  if (LS50::TGameState* state = LS50::TGameState::GetInstance()) state->SetStateInt("LastGameHiScore", score);
}

int TSettings::NumMedalsToSubmit() { return mHiscores->GetUnsubmittedMedalCount(); }

int TSettings::NumEarnedMedals() { return mHiscores->GetMedalCount(); }

str TSettings::GetMedalName(int index) {
  str name;
  return mHiscores->GetMedal(index, &name, nullptr, nullptr, nullptr) ? name : str("");
}

int TSettings::GetMedalType(int index) {
  int type = 0;
  return mHiscores->GetMedal(index, nullptr, &type, nullptr, nullptr) ? type : 0;
}

str TSettings::GetMedalGameMode(int index) {
  str mode;
  return mHiscores->GetMedal(index, nullptr, nullptr, &mode, nullptr) ? mode : str("");
}

str TSettings::GetMedalGameData(int index) {
  str data;
  return mHiscores->GetMedal(index, nullptr, nullptr, nullptr, &data) ? data : str("");
}
