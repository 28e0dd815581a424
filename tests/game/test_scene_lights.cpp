// Scene darkness lifted by the flashlight, the lit-window mask and a ghost's
// apparition, run by the task manager of a gameplay window on a manual
// clock over a small chapter of two scenes.
#include <tinyxml.h>

#include <cmath>

#include "game/gamewindow_bed.h"
#include "cutscenes/amulet_door_move.h"
#include "cutscenes/birds_task.h"
#include "cutscenes/blur_board_tasks.h"
#include "cutscenes/darkness_tasks.h"
#include "cutscenes/fonarik_task.h"
#include "scene/fx_scene.h"
#include "scene/fx_screen.h"
#include "cutscenes/ghost_tasks.h"
#include "cutscenes/laser_task.h"
#include "cutscenes/small_effect_tasks.h"
#include "gui/gui.h"
#include "media/movie_path.h"
#include "scene/chapter.h"
#include "base/lua_table_wrapper.h"
#include "scene/scene.h"
#include "render/animated_sprite.h"
#include "platform/event.h"
#include "render/sprite.h"
#include "tasks/ambient_tasks.h"
#include "tasks/rune_disappear.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

// The positions matter to the tests below. The two beams stand 500 pixels apart, so a spray held
// on one cannot light the other. The ghost at (300, 300) also serves as a compass needle, an
// amulet door, a falling star and other plain pictures, so moving it changes expected numbers in
// many tests.
const char kSceneA[] =
    "<scene name='a'><pics><pic name='blot' texture='blot.tex' x='400' y='250' layer='1'/>"
    "<pic name='ghost' texture='ghost.tex' x='300' y='300' layer='5'/>"
    "<pic name='beam1' texture='beam.tex' x='100' y='100' layer='2'/>"
    "<pic name='beam2' texture='beam.tex' x='600' y='100' layer='2'/></pics></scene>";
const char kSceneB[] = "<scene name='b'></scene>";

// The chapter and task manager pointers are fetched once, after the base has built the window, and
// not refreshed. Tests build a fresh bed for themselves, so tasks and picture changes do not carry
// over through these pointers.
struct TLightsBed : TGameBed {
  TLightsBed() : TGameBed({{"ch/a.xml", kSceneA}, {"ch/b.xml", kSceneB}}, ChapterOfTwoScenes()) {
    chapter = window->GetChapter();
    tasks = window->GetTaskManager();
  }
  // The result is the base type, and callers cast it to the class that belongs to the type name
  // they pass. With static_cast nothing checks that match, so the name and the cast have to be
  // changed together.
  TTask_base* Launch(const char* type, TLuaTableWrapper* params) {
    return tasks->LaunchTaskWithParams(type, params, false);
  }
  // Looks the task up by id instead of through its pointer, so the question can still be asked
  // once the task has ended. Tests that expect an end copy mTaskId right after the launch for this
  // reason.
  bool Running(unsigned id) { return tasks->FindTask(id) != nullptr; }
  // Only the cursor singleton hears of the move; no frame is run here. Tests follow it with Run so
  // that the tasks get a step in which to notice the new position.
  void Point(int x, int y) {
    // The cursor takes the first move as its start and skips every second.
    for (int i = 0; i < 2; ++i)
      OverlayCursor::Instance()->OnEvent(LS50::MakeTEvent(LS50::kEventMouseMove, 0, LS50::TPoint(x, y), 0));
  }
  TGui* Flashlight() { return window->GetGui(); }
  // Pictures declared in the chapter's XML are not part of this effect scene's count: launching
  // the four ghost copies brings GetCount to exactly 4 although scene a already has four pictures.
  // A count of 0 therefore means that the tasks have taken away what they added.
  TFXScene* Fx() { return chapter->FindFxScene("a", str()); }
  TChapter* chapter;
  TTaskManager* tasks;
};

// Builds the table a script would pass, with list elements under the string keys "1" and "2". The
// easy form gives a centre instead of a rectangle, and the area around it is lopsided: centre
// (500, 300) gives 335 to 585 across and 277 to 327 down, that is 165 left, 85 right, 23 up and 27
// down.
TLuaTableWrapper* EasyDarkness(float x, float y) {
  auto* params = new TLuaTableWrapper;
  params->SetInt("easy", 1);
  params->SetStr("scene", "a");
  params->SetStr("particle_name", "dk");
  params->SetStr("pic_name", "blot");
  auto* centre = new TLuaTableWrapper;
  centre->SetReal("1", x);
  centre->SetReal("2", y);
  params->SetChild("center", centre);
  return params;
}

// Walks one cloud through its whole life: light off, light on but outside, light inside, dissolve,
// end. The order matters, because the state must still be unset while the flashlight is off and
// must turn to "off" in the very step that finds the light inside.
TEST(Darkness, TheSwitchedOnFlashlightInsideTheAreaDissolvesTheCloudAndFadesThePicture) {
  TLightsBed bed;
  // x = 585 is exactly the area's right edge. The right edge does not belong to the area, so this
  // point counts as outside while (584, 326), one pixel in from the right and bottom edges, counts
  // as inside.
  bed.Point(585, 300);
  auto* dark = static_cast<TDarkness_Destroyer*>(bed.Launch("Darkness_Destroyer", EasyDarkness(500, 300)));
  const unsigned id = dark->mTaskId;
  const LS50::TRect& area = dark->GetArea();
  EXPECT_EQ(LS50::TRect(335, 277, 585, 327).left, area.left);
  EXPECT_EQ(277, area.top);
  EXPECT_EQ(585, area.right);
  EXPECT_EQ(327, area.bottom);
  EXPECT_TRUE(bed.Fx()->GetParticle("dk1"));
  EXPECT_TRUE(bed.Fx()->GetParticle("dk2"));
  bed.Run(13 * 3);
  // Off: pointing inside does nothing.
  bed.Point(584, 326);
  bed.Run(13 * 3);
  // The second argument is the answer for a state that has not been set, so "no" here proves that
  // the task has written nothing yet.
  EXPECT_EQ(str("no"), bed.chapter->GetGlobalState("dk.darkness_controll.state", "no"));
  // On outside the area: the light searches; at the right edge it is outside.
  bed.Point(585, 300);
  // The flashlight is picked up before it is switched on, here and in the other tests that use it.
  bed.Flashlight()->PickFonarik(true);
  bed.Flashlight()->FonarikOn();
  bed.Run(13 * 2);
  EXPECT_EQ(TDarkness_Destroyer::kLightSearching, dark->GetLightState());
  EXPECT_FALSE(dark->IsDissolving());
  bed.Point(584, 326);
  bed.Run(13);
  EXPECT_EQ(TDarkness_Destroyer::kLightReached, dark->GetLightState());
  EXPECT_EQ(str("off"), bed.chapter->GetGlobalState("dk.darkness_controll.state", "no"));
  EXPECT_TRUE(dark->IsDissolving());
  // Reaching the cloud swaps its effects: the two standing particles go and a third, dk3, plays
  // for as long as the dissolve lasts.
  EXPECT_FALSE(bed.Fx()->GetParticle("dk1"));
  EXPECT_FALSE(bed.Fx()->GetParticle("dk2"));
  EXPECT_TRUE(bed.Fx()->GetParticle("dk3"));
  // The picture loses a quarter of its alpha each second.
  const LS50::TSpritePtr blot = bed.chapter->FindPicSprite("blot", str());
  // 77 frames of 13 ms are 1001 ms, the nearest whole number of frames to a second. The alpha is
  // then 1 - 0.25 * 1.001, or about 0.75, and after two more such runs about 0.25.
  bed.Run(13 * 77);
  EXPECT_NEAR(0.75f, blot->mSpec.alpha, 0.01f);
  bed.Run(13 * 77 * 2);
  EXPECT_NEAR(0.25f, blot->mSpec.alpha, 0.01f);
  EXPECT_TRUE(bed.Running(id));
  // The dissolve takes 4 s. So far 231 frames, about 3.0 s, have passed; 80 more bring it to about
  // 4.04 s, which leaves a few frames of slack over the end.
  bed.Run(13 * 80);
  EXPECT_FALSE(bed.Running(id));
  EXPECT_FALSE(bed.Fx()->GetParticle("dk3"));
  EXPECT_NEAR(0.0f, blot->mSpec.alpha, 0.01f);
}

