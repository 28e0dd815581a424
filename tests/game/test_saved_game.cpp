// The gameplay window's saved game: the document and its order, where it is
// stored and copied, clearing it, and the fresh start a broken save gives.
#include <tinyxml.h>

#include "app/settings.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "game/gamewindow_bed.h"
#include "play/block_system.h"
#include "play/game_map_reader.h"
#include "play/lua_table_wrapper.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

struct TSavedGameBed {
  TSavedGameBed() {
    element.mName = "chapter1";
    bed.reset(new TGameBed({}, &element));
    LS50::TPlatform::SetSetting("encryptionkey", "OmbreluneRvq");
    TSettings::Create();
    TSettings::Instance()->CreateNewUser("Ann");
  }
  ~TSavedGameBed() {
    bed.reset();
    TSettings::Destroy();
  }
  LS50::TPrefsDB* Prefs() { return TSettings::Instance()->GetPrefs(); }
  tElement element;
  std::unique_ptr<TGameBed> bed;
};

TEST(SavedGame, DocumentOrderStorageAndCopy) {
  TSavedGameBed saved;
  TGamewindow* window = saved.bed->window;
  window->Save();
  const str stored = saved.Prefs()->GetStr("save.chapter1", "", 0);
  TiXmlDocument document;
  document.Parse(stored.c_str());
  const TiXmlElement* root = document.FirstChildElement("Gamewindow");
  ASSERT_NE(nullptr, root);
  std::vector<std::string> children;
  for (const TiXmlElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement())
    children.push_back(child->Value());
  const std::vector<std::string> order = {"TaskManager", "ScriptManager", "Chapter", "blocksystem",
                                          "Gui",         "AmbientSystem", "SoundSystem"};
  EXPECT_EQ(order, children);
  EXPECT_EQ(str("chapter1"), saved.Prefs()->GetStr("savedlevel", "", 0));
  EXPECT_EQ(std::string(stored.c_str()), saved.bed->folders.ReadNative("user/savedgame.xml"));
  EXPECT_TRUE(TSettings::VerifySignature());
  // Clearing leaves "no", which restores nothing.
  saved.Prefs()->SetInt("gamemode_is_chosen", 1, 0, true);
  window->ClearSave();
  EXPECT_EQ(str("no"), saved.Prefs()->GetStr("save.chapter1", "", 0));
  EXPECT_EQ(0, saved.Prefs()->GetInt("gamemode_is_chosen", -1, 0));
  std::unique_ptr<TiXmlDocument> cleared(window->ReadSaveDocument());
  ASSERT_NE(nullptr, cleared);
  EXPECT_EQ(nullptr, cleared->FirstChildElement("Gamewindow"));
}

TEST(SavedGame, BrokenSavesStartTheChapterAfresh) {
  const struct {
    const char* name;
    const char* text;
  } cases[] = {
      {"not xml", "<Gamewindow><Chapter"},
      {"cleared", "no"},
      {"names no scene", "<Gamewindow><Chapter name='chapter1' currentscene='gone' level_count='0'/></Gamewindow>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TSavedGameBed saved;
    saved.Prefs()->SetStr("save.chapter1", c.text, 0, true);
    TGamewindow* window = saved.bed->window;
    EXPECT_FALSE(window->RestoreOrStartNew());
    // The player's profile and the stored text are kept.
    EXPECT_EQ(str(c.text), saved.Prefs()->GetStr("save.chapter1", "", 0));
    EXPECT_EQ(1, TSettings::Instance()->GetNumUsers());
  }
}

// The AutoSave task saves while it is launched, so the game it saves holds
// every block but not the task itself; the blocks come back on a load.
TEST(SavedGame, AutoSaveKeepsTheBlocksAndLeavesItselfOut) {
  TSavedGameBed saved;
  TGamewindow* window = saved.bed->window;
  TBlockSystem* blocks = window->GetBlockSystem();
  blocks->AddBlock("kComicRunning");
  blocks->AddBlock(kPauseMenu, 2);
  window->GetTaskManager()->LaunchTaskWithParams("AutoSave", new TLuaTableWrapper, false);
  const str stored = saved.Prefs()->GetStr("save.chapter1", "", 0);
  EXPECT_EQ(std::string::npos, std::string(stored.c_str()).find("AutoSave"));
  TiXmlDocument document;
  document.Parse(stored.c_str());
  TiXmlElement* root = document.FirstChildElement("Gamewindow");
  ASSERT_NE(nullptr, root);
  blocks->RemoveBlock("kComicRunning");
  blocks->RemoveBlock(kPauseMenu, 2);
  window->LoadGame(&saved.element, root);
  EXPECT_EQ(1, window->GetBlockSystem()->GetBlockCount("kComicRunning"));
  EXPECT_EQ(2, window->GetBlockSystem()->GetBlockCount(kPauseMenu));
}

}  // namespace
