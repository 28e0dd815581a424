// The chapter of a running gameplay window over a small description of two
// scenes: the switch protocol, lookups by name, saving and restoring, and
// the scene transition and scale tasks that drive it.
#include "tasks/camera_task.h"
#include "tasks/clouds_task.h"
#include "gui/scene_fade_tasks.h"
#include <tinyxml.h>

#include <cmath>
#include <memory>

#include "game/gamewindow_bed.h"
#include "game/message_recorder.h"
#include "render/texture.h"
#include "core/files/file.h"
#include "core/script/script.h"
#include "scene/fx_scene.h"
#include "scene/fx_sprite.h"
#include "scene/fx_screen.h"
#include "cutscenes/message_task.h"
#include "scene/model_node.h"
#include "gui/card.h"
#include "scene/card_def.h"
#include "gui/card_deck.h"
#include "gui/clue_hud.h"
#include "gui/clue_system.h"
#include "scene/card_listener.h"
#include "gui/gui.h"
#include "gui/gui_note.h"
#include "gui/room_list.h"
#include "base/block_system.h"
#include "scene/click_zone.h"
#include "scene/game_screen.h"
#include "scene/chapter.h"
#include "scene/chapter_display.h"
#include "scene/hint_db.h"
#include "scene/shine_db.h"
#include "gui/hint_system.h"
#include "gui/shine_system.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "scene/scene_object.h"
#include "base/lua_table_wrapper.h"
#include "tasks/task_base.h"
#include "tasks/camera_task.h"
#include "tasks/clouds_task.h"
#include "gui/scene_fade_tasks.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

// Scene "a" starts loaded; "b" is loaded on demand. Both hold a lamp and a
// door; "a" also has a key for the inventory.
const char kSceneA[] =
    "<scene name='a'><objects>"
    "<gray_objects><gray_object name='lamp' list_name='lamp'/></gray_objects>"
    "<green_objects><green_object name='key' inv_name='inv_key'/></green_objects>"
    "<scripted_objects><scripted_object name='door'><states first='shut'><state name='shut'/><state name='open'/>"
    "</states></scripted_object></scripted_objects></objects></scene>";
const char kSceneB[] =
    "<scene name='b'><models><model name='ship' x='300' y='200' z='4.5' visible='1'/></models><objects>"
    "<gray_objects><gray_object name='lamp' list_name='lamp'/></gray_objects>"
    "<scripted_objects><scripted_object name='door'><states first='shut'><state name='shut'/><state name='open'/>"
    "</states></scripted_object></scripted_objects></objects></scene>";

struct TChapterBed : TGameBed {
  TChapterBed() : TGameBed({{"ch/a.xml", kSceneA}, {"ch/b.xml", kSceneB}}, ChapterOfTwoScenes()) {
    chapter = window->GetChapter();
  }
  TTask_base* Launch(const char* type, TLuaTableWrapper* params) {
    return window->GetTaskManager()->LaunchTaskWithParams(type, params, false);
  }
  bool Running(unsigned id) { return window->GetTaskManager()->FindTask(id) != nullptr; }
  TChapter* chapter;
};

TLuaTableWrapper* Params(std::initializer_list<std::pair<const char*, double>> numbers, const char* scene = nullptr) {
  auto* params = new TLuaTableWrapper;
  for (const auto& n : numbers) params->SetReal(n.first, n.second);
  if (scene) params->SetStr("scene", scene);
  return params;
}

TEST(Chapter, StartsAtItsFirstLoadedSceneAndTellsWhereThePlayerIs) {
  TChapterBed bed;
  ASSERT_EQ(1u, bed.chapter->GetScenes().size());
  EXPECT_EQ(str("a"), bed.chapter->GetCurrentSceneName());
  EXPECT_EQ(str("a"), bed.chapter->GetStartScene());
  // "player.location" arrives with the posted message, on the next update.
  EXPECT_EQ(str(""), bed.chapter->GetGlobalState("player.location", ""));
  bed.Run(13);
  EXPECT_EQ(str("a"), bed.chapter->GetGlobalState("player.location", ""));
  // A name no scene has: the current scene stays.
  bed.chapter->SetScene("nowhere");
  EXPECT_EQ(str("a"), bed.chapter->GetCurrentSceneName());
  // Tasks store their answers through the task host (the tutorial switch).
  static_cast<TTaskSceneHost*>(bed.chapter)->SetGlobalState("istutorialenable", "false");
  EXPECT_EQ(str("false"), bed.chapter->GetGlobalState("istutorialenable", "true"));
  // The debugging toggle works on the scene's front layer: 0, 2, back to 0;
  // the background's layer keeps its blending.
  const LS50::TSpritePtr& front = bed.chapter->GetCurrentScene()->GetFrontLayer();
  const LS50::TSpritePtr& back = bed.chapter->GetCurrentScene()->GetBackLayer();
  for (int expected : {2, 0}) {
    bed.chapter->ShowMeTheMoney();
    EXPECT_EQ(expected, front->mSpec.blendMode);
    EXPECT_EQ(0, back->mSpec.blendMode);
  }
}

TEST(Chapter, SwitchesThroughAnIncomingSceneAndFindsObjectsCurrentFirst) {
  TChapterBed bed;
  TChapter* c = bed.chapter;
  EXPECT_TRUE(c->LoadScene("b", "a"));
  TScene* a = c->FindScene("a");
  TScene* b = c->FindScene("b");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(str("a"), b->mParentScene);
  EXPECT_EQ(a->FindObject("lamp"), c->FindObject("lamp"));
  c->SetNewScene("b");
  c->DrawCurrentOnTop();
  EXPECT_EQ(b, c->GetNewScene());
  EXPECT_EQ(a, c->GetTopScene());
  c->NewToCurrent();
  EXPECT_EQ(b, c->GetCurrentScene());
  EXPECT_EQ(nullptr, c->GetNewScene());
  EXPECT_EQ(nullptr, c->GetTopScene());
  // The current scene's lamp wins although "a" was loaded first.
  EXPECT_EQ(b->FindObject("lamp"), c->FindObject("lamp"));
  EXPECT_EQ(str("inv_key"), c->GetGreenObjectInventoryName("key"));
  EXPECT_EQ(str("_error"), c->GetGreenObjectInventoryName("lamp"));
  EXPECT_EQ(str("_error"), c->GetGreenObjectInventoryName("nothing"));
  // SetState stops at the first scene (in load order) that has the object.
  c->SetStateSilent("door", "open");
  EXPECT_FALSE(c->ZoomForceOpen("no_zoom"));
  // The scene on screen is not unloaded; another one is.
  EXPECT_EQ(0, c->UnloadScene("b", false));
  EXPECT_TRUE(c->HasScene("b"));
  EXPECT_EQ(0, c->UnloadScene("a", false));
  EXPECT_FALSE(c->HasScene("a"));
  // NewToCurrent without an incoming scene keeps the current one.
  c->NewToCurrent();
  EXPECT_EQ(b, c->GetCurrentScene());
}

