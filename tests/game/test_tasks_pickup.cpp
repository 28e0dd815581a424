// The pick-up flight and the drag task on a manual clock.
#include <cmath>

#include "gui/sprite_drag.h"
#include "render/null_texture.h"
#include "task_test_support.h"
#include "tasks/sprite_pickup_move.h"
#include "tasks/sprite_task_util.h"

namespace {

using PickUpTasks = TaskFixture;
using LS50::TVec2;

class TSized : public TNullTexture {
 public:
  uint32_t GetWidth() override { return 128; }
  uint32_t GetHeight() override { return 64; }
};

TLuaTableWrapper* Point(float x, float y) {
  auto* point = new TLuaTableWrapper;
  point->SetReal("x", x);
  point->SetReal("y", y);
  return point;
}

TEST_F(PickUpTasks, PickUpPressesLiftsAndFliesIntoTheBagAtInventorySize) {
  sprite->SetTexture(LS50::TTexturePtr(new TSized));
  TaskUtil::SetPosition(*sprite, TVec2(500, 400));
  sprite->mSpec.matrix(2, 2) = 0.5f;  // press and lift keep the z; the flight sets 1
  auto* params = Params({});
  params->SetChild("dest", Point(130, 700));
  auto* task = static_cast<TSpritePickUpMove*>(manager.LaunchTaskWithParams("SpritePickUpMove", params, false));
  ASSERT_NE(nullptr, task);
  Frame(0);
  // Pressed: 0.7 of its size at the end of the 0.2 s press.
  Frame(200);
  EXPECT_NEAR(0.7f, sprite->mSpec.matrix(0, 0), 0.02f);
  // Lifted 15 right and 40 up after the 0.5 s lift.
  Frame(500);
  EXPECT_NEAR(515, TaskUtil::GetPosition(*sprite).x, 0.5f);
  EXPECT_NEAR(360, TaskUtil::GetPosition(*sprite).y, 0.5f);
  EXPECT_EQ(0.5f, sprite->mSpec.matrix(2, 2));
  // Half-way through the flight: smaller, not yet faded, on the arc.
  Frame(500);
  EXPECT_LT(sprite->mSpec.matrix(0, 0), 0.8f);
  EXPECT_GT(sprite->mSpec.matrix(0, 0), 0.5f);
  EXPECT_NEAR(1.0f, sprite->mSpec.alpha, 0.01f);
  EXPECT_EQ(1.0f, sprite->mSpec.matrix(2, 2));
  Frame(500);
  EXPECT_TRUE(manager.GetTasks().empty());
  EXPECT_EQ(TVec2(130, 700).x, TaskUtil::GetPosition(*sprite).x);
  EXPECT_EQ(TVec2(130, 700).y, TaskUtil::GetPosition(*sprite).y);
  // 64 pixels on the larger side at the end; faded out.
  EXPECT_NEAR(0.5f, sprite->mSpec.matrix(0, 0), 0.01f);
  EXPECT_NEAR(0.0f, sprite->mSpec.alpha, 0.01f);
}

TEST_F(PickUpTasks, SecondPickUpRisesThenCurvesToItsLandingWithPulseSpinAndFade) {
  const struct {
    const char* name;
    float destY;
    int type;
    const char* scale;
    const char* rot;
    float landX;       // "type" 0 lands 55 px right of "dest"
    float spinSign;    // sense of the turn half-way (0: no spin)
    float scaleAtEnd;  // 0.4 with the pulse, 1 without
  } cases[] = {
      {"above, type 0, spinning", 200, 0, nullptr, "true", 355, -1, 0.4f},
      {"below, type 1, spinning", 600, 1, nullptr, "true", 300, 1, 0.4f},
      {"no scale, no spin", 600, 1, "false", nullptr, 300, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TaskUtil::SetPosition(*sprite, TVec2(100, 400));
    sprite->mSpec.alpha = 1;
    auto* params = Params({{"dur", 1}, {"type", double(c.type)}});
    params->SetChild("dest", Point(300, c.destY));
    if (c.scale) params->SetStr("scale", c.scale);
    if (c.rot) params->SetStr("rot", c.rot);
    ASSERT_NE(nullptr, manager.LaunchTaskWithParams("SpritePickUpMove2", params, false));
    // Waits at the start for the first tenth.
    Frame(50);
    EXPECT_NEAR(100, TaskUtil::GetPosition(*sprite).x, 0.01f);
    EXPECT_NEAR(400, TaskUtil::GetPosition(*sprite).y, 0.01f);
    // Risen 60 px at a quarter, where the curve begins.
    Frame(200);
    EXPECT_NEAR(100, TaskUtil::GetPosition(*sprite).x, 0.01f);
    EXPECT_NEAR(340, TaskUtil::GetPosition(*sprite).y, 0.01f);
    Frame(250);  // t = 0.5: a quarter turn and more
    const float sine = sprite->mSpec.matrix(0, 1);
    if (c.spinSign == 0) EXPECT_FLOAT_EQ(0, sine);
    else EXPECT_GT(sine * c.spinSign * LS50::TMat3().Rotate(0.1f)(0, 1), 0);
    Frame(499);
    EXPECT_FALSE(manager.GetTasks().empty());
    EXPECT_NEAR(0.5f, sprite->mSpec.alpha, 0.01f);
    Frame(2);
    EXPECT_TRUE(manager.GetTasks().empty());
    EXPECT_NEAR(c.landX, TaskUtil::GetPosition(*sprite).x, 0.01f);
    EXPECT_NEAR(c.destY, TaskUtil::GetPosition(*sprite).y, 0.01f);
    EXPECT_FLOAT_EQ(0, sprite->mSpec.alpha);
    const float m00 = sprite->mSpec.matrix(0, 0), m01 = sprite->mSpec.matrix(0, 1);
    EXPECT_NEAR(c.scaleAtEnd, std::sqrt(m00 * m00 + m01 * m01), 0.01f);
  }
}

// The bare flight: up and over to the destination under gravity; a saved
// flight goes on along its own arc wherever the sprite stands at the restore.
TEST_F(PickUpTasks, ProjectileFliesItsArcAndKeepsItAcrossASave) {
  TaskUtil::SetPosition(*sprite, TVec2(0, 0));
  auto* params = Params({});
  params->SetChild("dest", Point(100, 0));
  ASSERT_NE(nullptr, manager.LaunchTaskWithParams("SpriteProjectileMove", params, false));
  Frame(0);
  Frame(250);
  TTaskManager restored;
  SaveAndRestore(restored);
  TaskUtil::SetPosition(*sprite, TVec2(400, 300));
  Frame(0);
  Frame(250);
  EXPECT_NEAR(50, TaskUtil::GetPosition(*sprite).x, 0.01f);
  EXPECT_NEAR(-122.5f, TaskUtil::GetPosition(*sprite).y, 0.01f);
  Frame(500);
  EXPECT_TRUE(restored.GetTasks().empty());
  EXPECT_EQ(100, TaskUtil::GetPosition(*sprite).x);
  EXPECT_EQ(0, TaskUtil::GetPosition(*sprite).y);
}

// The press is tested on the picture's pixels, which only a renderer can
// read: without one no press starts a drag. The path itself is followed in
// the drag's test on a real OpenGL context (gameplay_drag_gl_test).
TEST_F(PickUpTasks, DragStartsOnlyOnThePicturesPixels) {
  sprite->SetTexture(LS50::TTexturePtr(new TSized));
  TaskUtil::SetPosition(*sprite, TVec2(100, 100));
  auto* params = Params({{"max_speed", 1000}});
  auto* dest = new TLuaTableWrapper;
  dest->SetReal("1", 300);
  dest->SetReal("2", 100);
  params->SetChild("dest", dest);
  auto* drag = static_cast<TSpriteDrag*>(manager.LaunchTaskWithParams("SpriteDrag", params, false));
  ASSERT_NE(nullptr, drag);
  Frame(0);
  EXPECT_FALSE(drag->OnMouseDown(LS50::TPoint(600, 600)));  // not on the sprite
  EXPECT_FALSE(drag->OnMouseDown(LS50::TPoint(100, 100)));  // no pixels to read
  drag->OnMouseMove(LS50::TPoint(200, 100));
  Frame(100);
  EXPECT_FLOAT_EQ(100, TaskUtil::GetPosition(*sprite).x);
  EXPECT_FALSE(manager.GetTasks().empty());
}

}  // namespace