// The state is set before the launch because the task has to find the cloud already dispelled when
// it starts. The light can then still reach the area, but no dissolve begins, the standing
// particles stay and the task goes on running.
TEST(Darkness, APresetStateLetsTheLightThroughWithoutEffectAndScriptsSwitchTheFlash) {
  TLightsBed bed;
  bed.chapter->SetGlobalState("dk.darkness_controll.state", "off");
  bed.Point(10, 10);
  auto* dark = static_cast<TDarkness_Destroyer*>(bed.Launch("Darkness_Destroyer", EasyDarkness(500, 300)));
  bed.Run(13 * 2);
  // The script's switch holds until the display's flashlight changes.
  bed.RunGame("Darkness_Destroyer_Flash(false)");
  EXPECT_EQ(TDarkness_Destroyer::kLightOff, dark->GetLightState());
  bed.Flashlight()->PickFonarik(true);
  bed.Flashlight()->FonarikOn();
  bed.Run(13);
  EXPECT_EQ(TDarkness_Destroyer::kLightSearching, dark->GetLightState());
  // Two sources disagree here on purpose. The script's true takes effect immediately and the light
  // is searching; the next step notices that the display's flashlight went off and that change
  // wins.
  bed.Flashlight()->FonarikOff();
  bed.RunGame("Darkness_Destroyer_Flash(true)");
  EXPECT_EQ(TDarkness_Destroyer::kLightSearching, dark->GetLightState());
  bed.Run(13);
  EXPECT_EQ(TDarkness_Destroyer::kLightOff, dark->GetLightState());
  bed.Flashlight()->FonarikOn();
  bed.Point(500, 300);
  bed.Run(13 * 3);
  EXPECT_EQ(TDarkness_Destroyer::kLightReached, dark->GetLightState());
  EXPECT_FALSE(dark->IsDissolving());
  EXPECT_TRUE(bed.Running(dark->mTaskId));
  EXPECT_TRUE(bed.Fx()->GetParticle("dk1"));
}

// Covers the two other ways a cloud can end: a plain rectangle, which is done as soon as the light
// falls on it, and a dissolve that is saved, killed and loaded half way.
TEST(Darkness, ARectangleEndsWhenLitAndADissolveResumesFromTheSavedGame) {
  TLightsBed bed;
  bed.Flashlight()->PickFonarik(true);
  bed.Flashlight()->FonarikOn();
  auto* params = new TLuaTableWrapper;
  // Without the easy form the scene and the particle name are given by position, as elements 2 and
  // 3 of the script's table.
  params->SetStr("2", "a");
  params->SetStr("3", "rk");
  auto* rect = new TLuaTableWrapper;
  // Fills the keys "1" to "4" with 100, 200, 300 and 400; the point (250, 350) used below lies
  // inside that rectangle.
  for (int i = 1; i <= 4; ++i) rect->SetReal(str::Printf("%d", i), i * 100);
  params->SetChild("rect", rect);
  const unsigned plain = bed.Launch("Darkness_Destroyer", params)->mTaskId;
  bed.Point(250, 350);
  bed.Run(13 * 3);
  EXPECT_FALSE(bed.Running(plain));
  EXPECT_EQ(str("off"), bed.chapter->GetGlobalState("rk.darkness_controll.state", "no"));

  // Saved one second into the dissolve; restored, the cloud stays gone and
  // the dissolve ends three seconds later.
  bed.Point(10, 10);
  bed.Launch("Darkness_Destroyer", EasyDarkness(500, 300));
  bed.Run(13 * 2);
  bed.Point(500, 300);
  bed.Run(13 * 78);
  // Save hands back an element that the test has to free, hence the unique_ptr. KillAll comes
  // before Load so that the one task found afterwards can only be the one rebuilt from the XML.
  std::unique_ptr<TiXmlElement> saved(bed.tasks->Save(nullptr));
  bed.tasks->KillAll();
  bed.tasks->Load(saved.get());
  ASSERT_EQ(1u, bed.tasks->GetTasks().size());
  auto* back = dynamic_cast<TDarkness_Destroyer*>(bed.tasks->GetTasks().begin()->second);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->IsDissolving());
  // The timer is restored, not restarted. Starting from 1.0 s, the 235 frames run below add about
  // 3.06 s and pass the 4 s mark; a timer that began again at 0 would leave the task running.
  EXPECT_NEAR(1.0f, back->GetTimer(), 0.02f);
  EXPECT_FALSE(bed.Fx()->GetParticle("dk1"));
  EXPECT_TRUE(bed.Fx()->GetParticle("dk3"));
  EXPECT_NEAR(0.75f, bed.chapter->FindPicSprite("blot", str())->mSpec.alpha, 0.02f);
  bed.Run(13 * 77 * 3 + 13 * 4);
  EXPECT_TRUE(bed.tasks->GetTasks().empty());
  EXPECT_FALSE(bed.Fx()->GetParticle("dk3"));
}

// The spot is created hidden and hangs on the game screen's effect holder, not in a scene. The
// test keeps a counted pointer to it, so after the task is killed the sprite still exists and can
// be asked whether it was detached.
TEST(Darkness, TheFlashSpotFollowsThePointerOnTheGameScreenAndTheScriptShowsIt) {
  TLightsBed bed;
  bed.Point(200, 150);
  bed.RunGame("Flash_darkness()");
  ASSERT_EQ(1u, bed.tasks->GetTasks().size());
  auto* flash = dynamic_cast<TFlash_Darkness*>(bed.tasks->GetTasks().begin()->second);
  ASSERT_TRUE(flash);
  const LS50::TSpritePtr spot = flash->GetSpot();
  EXPECT_FALSE(spot->IsVisible());
  EXPECT_EQ(TGameElements::Instance()->mFxGameScreen->GetHolder().get(), spot->GetParent());
  bed.RunGame("Darkness_Destroyer_Flash(true)");
  EXPECT_TRUE(spot->IsVisible());
  bed.Point(640, 480);
  bed.Run(13 * 2);
  // Row 2 of a sprite's matrix holds its position, here and in the other tests; x and y are
  // compared exactly because the spot takes the pointer's whole pixels.
  EXPECT_EQ(640, spot->mSpec.matrix.row[2].x);
  EXPECT_EQ(480, spot->mSpec.matrix.row[2].y);
  bed.tasks->KillAll();
  EXPECT_EQ(nullptr, spot->GetParent());
}

// The lit window and the dark centre share the middle cell of the mask, and switching the light
// shows one and hides the other. That is why the holder has more children than the mask has cells.
TEST(Fonarik, TheMaskHasTwentyFiveCellsSwitchesItsWindowAndLeavesWhenEnded) {
  TLightsBed bed;
  // The second argument starts a mask when true and ends it when false. A mask belongs to one
  // scene, so two tasks run side by side, and ending the one for scene a further down leaves the
  // one for scene b.
  bed.RunGame("Scene_Fonarik({'a', active = 'true'}, true) Scene_Fonarik({'b'}, true)");
  ASSERT_EQ(2u, bed.tasks->GetTasks().size());
  TFonarikTask* mask = nullptr;
  // The tasks are searched by scene because the map's order is not something the test should rely
  // on.
  for (const auto& entry : bed.tasks->GetTasks())
    if (auto* task = dynamic_cast<TFonarikTask*>(entry.second))
      if (task->GetScene() == "a") mask = task;
  ASSERT_TRUE(mask);
  const LS50::TSpritePtr holder = mask->GetHolder();
  EXPECT_EQ(bed.Fx()->GetParent().get(), holder->GetParent());
  // 24 dark tiles, the lit window, the hidden dark centre and the glow.
  EXPECT_EQ(27u, holder->GetChildren().Size());
  EXPECT_TRUE(mask->GetLight()->IsVisible());
  EXPECT_TRUE(mask->GetGlow()->IsVisible());
  EXPECT_FALSE(mask->GetDarkCentre()->IsVisible());
  bed.RunGame("Scene_Fonarik_SetActive({scene = '', 'a'}, false)");
  EXPECT_TRUE(mask->GetLight()->IsVisible()) << "a scene given empty is no scene, not the first element";
  bed.RunGame("Scene_Fonarik_SetActive({scene = 'a'}, false)");
  EXPECT_FALSE(mask->GetLight()->IsVisible());
  EXPECT_TRUE(mask->GetDarkCentre()->IsVisible());
  // The switch is also written back into the task's own parameters, so they no longer hold the
  // "true" given at the launch.
  EXPECT_EQ(str("false"), mask->GetParams()->GetStr("active"));
  bed.RunGame("Scene_Fonarik({'a'}, false)");
  EXPECT_EQ(1u, bed.tasks->GetTasks().size());
  EXPECT_EQ(nullptr, holder->GetParent());
}