TEST(Chapter, SavedLoadedScenesAreRestoredAndTheirCountRangeChecked) {
  TChapterBed bed;
  bed.chapter->LoadScene("b", "a");
  bed.chapter->SetGlobalState("g.box", "open");
  TiXmlElement root("Gamewindow");
  TiXmlElement* saved = bed.chapter->Save(&root);
  EXPECT_STREQ("2", saved->Attribute("level_count"));
  EXPECT_STREQ("b", saved->Attribute("loadedscene1"));
  for (const char* count : {"2", "7", "-3"}) {
    SCOPED_TRACE(count);
    saved->SetAttribute("level_count", count);
    TChapter restored(bed.modal);
    restored.Load("ch", ChapterOfTwoScenes()->mLevels, &root);
    EXPECT_EQ(2u, restored.GetScenes().size());
    EXPECT_EQ(str("a"), restored.GetCurrentSceneName());
    EXPECT_EQ(str("open"), restored.GetGlobalState("g.box", ""));
  }
  saved->SetAttribute("level_count", "1");
  TChapter one(bed.modal);
  one.Load("ch", ChapterOfTwoScenes()->mLevels, &root);
  EXPECT_EQ(1u, one.GetScenes().size());
}

TEST(SceneTransition, ZoomsIntoTheDestinationHoldingTheSceneChangeBlock) {
  TChapterBed bed;
  TBlockSystem* blocks = bed.window->GetBlockSystem();
  // Given as an array: scene, duration, centre.
  auto* params = new TLuaTableWrapper;
  params->SetStr("1", "b");
  params->SetReal("2", 1.0);
  params->SetReal("3", 500);
  params->SetReal("4", 300);
  const unsigned id = bed.Launch("ScaleAndAlphaSetScene", params)->mTaskId;
  EXPECT_TRUE(bed.chapter->HasScene("b"));  // loaded at the start
  bed.Run(500);
  EXPECT_TRUE(bed.Running(id));
  EXPECT_EQ(1, blocks->GetBlockCount(kSceneChanging));
  EXPECT_EQ(str("b"), bed.chapter->GetNewScene()->mName);
  EXPECT_FALSE(bed.window->GetGameScreen()->IsActive());
  bed.Run(800);
  EXPECT_FALSE(bed.Running(id));
  EXPECT_EQ(str("b"), bed.chapter->GetCurrentSceneName());
  EXPECT_EQ(0, blocks->GetBlockCount(kSceneChanging));
  EXPECT_TRUE(bed.window->GetGameScreen()->IsActive());
  EXPECT_EQ(nullptr, bed.chapter->GetTopScene());
  EXPECT_EQ(nullptr, bed.chapter->FindScene("b")->GetScalePivot().get());
  // To the scene already current: at once, without the block.
  const unsigned same = bed.Launch("ScaleAndAlphaSetScene", Params({}, "b"))->mTaskId;
  bed.Run(13);
  EXPECT_FALSE(bed.Running(same));
  EXPECT_EQ(0, blocks->GetBlockCount(kSceneChanging));
}

TEST(SceneTransition, ZoomUnderTheFaderAndSceneScaleEndAsTold) {
  TChapterBed bed;
  const unsigned zoom = bed.Launch("ScaleAndMoveScene", Params({{"dur", 0.5}, {"scale_value", 2}}))->mTaskId;
  bed.Run(800);
  EXPECT_FALSE(bed.Running(zoom));
  TScene* a = bed.chapter->GetCurrentScene();
  EXPECT_FLOAT_EQ(0.0f, a->GetBackLayer()->mSpec.alpha);  // left hidden for the script
  EXPECT_EQ(0, bed.window->GetBlockSystem()->GetBlockCount(kSceneChanging));
  // Equal start and destination: ends on its first frame, leaving the pivot.
  const unsigned still = bed.Launch("SceneScale", Params({{"startscale", 1.5}, {"dest", 1.5}}))->mTaskId;
  bed.Run(13);
  EXPECT_FALSE(bed.Running(still));
  EXPECT_NE(nullptr, a->GetScalePivot().get());
  const unsigned scale = bed.Launch("SceneScale", Params({{"dest", 2}, {"dur", 0.2}}))->mTaskId;
  bed.Run(400);
  EXPECT_FALSE(bed.Running(scale));
  EXPECT_FLOAT_EQ(2.0f, a->GetScalePivot()->mSpec.matrix.row[0].x);
}

TEST(SceneTransition, WithoutACurrentSceneItSetsTheDestinationAtOnce) {
  TGameBed bed;  // a chapter without scenes
  TTask_base* task = bed.window->GetTaskManager()->LaunchTaskWithParams("ScaleAndAlphaSetScene",
                                                                        Params({}, "nowhere"), false);
  const unsigned id = task->mTaskId;
  bed.Run(26);
  EXPECT_EQ(nullptr, bed.window->GetTaskManager()->FindTask(id));
  EXPECT_EQ(0, bed.window->GetBlockSystem()->GetBlockCount(kSceneChanging));
}

