// Oscillation, shake and tremor tasks on a manual clock.
#include <cmath>

#include "model3d/animation.h"
#include "render/animated_sprite.h"
#include "task_test_support.h"
#include "tasks/sprite_oscillate.h"
#include "tasks/sprite_task_util.h"

namespace {

using Oscillations = TaskFixture;
using LS50::TVec2;

// A timeline that plays until it is stopped (nothing draws the sprite here).
class TLongAnimation : public LS50::TAnimation {
 public:
  // The sprite is never drawn, so only StopAnimation ends this timeline within the test.
  TLongAnimation() : LS50::TAnimation("main") {}
  // 1000 seconds is far beyond the few 10 ms frames played, so a task that ends cannot have ended
  // because the animation ran out.
  float GetLength() const override { return 1000.0f; }
};

TEST_F(Oscillations, AlphaPulseFollowsASineAndEndsOnKill) {
  // The pulse runs around 0.6, the middle of 0.2 and 1, with an amplitude of 0.4 and a period of 2
  // seconds.
  auto* params = Params({{"kill", 1.0}, {"killtime", 3.0}});
  params->GetChild("alpha")->SetReal("dur", 2);
  params->GetChild("alpha")->SetReal("min", 0.2);
  params->GetChild("alpha")->SetReal("max", 1);
  TTask_base* task = manager.LaunchTaskWithParams("SpriteAlphaOscillation", params, false);
  EXPECT_TRUE(task->IsSuspend());
  Frame(0);
  const struct {
    // Time added since the previous row. The totals are 1, 500, 1500 and 2000 ms: the start, the
    // peak, the trough and the end of one cycle.
    int ms;
    float alpha;
  } steps[] = {{1, 0.6f}, {499, 1.0f}, {1000, 0.2f}, {500, 0.6f}};
  for (const auto& s : steps) {
    Frame(s.ms);
    EXPECT_NEAR(sprite->mSpec.alpha, s.alpha, 2e-3) << s.ms;
  }
  EXPECT_NEAR(task->GetParams()->GetReal("alpha_prog", -1), 1.0f, 1e-3);  // written before the wrap
  Frame(1000);
  // At 3 seconds the sine would be back at 0.6. The kill time sets the minimum instead, exactly.
  EXPECT_EQ(sprite->mSpec.alpha, 0.2f);
  EXPECT_TRUE(manager.GetTasks().empty());
}

TEST_F(Oscillations, SwingTripAndShakeWriteThePosition) {
  TaskUtil::SetPosition(*sprite, TVec2(10, 20));
  manager.LaunchTaskWithParams("SpriteOscillation_forward", Params({{"amp_y", 5.0}, {"dur", 1.0}}), false);
  Frame(0);
  // A quarter of the one second swing is the peak, 20 + 5 = 25. The next frame takes the total to
  // 1050 ms, which ends the task and puts the sprite back on 20.
  Frame(250);
  EXPECT_NEAR(sprite->mSpec.matrix(2, 1), 25, 1e-3);
  EXPECT_EQ(sprite->mSpec.matrix(2, 0), 10);
  Frame(800);
  EXPECT_NEAR(sprite->mSpec.matrix(2, 1), 20, 1e-3);
  EXPECT_TRUE(manager.GetTasks().empty());

  // The duration covers the way there and back: 110 is reached after one second, and half a second
  // later the sprite is midway home at 60.
  auto* params = Params({{"dur", 2.0}});
  params->GetChild("dest")->SetReal("1", 110);
  params->GetChild("dest")->SetReal("2", 20);
  manager.LaunchTaskWithParams("SpriteTwoPointOscillation", params, false);
  Frame(0);
  Frame(1000);
  EXPECT_NEAR(sprite->mSpec.matrix(2, 0), 110, 1e-3);
  Frame(500);
  EXPECT_NEAR(sprite->mSpec.matrix(2, 0), 60, 1e-3);
  manager.KillAll();  // back on its start
  EXPECT_EQ(sprite->mSpec.matrix(2, 0), 10);

  // Starts from x = 10, which holds only because the kill above restored the position. The
  // expected x is 10 - 3.6 = 6.4.
  manager.LaunchTaskWithParams("SpriteShake", Params({{"r", 4.0}, {"T", 0.2}, {"dur", 1.0}}), false);
  Frame(0);
  Frame(550);  // envelope 0.9, sine at 2*0.55*pi/0.2 = 5.5 pi -> -1
  EXPECT_NEAR(sprite->mSpec.matrix(2, 0), 10 - 0.9f * 4, 1e-3);
  EXPECT_EQ(sprite->mSpec.matrix(2, 1), 20);
  Frame(500);
  EXPECT_TRUE(manager.GetTasks().empty());
  EXPECT_EQ(sprite->mSpec.matrix(2, 0), 10);
}

TEST_F(Oscillations, HolderRocksAboutItsCentre) {
  TaskUtil::SetPosition(*sprite, TVec2(0, 0));
  auto* params = Params({{"angle", 10.0}, {"dur", 1.0}});
  params->GetChild("center")->SetReal("1", 50);
  params->GetChild("center")->SetReal("2", 0);
  manager.LaunchTaskWithParams("SpriteHolderOscillation", params, false);
  // Checked before any frame runs: the launch itself moves both the pivot and the position to the
  // given centre.
  EXPECT_EQ(sprite->mSpec.matrix(2, 0), 50);
  EXPECT_EQ(sprite->mSpec.centre.x, 50);
  Frame(0);
  Frame(250);
  // A quarter period gives the full 10 degrees, about 0.1745 radians, read back from the first
  // matrix row.
  EXPECT_NEAR(std::atan2(sprite->mSpec.matrix(0, 1), sprite->mSpec.matrix(0, 0)), 10 * 3.1415927f / 180, 1e-4);
}

TEST_F(Oscillations, TremorWalksItsPhaseProgramme) {
  auto* params = Params({{"dur", 0.1}});
  params->GetChild("amp")->SetReal("x", 3);
  auto* tremor = static_cast<TSpriteTremor*>(manager.LaunchTaskWithParams("SpriteTremor", params, false));
  Frame(0);
  // Phase 1 lasts 31 cycles (3.1 s), phase 2 26 cycles, phase 3 41, then 4 and 5 alternate.
  const struct {
    // Running totals are 3050, 3150, 5750, 9850, 13450 and 15050 ms. The first three phase ends
    // lie at 3100, 5700 and 9800 ms, so rows two to four check 50 ms after a change.
    int ms, phase;
  } steps[] = {{3050, 1}, {100, 2}, {2600, 3}, {4100, 4}, {3600, 5}, {1600, 4}};
  for (const auto& s : steps) {
    // Small steps keep each frame at a tenth of a 0.1 second cycle, so no frame jumps over a whole
    // cycle.
    for (int t = 0; t < s.ms; t += 10) Frame(10);
    EXPECT_EQ(tremor->GetPhase(), s.phase) << s.ms;
  }
}


TEST_F(Oscillations, FrameAnimationShowsOnePictureAtATime) {
  Frame(10);  // a clock time of 0 reads as "no frame yet"
  for (int hide : {1, 0}) {
    std::vector<LS50::TSpritePtr> frames;
    // At 2 frames per second a picture lasts 500 ms, so the 510 ms frames below move on by one
    // picture each.
    auto* params = Params({{"fps", 2.0}, {"hide", hide}, {"startalpha", 0.5}});
    for (int n = 1; n <= 3; ++n) {
      frames.push_back(LS50::TSprite::Create(0, LS50::TTexturePtr()));
      scene.mCurrentScenePics[LS50::str::Printf("f%d", n)] = frames.back();
      params->SetStr(LS50::str::Printf("spr%d", n), LS50::str::Printf("f%d", n));
    }
    // A picture of another loaded scene is no frame: three frames play.
    scene.mPics["elsewhere"] = LS50::TSprite::Create(0, LS50::TTexturePtr());
    params->SetStr("spr4", "elsewhere");
    params->SetStr("spr6", "f1");  // after the gap: not a frame
    manager.LaunchTaskWithParams("SpriteAnimation", params, false);
    EXPECT_TRUE(frames[0]->IsVisible());
    EXPECT_FALSE(frames[1]->IsVisible());
    // The start alpha also reaches pictures that are still hidden.
    EXPECT_EQ(frames[2]->mSpec.alpha, 0.5f);
    Frame(0);
    for (int tick = 0; tick < 3; ++tick) {
      Frame(510);
      EXPECT_TRUE(frames[tick]->IsVisible()) << tick << " hide " << hide;
    }
    EXPECT_TRUE(manager.GetTasks().empty());
    // With "hide" set the first picture is hidden at the end, otherwise it is showing.
    EXPECT_EQ(frames[0]->IsVisible(), hide == 0);
  }
}

TEST_F(Oscillations, PlayAltStartedInAZoomEndsOnlyWhenTheZoomStateReadsClose) {
  const struct {
    const char* atStart;
    const char* later;
    bool ends;
  } cases[] = {
      {"open", "close", true},
      {"open", "open", false},
      {"open", "closing", false},  // only "close" ends it
      {"close", "close", false},   // started outside a zoom: waits for its animation
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.atStart) + " -> " + c.later);
    LS50::TAnimatedSpritePtr fire = LS50::TAnimatedSprite::Create(0);
    fire->PlayInstance(LS50::TAnimationPtr(new TLongAnimation));
    scene.mPics["fire"] = fire;
    // Must be set before the launch, since the outcome depends on what the state was when the task
    // started.
    scene.mGlobalStates["isanyzoomopen.state"] = c.atStart;
    auto* params = new TLuaTableWrapper;
    params->SetStr("name", "fire");
    ASSERT_NE(nullptr, manager.LaunchTaskWithParams("SpritePlayAlt", params, false));
    Frame(10);
    ASSERT_EQ(1u, manager.GetTasks().size());
    scene.mGlobalStates["isanyzoomopen.state"] = c.later;
    Frame(10);
    EXPECT_EQ(c.ends, manager.GetTasks().empty());
    // Ending never stops the animation; a stopped animation ends the task.
    EXPECT_TRUE(fire->IsAnimating(-1));
    // Covers the three cases whose task is still waiting. In the first case the list is already
    // empty.
    fire->StopAnimation();
    Frame(10);
    EXPECT_TRUE(manager.GetTasks().empty());
  }
}

}  // namespace
