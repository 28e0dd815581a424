#pragma once
// Ann's signed profile as the game leaves it once she has finished the
// story (the bonus chapter is open), or a player's whose game goes on at
// a level, written into a run's player folder.

#include <filesystem>
#include <string>

#include "base/settings.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"

// The game's settings over the player folder, as the game opens them; the
// caller destroys them.
inline LS50::TPrefsDB* OpenPlayerSettings(const std::string& userFolder) {
  LS50::TPlatform::GetSettingsMap().clear();
  LS50::TPlatform::SetSetting("encryptionkey", "OmbreluneRvq");
  LS50::TFile::SetFileFolders(LS50::str(userFolder.c_str()), LS50::str(userFolder.c_str()),
                              LS50::str(userFolder.c_str()));
  TSettings::Create();
  return TSettings::Instance()->GetPrefs();
}

// moon: the moon's phase she saw last.
inline void WriteFinishedPlayer(const std::string& userFolder, int moon = 2) {
  std::filesystem::create_directories(userFolder);
  LS50::TPrefsDB* prefs = OpenPlayerSettings(userFolder);
  prefs->AddUser(false);
  prefs->SetStr("name", "Ann", 0, true);
  prefs->SetStr("isgamefinished", "yes", 0, true);
  prefs->SetInt("moonvew", moon, 0, true);
  prefs->SetInt("curuser", 0, LS50::TPrefsDB::kGlobal, true);
  TSettings::SaveAndSign();
  TSettings::Destroy();
  LS50::TPlatform::GetSettingsMap().clear();
}

// A player whose game goes on at this element of the game map.
inline void WritePlayerAt(const std::string& userFolder, const char* level) {
  std::filesystem::create_directories(userFolder);
  LS50::TPrefsDB* prefs = OpenPlayerSettings(userFolder);
  prefs->AddUser(false);
  prefs->SetStr("name", "Player", 0, true);
  prefs->SetStr("savedlevel", level, 0, true);
  prefs->SetStr("startednewgame", "true", 0, true);
  prefs->SetInt("curuser", 0, LS50::TPrefsDB::kGlobal, true);
  TSettings::SaveAndSign();
  TSettings::Destroy();
  LS50::TPlatform::GetSettingsMap().clear();
}

// A value of her profile after a run; empty when the profile is unreadable.
inline LS50::str ReadPlayerValue(const std::string& userFolder, const char* key) {
  LS50::TPrefsDB* prefs = OpenPlayerSettings(userFolder);
  const LS50::str value =
      prefs ? prefs->GetStr(key, "", prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal)) : LS50::str();
  TSettings::Destroy();
  LS50::TPlatform::GetSettingsMap().clear();
  return value;
}
