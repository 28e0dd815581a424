// Sprite tasks run through the task manager on a manual clock.
#include <tinyxml.h>

#include <cmath>

#include "task_test_support.h"
#include "render/texture.h"
#include "tasks/sprite_task_util.h"
#include "base/game_elements.h"
#include "gui/hint_sparks_task.h"
#include "scene/fx_screen.h"
#include "scene/fx_sprite.h"

namespace {

using SpriteTasks = TaskFixture;
using LS50::TVec2;

// The keys "1" and "2" hold x and y. The table is new on the heap and goes straight into SetChild;
// no test deletes a point itself, not even where it deletes the parent table.
TLuaTableWrapper* Point(float x, float y) {
  auto* point = new TLuaTableWrapper;
  point->SetReal("1", x);
  point->SetReal("2", y);
  return point;
}

// Runs one move from (0, 0) to (100, 40) per interpolation mode. The frames of 500, 500 and 1000
// ms add up to exactly the 2 s duration, so the last one must land on the target and end the task.
TEST_F(SpriteTasks, MoveEasesToTheDestinationAndEnds) {
  // The default cubic ease meets the straight line at half time: a quarter
  // of the time tells them apart (3t^2 - 2t^3 at 0.25 is 0.15625).
  struct TCase {
    const char* interp;
    float quarterX;  // x at a quarter of the time from 0 to 100 (negative: not asked)
    float midX;      // x at half time
  } cases[] = {{"", 15.625f, 50}, {"linear", 25, 50}, {"fast_then_slow", -1, 18.75f}};
  // "fast_then_slow" is expected at 18.75 of 100 at half time, well behind the straight line's 50:
  // this curve gains its distance late.
  for (const auto& c : cases) {
    TaskUtil::SetPosition(*sprite, TVec2(0, 0));
    auto* params = Params({{"dur", 2.0}});
    params->SetChild("dest", Point(100, 40));
    // An empty mode leaves the key out altogether, which is how the default ease gets tested.
    if (*c.interp) params->SetStr("interp_mode", c.interp);
    TTask_base* task = manager.LaunchTaskWithParams("SpriteMove", params, false);
    // The start is written into the parameters at launch, before a frame has run. The fallback of
    // -1 tells a missing key from a stored 0.
    EXPECT_EQ(task->GetParams()->GetReal("start_pos_x", -1), 0);
    Frame(0);
    Frame(500);
    if (c.quarterX >= 0) {
      EXPECT_NEAR(TaskUtil::GetPosition(*sprite).x, c.quarterX, 1e-3) << c.interp;
    }
    Frame(500);
    EXPECT_NEAR(TaskUtil::GetPosition(*sprite).x, c.midX, 1e-3) << c.interp;
    Frame(1000);
    EXPECT_EQ(TaskUtil::GetPosition(*sprite).x, 100);
    EXPECT_EQ(TaskUtil::GetPosition(*sprite).y, 40);
    EXPECT_TRUE(manager.GetTasks().empty());
  }
}

TEST_F(SpriteTasks, MoveRestoredHalfWayContinuesFromTheMiddle) {
  // One second of two is already spent, so 500 ms more make 1.5 / 2 = 0.75 of the way and x = 75.
  // The sprite stands at (500, 500), which shows that the saved start is used and not its present
  // place.
  auto* params = Params({{"dur", 2.0}, {"time_prog", 1.0}, {"start_pos_x", 0.0}, {"start_pos_y", 0.0}});
  params->SetChild("dest", Point(100, 0));
  params->SetStr("interp_mode", "linear");
  TaskUtil::SetPosition(*sprite, TVec2(500, 500));
  // Builds by hand the tree that Load reads: a manager element with the last id given out, a task
  // list and one task whose own id is below that number.
  TiXmlElement root("TaskManager");
  root.SetAttribute("lastid", "5");
  auto* tasks = new TiXmlElement("tasklist");
  // The parent element owns a linked child and frees it, so the elements made with new need no
  // delete here.
  root.LinkEndChild(tasks);
  auto* task = new TiXmlElement("task");
  task->SetAttribute("type", "SpriteMove");
  task->SetAttribute("id", "4");
  params->Save(task);
  tasks->LinkEndChild(task);
  // Save has written the table into the task element, and Load builds the task from the XML alone,
  // so this table is the test's to delete.
  delete params;
  manager.Load(&root);
  Frame(0);
  Frame(500);
  EXPECT_NEAR(TaskUtil::GetPosition(*sprite).x, 75, 1e-3);
}

TEST_F(SpriteTasks, AccelerateFromRestAndBezierByAbsoluteDuration) {
  TaskUtil::SetPosition(*sprite, TVec2(0, 0));
  // From rest, the speed of 200 is reached only at the end, so the average is 100 and the 100 px
  // take 1 s. The way grows with the square of the time: 0.5 * 0.5 * 100 = 25 at 500 ms.
  auto* params = Params({{"speed", 200.0}});
  params->SetChild("dest", Point(100, 0));
  manager.LaunchTaskWithParams("SpriteAccelerateMove", params, false);
  // No Frame(0) comes first: these 500 ms count in full, unlike in the tasks whose first frame
  // merely takes the time.
  Frame(500);  // a quarter of the way at half time
  EXPECT_NEAR(TaskUtil::GetPosition(*sprite).x, 25, 1e-3);
  Frame(600);
  EXPECT_EQ(TaskUtil::GetPosition(*sprite).x, 100);
  EXPECT_TRUE(manager.GetTasks().empty());

  // The sign of the duration is dropped, so the curve takes 2 s. At t = 0.5 the four points weigh
  // 1, 3, 3 and 1 eighths: x = (3 * 100 + 100) / 8 = 50 and y = (3 * 100 + 3 * 100) / 8 = 75.
  params = Params({{"duration", -2.0}});
  params->SetChild("pos1", Point(0, 0));
  params->SetChild("pos2", Point(0, 100));
  params->SetChild("pos3", Point(100, 100));
  params->SetChild("pos4", Point(100, 0));
  manager.LaunchTaskWithParams("SpriteMoveBezier", params, false);
  Frame(1000);
  EXPECT_NEAR(TaskUtil::GetPosition(*sprite).x, 50, 1e-3);
  EXPECT_NEAR(TaskUtil::GetPosition(*sprite).y, 75, 1e-3);
  Frame(1000);
  EXPECT_EQ(TaskUtil::GetPosition(*sprite).x, 100);
  EXPECT_TRUE(manager.GetTasks().empty());
}

TEST_F(SpriteTasks, AlphaBySpeedOrDuration) {
  struct TCase {
    double vel, dur, start, dest;
    int msToEnd;
    float halfway;
  } cases[] = {
      {2, 0, 1, 0, 500, 0.5f},     // by speed: 0.5 s
      {2, -2, 1, 0, 2000, 0.5f},   // the duration wins, its absolute value
  };
  for (const auto& c : cases) {
    // No "start_alpha" is passed in these cases, so the fade begins at the alpha the sprite has at
    // launch.
    sprite->mSpec.alpha = static_cast<float>(c.start);
    manager.LaunchTaskWithParams("SpriteAlpha", Params({{"vel", c.vel}, {"dur", c.dur}, {"dest", c.dest}}), false);
    Frame(0);
    Frame(c.msToEnd / 2);
    EXPECT_NEAR(sprite->mSpec.alpha, c.halfway, 1e-4);
    Frame(c.msToEnd / 2);
    EXPECT_EQ(sprite->mSpec.alpha, static_cast<float>(c.dest));
    EXPECT_TRUE(manager.GetTasks().empty());
  }
  // Falling by speed with the sprite already below: snaps to the destination.
  sprite->mSpec.alpha = 0.2f;
  // The direction comes from "start_alpha" against "dest", not from the sprite. At speed 1, 10 ms
  // change the alpha by 0.01 only, so 0.5 can't be reached from 0.2 except by the snap.
  manager.LaunchTaskWithParams("SpriteAlpha", Params({{"vel", 1.0}, {"start_alpha", 1.0}, {"dest", 0.5}}), false);
  Frame(0);
  Frame(10);
  EXPECT_EQ(sprite->mSpec.alpha, 0.5f);
}

// Fades from 1 over 2 s, saves after 500 ms and loads into a second manager, where the alpha must
// read 1 - 0.5 / 2 = 0.75.
TEST_F(SpriteTasks, FaderSavesAndRestoresItsAlpha) {
  auto fader = LS50::TSprite::Create(0, LS50::TTexturePtr());
  // The fade finds its target through the scene's mFader, so this has to be set before FadeGui is
  // called.
  scene.mFader = fader;
  fader->mSpec.alpha = 1;
  manager.FadeGui(0, 0, false);
  // The fade was launched with no duration of its own. Setting "dur" afterwards takes effect
  // through the second Start, which reads the parameters again.
  manager.FindTask(1)->GetParams()->SetReal("dur", 2);
  manager.FindTask(1)->Start();
  EXPECT_EQ(manager.FindTask(1)->GetLocation(), LS50::str(""));
  Frame(0);
  Frame(500);
  TiXmlElement root("Gamewindow");
  TiXmlElement* saved = manager.Save(&root);
  manager.KillAll();
  // Back to full alpha, so that the 0.75 below can come from nowhere but the saved task.
  fader->mSpec.alpha = 1;
  TTaskManager restored;
  // Clock, owner and scene must be in place before Load, because the check follows with no frame
  // between: loading itself finds the fader and writes its alpha.
  restored.mClock = clock;
  restored.mTaskListOwner = &modal;
  restored.mChapter = &scene;
  restored.Load(saved);
  EXPECT_NEAR(fader->mSpec.alpha, 0.75f, 1e-4);
}

TEST_F(SpriteTasks, TintAndPropsWriteTheDrawSpec) {
  auto* params = Params({{"dur", 1.0}});
  // GetChild hands back a table to write to although no "dest" was added here. Only red gets a
  // value.
  params->GetChild("dest")->SetReal("r", 1);
  manager.LaunchTaskWithParams("SpriteTint", params, false);
  Frame(0);
  Frame(500);
  EXPECT_NEAR(sprite->mSpec.color.r, 0.5f, 1e-4);
  EXPECT_EQ(sprite->mSpec.color.g, 0.0f);  // no "start": from black
  Frame(600);
  EXPECT_EQ(sprite->mSpec.color.r, 1.0f);
  EXPECT_TRUE(manager.GetTasks().empty());

  struct TCase {
    const char* blend;
    int mode;
  } blends[] = {{"additivealpha", 2}, {"opaque", 1}, {"subtractive", 3}, {"multiplicative", 4}, {"additive", 0}};
  for (const auto& b : blends) {
    // The task is given x but no y. A y of 7 must outlive it, which a task writing 0 for absent
    // keys would fail.
    sprite->mSpec.matrix(2, 1) = 7;
    // A "visible" of 2 hides the sprite, as the check below expects; it isn't read as a plain
    // true.
    params = Params({{"x", 30.0}, {"visible", 2.0}});
    params->SetStr("blendmode", b.blend);
    manager.LaunchTaskWithParams("SetSpriteProps", params, false);
    // The properties are already set when the launch returns. The Frame(0) at the end of the loop
    // is there to let the manager drop the finished task.
    EXPECT_EQ(sprite->mSpec.blendMode, b.mode) << b.blend;
    EXPECT_EQ(sprite->mSpec.matrix(2, 0), 30);
    EXPECT_EQ(sprite->mSpec.matrix(2, 1), 7);
    EXPECT_FALSE(sprite->IsVisible());
    Frame(0);
  }
  EXPECT_TRUE(manager.GetTasks().empty());
}

TEST_F(SpriteTasks, ScaleBySpeedOrDurationRebuildsTheSpec) {
  // The scale goes from 1 to 3, a change of 2. A speed of 2 makes that 1 s and wins over the
  // duration of 5; the sign of the speed doesn't matter; with speed 0 the duration decides.
  // SpriteAlpha ranks the two the other way round.
  struct TCase {
    double vel, dur;
    int msToEnd;
  } cases[] = {{2, 5, 1000}, {-2, 0, 1000}, {0, 0.5, 500}};
  for (const auto& c : cases) {
    // The arguments are position, alpha, scale and flags. The checks below expect position, alpha
    // and flags to come through the rebuild, while shear and colour fall back to their defaults.
    sprite->mSpec = LS50::TDrawSpec(TVec2(10, 20), 0.5f, 1.0f, 8);
    sprite->mSpec.matrix(1, 0) = 0.3f;  // a shear the rebuild drops
    sprite->mSpec.color = LS50::TColor(1, 0, 0, 1);
    manager.LaunchTaskWithParams("SpriteScale", Params({{"vel", c.vel}, {"dur", c.dur}, {"dest", 3.0}}), false);
    Frame(0);
    Frame(c.msToEnd / 2);
    EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 2, 1e-4) << c.vel << "/" << c.dur;
    EXPECT_EQ(sprite->mSpec.matrix(1, 0), 0);
    EXPECT_EQ(sprite->mSpec.color.g, 1);  // the rebuild resets the colour
    EXPECT_EQ(sprite->mSpec.alpha, 0.5f);
    EXPECT_EQ(sprite->mSpec.matrix(2, 0), 10);
    EXPECT_EQ(sprite->mSpec.flags, 8);
    Frame(c.msToEnd / 2 + 1);
    EXPECT_EQ(sprite->mSpec.matrix(1, 1), 3);
    EXPECT_TRUE(manager.GetTasks().empty());
  }
  // Looping: back to the start each time it arrives, suspended, never ends.
  TTask_base* loop =
      manager.LaunchTaskWithParams("SpriteScale", Params({{"vel", 2.0}, {"dest", 2.0}, {"loop", 1.0}}), false);
  EXPECT_TRUE(loop->IsSuspend());
  Frame(0);
  // From 1 to 2 at 2 per second takes 500 ms, so this frame passes the end and the scale is set
  // back to 1 instead of staying at 2.
  Frame(600);
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 1);
  EXPECT_EQ(manager.GetTasks().size(), 1u);
  // Re-centring keeps an image drawn from its centre in place.
  auto* params = Params({{"dest", 1.0}});
  params->SetChild("center", Point(5, 6));
  sprite->mSpec = LS50::TDrawSpec(TVec2(100, 100), 1, 1, 8);
  // The centre moves from (1, 1) to (5, 6) at scale 1, and the position takes up the difference:
  // 100 + (5 - 1) = 104. This happens at launch, before a frame runs.
  sprite->mSpec.centre = TVec2(1, 1);
  manager.LaunchTaskWithParams("SpriteScale", params, false);
  EXPECT_EQ(TaskUtil::GetPosition(*sprite).x, 104);
  EXPECT_EQ(sprite->mSpec.centre.y, 6);
}