TEST(SceneTransition, FadeThroughBlackSwitchesBehindAnOpaqueFader) {
  TChapterBed bed;
  TBlockSystem* blocks = bed.window->GetBlockSystem();
  const LS50::TSpritePtr fader = bed.window->GetFxGameScreen()->GetFader();
  // To black at 4 per second (0.25 s), back at 2 (0.5 s).
  auto* params = Params({{"fade_speed", 2}, {"fadein_speed", 4}});
  params->SetStr("1", "b");
  const unsigned id = bed.Launch("FadeAndSetScene", params)->mTaskId;
  bed.Run(130);
  EXPECT_GT(fader->mSpec.alpha, 0.2f);
  EXPECT_LT(fader->mSpec.alpha, 0.7f);
  EXPECT_EQ(str("a"), bed.chapter->GetCurrentSceneName());
  EXPECT_EQ(1, blocks->GetBlockCount(kSceneChanging));
  EXPECT_FALSE(bed.window->GetGameScreen()->IsActive());
  bed.Run(200);
  EXPECT_EQ(str("b"), bed.chapter->GetCurrentSceneName());
  EXPECT_GT(fader->mSpec.alpha, 0.5f);
  bed.Run(600);
  EXPECT_FALSE(bed.Running(id));
  EXPECT_EQ(0.0f, fader->mSpec.alpha);
  EXPECT_EQ(0, blocks->GetBlockCount(kSceneChanging));
  EXPECT_TRUE(bed.window->GetGameScreen()->IsActive());
}

TEST(SceneTransition, NewSceneAppearsOverTheOldAndTheSceneOnScreenIsNotLaidOverItself) {
  TChapterBed bed;
  TBlockSystem* blocks = bed.window->GetBlockSystem();
  auto* task = static_cast<TNewSceneAlphaAppearTask*>(bed.Launch("NewSceneAlphaAppear", Params({}, "b")));
  const unsigned id = task->mTaskId;
  bed.Run(13 * 9);
  ASSERT_TRUE(bed.Running(id));
  EXPECT_NEAR(2.5f * 0.104f, task->GetAlpha(), 0.04f);
  ASSERT_NE(nullptr, bed.chapter->GetNewScene());
  EXPECT_EQ(str("b"), bed.chapter->GetNewScene()->mName);
  EXPECT_EQ(1, blocks->GetBlockCount(kSceneChanging));
  bed.Run(600);
  EXPECT_FALSE(bed.Running(id));
  EXPECT_EQ(str("b"), bed.chapter->GetCurrentSceneName());
  EXPECT_EQ(0, blocks->GetBlockCount(kSceneChanging));
  testing::internal::CaptureStderr();
  const unsigned same = bed.Launch("NewSceneAlphaAppear", Params({}, "b"))->mTaskId;
  bed.Run(13);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(bed.Running(same));
  EXPECT_EQ(str("b"), bed.chapter->GetCurrentSceneName());
  EXPECT_TRUE(bed.chapter->HasScene("b"));
  EXPECT_NE(std::string::npos, log.find("already on screen")) << log;
}

// Into a hidden-object scene the note is left as it was (only an ordinary
// scene calls it back) and the close button comes up.
TEST(SceneTransition, IntoAHiddenObjectSceneTheNoteStaysAndTheCloseButtonComes) {
  std::string hoScene = kSceneB;
  hoScene.replace(hoScene.find("<scene name='b'>"), 16, "<scene name='b' ho='1'>");
  for (const char* type : {"FadeAndSetScene", "NewSceneAlphaAppear"}) {
    SCOPED_TRACE(type);
    TGameBed bed({{"ch/a.xml", kSceneA}, {"ch/b.xml", hoScene}}, ChapterOfTwoScenes());
    TGui* gui = bed.window->GetGui();
    ASSERT_NE(nullptr, gui->GetNoteCard());
    gui->GetNoteCard()->GetNote();
    const unsigned id = bed.window->GetTaskManager()->LaunchTaskWithParams(type, Params({}, "b"), false)->mTaskId;
    bed.Run(3000);
    EXPECT_EQ(nullptr, bed.window->GetTaskManager()->FindTask(id));
    ASSERT_TRUE(bed.window->GetChapter()->GetCurrentScene()->bHoScene);
    EXPECT_TRUE(gui->GetNoteCard()->IsShown());
    EXPECT_TRUE(gui->IsCloseVisible());
  }
}

TEST(SceneTransition, FadesWithoutACurrentSceneLogOneLineAndEnd) {
  for (const char* type : {"FadeAndSetScene", "NewSceneAlphaAppear"}) {
    TGameBed bed;
    testing::internal::CaptureStderr();
    const unsigned id =
        bed.window->GetTaskManager()->LaunchTaskWithParams(type, Params({}, "nowhere"), false)->mTaskId;
    bed.Run(26);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(nullptr, bed.window->GetTaskManager()->FindTask(id)) << type;
    EXPECT_NE(std::string::npos, log.find("no current scene")) << log;
    EXPECT_EQ(0, bed.window->GetBlockSystem()->GetBlockCount(kSceneChanging));
  }
}

