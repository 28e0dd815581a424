// Key-framed 2D timelines and their playback on a hand-set clock: durations
// and lengths, jump targets, the frame shown over time, pauses, stalls,
// bad jumps, loops of zero-time commands, and lua key frames run in a main
// window script.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/script/window_script.h"
#include "render/animation_instance_2d.h"
#include "render/key_framed_animation.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace LS50 {
namespace {

// The short builders below all go through here, so a key frame carries just the fields its case is
// about. A time of -2 means the key frame sets no time of its own: its duration then comes from
// the instance's or the timeline's default.
T2dKeyFrame Key(int type, int frame, int time, const char* parameter = "", const char* name = "") {
  T2dKeyFrame k;
  k.type = type;
  k.frame = frame;
  k.time = time;
  k.parameter = parameter;
  k.name = name;
  return k;
}
T2dKeyFrame F(int frame, int time, const char* name = "") { return Key(T2dKeyFrame::kFrame, frame, time, "", name); }
// The pause is held in the time field, not the type: a plain key frame whose time is kPause stops
// playback until it is resumed.
T2dKeyFrame Hold() { return Key(T2dKeyFrame::kPlain, 0, T2dKeyFrame::kPause); }
// The target is text, either a key frame index such as "0" or a key frame name, which
// ResolveJumpTargets looks up once the timeline is complete.
T2dKeyFrame Jump(const char* target) { return Key(T2dKeyFrame::kJumpTo, 0, -2, target); }
T2dKeyFrame Lua(const char* text) { return Key(T2dKeyFrame::kLua, 0, -2, text); }
T2dKeyFrame Note() { return Key(T2dKeyFrame::kComment, 0, -2, "a comment"); }

// Jump targets are resolved after the last key is in, so a jump may name a key frame that comes
// after it. An unknown name is reported on stderr from this call, so a test that checks the
// message must start its capture before building the timeline.
TKeyFramedAnimationPtr Timeline(std::initializer_list<T2dKeyFrame> keys, int defaultTime = 50) {
  TKeyFramedAnimationPtr t(new TKeyFramedAnimation(str("t"), defaultTime));
  for (const T2dKeyFrame& k : keys) t->GetKeyFrames().PushBack(k);
  t->ResolveJumpTargets();
  return t;
}

TEST(KeyFramedAnimation, LengthCountsShownFramesAtTheirDurations) {
  // The first frame gives 100 ms and the second takes the 50 ms default, together 0.15 s. The
  // pause, the jump and the comment add nothing to the length.
  TKeyFramedAnimationPtr t = Timeline({F(0, 100), F(1, -2), Hold(), Jump("0"), Note()}, 50);
  // The comment has its default time too (it is no command).
  EXPECT_FLOAT_EQ(t->GetLength(), 0.15f);
  // The length follows the default in force when it is asked for: 100 + 80 ms now gives 0.18 s
  // from the same key frames.
  t->SetDefaultFrameTime(80);
  EXPECT_FLOAT_EQ(t->GetLength(), 0.18f);
  // An instance default of -2 means the instance has none, so an untimed frame falls back to the
  // timeline's 80 ms. With an instance default of 30 the same frame lasts 30 ms. Pauses, jumps and
  // lua texts last 0 whatever the defaults are.
  struct {
    T2dKeyFrame key;
    int instanceDefault, duration;
  } cases[] = {{F(0, 100), -2, 100}, {F(0, -2), -2, 80}, {F(0, -2), 30, 30}, {Hold(), 30, 0},
               {Jump("0"), -2, 0},   {Lua("x=1"), -2, 0}, {Note(), -2, 80}};
  for (const auto& c : cases)
    EXPECT_EQ(t->GetKeyFrameDuration(c.key, c.instanceDefault), c.duration) << c.key.type << " " << c.key.time;
}

TEST(KeyFramedAnimation, JumpTargetsResolveByNameOnce) {
  testing::internal::CaptureStderr();
  TKeyFramedAnimationPtr t =
      Timeline({F(0, 100, "start"), F(1, 100, "loop"), Jump("2"), Jump("loop"), Jump("nowhere"), F(2, 100, "Loop")});
  const std::string log = testing::internal::GetCapturedStderr();
  const TQmVectorList<T2dKeyFrame>& keys = t->GetKeyFrames();
  // A numeric target stays as written. A name is replaced by its index followed by the name, and
  // an unknown name gets index 0, so such a jump leads to the first key frame.
  EXPECT_STREQ(keys[2].parameter.c_str(), "2");
  EXPECT_STREQ(keys[3].parameter.c_str(), "1;loop");
  EXPECT_STREQ(keys[4].parameter.c_str(), "0;nowhere");
  EXPECT_EQ(log, "Frame name not found: nowhere\n");
  EXPECT_EQ(t->FindKeyFrame("Loop"), 5) << "names match case-sensitively";
  EXPECT_EQ(t->FindKeyFrame("LOOP"), -1);
}

TEST(KeyFramedAnimation, ContainerAndSubAssetNames) {
  // The split is at the last opening bracket, so "a<b>c<d>" keeps "a<b>c" as its container. A
  // missing closing bracket is accepted, and a name without brackets has an empty sub-asset.
  struct {
    const char* name;
    const char* container;
    const char* sub;
  } cases[] = {{"fx/sparkle.xml<burst>", "fx/sparkle.xml", "burst"},
               {"fx/sparkle.xml", "fx/sparkle.xml", ""},
               {"a<b>c<d>", "a<b>c", "d"},
               {"a.xml<open", "a.xml", "open"}};
  for (const auto& c : cases) {
    EXPECT_STREQ(GetContainerFileName(c.name).c_str(), c.container) << c.name;
    EXPECT_STREQ(GetSubAssetName(c.name).c_str(), c.sub) << c.name;
  }
}

// The frame shown and the playing flag at clock times, in order.
struct Sample {
  int ms;
  int frame;
  bool playing;
};
// One instance plays through all the samples, so each expectation builds on the updates before it,
// and the times must be listed in ascending order.
struct PlaybackCase {
  const char* what;
  TKeyFramedAnimationPtr timeline;
  std::vector<Sample> samples;
  // The whole of stderr during the run, compared exactly: a message repeated on a later update
  // would fail the case too.
  const char* log;
};

void Play(const PlaybackCase& c) {
  TClockPtr clock = TClock::Create();  // never started: it reads what it is set to
  clock->SetTime(0);
  T2dAnimationInstancePtr instance = T2dAnimationInstance::Create(c.timeline, clock);
  // Creating an instance shows no frame yet. The first Update, at the first sample, runs the first
  // key frame.
  EXPECT_EQ(instance->GetTextureFrame(), -1) << c.what;
  testing::internal::CaptureStderr();
  for (const Sample& s : c.samples) {
    clock->SetTime(s.ms);
    instance->Update();
    EXPECT_EQ(instance->GetTextureFrame(), s.frame) << c.what << " at " << s.ms;
    EXPECT_EQ(instance->IsPlaying(), s.playing) << c.what << " at " << s.ms;
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), c.log) << c.what;
}