TEST_F(SpriteTasks, AbsentPointsAreLeftAsEmptyEntries) {
  TTask_base* task = manager.LaunchTaskWithParams("SpriteScale", Params({{"dest", 2.0}, {"dur", 1.0}}), false);
  ASSERT_NE(task, nullptr);
  for (const char* key : {"center", "cur_pos", "center_abs"}) {
    const TLuaTableWrapper* entry = task->GetParams()->FindChild(key);
    ASSERT_NE(entry, nullptr) << key;
    // The entry is there but holds no coordinates, so finding it doesn't mean that a point was
    // given: "1" has to be looked for as well.
    EXPECT_FALSE(entry->Has("1")) << key;
  }
  // Empty tables write nothing: the saved task is as before.
  TiXmlElement root("Gamewindow");
  TiXmlPrinter printer;
  manager.Save(&root)->Accept(&printer);
  EXPECT_EQ(std::string(printer.CStr()).find("\"cur_pos\""), std::string::npos);
}

TEST_F(SpriteTasks, RelativeScaleAbsoluteOrComposed) {
  // Both ways take the scale from 2 to 4. The absolute one rebuilds the matrix and loses the
  // shear; the composed one multiplies the matrix by 4 / 2, which turns the shear of 0.5 into 1.
  for (int abs : {1, 0}) {
    sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 2.0f, 0);
    sprite->mSpec.matrix(1, 0) = 0.5f;
    manager.LaunchTaskWithParams("SpriteScale_relative", Params({{"value", 4.0}, {"dur", 1.0}, {"abs", abs}}), false);
    Frame(0);
    // Two steps instead of one: in the composed case the changes of both frames together have to
    // come to a factor of 2.
    Frame(500);
    Frame(500);
    EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 4, 1e-4) << abs;
    EXPECT_NEAR(sprite->mSpec.matrix(1, 0), abs ? 0.0f : 1.0f, 1e-4) << abs;  // composed keeps the shear
    EXPECT_TRUE(manager.GetTasks().empty());
  }
  // Instant and composed: the whole change at once.
  sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 2.0f, 0);
  manager.LaunchTaskWithParams("SpriteScale_relative", Params({{"value", 3.0}, {"abs", 0}}), false);
  Frame(0);
  Frame(0);
  EXPECT_NEAR(sprite->mSpec.matrix(1, 1), 3, 1e-4);
}

