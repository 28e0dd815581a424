// The main menu's task manager and its own tasks, the logo push and the
// splash logo's star ring, on a manual clock.
#include <cmath>
#include <map>

#include <lua.hpp>

#include "core/script/script.h"
#include "cutscenes/keypressed_task.h"
#include "cutscenes/logo_task.h"
#include "cutscenes/mm_light_tasks.h"
#include "gui/popup_tutorial.h"
#include "tasks/mm_task_manager.h"
#include "widgets/star_ring.h"
#include "task_test_support.h"
#include "tasks/sprite_task_util.h"

namespace {

using LS50::TVec2;
using TaskUtil::GetPosition;
using TaskUtil::SetPosition;

// Tasks see only what a test puts in the two maps: an unknown picture gives an empty pointer and
// an unset state gives the caller's own default. PlayPic and CreateParticle do nothing, so their
// calls leave no trace to check.
struct TFakeMenu : TMMTaskMenuHost {
  std::map<LS50::str, LS50::TSpritePtr> pics;
  std::map<LS50::str, LS50::str> states;
  LS50::TSpritePtr FindPicSprite(const LS50::str& name) override {
    auto it = pics.find(name);
    return it == pics.end() ? LS50::TSpritePtr() : it->second;
  }
  void PlayPic(const LS50::str&, const LS50::str&) override {}
  LS50::str GetGlobalState(const LS50::str& key, const LS50::str& def) const override {
    auto it = states.find(key);
    return it == states.end() ? def : it->second;
  }
  void CreateParticle(const LS50::str&, const LS50::str&, float, float, int) override {}
};

class MenuTasks : public TaskFixture {
 protected:
  // The picture "hero" is the fixture's own sprite, so a task launched by that name changes the
  // object the tests read directly. Clock, owner, scripts and menu are set before the Lua
  // functions are registered and before anything launches.
  MenuTasks() {
    menu.pics["hero"] = sprite;
    mm.mClock = clock;
    mm.mTaskOwner = &modal;
    mm.mScripts = &scripts;
    mm.mMenu = &menu;
    mm.RegisterLuaFunctions();
  }
  void Lua(const char* text) { scripts.script.DoLuaString(text); }
  // lua_toboolean counts an unset global (nil) as false, so a misspelt name fails the expectation
  // instead of passing. The pop leaves the Lua stack as it was.
  bool GlobalIsTrue(const char* name) {
    lua_State* L = scripts.script.GetState();
    lua_getglobal(L, name);
    bool value = lua_toboolean(L, -1) != 0;
    lua_pop(L, 1);
    return value;
  }

  TFakeMenu menu;
  TMMTaskManager mm;
};

TEST_F(MenuTasks, LaunchesNumberResolveAndResumeLikeTheGame) {
  TTask_base* first = mm.LaunchTaskWithParams("WaitTask", Params({{"wait_time", 0.5}}), true);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->mTaskId, 1u);
  EXPECT_EQ(first->mNotifyTarget, "MMTaskManager");
  mm.LaunchTaskWithParams("WaitTask", Params({{"wait_time", 0.5}}), false);
  Frame(0);
  Frame(600);
  EXPECT_EQ(scripts.resumed, std::vector<int>{7});  // only the resumable one
  EXPECT_TRUE(mm.GetTasks().empty());

  // A menu type the game does not have, named through its Lua global.
  Lua("SpriteSkewX({name = 'hero', scew = {dur = 4, min = -0.2, max = 0.2}}, false)");
  ASSERT_EQ(mm.GetTasks().size(), 1u);
  // The Lua global is spelt SpriteSkewX but the task type it launches is SpriteScewX, and its
  // table key is "scew". Scripts depend on these spellings, so they must not be unified.
  EXPECT_EQ(mm.GetTasks().begin()->second->mTypeName, "SpriteScewX");
  // Ids 1 and 2 went to the two wait tasks. They are not handed out again after those tasks end,
  // so this one gets 3.
  EXPECT_EQ(mm.GetTasks().begin()->first, 3u);

  // Types the menu's factory does not make leave nothing behind.
  EXPECT_EQ(mm.LaunchTaskWithParams("FadeAndSetScene", nullptr, true), nullptr);
  EXPECT_EQ(mm.LaunchTaskWithParams("NoSuchTask", nullptr, true), nullptr);
  Lua("ComicsOn({}, true)");
  // The one task left is the skew from above: the two refused types and the ComicsOn global added
  // nothing.
  EXPECT_EQ(mm.GetTasks().size(), 1u);