TEST(AnimationPlayback, FramesFollowTheClock) {
  // In the stall case one update jumps from 0 to 1000 ms, but playback moves on by just 200 ms, to
  // the start of frame 2. That frame then lasts its full 100 ms from the clock's 1000, so frame 3
  // comes at 1100. Samples of running timelines therefore stay at most 200 ms apart elsewhere.
  // After the last key frame the final picture stays while the playing flag drops.
  const PlaybackCase cases[] = {
      {"three frames of 100 ms", Timeline({F(0, 100), F(1, 100), F(2, 100)}),
       {{0, 0, true}, {99, 0, true}, {100, 1, true}, {200, 2, true}, {299, 2, true}, {300, 2, false}, {900, 2, false}},
       ""},
      {"a 1 s stall advances 200 ms", Timeline({F(0, 100), F(1, 100), F(2, 100), F(3, 100), F(4, 100)}),
       {{0, 0, true}, {1000, 2, true}, {1099, 2, true}, {1100, 3, true}},
       ""},
      {"a frame without time holds", Timeline({F(3, -2), F(1, 100)}, 0), {{0, 3, true}, {16, 3, true}, {500, 3, true}},
       ""},
      {"the default time", Timeline({F(0, -2), F(1, -2)}, 40), {{0, 0, true}, {40, 1, true}, {80, 1, false}}, ""},
      {"comments take no turn", Timeline({F(0, 100), Note(), F(1, 100)}), {{0, 0, true}, {100, 1, true}}, ""},
      {"a jump loops", Timeline({F(0, 100), F(1, 100), Jump("0")}),
       {{0, 0, true}, {100, 1, true}, {200, 0, true}, {300, 1, true}, {400, 0, true}},
       ""},
      {"a jump by name", Timeline({F(0, 100), F(1, 100, "b"), F(2, 100), Jump("b")}),
       {{0, 0, true}, {100, 1, true}, {200, 2, true}, {300, 1, true}, {400, 2, true}},
       ""},
      {"a jump past the end restarts at 0", Timeline({F(0, 100), F(1, 100), Jump("5"), F(2, 100)}),
       {{0, 0, true}, {100, 1, true}, {200, 0, true}},
       "Animation failure: Timeline t has a jumpto command that references an illegal keyframe 5\n"},
      {"a jump to itself stops", Timeline({Jump("0")}), {{0, 0, false}},
       "Animation failure: Timeline t loops through key frames that take no time; stopped\n"},
      {"an unknown timeline is skipped", Timeline({F(0, 100), Key(T2dKeyFrame::kSwitchToTimeline, 0, -2, "x"),
                                                   F(1, 100)}),
       {{0, 0, true}, {100, 1, true}},
       "Animation switch-to command has invalid target animation x\n"},
  };
  for (const PlaybackCase& c : cases) Play(c);
}