// Reads the angle from the first row of the matrix. A positive scale multiplies both terms and
// cancels out. The result lies between -pi and pi, so a turn beyond half a circle would read
// wrapped round.
float AngleOf(const LS50::TSprite& sprite) {
  return std::atan2(sprite.mSpec.matrix(0, 1), sprite.mSpec.matrix(0, 0));
}

TEST_F(SpriteTasks, RotationsTurnByAngleSpeedOrSpin) {
  const float kHalfPi = 1.5707964f;
  // "angle" is in degrees, while "dest" and "speed" of SpriteRotateBySpeed are in radians: 1
  // radian at 1 per second takes 1 s, and the sign of "dest" gives the sense. With "abs" 0 the
  // same 90 degrees turn the other way.
  struct TCase {
    const char* type;
    std::initializer_list<std::pair<const char*, double>> params;
    int msHalf;
    float halfAngle, endAngle, endScale;
  } cases[] = {
      {"SpriteRotate", {{"angle", 90.0}, {"dur", 1.0}}, 500, kHalfPi / 2, kHalfPi, 1},
      {"SpriteRotate", {{"angle", 90.0}, {"dur", 1.0}, {"abs", 0.0}}, 500, -kHalfPi / 2, -kHalfPi, 1},
      {"SpriteRotateBySpeed", {{"dest", 1.0}, {"speed", 1.0}}, 500, 0.5f, 1, 1},
      {"SpriteRotateBySpeed", {{"dest", -1.0}, {"speed", 1.0}}, 500, -0.5f, -1, 1},
      {"SpriteScaleAndRotate", {{"angle", 90.0}, {"dur", 1.0}, {"scale", 2.0}}, 500, kHalfPi / 2, kHalfPi, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    sprite->mSpec = LS50::TDrawSpec(TVec2(10, 10), 1, 1, 0);
    manager.LaunchTaskWithParams(c.type, Params(c.params), false);
    Frame(0);
    Frame(c.msHalf);
    EXPECT_NEAR(AngleOf(*sprite), c.halfAngle, 1e-3);
    Frame(c.msHalf + 10);
    EXPECT_NEAR(AngleOf(*sprite), c.endAngle, 1e-3);
    // The length of the first row is the scale at whatever angle the sprite stands.
    float scale = std::hypot(sprite->mSpec.matrix(0, 0), sprite->mSpec.matrix(0, 1));
    EXPECT_NEAR(scale, c.endScale, 1e-4);
    EXPECT_EQ(sprite->mSpec.matrix(2, 0), 10);
    EXPECT_TRUE(manager.GetTasks().empty());
  }
  // Scale and rotate: the scale follows the square of the progress.
  sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 1, 0);
  manager.LaunchTaskWithParams("SpriteScaleAndRotate", Params({{"angle", 90.0}, {"dur", 1.0}, {"scale", 2.0}}), false);
  Frame(0);
  Frame(500);
  // 1 + (2 - 1) * 0.5 * 0.5 = 1.25.
  EXPECT_NEAR(std::hypot(sprite->mSpec.matrix(0, 0), sprite->mSpec.matrix(0, 1)), 1.25f, 1e-4);
  // Runs past the 1 s duration, so that this task is over before the spin below takes the same
  // sprite.
  Frame(600);
  // A spin for two seconds at pi per second, dropping any scale at once.
  sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 3, 0);
  manager.LaunchTaskWithParams("SpriteRotateLooped", Params({{"dur", 2.0}}), false);
  Frame(0);
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 1);
  Frame(500);
  EXPECT_NEAR(AngleOf(*sprite), kHalfPi, 1e-3);
  Frame(1600);
  EXPECT_TRUE(manager.GetTasks().empty());
}