// The numbers are stored as reals, even switches such as left or loop. An empty list is allowed
// and gives a table with only the name, which leaves the rest to the task's defaults.
TLuaTableWrapper* GhostParams(std::initializer_list<std::pair<const char*, double>> numbers) {
  auto* params = new TLuaTableWrapper;
  params->SetStr("name", "ghost");
  for (const auto& n : numbers) params->SetReal(n.first, n.second);
  return params;
}

// Two runs of the same task. The first goes leftwards, with its angle falling from 6.28, and ends
// by itself; the second loops and has to begin its arc again without a visible jump.
TEST(Ghost, RotationRunsItsCircleLeftwardsAndALoopRestartsWithoutMoving) {
  TLightsBed bed;
  auto* left = static_cast<TGhostRotation*>(bed.Launch("GhostRotation", GhostParams({{"left", 1}, {"r", 50}, {"x", 300}, {"y", 300}, {"speed", 3.14}})));
  const unsigned id = left->mTaskId;
  EXPECT_FLOAT_EQ(6.28f, left->GetAngle());
  // The first step only takes the time and does not move the ghost, so it is run apart from the
  // half second that is measured. In that half second the angle falls by 3.14 * 0.494, about 1.55,
  // which the tolerance of 0.03 allows for.
  bed.Run(13);
  bed.Run(13 * 38);  // half a second
  EXPECT_NEAR(6.28f - 1.57f, left->GetAngle(), 0.03f);
  const LS50::TVec3 at = left->GetTarget()->mSpec.matrix.row[2];
  EXPECT_NEAR(300 + 50 * std::cos(left->GetAngle()), at.x, 0.01f);
  EXPECT_NEAR(300 + 50 * std::sin(left->GetAngle()), at.y, 0.01f);
  // A full circle of 6.28 at 3.14 per second takes 2 s. With the 38 frames already counted, 120
  // more make about 2.05 s, just past the end.
  bed.Run(13 * 120);
  EXPECT_FALSE(bed.Running(id));
  // Its end puts the ghost at the rest point of the start angle (6.28 when
  // none is given, whichever way it ran): (x + r sin a, y + r/2 cos a).
  const LS50::TVec3 rest = bed.chapter->FindPicSprite("ghost", str())->mSpec.matrix.row[2];
  EXPECT_NEAR(300 + 50 * std::sin(6.28f), rest.x, 0.01f);
  EXPECT_NEAR(300 + 25 * std::cos(6.28f), rest.y, 0.01f);

  // At 6.28 per second a 13 ms frame adds about 0.0816. Twelve frames give 0.98, still short of
  // destang 1, and the thirteenth passes it, so the loop restarts on frames 13, 26 and 39 of the
  // 40 below: three restarts.
  auto* loop = static_cast<TGhostRotation*>(bed.Launch("GhostRotation", GhostParams({{"loop", 1}, {"r", 50}, {"x", 300}, {"y", 300}, {"speed", 6.28}, {"destang", 1}})));
  bed.Run(13);
  float last = 0;
  int restarts = 0;
  for (int i = 0; i < 40; ++i) {
    const LS50::TVec3 before = loop->GetTarget()->mSpec.matrix.row[2];
    bed.Run(13);
    // The angle grows in this direction, so a value lower than the last one can only be a restart.
    // On that frame the angle is set to 0 and the sprite stays where it was; it moves on from the
    // next frame.
    if (loop->GetAngle() < last) {
      ++restarts;
      EXPECT_FLOAT_EQ(0, loop->GetAngle());
      EXPECT_EQ(before.x, loop->GetTarget()->mSpec.matrix.row[2].x);
    }
    last = loop->GetAngle();
  }
  EXPECT_EQ(3, restarts);
  EXPECT_TRUE(bed.Running(loop->mTaskId));
}