TEST(AnimationPlayback, PauseKeyFrameWaitsForTheResume) {
  TClockPtr clock = TClock::Create();
  clock->SetTime(0);
  T2dAnimationInstancePtr instance = T2dAnimationInstance::Create(Timeline({F(0, 100), Hold(), F(1, 100)}), clock);
  instance->Update();
  // The 100 ms of frame 0 are over here, so this update reaches the pause key frame. It has no
  // picture of its own, and frame 0 stays visible.
  clock->SetTime(100);
  instance->Update();
  EXPECT_TRUE(instance->IsPaused());
  EXPECT_EQ(instance->GetTextureFrame(), 0);
  clock->SetTime(500);
  instance->Update();
  EXPECT_EQ(instance->GetTextureFrame(), 0);
  // The resume itself moves on to the next key frame, so frame 1 is expected without another
  // Update.
  instance->Pause(false);
  EXPECT_EQ(instance->GetTextureFrame(), 1) << "the resume runs the next key frame";
  // It gets its whole 100 ms after the resume, not what the pause left over.
  clock->SetTime(580);
  // Resumed at 500, frame 1 runs until 600: 580 is still inside it and 650 is past the end.
  instance->Update();
  EXPECT_TRUE(instance->IsPlaying());
  clock->SetTime(650);
  instance->Update();
  EXPECT_FALSE(instance->IsPlaying());
}

TEST(AnimationPlayback, ClockChangesRewind) {
  TClockPtr clock = TClock::Create();
  // The clock starts away from zero to show that playback counts from the first update: 1150 is
  // 150 ms in, which is frame 1.
  clock->SetTime(1000);
  T2dAnimationInstancePtr instance = T2dAnimationInstance::Create(Timeline({F(0, 100), F(1, 100), F(2, 100)}), clock);
  testing::internal::CaptureStderr();
  instance->SetClock(clock);  // fresh: nothing to say
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  instance->Update();
  clock->SetTime(1150);
  instance->Update();
  EXPECT_EQ(instance->GetTextureFrame(), 1);
  TClockPtr other = TClock::Create();
  other->SetTime(7);
  testing::internal::CaptureStderr();
  // The instance has already played, so changing its clock loses its position and says so. From
  // here time counts on the new clock, starting at 7, so frame 1 is due at 107.
  instance->SetClock(other);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Larkspin doesn't support arbitrary time offsets within a keyframed animation; rewinding.\n");
  instance->Update();
  EXPECT_EQ(instance->GetTextureFrame(), 0) << "a rewind shows the first key frame again";
  other->SetTime(107);
  instance->Update();
  EXPECT_EQ(instance->GetTextureFrame(), 1);
}

TEST(AnimationPlayback, EmptyTimelinePausesOnFrameZero) {
  TClockPtr clock = TClock::Create();
  // A null animation is accepted. The first update shows frame 0 and pauses, and the current key
  // frame is a placeholder with time -1, as there is none to return.
  T2dAnimationInstancePtr instance = T2dAnimationInstance::Create(TAnimationPtr(), clock);
  instance->Update();
  EXPECT_EQ(instance->GetTextureFrame(), 0);
  EXPECT_TRUE(instance->IsPaused());
  EXPECT_EQ(instance->GetKeyFrameCount(), 0);
  EXPECT_EQ(instance->GetCurrentKeyFrame().time, -1);
}

// A window manager with its main script, where lua key frames run.
class LuaPlayback : public ::testing::Test {
 protected:
  void SetUp() override {
    manager = new TWindowManager;
    script = new TWindowScript;
    manager->SetScreen(new TScreen);
    manager->SetScript(script);
    clock = TClock::Create();
    clock->SetTime(0);
  }
  void TearDown() override {
    // The manager goes first, while the script it was given still exists. The instances are locals
    // of the tests and are gone before this runs, so they can still reach the script when they are
    // destroyed.
    delete manager;
    delete script;
  }
  int Entries() {
    // The table is keyed by id strings, which Lua's length operator does not count, so the entries
    // are counted by walking them. The result comes back through a global.
    script->DoLuaString("gCount = 0; for _ in pairs(gAnimData) do gCount = gCount + 1 end");
    return script->GetGlobalString("gCount").ToInt();
  }
  TWindowManager* manager = nullptr;
  TWindowScript* script = nullptr;
  TClockPtr clock;
};