// The turning point goes from 20 to the edge at 0 and the position follows by the same -20, from
// 100 to 80, so the picture doesn't jump when the turn begins.
TEST_F(SpriteTasks, RotateInvertMovesTheTurningPointToAnEdge) {
  struct TCase {
    float centreX, expectCentreX, expectShift;
  } cases[] = {{20, 0, -20}, {0, 0, 0}};  // no texture: width 0
  for (const auto& c : cases) {
    sprite->mSpec = LS50::TDrawSpec(TVec2(100, 0), 1, 1, 0);
    sprite->mSpec.centre.x = c.centreX;
    manager.LaunchTaskWithParams("SpriteRotate", Params({{"invertX", 3.0}, {"dur", 1.0}}), false);
    EXPECT_EQ(sprite->mSpec.flags, 8);
    EXPECT_EQ(sprite->mSpec.centre.x, c.expectCentreX);
    EXPECT_EQ(sprite->mSpec.matrix(2, 0), 100 + c.expectShift);
    // No frame has run, so the rotation is still in the manager and has to go before the next
    // case.
    manager.KillAll();
  }
}


TEST_F(SpriteTasks, LoadingBarGrowsTheDrawnPart) {
  auto bar = LS50::TSprite::Create(0, LS50::TTexture::Create(200, 20, true, 3));
  scene.mPics["bar"] = bar;
  // Half-way through the 2 s, direction 0 shows half the width (100 of 200) at full height, and
  // direction 1 the full width with half the height (10 of 20).
  struct TCase {
    int dir;
    int right, bottom;
  } cases[] = {{0, 100, 20}, {1, 200, 10}};
  for (const auto& c : cases) {
    auto* params = new TLuaTableWrapper;
    params->SetStr("name", "bar");
    params->SetReal("dur", 2);
    params->SetInt("dir", c.dir);
    manager.LaunchTaskWithParams("TaskLoading", params, false);
    EXPECT_EQ(bar->mSpec.flags, 12);
    Frame(0);
    Frame(1000);
    EXPECT_EQ(bar->mSpec.sourceRect[2], c.right) << c.dir;
    EXPECT_EQ(bar->mSpec.sourceRect[3], c.bottom) << c.dir;
    Frame(1000);
    EXPECT_EQ(bar->mSpec.sourceRect[2], 200);
    EXPECT_EQ(bar->mSpec.sourceRect[3], 20);
    EXPECT_TRUE(manager.GetTasks().empty());
  }
  // No duration: a frame without time leaves the bar empty, the next one full.
  auto* instant = new TLuaTableWrapper;
  instant->SetStr("name", "bar");
  manager.LaunchTaskWithParams("TaskLoading", instant, false);
  Frame(0);
  Frame(0);
  EXPECT_EQ(bar->mSpec.sourceRect[2], 0);
  Frame(10);
  EXPECT_EQ(bar->mSpec.sourceRect[2], 200);
  EXPECT_TRUE(manager.GetTasks().empty());
}


