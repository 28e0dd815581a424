// The comic effect of growing, fading copies of a picture: when each copy
// shows, how it grows and fades, and when the effect ends.
#include "task_test_support.h"
#include "tasks/video_text_scale.h"

namespace {

class VideoTextScaleTest : public TaskFixture {
 protected:
  TVideoTextScale* Make(std::initializer_list<std::pair<const char*, double>> reals) {
    auto* task = new TVideoTextScale;
    task->SetClock(clock);
    auto* params = new TLuaTableWrapper;
    params->SetStr("tex", "spark.tex");
    params->SetStr("layer", "front");
    for (const auto& r : reals) params->SetReal(r.first, r.second);
    task->SetParams(params);
    task->SetLayerHook([this](const LS50::str& layer, const LS50::TSpritePtr&, bool add) {
      EXPECT_EQ("front", layer);
      attached += add ? 1 : -1;
    });
    task->Start();
    tasks.reset(task);
    return task;
  }
  // Steps of 50 ms up to the time t (seconds); answers whether it still runs.
  bool RunTo(float t) {
    bool running = true;
    while (running && now + 25 < static_cast<int>(t * 1000)) {
      time.Advance(50);
      now += 50;
      running = tasks->Animate();
    }
    return running;
  }
  float Alpha(int i) const { return tasks->GetItems()[i]->sprite->mSpec.alpha; }

  std::unique_ptr<TVideoTextScale> tasks;
  int attached = 0;
  int now = 0;
};

TEST_F(VideoTextScaleTest, EachCopyWaitsItsDelayAgainBeforeEveryCycle) {
  TVideoTextScale* task = Make({{"num", 3}, {"delay", 1}, {"speed", 1}, {"count", 2}, {"dur", 100}});
  ASSERT_EQ(3u, task->GetItems().size());
  EXPECT_EQ(3, attached);
  EXPECT_EQ("spark.tex2", task->GetItems()[2]->name);
  task->Animate();  // the first step sets the clock
  // Shown (alpha > 0) in the middle of each expected window, hidden between.
  const struct {
    float t;
    bool shown[3];
  } kCases[] = {{0.5f, {true, false, false}},  {1.5f, {true, true, false}},  {2.5f, {false, false, true}},
                {3.5f, {false, true, false}},  {4.5f, {false, false, false}}, {5.5f, {false, false, true}}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.t);
    ASSERT_TRUE(RunTo(c.t));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(c.shown[i], Alpha(i) > 0.01f) << i;
  }
  EXPECT_FALSE(RunTo(6.2f));  // ends at 6 s
  EXPECT_EQ(0, attached);
}

TEST_F(VideoTextScaleTest, HalfwayIsOpaqueAndHalfGrownAndAShortEffectStopsAfterOneCycle) {
  TVideoTextScale* task = Make({{"num", 1}, {"cur_scale", 1}, {"dest_scale", 3}, {"dur", 0.5}});
  task->Animate();
  ASSERT_TRUE(RunTo(0.5f));
  // Within one 50 ms step of u = 0.5.
  EXPECT_NEAR(1.0f, Alpha(0), 0.02f);
  EXPECT_NEAR(2.0f, task->GetItems()[0]->scale, 0.11f);
  EXPECT_FALSE(RunTo(1.1f));
  EXPECT_TRUE(task->IsFinishing());
}

}  // namespace
