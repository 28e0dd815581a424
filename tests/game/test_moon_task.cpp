// The moon view: the arc, the cross-fade on a phase change, the phase kept
// in the player's preferences, the clicks a game moon refuses and the
// still menu moon with its animated view, on a manual clock.
#include <cmath>
#include <map>

#include "scene/fx_scene.h"
#include "tasks/mm_task_manager.h"
#include "cutscenes/moon_task.h"
#include "scene/pic.h"
#include "render/animated_sprite.h"
#include "task_test_support.h"
#include "tasks/sprite_task_util.h"
#include "window_test_bed.h"

namespace {

using LS50::TVec2;
using TaskUtil::GetPosition;

struct TMoonScene : TNamedSpriteScene {
  LS50::TSpritePtr root = LS50::TSprite::Create(0, LS50::TTexturePtr());
  TFXScene fx{nullptr, root};
  LS50::str openZoom;
  TFXScene* FindFxScene(const LS50::str& scene, const LS50::str& zoom) override {
    return scene == "hall" && zoom.ByteLength() == 0 ? &fx : nullptr;
  }
  LS50::str GetOpenZoomName(const LS50::str&) const override { return openZoom; }
};

struct TMoonMenu : TMMTaskMenuHost {
  LS50::TSpritePtr root = LS50::TSprite::Create(0, LS50::TTexturePtr());
  TFXScene fx{nullptr, root};
  std::map<LS50::str, LS50::str> states;
  std::vector<std::unique_ptr<TPic>> pics;
  LS50::TSpritePtr FindPicSprite(const LS50::str& name) override {
    for (auto& pic : pics)
      if (pic->GetName() == name) return pic->PeekSprite();
    return LS50::TSpritePtr();
  }
  void PlayPic(const LS50::str&, const LS50::str&) override {}
  LS50::str GetGlobalState(const LS50::str& key, const LS50::str& def) const override {
    auto it = states.find(key);
    return it == states.end() ? def : it->second;
  }
  void CreateParticle(const LS50::str&, const LS50::str&, float, float, int) override {}
  TFXScene* GetMenuFxScene() override { return &fx; }
  void AddMenuPic(TPic* pic) override { pics.emplace_back(pic); }
};

class MoonTask : public TaskFixture {
 protected:
  MoonTask() {
    manager.mChapter = &moonScene;
    moonScene.mCurrentScene = "hall";
    mm.mClock = clock;
    mm.mTaskOwner = &modal;
    mm.mScripts = &scripts;
    mm.mMenu = &menu;
  }
  // The game moons go before the scene they draw in (the base's manager
  // outlives this fixture's members).
  ~MoonTask() override { manager.KillAll(); }
  TMoonTask* Launch(TLuaTableWrapper* params, bool inMenu = false) {
    params->SetStr("name", "moon");
    TTask_base* task = inMenu ? mm.LaunchTaskWithParams("MoonTask", params, false)
                              : manager.LaunchTaskWithParams("MoonTask", params, false);
    return static_cast<TMoonTask*>(task);
  }
  int StoredView() { return profile.prefs->GetInt("moonvew", -1, 0); }

  TTestProfile profile;
  TMoonScene moonScene;
  TMoonMenu menu;
  TMMTaskManager mm;
};

TEST_F(MoonTask, GameMoonTravelsItsArcAndEndsOrLoops) {
  struct TCase {
    double left, loop;
    float startAngle, startX;
    bool endsAfterTurn;
  } cases[] = {
      {0, 0, 0.0f, 400, true},    // ang 0: P = (300 + 100, 200)
      {0, 1, 0.0f, 400, false},   // looped: starts again at 0
      {1, 0, 6.28f, 400, true},   // left without angles: 6.28 down to 0
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.left * 10 + c.loop);
    TMoonTask* moon = Launch(Params({{"r", 100}, {"x", 300}, {"y", 200}, {"left", c.left}, {"loop", c.loop}}));
    ASSERT_NE(moon, nullptr);
    EXPECT_FALSE(moon->IsMenuMoon());
    EXPECT_NEAR(moon->GetAngle(), c.startAngle, 1e-5);
    EXPECT_NEAR(GetPosition(*moon->GetMoon()).x, c.startX, 1e-3);
    EXPECT_EQ(moonScene.fx.GetSprite("moon"), moon->GetMoon());
    EXPECT_EQ(moonScene.fx.GetSprite("moonf"), moon->GetCover());
    EXPECT_FALSE(moon->GetCover()->IsVisible());
    EXPECT_EQ(moon->GetCover()->GetLayer(), moon->GetMoon()->GetLayer() + 1);
    Frame(0);
    Frame(1571);  // a quarter turn: (300, 300) or, to the left, (300, 100)
    EXPECT_NEAR(GetPosition(*moon->GetMoon()).x, 300, 0.5);
    EXPECT_NEAR(GetPosition(*moon->GetMoon()).y, c.left ? 100 : 300, 0.5);
    for (int i = 0; i < 4; ++i) Frame(1200);  // 6.37 s in all
    EXPECT_EQ(manager.GetTasks().empty(), c.endsAfterTurn);
    if (!c.endsAfterTurn) {
      EXPECT_NEAR(moon->GetAngle(), 0, 1e-5);
      manager.KillAll();
    }
    // A game moon takes its FX entries with it.
    EXPECT_FALSE(moonScene.fx.GetSprite("moon"));
    EXPECT_FALSE(moonScene.fx.GetSprite("moonf"));
  }
}

