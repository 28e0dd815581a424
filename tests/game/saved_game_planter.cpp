// Changes a saved game the game itself wrote, the way a player's folder can
// be changed behind the game's back, for tests that then start the real
// program on it: the text of a file is added to the current player's saved
// game of chapter1 (before its closing tag) and stored as the game stores
// it; with a third file, its text becomes the score file, sealed as the game
// seals it. With --attributes the file's elements are not added: each sets
// its attributes on the saved game's child of its name. Exit status 1 when
// the folder holds no saved game to change.
//   saved_game_planter [--attributes] <user folder> <added text file> [<score text file>]
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/files/encryptor.h"
#include "core/files/file.h"
#include "core/files/xml_document.h"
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

// The saved game with the attributes of each element of the text set on
// its child of the same name; "" when the saved game does not parse.
std::string SetAttributes(const std::string& saved, const std::string& text) {
  LS50::TiXmlDocument document, changes;
  document.Parse(saved.c_str());
  changes.Parse(("<changes>" + text + "</changes>").c_str());
  TiXmlElement* root = document.RootElement();
  if (!root || !changes.RootElement()) return std::string();
  for (const TiXmlElement* change = changes.RootElement()->FirstChildElement(); change;
       change = change->NextSiblingElement()) {
    TiXmlElement* child = root->FirstChildElement(change->Value());
    if (!child) continue;
    for (const TiXmlAttribute* a = change->FirstAttribute(); a; a = a->Next()) child->SetAttribute(a->Name(), a->Value());
  }
  return document.SaveToString().c_str();
}

int main(int argc, char** argv) {
  const bool attributes = argc > 1 && std::string(argv[1]) == "--attributes";
  if (attributes) {
    --argc;
    ++argv;
  }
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
    const std::string changed = attributes ? SetAttributes(saved, ReadWhole(argv[2]))
                                           : saved.substr(0, end) + ReadWhole(argv[2]) + saved.substr(end);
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
