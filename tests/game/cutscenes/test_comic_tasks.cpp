// The comic factory's rows and the effects a comic page runs: snow flake,
// forest layers, phone ring, the ghosts', blur's and video copies' sprites
// in the comic's layers, on a manual clock.
#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>

#include "comic_bed.h"
#include "cutscenes/blur_board_tasks.h"
#include "cutscenes/comic_scene_tasks.h"
#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_registry.h"
#include "cutscenes/credits_task.h"
#include "scene/fx_sprite.h"
#include "cutscenes/ghost_tasks.h"
#include "extras/credits_window.h"
#include "render/sprite.h"
#include "tasks/resource_tasks.h"
#include "tasks/snow_flake.h"
#include "tasks/task_base.h"
#include "tasks/video_text_scale.h"
#include "ui/text_graphic.h"
#include "ui/text_sprite.h"

namespace {

using comic_test::ComicBed;
using LS50::str;

class ComicTasks : public ComicBed {
 protected:
  // A page layer with the named sprites on it.
  void Page(const char* sprites) {
    Open("scripts/c/page.lua",
         (str("FXCreate({type = 'layer', name = 'page'}) for _, n in ipairs({") + sprites +
          "}) do FXCreate({type = 'sprite', layer = 'page', name = n, kusecenter = true}) end")
             .c_str());
  }
  TComicsObjectRegistry& Registry() { return *engine->GetRegistry(); }
  LS50::TSprite& Sprite(const char* name) { return *Registry().GetSprite(name); }
  int OnPage() { return Registry().GetLayer("page")->GetChildren().Size(); }
  template <class T>
  T* Last() {
    const auto& tasks = engine->GetTaskManager()->GetTasks();
    return tasks.empty() ? nullptr : dynamic_cast<T*>(tasks.rbegin()->second);
  }
};

template <class T>
bool Is(const TTask_base* task) {
  return dynamic_cast<const T*>(task) != nullptr;
}

TEST_F(ComicTasks, EveryRowOfTheComicFactoryMakesItsClass) {
  Open("scripts/c/none.lua", "gx = 1");
  const struct {
    const char* type;
    bool (*is)(const TTask_base*);
  } kNew[] = {
      {"GhostRotation", Is<TGhostRotation>}, {"GhostSprite", Is<TGhostSprite>},
      {"GhostSpot", Is<TGhostSpot>},         {"BlurSprite", Is<TBlurSprite>},
      {"TCreditsTask", Is<TCreditsTask>},    {"LoadResGroup", Is<TLoadResGroup>},
      {"UnloadResGroup", Is<TUnloadResGroup>}, {"PlayVideo", Is<TPlayVideo>},
      {"VideoTextScale", Is<TVideoTextScale>}, {"PhoneTask", Is<TPhoneTask>},
      {"SnowFlake", Is<TSnowFlake>},         {"ForestTask", Is<TForestTask>},
  };
  static const char* const kOthers[] = {
      "SpriteMoveBySpeed", "SpriteScaleXY", "SpriteScrew", "SpriteBrakeScaleXY", "WaitTask", "SpriteMove",
      "SpriteTwoPointOscillation", "SpriteAlpha", "SpriteAlphaOscillation", "SpriteScale", "SpriteTremor",
      "SpriteScale_relative", "SpriteTint", "SpriteRotate", "SpriteRotateBySpeed", "SpriteRotateExtended",
      "SpriteOscillation_forward", "SpriteHolderOscillation", "KeyPressed", "SpriteProjectileMove", "SpriteScaleX",
      "SpriteCloneScaleX", "SpriteMoveWithBraking", "SpriteBrakeMove", "SpriteAccelerateMove", "CarTask",
      "CarComics6", "BgCycleComics6", "BCHouseTask", "DialogCreate", "DialogWaitEnd", "BlackBarsAlpha",
      "CameraTask", "SpriteAnimation", "SpriteMoveExtended", "SpriteRotateByDur", "SpriteScaleAndRotate",
      "SpriteMoveAndScale", "SpriteScaleAndAlpha", "SpriteRotateByWind", "SpriteScaleAlt"};
  const TATaskLauncher& launcher = *engine->GetTaskManager()->GetLauncher();
  auto make = [&](const char* type) {
    std::unique_ptr<TTask_base> task(launcher.CreateTask(type));
    if (task) task->bSilent = true;
    return task;
  };
  for (const auto& row : kNew) {
    auto task = make(row.type);
    ASSERT_TRUE(task) << row.type;
    EXPECT_TRUE(row.is(task.get())) << row.type;
    EXPECT_EQ(str(row.type), task->mTypeName);
  }
  for (const char* type : kOthers) {
    auto task = make(type);
    ASSERT_TRUE(task) << type;
    EXPECT_EQ(str(type), task->mTypeName);
  }
  EXPECT_EQ(53u, sizeof kNew / sizeof kNew[0] + sizeof kOthers / sizeof kOthers[0]);
  EXPECT_FALSE(make("Lightning_simple")) << "a type outside the factory";
}

// The commands whose own type names no task has act through real tasks on
// the comic's objects.
TEST_F(ComicTasks, TheCommandsWithoutTaskTypesOfTheirOwnActOnTheComicsObjects) {
  Page("'a'");
  Lua("FXCreate({type = 'particle', layer = 'page', name = 'sparks'})");
  const struct {
    const char* command;
    bool (*check)(TComicsObjectRegistry&);
  } kCases[] = {
      {"SpriteMove_interp({name = 'a', dest = {100, 50}, dur = 0.2, interp_mode = 'linear'}, true)",
       [](TComicsObjectRegistry& r) {
         const LS50::TVec3& at = r.GetSprite("a")->mSpec.matrix.row[2];
         return std::fabs(at.x - 100) < 0.01f && std::fabs(at.y - 50) < 0.01f;
       }},
      {"SpriteSetCenter({name = 'a', centerx = 5, centery = 7})",
       [](TComicsObjectRegistry& r) { return r.GetSprite("a")->mSpec.centre.x == 5 && r.GetSprite("a")->mSpec.centre.y == 7; }},
      {"LayerSetXY({name = 'page', x = 30, y = 40})",
       [](TComicsObjectRegistry& r) {
         const LS50::TVec3& at = r.GetLayer("page")->mSpec.matrix.row[2];
         return at.x == 30 && at.y == 40;
       }},
      {"LayerSetParams({name = 'page', alpha = 0.5}, true)",
       [](TComicsObjectRegistry& r) { return r.GetLayer("page")->mSpec.alpha == 0.5f; }},
      {"LinkParticle({name = 'sparks', x = 300, y = 200})",
       [](TComicsObjectRegistry& r) { return r.GetParticle("sparks")->mSpec.matrix.row[2].x == 300; }},
      {"Lightning_simple({name = 'a', start_alpha = 1, dest = 0, dur = 0.2}, true)",
       [](TComicsObjectRegistry& r) { return r.GetSprite("a")->mSpec.alpha == 0; }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.command);
    Lua(c.command);
    Frames(30, 16);
    EXPECT_TRUE(c.check(Registry()));
  }
  // The flash lights the picture before it fades.
  Lua("Lightning_simple({name = 'a', start_alpha = 1, dest = 0, dur = 0.5})");
  Frames(2, 16);
  EXPECT_GT(Sprite("a").mSpec.alpha, 0.8f);
}

// A comic text is set in the comics' one face whatever font its command names.
TEST_F(ComicTasks, AComicTextIsSetInTheComicFaceWhateverFontItNames) {
  Page("'a'");
  Lua("FXCreate({type = 'text', layer = 'page', name = 't', text = 'x', font = 'fonts/trajanpro.mvec', size = 20})");
  auto text = boost::dynamic_pointer_cast<LS50::TTextSprite>(Registry().GetSprite("t"));
  ASSERT_TRUE(text);
  EXPECT_STREQ(text->GetGraphic()->GetFontName().c_str(), "fonts/georgia.mvec");
}

// A particle variable given as a number, or as a string that reads as one,
// reaches the particle system's state as that number; a quoted string as
// the string.
TEST_F(ComicTasks, ParticleVariablesReachTheParticleStateAsTheScriptGaveThem) {
  folders.Write("assets/c/dust.lua", "gActive = 0 gMood = 'calm'");
  Page("'a'");
  Lua("FXCreate({type = 'particle', layer = 'page', name = 'dust', luafile = 'c/dust.lua'})");
  auto* dust = dynamic_cast<TFxSprite*>(Registry().GetParticle("dust").get());
  ASSERT_NE(nullptr, dust);
  lua_State* L = dust->GetSystem().GetScript() ? dust->GetSystem().GetScript()->GetState() : nullptr;
  ASSERT_NE(nullptr, L) << "the description loaded";
  const struct {
    const char* command;
    const char* global;
    const char* expected;
  } kCases[] = {
      {"ParticleSetVar({name = 'dust', varname = 'gActive', varvalue = 1})", "gActive", "1"},
      {"ParticleSetVar({name = 'dust', varname = 'gActive', varvalue = '0.5'})", "gActive", "0.5"},
      {"ParticleSetVar({name = 'dust', varname = 'gMood', varvalue = \"'stormy'\"})", "gMood", "stormy"},
  };
  for (const auto& c : kCases) {
    Lua(c.command);
    lua_getglobal(L, c.global);
    EXPECT_STREQ(c.expected, lua_tostring(L, -1)) << c.command;
    lua_pop(L, 1);
  }
}

TEST_F(ComicTasks, ASnowFlakeFollowsItsSixSecondPathAndEndsOnItsLastPoint) {
  Page("'flake', 'late'");
  Lua("SnowFlake({name = 'flake'}) SnowFlake({name = 'late', elapsedtime = 3})");
  const int kSamples[] = {16, 496, 2496, 5984};  // ms since the launch, whole frames
  int at = 0;
  for (int ms : kSamples) {
    Frames((ms - at) / 16, 16);
    at = ms;
    LS50::TVec2 position;
    float angle = 0, scale = 0;
    TSnowFlake::PoseAt(ms / 1000.0f, position, angle, scale);
    const LS50::TSprite& flake = Sprite("flake");
    EXPECT_NEAR(position.x, flake.mSpec.matrix.row[2].x, 0.01) << ms;
    EXPECT_NEAR(position.y, flake.mSpec.matrix.row[2].y, 0.01) << ms;
    EXPECT_NEAR(scale * std::cos(angle), flake.mSpec.matrix.row[0].x, 1e-4) << ms;
    EXPECT_NEAR(std::fabs(scale * std::sin(angle)), std::fabs(flake.mSpec.matrix.row[0].y), 1e-4) << ms;
  }
  // Fixed points of the path: its start, a segment's joint, its end.
  LS50::TVec2 p;
  float angle = 0, scale = 0;
  TSnowFlake::PoseAt(0, p, angle, scale);
  EXPECT_EQ(LS50::TVec2(264, 715), p);
  EXPECT_FLOAT_EQ(2.0f, scale);
  TSnowFlake::PoseAt(3, p, angle, scale);
  EXPECT_EQ(LS50::TVec2(474, 250), p);
  EXPECT_FLOAT_EQ(8.0f, angle);
  // The late flake started half-way and ended at 3 s on the path's end.
  EXPECT_EQ(1u, engine->GetTaskManager()->GetTasks().size());
  EXPECT_NEAR(594, Sprite("late").mSpec.matrix.row[2].x, 0.01);
  EXPECT_NEAR(242, Sprite("late").mSpec.matrix.row[2].y, 0.01);
  Frames(2, 16);
  EXPECT_TRUE(engine->GetTaskManager()->GetTasks().empty());
  EXPECT_NEAR(0.14f * std::cos(3.0f), Sprite("flake").mSpec.matrix.row[0].x, 1e-4);
}

// At exactly six seconds no curve applies: the flake keeps its pose and
// ends on the next frame, on the path's end.
TEST_F(ComicTasks, ASnowFlakeAtExactlyTheEndOfItsPathKeepsItsPoseOneFrame) {
  Page("'flake'");
  Lua("SnowFlake({name = 'flake', elapsedtime = 5.5})");
  Frame(250);
  const LS50::TVec3 before = Sprite("flake").mSpec.matrix.row[2];
  Frame(250);  // 6 s exactly
  EXPECT_EQ(1u, engine->GetTaskManager()->GetTasks().size());
  EXPECT_EQ(before.x, Sprite("flake").mSpec.matrix.row[2].x);
  EXPECT_EQ(before.y, Sprite("flake").mSpec.matrix.row[2].y);
  Frames(2, 250);
  EXPECT_TRUE(engine->GetTaskManager()->GetTasks().empty());
  EXPECT_NEAR(594, Sprite("flake").mSpec.matrix.row[2].x, 0.01);
  EXPECT_NEAR(242, Sprite("flake").mSpec.matrix.row[2].y, 0.01);
}

TEST_F(ComicTasks, TheForestCreepsInThenScrollsItsNearLayerForEver) {
  Page("'far', 'mid', 'near'");
  Sprite("far").mSpec.matrix.row[2].x = -210;
  Sprite("near").mSpec.matrix.row[2].x = -100;
  Lua("ForestTask({pic1 = 'far', pic2 = 'mid', pic3 = 'near', speed1 = 10, speed2 = 100})");
  auto* forest = Last<TForestTask>();
  ASSERT_NE(nullptr, forest);
  Frame(16);  // the first step only takes the time
  EXPECT_EQ(0, forest->GetStage());
  Frames(63, 16);  // about one second at 10 px/s
  EXPECT_EQ(1, forest->GetStage());
  EXPECT_EQ(0, Sprite("mid").mSpec.matrix.row[2].x) << "the others wait for the first";
  Frames(63, 16);
  EXPECT_EQ(2, forest->GetStage());
  EXPECT_EQ(-1024, Sprite("near").mSpec.matrix.row[2].x) << "back to the left";
  const float far = Sprite("far").mSpec.matrix.row[2].x, mid = Sprite("mid").mSpec.matrix.row[2].x;
  EXPECT_GT(mid, 90);
  Frames(100, 16);
  EXPECT_EQ(far, Sprite("far").mSpec.matrix.row[2].x);
  EXPECT_EQ(mid, Sprite("mid").mSpec.matrix.row[2].x);
  EXPECT_NEAR(-1024 + 160, Sprite("near").mSpec.matrix.row[2].x, 1);
  Frames(600, 16);
  EXPECT_LE(Sprite("near").mSpec.matrix.row[2].x, 0);
  EXPECT_TRUE(engine->GetTaskManager()->HasTask("ForestTask")) << "it never ends by itself";
}

TEST_F(ComicTasks, ThePhoneRingsWhileItsTaskRunsAndEndsDarkWithoutAnotherRing) {
  const struct {
    const char* phone;
    int waitMs;  // the awaited task's length
    int rings;
    int endMs;  // about when the phone ends
  } kCases[] = {
      {"phone1", 200, 1, 1550},   // ends while the glow rises: it rises, holds and falls
      {"phone2", 1700, 2, 3070},  // a second ring, then the same
  };
  Page("'phone1', 'phone2'");
  TPhoneTask* phones[2] = {};
  for (int i = 0; i < 2; ++i) {
    const auto& c = kCases[i];
    Sprite(c.phone).mSpec.alpha = 0;
    Lua(str::Printf("Wait({wait_time = %g, special_name = 'call%d'}) PhoneTask({name = '%s',"
                    " special_name = '%s', task_special_name = 'call%d'}, true)",
                    c.waitMs / 1000.0, i, c.phone, c.phone, i)
            .c_str());
    phones[i] = Last<TPhoneTask>();
    ASSERT_NE(nullptr, phones[i]);
  }
  Frame(16);
  Frames(16, 16);  // 0.256 s at two alpha units a second
  EXPECT_NEAR(0.51f, Sprite("phone1").mSpec.alpha, 0.02f);
  int ms = 16 * 17, rings[2] = {1, 1}, ended[2] = {0, 0};
  while ((!ended[0] || !ended[1]) && ms < 5000) {
    for (int i = 0; i < 2; ++i)
      if (!ended[i]) rings[i] = phones[i]->GetRings();
    Frame(16);
    ms += 16;
    for (int i = 0; i < 2; ++i)
      if (!ended[i] && !engine->GetTaskManager()->HasTask(kCases[i].phone)) ended[i] = ms;
  }
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(kCases[i].phone);
    EXPECT_EQ(kCases[i].rings, rings[i]);
    EXPECT_NEAR(kCases[i].endMs, ended[i], 40);
    EXPECT_EQ(0, Sprite(kCases[i].phone).mSpec.alpha);
  }
}