TEST_F(SpriteTasks, TwoAxisScaleAndScaleOscillation) {
  sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 1, 0);
  auto* params = Params({});
  // x needs 1 s from 1 to 2, y half a second from 1 to 0.5. Here the speed carries the sign of its
  // direction. The task ends only when the slower axis has arrived.
  params->SetChild("scale", Point(2, 0.5f));
  params->SetChild("vel", Point(1, -1));
  manager.LaunchTaskWithParams("SpriteScaleXY", params, false);
  Frame(0);
  Frame(500);
  EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 1.5f, 1e-4);
  EXPECT_NEAR(sprite->mSpec.matrix(1, 1), 0.5f, 1e-4);  // arrived, stays
  Frame(600);
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 2);
  EXPECT_TRUE(manager.GetTasks().empty());

  sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 1, 0);
  params = Params({});
  // The time per axis is half a swing: x reaches 2 after 1 s and is half-way back at 1.5 s. y has
  // 0 and never leaves 1, though its target is 3.
  params->SetChild("dur", Point(1, 0));
  params->SetChild("scale", Point(2, 3));
  TTask_base* swing = manager.LaunchTaskWithParams("SpriteScaleOscillation", params, false);
  EXPECT_TRUE(swing->IsSuspend());
  EXPECT_EQ(sprite->mSpec.flags, 8);
  Frame(0);
  Frame(1000);
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 2);
  Frame(500);
  EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 1.5f, 1e-4);  // on its way back
  EXPECT_EQ(sprite->mSpec.matrix(1, 1), 1);           // no half period: frozen
  // Ending the swing gives back the scale it started from; otherwise x would stay at 1.5.
  manager.KillAll();
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 1);
}


TEST_F(SpriteTasks, ScaleWithFadeOnceOrInACycle) {
  sprite->mSpec = LS50::TDrawSpec(TVec2(50, 50), 1, 1, 0);
  // With no "center" given, the centre goes to 0 and the position makes up for it: 50 - 4 = 46.
  sprite->mSpec.centre = TVec2(4, 4);
  manager.LaunchTaskWithParams("SpriteScaleAndAlpha", Params({{"dest", 3.0}, {"dur", 2.0}}), false);
  EXPECT_EQ(sprite->mSpec.centre.x, 0);  // zero re-centring
  EXPECT_EQ(sprite->mSpec.matrix(2, 0), 46);
  Frame(0);
  Frame(1000);
  // Scale and fade both follow the square of the progress, 0.25 at half time: 1 + 2 * 0.25 = 1.5
  // and 1 - 0.25 = 0.75.
  EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 1.5f, 1e-4);
  EXPECT_NEAR(sprite->mSpec.alpha, 0.75f, 1e-4);
  Frame(1000);
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 3);
  EXPECT_EQ(sprite->mSpec.alpha, 0);
  EXPECT_TRUE(manager.GetTasks().empty());

  sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 1, 0);
  manager.LaunchTaskWithParams("SpriteScaleAlphaLoop",
                               Params({{"alpha", 1.0}, {"dur", 2.0}, {"turn", 0.5}, {"dest", 2.0}, {"delay", 0.5}}),
                               false);
  Frame(0);
  Frame(500);  // the delay
  EXPECT_EQ(sprite->mSpec.alpha, 1);
  Frame(500);
  // "turn" 0.5 puts the peak at 1 s of the 2 s cycle. Half a second in, the alpha is half-way up,
  // while the scale runs over the whole cycle: 1 + 0.5 / 2 = 1.25.
  EXPECT_NEAR(sprite->mSpec.alpha, 0.5f, 1e-4);
  EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 1.25f, 1e-4);
  Frame(1000);
  EXPECT_NEAR(sprite->mSpec.alpha, 0.0f, 1e-4);  // past the peak: the whole step counts as falling
  Frame(600);
  EXPECT_EQ(sprite->mSpec.alpha, 0);  // a new cycle
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 1);
  EXPECT_EQ(manager.GetTasks().size(), 1u);

  // A saved game brings the glow back as it was launched.
  TTaskManager restored;
  SaveAndRestore(restored);
  Frame(0);
  Frame(500);  // the delay again
  Frame(500);
  EXPECT_NEAR(sprite->mSpec.alpha, 0.5f, 1e-4);
  EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 1.25f, 1e-4);
  // The glow never ends by itself, and the next block uses the same sprite through the other
  // manager.
  restored.KillAll();

  // A cycle of no length holds a cycle's end: invisible at the start scale.
  sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 1, 0);
  sprite->mSpec.alpha = 1;
  manager.LaunchTaskWithParams("SpriteScaleAlphaLoop",
                               Params({{"alpha", 1.0}, {"dur", 0.0}, {"dest", 2.0}, {"cur_scale", 0.5}}), false);
  Frame(0);
  Frame(0);
  Frame(500);
  EXPECT_EQ(sprite->mSpec.alpha, 0);
  // The start scale comes from "cur_scale"; the sprite itself was set to 1.
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 0.5f);
  EXPECT_EQ(manager.GetTasks().size(), 1u);
  manager.KillAll();
}


