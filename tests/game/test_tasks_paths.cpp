// Expression paths, speed-driven moves, spiral flights, scale curves and
// the sine skew, on a manual clock.
#include <cmath>

#include "task_test_support.h"
#include "tasks/expression_parser.h"
#include "tasks/sprite_move.h"
#include "tasks/sprite_scale.h"
#include "tasks/sprite_scale_curves.h"
#include "tasks/sprite_shear.h"
#include "tasks/sprite_task_util.h"

namespace {

using LS50::TVec2;
using TaskUtil::GetPosition;
using TaskUtil::SetPosition;

TLuaTableWrapper* Pair(float a, float b) {
  auto* point = new TLuaTableWrapper;
  point->SetReal("1", a);
  point->SetReal("2", b);
  return point;
}

class PathTasks : public TaskFixture {
 protected:
  // Runs a task the game's factory does not make (comic and menu types)
  // as its own manager would.
  template <class T>
  T* Adopt(TLuaTableWrapper* params) {
    T* task = new T;
    task->SetTimer(0, LS50::TAnimTask::kRelative);
    task->SetClock(clock);
    task->mOwner = &manager;
    task->bSilent = true;
    task->SetParams(params);
    modal.AddTask(task);
    task->Start();
    return task;
  }
  TTask_base* Launch(const char* type, TLuaTableWrapper* params) {
    return manager.LaunchTaskWithParams(type, params, false);
  }
};

TEST(ExpressionParser, ReducesByPriorityAndReportsMalformedText) {
  struct TCase {
    const char* text;
    float t;
    double value;
    bool failed;
  } cases[] = {
      {"2+3*4", 0, 14, false},   {"2^3^2", 0, 64, false},   {"8/2*2", 0, 8, false},
      {"2*(0-3)", 0, -6, false}, {"1/3", 0, 0.333333, false}, {".5*t", 2, 10, false},
      {"100*t", 1.5f, 150, false}, {"sin(0)+cos(0)", 0, 1, false}, {"x+1", 0, 1, false},
      {"2*-3", 0, 0, true},      {"-20", 0, 0, true},       {"t-5", 1, -4, false},
      {"2*", 0, 0, true},        {"-", 0, 0, true},         {"T", 0, 0, true},
      {"Sin(t)", 0, 0, true},    {"sin(t", 0, 0, true},      {"", 0, 0, true},
      {"(1+2", 0, 0, true},      {"1 2", 0, 0, true},
  };
  for (const auto& c : cases) {
    TExpressionParser parser;
    sParseError error;
    double value = parser.Evaluate(c.text, error, c.t);
    EXPECT_EQ(error.bFailed, c.failed) << c.text << ": " << error.mMessage.c_str();
    if (c.failed) {
      EXPECT_GT(error.mMessage.ByteLength(), 0) << c.text;
      EXPECT_GT(error.mReason.ByteLength(), 0) << c.text;
    } else {
      EXPECT_NEAR(value, c.value, 1e-5) << c.text;
    }
  }
  TExpressionParser parser;
  sParseError error;
  parser.Evaluate("sin(t", error, 0);
  EXPECT_STREQ(error.mMessage.c_str(),
               "Неправильное количество скобок. Не удалось выделить выражение внутри скобок.");
  EXPECT_STREQ(error.mReason.c_str(), "a bracket is not closed");
  // Positions only where a bracket or a function's group failed; an
  // operation missing a side gives none, inside a group the group's place.
  const struct {
    const char* text;
    int position;
  } positions[] = {{"2*", -1}, {"1+(2*)", 2}, {"sin(2*)", 1}, {"1+sin(t", 2}};
  for (const auto& c : positions) {
    sParseError failed;
    parser.Evaluate(c.text, failed, 0);
    EXPECT_EQ(failed.mPosition, c.position) << c.text;
  }
  sParseError division;
  parser.Evaluate("1/t", division, 0);
  EXPECT_FALSE(division.bFailed);
  EXPECT_TRUE(division.bNotFinite);
}

TEST(ExpressionParser, RegistrationRules) {
  TExpressionParser parser;
  EXPECT_FALSE(parser.AddFunction("sin", [](double x) { return x; }));
  EXPECT_FALSE(parser.AddOperation("+", [](double a, double) { return a; }, 1));
  EXPECT_FALSE(parser.AddOperation("%", [](double a, double) { return a; }, 3));
  EXPECT_FALSE(parser.AddOperation("%", [](double a, double) { return a; }, -1));
  EXPECT_TRUE(parser.AddOperation("%", [](double a, double b) { return std::fmod(a, b); }, 1));
  EXPECT_FALSE(parser.SetBrackets("[", "["));
  EXPECT_TRUE(parser.SetBrackets("[", "]"));
  sParseError error;
  EXPECT_NEAR(parser.Evaluate("[7%4]*2", error, 0), 6, 1e-6);
}

TEST_F(PathTasks, ExtendedMoveFollowsItsExpressionsAndRestores) {
  SetPosition(*sprite, TVec2(10, 20));
  auto* params = Params({{"dur", 2.0}, {"speed", 1.0}});
  auto* equation = new TLuaTableWrapper;
  equation->SetStr("1", "100*t");
  equation->SetStr("2", "-20");  // malformed: the y axis stays at the start
  params->SetChild("equation", equation);
  Launch("SpriteMoveExtended", params);
  Frame(0);
  Frame(10);  // the clock read 0 on the first frame: this one starts the time
  Frame(1000);
  EXPECT_NEAR(GetPosition(*sprite).x, 110, 1e-3);
  EXPECT_EQ(GetPosition(*sprite).y, 20);
  Frame(1500);
  EXPECT_NEAR(GetPosition(*sprite).x, 210, 1e-3);
  EXPECT_TRUE(manager.GetTasks().empty());

  // A pole in the path: only the step without a finite value reads 0, the
  // rest of the expression goes on with it, for that frame; the move goes
  // on past it to its end.
  const struct {
    const char* x;
    float at[4];  // x every half second
  } poles[] = {{"10/(t-1)", {-20, 0, 20, 10}}, {"10/(t-1)+5", {-15, 5, 25, 15}}};
  for (const auto& pole : poles) {
    SCOPED_TRACE(pole.x);
    SetPosition(*sprite, TVec2(0, 0));
    params = Params({{"dur", 2.0}});
    equation = new TLuaTableWrapper;
    equation->SetStr("1", pole.x);
    equation->SetStr("2", "0");
    params->SetChild("equation", equation);
    Launch("SpriteMoveExtended", params);
    Frame(0);
    for (int i = 0; i < 4; ++i) {
      Frame(500);  // at i = 1, t = 1: no finite value
      EXPECT_NEAR(GetPosition(*sprite).x, pole.at[i], 1e-3) << i;
      EXPECT_EQ(manager.GetTasks().empty(), i == 3) << i;
    }
  }
}

TEST_F(PathTasks, BrakingMoveSlowsOverTheLastFifth) {
  // To the right and to the left: braking keeps the direction.
  for (const float side : {1.0f, -1.0f}) {
    SCOPED_TRACE(side);
    SetPosition(*sprite, TVec2(0, 0));
    auto* params = Params({{"speed", 100.0}});
    params->SetChild("dest", Pair(500 * side, 0));
    Launch("SpriteMoveWithBraking", params);
    Frame(0);
    for (int i = 0; i < 40; ++i) Frame(100);  // 400 px at 100 px/s
    EXPECT_NEAR(GetPosition(*sprite).x, 400 * side, 1e-2);
    Frame(100);  // past four fifths: braking begins at 115 px/s
    EXPECT_NEAR(GetPosition(*sprite).x, 410 * side, 1e-2);
    Frame(100);
    EXPECT_NEAR(GetPosition(*sprite).x, 421.5f * side, 1e-2);
    for (int i = 0; i < 200 && !manager.GetTasks().empty(); ++i) Frame(100);
    EXPECT_TRUE(manager.GetTasks().empty());
    EXPECT_EQ(GetPosition(*sprite).x, 500 * side);
  }
}

TEST_F(PathTasks, WaveMoveHidesAndWaitsBetweenLoops) {
  SetPosition(*sprite, TVec2(0, 100));
  auto* params = Params({{"speed", 100.0}, {"loop", 1.0}, {"interval", 3.0}, {"first_loop", 1.0},
                         {"oscillation_speed", 10.0}, {"oscillation_diapazon", 20.0}});
  params->SetChild("dest", Pair(100, 100));
  Launch("SpriteMoveAndOscillationY", params);
  Frame(0);
  Frame(100);  // first pass starts at once
  EXPECT_GT(GetPosition(*sprite).x, 0);
  float y = GetPosition(*sprite).y;
  EXPECT_NEAR(y, 100 + 20 * std::sin(GetPosition(*sprite).x < 100 ? (100 - GetPosition(*sprite).x) / 10 : 0), 1e-3);
  for (int i = 0; i < 9; ++i) Frame(100);  // arrives, hides, back at the start
  EXPECT_FALSE(sprite->IsVisible());
  EXPECT_EQ(GetPosition(*sprite).x, 0);
  Frame(1000);
  EXPECT_FALSE(sprite->IsVisible());  // still waiting its 3 s
  Frame(1850);
  EXPECT_FALSE(sprite->IsVisible());
  Frame(100);
  EXPECT_TRUE(sprite->IsVisible());
  EXPECT_GT(GetPosition(*sprite).x, 0);
  EXPECT_EQ(manager.GetTasks().size(), 1u);
}

TEST_F(PathTasks, CentreMoveSlidesTheImageAndJumpsBack) {
  SetPosition(*sprite, TVec2(0, 0));
  sprite->mSpec.centre = TVec2(0, 0);
  auto* params = Params({{"speed", 10.0}});
  params->SetChild("dest", Pair(20, 0));
  Launch("SpriteCenterMove", params);
  Frame(0);
  Frame(1000);
  EXPECT_NEAR(sprite->mSpec.centre.x, -10, 1e-3);
  EXPECT_EQ(GetPosition(*sprite).x, 0);
  Frame(1000);
  EXPECT_EQ(sprite->mSpec.centre.x, 0);  // back at the start, to slide again
  Frame(500);
  EXPECT_LT(sprite->mSpec.centre.x, 0);
  EXPECT_EQ(manager.GetTasks().size(), 1u);
}

TEST_F(PathTasks, SpiralPassesTheWaypointsAtItsScales) {
  SetPosition(*sprite, TVec2(0, 0));
  auto* params = Params({{"dur", 3.0}, {"scale", 0.5}});
  params->SetChild("dest", Pair(800, 600));
  Launch("SpriteSpiralMove", params);
  Frame(0);
  struct TStop {
    float x, y, scale;
  } stops[] = {{523, 155, 0.4f}, {427, 271, 0.2f}};
  for (const auto& stop : stops) {
    for (int i = 0; i < 9; ++i) Frame(100);
    Frame(101);  // just past the leg's end: radius 0, the next leg from here
    EXPECT_NEAR(GetPosition(*sprite).x, stop.x, 0.5f);
    EXPECT_NEAR(GetPosition(*sprite).y, stop.y, 0.5f);
    float m00 = sprite->mSpec.matrix(0, 0), m01 = sprite->mSpec.matrix(0, 1);
    EXPECT_NEAR(std::sqrt(m00 * m00 + m01 * m01), stop.scale, 1e-3);
  }
  for (int i = 0; i < 9; ++i) Frame(100);
  Frame(101);
  EXPECT_NEAR(GetPosition(*sprite).x, 800, 0.5f);
  EXPECT_TRUE(manager.GetTasks().empty());
}

TEST_F(PathTasks, ScaleAltHoldsForItsDelayThenFollowsTheRoot) {
  auto* params = Params({{"dest", 2.0}, {"dur", 1.0}, {"delay", 0.5}, {"scaletype", 1.0}});
  Launch("SpriteScaleAlt", params);
  Frame(0);
  Frame(10);
  Frame(500);
  EXPECT_FLOAT_EQ(sprite->mSpec.matrix(0, 0), 1);
  Frame(1);  // the delay ends; the curve starts on the next frames
  Frame(250);
  EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 1.5f, 1e-2);  // half the change at a quarter
  Frame(800);
  EXPECT_FLOAT_EQ(sprite->mSpec.matrix(0, 0), 2);
  EXPECT_TRUE(manager.GetTasks().empty());
}

