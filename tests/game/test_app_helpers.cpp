// The game's small application helpers: curve and angle functions, the
// script messages on the window manager's queue and the texture-refresh
// task.
#include <gtest/gtest.h>

#include <cmath>

#include "base/curve_helpers.h"
#include "base/script_messages.h"
#include "base/texture_refresh_task.h"
#include "base/lua_table_wrapper.h"
#include "ui/window.h"
#include "ui/window_manager.h"

using LS50::TVec2;

namespace {

// Checks the helpers against values worked out by hand. The curve tests use plain functions with
// no shared state, so each case stands alone. The message tests follow ownership from a poster
// through the window manager's queue to the focus window, where a checker compares the fields and
// notes the order of arrival. The last test runs the refresh task directly, without a task list.
const float kPi = 3.1415927f;

TEST(CurveHelpers, QuadrantsAndAnglesOfTheAxesAndDiagonals) {
  // Each axis belongs to the quadrant it opens: (1, 0) is in 1 and (0, 1) already in 2. Angles
  // grow from the positive x axis through positive y and stay below a full turn. The zero vector
  // has quadrant 0 and angle 0.
  struct {
    TVec2 v;
    int quadrant;
    float angle;
  } const cases[] = {
      {TVec2(0, 0), 0, 0},           {TVec2(1, 0), 1, 0},
      {TVec2(0, 1), 2, kPi / 2},     {TVec2(-1, 0), 3, kPi},
      {TVec2(0, -1), 4, 3 * kPi / 2}, {TVec2(2, 2), 1, kPi / 4},
      {TVec2(-3, 3), 2, 3 * kPi / 4}, {TVec2(-1, -1), 3, 5 * kPi / 4},
      {TVec2(1, -1), 4, 7 * kPi / 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.v.x << "," << c.v.y);
    EXPECT_EQ(c.quadrant, VectorQuadrant(c.v));
    EXPECT_NEAR(c.angle, VectorAngle(c.v), 1e-5f);
    // Back from the angle: the same direction.
    if (c.quadrant) {
      const TVec2 back = VectorFromAngle(VectorAngle(c.v), c.v.Length());
      EXPECT_NEAR(c.v.x, back.x, 1e-4f);
      EXPECT_NEAR(c.v.y, back.y, 1e-4f);
    }
  }
}

TEST(CurveHelpers, NormalizeAngleAndAngleQuadrant) {
  // Whole turns are added or taken away: -7 pi plus four turns is pi, in quadrant 3. A full turn
  // itself becomes 0. The extra 0.2 keeps one case clear of the quadrant border, where rounding
  // could decide the result.
  struct {
    float in, out;
    int quadrant;
  } const cases[] = {
      {-kPi / 2, 3 * kPi / 2, 4}, {2 * kPi, 0, 1}, {0, 0, 1}, {kPi, kPi, 3}, {5 * kPi / 2 + 0.2f, kPi / 2 + 0.2f, 2},
      {-7 * kPi, kPi, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_NEAR(c.out, NormalizeAngle(c.in), 1e-4f);
    EXPECT_EQ(c.quadrant, AngleQuadrant(c.in));
  }
  // Angles where one turn no longer changes the float end instead of
  // looping for ever.
  const float huge = NormalizeAngle(1e20f);
  EXPECT_TRUE(huge >= 0 && huge < 2 * kPi);
  EXPECT_TRUE(std::isnan(NormalizeAngle(INFINITY)));
  EXPECT_EQ(0, AngleQuadrant(NAN));
}

TEST(CurveHelpers, VectorFromAngle) {
  EXPECT_EQ(TVec2(0, 0), VectorFromAngle(1.3f, 0));
  const TVec2 v = VectorFromAngle(kPi, 2);
  EXPECT_FLOAT_EQ(-2, v.x);
  // The float kPi lies slightly above pi, so the sine is a tiny negative number. This line holds
  // the sign and the next one the size.
  EXPECT_LE(v.y, 0);  // the sign of quadrant 3
  EXPECT_NEAR(0, v.y, 1e-5f);
}

TEST(CurveHelpers, BothBezierFormsAgreeAndMeetTheEnds) {
  const TVec2 p0(0, 0), p1(10, 40), p2(60, -20), p3(100, 5);
  for (float t : {0.0f, 0.25f, 0.5f, 0.8f, 1.0f}) {
    // The two forms differ in where t stands: last in the first, first in the second.
    const TVec2 a = CubicBezier(p0, p1, p2, p3, t), b = CubicBezierAt(t, p0, p1, p2, p3);
    EXPECT_NEAR(a.x, b.x, 1e-3f) << t;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << t;
  }
  // The ends are compared exactly, without the tolerance used along the curve, so joined curves
  // can share a point.
  EXPECT_EQ(p0, CubicBezier(p0, p1, p2, p3, 0));
  EXPECT_EQ(p3, CubicBezier(p0, p1, p2, p3, 1));
  EXPECT_EQ(p0, CubicBezierAt(0, p0, p1, p2, p3));
  EXPECT_EQ(p3, CubicBezierAt(1, p0, p1, p2, p3));
  // The middle of a symmetric curve.
  const TVec2 mid = CubicBezier(TVec2(0, 0), TVec2(0, 8), TVec2(8, 8), TVec2(8, 0), 0.5f);
  // At one half the weights are 1/8, 3/8, 3/8 and 1/8: x is 3 + 1 = 4 and y is 3 + 3 = 6.
  EXPECT_FLOAT_EQ(4, mid.x);
  EXPECT_FLOAT_EQ(6, mid.y);
}

TEST(ScriptMessages, ClassIdentityOfTheThreeKinds) {
  TGamewindowMessage game;
  ScriptManagerMessage manager;
  SuperCommanderScript commander;
  LS50::TMessage* all[] = {&game, &manager, &commander};
  const LS50::TClassId ids[] = {&TGamewindowMessage::ClassId, &ScriptManagerMessage::ClassId,
                                &SuperCommanderScript::ClassId};
  const char* names[] = {"TGamewindowMessage", "ScriptManagerMessage", "SuperCommanderScript"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_STREQ(names[i], all[i]->GetClassName());
    EXPECT_TRUE(all[i]->IsKindOf(LS50::TMessage::ClassId()));
    for (int j = 0; j < 3; ++j) {
      // Only the diagonal may match. The three kinds share the base class but are never taken for
      // one another.
      EXPECT_EQ(i == j, all[i]->IsKindOf(ids[j])) << i << " " << j;
      EXPECT_EQ(i == j, all[i]->IsType(ids[j])) << i << " " << j;
    }
  }
  EXPECT_EQ(&game, MessageCast<TGamewindowMessage>(&game));
  EXPECT_EQ(nullptr, MessageCast<TGamewindowMessage>(&manager));
  EXPECT_EQ(nullptr, MessageCast<SuperCommanderScript>(nullptr));
  // A message of the bare base class is not cast down to a derived kind.
  LS50::TMessage plain;
  EXPECT_EQ(nullptr, MessageCast<ScriptManagerMessage>(&plain));
}

TEST(ScriptMessages, PostersQueueFilledMessagesInOrder) {
  // The posters take no manager argument, so one must exist before the first post.
  LS50::TWindowManager manager;
  auto* parameters = new TLuaTableWrapper;
  parameters->SetStr("text", "hello");
  PostGamewindowMessage("MouseEvent", "Scene", "MouseClick", "door", "ClickedFromZoom", "", 7);
  // The table passes to the message and is deleted with it, so the test must not use this pointer
  // after delivery. The checker compares only the address.
  PostDefaultScript("RedObjectClicked", parameters);
  int object = 0;
  PostGenericScript(&object);
  PostSuperCommanderScript("QuitGame();", "");
  // Delivery hands each to the focus window, then deletes it.
  std::vector<std::string> seen;
  // Stands in for the game's window. A message of no known kind would add nothing to the list, so
  // the comparison at the end also catches a lost or unknown one.
  struct TChecker : public LS50::TWindow {
    explicit TChecker(std::vector<std::string>* out, TLuaTableWrapper* params, int* object)
        : out(out), params(params), object(object) {}
    bool OnMessage(LS50::TMessage* m) override {
      if (auto* g = MessageCast<TGamewindowMessage>(m)) {
        EXPECT_EQ("MouseEvent", g->mGameType);
        EXPECT_EQ("Scene", g->mTarget);
        EXPECT_EQ("MouseClick", g->mCommand);
        EXPECT_EQ("door", g->mParam1);
        EXPECT_EQ("ClickedFromZoom", g->mParam2);
        EXPECT_EQ("", g->mParam3);
        EXPECT_EQ(7, g->mValue);
        out->push_back("game");
      } else if (auto* s = MessageCast<ScriptManagerMessage>(m)) {
        // The default and generic posters share one message class; mKind tells them apart, and
        // each leaves the other's pointer null.
        if (s->mKind == "DefaultScript") {
          EXPECT_EQ("RedObjectClicked", s->mScriptName);
          EXPECT_EQ(nullptr, s->mScriptObject);
          EXPECT_EQ(params, s->mParameters);
          out->push_back("default");
        } else {
          EXPECT_EQ("GenericScript", s->mKind);
          EXPECT_EQ("", s->mScriptName);
          EXPECT_EQ(object, s->mScriptObject);
          EXPECT_EQ(nullptr, s->mParameters);
          out->push_back("generic");
        }
      } else if (auto* c = MessageCast<SuperCommanderScript>(m)) {
        EXPECT_EQ("", c->mOwner);
        EXPECT_EQ("QuitGame();", c->mScript);
        out->push_back("commander");
      }
      return true;
    }
    std::vector<std::string>* out;
    TLuaTableWrapper* params;
    int* object;
  };
  auto* checker = new TChecker(&seen, parameters, &object);
  manager.SetFocus(checker);
  manager.DeliverMessages();
  EXPECT_EQ((std::vector<std::string>{"game", "default", "generic", "commander"}), seen);
  // The focus is cleared first so that the manager does not keep a pointer to the deleted window.
  manager.SetFocus(nullptr);
  delete checker;
}

TEST(ScriptMessages, UntakenParametersGoWithTheMessage) {
  auto* message = new ScriptManagerMessage;
  message->mParameters = new TLuaTableWrapper;
  // Taking hands the table to the caller and empties the field, which is why deleting the message
  // leaves the table alone.
  TLuaTableWrapper* taken = message->TakeParameters();
  EXPECT_EQ(nullptr, message->mParameters);
  delete message;  // the taken parameters survive
  taken->SetStr("k", "v");
  EXPECT_EQ("v", taken->GetStr("k", ""));
  delete taken;
  // Never taken: deleted with the message (checked under the sanitizers).
  auto* dropped = new ScriptManagerMessage;
  dropped->mParameters = new TLuaTableWrapper;
  delete dropped;
}

struct TCountingListener : TTextureRefreshListenerInterface {
  void RefreshTextures() override { ++count; }
  int count = 0;
};

TEST(TextureRefreshTask, RunsItsListenerEveryTimeAndStays) {
  TCountingListener listener;
  auto* task = new TTextureRefreshTask(&listener);
  // A result of true keeps a task in its list, so the refresh goes on for as long as the list
  // runs.
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(task->Run());
  EXPECT_EQ(3, listener.count);
  EXPECT_TRUE(task->IsReady(0));
  delete task;
  EXPECT_EQ(3, listener.count);  // the listener is not touched
}

}  // namespace