TEST_F(ComicTasks, GhostAndBlurCopiesLiveInTheComicLayerAndLeaveWithTheirTasks) {
  Page("'ghost', 'statue'");
  Sprite("ghost").SetLayer(10, false);
  Lua("GhostSprite({name = 'ghost', layer = 'page', tex = 'x', x = 300, y = 200, r = 20})"
      " GhostSpot({name = 'ghost', layer = 'page', nlayer = 5, x = 300, y = 200, dur = 1})"
      " BlurSprite({name = 'statue', layer = 'page', tex = 'x', dur = 1})");
  EXPECT_EQ(2 + 4 + 4 + 6, OnPage());
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(10 - i, Registry().GetSprite(str::Printf("ghost%d", i))->GetLayer());
    EXPECT_FALSE(Registry().GetSprite(str::Printf("ghost%d", i))->IsVisible()) << "hidden until the ghost shows";
  }
  const char* const kSpots[] = {"ghostspot1a.pic", "ghostspot1b.pic", "ghostspot2a.pic", "ghostspot2b.pic"};
  const int kSpotLayers[] = {6, 7, 8, 5};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(kSpotLayers[i], Registry().GetSprite(kSpots[i])->GetLayer()) << kSpots[i];
  EXPECT_TRUE(Registry().GetSprite("statue5"));
  Frames(70, 16);  // the blur's second is over
  EXPECT_FALSE(Registry().GetSprite("statue0"));
  EXPECT_EQ(2 + 4 + 4, OnPage());
  Lua("VideoTextScale({tex = 'x', num = 3, layer = 'page', dur = 0.2, speed = 4, delay = 0.1, count = 1})");
  EXPECT_EQ(2 + 4 + 4 + 3, OnPage());
  Frames(60, 16);
  EXPECT_FALSE(engine->GetTaskManager()->HasTask("VideoTextScale"));
  EXPECT_EQ(2 + 4 + 4, OnPage());
  engine->GetTaskManager()->KillAll();
  EXPECT_EQ(2, OnPage()) << "the ghosts' copies and spots go with their tasks";
}