// The copies follow the ghost's alpha by both level and direction. They wake when it rises past
// 0.7, and a falling alpha lets them finish their pulse instead of cutting them off; only hiding
// the ghost puts them out together.
TEST(Ghost, CopiesShowOnceTheGhostHasAppearedPulseAndStayDarkAfterItFades) {
  TLightsBed bed;
  const LS50::TSpritePtr ghost = bed.chapter->FindPicSprite("ghost", str());
  // Cleared before the launch, so that the task does not find an already opaque ghost and start
  // the copies at once.
  ghost->mSpec.alpha = 0;
  auto* params = GhostParams({{"x", 300}, {"y", 300}, {"r", 20}, {"yspeed", 4}, {"speed", 1}});
  params->SetStr("tex", "ghost.tex");
  auto* copies = static_cast<TGhostSprite*>(bed.Launch("GhostSprite", params));
  EXPECT_EQ(4u, bed.Fx()->GetCount());
  // In a scene, as on a comic page, a copy is placed by its texture's top-left corner.
  for (int i = 0; i < 4; ++i) {
    EXPECT_TRUE(copies->GetCopy(i)->mSpec.flags & LS50::TDrawSpec::kUseCentre) << i;
    EXPECT_EQ(LS50::TVec2(0, 0), copies->GetCopy(i)->mSpec.centre) << i;
  }
  bed.Run(13 * 2);
  ghost->mSpec.alpha = 0.5f;  // not past 0.7: nothing
  bed.Run(13);
  EXPECT_FALSE(copies->IsActive());
  EXPECT_FALSE(copies->GetCopy(0)->IsVisible());
  ghost->mSpec.alpha = 0.8f;
  bed.Run(13);
  EXPECT_TRUE(copies->IsActive());
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(copies->GetCopy(i)->IsVisible()) << i;
  EXPECT_EQ(2, copies->GetCopy(0)->mSpec.blendMode);
  // Copy 0 rises from 0.04 to 0.15 at 0.21 per second, then falls back.
  bed.Run(13 * 40);
  // 41 frames, the one that showed the copies and the 40 after it, make 0.533 s. That gives 0.04 +
  // 0.21 * 0.533 = 0.152, right at the turning point of 0.15, so the tolerance has to cover the
  // turn as well.
  EXPECT_NEAR(0.04f + 0.21f * 0.533f, copies->GetCopy(0)->mSpec.alpha, 0.01f);
  // The bob stays within two pixels above the base.
  const float y = ghost->mSpec.matrix.row[2].y;
  EXPECT_LE(y, 300.0f);
  EXPECT_GE(y, 298.0f);
  // Hidden: all hidden at once.
  ghost->SetVisible(false);
  bed.Run(13);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(copies->GetCopy(i)->IsVisible()) << i;
  ghost->SetVisible(true);
  ghost->mSpec.alpha = 0.6f;  // falling: each copy goes dark at its next low point
  // One rise or fall of a pulse takes 0.11 / 0.21, about 0.52 s, so four seconds are enough for
  // the copies to reach a low point from whatever phase they are in. Exactly 0 is expected, below
  // the 0.04 they otherwise fall to.
  bed.Run(13 * 77 * 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(0.0f, copies->GetCopy(i)->mSpec.alpha) << i;
  bed.tasks->KillAll();
  EXPECT_EQ(0u, bed.Fx()->GetCount());
}

// The four spots bloom at staggered times within one duration, spot 2 ahead of spot 1. A fading
// ghost starts no new bloom, but a bloom that has begun runs to its end, and a spot that had not
// begun counts as finished too.
TEST(Ghost, SpotsBloomInTurnAndFinishTheirBloomOnceTheGhostFades) {
  TLightsBed bed;
  const LS50::TSpritePtr ghost = bed.chapter->FindPicSprite("ghost", str());
  auto* params = GhostParams({{"x", 310}, {"y", 290}, {"dur", 1.5}, {"nlayer", 7}});
  auto* spots = static_cast<TGhostSpot*>(bed.Launch("GhostSpot", params));
  ASSERT_TRUE(bed.Fx()->GetSprite("ghostspot1a.pic"));
  ASSERT_TRUE(bed.Fx()->GetSprite("ghostspot2b.pic"));
  bed.Run(13);  // the first step takes the time
  bed.Run(13);  // alpha exactly 1 and shown: spot 0 blooms
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(spots->GetSpot(i)->IsVisible()) << i;
  // One second in: spot 0 is two thirds through (fully lit), spot 2 began at
  // 0.75 s, spot 1 at 1.125 s, spot 3 not yet.
  bed.Run(13 * 76);
  EXPECT_NEAR(1.0f, spots->GetSpot(0)->mSpec.alpha, 0.02f);
  // A spot grows in a straight line from scale 0.5 to 1.2 over its bloom. At 1 s of 1.5 s that is
  // 0.5 + 0.7 * 0.667, about 0.97.
  EXPECT_NEAR(0.5f + 0.7f * 1.0f / 1.5f, spots->GetSpot(0)->mSpec.matrix(0, 0), 0.02f);
  EXPECT_GT(spots->GetSpot(2)->mSpec.alpha, 0.1f);
  EXPECT_EQ(0.0f, spots->GetSpot(3)->mSpec.alpha);
  ghost->mSpec.alpha = 0.5f;  // fading: no new bloom
  // Four seconds are well over the 1.5 s that a bloom started just before the fade could still
  // need.
  bed.Run(13 * 77 * 4);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(spots->IsFinished(i)) << i;
  bed.tasks->KillAll();
  EXPECT_EQ(0u, bed.Fx()->GetCount());
}

// The counter is raised before it is used, so the beam names get the keys "1", "2" and so on, as
// in a script list. No beams still gives a child table, only an empty one, and the scene can be
// replaced to name one that does not exist.
TLuaTableWrapper* Lasers(std::initializer_list<const char*> beams, const char* scene = "a") {
  auto* params = new TLuaTableWrapper;
  params->SetStr("scene", scene);
  params->SetStr("globalstate", "lasers.state");
  auto* names = new TLuaTableWrapper;
  int i = 0;
  for (const char* beam : beams) names->SetStr(str::Printf("%d", ++i), beam);
  params->SetChild("lasersprites", names);
  return params;
}

// Follows the spray from an empty hand to the solve. Light builds up on a beam in samples, stays
// when the spray stops, and the beams are solved once both have some light, not when they are
// full.
TEST(Laser, TheSprayShowsNearBeamsOnceEveryTenthOfASecondAndTheSolveFadesThemUp) {
  TLightsBed bed;
  LS50::TSpritePtr beams[2] = {bed.chapter->FindPicSprite("beam1", str()), bed.chapter->FindPicSprite("beam2", str())};
  for (auto& beam : beams) beam->mSpec.alpha = 0;
  auto* laser = static_cast<TLaserTask*>(bed.Launch("LaserTask", Lasers({"beam1", "beam2"})));
  const unsigned id = laser->mTaskId;
  bed.Run(13 * 2);
  // Without the spray in hand a press does nothing.
  laser->OnMouseDown(LS50::TPoint(100, 100));
  EXPECT_FALSE(laser->IsSpraying());
  OverlayCursor::Instance()->SetItemInHand(TLaserTask::kSpray, LS50::TSprite::Create(0, LS50::TTexturePtr()));
  laser->OnMouseDown(LS50::TPoint(100, 100));
  EXPECT_TRUE(laser->IsSpraying());
  // The first step takes a sample, the next applies it: 0.25 at the centre.
  bed.Run(13 * 2);
  EXPECT_NEAR(0.25f, beams[0]->mSpec.alpha, 1e-4f);
  EXPECT_EQ(0.0f, beams[1]->mSpec.alpha);
  // One more sample each 100 ms of the clock.
  bed.Run(13 * 8);
  EXPECT_NEAR(0.5f, beams[0]->mSpec.alpha, 1e-4f);
  // Leaving the window stops the spray as a release does.
  laser->OnMouseLeave();
  EXPECT_FALSE(laser->IsSpraying());
  // 20 frames are 260 ms, time for two more samples if the spray were still on. The unchanged 0.5
  // shows that it stopped.
  bed.Run(13 * 20);
  EXPECT_NEAR(0.5f, beams[0]->mSpec.alpha, 1e-4f);
  // 100 pixels away: nothing; 60 pixels away: (1 - 0.36) * 0.25, which
  // solves the beams, and one step of the dimming has run since.
  laser->OnMouseDown(LS50::TPoint(700, 100));
  bed.Run(13 * 2);
  EXPECT_EQ(0.0f, beams[1]->mSpec.alpha);
  laser->OnMouseMove(LS50::TPoint(660, 100));
  bed.Run(13 * 8);
  // The solve dims the beams to nothing over 500 ms before raising them. One 13 ms step of that
  // has run, so 0.16 has become 0.16 * 487 / 500, about 0.156.
  EXPECT_NEAR(0.16f * (500 - 13) / 500, beams[1]->mSpec.alpha, 1e-4f);
  EXPECT_TRUE(laser->IsSolved());
  EXPECT_FALSE(laser->IsSpraying());
  EXPECT_EQ(str("solved"), bed.chapter->GetGlobalState("lasers.state", ""));
  // Dimmed, then up to full within the second; then the task ends.
  bed.Run(13 * 38);
  EXPECT_LT(beams[0]->mSpec.alpha, 0.05f);
  bed.Run(13 * 20);
  EXPECT_NEAR(0.5f, beams[0]->mSpec.alpha, 0.05f);
  bed.Run(13 * 20);
  EXPECT_FALSE(bed.Running(id));
  EXPECT_EQ(1.0f, beams[0]->mSpec.alpha);
  EXPECT_EQ(1.0f, beams[1]->mSpec.alpha);
  EXPECT_FALSE(bed.Fx()->GetParticle("aLaserTask"));
}

// Three edge cases share one bed. They run one after the other, and the task list has to be empty
// again before the next one launches, since the later checks count the tasks that remain.
TEST(Laser, NoBeamsSolveAtOnceASavedSolveResumesInItsFadeAndAMissingSceneEnds) {
  TLightsBed bed;
  const unsigned none = bed.Launch("LaserTask", Lasers({}))->mTaskId;
  bed.Run(13 * 2);
  EXPECT_EQ(str("solved"), bed.chapter->GetGlobalState("lasers.state", ""));
  bed.Run(13 * 80);
  EXPECT_FALSE(bed.Running(none));

  const LS50::TSpritePtr beam = bed.chapter->FindPicSprite("beam1", str());
  beam->mSpec.alpha = 0.2f;
  bed.Launch("LaserTask", Lasers({"beam1"}));
  bed.Run(13 * 2);  // solved on its first step in the scene
  // About 0.65 s into the one-second fade, past the dark middle. The 12 and 30 frames run after
  // the load add 0.16 s and 0.39 s, so the task ends only if the fade goes on from the saved time.
  bed.Run(13 * 50);
  std::unique_ptr<TiXmlElement> saved(bed.tasks->Save(nullptr));
  bed.tasks->KillAll();
  bed.tasks->Load(saved.get());
  ASSERT_EQ(1u, bed.tasks->GetTasks().size());
  auto* back = dynamic_cast<TLaserTask*>(bed.tasks->GetTasks().begin()->second);
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->IsSolved());
  bed.Run(13 * 12);
  EXPECT_GT(beam->mSpec.alpha, 0.1f);  // on its way up
  bed.Run(13 * 30);
  EXPECT_TRUE(bed.tasks->GetTasks().empty());
  EXPECT_EQ(1.0f, beam->mSpec.alpha);

  // The capture has to start before the launch and be collected after the steps, because the
  // message goes to stderr. The task must end by itself when its scene is missing instead of
  // waiting for it.
  testing::internal::CaptureStderr();
  bed.Launch("LaserTask", Lasers({"beam1"}, "nowhere"));
  bed.Run(13 * 2);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("is not loaded")) << log;
  EXPECT_TRUE(bed.tasks->GetTasks().empty());
}

