// Frame timer, calls into the game, the engine main entry.

#include <stdexcept>

#include "core/files/file.h"
#include "core/base/task.h"
#include "core/base/time_source.h"
#include "platform/application.h"
#include "platform_fixture.h"

namespace {

using LS50::TGLViewController;

// Collects the seconds passed to the game's update callback, so that tests can count ticks and
// check their length. The LifeCycle tests install RecordStep as that callback, then drive a
// TGLViewController from a clock set by hand, or call the platform and its data directly, and look
// at Steps() and the terminate request. The EngineMain tests run the whole program, with callbacks
// that log into globals. Globals outlive a single test, so they are reset before a test that reads
// them.
std::vector<float> gSteps;
std::vector<float>& Steps() { return gSteps; }
void RecordStep(float seconds) { gSteps.push_back(seconds); }

class LifeCycle : public PlatformFixture {
 protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    Steps().clear();
    LS50::GetGameCallbacks().update = RecordStep;
    // Called for its side effect: reading the request also clears it, so one left by an earlier
    // test cannot leak into this one.
    LS50::TakeTerminateRequest();
  }
};

// In the second case the clock goes from 0xFFFFFFF8 to 12, and the unsigned difference is still 20
// ms. The step must come out as 0.020 and not as a huge or negative time.
TEST_F(LifeCycle, TicksMeasureTheTimeBetweenThem) {
  struct {
    unsigned start;
    int advance;
    float seconds;
  } cases[] = {
      {1000, 17, 0.017f},
      {0xFFFFFFF8u, 20, 0.020f},  // the millisecond clock wraps between ticks
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    Steps().clear();
    LS50::TManualTimeSource time(c.start);
    // The scope must be in place before the controller is built, because the controller takes its
    // starting time from the current time source.
    LS50::TScopedTimeSource scope(&time);
    TGLViewController controller(view);
    EXPECT_DOUBLE_EQ(c.start + 16.666, controller.NextFireTime());
    time.Advance(c.advance);
    // The cast comes before the addition. In unsigned arithmetic the sum would wrap to 12, far
    // below the due time, and the timer would not fire.
    controller.FireIfDue(static_cast<double>(c.start) + c.advance);
    ASSERT_EQ(1u, Steps().size());
    EXPECT_NEAR(c.seconds, Steps()[0], 1e-6);
    EXPECT_TRUE(TDisplay::GetInstance()->TakeRedrawRequest());
  }
}

TEST_F(LifeCycle, TimerFiresAtSixtyHertzAndSkipsMissedTicks) {
  LS50::TManualTimeSource time(0);
  LS50::TScopedTimeSource scope(&time);
  TGLViewController controller(view);
  for (int ms = 0; ms <= 2000; ++ms) {
    time.Set(static_cast<unsigned>(ms));
    controller.FireIfDue(ms);
  }
  // Due times advance by 16.666 ms from the previous due time, not from the late poll: 120 *
  // 16.666 = 1999.92 fits into 2000 ms. Counting from each poll would give a tick every 17 ms,
  // only 117 in all.
  EXPECT_EQ(120u, Steps().size());
  Steps().clear();
  time.Set(3000);  // a long stall gives one tick, not the missed ones
  controller.FireIfDue(3000);
  controller.FireIfDue(3000);
  ASSERT_EQ(1u, Steps().size());
  // The last tick of the loop came at 2000 ms, so this one step spans the whole stall of one
  // second.
  EXPECT_NEAR(1.0f, Steps()[0], 0.002f);
}

TEST_F(LifeCycle, QuitFlagEndsTheApplicationInsteadOfUpdating) {
  LS50::TManualTimeSource time(0);
  LS50::TScopedTimeSource scope(&time);
  TGLViewController controller(view);
  platform->Quit();
  time.Set(17);
  // A tick is due at 17 ms, so the missing update comes from the quit flag and not from the timer.
  controller.FireIfDue(17);
  EXPECT_TRUE(Steps().empty());
  EXPECT_TRUE(LS50::TakeTerminateRequest());
}

