// Puts a saved game into a player's folder the way the game stores one, for
// tests that start the real program on it: the player "Ann" (made when the
// folder has none), her game mode chosen, and the document as the saved
// game of chapter1, to be continued from the title screen; with a third
// file, its text as the score file, sealed as the game seals it.
//   saved_game_planter <user folder> <document file> [<score text file>]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/overlay_cursor.h"
#include "app/settings.h"
#include "core/files/encryptor.h"
#include "core/files/file.h"
#include "core/services/hiscores.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "play/gamewindow.h"

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: saved_game_planter <user folder> <document file> [<score text file>]\n");
    return 2;
  }
  const std::string user = argv[1];
  std::ifstream in(argv[2], std::ios::binary);
  std::stringstream document;
  document << in.rdbuf();
  LS50::TFile::SetFileFolders(LS50::str(user.c_str()), LS50::str(user.c_str()), LS50::str(user.c_str()));
  LS50::TPlatform::SetSetting("encryptionkey", "OmbreluneRvq");
  TSettings::Create();
  TSettings& settings = *TSettings::Instance();
  if (settings.GetNumUsers() == 0) settings.CreateNewUser("Ann");
  settings.SetCurrentUser(0);
  settings.SetGameMode();
  LS50::TPrefsDB* prefs = settings.GetPrefs();
  prefs->SetStr("savedlevel", "chapter1", LS50::TPrefsDB::kCurrentUser, true);
  StoreSavedGame("save.chapter1", LS50::str(document.str().c_str()));
  if (argc == 4) {
    std::ifstream scores(argv[3], std::ios::binary);
    std::stringstream text;
    text << scores.rdbuf();
    LS50::TEncryptor cipher(LS50::TPlatform::GetSetting("encryptionkey", LS50::str()));
    std::ofstream(user + "/hiscore.dat", std::ios::binary) << LS50::TQmHiscores::Seal(text.str(), cipher);
  }
  TSettings::Destroy();
  OverlayCursor::Destroy();
  std::printf("planted %zu bytes\n", document.str().size());
  return 0;
}
