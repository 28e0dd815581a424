// The comic engine with its registry, task manager and commands, the speech
// dialog, the bars task, the sprite button and the block system's saved
// form, on a manual clock in a headless window tree.
#include <gtest/gtest.h>

#include <tinyxml.h>

#include <string>
#include <vector>

#include <lua.hpp>

#include "core/base/clock.h"
#include "core/base/time_source.h"
#include "core/files/file.h"
#include "core/files/file_test_folder.h"
#include "core/files/image_files.h"
#include "core/script/script.h"
#include "cutscenes/animation_engine.h"
#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_dialog.h"
#include "cutscenes/comics_on_task.h"
#include "cutscenes/comics_registry.h"
#include "cutscenes/flash_comics.h"
#include "cutscenes/sprite_button.h"
#include "base/block_system.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "render/animated_sprite.h"
#include "render/draw_spec.h"
#include "render/sprite.h"
#include "tasks/task_base.h"
#include "ui/modal_window.h"
#include "ui/text_graphic.h"
#include "ui/text_sprite.h"
#include "ui/window_manager.h"
#include "game/window_test_bed.h"
#include "comic_bed.h"

namespace {

using LS50::str;

using Comics = comic_test::ComicBed;

// The wait is one second. 30 frames of 16 ms make 480 ms, too early; 50 more make 1280 ms, so the
// wait must have resumed the coroutine by then.
TEST_F(Comics, AScriptWaitsOnAResumableWaitAndGoesOnWhenItEnds) {
  Open("scripts/c/wait.lua",
       "return function() gStep = 'waiting' Wait({wait_time = 1}, true) coroutine.yield() gStep = 'after' end");
  EXPECT_EQ("waiting", Global("gStep"));
  Frames(30, 16);
  EXPECT_EQ("waiting", Global("gStep"));
  Frames(50, 16);
  EXPECT_EQ("after", Global("gStep"));
}

// The probe joins the type names of six globals, "table" for a loaded library and "nil" for a
// missing one. The string, table and coroutine libraries must be there; math, io and os must not.
TEST_F(Comics, EveryScenesScriptStateHasTheLibrariesOfAnyScriptStateAndNoMore) {
  const char* probe = "gLibs = type(string) .. type(table) .. type(coroutine) .. type(math) .. type(io) .. type(os)";
  folders.Write("assets/scripts/c/scene.lua", probe);
  Open("scripts/c/libs.lua", (std::string(probe) + " Comics_StartScenes() Comics_PushScene('scripts/c/scene.lua')"
                              " Comics_Finish()").c_str());
  EXPECT_EQ("tabletabletablenilnilnil", Global("gLibs"));
  Frame(16);
  // This has to hold before the second look at gLibs: both scripts leave the same string, so only
  // the script id shows that the second scene has run.
  ASSERT_EQ(1, engine->GetScriptId());
  EXPECT_EQ("tabletabletablenilnilnil", Global("gLibs"));
}

// Comics_Finish in scenes mode moves on to the next queued script, one for each frame here. The
// comic ends only on the frame that finds the queue empty, which is the third.
TEST_F(Comics, ScenesModeRunsEachQueuedScriptWithTheNextScriptIdThenEnds) {
  folders.Write("assets/scripts/c/a.lua", "gScene = 'a' Comics_Finish()");
  folders.Write("assets/scripts/c/b.lua", "gScene = 'b' Comics_Finish()");
  Open("scripts/c/first.lua",
       "Comics_StartScenes() Comics_PushScene('scripts/c/a.lua') Comics_PushScene('../secret.lua')"
       " Comics_PushScene('user:x.lua') Comics_PushScene('scripts/c/b.lua') Comics_Finish()");
  // Four names were pushed. The one that climbs out with ".." and the one with a "user:" prefix
  // are dropped without stopping the script, so the pushes after them still count.
  ASSERT_EQ(2u, engine->GetSceneQueue().size()) << "only bare names under scripts/ are queued";
  EXPECT_EQ(0, engine->GetScriptId());
  Frame(16);
  EXPECT_EQ(1, engine->GetScriptId());
  EXPECT_EQ("a", Global("gScene"));
  Frame(16);
  EXPECT_EQ(2, engine->GetScriptId());
  EXPECT_EQ("b", Global("gScene"));
  EXPECT_FALSE(engine->IsEnding());
  Frame(16);
  EXPECT_TRUE(engine->IsEnding());
}

// The first scene leaves a resumable 0.1 s wait running when it finishes. Its end must not be
// taken for the end of the second scene's own 5 s wait.
TEST_F(Comics, ATaskOfAnEarlierSceneDoesNotContinueTheNewScript) {
  folders.Write("assets/scripts/c/next.lua",
                "return function() gNext = 'started' Wait({wait_time = 5}, true) coroutine.yield() gNext = 'resumed' end");
  Open("scripts/c/old.lua",
       "Comics_StartScenes() Comics_PushScene('scripts/c/next.lua') Wait({wait_time = 0.1}, true) Comics_Finish()");
  Frames(3, 16);
  EXPECT_EQ("started", Global("gNext"));
  // 23 frames make 368 ms, past the old wait's 0.1 s and far short of the new one's 5 s. A
  // "resumed" here could only have come from the old task.
  Frames(20, 16);
  EXPECT_EQ("started", Global("gNext"));
}

// Both waits have the same length and start in the same run of the script, so two resumable tasks
// end for a single yield. 20 frames make 320 ms, enough for both.
TEST_F(Comics, TwoTasksEndingForOneWaitResumeTheScriptOnce) {
  Open("scripts/c/twice.lua",
       "return function() gCount = 0 Wait({wait_time = 0.1}, true) Wait({wait_time = 0.1}, true)"
       " coroutine.yield() gCount = gCount + 1 end");
  Frames(20, 16);
  EXPECT_EQ("1", Global("gCount"));
}

// A task name the manager does not know gives no task, yet it counts as ended when it was asked
// for as resumable. Otherwise a script that yields after such a launch would wait forever.
TEST_F(Comics, AnUnknownTaskTypeResumesAWaitingScript) {
  Open("scripts/c/unknown.lua", "return function() gWaiting = 'yes' coroutine.yield() gDone = 'yes' end");
  EXPECT_EQ(nullptr, engine->GetTaskManager()->LaunchTaskWithParams("NoSuchTask", new TLuaTableWrapper, true));
  Frame(16);
  EXPECT_EQ("yes", Global("gDone"));
}

TEST_F(Comics, TheSkipButtonShowsAfterFourSecondsAndAHoverReleaseIsNoClick) {
  Open("scripts/c/idle.lua", "gIdle = 1");
  // 240 frames make 3840 ms, just under the four seconds; the next 20 bring it to 4160 ms.
  Frames(240, 16);
  EXPECT_FALSE(engine->IsSkipShown());
  Frames(20, 16);
  EXPECT_TRUE(engine->IsSkipShown());
  // The button fades in after it is first shown, so its full alpha is checked only another 1120 ms
  // later.
  Frames(70, 16);
  TSpriteButton* skip = engine->GetSkipButton();
  EXPECT_FLOAT_EQ(1.0f, skip->GetRoot()->mSpec.alpha);
  // The hover state is set directly, with no mouse press before the release. The release must
  // report no click and still drop the button back to its normal state.
  skip->SetState(TSpriteButton::kHover);
  EXPECT_FALSE(skip->OnMouseUp(LS50::TPoint(0, 0))) << "a release without a press";
  EXPECT_EQ(TSpriteButton::kNormal, skip->GetState());
}

// The position is that of the sprite "hero" after the command has run, also where the command
// names another object or should change nothing.
struct TCommandCase {
  const char* lua;
  float x, y;
};

TEST_F(Comics, SetXYReadsNamedFieldsFirstThenTheStringKeys) {
  Open("scripts/c/objects.lua",
       "FXCreate({type = 'layer', name = 'page'})"
       " FXCreate({type = 'sprite', layer = 'page', name = 'hero', x = 5, y = 6})");
  // The cases run in order on one sprite, so a command without effect leaves the position of the
  // case before it. In the third, x comes from the named field (50, not the 60 under '2') while y,
  // not named, falls back to '3' and gives 70. In the fourth, Lua's plain items have the numbers 1
  // to 3 as keys, which are not the strings '1' to '3', so both coordinates become 0.
  const TCommandCase cases[] = {
      {"SpriteSetXY({name = 'hero', x = 10, y = 20})", 10, 20},
      {"SpriteSetXY({['1'] = 'hero', ['2'] = 30, ['3'] = 40})", 30, 40},
      {"SpriteSetXY({name = 'hero', x = 50, ['2'] = 60, ['3'] = 70})", 50, 70},
      {"SpriteSetXY({name = 'hero', 30, 40, 50})", 0, 0},  // array items are no string keys
      {"FXSetXY({name = 'hero', x = 1, y = 2})", 1, 2},
      {"FXSetXY({name = 'hero', parent = 'gui', x = 9, y = 9})", 1, 2},
      {"SpriteSetXY({name = 'page', x = 3, y = 4})", 1, 2},
  };
  for (const TCommandCase& c : cases) {
    Lua(c.lua);
    const auto sprite = engine->GetRegistry()->GetSprite("hero");
    // The third row of the matrix holds the translation.
    EXPECT_FLOAT_EQ(c.x, sprite->mSpec.matrix.row[2].x) << c.lua;
    EXPECT_FLOAT_EQ(c.y, sprite->mSpec.matrix.row[2].y) << c.lua;
  }
  // The last case named the layer. The command did find and move it, while the sprite's own
  // matrix, relative to that layer, stayed at 1, 2.
  EXPECT_FLOAT_EQ(3, engine->GetRegistry()->GetLayer("page")->mSpec.matrix.row[2].x);
}

// No frame is stepped anywhere in this test: each command must have done its work by the time the
// Lua call returns.
TEST_F(Comics, CommandsThatActAtOnceOnTheRegistry) {
  Open("scripts/c/acts.lua",
       "FXCreate({type = 'layer', name = 'page'})"
       " FXCreate({type = 'sprite', layer = 'page', name = 'hero'})"
       " FXCreate({type = 'text', layer = 'page', name = 'caption'})"
       " FXCreate({type = 'text', layer = 'page', name = 'title', text = 'Dusk', font = 'fonts/trajanpro.mvec', size = 20})"
       " FXCreate({type = 'text', layer = 'page', name = 'year', text = '1999'})");
  TComicsObjectRegistry* registry = engine->GetRegistry();
  // A text made without a string shows "notext", so a forgotten field can be seen on the page.
  const struct {
    const char *name, *text, *font;
  } texts[] = {{"caption", "notext", "fonts/georgia.mvec"},
               {"title", "Dusk", "fonts/georgia.mvec"},  // a named font is not used: comic texts share one face
               {"year", "1999", "fonts/georgia.mvec"}};
  for (const auto& t : texts) {
    const auto text = boost::dynamic_pointer_cast<LS50::TTextSprite>(registry->GetSprite(t.name));
    ASSERT_TRUE(text) << t.name;
    EXPECT_EQ(str(t.text), text->GetGraphic()->GetText()) << t.name;
    EXPECT_EQ(str(t.font), text->GetGraphic()->GetFontName()) << t.name;
  }
  // Fields left out are not kept as they were: without an alpha the sprite goes to 0 and is hidden
  // as well.
  Lua("SpriteSetParams({name = 'hero'})");
  EXPECT_FLOAT_EQ(0, registry->GetSprite("hero")->mSpec.alpha);
  EXPECT_FALSE(registry->GetSprite("hero")->IsVisible());
  // The fader is found by its type and needs no name.
  Lua("SpriteSetParams({type = 'fader', alpha = 0.5})");
  EXPECT_FLOAT_EQ(0.5f, registry->GetFader()->mSpec.alpha);
  Lua("SpriteSetScaleXY({name = 'hero', scale_x = 2, scale_y = 3})");
  EXPECT_FLOAT_EQ(2, registry->GetSprite("hero")->mSpec.matrix.row[0].x);
  EXPECT_FLOAT_EQ(3, registry->GetSprite("hero")->mSpec.matrix.row[1].y);
  // The script's blend numbers are not the renderer's: 1 becomes 2, 2 becomes 4 and 4 becomes 1,
  // while 3, 5 and 6 stay. Numbers outside the range, here 7 and -1, fall back to 0.
  const struct {
    int script, mode;
  } blends[] = {{0, 0}, {1, 2}, {2, 4}, {3, 3}, {4, 1}, {5, 5}, {6, 6}, {7, 0}, {-1, 0}};
  for (const auto& blend : blends) {
    Lua(str::Printf("SpriteBlendMode({name = 'hero', blendmode = %d})", blend.script).c_str());
    EXPECT_EQ(blend.mode, registry->GetSprite("hero")->mSpec.blendMode) << blend.script;
  }
  EXPECT_TRUE(registry->GetSprite("caption"));
  // The type has to fit the object: asking for a video named "hero" must leave the sprite of that
  // name alone.
  Lua("FXRemove({type = 'video', name = 'hero'})");
  EXPECT_TRUE(registry->GetSprite("hero"));
  // Removing a layer also takes the sprites and texts made on it out of the registry, so their
  // names are no longer found.
  Lua("FXRemove({type = 'layer', name = 'page'})");
  EXPECT_FALSE(registry->GetSprite("hero"));
  EXPECT_FALSE(registry->GetSprite("caption"));
  EXPECT_FALSE(registry->GetLayer("page"));
  // A layer named as its parent hangs under the layer that had the name
  // (or the root), never under itself.
  const auto first = registry->CreateLayer("loop", "loop", 0, 0, 1, 0, false, 0, 0);
  EXPECT_EQ(registry->GetRoot().get(), first->GetParent());
  // The parent name is looked up before the new layer takes over the name, so it still leads to
  // the first "loop".
  const auto second = registry->CreateLayer("loop", "loop", 0, 0, 1, 0, false, 0, 0);
  EXPECT_EQ(first.get(), second->GetParent());
  // The background and the fader share the comic's own black screen, which
  // needs no resource key.
  const LS50::TTexturePtr black = registry->GetFader()->GetTexture();
  ASSERT_TRUE(black);
  EXPECT_EQ(1024u, black->GetWidth());
  EXPECT_EQ(768u, black->GetHeight());
}

// A sprite made on an animated texture plays its timelines with
// "SpritePlay" on the comic's clock; one on a still picture, or a name the
// comic does not hold, plays nothing.
TEST_F(Comics, ASpriteOnAnAnimatedTexturePlaysItsTimelineOnTheComicClock) {
  // One white picture of 16 by 8 pixels, four bytes each, holds two frames of 8 by 8 side by side.
  const std::vector<uint8_t> pixels(16 * 8 * 4, 0xff);
  ASSERT_TRUE(LS50::WritePng(("::" + folders.Assets() + "/anims/wings.png").c_str(), pixels.data(), 16, 8, 16 * 4));
  // The timeline shows frame 1, then frame 2, then jumps back to the key frame named "up", so it
  // loops at 100 ms a frame. Frames count from 1 here but from 0 in GetFrame.
  folders.Write("assets/anims/wings.xml",
                "<sequence name='wings'><img name='wings.png'/><framelist>"
                "<frame x='0' y='0' w='8' h='8'/><frame x='8' y='0' w='8' h='8'/></framelist>"
                "<timeline name='flap' frametime='100'><keyframe frame='1' name='up'/><keyframe frame='2'/>"
                "<keyframe jumpto='up'/></timeline></sequence>");
  folders.Write("assets/resources.xml",
                "<root><resgroup id='crypt'><res name='bat_wings.tex' file='anims/wings.xml'/>"
                "<res name='bat_still.tex' file='anims/wings.png'/></resgroup></root>");
  // The resource manager is dropped after resources.xml is written and before the comic opens, so
  // that the textures are looked up in the new list.
  TResourceManager::Destroy();
  Open("scripts/c/bats.lua",
       "FXCreate({type = 'layer', name = 'bats'})"
       " FXCreate({type = 'sprite', layer = 'bats', name = 'bat', texture = 'bat_wings.tex', kusecenter = true})"
       " FXCreate({type = 'sprite', layer = 'bats', name = 'still', texture = 'bat_still.tex'})");
  TComicsObjectRegistry* registry = engine->GetRegistry();
  LS50::TAnimatedSpritePtr bat = LS50::TAnimatedSprite::FromSprite(registry->GetSprite("bat"));
  ASSERT_TRUE(bat) << "an animated texture makes an animated sprite";
  EXPECT_FALSE(LS50::TAnimatedSprite::FromSprite(registry->GetSprite("still")));
  EXPECT_EQ(2, bat->GetFrameCount());
  EXPECT_FALSE(bat->IsAnimating(0)) << "still until played";
  // The last two calls name a sprite without timelines and one that does not exist; both must pass
  // without stopping the script.
  Lua("SpritePlay({name = 'bat', play = 'flap'}) SpritePlay({name = 'still'}) SpritePlay({name = 'nobody'})");
  ASSERT_TRUE(bat->IsAnimating(0));
  const LS50::TDrawSpec root(LS50::TVec2(0, 0), 1, 1, 0);
  bat->Draw(root, 0);
  EXPECT_EQ(0, bat->GetFrame());
  // 11 frames of 10 ms make 110 ms, past the 100 ms of the first key frame and well before the
  // second one ends at 200 ms.
  Frames(11, 10);
  bat->Draw(root, 0);
  EXPECT_EQ(1, bat->GetFrame()) << "the comic's clock turns the wings";
  Lua("SpritePlay({parent = 'gui', name = 'bat', play = 'none'})");
  EXPECT_TRUE(bat->IsAnimating(0)) << "another parent does nothing";
  // Dropped again, so that later tests do not find this test's resource list.
  TResourceManager::Destroy();
}

TEST_F(Comics, LaunchFlagsFollowTheCommandTable) {
  Open("scripts/c/flags.lua", "gx = 1");
  // The second Lua argument asks for a resumable task, but the command has the last word:
  // KeyPressed is resumable even when told false, and SpriteTwoPointOscillation is not even when
  // told true. A special_name takes the place of the task's type name.
  const struct {
    const char* lua;
    const char* type;
    bool resumable;
  } cases[] = {
      {"SpriteAlpha({name = 'a'}, true)", "SpriteAlpha", true},
      {"SpriteAlpha({name = 'a'})", "SpriteAlpha", false},
      {"KeyPressed({}, false)", "KeyPressed", true},
      {"SpriteTwoPointOscillation({name = 'a'}, true)", "SpriteTwoPointOscillation", false},
      {"Wait({wait_time = 9, special_name = 'door'}, true)", "door", true},
  };
  for (const auto& c : cases) {
    Lua(c.lua);
    // Tasks are kept in order of their id, so the last entry is the one just launched.
    const auto& tasks = engine->GetTaskManager()->GetTasks();
    ASSERT_FALSE(tasks.empty()) << c.lua;
    TTask_base* task = tasks.rbegin()->second;
    EXPECT_EQ(str(c.type), task->mTypeName) << c.lua;
    EXPECT_EQ(c.resumable, task->bResumable) << c.lua;
  }
  EXPECT_TRUE(engine->GetTaskManager()->HasTask("door"));
  EXPECT_FALSE(engine->GetTaskManager()->HasTask("WaitTask"));
  // Five launches end at id 5: ids start at 1 and go up by one for each task.
  EXPECT_EQ(5u, engine->GetTaskManager()->GetTasks().rbegin()->first);
}

TEST_F(Comics, TheBarsTaskWaitsTwoSecondsFromOneToZeroAtHalfASecond) {
  Open("scripts/c/bars.lua",
       "return function() BlackBarsAlpha({dest = 0, vel = 0.5}, true) coroutine.yield() gBars = 'in' end");
  // From 1 down at 0.5 a second, 120 frames (1920 ms) leave the level at 0.04. Ten more make 2080
  // ms, where the plain sum would be -0.04, so the level has to stop at exactly 0.
  Frames(120, 16);
  EXPECT_EQ("", Global("gBars"));
  Frames(10, 16);
  EXPECT_EQ("in", Global("gBars"));
  EXPECT_FLOAT_EQ(0, engine->GetRegistry()->GetBarsLevel());
}

TEST_F(Comics, ADialogTypesShowsAllOnAClickAndEndsOnTheSecond) {
  Open("scripts/c/talk.lua",
       "return function() DialogCreate({text = 'A fairly long line of speech for the panel'}, true)"
       " coroutine.yield() gTalk = 'done' end");
  Frames(3, 16);
  ASSERT_EQ(1u, engine->GetDialogCount());
  // The cast relies on the dialog being the only task this script launches.
  auto* dialog = static_cast<TComics_dialog*>(engine->GetTaskManager()->GetTasks().begin()->second);
  EXPECT_EQ(TComics_dialog::kTyping, dialog->GetState());
  EXPECT_FALSE(engine->IsClickShown());
  engine->OnMouseDown(LS50::TPoint(500, 400));
  // The click reaches the dialog as a window message. Delivering by hand lets no time pass, so the
  // full text below comes from the click and not from typing.
  windows->DeliverMessages();
  EXPECT_TRUE(engine->IsClickShown());
  EXPECT_EQ(dialog->GetDisplayedText(), dialog->GetVisibleText());
  // With all the text shown the dialog still waits: frames alone do not end it, only the second
  // click does.
  Frames(5, 16);
  EXPECT_EQ("", Global("gTalk"));
  engine->OnMouseDown(LS50::TPoint(500, 400));
  Frames(3, 16);
  EXPECT_EQ("done", Global("gTalk"));
  EXPECT_FALSE(engine->IsClickShown());
  EXPECT_EQ(0u, engine->GetDialogCount());
}

TEST_F(Comics, ADelayedPauseOpensAfterHalfASecondAndItsEndClosesIt) {
  Open("scripts/c/still.lua", "gStill = 1");
  engine->SetPendingPause(true, true);
  // 320 ms, still under the half second.
  Frames(20, 16);
  EXPECT_EQ(str("comic"), windows->GetTopModal()->GetName());
  engine->SetPendingPause(false, false);  // cancelled: the time starts again
  engine->SetPendingPause(true, true);
  // 640 ms since the first request but only 320 ms since the second, so the cancelled time must
  // not have been counted.
  Frames(20, 16);
  EXPECT_EQ(str("comic"), windows->GetTopModal()->GetName());
  // 15 more frames make 560 ms since the second request, and the pause window opens on top of the
  // comic.
  Frames(15, 16);
  EXPECT_EQ(str("__modalpausewithoutmenu"), windows->GetTopModal()->GetName());
  // Taking the pause back closes the window at once, with no frame in between.
  engine->SetPendingPause(false, false);
  EXPECT_EQ(str("comic"), windows->GetTopModal()->GetName());
}

TEST_F(Comics, TheDrivingSceneScrollsSlowsAndEndsAfterFourSeconds) {
  // CarTask gets no names in its parameters; it moves the sprites that carry these fixed names.
  Open("scripts/c/car.lua",
       "FXCreate({type = 'layer', name = 'page'})"
       " for _, n in ipairs({'car_inside.pic', 'wheel.pic', 'house1.pic', 'bg_wood1.pic'}) do"
       " FXCreate({type = 'sprite', layer = 'page', name = n}) end CarTask({}, true)");
  TComicsObjectRegistry* registry = engine->GetRegistry();
  Frames(20, 16);
  EXPECT_LT(registry->GetSprite("wheel.pic")->mSpec.matrix.row[0].y, 0) << "the wheel turns backwards first";
  // 250 frames so far make exactly 4000 ms, and the task must still be there so that the end
  // positions can be read. The ten frames further down take it past its end.
  Frames(230, 16);
  ASSERT_TRUE(engine->GetTaskManager()->HasTask("CarTask"));
  const float house = registry->GetSprite("house1.pic")->mSpec.matrix.row[2].x;
  EXPECT_GT(house, 500);
  EXPECT_LT(house, 660);
  EXPECT_NEAR(registry->GetSprite("bg_wood1.pic")->mSpec.matrix.row[2].x, house / 3, 40) << "the woods at a third";
  Frames(10, 16);
  EXPECT_FALSE(engine->GetTaskManager()->HasTask("CarTask"));
}

TEST_F(Comics, TheCarDrivesAwayShrinkingToAnEighth) {
  Open("scripts/c/away.lua",
       "FXCreate({type = 'layer', name = 'page'}) FXCreate({type = 'sprite', layer = 'page', name = 'car'})"
       " FXCreate({type = 'sprite', layer = 'page', name = 'late'})"
       " CarComics6({name = 'car', time = 2}) CarComics6({name = 'late', time = 2, elapsedtime = 1})");
  TComicsObjectRegistry* registry = engine->GetRegistry();
  Frames(1, 16);
  // The scale is 0.125 divided by the part of the time that has passed. "late" starts one second
  // in, so after one frame it is at 1.016 of 2 s, or 0.508, which gives about 0.246.
  EXPECT_NEAR(0.125f / (1.016f / 2), registry->GetSprite("late")->mSpec.matrix.row[0].x, 1e-3);
  Frames(13, 16);
  // 14 frames make 224 ms, or 0.112 of the time. The division would give more than 1 there, so the
  // scale is held at 1 until 0.125 is reached.
  EXPECT_FLOAT_EQ(1, registry->GetSprite("car")->mSpec.matrix.row[0].x) << "unchanged for the first eighth";
  // 134 frames make 2144 ms, past the two seconds: the scale rests at 0.125 / 1 and both tasks are
  // gone.
  Frames(120, 16);
  EXPECT_FLOAT_EQ(0.125f, registry->GetSprite("car")->mSpec.matrix.row[1].y);
  EXPECT_TRUE(engine->GetTaskManager()->GetTasks().empty());
}

// An embedded comic opens its engine for any name that reads no file outside
// the scripts (the engine then waits to be skipped); a name that reaches
// outside them is skipped and the task ends.
TEST_F(Comics, AnEmbeddedComicOpensForAnEmptyNameAndSkipsOneOutsideTheScripts) {
  const struct {
    const char* name;
    bool opens;
  } kCases[] = {{"", true}, {"scripts/comics/none.lua", true}, {"../secret.lua", false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The depth is counted afresh for each case, both to see whether a window was added and to
    // know how far to pop the stack afterwards.
    const size_t before = windows->GetModalStack().size();
    {
      TComicsOn task;
      auto* params = new TLuaTableWrapper;
      params->SetStr("name", c.name);
      params->SetInt("fade", 1);
      task.SetParams(params);
      task.Start();
      EXPECT_EQ(c.opens, task.Animate());
      EXPECT_EQ(c.opens, task.GetEngine() != nullptr);
      EXPECT_EQ(before + (c.opens ? 1 : 0), windows->GetModalStack().size());
      if (c.opens) {
        // The window's name is the script's name with a fixed ending, so the empty name leaves
        // just the ending.
        EXPECT_EQ(str(c.name) + "_from_TGamewindow", windows->GetTopModal()->GetName());
      }
    }
    while (windows->GetModalStack().size() > before) windows->PopModal();
  }
}

TEST(FlashComics, KeepsItsLevelAsTheSavedLevelOfItsMap) {
  for (bool bonus : {false, true}) {
    // A new profile for each pass, with both keys filled beforehand, shows that only the key of
    // the chosen map is written and the other keeps "before".
    TTestProfile profile;
    profile.prefs->SetStr("savedlevel", "before", 0, true);
    profile.prefs->SetStr("savedbonuslevel", "before", 0, true);
    TFlashComics flash;
    flash.SetBonus(bonus);
    flash.SendString("movies/outro.ogv");
    flash.SetLevelName("outro");
    flash.CInit();
    EXPECT_EQ(str(bonus ? "before" : "outro"), profile.prefs->GetStr("savedlevel", "", 0)) << bonus;
    EXPECT_EQ(str(bonus ? "outro" : "before"), profile.prefs->GetStr("savedbonuslevel", "", 0)) << bonus;
  }
}

// A load sets the reasons the system knows; a new system knows none, so a
// loaded game starts with nothing held.
TEST(BlockSystem, KnownReasonsTakeTheirSavedAmountsAndANewSystemHoldsNone) {
  // The amounts add up by reason: 2 for the scene change, 3 for the custom one, and 0 for the
  // pause menu once it is taken back. Removing a reason that was never added must not create it.
  TBlockSystem blocks;
  blocks.AddBlock(kSceneChanging);
  blocks.AddBlock(kSceneChanging);
  blocks.AddBlock("kCustom", 3);
  blocks.AddBlock(kPauseMenu);
  blocks.RemoveBlock(kPauseMenu);
  blocks.RemoveBlock("never", 1);
  // The caller owns the element that Save returns.
  std::unique_ptr<TiXmlElement> saved(blocks.Save(nullptr));
  EXPECT_STREQ("blocksystem", saved->Value());
  TBlockSystem fresh;
  fresh.Load(saved.get());
  EXPECT_FALSE(fresh.IsBlocked(kSceneChanging));
  EXPECT_FALSE(fresh.IsBlocked("kCustom"));
  // The reasons that Load passed over were not taken in quietly either: saving again writes no
  // entry at all.
  std::unique_ptr<TiXmlElement> empty(fresh.Save(nullptr));
  EXPECT_EQ(nullptr, empty->FirstChildElement());
  TBlockSystem loaded;
  // Adding an amount of 0 makes a reason known without holding anything, which is what lets the
  // load below fill it in.
  for (const char* reason : {"kSceneChanging", "kCustom", "kPauseMenu", "kInventory"}) loaded.AddBlock(reason, 0);
  loaded.Load(saved.get());
  EXPECT_EQ(2, loaded.GetBlockCount(kSceneChanging));
  EXPECT_EQ(3, loaded.GetBlockCount("kCustom"));
  EXPECT_FALSE(loaded.IsBlocked(kPauseMenu));
  EXPECT_FALSE(loaded.IsBlocked("never"));
  // An entry with a negative amount, built by hand, must not leave its reason held.
  TiXmlElement damaged("blocksystem");
  TiXmlElement bad("block");
  bad.SetAttribute("name", "kInventory");
  bad.SetAttribute("amount", "-4");
  damaged.InsertEndChild(bad);
  loaded.Load(&damaged);
  EXPECT_FALSE(loaded.IsBlocked(kInventory));
  // A load touches only the reasons its element lists, so the scene change keeps its 2 from the
  // load before.
  EXPECT_EQ(2, loaded.GetBlockCount(kSceneChanging));
}

}  // namespace
