// The gameplay window's saved game: the document and its order, where it is
// stored and copied, clearing it, and the fresh start a broken save gives.
#include <tinyxml.h>

#include "scene/fx_sprite.h"
#include "base/settings.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "scene/fx_scene.h"
#include "scene/fx_screen.h"
#include "game/gamewindow_bed.h"
#include "base/block_system.h"
#include "base/xml_attributes.h"
#include "base/game_map_reader.h"
#include "base/lua_table_wrapper.h"
#include "render/sprite.h"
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

// A saved game the preferences did not take is not reported saved, even
// when the commit after it succeeds, by the game window or by the autosave:
// here the stored current player names no profile, so the value is refused.
TEST(SavedGame, AValueThePreferencesRefusedIsNotReportedSaved) {
  TSavedGameBed saved;
  TGamewindow* window = saved.bed->window;
  window->Save();
  const str before = saved.Prefs()->GetStr("save.chapter1", "", 0);
  ASSERT_TRUE(saved.Prefs()->SetInt("curuser", 3, LS50::TPrefsDB::kGlobal, true));
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(StoreSavedGame("save.chapter1", "<Gamewindow/>"));
  EXPECT_FALSE(window->Save());
  window->GetTaskManager()->LaunchTaskWithParams("AutoSave", new TLuaTableWrapper, false);
  const std::string log = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("Gamewindow: the game could not be saved (save.chapter1, ")) << log;
  EXPECT_EQ(std::string::npos, log.find("Gamewindow: saved save.chapter1")) << log;
  EXPECT_NE(std::string::npos, log.find("AutoSave:Saving Game...")) << log;
  EXPECT_EQ(std::string::npos, log.find("AutoSave:Save Successful")) << log;
  EXPECT_NE(std::string::npos, log.find("AutoSave:Save Failed")) << log;
  EXPECT_EQ(before, saved.Prefs()->GetStr("save.chapter1", "", 0));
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
// every block but not the task itself; the blocks that the loading window
// knows come back on a load.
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
  // A new gameplay window knows no reason yet: the game it loads holds none.
  saved.bed.reset(new TGameBed({}, &saved.element));
  saved.bed->window->LoadGame(&saved.element, root);
  EXPECT_FALSE(saved.bed->window->GetBlockSystem()->IsBlocked("kComicRunning"));
  EXPECT_FALSE(saved.bed->window->GetBlockSystem()->IsBlocked(kPauseMenu));
}

// Numbers a save may hold anything in: counts that are later incremented
// stay far from int's end, and no read value is infinite or not a number.
TEST(SavedGame, SavedNumbersAreBoundedWhenRead) {
  const struct {
    const char* amount;
    int count;
  } blocks[] = {{"2147483647", kSavedCountLimit}, {"99999999999999", kSavedCountLimit}, {"-3", 0}, {"nan", 0}, {"4", 4}};
  for (const auto& c : blocks) {
    SCOPED_TRACE(c.amount);
    TiXmlDocument document;
    document.Parse((std::string("<blocksystem><block name=\"k\" amount=\"") + c.amount + "\"/></blocksystem>").c_str());
    TBlockSystem system;
    system.AddBlock("k", 0);  // only a known reason takes its saved amount
    system.Load(document.RootElement());
    EXPECT_EQ(c.count, system.GetBlockCount("k"));
    system.AddBlock("k");
    EXPECT_EQ(c.count + 1, system.GetBlockCount("k"));
  }
  TiXmlElement numbers("n");
  for (const char* text : {"nan", "-nan", "inf", "-inf", "1e999"}) {
    numbers.SetAttribute("v", text);
    EXPECT_EQ(0.0f, XmlFloat(&numbers, "v")) << text;
  }
  numbers.SetAttribute("v", "-99999999999");
  EXPECT_EQ(-kSavedCoordinateLimit, XmlIntWithin(&numbers, "v", -kSavedCoordinateLimit, kSavedCoordinateLimit));
}

// No save writes the FX screens, but a document that has their children
// restores them: "fxgs" over the game screen, "fxgui" over the display.
TEST(SavedGame, FxScreensReadTheirChildrenWhenTheDocumentHasThem) {
  TSavedGameBed saved;
  TGamewindow* window = saved.bed->window;
  window->Save();
  TiXmlDocument document;
  document.Parse(saved.Prefs()->GetStr("save.chapter1", "", 0).c_str());
  TiXmlElement* root = document.FirstChildElement("Gamewindow");
  ASSERT_NE(nullptr, root);
  EXPECT_EQ(nullptr, root->FirstChildElement("fxgs"));
  TFXScene game(nullptr, LS50::TSprite::Create(0, LS50::TTexturePtr()));
  game.CreateSprite("glow", "tex", 120, 80, 0.5f, 3, false, true);
  static const char kEffect[] = "rate = 1; colour = 'none'; function Update(s) end";
  LS50::TFile::RegisterMemoryFile("fx/saved_sparks.lua", kEffect, sizeof kEffect - 1);
  game.CreateParticle("sparks", "fx/saved_sparks.lua", 40, 50, 1, true);
  TiXmlElement* fxgs = game.Save(nullptr);
  fxgs->SetValue("fxgs");
  root->LinkEndChild(fxgs);
  TFXScene gui(nullptr, LS50::TSprite::Create(0, LS50::TTexturePtr()));
  gui.CreateText("note", "Hello", "", 12, 5, 6, 1.0f, 2, true, LS50::TColor(1, 1, 1, 1));
  TiXmlElement* fxgui = gui.Save(nullptr);
  fxgui->SetValue("fxgui");
  root->LinkEndChild(fxgui);
  window->LoadGame(&saved.element, root);
  TFX_Screen* screen = window->GetFxGameScreen();
  ASSERT_NE(nullptr, screen);
  EXPECT_EQ(2u, screen->GetCount());
  LS50::TSpritePtr glow = screen->GetSprite("glow");
  ASSERT_TRUE(glow);
  EXPECT_FLOAT_EQ(120.0f, glow->mSpec.matrix.row[2].x);
  EXPECT_FLOAT_EQ(0.5f, glow->mSpec.alpha);
  ASSERT_TRUE(screen->GetParticle("sparks"));
  EXPECT_FLOAT_EQ(50.0f, screen->GetParticle("sparks")->mSpec.matrix.row[2].y);
  ASSERT_NE(nullptr, window->GetFxGui());
  EXPECT_EQ(1u, window->GetFxGui()->GetCount());
  EXPECT_TRUE(window->GetFxGui()->GetSprite("note"));
  EXPECT_FALSE(window->GetFxGui()->GetSprite("glow"));
}

}  // namespace
