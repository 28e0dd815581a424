// Changes a saved game the game itself wrote, the way a player's folder can
// be changed behind the game's back, for tests that then start the real
// program on it: the text of a file is added to the current player's saved
// game of chapter1 (before its closing tag) and stored as the game stores
// it; with a third file, its text becomes the score file, sealed as the game
// seals it. Exit status 1 when the folder holds no saved game to change.
//   saved_game_planter <user folder> <added text file> [<score text file>]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/files/encryptor.h"
#include "core/files/file.h"
#include "core/services/hiscores.h"
#include "core/services/platform.h"
#include "play/gamewindow.h"

namespace {

std::string ReadWhole(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: saved_game_planter <user folder> <added text file> [<score text file>]\n");
    return 2;
  }
  const std::string user = argv[1];
  LS50::TFile::SetFileFolders(LS50::str(user.c_str()), LS50::str(user.c_str()), LS50::str(user.c_str()));
  LS50::TPlatform::SetSetting("encryptionkey", "OmbreluneRvq");
  TSettings::Create();
  const std::string saved = ReadStoredSavedGame("save.chapter1").c_str();
  const std::string close = "</Gamewindow>";
  const size_t end = saved.rfind(close);
  int status = 0;
  if (end == std::string::npos) {
    std::fprintf(stderr, "saved_game_planter: %s holds no saved game of chapter1\n", user.c_str());
    status = 1;
  } else {
    const std::string changed = saved.substr(0, end) + ReadWhole(argv[2]) + saved.substr(end);
    StoreSavedGame("save.chapter1", LS50::str(changed.c_str()));
    std::printf("planted %zu bytes\n", changed.size());
  }
  if (status == 0 && argc == 4) {
    LS50::TEncryptor cipher(LS50::TPlatform::GetSetting("encryptionkey", LS50::str()));
    std::ofstream(user + "/hiscore.dat", std::ios::binary) << LS50::TQmHiscores::Seal(ReadWhole(argv[3]), cipher);
  }
  TSettings::Destroy();
  OverlayCursor::Destroy();
  return status;
}