  // Closing the menu kills silently: no script resumes.
  mm.LaunchTaskWithParams("WaitTask", Params({{"wait_time", 9.0}}), true);
  mm.KillAll();
  EXPECT_TRUE(mm.GetTasks().empty());
  // The single entry is from the first wait. The 9 second wait was launched as resumable, so a
  // kill that resumed scripts would make this 2.
  EXPECT_EQ(scripts.resumed.size(), 1u);
}

// A registered global does not imply a launchable type: FadeAndSetScene must exist here, although
// the manager returns null when asked to launch it.
TEST_F(MenuTasks, RegistersEveryMenuGlobal) {
  static const char* const kGlobals[] = {
      "ProfilesButton", "SetSpriteProps", "SpriteMoveBySpeed", "SpriteMoveAndOscillationY",
      "SpriteHolderOscillation", "FadeAndSetScene", "NewSceneAlphaAppear", "ScaleAndAlphaSetScene",
      "ScaleAndMoveScene", "QuitGameByScript", "SpriteScaleXY", "WaitTask", "SpriteMove",
      "SpriteTwoPointOscillation", "SpriteAlpha", "SpriteAlphaOscillation", "SpriteSkewX", "SpriteScale",
      "SpriteScaleByDuration", "SpriteScaleX", "SpriteCloneScaleX", "SpriteMoveWithBraking", "SpriteTremor",
      "SpriteScale_relative", "SpriteTint", "SpriteRotate", "SpriteRotateBySpeed", "SpriteOscillation_forward",
      "KeyPressed", "SpriteProjectileMove", "SpritePickUpMove", "TaskLoading", "ComicsOn", "SpritePlayAlt",
      "ButtonAlphaOscillate", "SpriteFadedRotateOscilation", "MMLanternTask", "MMSearchLightTask", "LogoTask",
      "Compass", "CompareStr", "PopUpTutorial", "SpriteScaleAlt", "PlayVideo", "SpriteScaleAlphaLoop",
      "MoonTask", "FXParticleSetVar", "FXCreate", "SpriteBlendMode", "SpritePlay", "SpriteSetXY"};
  // Pins the length of the table, so a name dropped or added by accident stops the build rather
  // than quietly changing the coverage.
  static_assert(sizeof kGlobals / sizeof kGlobals[0] == 51, "the menu's globals");
  lua_State* L = scripts.script.GetState();
  for (const char* name : kGlobals) {
    // A missing global is pushed as nil, so the check fails with the name printed and the loop
    // goes on to the next one.
    lua_getglobal(L, name);
    EXPECT_TRUE(lua_isfunction(L, -1)) << name;
    lua_pop(L, 1);
  }
}

TEST_F(MenuTasks, DirectFunctionsActOnMenuPictures) {
  struct TCase {
    int mode, expected;
  } cases[] = {{1, 2}, {2, 4}, {3, 3}, {4, 0}, {5, 0}, {6, 0}};
  // Script modes are not the sprite's own values: 1 becomes 2, 2 becomes 4, 3 stays 3, and 4 to 6
  // become 0. The order matters, as mode 4 follows a stored 3 and so proves that 0 is really
  // written.
  for (const auto& c : cases) {
    Lua(LS50::str::Printf("SpriteBlendMode({name = 'hero', blendmode = %d})", c.mode).c_str());
    EXPECT_EQ(sprite->mSpec.blendMode, c.expected) << c.mode;
  }
  // Starting at (5, 5) shows that the omitted y is set to 0 and not left at 5.
  SetPosition(*sprite, TVec2(5, 5));
  Lua("SpriteSetXY({name = 'hero', x = 10})");
  EXPECT_EQ(GetPosition(*sprite), TVec2(10, 0));
  Lua("same = CompareStr('a', 'a') and not CompareStr('a', 'b')");
  EXPECT_TRUE(GlobalIsTrue("same"));
}