TEST_F(LuaPlayback, DelaysTextureFramesAndJumps) {
  // The delay runs at 100 and lasts 250 ms, so frame 4 stays until 350. GotoFrame('c') skips the
  // key frame for picture 1 and lands on the one showing picture 2. A defaulttime of 20 replaces
  // the timeline's 500, so the two untimed frames end at 20 and 40.
  struct {
    const char* what;
    TKeyFramedAnimationPtr timeline;
    std::vector<Sample> samples;
  } cases[] = {
      {"a delay keeps the frame", Timeline({F(4, 100), Lua("thisAnim.delay = 250"), F(1, 100)}),
       {{0, 4, true}, {100, 4, true}, {300, 4, true}, {349, 4, true}, {350, 1, true}}},
      {"a texture frame shows for the default time", Timeline({Lua("thisAnim.textureframe = 3"), F(1, 100)}, 60),
       {{0, 3, true}, {59, 3, true}, {60, 1, true}}},
      {"GotoFrame by name", Timeline({F(0, 100), Lua("GotoFrame('c')"), F(1, 100), F(2, 100, "c")}),
       {{0, 0, true}, {100, 2, true}, {200, 2, false}}},
      {"defaulttime changes the default", Timeline({Lua("thisAnim.defaulttime = 20"), F(0, -2), F(1, -2)}, 500),
       {{0, 0, true}, {20, 1, true}, {40, 1, false}}},
      {"a failing text goes on", Timeline({Lua("error('boom')"), F(2, 100)}), {{0, 2, true}}},
  };
  for (const auto& c : cases) {
    // The cases share the fixture's clock, so it goes back to 0 before the next instance is made.
    clock->SetTime(0);
    testing::internal::CaptureStderr();
    T2dAnimationInstancePtr instance = T2dAnimationInstance::Create(c.timeline, clock);
    for (const Sample& s : c.samples) {
      clock->SetTime(s.ms);
      instance->Update();
      EXPECT_EQ(instance->GetTextureFrame(), s.frame) << c.what << " at " << s.ms;
      EXPECT_EQ(instance->IsPlaying(), s.playing) << c.what << " at " << s.ms;
    }
    // The capture must end before the next case starts its own. The text is dropped, since the
    // failing script is judged by the frame that follows it.
    testing::internal::GetCapturedStderr();
  }
}

TEST_F(LuaPlayback, InstancesKeepTheirOwnTablesUntilDestroyed) {
  TKeyFramedAnimationPtr t = Timeline({Lua("thisAnim.mine = thisAnim.current.kf"), F(0, 100)});
  T2dAnimationInstancePtr a = T2dAnimationInstance::Create(t, clock);
  T2dAnimationInstancePtr b = T2dAnimationInstance::Create(t, clock);
  ASSERT_NE(a->GetId(), b->GetId());
  a->Update();
  b->Update();
  EXPECT_EQ(Entries(), 2);
  // An instance's table is found under "0x" followed by its id, so two instances of one timeline
  // do not overwrite each other's values.
  script->DoLuaString(str::Printf("gA = gAnimData['0x%s'].current.a", a->GetId().c_str()));
  EXPECT_STREQ(script->GetGlobalString("gA").c_str(), "t") << "a timeline without a texture goes by its name";
  // Dropping the last reference destroys the instance, which takes its table out of gAnimData. The
  // other instance's entry stays.
  a.reset();
  EXPECT_EQ(Entries(), 1);
  b.reset();
  EXPECT_EQ(Entries(), 0);
}

TEST_F(LuaPlayback, DelayMinusOnePausesUntilResumed) {
  T2dAnimationInstancePtr instance =
      T2dAnimationInstance::Create(Timeline({F(5, 100), Lua("thisAnim.delay = -1"), F(6, 100)}), clock);
  instance->Update();
  clock->SetTime(100);
  // The lua text runs when frame 5 has had its 100 ms. Its delay of -1 pauses the instance instead
  // of setting a waiting time.
  instance->Update();
  EXPECT_TRUE(instance->IsPaused());
  EXPECT_EQ(instance->GetTextureFrame(), 5);
  clock->SetTime(400);
  instance->Pause(false);
  instance->Update();
  clock->SetTime(401);
  instance->Update();
  EXPECT_EQ(instance->GetTextureFrame(), 6);
}

}  // namespace
}  // namespace LS50