// A transition takes its designed length at any frame rate: its timed part
// runs on the clock and each of its one-frame steps takes one frame of the
// 60 Hz timer it was made for, so that it ends on the first frame at or after
// its end at 60 frames a second, not a slow frame per step later.
TEST(SceneTransition, KeepsItsDesignedLengthAtSlowFrameRates) {
  struct {
    const char* type;
    const char* key;
    double value;
  } const transitions[] = {
      // The zoom, then the switch, a frame's pause and the end.
      {"ScaleAndAlphaSetScene", "dur", 1.2},
      {"ScaleAndAlphaSetScene", "dur", 1.22},
      // The zoom, the scene hidden, the end.
      {"ScaleAndMoveScene", "dur", 0.5},
      // To black, the switch, the wait for pictures, back, the end.
      {"FadeAndSetScene", "fade_speed", 2},
      // The rise, the switch, a frame's pause, the end.
      {"NewSceneAlphaAppear", "alpha_speed", 2.5},
  };
  for (const auto& transition : transitions) {
    double design = 0;  // its length at 60 frames a second
    for (const double frameMs : {1000.0 / 60, 1000.0 / 30, 50.0, 100.0}) {
      SCOPED_TRACE(testing::Message() << transition.type << " " << transition.key << " " << transition.value
                                      << " at " << frameMs << " ms a frame");
      TChapterBed bed;
      const unsigned id = bed.Launch(transition.type, Params({{transition.key, transition.value}}, "b"))->mTaskId;
      // Frames of whole milliseconds that add up to the rate's.
      double now = 0;
      int frames = 0;
      auto frame = [&] {
        const double next = (++frames) * frameMs;
        bed.clock.Advance(static_cast<unsigned>(std::lround(next) - std::lround(now)));
        now = next;
        bed.manager->Update();
      };
      // From its first frame, which raises the block.
      while (bed.window->GetBlockSystem()->GetBlockCount(kSceneChanging) == 0 && frames < 3) frame();
      const double start = now;
      ASSERT_TRUE(bed.Running(id));
      while (bed.Running(id) && frames < 200) frame();
      const double length = now - start;
      if (design == 0) {
        design = length;
        // Its timed part and a few one-frame steps.
        EXPECT_GT(design, 400);
        EXPECT_LT(design, 1400);
      }
      // Float steps may end each timed part (a fade has two) a 60 Hz frame apart.
      EXPECT_GE(length, design - 2 * 1000.0 / 60 - 1);
      EXPECT_LT(length, design + frameMs - 0.5);
      EXPECT_EQ(0, bed.window->GetBlockSystem()->GetBlockCount(kSceneChanging));
      if (std::string(transition.type) != "ScaleAndMoveScene") {
        EXPECT_EQ(str("b"), bed.chapter->GetCurrentSceneName());
        EXPECT_TRUE(bed.window->GetGameScreen()->IsActive());
      }
    }
  }
}

TEST(ModelMove, RunsAlongDepthWrapsPastSixAndKeepsXY) {
  TChapterBed bed;
  bed.chapter->LoadScene("b", "a");
  TSceneModel* ship = bed.chapter->FindModel("ship");
  ASSERT_NE(nullptr, ship);
  EXPECT_EQ(nullptr, bed.chapter->FindModel("boat"));
  // A move without "anim" leaves the animation the model plays.
  ship->PlayAnimation("ship_swim.dae");
  auto* params = Params({{"speed", 2}});
  params->SetStr("name", "ship");
  const unsigned id = bed.Launch("ModelMove", params)->mTaskId;
  EXPECT_EQ(str("ship_swim.dae"), ship->GetAnimation());
  struct {
    int ms;
    float z;
  } const samples[] = {{13, 4.5f}, {13 * 20, 5.02f}, {13 * 37, 5.982f}, {13, -5.0f}, {13 * 77, -2.998f}};
  for (const auto& sample : samples) {
    bed.Run(sample.ms);
    EXPECT_NEAR(sample.z, ship->GetPosition().z, 0.001f) << sample.ms;
  }
  EXPECT_EQ(300.0f, ship->GetPosition().x);
  EXPECT_EQ(200.0f, ship->GetSprite()->mSpec.matrix.row[2].y);
  EXPECT_TRUE(bed.Running(id));
  testing::internal::CaptureStderr();
  auto* unknown = Params({});
  unknown->SetStr("name", "boat");
  const unsigned lost = bed.Launch("ModelMove", unknown)->mTaskId;
  bed.Run(13);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(bed.Running(lost));
  EXPECT_NE(std::string::npos, log.find("no scene model named 'boat'")) << log;
}

TEST(OverlayMessage, SlidesDownRestsAndSlidesUpAndResumesWhereItWas) {
  TChapterBed bed;
  const size_t windows = bed.modal->GetChildren().size();
  auto* params = Params({{"dur", 1}});
  params->SetStr("text", "no_such_label");
  auto* message = static_cast<TMessageTask*>(bed.Launch("Overlay_Message", params));
  const unsigned id = message->mTaskId;
  EXPECT_EQ(str("Not_String.XML_no_such_label"), message->GetMessage());
  EXPECT_EQ(windows + 1, bed.modal->GetChildren().size());
  bed.Run(13);  // the first step takes the time
  bed.Run(13 * 10);
  EXPECT_NEAR(-86 + 300 * 0.13f, message->GetY(), 0.01f);
  EXPECT_NEAR((message->GetY() + 86) / 86, message->GetAlpha(), 0.001f);
  // A saved game taken now slides on from the same place.
  message->SaveProgress();
  {
    TMessageTask copy;
    copy.SetParams(message->GetParams()->Clone());
    copy.Resume();
    EXPECT_FLOAT_EQ(message->GetY(), copy.GetY());
    EXPECT_FALSE(copy.IsResting());
  }
  bed.Run(13 * 13);
  EXPECT_TRUE(message->IsResting());
  EXPECT_EQ(0.0f, message->GetY());
  bed.Run(13 * 77);
  EXPECT_TRUE(message->IsGoingUp());
  bed.Run(13 * 24);
  EXPECT_FALSE(bed.Running(id));
  bed.manager->DestroyPendingWindows();
  EXPECT_EQ(windows, bed.modal->GetChildren().size());
}

TEST(OverlayMessage, FastKillSendsItUpFromWhereItIs) {
  TChapterBed bed;
  auto* message = static_cast<TMessageTask*>(bed.Launch("WrongMessage", Params({{"dur", 5}})));
  bed.Run(13 * 6);
  const float y = message->GetY();
  message->FastKill();
  bed.Run(13);
  EXPECT_TRUE(message->IsGoingUp());
  EXPECT_FLOAT_EQ(y, message->GetY());
  bed.Run(13);
  EXPECT_LT(message->GetY(), y);
  // Told before its first step (a second message in the same frame), it
  // turns up on that first step, still above the screen.
  auto* early = static_cast<TMessageTask*>(bed.Launch("Overlay_Message", Params({{"dur", 5}})));
  early->FastKill();
  bed.Run(13);
  EXPECT_TRUE(early->IsGoingUp());
  EXPECT_FLOAT_EQ(-86.0f, early->GetY());
}

