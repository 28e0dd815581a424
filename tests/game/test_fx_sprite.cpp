// Effect sprites: loading into step tasks, fixed 12 ms steps capped at four
// per tick, the emitter functions fed by the draw, and child effects made by
// the description's "CreateFx".
#include <gtest/gtest.h>

#include <cmath>

#include "scene/fx_sprite.h"
#include "core/base/time_source.h"
#include "core/script/script.h"

using namespace LS50;

namespace {

// A description that counts its update steps and emits nothing.
const char kCounting[] = "calls = 0; function Update(s) calls = calls + 1 end";

double Eval(TFxSprite& sprite, const char* expression) {
  TScript* script = sprite.GetSystem().GetScript();
  script->DoLuaString(str("return ") + expression, -1, 1);
  return script->PopNumber();
}

const TDrawSpec kIdentity(TVec2(0, 0), 1.0f, 1.0f, 0);

}  // namespace

TEST(FxSprite, LoadingJoinsATaskOnceAndOnlyOnSuccess) {
  TFxSpriteAnimTask task(false);
  TFxSpritePtr empty = TFxSprite::Create(0, "", &task);
  EXPECT_EQ(task.GetSpriteCount(), 0u);
  EXPECT_EQ(empty->GetDescription(), str(""));

  testing::internal::CaptureStderr();
  TFxSpritePtr broken = TFxSprite::Create(0, "images/particles/no_such_effect.lua", &task);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(task.GetSpriteCount(), 0u);
  EXPECT_NE(log.find("no_such_effect"), std::string::npos) << log;
  EXPECT_FALSE(broken->Load("images/particles/no_such_effect.lua", &task, true));

  TFxSpritePtr sprite = TFxSprite::Create(0, kCounting, &task);
  EXPECT_TRUE(sprite->Load(kCounting, &task, true));
  EXPECT_EQ(task.GetSpriteCount(), 1u);
}

TEST(FxSprite, StepsInTwelveMillisecondStepsAtMostFourPerTick) {
  TManualTimeSource clock(1000);
  TScopedTimeSource scoped(&clock);
  TFxSpriteAnimTask task(false);
  TFxSpritePtr sprite = TFxSprite::Create(0, kCounting, &task);
  // Not drawn since the load: the system stands still.
  clock.Advance(24);
  EXPECT_TRUE(task.Animate());
  EXPECT_EQ(Eval(*sprite, "calls"), 0);
  sprite->Draw(kIdentity, -1);
  struct {
    int advance;
    int steps;
  } const ticks[] = {{13, 1}, {11, 0}, {30, 2}, {48, 4}, {200, 4}};
  int total = 0;
  for (const auto& tick : ticks) {
    clock.Advance(tick.advance);
    EXPECT_TRUE(task.Animate());
    total += tick.steps;
    EXPECT_EQ(Eval(*sprite, "calls"), total) << tick.advance;
  }
  // A released sprite leaves the set, and the task without keep-alive ends.
  sprite.reset();
  clock.Advance(13);
  EXPECT_FALSE(task.Animate());
  EXPECT_EQ(task.GetSpriteCount(), 0u);
}

TEST(FxSprite, FinishedEffectsLeaveTheTaskAndKeepAliveTasksRunOn) {
  TManualTimeSource clock(0);
  TScopedTimeSource scoped(&clock);
  TFxSpriteAnimTask task(true);
  TFxSpritePtr sprite = TFxSprite::Create(0, "function Update(s) Done() end", &task);
  sprite->Draw(kIdentity, -1);
  clock.Advance(13);
  EXPECT_TRUE(task.Animate());
  EXPECT_TRUE(sprite->GetSystem().IsDone());
  clock.Advance(13);
  EXPECT_TRUE(task.Animate());
  EXPECT_EQ(task.GetSpriteCount(), 0u);
}

TEST(FxSprite, DrawFeedsTheLocusAndTheUpDirection) {
  TFxSpriteAnimTask task(true);
  TFxSpritePtr sprite = TFxSprite::Create(0, kCounting, &task);
  EXPECT_EQ(sprite->GetLocus(), TVec2(400, 300));
  EXPECT_EQ(sprite->GetUp(), TVec2(0, -1));
  EXPECT_FALSE(sprite->IsDrawn());
  sprite->mSpec.matrix.row[2] = TVec3(120, 80, 1);
  TDrawSpec parent = kIdentity;
  parent.matrix.row[2] = TVec3(10, 20, 1);
  sprite->Draw(parent, -1);
  EXPECT_TRUE(sprite->IsDrawn());
  EXPECT_EQ(sprite->GetLocus(), TVec2(120, 80));
  EXPECT_EQ(sprite->GetUp(), TVec2(0, -1));
  EXPECT_EQ(sprite->GetParentPosition(), TVec3(10, 20, 1));
  // Turned a quarter: up follows the matrix's second row.
  sprite->mSpec.matrix.row[0] = TVec3(0, 1, 0);
  sprite->mSpec.matrix.row[1] = TVec3(-1, 0, 0);
  sprite->Draw(kIdentity, -1);
  EXPECT_EQ(sprite->GetUp(), TVec2(-1, 0));
  // Invisible sprites are not drawn and keep their values.
  sprite->SetVisible(false);
  sprite->mSpec.matrix.row[2] = TVec3(1, 2, 1);
  sprite->Draw(kIdentity, -1);
  EXPECT_EQ(sprite->GetLocus(), TVec2(120, 80));
}

TEST(FxSprite, CreateFxHangsChildEffectsUnderTheParent) {
  TFxSpriteAnimTask task(true);
  TFxSpritePtr sprite = TFxSprite::Create(
      3,
      "CreateFx{ x = 5, y = 7, layer = -1, spec = '' } CreateFx{ x = 1, layer = 2 } "
      "CreateFx('not a table') top = select('#', 1, 2)",
      &task);
  ASSERT_EQ(sprite->GetChildren().Size(), 2);
  auto it = sprite->GetChildren().Begin();
  const TSpritePtr behind = *it;
  const TSpritePtr front = *++it;
  EXPECT_TRUE(behind->IsKindOf(TFxSprite::ClassId));
  EXPECT_EQ(behind->GetLayer(), -1);
  EXPECT_EQ(behind->mSpec.matrix.row[2], TVec3(5, 7, 0));
  EXPECT_EQ(front->GetLayer(), 2);
  EXPECT_EQ(front->mSpec.matrix.row[2], TVec3(1, 0, 0));
  EXPECT_EQ(behind->GetParent(), sprite.get());
  // gParent survives a reload, which renews the Lua state.
  EXPECT_TRUE(sprite->Load("CreateFx{}", &task, true));
  EXPECT_EQ(sprite->GetChildren().Size(), 3);
}