// The pulsing ring finds its copies by name each frame: a copy the script
// made again under a copy's name takes its place on the ring.
TEST_F(ComicTasks, APulsingBlurFindsItsCopiesByName) {
  Page("'statue'");
  Sprite("statue").mSpec.matrix.row[2] = LS50::TVec3(400, 300, 1);
  Lua("BlurSprite({name = 'statue', layer = 'page', tex = 'x', dur = 1, offset = 10, cur_alpha = 0.6})");
  Frames(10, 16);
  Registry().RemoveSprite("statue2");
  ASSERT_TRUE(Registry().CreateSprite("page", "statue2", "x", 0, 0, 1, 0, true, 0, 0));
  Frames(20, 16);
  auto* blur = Last<TBlurSprite>();
  ASSERT_NE(nullptr, blur);
  const float radius = blur->GetRadius();
  ASSERT_GT(radius, 5);
  const LS50::TVec3 at = Sprite("statue2").mSpec.matrix.row[2];
  EXPECT_NEAR(400 + radius * std::cos(2 * 3.1415927f / 3), at.x, 0.01f);
  EXPECT_NEAR(300 + radius * std::sin(2 * 3.1415927f / 3), at.y, 0.01f);
  EXPECT_NEAR(0.1f, Sprite("statue2").mSpec.alpha, 1e-5f);
}