TEST(Clouds, WavesFadeAndShrinkOnTimeAndLeaveWithTheTask) {
  TChapterBed bed;
  TFXScene* fx = bed.chapter->GetCurrentScene()->GetFXScene();
  auto* clouds = static_cast<TClouds*>(bed.Launch("Clouds", Params({{"interp_mode", 1}, {"dur", 4}})));
  EXPECT_EQ(str("in"), clouds->GetMode());
  EXPECT_EQ(9u, fx->GetCount());
  bed.Run(13);  // the first step takes the time
  // Scale 1 until a quarter of the wave, then down to 0.5 at its end;
  // alpha 1 until half of it, then down to 0; then a new wave.
  struct {
    int frames;
    float scale, alpha;
  } const samples[] = {{1 * 77, 1.0f, 1.0f}, {1 * 77, 0.832f, 1.0f}, {2 * 77 - 1, 0.5f, 0.0f}, {1, 1.0f, 1.0f}};
  for (const auto& sample : samples) {
    bed.Run(13 * sample.frames);
    EXPECT_NEAR(sample.scale, clouds->GetGroupScale(0), 0.02f) << sample.frames;
    EXPECT_NEAR(sample.alpha, clouds->GetGroupAlpha(0), 0.02f) << sample.frames;
  }
  EXPECT_FLOAT_EQ(clouds->GetGroupAlpha(0), clouds->GetCloud(0, 2)->mSpec.alpha);
  // The bed has no cloud pictures: one is given to a cloud that a caller holds.
  const boost::shared_ptr<LS50::TSprite> held = clouds->GetCloud(2, 1);
  held->SetTexture(LS50::TTexture::Create(8, 8, true, 1));
  bed.window->GetTaskManager()->KillAll();
  EXPECT_EQ(0u, fx->GetCount());
  EXPECT_FALSE(held->GetTexture());  // a cloud still held elsewhere draws nothing
}

TEST(Clouds, ASideBandScrollsAndWrapsAndAZeroWaveIsGuarded) {
  TChapterBed bed;
  auto* band = static_cast<TClouds*>(bed.Launch("Clouds", Params({{"interp_mode", 4}, {"speed", 100}})));
  bed.Run(13);
  bed.Run(13 * 77);
  EXPECT_NEAR(-1024 + 100.1f, band->GetSideCloud(0)->mSpec.matrix.row[2].x, 0.5f);
  EXPECT_NEAR(100.1f, band->GetSideCloud(1)->mSpec.matrix.row[2].x, 0.5f);
  bed.window->GetTaskManager()->KillAll();
  EXPECT_EQ(0u, bed.chapter->GetCurrentScene()->GetFXScene()->GetCount());
  testing::internal::CaptureStderr();
  auto* zero = static_cast<TClouds*>(bed.Launch("Clouds", Params({{"interp_mode", 2}, {"dur", 0}})));
  bed.Run(13 * 10);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("one second is taken")) << log;
  EXPECT_TRUE(std::isfinite(zero->GetGroupAlpha(0)));
  EXPECT_TRUE(std::isfinite(zero->GetCloud(0, 0)->mSpec.matrix.row[2].x));
}

// A Clouds task that a saved game restores makes no clouds and moves none;
// it runs on until its manager deletes it. (Its scene's tasks are left out
// of every save, so the saved form is written here by hand.)
TEST(Clouds, ARestoredTaskMakesAndMovesNothing) {
  TChapterBed bed;
  TFXScene* fx = bed.chapter->GetCurrentScene()->GetFXScene();
  TTaskManager* tasks = bed.window->GetTaskManager();
  TTask_base* clouds = bed.Launch("Clouds", Params({{"interp_mode", 1}, {"dur", 4}}));
  const unsigned id = clouds->mTaskId;
  TiXmlElement saved("TaskManager");
  clouds->Save(saved.LinkEndChild(new TiXmlElement("tasklist"))->ToElement());
  tasks->KillAll();
  EXPECT_EQ(0u, fx->GetCount());
  tasks->Load(&saved);
  auto* restored = dynamic_cast<TClouds*>(tasks->FindTask(id));
  ASSERT_NE(nullptr, restored);
  bed.Run(13 * 400);
  EXPECT_EQ(0u, fx->GetCount());
  EXPECT_EQ(str(), restored->GetMode());
  EXPECT_TRUE(bed.Running(id));
  tasks->KillAll();
  EXPECT_EQ(0u, fx->GetCount());
}

// "ext" is the ratio of a cloud's speed at its target to its speed at the
// start, whatever its sign: at -0.5 a cloud flies past its target and comes
// back to it at the wave's end. Only -1, which would divide by zero, is
// replaced (by the default) with one log line.
TEST(Clouds, TheEndSpeedRatioIsTakenAsGiven) {
  for (const double ext : {-0.5, 2.0}) {
    TChapterBed bed;
    auto* clouds = static_cast<TClouds*>(bed.Launch("Clouds", Params({{"interp_mode", 1}, {"dur", 4}, {"ext", ext}})));
    const LS50::TVec3 start = clouds->GetCloud(0, 0)->mSpec.matrix.row[2];
    const float target = 400;  // "in" draws towards y 400
    bed.Run(13);
    bed.Run(13 * 154);  // half the wave: 2 s
    const float half = (clouds->GetCloud(0, 0)->mSpec.matrix.row[2].y - start.y) / (target - start.y);
    // start + V t + A t^2 / 2 at t = T / 2, as a part of the way.
    const float e = static_cast<float>(ext);
    EXPECT_NEAR(half, 1 / (e + 1) + (e - 1) / (4 * (e + 1)), 0.02f) << ext;
  }
  TChapterBed bed;
  testing::internal::CaptureStderr();
  auto* guarded = static_cast<TClouds*>(bed.Launch("Clouds", Params({{"interp_mode", 2}, {"dur", 2}, {"ext", -1}})));
  bed.Run(13 * 20);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("Clouds: an end speed ratio of -1 cannot fly; 0.5 is taken")) << log;
  EXPECT_TRUE(std::isfinite(guarded->GetCloud(0, 0)->mSpec.matrix.row[2].y));
}