TEST_F(MoonTask, PhaseChangeCrossFadesAndIsKeptForTheTitleScreen) {
  moonScene.SetGlobalState("moon.view.state", "3");
  TMoonTask* moon = Launch(Params({{"speed", 0.0}}));
  EXPECT_EQ(moon->GetView(), 3);
  EXPECT_EQ(StoredView(), 3);
  Frame(0);
  moonScene.SetGlobalState("moon.view.state", "4");
  Frame(13);
  EXPECT_EQ(StoredView(), 4);
  EXPECT_TRUE(moon->IsFading());
  EXPECT_TRUE(moon->GetCover()->IsVisible());
  // A game moon's cover fades at 0.5 a second: about two seconds.
  Frame(1900);
  EXPECT_TRUE(moon->IsFading());
  Frame(200);
  Frame(13);
  EXPECT_FALSE(moon->IsFading());
  EXPECT_FALSE(moon->GetCover()->IsVisible());
  EXPECT_FLOAT_EQ(moon->GetCover()->mSpec.alpha, 1.0f);
  // Not a number reads as view 0.
  moonScene.SetGlobalState("moon.view.state", "full");
  Frame(13);
  EXPECT_EQ(moon->GetView(), 0);
  EXPECT_TRUE(moon->IsFading());
  EXPECT_EQ(StoredView(), 0);
}

TEST_F(MoonTask, ClickWithoutTheSwitchOrWithAZoomOpenIsNotTaken) {
  // The pixel test itself needs the renderer; these refusals come first.
  TMoonTask* moon = Launch(Params({{"x", 100}, {"y", 100}, {"speed", 0.0}}));
  const LS50::TPoint on{110, 110};
  EXPECT_FALSE(moon->OnMouseDown(on));  // "moon.messages.run" unset
  moonScene.SetGlobalState("moon.messages.run", "true");
  moonScene.openZoom = "drawer";
  EXPECT_FALSE(moon->OnMouseDown(on));
  moonScene.openZoom = "";
  moon->SetLocation("study");  // the moon of a scene the player left
  EXPECT_FALSE(moon->OnMouseDown(on));
  // A menu moon never answers.
  TMoonTask* menuMoon = Launch(Params({}), true);
  EXPECT_FALSE(menuMoon->OnMouseDown(on));
}

TEST_F(MoonTask, MenuMoonStaysPutAndTradesItsAnimationForStillPictures) {
  menu.states["moon.view.state"] = "20";
  TMoonTask* moon = Launch(Params({{"r", 50}, {"x", 600}, {"y", 80}, {"speed", 1}}), true);
  ASSERT_NE(moon, nullptr);
  EXPECT_TRUE(moon->IsMenuMoon());
  ASSERT_TRUE(moon->GetAnimated());
  EXPECT_EQ(menu.fx.GetAnimatedSprite("moon"), moon->GetAnimated());
  EXPECT_TRUE(menu.pics.empty());
  EXPECT_EQ(StoredView(), -1);  // a menu moon only stores changes

  Frame(0);
  menu.states["moon.view.state"] = "5";
  Frame(13);
  EXPECT_FALSE(moon->GetAnimated());
  EXPECT_FALSE(menu.fx.GetAnimatedSprite("moon"));
  EXPECT_EQ(menu.fx.GetSprite("moon"), moon->GetMoon());
  ASSERT_EQ(menu.pics.size(), 1u);
  EXPECT_EQ(menu.FindPicSprite("moon"), moon->GetMoon());
  EXPECT_EQ(StoredView(), 5);
  const TVec2 at = GetPosition(*moon->GetMoon());
  EXPECT_NEAR(at.x, 650, 1e-2);

  // A later change fades in two thirds of a second; the moon never moves.
  menu.states["moon.view.state"] = "6";
  Frame(13);
  EXPECT_TRUE(moon->IsFading());
  Frame(600);
  Frame(100);
  Frame(13);
  EXPECT_FALSE(moon->IsFading());
  EXPECT_EQ(GetPosition(*moon->GetMoon()), at);
  // Its angle still runs on: without loop it ends past 6.28.
  for (int i = 0; i < 7; ++i) Frame(1000);
  EXPECT_TRUE(mm.GetTasks().empty());
}

}  // namespace