TEST_F(PathTasks, ScaleByDurationAndBrakingTwoAxisScale) {
  auto* done = Adopt<TSpriteScaleByDuration>(Params({{"dest", 3.0}, {"dur", 2.0}, {"passed", 2.0}}));
  (void)done;
  Frame(0);
  Frame(10);
  EXPECT_FLOAT_EQ(sprite->mSpec.matrix(0, 0), 3);

  sprite->mSpec.matrix = LS50::TMat3();
  auto* params = Params({});
  params->SetChild("scale", Pair(2, 0.5f));
  params->SetChild("vel", Pair(1, 1));
  auto* brake = Adopt<TSpriteBrakeScaleXY>(params);
  Frame(1000);
  EXPECT_NEAR(sprite->mSpec.matrix(0, 0), 1.75f, 1e-4);
  EXPECT_FLOAT_EQ(sprite->mSpec.matrix(1, 1), 0.5f);  // shrinking axis: at once
  Frame(1000);
  Frame(500);
  EXPECT_FLOAT_EQ(sprite->mSpec.matrix(0, 0), 2);
  brake->SaveProgress();
  EXPECT_NEAR(brake->GetParams()->GetReal("elapsedtime", 0), 2.5f, 1e-4);
}

TEST_F(PathTasks, SkewSwingsAlongASineAndRestoresOnItsEnd) {
  sprite->mSpec.matrix(1, 0) = 0.05f;
  auto* params = Params({});
  auto* skew = new TLuaTableWrapper;
  skew->SetReal("dur", 4);
  skew->SetReal("min", -0.2f);
  skew->SetReal("max", 0.2f);
  params->SetChild("scew", skew);
  auto* task = Adopt<TSpriteSkewX>(params);
  Frame(0);
  Frame(1);
  EXPECT_NEAR(sprite->mSpec.matrix(1, 0), 0, 1e-3);
  Frame(999);
  EXPECT_NEAR(sprite->mSpec.matrix(1, 0), 0.2f, 1e-4);
  Frame(2000);
  EXPECT_NEAR(sprite->mSpec.matrix(1, 0), -0.2f, 1e-4);
  EXPECT_FLOAT_EQ(task->GetParams()->GetReal("scwe_start", 0), 0.05f);
  task->bKeepRunning = false;
  Frame(1000);
  EXPECT_FLOAT_EQ(sprite->mSpec.matrix(1, 0), 0.05f);
}