TEST(CameraTask, StrokesAlternateAroundTheRestAndAKilledShakeEndsAtRest) {
  TChapterBed bed;
  auto* params = Params({{"kill", 1}, {"killtime", 1}, {"min_amp", 8}, {"max_amp", 8}, {"min_dur", 0.2},
                         {"max_dur", 0.2}});
  params->SetStr("type", "spriteholder");
  params->SetStr("scene", "a");
  auto* shake = static_cast<TCameraTask*>(bed.Launch("CameraTask", params));
  const unsigned id = shake->mTaskId;
  const LS50::TVec3 rest = shake->GetRest();
  // Each stroke ends exactly 4 pixels below, then above the rest.
  struct {
    int frames;
    float dy;
  } const samples[] = {{15, 4}, {16, -4}, {15, 4}};
  for (const auto& sample : samples) {
    bed.Run(13 * sample.frames);
    EXPECT_NEAR(rest.y + sample.dy, shake->GetTarget()->mSpec.matrix.row[2].y, 0.3f) << sample.frames;
    EXPECT_EQ(rest.x, shake->GetTarget()->mSpec.matrix.row[2].x);
  }
  bed.Run(13 * 40);
  EXPECT_FALSE(bed.Running(id));
  EXPECT_EQ(rest.y, bed.chapter->FindSceneRoot("a")->mSpec.matrix.row[2].y);
}

TEST(DirectActions, ScriptsReachTheDisplayAndTheScenesNeededItems) {
  TChapterBed bed;
  testing::internal::CaptureStderr();
  bed.RunGame("AddNeededItemForScene('a', 'lamp') AddNeededItemForScene('nowhere', 'x') "
              "CloseBag() GuiSetVisible(true) NoteHide() NoteShow() GuiSetVisible(false)");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::vector<str>{"lamp"}, bed.chapter->FindScene("a")->mNeededItems);
  EXPECT_EQ(std::string::npos, log.find("is not available")) << log;
  const size_t shown = log.find("GUI: mVisible set to 'true'\n");
  EXPECT_NE(std::string::npos, shown) << log;
  const size_t hidden = log.find("GUI: mVisible set to 'false'\n");
  EXPECT_NE(std::string::npos, hidden) << log;
  EXPECT_LT(shown, hidden) << log;
}

}  // namespace

namespace {

// Scene "a" with a clue card whose green object's inventory name differs
// from its own name.
const char kCardSceneA[] =
    "<scene name='a'><objects>"
    "<red_objects><red_object name='note' list_type='1'>"
    "<green_object name='key' inv_name='inv_key'/></red_object></red_objects></objects></scene>";

// A scene's current card: its zones waiting for the card wake up with the
// zones leading into the scene; a collected card's item is forgotten there.
TEST(Chapter, CurrentCardsWakeTheirZonesAndACollectedCardForgetsItsItem) {
  TGameBed bed({{"ch/a.xml", kCardSceneA}, {"ch/b.xml", kSceneB}}, ChapterOfTwoScenes());
  TChapter* chapter = bed.window->GetChapter();
  TScene* scene = chapter->FindScene("a");
  ASSERT_NE(nullptr, scene);
  TCardListener* listener = TCardListener::Instance();
  listener->Clear();
  auto* waiting = new TClickZone(false, "chest", "rect", {}, 0, 0, 10, 10, false, false);
  waiting->SetActivator("note", false);
  auto* other = new TClickZone(false, "shelf", "rect", {}, 0, 0, 10, 10, false, false);
  other->SetActivator("letter", false);
  scene->AddClickZone(waiting);
  scene->AddClickZone(other);
  listener->AddCardScene("a", "note", "inv_key");
  chapter->ActivateCardZones();
  EXPECT_FALSE(waiting->IsActive());  // the card is not current yet
  listener->SetItemActive("a", "inv_key");
  chapter->ActivateCardZones();
  EXPECT_TRUE(waiting->IsActive());
  EXPECT_FALSE(other->IsActive());
  chapter->ActivateCard("nowhere");  // no scene leads there: nothing

  scene->mCollectedItems = {"inv_key", "lamp"};
  std::unique_ptr<cdb_CardDeck> deck(scene->BuildCardDeck());
  ASSERT_EQ(1u, deck->cards.size());
  TCard card(*deck->cards[0]);
  card.mScene = "a";
  card.Collect();
  EXPECT_EQ((std::vector<str>{"", "lamp"}), scene->mCollectedItems);
  listener->Clear();
}

}  // namespace

