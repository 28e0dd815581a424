// Changes a saved game the game itself wrote, the way a player's folder can
// be changed behind the game's back, for tests that then start the real
// program on it: the text of a file is added to the current player's saved
// game of chapter1 (before its closing tag) and stored as the game stores
// it; with a third file, its text becomes the score file, sealed as the game
// seals it. With --attributes the file's elements are not added: each sets
// its attributes on the saved game's child of its name. With --numbers the
// file's text replaces every number of the saved game's attributes; with
// --bare every attribute goes. Exit status 1 when the folder holds no saved
// game to change. With --player the folder gets a new player instead, whose
// game continues at the level of that name (a benchmark reaches a comic so).
// With --value the current player's value of that key is set, as the game
// stores it.
//   saved_game_planter [--attributes|--numbers|--bare] <user folder> <text file> [<score text file>]
//   saved_game_planter --player <user folder> <level>
//   saved_game_planter --value <user folder> <key> <value>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <cstdlib>
#include <string>
#include <vector>

#include "finished_player.h"
#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/files/encryptor.h"
#include "core/files/file.h"
#include "core/files/xml_document.h"
#include "core/services/hiscores.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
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

bool IsNumber(const char* text) {
  char* end = nullptr;
  std::strtod(text, &end);
  return end != text && *end == '\0';
}

// Every attribute of the saved game that holds a number gets the text
// instead, or, without a text, every attribute goes.
std::string ReplaceAttributes(const std::string& saved, const std::string* text) {
  LS50::TiXmlDocument document;
  document.Parse(saved.c_str());
  std::vector<TiXmlElement*> open{document.RootElement()};
  if (!open.back()) return std::string();
  while (!open.empty()) {
    TiXmlElement* element = open.back();
    open.pop_back();
    std::vector<std::string> names;
    for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
      if (!text || IsNumber(a->Value())) names.push_back(a->Name());
    for (const std::string& name : names) {
      if (text) element->SetAttribute(name.c_str(), text->c_str());
      else element->RemoveAttribute(name.c_str());
    }
    for (TiXmlElement* child = element->FirstChildElement(); child; child = child->NextSiblingElement())
      open.push_back(child);
  }
  return document.SaveToString().c_str();
}

int main(int argc, char** argv) {
  const std::string mode = argc > 1 && std::string(argv[1]).rfind("--", 0) == 0 ? argv[1] : "";
  if (!mode.empty()) {
    --argc;
    ++argv;
  }
  if (mode == "--player" && argc == 3) {
    WritePlayerAt(argv[1], argv[2]);
    OverlayCursor::Destroy();
    std::printf("planted a player at %s\n", argv[2]);
    return 0;
  }
  if (mode == "--value" && argc == 4) {
    LS50::TFile::SetFileFolders(LS50::str(argv[1]), LS50::str(argv[1]), LS50::str(argv[1]));
    LS50::TPlatform::SetSetting("encryptionkey", "OmbreluneRvq");
    TSettings::Create();
    TSettings::Instance()->GetPrefs()->SetStr(argv[2], argv[3], LS50::TPrefsDB::kCurrentUser, false);
    const bool saved = TSettings::SaveAndSign();
    TSettings::Destroy();
    OverlayCursor::Destroy();
    std::printf("set %s\n", argv[2]);
    return saved ? 0 : 1;
  }
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr,
                 "usage: saved_game_planter [--attributes|--numbers|--bare] <user folder> <text file> [<score text "
                 "file>]\n       saved_game_planter --player <user folder> <level>\n"
                 "       saved_game_planter --value <user folder> <key> <value>\n");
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
    const std::string text = ReadWhole(argv[2]);
    std::string changed;
    if (mode == "--attributes") changed = SetAttributes(saved, text);
    else if (mode == "--numbers") changed = ReplaceAttributes(saved, &text);
    else if (mode == "--bare") changed = ReplaceAttributes(saved, nullptr);
    else changed = saved.substr(0, end) + text + saved.substr(end);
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