// A two-element script list: a point for start, dest or center, and a lowest and highest value for
// wait.
TLuaTableWrapper* Pair(double a, double b) {
  auto* pair = new TLuaTableWrapper;
  pair->SetReal("1", a);
  pair->SetReal("2", b);
  return pair;
}

// Takes one flight that does not loop and samples it in its four phases. The same task object
// serves throughout, so the samples build on each other and the frame counts add up.
TEST(Birds, ARavenWaitsFliesFadingOverTheLastQuarterRestsHiddenAndLeaves) {
  TLightsBed bed;
  auto* params = new TLuaTableWrapper;
  params->SetInt("loop", 0);
  params->SetReal("dur", 2);
  params->SetReal("dest_scale", 0.5);
  params->SetChild("start", Pair(100, 100));
  params->SetChild("dest", Pair(500, 300));
  // Both ends of the range are equal, so the rest is exactly one second and the test does not
  // depend on chance.
  params->SetChild("wait", Pair(1, 1));
  auto* raven = static_cast<TBirdsTask*>(bed.Launch("BirdsTask", params));
  const unsigned id = raven->mTaskId;
  const LS50::TSpritePtr creature = raven->GetCreature();
  EXPECT_EQ(1u, bed.Fx()->GetCount());
  struct {
    int frames;
    bool visible;
    float x, y, scale, alpha;
  } const samples[] = {
      {1 + 38, false, 100, 100, 1, 1},          // the first delay
      {39 + 77, true, 300, 200, 0.75f, 1},      // half way
      {58, true, 450, 275, 0.5625f, 0.5f},      // seven eighths: half faded
      {20, false, 500, 300, 0.5f, 1},           // landed, hidden, opaque again
  };
  for (const auto& sample : samples) {
    bed.Run(13 * sample.frames);
    SCOPED_TRACE(sample.frames);
    EXPECT_EQ(sample.visible, creature->IsVisible());
    // One frame moves the raven 2.6 pixels across, so a tolerance of 3 allows for a takeoff that
    // falls one frame to either side.
    EXPECT_NEAR(sample.x, creature->mSpec.matrix.row[2].x, 3);
    EXPECT_NEAR(sample.y, creature->mSpec.matrix.row[2].y, 3);
    EXPECT_NEAR(sample.scale, creature->mSpec.matrix(0, 0), 0.01f);
    EXPECT_NEAR(sample.alpha, creature->mSpec.alpha, 0.03f);
  }
  EXPECT_EQ(TBirdsTask::kResting, raven->GetState());
  EXPECT_TRUE(bed.Running(id));
  bed.Run(13 * 80);  // one rest of a second, then the end
  EXPECT_FALSE(bed.Running(id));
  EXPECT_EQ(0u, bed.Fx()->GetCount());
}

// The bats' ends are drawn at random within the spread, so the test asks the task for the flight
// it chose and measures against that line instead of fixed points.
TEST(Birds, BatsWobbleAroundTheirLineLoopWithSpreadAndAnUnknownKindShowsNothing) {
  TLightsBed bed;
  auto* params = new TLuaTableWrapper;
  params->SetInt("type", 2);
  params->SetReal("dur", 1);
  params->SetReal("delay", 0);
  params->SetReal("amp", 10);
  params->SetReal("max_angle", 90);
  params->SetReal("turn_speed", 3);
  params->SetChild("start", Pair(100, 100));
  params->SetChild("dest", Pair(600, 100));
  params->SetChild("wait", Pair(0.5, 0.5));
  auto* spread = new TLuaTableWrapper;
  for (int i = 1; i <= 4; ++i) spread->SetReal(str::Printf("%d", i), 20);
  params->SetChild("delta", spread);
  auto* bat = static_cast<TBirdsTask*>(bed.Launch("BirdsTask", params));
  const LS50::TSpritePtr creature = bat->GetCreature();
  bed.Run(13 * 3);
  for (int i = 0; i < 60; ++i) {
    bed.Run(13);
    // Once the bat has landed, the line and the alpha of a flight no longer apply, so the loop
    // stops there. The flight lasts 1 s and the loop reaches only about 0.8 s.
    if (bat->GetState() != TBirdsTask::kFlying) break;
    // On the line between the flight's ends, off by at most the wobble.
    const float f = (creature->mSpec.matrix.row[2].x - bat->GetFlightStart().x) /
                    (bat->GetFlightEnd().x - bat->GetFlightStart().x);
    const float lineY = bat->GetFlightStart().y + (bat->GetFlightEnd().y - bat->GetFlightStart().y) * f;
    EXPECT_LE(std::fabs(creature->mSpec.matrix.row[2].y - lineY), 10.5f) << i;
    EXPECT_EQ(1.0f, creature->mSpec.alpha);
  }
  // A spread of 20 moves an end by at most 20 pixels to either side; the extra 0.01 is for
  // rounding.
  EXPECT_NEAR(100, bat->GetFlightStart().x, 20.01f);
  EXPECT_NEAR(600, bat->GetFlightEnd().x, 20.01f);
  // 143 frames, about 1.86 s, have now passed. One second of flight and half a second of rest end
  // at 1.5 s, so the bat is in its second flight.
  bed.Run(13 * 80);  // rested and flying again
  EXPECT_EQ(TBirdsTask::kFlying, bat->GetState());
  EXPECT_TRUE(bat->IsSuspend());

  auto* odd = new TLuaTableWrapper;
  odd->SetInt("type", 7);
  odd->SetInt("loop", 0);
  odd->SetReal("delay", 0);
  auto* none = static_cast<TBirdsTask*>(bed.Launch("BirdsTask", odd));
  // Over ten seconds, long enough for a known kind to fly once and end, as loop is 0. An unknown
  // kind neither shows a creature nor ends the task.
  bed.Run(13 * 800);
  EXPECT_TRUE(bed.Running(none->mTaskId));
  EXPECT_FALSE(none->GetCreature()->IsVisible());
}

// The angle in degrees, from -180 to 180, taken from the cosine and sine in the matrix's first
// row. An even scale does not disturb it, because it cancels in atan2.
float Angle(const LS50::TSpritePtr& sprite) {
  return std::atan2(sprite->mSpec.matrix(0, 1), sprite->mSpec.matrix(0, 0)) * 180 / 3.1415927f;
}