TEST_F(MenuTasks, ANewerTipSendsTheRunningOneAway) {
  Lua("PopUpTutorial({ text = 'a', pos = { 100, 100 } }, false)");
  ASSERT_EQ(mm.GetTasks().size(), 1u);
  // The tasks are ordered by id, so begin is the older tip and rbegin, below, the newer one.
  auto* first = static_cast<TPopUpTutorialBase*>(mm.GetTasks().begin()->second);
  Frame(0);
  // The first tip gave its position as a plain list, this one uses x and y keys; both forms must
  // launch a task.
  Lua("PopUpTutorial({ text = 'b', pos = { x = 50, y = 60 } }, false)");
  ASSERT_EQ(mm.GetTasks().size(), 2u);
  auto* second = static_cast<TPopUpTutorialBase*>(mm.GetTasks().rbegin()->second);
  Frame(13);
  EXPECT_TRUE(first->IsFadingOut());
  EXPECT_FALSE(second->IsFadingOut());
}

TEST_F(MenuTasks, GlowRisesSwingsBetweenBoundsAndSinksWhenOff) {
  sprite->mSpec.alpha = 0.5f;
  auto* params = Params({{"speed", 0.5}});
  // The glow swings between min and max; stop is the lower level it sinks to when the state is
  // off.
  auto* alpha = new TLuaTableWrapper;
  alpha->SetReal("min", 0.4);
  alpha->SetReal("max", 1.0);
  alpha->SetReal("stop", 0.2);
  params->SetChild("alpha", alpha);
  params->SetStr("state", "play.glow");
  mm.LaunchTaskWithParams("ButtonAlphaOscillate", params, false);
  Frame(0);
  Frame(200);  // unset state reads "stop": sinking at three times the speed
  EXPECT_NEAR(sprite->mSpec.alpha, 0.2f, 1e-4);
  menu.states["play.glow"] = "glow";
  // The climb also runs at three times the speed: 0.2 + 3 * 0.5 * 0.2 s = 0.5.
  Frame(200);
  EXPECT_NEAR(sprite->mSpec.alpha, 0.5f, 1e-4);
  Frame(400);  // 0.5 + 0.6 overshoots 1.0 and is mirrored to 0.9
  EXPECT_NEAR(sprite->mSpec.alpha, 0.9f, 1e-4);
  Frame(1000);  // down at the plain speed: 0.4
  EXPECT_NEAR(sprite->mSpec.alpha, 0.4f, 1e-4);
  menu.states["play.glow"] = "off";
  // This frame still moves at the plain speed: 0.4 - 0.5 * 0.1 s = 0.35. The next one is fast:
  // 0.35 - 1.5 * 0.04 s = 0.29.
  Frame(100);  // turns down at once, at three times the speed from the next frame
  EXPECT_NEAR(sprite->mSpec.alpha, 0.35f, 1e-4);
  Frame(40);
  EXPECT_NEAR(sprite->mSpec.alpha, 0.29f, 1e-4);
  // A full step would reach 0.29 - 0.15 = 0.14, so the value is held at the stop level of 0.2.
  Frame(100);
  EXPECT_NEAR(sprite->mSpec.alpha, 0.2f, 1e-4);
}

TEST_F(MenuTasks, LanternAndSearchlightSwingOnTheirPeriods) {
  auto* lantern = static_cast<TMMLanternTask*>(
      mm.LaunchTaskWithParams("MMLanternTask", Params({{"dur", 2.0}, {"angle", 0.5}}), false));
  auto* params = Params({{"dur", 2.0}, {"angle", 0.3}, {"direction", 2.0}});
  auto* light = static_cast<TMMSearchLightTask*>(mm.LaunchTaskWithParams("MMSearchLightTask", params, false));
  ASSERT_TRUE(lantern && light);
  EXPECT_EQ(lantern->GetRope()->GetParent(), sprite.get());
  // The swing counts from the launch, so this first frame already lands on the full angle.
  Frame(500);  // a quarter period
  // With no scaling, matrix(0, 1) holds the sine of the turn and asin gives the angle back. The
  // lamp turns by half the rope's angle, 0.25 for 0.5.
  EXPECT_NEAR(std::asin(lantern->GetRope()->mSpec.matrix(0, 1)), 0.5f, 1e-4);
  EXPECT_NEAR(std::asin(lantern->GetLamp()->mSpec.matrix(0, 1)), 0.25f, 1e-4);
  EXPECT_NEAR(std::asin(light->GetBeam()->mSpec.matrix(0, 1)), -0.3f, 1e-4);  // any direction but 1 is -1
  // Half a period in all, where the sine passes through zero again.
  Frame(500);
  EXPECT_NEAR(lantern->GetRope()->mSpec.matrix(0, 1), 0, 1e-4);
}