namespace {

// A hidden-object scene with two clue notes, each standing for an item.
const char kHoSceneA[] =
    "<scene name='a' ho='1'><objects>"
    "<red_objects><red_object name='note' list_type='1'><green_object name='key' inv_name='inv_key'/></red_object>"
    "<red_object name='letter' list_type='1'><green_object name='seal' inv_name='inv_seal'/></red_object>"
    "</red_objects></objects></scene>";

std::vector<std::pair<str, int>> ShownCards(TGamewindow* window) {
  std::vector<std::pair<str, int>> shown;
  TCardDeck* deck = window->GetGui()->GetClueHud()->GetClues()->FindDeck("a");
  for (const auto& card : deck->GetCards())
    if (card->IsVisible()) shown.emplace_back(card->mName, card->GetSlot());
  return shown;
}

// The cards of a hidden-object scene wait hidden, stacked on the single
// card's place, until an errand names their item: the scripts' SetActiveCard
// marks the item found in that scene and its card comes out of the stack
// into the next slot. An item no card stands for changes nothing; the errand again leaves
// the card where it is.
TEST(Chapter, AHiddenObjectScenesCardsComeOutOfTheStackByTheirErrands) {
  TCardListener::Destroy();
  TGameBed bed({{"ch/a.xml", kHoSceneA}, {"ch/b.xml", kSceneB}}, ChapterOfTwoScenes());
  TScene* scene = bed.window->GetChapter()->FindScene("a");
  ASSERT_NE(nullptr, scene);
  TCardDeck* deck = bed.window->GetGui()->GetClueHud()->GetClues()->FindDeck("a");
  ASSERT_NE(nullptr, deck);
  ASSERT_EQ(2u, deck->GetCards().size());
  for (const auto& card : deck->GetCards()) {
    EXPECT_FALSE(card->IsVisible()) << card->mName.c_str();
    EXPECT_FALSE(card->IsOpen()) << card->mName.c_str();
    EXPECT_EQ(LS50::TVec2(95, 319), card->GetInPosition()) << card->mName.c_str();
  }
  struct TErrand {
    const char* script;
    std::vector<std::pair<str, int>> shown;
    std::vector<str> collected;
  };
  const TErrand errands[] = {
      {"SetActiveCard({ho_scene = 'a', item = 'inv_nothing'})", {}, {}},
      {"SetActiveCard({ho_scene = 'a', item = 'inv_seal'})", {{"letter", 11}}, {"inv_seal"}},
      {"SetActiveCard({ho_scene = 'a', item = 'inv_seal'})", {{"letter", 11}}, {"inv_seal"}},
      {"SetActiveCard({ho_scene = 'a', item = 'inv_key'})", {{"note", 22}, {"letter", 21}}, {"inv_seal", "inv_key"}},
  };
  for (const TErrand& errand : errands) {
    bed.RunGame(errand.script);
    bed.Run(1000);  // past the cards' slide between slots
    EXPECT_EQ(errand.shown, ShownCards(bed.window)) << errand.script;
    EXPECT_EQ(errand.collected, scene->mCollectedItems) << errand.script;
  }
  EXPECT_EQ(str("inv_key"), bed.window->GetGui()->GetActiveItem());
  TCardListener::Destroy();
}

// The same scene outside hidden-object play: every card is there at once,
// closed, in its own slot.
TEST(Chapter, CardsOfAnOrdinarySceneAreThereAtOnce) {
  TCardListener::Destroy();
  std::string ordinary = kHoSceneA;
  ordinary.replace(ordinary.find(" ho='1'"), 7, "");
  TGameBed bed({{"ch/a.xml", ordinary}, {"ch/b.xml", kSceneB}}, ChapterOfTwoScenes());
  EXPECT_EQ((std::vector<std::pair<str, int>>{{"note", 21}, {"letter", 22}}), ShownCards(bed.window));
  for (const auto& card : bed.window->GetGui()->GetClueHud()->GetClues()->FindDeck("a")->GetCards())
    EXPECT_FALSE(card->IsOpen());
  TCardListener::Destroy();
}

}  // namespace

namespace {

// The way into a hidden-object scene and back: its entrance wakes by the
// scene's name; a collected card leads to the scene that holds the entrance
// once the scene's record is active.
TEST(Chapter, EntrancesWakeByTheirSceneAndACompletedCardLeadsBack) {
  TChapterBed bed;
  ASSERT_EQ(str("a"), bed.chapter->GetCurrentSceneName());
  TCardListener* listener = TCardListener::Instance();
  listener->Clear();
  listener->AddHoZone("b", "a");  // "b" holds the entrance to "a"
  // The entrance wakes by the name of the scene it leads to.
  auto* entrance = new TClickZone(false, "a", "rect", {}, 0, 0, 10, 10, true, false);
  bed.chapter->FindScene("a")->AddClickZone(entrance);
  bed.chapter->SetClickZone("a", true);
  EXPECT_TRUE(entrance->IsActive());
  listener->AddCardScene("a", "note", "inv_key");
  // "b" holds the hidden-object entrance into "a": it goes out with the card.
  bed.chapter->LoadScene("b", str());
  TScene* parent = bed.chapter->FindScene("b");
  ASSERT_NE(nullptr, parent);
  auto* door = new TClickZone(true, "a", "rect", {}, 0, 0, 10, 10, true, false);
  parent->AddClickZone(door);
  parent->AddHoShine(0, 0, 10, 10, "a");
  TMessageRecorder recorder(bed.manager);
  auto fadesBack = [&recorder] {
    int count = 0;
    for (const TPosted& posted : recorder.Take()) {
      if (posted.kind != "DefaultScript" || posted.scriptName != "FadeAndSetScene") continue;
      ++count;
      EXPECT_EQ(LS50::str("b"), posted.params->GetStr("scene"));
      EXPECT_FLOAT_EQ(3.0f, posted.params->GetReal("fade_speed", 0.0f));
    }
    return count;
  };
  listener->OnCardCollected("a", "note");  // the record is not active yet
  bed.Run(50);
  EXPECT_TRUE(listener->IsKill());
  EXPECT_EQ(0, fadesBack());
  EXPECT_TRUE(door->IsActive());
  listener->SetItemActive("a", "inv_key");
  bed.Run(50);
  EXPECT_FALSE(listener->IsKill());
  EXPECT_EQ(1, fadesBack());  // once, after the record woke
  EXPECT_FALSE(door->IsActive());
  TCardListener::Destroy();  // its entrances list outlives Clear
}

}  // namespace

// After a display change the scenes on screen activate again: here the
// current scene's neighbour, unloaded meanwhile, is loaded back.
TEST(Chapter, RefreshingTexturesActivatesTheScenesOnScreenAgain) {
  TChapterBed bed;
  TScene* a = bed.chapter->FindScene("a");
  ASSERT_NE(nullptr, a);
  a->AddNeighbourScene("b");
  EXPECT_FALSE(bed.chapter->HasScene("b"));
  bed.chapter->RefreshTextures();
  EXPECT_TRUE(bed.chapter->HasScene("b"));
  EXPECT_EQ(a, bed.chapter->GetCurrentScene());
}

