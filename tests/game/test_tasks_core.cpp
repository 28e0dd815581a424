// Task base classes, easing, the task manager, factory and launcher.
#include <tinyxml.h>

#include <cmath>
#include <memory>

#include "task_test_support.h"
#include "tasks/easing.h"
#include "tasks/task_launcher.h"
#include "tasks/wait_task.h"

namespace {

// The tolerance goes to EXPECT_NEAR as an absolute difference, so a row with 0 asks for the exact
// float.
struct TEasingCase {
  int mode, power;
  float t, expected, tolerance;
};

TEST(Easing, CurvesByModeAndPower) {
  // Mode 1 with power 3 fits 3t^2 - 2t^3, which at 0.25 is 0.1875 - 0.03125 = 0.15625. Mode 7 with
  // power 2 fits (1 - cos(pi t)) / 2 = 0.14645, and mode 9 fits t raised to power - 1. In mode 100
  // the power acts as a percentage of the range: 30 reaches 1 at t = 0.3 and holds it, while 0
  // gives 1 at once. In mode 0 a negative power takes the root, so -2 turns 0.25 into 0.5.
  const TEasingCase cases[] = {
      {1, 5, 0.5f, 0.1875f, 1e-6f},  {1, 3, 0.25f, 0.15625f, 1e-6f},  {1, 3, 0.5f, 0.5f, 1e-6f},
      {7, 1, 0.25f, 0.25f, 0},       {7, 2, 0.25f, 0.14645f, 1e-4f},  {9, 20, 0.5f, std::pow(0.5f, 19.0f), 1e-9f},
      {9, 0, 0.3f, 1, 0},            {9, 1, 0.3f, 1, 0},              {100, 30, 0.15f, 0.5f, 1e-6f},
      {100, 30, 0.3f, 1, 0},         {100, 30, 0.8f, 1, 0},           {101, 0, 0, 0, 1e-7f},
      {101, 0, 0.5f, 1, 1e-6f},      {101, 0, 1, -1.7e-7f, 1e-7f},    {315, 0, 0, 0.5f, 1e-6f},
      {315, 0, 1, 1.031f, 1e-3f},    {2, 0, 0.37f, 0.37f, 0},         {0, 2, 0.5f, 0.25f, 0},
      {0, -2, 0.25f, 0.5f, 1e-6f},   {6, 0, 1, 1, 1e-6f},             {314, 0, 1, 1, 1e-6f},
      {100, 0, 0.1f, 1, 0},
  };
  for (const auto& c : cases)
    EXPECT_NEAR(ApplyEasing(&c.t, c.mode, c.power), c.expected, c.tolerance) << c.mode << "/" << c.power << " t=" << c.t;
  // Inputs outside 0 to 1 are not clamped in these two modes: the root of -0.5 has no real value,
  // so NaN comes back. It needs isnan, because NaN fails every comparison, EXPECT_NEAR included.
  float negative = -0.5f, outside = 1.5f;
  EXPECT_TRUE(std::isnan(ApplyEasing(&negative, 0, -2)));
  EXPECT_TRUE(std::isnan(ApplyEasing(&outside, 314, 0)));
}

// A complex task that records what it applied.
class TProbe : public TTask_complex {
 public:
  // Gets one entry per ApplyProgress call, so an empty vector proves that a run applied nothing.
  std::vector<float> applied;
  // Reads the phase parameters straight away, with no sprite or manager involved, so the tests can
  // drive Animate() by hand.
  void Start() override { ReadParams(); }
  void ReadParams() override { ReadPhases(); }
  void ApplyProgress() override { applied.push_back(mProgress); }
  using TTask_complex::bAbsolute;
  using TTask_complex::mLastTime;
  using TTask_complex::mProgress;
};

// Time moves here only when the test says so. The clock goes from 500 to 800 and 1100 through the
// two table cases, which the last block relies on when it sets the time back.
TEST(TaskComplex, PhaseStepsEndsAndLoops) {
  LS50::TManualTimeSource time(500);
  LS50::TScopedTimeSource scoped(&time);
  {  // instant: the first run starts the timer, the second ends at 1
    TProbe probe;
    probe.SetParams(new TLuaTableWrapper);
    probe.Start();
    EXPECT_TRUE(probe.bAbsolute);
    EXPECT_TRUE(probe.Animate());
    EXPECT_TRUE(probe.applied.empty());
    EXPECT_FALSE(probe.Animate());
    EXPECT_EQ(probe.applied, std::vector<float>{1.0f});
  }
  // 300 ms of a one second phase is a step of 0.3, and 0.9 + 0.3 overshoots to 1.2. Without
  // looping the progress stops at 1.0 and the step is cut to the 0.1 really taken. With looping
  // the progress wraps to 0.2, the step stays 0.3 and the loop count, which starts at 1, becomes
  // 2.
  struct TCase {
    int looped;
    float expectProgress, expectStep;
    bool goesOn;
    int loops;
  } cases[] = {{0, 1.0f, 0.1f, false, 1}, {1, 0.2f, 0.3f, true, 2}};
  for (const auto& c : cases) {
    TProbe probe;
    auto* params = new TLuaTableWrapper;
    params->SetReal("dur", 1.0);
    params->SetInt("looped", c.looped);
    params->SetInt("abs", 0);
    probe.SetParams(params);
    probe.Start();
    EXPECT_FALSE(probe.bAbsolute);
    // This run just starts the timer. Without it the 300 ms below would have no starting point to
    // be measured from.
    probe.Animate();
    // Set by hand after the timer has started, so that a single step crosses the end of the phase.
    probe.mProgress = 0.9f;
    time.Advance(300);
    EXPECT_EQ(probe.Animate(), c.goesOn);
    EXPECT_NEAR(probe.GetProgress(), c.expectProgress, 1e-5);
    EXPECT_NEAR(probe.GetStep(), c.expectStep, 1e-5);
    EXPECT_EQ(probe.GetLoopCount(), c.loops);
  }
  {  // time going backwards is a huge step: a non-looped phase ends at once
    // The clock stands at 1100 when the timer starts and then drops to 100. One second forward
    // would be a step of just 0.01 in this 100 second phase, so reaching 1.0 shows that the
    // negative difference was not taken as a small step.
    TProbe probe;
    auto* params = new TLuaTableWrapper;
    params->SetReal("dur", 100.0);
    probe.SetParams(params);
    probe.Start();
    probe.Animate();
    time.Set(100);
    EXPECT_FALSE(probe.Animate());
    EXPECT_EQ(probe.GetProgress(), 1.0f);
  }
}

TEST(TaskBase, SaveWithoutParentIsFreeStanding) {
  // The fields that a launch would fill in are set by hand, since no manager takes part in this
  // test.
  TWaitTask task;
  task.mTypeName = "WaitTask";
  task.mTaskId = 3;
  task.mScriptId = 9;
  task.bResumable = true;
  task.SetLocation("hall");
  auto* params = new TLuaTableWrapper;
  params->SetReal("wait_time", 2);
  task.SetParams(params);
  // With no parent to attach to, the element belongs to the caller, hence the unique_ptr.
  std::unique_ptr<TiXmlElement> element(task.Save(nullptr));
  EXPECT_STREQ(element->Value(), "task");
  EXPECT_STREQ(element->Attribute("type"), "WaitTask");
  EXPECT_STREQ(element->Attribute("id"), "3");
  EXPECT_STREQ(element->Attribute("scriptid"), "9");
  EXPECT_STREQ(element->Attribute("resume"), "1");
  EXPECT_STREQ(element->Attribute("location"), "hall");
  EXPECT_STREQ(element->Attribute("suspend"), "0");
  ASSERT_NE(element->FirstChildElement("table"), nullptr);
}

TEST(LuaTableWrapper, XmlRoundTripKeepsKindsAndNesting) {
  TLuaTableWrapper table;
  table.SetStr("name", "hero");
  table.SetReal("dur", 1.5);
  table.SetInt("looped", 1);
  // GetChild creates a missing child table, while FindChild further down returns null for one. Use
  // FindChild to ask whether a table exists without adding it.
  table.GetChild("dest")->SetReal("1", 10);
  table.GetChild("dest")->SetReal("2", 20);
  table.GetChild("empty");
  TiXmlElement root("root");
  table.Save(&root);
  TLuaTableWrapper back;
  // Save adds a "table" element below the node it is given, and Load expects that element itself,
  // not its parent.
  back.Load(root.FirstChildElement("table"));
  EXPECT_EQ(back.GetStr("name"), LS50::str("hero"));
  EXPECT_FLOAT_EQ(back.GetReal("dur", 0), 1.5f);
  EXPECT_EQ(back.GetInt("looped", 0), 1);
  EXPECT_FLOAT_EQ(back.FindChild("dest")->GetReal("2", 0), 20);
  EXPECT_EQ(back.FindChild("empty"), nullptr);  // empty tables write nothing
  EXPECT_EQ(back.GetInt("name", 5), 5);         // a string is no number
}

using TaskManagerTest = TaskFixture;

// Ten types belong to their scene (not saved, killed on leaving it); the
// others, the clouds too, do not until they say so themselves.
TEST_F(TaskManagerTest, FactoryMarksTheSceneBoundTypesAndKeepsTheGivenName) {
  const char* const suspended[] = {"SpriteCenterMove",   "SpriteAlphaOscillation", "SpriteOscillation_forward",
                                   "RandomMove",         "StarFallTask",           "CameraTask",
                                   "SpriteRotateByWind", "WitchTask",              "SpriteRotateByDur",
                                   "ModelMove"};
  const char* const free[] = {"Clouds", "SpriteMove", "WaitTask", "SpriteCloneScaleX", "WrongMessage", "Overlay_Message"};
  // CreateTask hands out a bare task that is not in the manager's list, so the test owns it
  // through the unique_ptr. An unknown name, or one in the wrong case, gives null.
  TTaskLauncher* launcher = manager.GetLauncher();
  for (const char* type : suspended) {
    std::unique_ptr<TTask_base> task(launcher->CreateTask(type));
    ASSERT_TRUE(task) << type;
    task->bSilent = true;
    EXPECT_TRUE(task->IsSuspend()) << type;
  }
  for (const char* type : free) {
    std::unique_ptr<TTask_base> task(launcher->CreateTask(type));
    ASSERT_TRUE(task) << type;
    task->bSilent = true;
    EXPECT_FALSE(task->IsSuspend()) << type;
    EXPECT_EQ(task->mTypeName, LS50::str(type));
  }
  EXPECT_EQ(launcher->CreateTask("spritecenterMove"), nullptr);
}

TEST_F(TaskManagerTest, LaunchGivesIdsOwnerLocationAndStarts) {
  // The key "1" stands for the first positional Lua argument, which WaitTask takes as its waiting
  // time in seconds. The last argument makes the task resume its script when it ends.
  TTask_base* task = manager.LaunchTaskWithParams("WaitTask", Params({{"1", 2.0}}), true);
  ASSERT_NE(task, nullptr);
  EXPECT_EQ(task->mTaskId, 1u);
  EXPECT_EQ(task->mScriptId, 7);
  EXPECT_EQ(task->GetLocation(), LS50::str("hall"));
  EXPECT_EQ(task->mNotifyTarget, LS50::str("TaskManager"));
  EXPECT_FLOAT_EQ(static_cast<TWaitTask*>(task)->GetWait(), 2.0f);
  EXPECT_EQ(task->GetSprite(), sprite);
  EXPECT_EQ(manager.LaunchTaskWithParams("waittask", nullptr, false), nullptr);  // case matters
  EXPECT_EQ(manager.LaunchTaskWithParams("NoSuchTask", nullptr, false), nullptr);
  // The two refused launches used up no id, so the next one is still 2.
  EXPECT_EQ(manager.GetNextId(), 2u);
  // Runs until two seconds have passed, then resumes its script.
  Frame(0);
  // The zero frame before this starts the timer. 1500 ms is short of the two seconds, and the next
  // 600 ms bring the total to 2100.
  Frame(1500);
  EXPECT_EQ(manager.GetTasks().size(), 1u);
  Frame(600);
  EXPECT_TRUE(manager.GetTasks().empty());
  EXPECT_EQ(scripts.resumed, std::vector<int>{7});
}

TEST_F(TaskManagerTest, KillsAreSilentAndFollowLocationAndSuspend) {
  manager.LaunchTaskWithParams("WaitTask", Params({{"1", 5.0}}), true);
  TTask_base* suspended = manager.LaunchTaskWithParams("WaitTask", Params({{"1", 5.0}}), true);
  suspended->SetSuspend(true);
  // A task takes its location at launch, so the first two stay in "hall" and the third belongs to
  // "garden". The suspended kill then removes one of the hall tasks, the location kill the other,
  // and KillAll the garden one.
  scene.mCurrentScene = "garden";
  manager.LaunchTaskWithParams("WaitTask", Params({{"1", 5.0}}), true);
  manager.KillSuspendedLocationTasks("hall");
  EXPECT_EQ(manager.GetTasks().size(), 2u);
  manager.KillLocationTasks("hall");
  EXPECT_EQ(manager.GetTasks().size(), 1u);
  manager.KillAll();
  EXPECT_TRUE(manager.GetTasks().empty());
  EXPECT_TRUE(scripts.resumed.empty());
}

TEST_F(TaskManagerTest, SaveAndLoadKeepIdsProgressAndSkipSuspended) {
  manager.LaunchTaskWithParams("WaitTask", Params({{"1", 4.0}}), true);
  manager.LaunchTaskWithParams("WaitTask", Params({{"1", 4.0}}), false)->SetSuspend(true);
  manager.LaunchTaskWithParams("WaitTask", Params({{"wait_time", 10.0}}), false);
  Frame(0);
  Frame(1500);
  TiXmlElement root("Gamewindow");
  TiXmlElement* saved = manager.Save(&root);
  // "lastid" holds the next free id, not the last one given: tasks 1 to 3 exist, so it is 4.
  EXPECT_STREQ(saved->Attribute("lastid"), "4");
  TiXmlElement* list = saved->FirstChildElement("tasklist");
  ASSERT_NE(list, nullptr);
  int count = 0;
  for (TiXmlElement* e = list->FirstChildElement("task"); e; e = e->NextSiblingElement()) ++count;
  EXPECT_EQ(count, 2);
  // Kills resume no script, so the 7 found in scripts.resumed at the end can come only from the
  // restored manager.
  manager.KillAll();

  TTaskManager restored;
  // The clock, the list owner and the scripts are shared with the fixture, so Frame() drives the
  // restored tasks as well.
  restored.mClock = clock;
  restored.mTaskListOwner = &modal;
  restored.mScripts = &scripts;
  restored.Load(saved);
  ASSERT_EQ(restored.GetTasks().size(), 2u);
  EXPECT_EQ(restored.FindTask(2), nullptr);
  auto* wait = static_cast<TWaitTask*>(restored.FindTask(1));
  ASSERT_NE(wait, nullptr);
  EXPECT_FLOAT_EQ(wait->GetWaited(), 1.5f);
  EXPECT_TRUE(wait->bResumable);
  // Numbering goes on from the saved 4, although id 2 is unused because the suspended task was not
  // saved.
  EXPECT_EQ(restored.LaunchTaskWithParams("WaitTask", nullptr, false)->mTaskId, 4u);
  // 2.5 more seconds end the restored wait.
  Frame(0);
  // The restored wait begins with 1.5 of its 4 seconds done: 1.5 + 2.4 = 3.9 leaves it running,
  // and 200 ms more take it to 4.1.
  Frame(2400);
  EXPECT_NE(restored.FindTask(1), nullptr);
  Frame(200);
  EXPECT_EQ(restored.FindTask(1), nullptr);
  EXPECT_EQ(scripts.resumed, std::vector<int>{7});
}

TEST_F(TaskManagerTest, DamagedSaveSkipsUnknownTypes) {
  TiXmlDocument doc;
  // The saved counter says 2 but a task carries id 9. Loading has to raise the next id to 10, or
  // later launches would run into the loaded task's id.
  doc.Parse("<TaskManager lastid='2'><tasklist><task type='Bogus' id='1'/>"
            "<task type='WaitTask' id='9'/></tasklist></TaskManager>");
  manager.Load(doc.RootElement());
  EXPECT_EQ(manager.GetTasks().size(), 1u);
  EXPECT_EQ(manager.GetNextId(), 10u);
}

TEST_F(TaskManagerTest, ResolveSpriteByTypeAndParent) {
  auto fader = LS50::TSprite::Create(0, LS50::TTexturePtr());
  auto gui = LS50::TSprite::Create(0, LS50::TTexturePtr());
  scene.mFader = fader;
  // The key is the parent, an empty middle part and the name, which explains the double slash.
  scene.mFxSprites["gui//button"] = gui;
  struct TCase {
    const char *type, *parent, *name;
    LS50::TSpritePtr expected;
  } cases[] = {{"", "", "hero", sprite},          {"sprite", "scene", "nobody", {}},
               {"fader", "gui", "hero", fader},   {"sprite", "gui", "button", gui},
               {"sprite", "elsewhere", "hero", {}}, {"other", "", "hero", {}}};
  for (const auto& c : cases) {
    TLuaTableWrapper params;
    // Empty columns leave the key out altogether, so the first row tests the defaults: a plain
    // name is looked up in the scene. The "fader" type ignores both parent and name.
    if (*c.type) params.SetStr("type", c.type);
    if (*c.parent) params.SetStr("parent", c.parent);
    params.SetStr("name", c.name);
    EXPECT_EQ(manager.ResolveSprite(&params), c.expected) << c.type << "/" << c.parent << "/" << c.name;
  }
}

TEST_F(TaskManagerTest, ResolveParticlesOfScenesZoomsAndScreens) {
  auto rain = LS50::TSprite::Create(0, LS50::TTexturePtr());
  auto dust = LS50::TSprite::Create(0, LS50::TTexturePtr());
  auto snow = LS50::TSprite::Create(0, LS50::TTexturePtr());
  scene.mFxParticles["fxscene/hall//rain"] = rain;
  scene.mFxParticles["fxscene/hall/drawer/dust"] = dust;
  scene.mFxParticles["gui/hall//snow"] = snow;
  // The key is built as parent/scene/zoom/name. For "fxscene" the zoom counts, so "dust" is found
  // only with "drawer". For "gui" it is left out of the key, so "snow" is found even when a zoom
  // is given.
  struct TCase {
    const char *parent, *zoom, *name;
    LS50::TSpritePtr expected;
  } cases[] = {{"fxscene", "", "rain", rain},   {"fxscene", "drawer", "dust", dust}, {"fxscene", "", "dust", {}},
               {"gui", "drawer", "snow", snow}, {"gamescreen", "", "snow", {}},      {"scene", "", "rain", {}}};
  for (const auto& c : cases) {
    TLuaTableWrapper params;
    params.SetStr("type", "particle");
    params.SetStr("parent", c.parent);
    params.SetStr("scene", "hall");
    params.SetStr("zoomname", c.zoom);
    params.SetStr("name", c.name);
    EXPECT_EQ(manager.ResolveSprite(&params), c.expected) << c.parent << "/" << c.zoom << "/" << c.name;
  }
  // Without a game owner a task finds no scene model.
  TWaitTask loose;
  loose.bSilent = true;
  EXPECT_EQ(loose.FindNamedTarget(), nullptr);
}

TEST_F(TaskManagerTest, LauncherGlobalsReadTheirArguments) {
  manager.RegisterLuaFunctions();
  // The five calls get the ids 1 to 5 in the order written here, and the checks below look the
  // tasks up by those ids.
  scripts.script.DoLuaString(
      "WaitTask({3}, true) SpriteTwoPointOscillation({}, true) WaitTask({wait_time = 1}) "
      "WaitTask(5, true) AutoSave({wait_time = 1}, true)");
  // Must be an ASSERT, as the lines below dereference what FindTask returns.
  ASSERT_EQ(manager.GetTasks().size(), 5u);
  EXPECT_TRUE(manager.FindTask(1)->bResumable);
  EXPECT_FLOAT_EQ(static_cast<TWaitTask*>(manager.FindTask(1))->GetWait(), 3.0f);
  EXPECT_FALSE(manager.FindTask(2)->bResumable);  // its global takes no flag
  EXPECT_TRUE(manager.FindTask(4)->GetParams()->IsEmpty());  // not a table: empty parameters
  // AutoSave takes no arguments at all: neither the table nor the flag.
  EXPECT_TRUE(manager.FindTask(5)->GetParams()->IsEmpty());
  EXPECT_FALSE(manager.FindTask(5)->bResumable);
  EXPECT_TRUE(TTaskLauncher::IsKnownType("SpriteCloneScaleX"));
  EXPECT_FALSE(TTaskLauncher::IsKnownType("spritemove"));
}


TEST_F(TaskManagerTest, DirectActionsCancelAndSetSprites) {
  manager.RegisterLuaFunctions();
  // Cancelling matches both the task type and the sprite name, so the wait on "other" survives as
  // id 1. SpriteSetXY mixes the two argument styles: x comes from position 2 and y by name. The
  // direct actions themselves add no task.
  scripts.script.DoLuaString(
      "WaitTask({name = 'other', wait_time = 9}, true) WaitTask({name = 'hero', wait_time = 9}, true) "
      "CancelledTask({task = 'WaitTask', sprite_name = 'hero'}) "
      "SpriteSetXY({name = 'hero', ['2'] = 40, y = 50}) "
      "SpriteBlendMode({name = 'hero', blendmode = 4}) "
      "FXCreate({}) AddSpirit()");
  EXPECT_EQ(manager.GetTasks().size(), 1u);
  EXPECT_NE(manager.FindTask(1), nullptr);
  EXPECT_EQ(scripts.resumed, std::vector<int>{7});  // cancelled, not silent
  EXPECT_EQ(sprite->mSpec.matrix(2, 0), 40);
  EXPECT_EQ(sprite->mSpec.matrix(2, 1), 50);
  EXPECT_EQ(sprite->mSpec.blendMode, 1);
  // Indexed by the script's blend mode from 0 to 7. Script value 4 becomes 1, as the sprite shows
  // above, and -1 falls back to 0.
  const int mapped[] = {0, 2, 4, 3, 1, 5, 6, 0};
  for (int value = -1; value <= 7; ++value)
    EXPECT_EQ(TTaskLauncher::MapBlendMode(value), value < 0 ? 0 : mapped[value]) << value;

  // Blend mode 1 goes through the same mapping and arrives as 2. The scale lands on the matrix
  // diagonal and leaves the translation in row 2 alone.
  scripts.script.DoLuaString(
      "SpriteParams({name = 'hero', scale = 2, alpha = 0.5, tint = 1, tintr = 0.25, visible = 0, blendmode = 1})");
  EXPECT_EQ(sprite->mSpec.matrix(0, 0), 2);
  EXPECT_EQ(sprite->mSpec.matrix(2, 0), 40);  // position kept by default
  EXPECT_EQ(sprite->mSpec.alpha, 0.5f);
  EXPECT_EQ(sprite->mSpec.color.r, 0.25f);
  EXPECT_EQ(sprite->mSpec.blendMode, 2);
  // "visible" shows or hides the chapter's picture of that name (see the
  // gameplay window's tests); a sprite with no picture behind it stays.
  EXPECT_TRUE(sprite->IsVisible());
}

}  // namespace