TEST_F(SpriteTasks, ShearEasesInAndEndsWhenBothAxesPassTheEnd) {
  sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 1, 0);
  auto* params = Params({});
  // Each axis has its own end value and time: x shears to 0.5 in 1 s, y to 0.2 in 2 s. matrix(1,
  // 0) holds the x shear and matrix(0, 1) the y shear.
  params->SetChild("screw", Point(0.5f, 0.2f));
  params->SetChild("dur", Point(1, 2));
  manager.LaunchTaskWithParams("SpriteScrew", params, false);
  Frame(500);
  // start + (end - start) * sin(pi/2 * 0.25)
  EXPECT_NEAR(sprite->mSpec.matrix(1, 0), 0.5f * std::sin(3.1415927f / 8), 1e-4);
  Frame(600);
  EXPECT_NEAR(sprite->mSpec.matrix(1, 0), 0.5f, 1e-4);
  EXPECT_EQ(manager.GetTasks().size(), 1u);  // y is still under way
  Frame(1000);
  EXPECT_NEAR(sprite->mSpec.matrix(0, 1), 0.2f, 1e-4);
  EXPECT_TRUE(manager.GetTasks().empty());
}


TEST_F(SpriteTasks, WindSwaysForEverOrDiesAway) {
  Frame(10);  // a clock time of 0 reads as "no frame yet"
  sprite->mSpec = LS50::TDrawSpec(TVec2(100, 100), 1, 1, 0);
  TTask_base* wind =
      manager.LaunchTaskWithParams("SpriteRotateByWind", Params({{"wind_speed", 0.0}, {"move", 1.0}, {"coef", 10.0}}), false);
  EXPECT_TRUE(wind->IsSuspend());
  EXPECT_EQ(sprite->mSpec.flags, 8);
  // The clock is past 0 by now, so this frame takes the start time and the next 1571 ms, about pi
  // / 2 s, count in full.
  Frame(0);
  Frame(1571);  // sin(elapsed) at its peak: the angle is 0.025 pi
  const float angle = 0.025f * 3.1415927f;
  EXPECT_NEAR(AngleOf(*sprite), angle, 1e-4);
  EXPECT_NEAR(sprite->mSpec.matrix(2, 1), 100 + 10 * std::sin(angle), 1e-3);  // bobbing
  manager.KillAll();
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 1);  // upright again, at its saved place
  EXPECT_EQ(sprite->mSpec.matrix(2, 1), 100);

  // A period of 0 holds the start phase (90 degrees: the top of the sine).
  manager.LaunchTaskWithParams("SpriteRotateByWind", Params({{"wind_speed", 0.0}, {"dur", 0.0}, {"start_ang", 90.0}}),
                               false);
  Frame(0);
  Frame(500);
  EXPECT_NEAR(AngleOf(*sprite), angle, 1e-4);
  manager.KillAll();

  manager.LaunchTaskWithParams("SpriteRotateByDur", Params({{"amp", 1.0}, {"coef", 2.0}}), false);
  // The sway has to last through these 2 s and be gone within the 300 ms that follow.
  for (int t = 0; t < 2000; t += 100) Frame(100);
  EXPECT_EQ(manager.GetTasks().size(), 1u);
  Frame(200);
  Frame(100);
  EXPECT_TRUE(manager.GetTasks().empty());
}


