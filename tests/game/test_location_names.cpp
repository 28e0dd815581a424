// Every scene of the demo's chapters names its room in the location
// caption on one line: the caption's box holds one line of its font, and a
// second line would be cut off above and below.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/files/file.h"
#include "core/files/string_table.h"
#include "ui/text_graphic.h"

namespace {

namespace fs = std::filesystem;

// Every <scene> element below `node`, wherever a chapter file nests it.
template <typename Visit>
void ForEachScene(const TiXmlNode* node, const Visit& visit) {
  for (const TiXmlElement* child = node->FirstChildElement(); child; child = child->NextSiblingElement()) {
    if (child->ValueStr() == "scene") visit(*child);
    ForEachScene(child, visit);
  }
}

TEST(LocationNames, EverySceneNameFitsTheCaptionOnOneLine) {
  LS50::TFile::ClearResourceMap();
  LS50::TFile::SetAssetsFolder(LS50::str(QM_ASSETS_DIR));
  LS50::TFile::BuildResourceMap();
  char* oldFolder = getcwd(nullptr, 0);
  ASSERT_EQ(0, chdir(QM_ASSETS_DIR));
  LS50::TStringTable strings;
  ASSERT_TRUE(strings.Load(LS50::str("strings.xml")));
  int scenes = 0;
  for (const auto& entry : fs::recursive_directory_iterator("chapters")) {
    if (entry.path().extension() != ".xml") continue;
    TiXmlDocument doc;
    ASSERT_TRUE(doc.LoadFile(entry.path().string().c_str())) << entry.path();
    ForEachScene(&doc, [&](const TiXmlElement& scene) {
      const char* key = scene.Attribute("text");
      if (!key) return;
      const LS50::str name = strings.GetString(LS50::str(key));
      // The caption's layout: 160 by 28, centred, the serif font at 21.
      std::unique_ptr<LS50::TTextGraphic> caption(LS50::TTextGraphic::Create(
          name, 160, 28, 5, LS50::str("fonts/georgia.mvec"), 21, LS50::TColor(1, 1, 1, 1)));
      EXPECT_EQ(1, caption->GetLineCount()) << scene.Attribute("name") << ": \"" << name.c_str() << "\"";
      ++scenes;
    });
  }
  EXPECT_GT(scenes, 5);
  LS50::TFile::ClearResourceMap();
  LS50::TFile::SetAssetsFolder(LS50::str("assets"));
  if (oldFolder && chdir(oldFolder) != 0) ADD_FAILURE();
  free(oldFolder);
}

}  // namespace
