#pragma once
// The game's store of player profiles and per-player preferences, over the
// engine's preferences database and hiscore store: it creates, selects,
// renames and deletes profiles, applies a profile's volumes, mute and
// cursor choices, keeps the full-screen choice, records hiscores and medals
// and re-signs the preferences after every change (prefs_signature.cpp).
// Scripts reach it through twenty Lua functions (settings_lua.cpp).
//
// Singleton, created by the game's init, destroyed at shutdown. Main
// thread only.

#include <string>

#include "core/base/str.h"

namespace LS50 {
class TPrefsDB;
class TQmHiscores;
}  // namespace LS50

// The game-mode and medal names the hiscore store files scores under; the
// pre-initialisation also gives them to the engine.
extern const char* const kQMGameModeNames[2];
extern const char* const kQMMedalNames[2];

// Set when the preferences failed their check at start-up (set aside, or a
// signature that does not match); the title screen tells the player once and
// clears it.
extern bool gPrefsCorrupted;

class TSettings {
 public:
  // Deletes an existing store first.
  static void Create();
  static TSettings* Instance() { return sInstance; }
  static void Destroy();
  // The player's choice between the game's pointer and the desktop's reaches
  // the pointer through this hook, which the pointer sets when its code is
  // linked in (it lives above the settings); unset, the choice is only kept.
  static void SetSystemCursorHook(void (*hook)(bool on)) { sSystemCursorHook = hook; }
  // Commits the database (when the store exists) and writes the signature
  // file; false when either cannot be written. A commit that fails leaves
  // the old signature, and the player is told once (TUnsavedNotice).
  static bool SaveAndSign();
  // False only when a signature exists and does not match; the database
  // is moved aside ("prefsdb.dat.damaged") then, and also when no signature
  // exists. A commit that a crash cut short is not a mismatch.
  static bool VerifySignature();
  static bool IsFullScreen();
  // True once a profile got the saved game of a damaged preferences file
  // back from its intact copy "user:savedgame.xml" in this run.
  bool HasRecoveredGame() const { return mRecoveredGiven; }
  // A saved game came back from the copy, or goes to the first profile made.
  bool HasRecoverableGame() const { return mRecoveredGiven || mRecoveredElement.ByteLength() > 0; }
  // Where the damaged preferences were set aside, at this start or at one
  // that ended before the player was told; "" when they were not.
  static const LS50::str& GetSetAsidePath() { return sSetAsidePath; }
  // The player has been told: a later start says nothing more.
  static void ForgetSetAside();
  // The plain copy "user:savedgame.xml" of the last saved game, when it
  // holds at most kMaxSavedGameBytes; a larger one is not read, with one
  // line. False when it is missing or larger.
  static bool ReadSavedGameCopy(std::string* text);
  static const int kMaxSavedGameBytes = 16 << 20;

  LS50::TPrefsDB* GetPrefs() const { return mPrefs; }
  void Apply();
  void ApplyVolumes();
  int GetCurrentUserIndex();
  LS50::str GetCurrentUserName();
  LS50::str GetUserName(int index);
  int GetNumUsers();
  void SetCurrentUser(int index);
  void CreateNewUser(LS50::str name);
  void ChangeCurrentUserName(LS50::str name);
  void DeleteUser(int index);
  bool IsNameInUse(LS50::str name);
  int GetGameMode();
  void SetGameMode();
  void SetCurrentGameMode(int index);
  int GetCurrentGameModeIndex() const { return mGameMode; }
  LS50::str GetQMGameModeName(int index);
  LS50::str GetQMMedalName(int index);
  void ToggleSoundMute();
  void ToggleSystemCursor();
  // 0 done, 1 the switch to full screen failed, 2 to windowed mode.
  int ToggleFullScreen();
  // After the engine's full-screen notice: 0 when the mode changed as
  // stored, 1 or 2 when it did not.
  int SyncFullScreen();
  void LogHighScore(int score, bool medal1, bool medal2);
  int NumMedalsToSubmit();
  int NumEarnedMedals();
  LS50::str GetMedalName(int index);
  int GetMedalType(int index);
  LS50::str GetMedalGameMode(int index);
  LS50::str GetMedalGameData(int index);

 private:
  static void ApplySystemCursor(bool on) {
    if (sSystemCursorHook) sSystemCursorHook(on);
  }
  static void (*sSystemCursorHook)(bool on);
  TSettings();
  ~TSettings();
  TSettings(const TSettings&) = delete;
  TSettings& operator=(const TSettings&) = delete;
  // settings_lua.cpp
  void RegisterLuaFunctions();
  void ClearLuaFunctions();
  // "curuser" past the profiles (a deletion cut short) names the last one,
  // any other stray value none; never a profile made for it.
  void RepairCurrentUser();
  // Makes the profile current without committing.
  void SelectUser(int index);
  // settings_recovery.cpp: the saved game of a preferences file set aside
  // at this start, read from its copy, goes to the first profile made.
  void ReadRecoverableGame();
  void GiveRecoveredGame(int user);

  LS50::TPrefsDB* mPrefs = nullptr;
  LS50::TQmHiscores* mHiscores = nullptr;
  int mGameMode = 0;
  LS50::str mRecoveredElement;  // "" when there is nothing to give back
  LS50::str mRecoveredText;
  bool mRecoveredGiven = false;
  static bool sSetAside;  // VerifySignature moved the file aside
  static LS50::str sSetAsidePath;
  // settings_recovery.cpp: notes a set-aside for the notice in a file
  // before the recovery runs, or takes the note of an earlier start (true
  // then: its recovery is this start's to do).
  bool NoteSetAside();
  static TSettings* sInstance;
};