// A scene's particle effects stand still while another scene is shown and
// go on where they stood once it is shown again.
TEST(Chapter, AScenesEffectsStopWhileAnotherIsShown) {
  static const char kCounting[] = "t = 0; function Update(s) t = t + s end";
  TChapterBed bed;
  LS50::TFile::RegisterMemoryFile("fx/counting.lua", kCounting, sizeof kCounting - 1);
  ASSERT_TRUE(bed.chapter->LoadScene("b", "a"));
  TFXScene* fx = bed.chapter->FindScene("a")->GetFXScene();
  fx->CreateParticle("sparks", "fx/counting.lua", 10, 10, 0, false);
  TFxSprite& sparks = static_cast<TFxSprite&>(*fx->GetParticle("sparks"));
  sparks.Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);  // a system steps once it was drawn
  LS50::TScript* lua = sparks.GetSystem().GetScript();
  auto seconds = [lua] {
    lua->DoLuaString("return t", -1, 1);
    return lua->PopNumber();
  };
  bed.Run(13 * 20);
  const double shown = seconds();
  EXPECT_GT(shown, 0.2);
  bed.chapter->SetScene("b");
  EXPECT_FALSE(fx->IsRunning());
  bed.Run(13 * 20);
  EXPECT_DOUBLE_EQ(shown, seconds());
  bed.chapter->SetScene("a");
  EXPECT_TRUE(fx->IsRunning());
  bed.Run(13 * 20);
  EXPECT_GT(seconds(), shown + 0.2);
}

namespace {

tElement* OnePictureChapter() {
  static tElement element;
  element.mName = "ch";
  element.mType = "chapter";
  element.mLevels = {{"p", "ch/p.xml", true}};
  return &element;
}

// The picture named in the table is shown or hidden through its scene and
// counts as changed for the saved game.
TEST(DirectActions, SpriteParamsShowsAndHidesTheNamedScenePicture) {
  TGameBed bed({{"ch/p.xml", "<scene name='p'><pics><pic name='lamp.pic' texture='x.tex' x='1' y='2' layer='2'/>"
                             "</pics></scene>"}},
               OnePictureChapter());
  TPic* pic = bed.window->GetChapter()->FindPic("lamp.pic");
  ASSERT_TRUE(pic && pic->PeekSprite());
  pic->ClearChanged();
  bed.RunGame("SpriteParams({name = 'lamp.pic', visible = 0, alpha = 0.5})");
  EXPECT_TRUE(pic->IsChanged());
  EXPECT_FALSE(pic->PeekSprite()->IsVisible());
  EXPECT_EQ(0.5f, pic->PeekSprite()->mSpec.alpha);
  EXPECT_EQ(2, pic->PeekSprite()->GetLayer());
  bed.RunGame("SpriteParams({name = 'lamp.pic', visible = 1})");
  EXPECT_TRUE(pic->PeekSprite()->IsVisible());
}

}  // namespace

namespace {

// A scene's room stays in the display's row when the scene unloads, and the
// scene loaded again finds it there (once, as the player left it).
TEST(Chapter, RoomsOutliveTheirScenes) {
  TChapterBed bed;
  TRoomList* rooms = bed.window->GetGui()->GetRoomList();
  ASSERT_NE(nullptr, rooms);
  ASSERT_TRUE(bed.chapter->LoadScene("b", "a"));
  ASSERT_EQ(2u, rooms->Rooms().size());
  bed.window->GetGui()->SetRoomButtonActive("b", true);
  bed.chapter->UnloadScene("b", false);
  EXPECT_FALSE(bed.chapter->HasScene("b"));
  ASSERT_EQ(2u, rooms->Rooms().size());
  EXPECT_EQ(str("b"), rooms->Rooms()[1]->name);
  ASSERT_TRUE(bed.chapter->LoadScene("b", "a"));
  ASSERT_EQ(2u, rooms->Rooms().size());
  EXPECT_FALSE(rooms->Rooms()[1]->locked);
}

// What a display is handed for a loaded scene: the records the scene built,
// which it keeps from then on.
struct TRecordingDisplay : TChapterDisplay {
  void AddRoom(const str&, const str&, const str&, bool) override {}
  void AddCardDeck(cdb_CardDeck* d, const str& scene) override { deck.reset(d), deckScene = scene; }
  void AddHintLevel(THintLevels* level) override { hints.reset(level); }
  void AddShineLevel(TShineLevels* level) override { shines.reset(level); }
  void RemoveHintLevel(const str&) override {}
  void RemoveShineLevel(const str&) override {}
  void AddInventoryObject(const str&, const str&, const LS50::TSpritePtr&, const LS50::TSpritePtr&, const str&,
                          const str&, bool, const str&) override {}
  void SetFonarikEnabled(bool) override {}
  void MoveDecksOut(bool) override {}
  LS50::TSpritePtr GetInventorySprite(const str&) const override { return LS50::TSpritePtr(); }
  void RevealCard(const str&) override {}
  std::unique_ptr<cdb_CardDeck> deck;
  str deckScene;
  std::unique_ptr<THintLevels> hints;
  std::unique_ptr<TShineLevels> shines;
};

TEST(Chapter, ALoadedSceneHandsTheDisplayTheRecordsItBuilt) {
  TRecordingDisplay display;  // outlives the bed, whose chapter still names it at the end
  TChapterBed bed;
  bed.chapter->SetGui(&display, bed.window->GetFxGui());
  ASSERT_TRUE(bed.chapter->LoadScene("b", "a"));
  ASSERT_TRUE(display.deck && display.hints && display.shines);
  EXPECT_EQ(str("b"), display.deck->name);
  EXPECT_EQ(str("b"), display.deckScene);
  EXPECT_EQ(str("b"), display.hints->mName);
  EXPECT_EQ(str("b"), display.shines->mName);
  // The game's display files the records it is given under their scene.
  TGui* gui = bed.window->GetGui();
  gui->AddCardDeck(display.deck.release(), "b");
  gui->AddHintLevel(display.hints.release());
  gui->AddShineLevel(display.shines.release());
  EXPECT_NE(nullptr, gui->GetClueSystem()->FindDeck("b"));
  EXPECT_EQ(str("b"), gui->GetHintSystem()->GetDB()->mLevels.back()->mName);
  EXPECT_EQ(str("b"), gui->GetClueHud()->GetShines()->GetDB()->mLevels.back()->mName);
}

}  // namespace