// The comic's braking move covers three quarters of the way in the first
// half of its time (the accelerating one a quarter) and lands on the target.
TEST_F(PathTasks, BrakingAndAcceleratingMovesOfTheComics) {
  const struct {
    bool braking;
    float atOneSecond;
  } cases[] = {{true, 75}, {false, 25}};
  for (const auto& c : cases) {
    SetPosition(*sprite, TVec2(0, 0));
    auto* params = Params({{"speed", 100}});
    params->SetChild("dest", Pair(100, 0));
    if (c.braking)
      Adopt<TSpriteBrakeMove>(params);
    else
      Adopt<TSpriteAccelerateMove>(params);
    Frame(1000);
    EXPECT_NEAR(GetPosition(*sprite).x, c.atOneSecond, 1e-3) << c.braking;
    Frame(1100);
    EXPECT_FLOAT_EQ(GetPosition(*sprite).x, 100) << c.braking;
  }
}

TEST_F(PathTasks, MoveAndScaleGoesLinearlyAndEndsAfterNoOrANegativeDuration) {
  SetPosition(*sprite, TVec2(0, 0));
  auto* params = Params({{"dur", 2}, {"scale", 3}});
  params->SetChild("dest", Pair(100, 50));
  Adopt<TSpriteMoveAndScale>(params);
  Frame(10);  // the first run takes the time
  Frame(1000);
  EXPECT_FLOAT_EQ(GetPosition(*sprite).x, 50);
  EXPECT_FLOAT_EQ(GetPosition(*sprite).y, 25);
  EXPECT_FLOAT_EQ(sprite->mSpec.matrix(0, 0), 2);
  Frame(1100);
  EXPECT_FLOAT_EQ(GetPosition(*sprite).x, 100);
  EXPECT_FLOAT_EQ(sprite->mSpec.matrix(0, 0), 3);
  for (float duration : {0.0f, -1.0f}) {
    SetPosition(*sprite, TVec2(0, 0));
    auto* instant = Params({{"dur", duration}, {"scale", 2}});
    instant->SetChild("dest", Pair(10, 20));
    Adopt<TSpriteMoveAndScale>(instant);
    Frame(0);
    // No duration: the first frame (0/0) holds the start, the next one ends;
    // a negative duration ends at once.
    if (duration == 0) {
      EXPECT_FLOAT_EQ(GetPosition(*sprite).y, 0);
      Frame(10);
    }
    EXPECT_FLOAT_EQ(GetPosition(*sprite).y, 20) << duration;
    EXPECT_FLOAT_EQ(sprite->mSpec.matrix(1, 1), 2) << duration;
    SetPosition(*sprite, TVec2(0, 0));
    Frame(10);
    EXPECT_FLOAT_EQ(GetPosition(*sprite).y, 0) << duration << ": the task has ended";
  }
}

}  // namespace
