// The credits task: it opens the credits over the top layer at its first
// run and ends once that window is gone; two tasks, two windows.
#include <gtest/gtest.h>

#include "cutscenes/credits_task.h"
#include "extras/credits_window.h"
#include "base/lua_table_wrapper.h"
#include "../window_test_bed.h"

namespace {

struct TSilentCredits : TCreditsTask {
  TSilentCredits() {
    bSilent = true;
    SetParams(new TLuaTableWrapper);
  }
};

TEST(CreditsTask, RunsUntilItsOwnWindowGoes) {
  TWindowTestBed bed;
  LS50::TModalWindow* top = bed.manager->GetTopModal();
  TSilentCredits first, second;
  EXPECT_TRUE(first.Animate());
  EXPECT_TRUE(second.Animate());
  TCredits* a = first.GetWindow();
  TCredits* b = second.GetWindow();
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->GetParent(), top);
  EXPECT_EQ(a->GetName(), "credits_from_comics");
  EXPECT_TRUE(first.Animate());

  top->RemoveChild(a);
  delete a;
  EXPECT_FALSE(first.Animate());
  EXPECT_EQ(first.GetWindow(), nullptr);
  EXPECT_TRUE(second.Animate());
}

TEST(CreditsTask, ATaskThatGoesFirstLeavesItsWindowNothingToCall) {
  TWindowTestBed bed;
  TCredits* window = nullptr;
  {
    TSilentCredits task;
    task.Animate();
    window = task.GetWindow();
  }
  ASSERT_NE(window, nullptr);
  window->GetParent()->RemoveChild(window);
  delete window;  // would call the task that is gone
}

}  // namespace