// The needle covers 30 degrees in a second. After 38 frames it is near 25, after 77 at 40, and
// after 116 back near 25; the same angle then belongs to the downward swing, so the saved
// direction is checked as well as the angle.
TEST(SmallEffects, TheCompassSwingsBetweenItsAnglesAndResumesMidSwing) {
  TLightsBed bed;
  const LS50::TSpritePtr needle = bed.chapter->FindPicSprite("ghost", str());
  const LS50::TVec3 at = needle->mSpec.matrix.row[2];
  bed.Launch("Compass", GhostParams({{"ang1", 10}, {"ang2", 40}, {"dur", 1}, {"turn", 1}}));
  EXPECT_NEAR(10, Angle(needle), 0.01f);
  bed.Run(13);
  // Up from 10 to 40 degrees in a second, then back down.
  struct {
    int frames;
    float degrees;
  } const samples[] = {{38, 25}, {39, 40}, {39, 25}};
  for (const auto& sample : samples) {
    bed.Run(13 * sample.frames);
    EXPECT_NEAR(sample.degrees, Angle(needle), 1.0f) << sample.frames;
    EXPECT_EQ(at.x, needle->mSpec.matrix.row[2].x);
  }
  std::unique_ptr<TiXmlElement> saved(bed.tasks->Save(nullptr));
  bed.tasks->KillAll();
  bed.tasks->Load(saved.get());
  auto* back = dynamic_cast<TCompass*>(bed.tasks->GetTasks().begin()->second);
  ASSERT_TRUE(back);
  // Checked straight after Load with no frame in between: the needle has to stand at its saved
  // angle at once. The speed is kept in radians per second, 30 degrees being about 0.524, and
  // stays positive on the way down.
  EXPECT_NEAR(25, Angle(needle), 1.0f);
  EXPECT_NEAR(30 * 3.1415927f / 180, back->GetSpeed(), 1e-3f);
  EXPECT_FALSE(back->IsTurningUp());
}

TEST(SmallEffects, AFadedWobbleEndsUnrotatedAndTheTremorStaysWithinFourDegrees) {
  TLightsBed bed;
  const LS50::TSpritePtr sprite = bed.chapter->FindPicSprite("ghost", str());
  auto* wobble = new TLuaTableWrapper;
  wobble->SetStr("name", "ghost");
  wobble->SetReal("angle", 0.5);
  wobble->SetReal("count", 2);
  wobble->SetReal("dur", 1);
  wobble->SetReal("inv", 1);
  // A main-menu task: stepped here by hand on the same clock.
  TSpriteFadedRotateOscilation task;
  // The steps a manager would otherwise take are done by hand, in this order: owner, parameters,
  // then Start, with the clock moved before each call of Animate.
  task.mOwner = bed.tasks;
  task.SetParams(wobble);
  task.Start();
  // Stops at the first Animate that returns false, so a finished task is not stepped again, and
  // hands that answer back to the caller.
  auto run = [&](int frames) {
    bool going = true;
    for (int i = 0; i < frames && going; ++i) {
      bed.clock.Advance(13);
      going = task.Animate();
    }
    return going;
  };
  run(19);  // a quarter: swinging the other way
  EXPECT_LT(Angle(sprite), -10);
  EXPECT_FALSE(run(70));
  // Compared exactly, not within a tolerance: the end has to set the sprite upright and not leave
  // a small rest of the last swing.
  EXPECT_EQ(1.0f, sprite->mSpec.matrix(0, 0));
  EXPECT_EQ(0.0f, sprite->mSpec.matrix(0, 1));

  // The swing is made negligible, a thousandth of a degree over 100 s, so the angle that remains
  // comes from the tremor alone.
  bed.Launch("Compass", GhostParams({{"ang1", 0}, {"ang2", 0.001}, {"dur", 100}, {"tremor", 1}}));
  bed.Run(13);
  for (int i = 0; i < 30; ++i) {
    bed.Run(13);
    EXPECT_LE(std::fabs(Angle(sprite)), 4.01f);
  }
}

// No swings ("count" 0) is a wobble of nothing that still lasts "dur"; no
// time ("dur" 0, the default) stands at rest, not at a NaN angle, for the
// instant before it ends.
TEST(SmallEffects, AFadedWobbleWithoutSwingsOrTimeStandsAtRestUntilItEnds) {
  struct {
    float count, dur;
    // 70 steps are 910 ms, still inside the one second of the first case; the 130 ms added after
    // the checks pass its end. With a duration of 0 the single step of no time is the only one
    // that may still answer true.
    int restingSteps;  // of 13 ms after a first step of no time
  } const cases[] = {{0, 1, 70}, {2, 0, 0}};
  for (const auto& c : cases) {
    TLightsBed bed;
    const LS50::TSpritePtr sprite = bed.chapter->FindPicSprite("ghost", str());
    auto* wobble = new TLuaTableWrapper;
    wobble->SetStr("name", "ghost");
    wobble->SetReal("angle", 0.5);
    wobble->SetReal("count", c.count);
    wobble->SetReal("dur", c.dur);
    TSpriteFadedRotateOscilation task;
    task.mOwner = bed.tasks;
    task.SetParams(wobble);
    task.Start();
    bool going = task.Animate();
    for (int i = 0; i < c.restingSteps && going; ++i) {
      bed.clock.Advance(13);
      going = task.Animate();
    }
    EXPECT_TRUE(going) << c.count << " " << c.dur;
    // An exact comparison also catches a NaN, which is equal to nothing, itself included.
    EXPECT_EQ(1.0f, sprite->mSpec.matrix(0, 0)) << c.count << " " << c.dur;
    EXPECT_EQ(0.0f, sprite->mSpec.matrix(0, 1)) << c.count << " " << c.dur;
    bed.clock.Advance(13 * 10);
    EXPECT_FALSE(task.Animate()) << c.count << " " << c.dur;
  }
}

TEST(SmallEffects, FormSparklesOnATinyPictureMakeOneAndTheTelevisionFollowsItsState) {
  TLightsBed bed;
  const LS50::TSpritePtr picture = bed.chapter->FindPicSprite("ghost", str());
  auto* params = GhostParams({{"dur", 1}});
  params->SetStr("particle", "images/particles/none.lua");
  auto* form = static_cast<TFormParticles*>(bed.Launch("FormParticles", params));
  // However small the picture is, there has to be at least one sparkle point, and here it sits on
  // the picture's own position.
  ASSERT_EQ(1u, form->GetPoints().size());
  EXPECT_EQ(picture->mSpec.matrix.row[2].x, form->GetPoints().front().x);
  bed.Run(13 * 3);
  EXPECT_TRUE(bed.Fx()->GetParticle(TFormParticles::ParticleName(form->GetPoints().front())));
  bed.Run(13 * 10);
  // The alpha falls by 5 a second. 13 frames have run and 12 of them count, since the first takes
  // the time: 1 - 5 * 0.156 = 0.22.
  EXPECT_NEAR(1 - 5 * 13 * 12 / 1000.0f, picture->mSpec.alpha, 0.02f);
  bed.Run(13 * 80);
  EXPECT_TRUE(bed.tasks->GetTasks().empty());
  EXPECT_EQ(0u, bed.Fx()->GetCount());

  auto* tv = static_cast<TPlayNamedSound2*>(bed.Launch("PlayNamedSound2", GhostParams({})));
  struct {
    const char* state;
    float one, two;
  } const states[] = {{"1", 0, 1}, {"2", 1, 0}, {"3", 0, 0}};
  // One picture state selects which of the two sounds is heard: "1" the second, "2" the first, "3"
  // neither. A single frame is enough for the volumes to follow a change.
  for (const auto& state : states) {
    bed.chapter->SetGlobalState("bg12.sound.volume", state.state);
    bed.Run(13);
    EXPECT_EQ(state.one, tv->GetVolume(0)) << state.state;
    EXPECT_EQ(state.two, tv->GetVolume(1)) << state.state;
  }
}