// A comic's path may be a plain number (a text that reads as one reaches the
// task as a number): the bat flies to the left and up, the moth keeps its
// height.
// A path that cannot be read says so once, in one English line, and keeps
// its axis where it started.
TEST_F(ComicTasks, AnExtendedMoveTakesPlainNumbersAndRefusesABadPathOnce) {
  Page("'bat', 'moth', 'owl'");
  const struct {
    const char* sprite;
    const char* equation;
    float endX, endY;
  } kCases[] = {
      {"bat", "{'0-100*t', '0-60'}", 400, 240},
      {"moth", "{'0-(60*t)', 0}", 440, 300},
      {"owl", "{'2*', '20*t'}", 500, 320},  // x cannot be read: it stays
  };
  testing::internal::CaptureStderr();
  for (const auto& c : kCases) {
    Sprite(c.sprite).mSpec.matrix.row[2] = LS50::TVec3(500, 300, 1);
    Lua((str("SpriteMoveExtended({name = '") + c.sprite + "', dur = 1, equation = " + c.equation + "})").c_str());
  }
  Frames(80, 16);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_FALSE(engine->GetTaskManager()->HasTask("SpriteMoveExtended"));
  for (const auto& c : kCases) {
    EXPECT_NEAR(c.endX, Sprite(c.sprite).mSpec.matrix.row[2].x, 0.01) << c.sprite;
    EXPECT_NEAR(c.endY, Sprite(c.sprite).mSpec.matrix.row[2].y, 0.01) << c.sprite;
  }
  const char* const kRefused =
      "SpriteMoveExtended: expression '2*' refused (the operation '*' lacks a value on one side); that axis stays "
      "where it starts\n";
  EXPECT_NE(std::string::npos, log.find(kRefused)) << log;
  EXPECT_EQ(log.find("refused"), log.rfind("refused")) << log;
  EXPECT_TRUE(std::all_of(log.begin(), log.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
      << log;
}

// The crypt's ghost: it fades in with SpriteAlpha while it rises, is
// haunted by its copies, then blurs away while SpriteScaleAndAlpha fades
// it out; its alpha follows the fades and it stays gone after the blur.
TEST_F(ComicTasks, TheGhostsAlphaFollowsItsFadesThroughTheBlur) {
  Open("scripts/c/ghost.lua",
       "FXCreate({type = 'layer', name = 'vault'})"
       " FXCreate({type = 'sprite', layer = 'vault', name = 'ghost', x = 512, y = 380, alpha = 0,"
       " kusecenter = true, centerx = 80, centery = 110, slayer = 3})");
  LS50::TSprite& ghost = *Registry().GetSprite("ghost");
  Lua("SpriteAlpha({name = 'ghost', dest = 0.85, dur = 1.2}, false)"
      " VideoTextScale({tex = 'x', num = 3, layer = 'vault', dur = 0.8, speed = 2, delay = 0.2, count = 1})"
      " SpriteMoveAndScale({name = 'ghost', dest = {512, 300}, scale = 1.2, dur = 1.2})");
  Frames(40, 16);
  EXPECT_NEAR(0.85f * 640 / 1200, ghost.mSpec.alpha, 0.03f) << "half way up";
  Frames(60, 16);
  EXPECT_FLOAT_EQ(0.85f, ghost.mSpec.alpha);
  Lua("GhostSprite({name = 'ghost', layer = 'vault', tex = 'x', x = 512, y = 300, r = 12, speed = 1.5})"
      " GhostSpot({name = 'ghost', layer = 'vault', nlayer = 2, x = 512, y = 420, dur = 2})");
  Frames(120, 16);
  EXPECT_FLOAT_EQ(0.85f, ghost.mSpec.alpha) << "the copies haunt; the ghost keeps its alpha";
  Lua("CancelledTask({task = 'GhostSprite', sprite_name = 'ghost'})"
      " BlurSprite({name = 'ghost', layer = 'vault', tex = 'x', dur = 1.5})"
      " SpriteScaleAndAlpha({name = 'ghost', dest = 1.6, dur = 1.5})");
  Frames(47, 16);
  const float early = ghost.mSpec.alpha;
  Frames(45, 16);
  EXPECT_LT(ghost.mSpec.alpha, early) << "fading";
  // The blur's copies, which together make the ghost's picture, fade with it
  // (a frame behind).
  for (int i = 0; i < 6; ++i) {
    ASSERT_TRUE(Registry().GetSprite(str::Printf("ghost%d", i))) << i;
    EXPECT_LE(Registry().GetSprite(str::Printf("ghost%d", i))->mSpec.alpha, ghost.mSpec.alpha + 0.03f) << i;
  }
  Frames(80, 16);
  EXPECT_FALSE(engine->GetTaskManager()->HasTask("BlurSprite"));
  EXPECT_FALSE(engine->GetTaskManager()->HasTask("SpriteScaleAndAlpha"));
  EXPECT_EQ(0, ghost.mSpec.alpha) << "gone, and the blur does not bring it back";
}

TEST_F(ComicTasks, AFrameAnimationFlipsTheComicsOwnPictures) {
  Page("'f1', 'f2', 'f3'");
  Lua("SpriteAnimation({spr1 = 'f1', spr2 = 'f2', spr3 = 'f3', spr4 = 'gone', fps = 2, startalpha = 0.5})");
  ASSERT_TRUE(engine->GetTaskManager()->HasTask("SpriteAnimation"));
  const char* const frames[] = {"f1", "f2", "f3"};
  // Seconds after the start, and the frame shown then; a name the comic
  // does not hold is left out.
  const struct {
    int ms;
    int shown;
  } rows[] = {{0, 0}, {600, 0}, {1100, 1}, {1600, 2}};
  int now = 0;
  for (const auto& row : rows) {
    Frames((row.ms - now) / 50, 50);
    now = row.ms;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(i == row.shown, Sprite(frames[i]).IsVisible()) << row.ms << " ms, " << frames[i];
      EXPECT_FLOAT_EQ(0.5f, Sprite(frames[i]).mSpec.alpha);
    }
  }
  EXPECT_FALSE(engine->GetTaskManager()->HasTask("SpriteAnimation")) << "ends with its last frame shown";
}

TEST_F(ComicTasks, CreditsShownFromAComicHoldItsScriptUntilTheyClose) {
  Open("scripts/c/credits.lua", "return function() ShowCredits({}, true) coroutine.yield() gDone = 'yes' end");
  Frames(3, 16);
  auto* credits = static_cast<TCredits*>(modal->FindChildWindow("credits_from_comics"));
  ASSERT_NE(nullptr, credits) << "over the comic's own layer";
  Frames(10, 16);
  EXPECT_EQ("", Global("gDone"));
  modal->RemoveChild(credits);
  delete credits;
  Frames(3, 16);
  EXPECT_EQ("yes", Global("gDone"));
}

TEST_F(ComicTasks, AComicGoingWithItsEffectsRunningTakesThemAlong) {
  Page("'ghost'");
  Lua("GhostSprite({name = 'ghost', layer = 'page', tex = 'x'}) ForestTask({pic1 = 'ghost'})"
      " VideoTextScale({tex = 'x', layer = 'page'}) BlurSprite({name = 'ghost', layer = 'page', loop = 1})");
  Frames(5, 16);
  boost::shared_ptr<LS50::TSprite> page = Registry().GetLayer("page");
  // The comic's layer goes as the game closes it: its tasks go before its stage.
  windows->DoPopModal("comic");
  windows->Update();
  engine = nullptr;
  modal = nullptr;
  EXPECT_EQ(0, page->GetChildren().Size() - 1) << "only the ghost itself; every copy was taken away";
}

}  // namespace