class OrderTask : public LS50::TTask {
 public:
  bool Run() override {
    // 1 means that the task ran before the game's update and 2 that it ran after; 0 is left if it
    // never ran.
    ran = Steps().size() + 1;
    return true;
  }
  size_t ran = 0;
};

TEST_F(LifeCycle, UpdateRunsPlatformTasksFirstWithTheViewContextCurrent) {
  OrderTask* task = new OrderTask();
  platform->AddTask(task);
  data->Update(0.5f);
  ASSERT_EQ(1u, Steps().size());
  EXPECT_EQ(0.5f, Steps()[0]);
  EXPECT_EQ(1u, task->ran);  // before the game's update
  EXPECT_FALSE(host.current);  // none current afterwards
  EXPECT_EQ(1u, data->GetUpdateCount());
}

bool gInitAnswer = true;
bool Init(const char*) { return gInitAnswer; }

// Either a refused init or "nowindow" set to "1" is enough to quit, while "2" is not. Each row
// builds a new platform, so a quit flag from the row before cannot carry over.
TEST_F(LifeCycle, GameInitAndNoWindowDecideTheQuitFlag) {
  struct {
    bool answer;
    const char* nowindow;
    bool quits;
  } cases[] = {{true, "", false}, {false, "", true}, {true, "1", true}, {true, "2", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.nowindow);
    delete platform;
    data = new LS50::TPlatformData(nullptr, nullptr, nullptr);
    platform = new LS50::TPlatform(data);
    gInitAnswer = c.answer;
    LS50::GetGameCallbacks().init = Init;
    LS50::TPlatform::SetSetting("nowindow", c.nowindow);
    data->StartGame();
    EXPECT_EQ(c.quits, data->IsQuitting());
    // This also clears the request, which the next row relies on.
    EXPECT_EQ(c.quits, LS50::TakeTerminateRequest());
    EXPECT_FALSE(host.current);
  }
}

TEST_F(LifeCycle, RandomNumbers) {
  // RandRange takes a double of the generator (two 32-bit outputs).
  LS50::TRandom reference;
  reference.Seed(77);
  data->GetRandom()->Seed(77);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(reference.RandRange(-50, 1000), platform->RandRange(-50, 1000));
  // Matching here shows that both generators have used up the same number of outputs in the 100
  // draws, not just returned equal values.
  EXPECT_EQ(reference.GetUInt(), platform->RandUInt());
  // RandRange includes both of its ends, so equal ends give that number; RandFloat can reach 0 but
  // not 1.
  for (int i = 0; i < 1000; ++i) {
    EXPECT_EQ(3, platform->RandRange(3, 3));
    const int r = platform->RandRange(-2, 2);
    EXPECT_GE(r, -2);
    EXPECT_LE(r, 2);
    const float f = platform->RandFloat();
    EXPECT_GE(f, 0.0f);
    EXPECT_LT(f, 1.0f);
  }
}

TEST_F(LifeCycle, ClipboardIsNotOffered) {
  EXPECT_FALSE(platform->SetClipboardText("copied"));
  EXPECT_EQ(LS50::str(), platform->GetClipboardText());
}

TEST_F(LifeCycle, StartupWritesTheEngineSettings) {
  delete platform;
  // Has to be set before the platform is built, as the settings are taken from it then. The value
  // of -url= runs up to the next space, the bare word is passed over, and a switch with two dashes
  // counts as true.
  LS50::GetGameCallbacks().commandLine = "hoagame -url=http://example.test/a?b more --stringtest";
  // A value already present must be overwritten at startup: 536870912 is 512 * 1048576, and
  // virtualvram is 52 * 1048576.
  LS50::TPlatform::SetSetting("memorymax", "1");
  data = new LS50::TPlatformData(nullptr, nullptr, nullptr);
  platform = new LS50::TPlatform(data);
  EXPECT_EQ("http://example.test/a?b", LS50::TPlatform::GetSetting("downloadurl", ""));
  EXPECT_TRUE(LS50::TPlatform::GetSettingBool("stringtest"));
  EXPECT_EQ("536870912", LS50::TPlatform::GetSetting("memorymax", ""));
  EXPECT_EQ("54525952", LS50::TPlatform::GetSetting("virtualvram", ""));
  EXPECT_EQ(16, LS50::TPlatform::GetSetting("computerid", "").Length());
  EXPECT_EQ(LS50::GetBundleName(), LS50::TPlatform::GetSetting("gamename", ""));
  // The arrow image is found by name, held in the program: nothing is written to the user folder.
  EXPECT_TRUE(LS50::TFile::Exists("__systemcursor__.png"));
  EXPECT_FALSE(std::filesystem::exists(std::string(data->GetUserFolder().c_str()) + "/__systemcursor__.png"));
}

