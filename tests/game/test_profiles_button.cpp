// The title screen's player sign on a manual clock: its swing in, its tilt
// while the player button is hovered and its swing out.
#include <cmath>
#include <map>

#include "tasks/mm_task_manager.h"
#include "cutscenes/profiles_button.h"
#include "task_test_support.h"

namespace {

const float kPi = 3.14159265f;

struct TSignMenu : TMMTaskMenuHost {
  std::map<LS50::str, LS50::str> states;
  LS50::TSpritePtr root = LS50::TSprite::Create(0, LS50::TTexturePtr());
  LS50::TSpritePtr FindPicSprite(const LS50::str&) override { return {}; }
  void PlayPic(const LS50::str&, const LS50::str&) override {}
  // A key that no test has set falls back to the caller's default, so the sign starts on its own
  // default state until SetState is called.
  LS50::str GetGlobalState(const LS50::str& key, const LS50::str& def) const override {
    auto it = states.find(key);
    return it == states.end() ? def : it->second;
  }
  void CreateParticle(const LS50::str&, const LS50::str&, float, float, int) override {}
  LS50::TSpritePtr GetRootSprite() const override { return root; }
};

class ProfilesButtonTest : public TaskFixture {
 protected:
  ProfilesButtonTest() {
    mm.mClock = clock;
    mm.mTaskOwner = &modal;
    mm.mScripts = &scripts;
    mm.mMenu = &menu;
  }
  TProfilesButton* Launch(int appear) {
    auto* params = new TLuaTableWrapper;
    params->SetReal("appear", appear);
    params->SetReal("layer", 4);
    // The cast is unchecked and keeps a null result null, so each test asserts on the pointer
    // before using it.
    return static_cast<TProfilesButton*>(mm.LaunchTaskWithParams("ProfilesButton", params, false));
  }
  // Frames of 13 ms until the time has passed.
  void RunMs(int ms) {
    // Time is rounded up to whole frames: RunMs(100) plays 8 frames, 104 ms in all.
    for (int t = 0; t < ms; t += 13) Frame(13);
  }
  void SetState(const char* value) { menu.states["mm.profiles_button.state"] = value; }

  TSignMenu menu;
  // Declared after menu, so it is destroyed first and its mMenu pointer never outlives the menu.
  TMMTaskManager mm;
};

TEST_F(ProfilesButtonTest, SwingsInToItsRestPoseInAboutSevenTenths) {
  TProfilesButton* sign = Launch(1);
  ASSERT_NE(nullptr, sign);
  Frame(0);
  EXPECT_EQ(1, menu.root->GetChildren().Size());
  EXPECT_NEAR(1276, sign->GetPosition().x, 0.5f);
  EXPECT_NEAR(kPi / 10, sign->GetAngle(), 1e-4f);
  RunMs(650);
  // Exactly 50 frames, 650 ms, have passed here; the next call adds 7 frames, so the swing must
  // end between 650 and 741 ms.
  EXPECT_TRUE(sign->IsAppearing());
  RunMs(80);
  EXPECT_FALSE(sign->IsAppearing());
  EXPECT_NEAR(1076, sign->GetPosition().x, 0.01f);
  EXPECT_NEAR(-37, sign->GetPosition().y, 0.01f);
  EXPECT_NEAR(-kPi / 40, sign->GetAngle(), 1e-4f);
}

TEST_F(ProfilesButtonTest, TiltsWhileHoveredAndSwingsOutOnRequest) {
  TProfilesButton* sign = Launch(0);
  ASSERT_NE(nullptr, sign);
  Frame(0);
  // With appear at 0 the sign is at its rest angle, -4.5 degrees, from the first frame.
  EXPECT_FALSE(sign->IsAppearing());
  EXPECT_NEAR(-kPi / 40, sign->GetAngle(), 1e-4f);
  SetState("select");
  RunMs(100);
  EXPECT_EQ("select", sign->GetHoverState());
  // Hovering eases the tilt from -4.5 to -1.8 degrees within 104 ms.
  EXPECT_NEAR(-kPi / 100, sign->GetAngle(), 1e-4f);
  SetState("stop");
  RunMs(100);
  EXPECT_EQ("not_select", sign->GetHoverState());
  EXPECT_NEAR(-kPi / 40, sign->GetAngle(), 1e-4f);
  SetState("disappear");
  RunMs(800);
  // The swing out ends at the x and angle where the swing in began, 200 to the right of rest.
  EXPECT_NEAR(1276, sign->GetPosition().x, 0.01f);
  EXPECT_NEAR(-217, sign->GetPosition().y, 0.01f);
  EXPECT_NEAR(kPi / 10, sign->GetAngle(), 1e-4f);
}

}  // namespace
