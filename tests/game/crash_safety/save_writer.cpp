// Saves a game document over and over for the player "Ann" in a given user
// folder, until killed (the saved-game crash test kills it at random
// moments). At start it reports what it finds:
//   start corrupted=<0|1> stored=<step|-1> copy=<step|-1>
// (-1: missing or not a whole document), then after each save: done <step>.
#include <tinyxml.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

#include "app/game_main.h"
#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "play/gamewindow.h"

namespace {

// The step of a whole saved document, -1 for anything else.
int StepOf(const std::string& text) {
  TiXmlDocument document;
  document.Parse(text.c_str());
  const TiXmlElement* root = document.Error() ? nullptr : document.FirstChildElement("Gamewindow");
  const TiXmlElement* chapter = root ? root->FirstChildElement("Chapter") : nullptr;
  int step = -1;
  if (chapter && chapter->QueryIntAttribute("step", &step) != TIXML_SUCCESS) step = -1;
  // The last child proves the document whole.
  return root && root->LastChild("SoundSystem") ? step : -1;
}

std::string Document(int step) {
  std::string text = "<Gamewindow><TaskManager lastid=\"1\"/><ScriptManager/>";
  text += "<Chapter name=\"chapter1\" currentscene=\"study\" step=\"" + std::to_string(step) + "\"><scenes>";
  // Enough scene state that a write takes a while.
  for (int i = 0; i < 400; ++i) text += "<scene name=\"s" + std::to_string(i) + "\" visited=\"yes\"/>";
  return text + "</scenes></Chapter><blocksystem/><Gui/><AmbientSystem/><SoundSystem/></Gamewindow>";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: save_writer <user folder> <saves>\n");
    return 2;
  }
  const std::string user = argv[1];
  const int saves = std::stoi(argv[2]);
  LS50::TFile::SetFileFolders(LS50::str(user.c_str()), LS50::str(user.c_str()), LS50::str(user.c_str()));
  LS50::TPlatform::SetSetting("encryptionkey", "OmbreluneRvq");
  TSettings::Create();
  TSettings& settings = *TSettings::Instance();
  if (settings.GetNumUsers() == 0) settings.CreateNewUser("Ann");
  std::ifstream in(user + "/savedgame.xml");
  std::stringstream copy;
  copy << in.rdbuf();
  const int stored = StepOf(ReadStoredSavedGame("save.chapter1").c_str());
  std::printf("start corrupted=%d stored=%d copy=%d\n", gPrefsCorrupted ? 1 : 0, stored, StepOf(copy.str()));
  std::fflush(stdout);
  for (int step = stored + 1; step <= stored + saves; ++step) {
    StoreSavedGame("save.chapter1", Document(step).c_str());
    std::printf("done %d\n", step);
    std::fflush(stdout);
  }
  TSettings::Destroy();
  OverlayCursor::Destroy();
  return 0;
}