TEST_F(MenuTasks, LogoPushesAndReturns) {
  struct TCase {
    int kind;
    // Both kinds push 16, the radius, to the right and come back by half of it. Kind 0 starts 8 to
    // the left of the sprite's place and ends on it (92, 108, 100); kind 1 starts on it and ends 8
    // to the right (100, 116, 108).
    float start, far, end;
  } cases[] = {{0, 92, 108, 100}, {1, 100, 116, 108}};
  for (const auto& c : cases) {
    // Each case needs a fresh position, because kind 0 or 1 works from wherever the sprite stands
    // at launch.
    SetPosition(*sprite, TVec2(100, 50));
    auto* params = Params({{"dur", 2.0}, {"radius", 16.0}});
    params->SetInt("type", c.kind);
    mm.LaunchTaskWithParams("LogoTask", params, false);
    EXPECT_NEAR(GetPosition(*sprite).x, c.start, 1e-3) << c.kind;
    // The frame is longer than the whole 2 second push, so any use of its time on the first pass
    // would show.
    Frame(5000);  // the first pass never moves
    EXPECT_NEAR(GetPosition(*sprite).x, c.start, 1e-3);
    Frame(1500);  // crosses the half: stops exactly at the far point
    EXPECT_NEAR(GetPosition(*sprite).x, c.far, 1e-3);
    Frame(1000);
    EXPECT_NEAR(GetPosition(*sprite).x, c.end, 1e-3);
    EXPECT_EQ(GetPosition(*sprite).y, 50);
    EXPECT_TRUE(mm.GetTasks().empty());
  }
}

TEST_F(MenuTasks, KeyPressedEndsAfterAPressAndRemembersItInASave) {
  auto* task = static_cast<TKeypressedTask*>(mm.LaunchTaskWithParams("KeyPressed", nullptr, true));
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->GetParams()->GetStr("mousepressed"), "false");
  Frame(10);
  Frame(1000);
  EXPECT_EQ(mm.GetTasks().size(), 1u);  // a key is no press
  task->OnMouseDown();
  // The press reaches the parameters only through this call, and a save keeps it as the text
  // "true".
  task->SaveProgress();
  EXPECT_EQ(task->GetParams()->GetStr("mousepressed"), "true");
  Frame(10);
  EXPECT_TRUE(mm.GetTasks().empty());
  EXPECT_EQ(scripts.resumed, std::vector<int>{7});

  // Restored pressed: it ends at its second run.
  auto* params = new TLuaTableWrapper;
  params->SetStr("mousepressed", "true");
  TKeypressedTask restored;
  restored.bSilent = true;
  restored.SetParams(params);
  restored.Resume();
  // This task runs without a manager, so the results are read directly: true keeps it going, false
  // ends it.
  EXPECT_TRUE(restored.Animate());
  EXPECT_FALSE(restored.Animate());
}

TEST(LogoStarRing, SpiralsToFivePercentWhileTurning) {
  LS50::TSpritePtr parent = LS50::TSprite::Create(0, LS50::TTexturePtr());
  TStarRing ring;
  ring.Init(parent);
  // Thirty stars stand 360 / 30 = 12 degrees apart, and the first one is at 12 degrees, not at 0.
  EXPECT_EQ(parent->GetChildren().Size(), 30);
  const sStar* first = ring.GetStar(0);
  EXPECT_NEAR(first->baseAngle, 12 * 3.14159265f / 180, 1e-5);
  EXPECT_NEAR(ring.GetStar(1)->baseAngle - first->baseAngle, 12 * 3.14159265f / 180, 1e-5);
  for (int i = 0; i < 30; ++i) {
    EXPECT_GE(ring.GetStar(i)->baseRadius, 100);
    EXPECT_LT(ring.GetStar(i)->baseRadius, 250);
  }
  EXPECT_FALSE(ring.Update(5));
  // The ring turns 45 degrees (0.7853982 rad) in 3 seconds, so 5 seconds give 75 degrees.
  float turn = 5.0f / 3 * 0.7853982f;
  float radius = 0.05f * first->baseRadius;
  TVec2 at = GetPosition(*first->sprite);
  // The radius has shrunk to a twentieth, for example from 200 to 10, around the fixed centre
  // (536, 331).
  EXPECT_NEAR(at.x, radius * std::cos(turn + first->baseAngle) + 536, 1e-3);
  EXPECT_NEAR(at.y, radius * std::sin(turn + first->baseAngle) + 331, 1e-3);
  EXPECT_EQ(first->sprite->mSpec.matrix(0, 0), 2);
}

}  // namespace