// The second half of the path is a shrinking spiral: 100 pixels right of the destination half way,
// 50 pixels left of it at three quarters, and on it at the end. The direction of the turn is fixed
// at the launch by whether the door starts below or above the destination.
TEST(AmuletDoor, SwingsOutAndSpiralsOntoTheDestinationAndResumesFromTheSavedStart) {
  TLightsBed bed;
  const LS50::TSpritePtr door = bed.chapter->FindPicSprite("ghost", str());
  auto* params = GhostParams({{"dur", 2}});
  params->SetChild("dest", Pair(200, 100));
  auto* move = static_cast<TAmuletDoorMove*>(bed.Launch("AmuletDoorMove", params));
  EXPECT_EQ(1.0f, move->GetTurn());  // from below the destination: the other way round
  bed.Run(13 * 77);                   // half way: 100 pixels right of the destination
  EXPECT_NEAR(300, door->mSpec.matrix.row[2].x, 2);
  EXPECT_NEAR(100, door->mSpec.matrix.row[2].y, 2);
  std::unique_ptr<TiXmlElement> saved(bed.tasks->Save(nullptr));
  bed.tasks->KillAll();
  // The door is moved away before loading. A task that took its start from the picture's present
  // place would then follow another path, so the points checked below prove that it uses the saved
  // start.
  door->mSpec.matrix.row[2] = LS50::TVec3(0, 0, 1);
  bed.tasks->Load(saved.get());
  auto* back = dynamic_cast<TAmuletDoorMove*>(bed.tasks->GetTasks().begin()->second);
  ASSERT_TRUE(back);
  const LS50::TVec2 quarter = back->PathPoint(0.75f);
  EXPECT_NEAR(200 + 50 * std::cos(3.1415927f), quarter.x, 0.01f);
  bed.Run(13 * 80);
  EXPECT_TRUE(bed.tasks->GetTasks().empty());
  // 157 frames are about 2.04 s of a 2 s move, so the last frame lies past the end. The exact
  // comparison requires the door to be set on the destination and not carried beyond it.
  EXPECT_EQ(200, door->mSpec.matrix.row[2].x);  // no overshoot on the last frame
  EXPECT_EQ(100, door->mSpec.matrix.row[2].y);

  auto* up = GhostParams({{"dur", 1}});
  up->SetChild("dest", Pair(200, 900));
  EXPECT_EQ(-1.0f, static_cast<TAmuletDoorMove*>(bed.Launch("AmuletDoorMove", up))->GetTurn());
}

// The pulse opens a ring of copies and closes it again, while type 1 only closes. In both, the
// strength of the sprite is shared out among the six copies.
TEST(BlurSprite, APulseDimsItsSpriteAndAClosingRingFadesOutWithoutGoingNegative) {
  TLightsBed bed;
  const LS50::TSpritePtr ghost = bed.chapter->FindPicSprite("ghost", str());
  auto* pulse = GhostParams({{"dur", 1}, {"offset", 8}, {"cur_alpha", 0.9}});
  pulse->SetStr("tex", "ghost.tex");
  auto* blur = static_cast<TBlurSprite*>(bed.Launch("BlurSprite", pulse));
  // 0.9 divided by the six copies is 0.15; the ghost itself is dimmed to that same share. At the
  // end it gets the 0.9 given as cur_alpha, not the alpha it had before the launch.
  EXPECT_NEAR(0.15f, ghost->mSpec.alpha, 1e-5f);
  EXPECT_EQ(6u, bed.Fx()->GetCount());
  EXPECT_NEAR(0.15f, bed.Fx()->GetSprite(blur->CopyName(3))->mSpec.alpha, 1e-5f);
  bed.Run(13 * 39);  // half way: the ring at its widest
  EXPECT_NEAR(8, blur->GetRadius(), 0.1f);
  const LS50::TVec3 at = ghost->mSpec.matrix.row[2];
  // Copy 0 stands straight to the right of the sprite, so the whole radius of 8 shows up in x.
  EXPECT_NEAR(at.x + 8, bed.Fx()->GetSprite(blur->CopyName(0))->mSpec.matrix.row[2].x, 0.1f);
  bed.Run(13 * 40);
  EXPECT_TRUE(bed.tasks->GetTasks().empty());
  EXPECT_NEAR(0.9f, ghost->mSpec.alpha, 1e-5f);
  EXPECT_EQ(0u, bed.Fx()->GetCount());

  auto* close = GhostParams({{"dur", 1}, {"offset", 10}, {"type", 1}, {"cur_alpha", 0.6}});
  auto* ring = static_cast<TBlurSprite*>(bed.Launch("BlurSprite", close));
  bed.Run(13 * 70);  // 0.9 s
  EXPECT_NEAR(1, ring->GetRadius(), 0.2f);
  // 74 frames are 0.96 s, so the copies still exist. The ring has already closed to exactly 0, and
  // what is left of the copies is fainter than 0.6 / 6 = 0.1.
  bed.Run(13 * 4);
  const LS50::TSpritePtr copy = bed.Fx()->GetSprite(ring->CopyName(2));
  ASSERT_TRUE(copy);
  EXPECT_EQ(0.0f, ring->GetRadius());
  EXPECT_GE(copy->mSpec.alpha, 0.0f);
  EXPECT_LT(copy->mSpec.alpha, 0.1f);
  std::unique_ptr<TiXmlElement> saved(bed.tasks->Save(nullptr));
  bed.tasks->KillAll();
  EXPECT_EQ(0u, bed.Fx()->GetCount());
  bed.tasks->Load(saved.get());
  bed.Run(13 * 2);  // a restored blur ends at once
  EXPECT_TRUE(bed.tasks->GetTasks().empty());
}

// The figure on the board and the scene's own picture stand in for each other: one is visible
// exactly when the other is not. Columns run from 1 to 8 and rows from 1 to 6, and the cells below
// step just outside on three sides.
TEST(BoardTask, TheFigureStandsOnTheNamedCellAndTheScenePictureOtherwise) {
  TLightsBed bed;
  EXPECT_EQ(418, TBoardTask::CellPosition(1, 1).x);
  EXPECT_EQ(721, TBoardTask::CellPosition(8, 6).y);
  EXPECT_EQ(807, TBoardTask::CellPosition(8, 6).x);
  EXPECT_NEAR(1.0f, TBoardTask::RowScale(6), 1e-5f);
  auto* params = new TLuaTableWrapper;
  params->SetStr("globalstatex", "board.x");
  params->SetStr("globalstatey", "board.y");
  params->SetStr("figure", "ghost");
  params->SetInt("layer", 50);
  auto* board = static_cast<TBoardTask*>(bed.Launch("BoardTask", params));
  const LS50::TSpritePtr picture = bed.chapter->FindPicSprite("ghost", str());
  EXPECT_EQ(0.0f, picture->mSpec.color.r);  // no tint: every component 0
  struct {
    const char *x, *y;
    bool onBoard;
    int layer;
  } const cells[] = {{"3", "2", true, 52}, {"4", "2", true, 52}, {"4", "5", true, 55}, {"9", "5", false, 55},
                     {"1", "0", false, 55}, {"1", "7", false, 55}};
  for (const auto& cell : cells) {
    bed.chapter->SetGlobalState("board.x", cell.x);
    bed.chapter->SetGlobalState("board.y", cell.y);
    bed.Run(13);
    SCOPED_TRACE(std::string(cell.x) + "," + cell.y);
    EXPECT_EQ(cell.onBoard, board->GetFigure()->IsVisible());
    EXPECT_EQ(!cell.onBoard, picture->IsVisible());
    EXPECT_EQ(cell.layer, board->GetFigure()->GetLayer());
  }
  // Like the layer, the position stays that of the last valid cell, (4, 5), after three moves off
  // the board.
  EXPECT_EQ(TBoardTask::CellPosition(4, 5).x, board->GetFigure()->mSpec.matrix.row[2].x);
}

// The fall lasts a second by default and takes the alpha from 1 to 0 in a straight line, so 38
// frames leave it near one half. After that the star waits, and its next start is drawn between x1
// and x2.
TEST(Ambient, AStarFallsOpaqueToClearRestsAtItsStartAndTheNextStartsWithinItsBounds) {
  TLightsBed bed;
  const LS50::TSpritePtr star = bed.chapter->FindPicSprite("ghost", str());
  auto* task = static_cast<TStarFallTask*>(bed.Launch("StarFallTask", GhostParams({{"x1", 500}, {"x2", 510}})));
  EXPECT_TRUE(task->IsSuspend());
  bed.Run(13);
  EXPECT_NEAR(1.0f, star->mSpec.alpha, 0.02f);
  bed.Run(13 * 38);
  EXPECT_NEAR(0.5f, star->mSpec.alpha, 0.02f);
  bed.Run(13 * 40);
  EXPECT_EQ(0.0f, star->mSpec.alpha);
  EXPECT_FALSE(task->IsFlying());
  bed.Run(13 * 77 * 7);  // the pause is 3 to 6 s
  EXPECT_GE(task->GetFlightStart().x, 500);
  EXPECT_LE(task->GetFlightStart().x, 510);
}