bool gShutdownCalled = false;
std::vector<std::pair<uint32_t, uint32_t>> gGameEvents;
// Returns true, so the run ends because of the quit flag and not because of a failed init.
bool QuitAtInit(const char*) {
  gGameEvents.push_back({99, 0});  // marks the init call among the events
  LS50::TPlatform::GetInstance()->Quit();
  return true;
}
// Does not quit by itself, so in the "nowindow" run the ending has to come from the setting.
bool InitOnly(const char*) {
  gGameEvents.push_back({99, 0});
  return true;
}
bool RecordGameEvent(LS50::TEvent& event) {
  gGameEvents.push_back({event.type, event.param});
  return true;
}
bool ThrowAtInit(const char*) { throw std::runtime_error("init failed"); }
void Shutdown() { gShutdownCalled = true; }

void RunThrowingGame() {
  setenv("XDG_DATA_HOME", "/tmp/qm_engine_main_death", 1);
  LS50::host::THeadlessHost host;
  LS50::host::SetHost(&host);
  char arg0[] = "hoagame";
  char* argv[] = {arg0, nullptr};
  // Turns the result into an exit code the death test can check: 3 for the expected -1, 4 for
  // anything else. std::exit does not destroy locals, so host stays valid while exit handlers run.
  std::exit(LS50::EngineMain(1, argv, ThrowAtInit, nullptr, nullptr, nullptr, nullptr, 0) == -1 ? 3 : 4);
}

// The whole application loop on the headless host.
TEST(EngineMain, GameThatQuitsAtOnceEndsWithZero) {
  // mkdtemp writes the final name over the X characters, so this must be a writable array.
  char folder[] = "/tmp/qm_engine_main_XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder));
  setenv("XDG_DATA_HOME", folder, 1);
  LS50::host::THeadlessHost host;
  LS50::host::SetHost(&host);
  char arg0[] = "hoagame";
  char* argv[] = {arg0, nullptr};
  gShutdownCalled = false;
  gGameEvents.clear();
  EXPECT_EQ(0, LS50::EngineMain(1, argv, QuitAtInit, RecordGameEvent, nullptr, RecordStep, Shutdown, 0));
  EXPECT_TRUE(gShutdownCalled);
  // The activation that came during launching reaches the game after init.
  EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{99, 0}, {12, 1}}), gGameEvents);
  EXPECT_TRUE(host.shown);
  // With "nowindow" the view stays hidden, activation stays with the
  // delegate, and the program ends after init.
  host.shown = false;
  gGameEvents.clear();
  LS50::TPlatform::SetSetting("nowindow", "1");
  EXPECT_EQ(0, LS50::EngineMain(1, argv, InitOnly, RecordGameEvent, nullptr, RecordStep, Shutdown, 0));
  EXPECT_EQ((std::vector<std::pair<uint32_t, uint32_t>>{{99, 0}}), gGameEvents);
  EXPECT_FALSE(host.shown);
  EXPECT_EQ(nullptr, LS50::TPlatform::GetInstance());
  EXPECT_EQ("hoagame", LS50::GetGameCallbacks().commandLine);
  // host is a local variable, so the global pointer to it is dropped before it goes out of scope.
  LS50::host::SetHost(nullptr);
  // With an error code remove_all does not throw on a file system error, so a failed cleanup does
  // not fail the test.
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

TEST(EngineMainDeathTest, EscapingExceptionEndsWithMinusOne) {
  EXPECT_EXIT(RunThrowingGame(), ::testing::ExitedWithCode(3),
              "Larkspin threw an unhandled exception.  Terminating.");
}

}  // namespace
