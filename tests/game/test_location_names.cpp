// Every scene of the demo's chapters names its room in the location
// caption on one line: the caption's box holds one line of its font, and a
// second line would be cut off above and below.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "core/files/file.h"
#include "core/files/string_table.h"
#include "ui/text_graphic.h"

namespace {

namespace fs = std::filesystem;

TEST(LocationNames, EverySceneNameFitsTheCaptionOnOneLine) {
  LS50::TFile::ClearResourceMap();
  LS50::TFile::SetAssetsFolder(LS50::str(QM_ASSETS_DIR));
  LS50::TFile::BuildResourceMap();
  char* oldFolder = getcwd(nullptr, 0);
  ASSERT_EQ(0, chdir(QM_ASSETS_DIR));
  LS50::TStringTable strings;
  ASSERT_TRUE(strings.Load(LS50::str("strings.xml")));
  const std::regex scene("<scene name=\"([^\"]+)\" text=\"([^\"]+)\"");
  int scenes = 0;
  for (const auto& entry : fs::recursive_directory_iterator("chapters")) {
    if (entry.path().extension() != ".xml") continue;
    std::ifstream in(entry.path());
    std::stringstream text;
    text << in.rdbuf();
    const std::string xml = text.str();
    for (std::sregex_iterator it(xml.begin(), xml.end(), scene), end; it != end; ++it) {
      const LS50::str name = strings.GetString(LS50::str((*it)[2].str().c_str()));
      // The caption's layout: 160 by 28, centred, the serif font at 21.
      std::unique_ptr<LS50::TTextGraphic> caption(LS50::TTextGraphic::Create(
          name, 160, 28, 5, LS50::str("fonts/georgia.mvec"), 21, LS50::TColor(1, 1, 1, 1)));
      EXPECT_EQ(1, caption->GetLineCount()) << (*it)[1] << ": \"" << name.c_str() << "\"";
      ++scenes;
    }
  }
  EXPECT_GT(scenes, 5);
  LS50::TFile::ClearResourceMap();
  LS50::TFile::SetAssetsFolder(LS50::str("assets"));
  if (oldFolder && chdir(oldFolder) != 0) ADD_FAILURE();
  free(oldFolder);
}

}  // namespace