// A flight that ends exactly on a frame still puts the spent star back on
// its start point, where it waits unseen for the next one.
TEST(Ambient, AStarWhoseFlightEndsExactlyOnAFrameRestsAtItsStart) {
  TLightsBed bed;
  const LS50::TSpritePtr star = bed.chapter->FindPicSprite("ghost", str());
  auto* task = static_cast<TStarFallTask*>(bed.Launch("StarFallTask", GhostParams({{"dest_y", 600}})));
  // Quarters of a second add up to exactly 1 in floating point, so the fifth frame meets the end
  // precisely instead of passing it. The manager is updated directly because the test needs these
  // long frames.
  for (int frame = 0; frame < 6; ++frame) {  // a first step of 0, then 0.25 s each: 1 s falls on a frame
    bed.clock.Advance(250);
    bed.manager->Update();
  }
  EXPECT_FALSE(task->IsFlying());
  EXPECT_EQ(0.0f, star->mSpec.alpha);
  EXPECT_FLOAT_EQ(task->GetFlightStart().x, star->mSpec.matrix.row[2].x);
  EXPECT_FLOAT_EQ(task->GetFlightStart().y, star->mSpec.matrix.row[2].y);
}

TEST(Ambient, DustFadesItsObjectAWandererWrapsAndTheWitchCirclesIn) {
  TLightsBed bed;
  const LS50::TSpritePtr ghost = bed.chapter->FindPicSprite("ghost", str());
  auto* dust = static_cast<TSpritePickUpDust*>(bed.Launch("SpritePickUpDust", GhostParams({})));
  const unsigned id = dust->mTaskId;
  bed.Run(13);
  EXPECT_EQ(0u, dust->GetEmitterCount());  // no texture: nothing to crumble
  bed.Run(13);  // the fade counts from the launch, the first frame included
  // The effect lasts 3 s and the object is gone after the first fifth of it. Two frames give 1 - 5
  // * 0.026 / 3, about 0.957.
  EXPECT_NEAR(1 - 5 * 0.026f / 3, ghost->mSpec.alpha, 0.003f);
  bed.Run(13 * 47);                         // 0.6 s: invisible
  EXPECT_NEAR(0.0f, ghost->mSpec.alpha, 0.02f);
  bed.Run(13 * 190);
  EXPECT_FALSE(bed.Running(id));

  // Four pixels from the right edge at 1024, and at a speed of 2000 a run of 30 frames covers 780
  // pixels, so the wanderer cannot stay inside the screen without wrapping.
  ghost->mSpec.matrix.row[2] = LS50::TVec3(1020, 300, 1);
  auto* wander = static_cast<TRandomMove*>(
      bed.Launch("RandomMove", GhostParams({{"speed", 2000}, {"speed_delta", 0}, {"turn_speed", 0.001}, {"turn_speed_delta", 0}})));
  EXPECT_TRUE(wander->IsSuspend());
  bed.Run(13 * 30);
  const LS50::TVec3 at = wander->GetPosition();
  EXPECT_GE(at.x, 0);
  EXPECT_LE(at.x, 1024);
  EXPECT_GE(at.y, 0);
  EXPECT_LE(at.y, 768);
  bed.tasks->KillAll();
  // No turn rate: the first turn never ends, so it keeps its first heading.
  ghost->mSpec.matrix.row[2] = LS50::TVec3(500, 300, 1);
  auto* straight = static_cast<TRandomMove*>(
      bed.Launch("RandomMove", GhostParams({{"speed", 2000}, {"turn_speed", 0}, {"turn_speed_delta", 0}})));
  // 200 frames at this speed are 5200 pixels, several widths of the screen. The height must still
  // be exactly 300, so wrapping across must not touch y.
  bed.Run(13 * 200);
  EXPECT_EQ(300, straight->GetPosition().y);
  EXPECT_EQ(0, ghost->mSpec.matrix(0, 1));
  bed.tasks->KillAll();

  auto* params = GhostParams({{"dur", 2}, {"radius", 100}});
  params->SetChild("center", Pair(400, 300));
  auto* witch = static_cast<TWitchTask*>(bed.Launch("WitchTask", params));
  const unsigned witchId = witch->mTaskId;
  bed.Run(13);
  struct {
    int frames;
    float radius;
  } const samples[] = {{40, 50}, {39, 0}, {38, -50}};
  for (const auto& sample : samples) {
    bed.Run(13 * sample.frames);
    EXPECT_NEAR(sample.radius, witch->GetRadius(), 0.01f) << sample.frames;
  }
  bed.Run(13 * 40);
  EXPECT_FALSE(bed.Running(witchId));
  // The end places her on the centre itself, although the radius has gone negative by then.
  EXPECT_EQ(400, ghost->mSpec.matrix.row[2].x);
  EXPECT_EQ(300, ghost->mSpec.matrix.row[2].y);
}

TEST(Ambient, ARuneFadesPulsesFiveTimesAndHides) {
  // This test needs its own scene, because the task builds its picture names from the scene and
  // number it is given: "bg7" and 3 lead to bg7.r3.pic and bg7.r3_glow.pic. The scene in the XML
  // is still called a.
  const char kRunes[] =
      "<scene name='a'><pics><pic name='bg7.r3.pic' texture='bg7.r3.tex' x='300' y='300'/>"
      "<pic name='bg7.r3_glow.pic' texture='bg7.r3_glow.tex' x='300' y='300'/></pics></scene>";
  TGameBed bed({{"ch/a.xml", kRunes}, {"ch/b.xml", kSceneB}}, ChapterOfTwoScenes());
  auto* params = new TLuaTableWrapper;
  params->SetStr("scene", "bg7");
  params->SetInt("num", 3);
  params->SetReal("dur", 2);
  auto* rune = static_cast<TRuneDisappearTask*>(
      bed.window->GetTaskManager()->LaunchTaskWithParams("RuneDisappearTask", params, false));
  const LS50::TSpritePtr glyph = rune->GetRune(), glow = rune->GetGlow();
  // The task works on the chapter's own picture and not on a copy, so the alpha, scale and
  // visibility it sets remain after it has ended.
  EXPECT_EQ(bed.window->GetChapter()->FindPicSprite("bg7.r3.pic", str()), glyph);
  EXPECT_EQ(2, glyph->mSpec.blendMode);
  const float y0 = glyph->mSpec.matrix.row[2].y;
  bed.Run(13 * 77);  // one second
  // Half of the 2 s have passed, so both rune and glow are at half alpha, while the rune has grown
  // by a quarter and drifted upwards, y being smaller higher on the screen.
  EXPECT_NEAR(0.5f, glyph->mSpec.alpha, 0.01f);
  EXPECT_NEAR(0.5f, glow->mSpec.alpha, 0.01f);
  EXPECT_NEAR(1.25f, glyph->mSpec.matrix(0, 0), 0.02f);
  EXPECT_LT(glyph->mSpec.matrix.row[2].y, y0);
  bed.Run(13 * 80);
  EXPECT_FALSE(glyph->IsVisible());
  EXPECT_FALSE(glow->IsVisible());
  EXPECT_TRUE(bed.window->GetTaskManager()->GetTasks().empty());
}

// A subfolder is allowed and kept. Names that climb with "..", even from inside a subfolder, name
// a drive, or begin with a slash or backslash get no path under movies.
TEST(MoviePath, NamesStayInsideTheMoviesFolder) {
  const struct {
    const char* name;
    const char* path;
  } cases[] = {{"intro.ogv", "movies/intro.ogv"}, {"ch1/door.ogv", "movies/ch1/door.ogv"}, {"../save.xml", ""},
               {"ch1/../../x.ogv", ""}, {"c:x.ogv", ""}, {"/etc/passwd", ""}, {"\\share\\x.ogv", ""}};
  for (const auto& c : cases) EXPECT_EQ(str(c.path), MoviePath(c.name)) << c.name;
}

}  // namespace
