/*
 * Owns the preferences database through a single object and uses it to set and remember the
 * display mode. Create must run before any call that needs the instance. Apply sets up the display
 * and cursor, ToggleFullScreen switches the mode, and SyncFullScreen compares the platform's real
 * mode with the stored one. Each of these three saves the database before it returns.
 */
#include "app/settings.h"

#include "app/overlay_cursor.h"
#include "core/platform.h"
#include "core/prefs_db.h"

using LS50::TPlatform;
using LS50::TPrefsDB;

TSettings* TSettings::sInstance = nullptr;

void TSettings::Create() {
  delete sInstance;
  // Cleared before the constructor runs, so the pointer does not name the deleted store meanwhile.
  sInstance = nullptr;
  sInstance = new TSettings;
}

void TSettings::Destroy() {
  delete sInstance;
  sInstance = nullptr;
}

// Does nothing without a store, so it may be called before Create or after Destroy.
void TSettings::SaveAndSign() {
  if (sInstance && sInstance->mPrefs) sInstance->mPrefs->Save();
}

TSettings::TSettings() : mPrefs(new TPrefsDB(true)) {}

TSettings::~TSettings() { delete mPrefs; }  // commits

int TSettings::GetNumUsers() { return mPrefs->GetUserCount(); }

int TSettings::GetCurrentUserIndex() { return mPrefs->GetInt("curuser", -1, TPrefsDB::kGlobal); }

void TSettings::Apply() {
  const int user = GetCurrentUserIndex();
  // Writes back the value just read: a profile without the key gets 0, and one that has it keeps
  // its value.
  if (user >= 0) mPrefs->SetInt("gamemode_is_chosen", mPrefs->GetInt("gamemode_is_chosen", 0, user), user, true);
  // The demo's engine setting "windowed" chooses the display until the
  // options window stores the player's choice.
  const bool fullScreen = TPlatform::GetSetting("windowed", "1").ToInt() == 0;
  // Records the mode about to be set, which SyncFullScreen later compares with the real one.
  mPrefs->SetInt("previus_fullscreen", fullScreen ? 1 : 0, TPrefsDB::kGlobal, true);
  LS50::Trace("SETTING DISPLAY...");
  if (TPlatform* platform = TPlatform::GetInstance()) platform->SetDisplayMode(1024, 768, fullScreen, false, 0);
  LS50::Trace("SETTING DISPLAY SUCCESSFULL");
  const bool system = mPrefs->GetInt("systemcursor", 0, TPrefsDB::kCurrentUser) != 0;
  LS50::Trace(system ? "SetSystemMode(true) Init" : "SetSystemMode(false) Init");
  OverlayCursor::Instance()->SetSystemCursor(system);
  LS50::Trace(system ? "SetSystemMode(true)  Init Successful" : "SetSystemMode(false) Init Successful");
  SaveAndSign();
}

int TSettings::ToggleFullScreen() {
  TPlatform* platform = TPlatform::GetInstance();
  int result = 0;
  if (platform) {
    const bool toFull = !platform->IsFullScreen();
    if (platform->SetFullScreen(toFull)) {
      // Both keys change only after the platform accepts the switch, so a refusal leaves the
      // stored mode as it was.
      mPrefs->SetInt("fullscreen", toFull ? 1 : 0, TPrefsDB::kGlobal, true);
      mPrefs->SetInt("previus_fullscreen", toFull ? 1 : 0, TPrefsDB::kGlobal, true);
    } else {
      result = toFull ? 1 : 2;
    }
  }
  SaveAndSign();
  return result;
}

int TSettings::SyncFullScreen() {
  TPlatform* platform = TPlatform::GetInstance();
  const int previous = mPrefs->GetInt("previus_fullscreen", 0, TPrefsDB::kGlobal);
  int result;
  if (platform && platform->IsFullScreen()) {
    // Full screen now with 0 stored means the mode has changed, so the result is 0 and the new
    // mode is stored; with 1 stored nothing changed, and the result is 2.
    result = previous == 0 ? 0 : 2;
    if (result == 0) {
      mPrefs->SetInt("fullscreen", 1, TPrefsDB::kGlobal, true);
      mPrefs->SetInt("previus_fullscreen", 1, TPrefsDB::kGlobal, true);
    }
  } else {
    // The mirror case, also taken without a platform: a stored 1 gives 0, and a stored 0 gives 1.
    result = previous == 1 ? 0 : 1;
    if (result == 0) {
      mPrefs->SetInt("fullscreen", 0, TPrefsDB::kGlobal, true);
      mPrefs->SetInt("previus_fullscreen", 0, TPrefsDB::kGlobal, true);
    }
  }
  SaveAndSign();
  return result;
}