TEST_F(SpriteTasks, ScalePulsesOnTheSpriteOrAClone) {
  sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 1, 0);
  manager.LaunchTaskWithParams("SpriteScaleX", Params({{"dest", 2.0}, {"vel", 2.0}, {"count", 1.0}}), false);
  Frame(0);
  Frame(250);
  EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 1.5f, 1e-4);
  // 550 ms at 2 per second would give 2.1; the scale is held at 2 and the excess isn't carried
  // into the way back.
  Frame(300);  // arrives at 2, turns back
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 2);
  Frame(600);  // back at 1: one pulse done
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 1);
  EXPECT_TRUE(manager.GetTasks().empty());

  TTask_base* clone =
      manager.LaunchTaskWithParams("SpriteCloneScaleX", Params({{"dest", 2.0}, {"vel", 2.0}, {"count", 1.0}}), false);
  EXPECT_EQ(clone->mTypeName, LS50::str("SpriteCloneScaleX"));
  // The clone hangs below its target as a child. Its blend mode 2 is the one SetSpriteProps calls
  // "additivealpha", and the end of the task takes it off again.
  ASSERT_EQ(sprite->GetChildren().Size(), 1);
  LS50::TSpritePtr copy = sprite->GetChildren().Front();
  EXPECT_EQ(copy->mSpec.blendMode, 2);
  Frame(0);
  Frame(250);
  EXPECT_NEAR(copy->mSpec.matrix(0, 0), 1.5f, 1e-4);
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 1);  // the target is never written
  Frame(300);
  Frame(600);
  EXPECT_TRUE(manager.GetTasks().empty());
  EXPECT_EQ(sprite->GetChildren().Size(), 0);

  // On a picture, the clone stands on its middle.
  auto picture = LS50::TSprite::Create(0, LS50::TTexture::Create(64, 32, true, 3));
  scene.mPics["card"] = picture;
  auto* cloned = Params({{"dest", 2.0}, {"vel", 2.0}, {"count", 1.0}});
  cloned->SetStr("name", "card");
  manager.LaunchTaskWithParams("SpriteCloneScaleX", cloned, false);
  ASSERT_EQ(picture->GetChildren().Size(), 1);
  EXPECT_EQ(picture->GetChildren().Front()->mSpec.matrix.GetPosition().x, 32);
  EXPECT_EQ(picture->GetChildren().Front()->mSpec.matrix.GetPosition().y, 16);
  manager.KillAll();
}

// A pulse saved on its way back (the second half of its second pulse)
// goes on from its saved scale and direction, and ends after the pulses
// left; started afresh it would rise from 1 again.
TEST_F(SpriteTasks, ARestoredScalePulseGoesOnWhereItWas) {
  sprite->mSpec = LS50::TDrawSpec(TVec2(0, 0), 1, 1, 0);
  // "mCount" 1 says that one of the two pulses is done. Were it lost, a pulse would be left at the
  // end and the task would still be there; were the direction lost, the first check would read
  // 1.7, not 1.3.
  auto* params = Params({{"dest", 2.0}, {"vel", 2.0}, {"count", 2.0}, {"mScale", 1.5}, {"mCount", 1.0},
                         {"mSubCount", 1.0}});
  params->SetStr("mPositive", "false");
  TiXmlElement root("TaskManager");
  root.SetAttribute("lastid", "3");
  auto* tasks = new TiXmlElement("tasklist");
  root.LinkEndChild(tasks);
  auto* task = new TiXmlElement("task");
  task->SetAttribute("type", "SpriteScaleX");
  task->SetAttribute("id", "2");
  params->Save(task);
  tasks->LinkEndChild(task);
  delete params;
  manager.Load(&root);
  Frame(0);
  Frame(100);  // 1.5 shrinking at 2 per second
  EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 1.3f, 1e-4);
  Frame(200);  // back at 1: the second pulse is done, and the last
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 1);
  EXPECT_TRUE(manager.GetTasks().empty());
}


TEST_F(SpriteTasks, MoveBySpeedArrivesOnBothAxesTogether) {
  Frame(10);  // a clock time of 0 reads as "no frame yet"
  TaskUtil::SetPosition(*sprite, TVec2(0, 0));
  auto* params = Params({{"speed", 100.0}, {"startdelay", 0.5}});
  // The way is 500 px long, 5 s at speed 100, and 2.5 s bring both axes half-way. The 100 ms by
  // which the frame before overran the delay aren't counted as flight, or x would be 156.
  params->SetChild("dest", Point(300, 400));
  manager.LaunchTaskWithParams("SpriteMoveBySpeed", params, false);
  Frame(0);
  Frame(600);  // the start delay
  EXPECT_EQ(TaskUtil::GetPosition(*sprite).x, 0);
  Frame(2500);
  EXPECT_NEAR(TaskUtil::GetPosition(*sprite).x, 150, 1e-3);
  EXPECT_NEAR(TaskUtil::GetPosition(*sprite).y, 200, 1e-3);
  Frame(2600);
  EXPECT_EQ(TaskUtil::GetPosition(*sprite).x, 300);
  EXPECT_EQ(TaskUtil::GetPosition(*sprite).y, 400);
  EXPECT_TRUE(manager.GetTasks().empty());
}

