#pragma once
// The game's store of player profiles and preferences over the engine's
// preferences database. For now it holds the database, answers the
// profile count and the current profile, keeps the full-screen choice and
// applies the display and cursor at start-up; profiles, volumes, hiscores
// and the Lua functions join it later.
//
// Singleton, created by the game's init, destroyed at shutdown. Main
// thread only.

namespace LS50 {
class TPrefsDB;
}

class TSettings {
 public:
  // Deletes an existing store first.
  static void Create();
  static TSettings* Instance() { return sInstance; }
  static void Destroy();
  // Writes the database to its file (the signature file is to come).
  static void SaveAndSign();

  LS50::TPrefsDB* GetPrefs() const { return mPrefs; }
  void Apply();
  int GetNumUsers();
  // "curuser", -1 without a profile.
  int GetCurrentUserIndex();
  // Switches the display to the other mode: 0 done, 1 full screen failed,
  // 2 windowed mode failed.
  int ToggleFullScreen();
  // After the engine's full-screen notice: 0 when the mode is the stored
  // one's successor, 1 or 2 when the switch did not happen.
  int SyncFullScreen();

 private:
  TSettings();
  ~TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;

  LS50::TPrefsDB* mPrefs = nullptr;
  static TSettings* sInstance;
};
