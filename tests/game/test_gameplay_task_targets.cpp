// Tasks and launcher actions of a game in progress on what the real chapter
// holds: an item in the bag as a task's target, a scene picture's movie
// stopped by script, a picture's layer and show state set from a script (and
// kept by the saved game), and a movie window script opened inside the
// letterbox.
#include <tinyxml.h>

#include <fstream>
#include <iterator>

#include "gamewindow_bed.h"
#include "message_recorder.h"
#include "gui/gui.h"
#include "gui/wide_fx_panel.h"
#include "gui/wide_fx_task.h"
#include "core/files/file.h"
#include "scene/chapter.h"
#include "scene/fx_scene.h"
#include "scene/pic.h"
#include "render/sprite.h"
#include "tasks/task_manager.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {

// The generated demo movie, copied into the test's assets.
std::string DemoMovie() {
  std::ifstream in(std::string(QM_ASSETS_DIR) + "/movies/demo.ogv", std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

const char kScene[] =
    "<scene name='a'><pics>"
    "<pic name='lamp' texture='lamp.tex' x='10' y='20' layer='1'/>"
    "<pic name='tv' type='video' file='demo.ogv' play='1' loop='1' layer='2'/>"
    "</pics><objects><green_objects>"
    "<green_object name='bell' inv_name='bell' inv_text='bell' inv_texture='bell.tex'/>"
    "</green_objects></objects></scene>";

struct TTargetsBed : TGameBed {
  TTargetsBed()
      : TGameBed({{"ch/a.xml", kScene}, {"ch/b.xml", "<scene name='b'/>"}, {"movies/demo.ogv", DemoMovie()}},
                 ChapterOfTwoScenes()) {
    chapter = window->GetChapter();
  }
  TPic* Pic(const char* name) { return chapter->FindPic(name); }
  int Running(const char* type) {
    int count = 0;
    for (const auto& entry : window->GetTaskManager()->GetTasks()) count += entry.second->mTypeName == str(type);
    return count;
  }
  TWide_FX_Task* Letterbox() {
    for (const auto& entry : window->GetTaskManager()->GetTasks())
      if (entry.second->mTypeName == str("Wide_FX")) return static_cast<TWide_FX_Task*>(entry.second);
    return nullptr;
  }
  TChapter* chapter;
};

TEST(GameplayTaskTargets, ATaskAimedAtAnItemInTheBagAnimatesItsPicture) {
  TTargetsBed bed;
  TGui* gui = bed.window->GetGui();
  ASSERT_NE(nullptr, gui);
  bed.RunGame("AddItemToInventory('bell')");
  LS50::TSpritePtr item = gui->GetInventorySprite("bell");
  ASSERT_TRUE(item) << "the chapter registers its green objects in the bag";
  item->mSpec.alpha = 1;
  bed.RunGame("SpriteAlpha({type = 'sprite', parent = 'inv', name = 'bell', dest = 0.25, dur = 0.5}, false)"
              " SpriteSetXY({parent = 'inv', name = 'bell', x = 70, y = 80})");
  EXPECT_FLOAT_EQ(70, item->mSpec.matrix(2, 0));
  bed.Run(800);
  EXPECT_FLOAT_EQ(0.25f, item->mSpec.alpha);
  EXPECT_EQ(0, bed.Running("SpriteAlpha"));
  // An item that is not in the bag's list gives the task a picture of its own.
  bed.RunGame("SpriteAlpha({parent = 'inv', name = 'nothing', dest = 0, dur = 0.1}, false)");
  bed.Run(300);
  EXPECT_EQ(0, bed.Running("SpriteAlpha"));
}

TEST(GameplayTaskTargets, StopVideoEndsAScenePicturesMovieUntilItIsReplayed) {
  TTargetsBed bed;
  TPic* tv = bed.Pic("tv");
  ASSERT_NE(nullptr, tv);
  ASSERT_TRUE(tv->HasMovie());
  bed.Run(500);
  ASSERT_EQ(TPic::kPlaying, tv->GetMovieState());
  ASSERT_TRUE(tv->PeekSprite()->GetTexture()) << "the demo movie is missing";
  bed.RunGame("StopVideo('nothing') StopVideo('lamp')");  // no movie there: nothing happens
  EXPECT_TRUE(bed.Pic("lamp")->PeekSprite()->IsVisible());
  EXPECT_EQ(TPic::kPlaying, tv->GetMovieState());
  bed.RunGame("StopVideo('tv')");
  EXPECT_EQ(TPic::kEnded, tv->GetMovieState());
  EXPECT_FALSE(tv->PeekSprite()->GetTexture());
  bed.Run(500);
  EXPECT_EQ(TPic::kEnded, tv->GetMovieState()) << "a stopped movie stays stopped";
  EXPECT_FALSE(tv->PeekSprite()->GetTexture());
  tv->Replay();
  EXPECT_EQ(TPic::kPlaying, tv->GetMovieState());
  EXPECT_FLOAT_EQ(0, tv->mMovieTime) << "played again from its start";
  EXPECT_TRUE(tv->PeekSprite()->GetTexture());
}

TEST(GameplayTaskTargets, SpriteParamsSetsThePicturesLayerAndShowStateForTheSavedGame) {
  TTargetsBed bed;
  TPic* lamp = bed.Pic("lamp");
  ASSERT_NE(nullptr, lamp);
  lamp->ClearChanged();
  bed.RunGame("SpriteParams({name = 'lamp', x = 30, visible = 0})");
  EXPECT_FALSE(lamp->PeekSprite()->IsVisible());
  EXPECT_FLOAT_EQ(30, lamp->PeekSprite()->mSpec.matrix(2, 0));
  ASSERT_TRUE(lamp->IsChanged()) << "a hidden picture goes into the saved game";
  std::unique_ptr<TiXmlElement> saved(lamp->Save(nullptr));
  ASSERT_NE(nullptr, saved);
  const TiXmlElement* sprite = saved->FirstChildElement("sprite");
  ASSERT_NE(nullptr, sprite);
  EXPECT_STREQ("0", sprite->Attribute("visible"));
  EXPECT_STREQ("1", sprite->Attribute("layer"));
  // The layer follows the target sprite; "visible" 1 shows the picture again,
  // and without "visible" the show state stays.
  lamp->PeekSprite()->SetLayer(4, false);
  bed.RunGame("SpriteParams({name = 'lamp', visible = 1})");
  EXPECT_TRUE(lamp->PeekSprite()->IsVisible());
  EXPECT_EQ(4, lamp->PeekSprite()->GetLayer());
  bed.RunGame("SpriteParams({name = 'lamp', alpha = 0.5})");
  EXPECT_TRUE(lamp->PeekSprite()->IsVisible());
  saved.reset(lamp->Save(nullptr));
  EXPECT_STREQ("4", saved->FirstChildElement("sprite")->Attribute("layer"));
}

TEST(GameplayTaskTargets, SpritePlayIsKeptByThePictureForTheSavedGame) {
  TGameBed bed({{"ch/a.xml", "<scene name='a'><pics><pic name='flame' ani='1' play='main'/></pics></scene>"},
                {"ch/b.xml", "<scene name='b'/>"}},
               ChapterOfTwoScenes());
  TPic* flame = bed.window->GetChapter()->FindPic("flame");
  ASSERT_NE(nullptr, flame);
  ASSERT_TRUE(flame->IsAnimated());
  bed.RunGame("SpritePlay({name = 'flame', play = 'flicker'}) SpritePlay({parent = 'gui', name = 'flame'})");
  std::unique_ptr<TiXmlElement> saved(flame->Save(nullptr));
  ASSERT_NE(nullptr, saved);
  ASSERT_NE(nullptr, saved->FirstChildElement("anime"));
  EXPECT_STREQ("flicker", saved->FirstChildElement("anime")->Attribute("lastplayedfunction"));
}

// The note's picture goes to the script with its middle and the fields the
// caller gave, as text or as numbers; no offsets give 600 and 300.
TEST(GameplayTaskTargets, NoteClickedHandsThePictureAndItsFieldsToTheScript) {
  TTargetsBed bed;
  TMessageRecorder recorder(bed.manager);
  const struct {
    const char* call;
    int dx, dy;
    const char* text;
  } cases[] = {{"NoteClicked({name = 'lamp', x = 40, y = 7, text = 3})", 40, 7, "3"},
               {"NoteClicked({name = 'lamp', x = '12', y = 'up', text = 'note_a'})", 12, 0, "note_a"},
               {"NoteClicked({name = 'lamp'})", 600, 300, ""}};
  for (const auto& c : cases) {
    recorder.Take();
    bed.RunGame(c.call);
    std::vector<TPosted> posted;
    for (const TPosted& p : recorder.Take())
      if (p.scriptName == "NoteClicked") posted.push_back(p);
    ASSERT_EQ(1u, posted.size()) << c.call;
    ASSERT_TRUE(posted[0].params) << c.call;
    EXPECT_EQ(str("NoteClicked"), posted[0].scriptName);
    EXPECT_EQ(c.dx, posted[0].params->GetInt("dx", -1)) << c.call;
    EXPECT_EQ(c.dy, posted[0].params->GetInt("dy", -1)) << c.call;
    EXPECT_EQ(str("lamp.tex"), posted[0].params->GetStr("texture")) << c.call;
    EXPECT_EQ(str(c.text), posted[0].params->GetStr("text")) << c.call;
  }
}

// A scene's FX layer keeps sprites and particle systems apart: a task aimed
// at a "sprite" finds only the sprites, at a "particle" only the particles.
TEST(GameplayTaskTargets, FxSceneTargetsAreSpritesOrParticlesByTheirType) {
  TTargetsBed bed;
  static const char kQuiet[] = "rate = 1; colour = 'none'; function Update(s) end";
  LS50::TFile::RegisterMemoryFile("fx/quiet.lua", kQuiet, sizeof kQuiet - 1);
  TFXScene* fx = bed.chapter->FindFxScene("a", str());
  ASSERT_NE(nullptr, fx);
  ASSERT_TRUE(fx->CreateParticle("dust", "fx/quiet.lua", 1, 2, 0, true));
  ASSERT_TRUE(fx->CreateSprite("glint", "lamp.tex", 1, 2, 1, 0, false, true));
  const struct {
    const char *type, *name;
    bool found;
  } cases[] = {{"sprite", "glint", true}, {"sprite", "dust", false}, {"particle", "dust", true}, {"particle", "glint", false}};
  for (const auto& c : cases) {
    TLuaTableWrapper params;
    params.SetStr("type", c.type);
    params.SetStr("parent", "fxscene");
    params.SetStr("scene", "a");
    params.SetStr("name", c.name);
    EXPECT_EQ(c.found, bool(bed.window->GetTaskManager()->ResolveSprite(&params))) << c.type << " " << c.name;
  }
}

TEST(GameplayTaskTargets, PlayMovieOpensItsWindowInsideTheLetterboxAndLastsWhileItIsOpen) {
  TTargetsBed bed;
  bed.script->DoLuaString("gModal = '' function ReadFile(name) gModal = name end function DoFitToChildren() end");
  bed.RunGame("PlayMovie({file = 'scripts/film.lua'}, false)");
  TWide_FX_Task* letterbox = bed.Letterbox();
  ASSERT_NE(nullptr, letterbox) << "the letterbox comes with the movie";
  ASSERT_NE(nullptr, letterbox->GetPanel());
  bed.Run(1000);
  EXPECT_EQ(str(""), bed.script->GetGlobalString("gModal"));
  EXPECT_TRUE(letterbox->GetPanel()->IsUp());
  bed.Run(300);
  EXPECT_EQ(str("scripts/film.lua"), bed.script->GetGlobalString("gModal"));
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  ASSERT_NE(nullptr, manager->GetTopModal());
  EXPECT_EQ(str("scripts/film.lua"), manager->GetTopModal()->GetName()) << "the movie's own window";
  bed.Run(3000);
  EXPECT_EQ(1, bed.Running("PlayMovie")) << "a script waiting on the movie waits while it shows";
  // Once the window has closed the task ends, and the letterbox, asked to
  // go when the window opened, slides out and its task ends.
  manager->DoPopModal(manager->GetTopModal()->GetHexId());
  bed.Run(3000);
  EXPECT_EQ(0, bed.Running("PlayMovie"));
  EXPECT_EQ(0, bed.Running("Wide_FX"));
}

}  // namespace