// The sparks circle a named target on an ellipse sized from its picture
// (half its width and height); without a name the given radius, 50 when 0.
TEST_F(SpriteTasks, HintSparksCircleTheirTargetByItsSize) {
  // Half the height, 50, is expected to give a radius of 62.5, but half the width, 562, only 125:
  // a very wide picture doesn't get an ellipse of its full width.
  sprite->SetTexture(LS50::TTexture::Create(1124, 100, true, 1));
  struct TCase {
    const char* name;
    float radius;
    float rx, ry;
  } cases[] = {{"hero", 0, 125.0f, 62.5f}, {"", 0, 50, 50}, {"", 30, 30, 30}};
  for (const auto& c : cases) {
    auto* params = new TLuaTableWrapper;
    params->SetStr("name", c.name);
    params->SetChild("dest", Point(500, 300));
    params->SetChild("radius", Point(c.radius, c.radius));
    auto* task = dynamic_cast<THintSparksTask*>(manager.LaunchTaskWithParams("HintSparksTask", params, false));
    ASSERT_NE(nullptr, task);
    // The paths are asked for after the first frame, which is also when the named target's picture
    // has been measured.
    Frame(0);
    ASSERT_NE(nullptr, task->GetPaths());
    EXPECT_FLOAT_EQ(c.rx, task->GetPaths()->Spark(0).rx) << c.name;
    EXPECT_FLOAT_EQ(c.ry, task->GetPaths()->Spark(0).ry) << c.name;
    manager.KillAll();
  }
}

// Each spark goes onto the effect screen before its trail, so that the
// trail's particles draw over the spark they follow.
TEST_F(SpriteTasks, EachHintSparkGoesOnTheEffectScreenBeforeItsTrail) {
  TFX_Screen screen;
  // Puts the test's screen into the global game elements and the former one back on leaving, also
  // when an ASSERT returns early. Being declared after the screen, it is destroyed first, so the
  // global pointer doesn't outlive the screen. "before" is initialised ahead of the constructor's
  // body and so still catches the old value.
  struct TScreenInUse {
    TFX_Screen* before = TGameElements::Instance()->mFxGui;
    explicit TScreenInUse(TFX_Screen* screen) { TGameElements::Instance()->mFxGui = screen; }
    ~TScreenInUse() { TGameElements::Instance()->mFxGui = before; }
  } inUse(&screen);
  auto* params = new TLuaTableWrapper;
  params->SetChild("dest", Point(500, 300));
  auto* task = dynamic_cast<THintSparksTask*>(manager.LaunchTaskWithParams("HintSparksTask", params, false));
  ASSERT_NE(nullptr, task);
  Frame(0);
  std::vector<LS50::TSpritePtr> children(screen.GetHolder()->GetChildren().GetList().begin(),
                                         screen.GetHolder()->GetChildren().GetList().end());
  // Sixteen sparks with a trail each, in pairs: spark i at 2i, its trail at 2i + 1.
  ASSERT_EQ(32u, children.size());
  for (int i = 0; i < 16; ++i) {
    // A null cast shows that the even entry is a plain sprite and not an effect.
    EXPECT_EQ(nullptr, dynamic_cast<TFxSprite*>(children[size_t(2 * i)].get())) << "spark " << i;
    EXPECT_EQ(task->GetTrail(i), children[size_t(2 * i + 1)]) << "trail " << i;
  }
  // Ending the task must take all 32 sprites off the screen, and has to happen while the screen
  // still exists.
  manager.KillAll();
  EXPECT_EQ(0u, screen.GetHolder()->GetChildren().GetList().size());
}

// A trail fades through the row of its sprite's matrix that its particles
// read as the up direction: upright while the spark flies, (fade, 0) after.
TEST_F(SpriteTasks, HintSparkTrailsFadeThroughTheirUpRow) {
  auto* params = new TLuaTableWrapper;
  params->SetChild("dest", Point(500, 300));
  auto* task = dynamic_cast<THintSparksTask*>(manager.LaunchTaskWithParams("HintSparksTask", params, false));
  ASSERT_NE(nullptr, task);
  Frame(0);
  ASSERT_NE(nullptr, task->GetPaths());
  const THintSpark& first = task->GetPaths()->Spark(0);
  const THintSpark& faded = task->GetPaths()->Spark(8);
  // The first spark starts 500 ms after the first frame, so this is the present clock time. Frame
  // takes a span, hence the differences from "now" below.
  unsigned now = first.t0 - 500;
  // Returns a copy of the row, read afresh at each call, so it always shows the state after the
  // latest frame.
  auto row = [&](int spark) { return task->GetTrail(spark)->mSpec.matrix.row[1]; };
  Frame(int(first.t3 - now));
  now = first.t3;
  EXPECT_FLOAT_EQ(0, row(0).x);
  EXPECT_FLOAT_EQ(1, row(0).y);
  // The last two checks need spark 8 to have faded out before the first spark's fade begins;
  // without this they would test nothing certain.
  ASSERT_LT(faded.fadeEnd, first.t4);
  Frame(int(first.t4 + 100 - now));
  // The fade falls linearly from 1 at t4 to 0 at t6. If that window were 1000 ms long, 100 ms into
  // it would read 0.9.
  EXPECT_FLOAT_EQ(float(first.t6 - first.t4 - 100) / float(first.t6 - first.t4), row(0).x);
  EXPECT_FLOAT_EQ(0, row(0).y);
  EXPECT_FLOAT_EQ(0, row(8).x) << "past its fade window";
  EXPECT_FLOAT_EQ(0, row(8).y);
}

// A letterbox asked for where there is no display to show it in ends at
// once: nothing would ever slide it out and end it.
TEST_F(SpriteTasks, ALetterboxWithoutADisplayEnds) {
  ASSERT_NE(nullptr, manager.LaunchTaskWithParams("Wide_FX", new TLuaTableWrapper, false));
  Frame(0);
  Frame(13);
  int left = 0;
  // Adds 1 for each task of this type, so that any other task in the manager doesn't disturb the
  // count.
  for (const auto& entry : manager.GetTasks()) left += entry.second->mTypeName == LS50::str("Wide_FX");
  EXPECT_EQ(0, left);
}

}  // namespace
