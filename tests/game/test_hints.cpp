// The hint database and hint system: which hint a request gives (by card,
// in a zoom view, custom hints), what it posts to the scripts, what a
// request that finds nothing says, the recharge by game mode on a manual
// clock and the saved flags.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>

#include "base/settings.h"
#include "core/base/random.h"
#include "core/files/file.h"
#include "core/files/file_test_folder.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "core/base/rect.h"
#include "gui/hint_button.h"
#include "scene/hint_db.h"
#include "scene/hint_item.h"
#include "scene/hint_pick.h"
#include "gui/hint_spark_paths.h"
#include "gui/hint_system.h"
#include "hint_test_world.h"

using LS50::str;
using LS50::TVec2;

namespace {

THintItem* Hint(const char* name, bool active = true, const char* zoom = "") {
  auto* hint = new THintItem;
  hint->Init(active, name, "");
  hint->SetTargetPoint(TVec2(10, 20));
  hint->SetPicture(zoom);
  return hint;
}

// Preferences whose current player (the second of two) has the given game
// mode stored; -1 stores none. Mode -2 makes no preferences at all.
struct TPlayerMode {
  explicit TPlayerMode(int mode) : bPrefs(mode > -2) {
    LS50::TPlatform::GetSettingsMap().clear();
    if (!bPrefs) return;
    LS50::TPlatform::SetSetting("encryptionkey", "HollowLntrnQ");
    TSettings::Create();
    LS50::TPrefsDB* prefs = TSettings::Instance()->GetPrefs();
    // The other player's mode must not count: the mode is read for "curuser".
    prefs->SetInt("gamemode", mode == 0 ? 1 : 0, prefs->AddUser(false), true);
    const int user = prefs->AddUser(false);
    prefs->SetInt("curuser", user, LS50::TPrefsDB::kGlobal, true);
    if (mode >= 0) prefs->SetInt("gamemode", mode, user, true);
  }
  ~TPlayerMode() {
    if (bPrefs) TSettings::Destroy();
    LS50::TPlatform::GetSettingsMap().clear();
  }
  qmtest::TTestFolders mFolders;
  bool bPrefs;
};

// A system with one level "hall": card "vase" (open-able, hints a, b, c and
// own hint "vase"), card "box" (own hint "box"), custom hints "door" and
// "desk_key" (in zoom "desk").
struct THintSetup {
  THintSetup() : player(0), system(&world) {
    random.Seed(7);
    SetHintRandomSource([this] { return random.GetUInt(); });
    auto* level = new THintLevels("hall");
    vase = new THintCards("vase", false);
    for (const char* name : {"a", "b", "c"}) vase->AddHint(Hint(name));
    vase->AddHint(Hint("z1", true, "desk"));
    vase->AddHint(Hint("z2", true, "desk"));
    vase->SetOwnHint(Hint("vase"));
    box = new THintCards("box", false);
    box->SetOwnHint(Hint("box"));
    level->AddCard(vase);
    level->AddCard(box);
    level->AddCustomHint(Hint("door", false));
    level->AddCustomHint(Hint("desk_key", true, "desk"));
    system.GetDB()->AddLevel(level);
    system.SetCurrentLevel("hall");
    for (const char* name : {"a", "b", "c", "z1", "z2"}) world.shown.insert(std::string("vase/") + name);
  }
  ~THintSetup() { SetHintRandomSource(nullptr); }
  str Next() {
    THintItem* hint = system.GetDB()->GetHint();
    return hint ? hint->mName : str("-");
  }
  str NextInZoom(const char* zoom) {
    THintItem* hint = system.GetDB()->GetHintForZoom(zoom);
    return hint ? hint->mName : str("-");
  }

  LS50::TRandom random;
  THintTestWorld world;
  TPlayerMode player;  // a player in game mode 0: the bar fills in 120 s
  THintSystem system;
  THintCards* vase;
  THintCards* box;
};

struct Hints : ::testing::Test, THintSetup {};

TEST_F(Hints, ChoiceByCardState) {
  struct TCase {
    const char* what;
    std::function<void(THintSetup&)> setup;
    const char* expected;
  };
  const TCase cases[] = {
      {"closed cards give their own hints, the current one first", [](THintSetup& b) { b.system.SetCurrentCard("box", false); },
       "box"},
      {"without a current card the first card in order", [](THintSetup&) {}, "vase"},
      {"a closed card with an inactive own hint is passed over",
       [](THintSetup& b) { b.vase->GetOwnHint()->mActive = false; }, "box"},
      {"an open card with one allowed hint gives it",
       [](THintSetup& b) {
         b.system.SetCurrentCard("vase", true);
         b.world.shown = {"vase/b"};
       },
       "b"},
      {"an open card whose hints are all found gives nothing; the next card does",
       [](THintSetup& b) {
         b.system.SetCurrentCard("vase", true);
         b.world.shown.clear();
       },
       "box"},
      {"script-disabled card hint is skipped",
       [](THintSetup& b) {
         b.system.SetCurrentCard("vase", true);
         b.world.shown = {"vase/a", "vase/c"};
         b.system.DisableCardHint("vase", "a");
       },
       "c"},
      {"no card gives anything: the first active custom hint",
       [](THintSetup& b) {
         b.vase->GetOwnHint()->mActive = false;
         b.box->GetOwnHint()->mActive = false;
         b.system.EnableHint("door", true);
       },
       "door"},
      {"nothing active at all", [](THintSetup& b) {
         b.vase->GetOwnHint()->mActive = false;
         b.box->GetOwnHint()->mActive = false;
         b.system.EnableHint("desk_key", false);
       },
       "-"},
  };
  for (const TCase& c : cases) {
    THintSetup bed;
    c.setup(bed);
    EXPECT_EQ(c.expected, bed.Next()) << c.what;
  }
}

TEST_F(Hints, OpenCardNeverRepeatsWhileItHasAnotherAndTakesTheLastOneAgainWhenAlone) {
  system.SetCurrentCard("vase", true);
  world.shown = {"vase/a", "vase/b", "vase/c"};
  str last = Next();
  for (int i = 0; i < 50; ++i) {
    const str next = Next();
    EXPECT_NE(last, next);
    EXPECT_TRUE(next == "a" || next == "b" || next == "c");
    last = next;
  }
  world.shown = {"vase/" + std::string(last.c_str())};
  EXPECT_EQ(last, Next());
  EXPECT_EQ(last, Next());
}

TEST_F(Hints, ChoiceInsideAZoomView) {
  EXPECT_EQ("desk_key", NextInZoom("desk"));  // closed card's own hint lies outside the view
  system.SetCurrentCard("vase", true);
  const str first = NextInZoom("desk");
  EXPECT_TRUE(first == "z1" || first == "z2");
  EXPECT_NE(first, NextInZoom("desk"));
  EXPECT_EQ("-", NextInZoom("shelf"));
}

TEST_F(Hints, RequestPostsTheHintTable) {
  system.SetCurrentCard("box", false);
  box->GetOwnHint()->mRadius = TVec2(5, 6);
  box->GetOwnHint()->mText = "Look at the box";
  ASSERT_TRUE(system.UseHint());
  EXPECT_EQ((std::vector<std::string>{"TextHint", "ButterflyHint1"}), world.Names());
  TLuaTableWrapper& table = world.Last();
  EXPECT_EQ("box", table.GetStr("objectname"));
  EXPECT_EQ(TLuaTableWrapper::kInt, table.FindChild("x1")->GetKind());
  EXPECT_EQ(97, table.GetInt("x1", 0));
  EXPECT_EQ(54, table.GetInt("y1", 0));
  EXPECT_EQ(TLuaTableWrapper::kReal, table.FindChild("x2")->GetKind());
  EXPECT_DOUBLE_EQ(10, table.GetDouble("x2", 0));
  EXPECT_DOUBLE_EQ(20, table.GetDouble("y2", 0));
  EXPECT_DOUBLE_EQ(5, table.GetDouble("rx", 0));
  EXPECT_DOUBLE_EQ(6, table.GetDouble("ry", 0));
  EXPECT_FALSE(table.Has("picname"));
}

TEST_F(Hints, HintsInZoomViews) {
  THintItem* key = system.GetDB()->GetCurrentLevel()->mCustomHints[1];
  key->mPic = "key_pic";
  key->mRadius = TVec2(4, 4);
  vase->GetOwnHint()->mActive = false;
  box->GetOwnHint()->mActive = false;
  // Closed view: lead to its click zone, no picture, no radius.
  THintZoomInfo desk;
  desk.found = true;
  desk.hasClickZone = true;
  desk.position = TVec2(200, 100);
  desk.zoneCentre = TVec2(300, 400);
  world.zooms["desk"] = desk;
  ASSERT_TRUE(system.UseHint());
  EXPECT_EQ("ButterflyHint1", world.posts.back().first);
  EXPECT_DOUBLE_EQ(300, world.Last().GetDouble("x2", 0));
  EXPECT_DOUBLE_EQ(400, world.Last().GetDouble("y2", 0));
  EXPECT_DOUBLE_EQ(0, world.Last().GetDouble("rx", -1));
  EXPECT_FALSE(world.Last().Has("picname"));
  // Open view: the view's position plus the hint's target, with the picture.
  world.zooms["desk"].open = true;
  world.openZoom = "desk";
  ASSERT_TRUE(system.UseHint());
  EXPECT_EQ("ButterflyHint2", world.posts.back().first);
  EXPECT_EQ("key_pic", world.Last().GetStr("picname"));
  EXPECT_DOUBLE_EQ(210, world.Last().GetDouble("x2", 0));
  EXPECT_DOUBLE_EQ(120, world.Last().GetDouble("y2", 0));
  EXPECT_DOUBLE_EQ(4, world.Last().GetDouble("rx", 0));
}

TEST_F(Hints, NothingToHint) {
  struct TCase {
    const char* what;
    std::function<void(THintSetup&)> setup;
    std::vector<std::string> posts;
  };
  const TCase cases[] = {
      {"no level", [](THintSetup& b) { b.system.RemoveLevel("hall"); }, {"NoHints"}},
      {"quest note shown", [](THintSetup& b) {
         b.system.RemoveLevel("hall");
         b.world.quest = "Find the lantern";
       },
       {"Overlay_Message"}},
      {"hints disabled", [](THintSetup& b) { b.system.SetActive(false); }, {"HintsystemDisabled"}},
      {"hints disabled in a puzzle: its frame slides up",
       [](THintSetup& b) {
         b.system.SetActive(false);
         b.world.puzzleFrame = true;
       },
       {}},
      // The hint's view is gone: no hint, so the charge is kept.
      {"zoom view gone", [](THintSetup& b) {
         b.vase->GetOwnHint()->SetPicture("vanished");
         b.box->GetOwnHint()->mActive = false;
       },
       {"NoHints"}},
  };
  for (const TCase& c : cases) {
    THintSetup bed;
    c.setup(bed);
    EXPECT_FALSE(bed.system.UseHint()) << c.what;
    EXPECT_EQ(c.posts, bed.world.Names()) << c.what;
  }
}

TEST_F(Hints, QuestTextIsSentForSixSeconds) {
  system.RemoveLevel("hall");
  world.quest = "Find the lantern";
  system.UseHint();
  EXPECT_EQ("Find the lantern", world.Last().GetStr("text"));
  EXPECT_DOUBLE_EQ(6.0, world.Last().GetDouble("dur", 0));
}

// The bar fills in 120 s when the current player's stored game mode is 0 and
// in 210 s otherwise (also without a stored mode, or without preferences);
// the ready corner empties in a third of a second on a given hint and keeps
// full when nothing is found. Stepped by hand at 60 Hz.
TEST(HintIndicator, RechargeByGameMode) {
  for (const auto& mode : {std::make_pair(0, 120), std::make_pair(1, 210), std::make_pair(-1, 210),
                           std::make_pair(-2, 210)}) {
    TPlayerMode player(mode.first);
    THintTestWorld world;
    THintSystem system(&world);
    TButterflyIndicator& bar = *system.GetIndicator();
    const float width = bar.GetWidth();
    const int frames = mode.second * 60;
    for (int i = 0; i < frames - 2; ++i) system.Update(1 / 60.0f);
    EXPECT_FALSE(bar.IsFull()) << mode.first;
    EXPECT_FALSE(system.GetHintButton()->IsReady());
    int more = 0;
    while (!bar.IsFull()) {
      system.Update(1 / 60.0f);
      ++more;
    }
    EXPECT_LE(more, 3) << mode.first;
    EXPECT_TRUE(system.GetHintButton()->IsReady());
    EXPECT_FLOAT_EQ(width, bar.GetFill());
    EXPECT_FLOAT_EQ(1, bar.GetFillAlpha());
    bar.Drain();
    for (int i = 0; i < 21; ++i) system.Update(1 / 60.0f);
    EXPECT_TRUE(bar.IsFilling());
    EXPECT_FLOAT_EQ(0, bar.GetFill());
  }
}

TEST_F(Hints, ClickOnTheReadyCorner) {
  const LS50::TPoint inside{97, 54}, outside{300, 300};
  EXPECT_FALSE(system.OnMouseDown(inside));  // the bar starts empty
  while (!system.GetIndicator()->IsFull()) system.Update(1.0f);
  EXPECT_FALSE(system.OnMouseDown(outside));
  EXPECT_TRUE(world.posts.empty());
  // Nothing to give: the corner stays ready.
  vase->GetOwnHint()->mActive = false;
  box->GetOwnHint()->mActive = false;
  EXPECT_FALSE(system.OnMouseDown(inside));
  EXPECT_TRUE(system.GetIndicator()->IsFull());
  // A given hint empties the bar.
  box->GetOwnHint()->mActive = true;
  EXPECT_TRUE(system.OnMouseDown(inside));
  EXPECT_TRUE(system.GetIndicator()->IsDraining());
}

// The bar is asked before the button: its caption, then (when that found
// nothing) its fill. A hint given through the bar also stops the button's
// glow animation; one given through the button leaves it running.
TEST_F(Hints, ClicksOnTheBarAskBeforeTheButton) {
  const LS50::TPoint captionOnFill{100, 165}, button{97, 54};
  while (!system.GetHintButton()->IsAnimationShown()) system.Update(1.0f);
  vase->GetOwnHint()->mActive = false;
  box->GetOwnHint()->mActive = false;
  world.posts.clear();
  EXPECT_FALSE(system.OnMouseDown(captionOnFill));
  EXPECT_EQ(2u, world.posts.size());  // caption, then fill
  EXPECT_TRUE(system.GetIndicator()->IsFull());
  box->GetOwnHint()->mActive = true;
  EXPECT_TRUE(system.OnMouseDown(button));
  EXPECT_TRUE(system.GetHintButton()->IsAnimationShown());
  while (!system.GetIndicator()->IsFull()) system.Update(1.0f);
  for (int i = 0; i < 120; ++i) system.Update(1 / 60.0f);
  EXPECT_TRUE(system.OnMouseDown(captionOnFill));
  EXPECT_FALSE(system.GetHintButton()->IsAnimationShown());
  EXPECT_TRUE(system.GetIndicator()->IsDraining());
}

TEST_F(Hints, FlagsSurviveSaveAndLoad) {
  system.SetCurrentCard("vase", true);
  system.DisableCardHint("vase", "b");
  system.EnableHint("door", true);
  box->GetOwnHint()->mActive = false;
  box->mActive = true;
  system.SetActive(false);
  TiXmlElement gui("Gui");
  system.Save(&gui);

  THintTestWorld otherWorld;
  THintSystem restored(&otherWorld);
  auto* level = new THintLevels("hall");
  auto* vase2 = new THintCards("vase", false);
  for (const char* name : {"a", "b", "c"}) vase2->AddHint(Hint(name));
  vase2->SetOwnHint(Hint("vase", false));
  auto* box2 = new THintCards("box", false);
  box2->SetOwnHint(Hint("box"));
  level->AddCard(vase2);
  level->AddCard(box2);
  level->AddCustomHint(Hint("door", false));
  restored.GetDB()->AddLevel(level);
  restored.Load(gui.FirstChildElement("HintSystem"));

  EXPECT_FALSE(restored.IsActive());
  EXPECT_TRUE(vase2->bOpen);
  EXPECT_FALSE(vase2->mActive);
  EXPECT_TRUE(vase2->GetOwnHint()->mActive);
  EXPECT_TRUE(vase2->mHints[0]->mActive);
  EXPECT_FALSE(vase2->mHints[1]->mActive);
  EXPECT_TRUE(box2->mActive);
  EXPECT_FALSE(box2->GetOwnHint()->mActive);
  EXPECT_TRUE(level->mCustomHints[0]->mActive);
}

TEST_F(Hints, RemovingTheCurrentLevelLeavesNoHint) {
  system.RemoveLevel("hall");
  EXPECT_EQ(nullptr, system.GetDB()->GetCurrentLevel());
  EXPECT_EQ("-", Next());
  system.SetCurrentLevel("nowhere");
  EXPECT_EQ(nullptr, system.GetDB()->GetCurrentLevel());
}

}  // namespace

namespace {
// The sparks' geometry: the ellipse size from the target, the arrival of
// the first spark, the end of every orbit and a path without jumps.
TEST(HintSparks, RadiiAndTiming) {
  EXPECT_FLOAT_EQ(62.5f, THintSparkPaths::RadiiForSprite(100, 100).x);
  EXPECT_FLOAT_EQ(125.0f, THintSparkPaths::RadiiForSprite(1124, 100).x);
  std::srand(1500);
  const THintSparkPaths paths(1500, LS50::TVec2(600, 400), 50, 50, [] { return std::rand(); });
  EXPECT_EQ(1500u + 1300u, paths.Spark(0).t3);
  for (int i = 0; i < THintSparkPaths::kSparks; ++i) {
    const THintSpark& s = paths.Spark(i);
    EXPECT_GE(s.t4, 1500u + 4300u) << i;
    EXPECT_LE(s.t4, 1500u + 4800u) << i;
    EXPECT_EQ(i >= 8, s.fades) << i;
    EXPECT_LE(s.t1, s.t2);
    EXPECT_LE(s.t2, s.t3);
    // The path meets the ellipse where the orbit starts and ends.
    const LS50::TVec2 entry = paths.Position(i, s.t3), orbit = paths.OrbitPoint(i, 0);
    EXPECT_NEAR(orbit.x, entry.x, 0.01f) << i;
    EXPECT_NEAR(orbit.y, entry.y, 0.01f) << i;
    const LS50::TVec2 a = paths.Position(i, s.t4), b = paths.Position(i, s.t4 + 1);
    EXPECT_LT(std::fabs(a.x - b.x) + std::fabs(a.y - b.y), 5.0f) << i;
    const LS50::TVec2 orbiting = paths.Position(i, (s.t3 + s.t4) / 2);
    const float dx = (orbiting.x - 600) / 50, dy = (orbiting.y - 400) / 50;
    EXPECT_NEAR(1.0f, dx * dx + dy * dy, 0.01f) << i;
  }
  EXPECT_EQ(THintSparkPaths::kStartPoint, paths.Position(3, 1500));
}
}  // namespace

namespace {
TEST_F(Hints, ScriptChangesAndLoadingFollowTheirSearchOrder) {
  // Two hints named alike: only the first in search order changes.
  auto* twin = new THintCards("twin", false);
  twin->AddHint(Hint("a", false));
  system.GetDB()->GetCurrentLevel()->AddCard(twin);
  system.EnableHint("a", false);
  EXPECT_FALSE(vase->mHints[0]->mActive);
  system.EnableHint("a", true);
  EXPECT_TRUE(vase->mHints[0]->mActive);
  EXPECT_FALSE(twin->mHints[0]->mActive);
  // An unknown level keeps the current one.
  system.SetCurrentLevel("nowhere");
  EXPECT_EQ("hall", system.GetDB()->GetCurrentLevel()->mName);
  // A saved card without "OwnHintActive" turns its own hint off; missing
  // flags read as off; unknown names are ignored.
  TiXmlDocument document;
  document.Parse(
      "<HintSystem mActive='1'><HintDB><level name='hall'><cards><card name='box' bOpen='1'/>"
      "<card name='ghost' mActive='1'/></cards><customhints><hint name='desk_key'/></customhints></level>"
      "<level name='attic'/></HintDB></HintSystem>");
  system.Load(document.RootElement());
  EXPECT_TRUE(system.IsActive());
  EXPECT_FALSE(box->GetOwnHint()->mActive);
  EXPECT_TRUE(box->bOpen);
  EXPECT_FALSE(box->mActive);
  EXPECT_FALSE(system.GetDB()->GetCurrentLevel()->mCustomHints[1]->mActive);
  EXPECT_TRUE(vase->GetOwnHint()->mActive);  // no saved element: kept
}
}  // namespace

namespace {
// The button lights up when the bar is full, pulses in its range (higher
// while hovered) and goes dark on a given hint.
TEST_F(Hints, ButtonGlowFollowsTheCharge) {
  THintButton& glow = *system.GetHintButton();
  for (int i = 0; i < 119 * 60; ++i) system.Update(1 / 60.0f);
  EXPECT_FLOAT_EQ(0, glow.GetGlowAlpha());
  for (int i = 0; i < 2 * 60; ++i) system.Update(1 / 60.0f);
  EXPECT_TRUE(glow.IsPulsing());
  const LS50::TPoint over{97, 54}, away{400, 400};
  EXPECT_TRUE(system.OnMouseMove(over));
  EXPECT_FLOAT_EQ(0.9f, glow.GetUpperLimit());
  EXPECT_FLOAT_EQ(0.7f, glow.GetLowerLimit());
  for (int i = 0; i < 10 * 60; ++i) {
    system.Update(1 / 60.0f);
    EXPECT_GE(glow.GetGlowAlpha(), 0.5f);
    EXPECT_LE(glow.GetGlowAlpha(), 0.9f);
  }
  EXPECT_FALSE(system.OnMouseMove(away));
  EXPECT_FLOAT_EQ(0.7f, glow.GetUpperLimit());
  ASSERT_TRUE(system.OnMouseDown(over));
  for (int i = 0; i < 60; ++i) system.Update(1 / 60.0f);
  EXPECT_FLOAT_EQ(0, glow.GetGlowAlpha());
  EXPECT_FALSE(system.OnMouseMove(over));
}
}  // namespace

namespace {
std::vector<LS50::TSpritePtr> Children(const LS50::TSpritePtr& sprite) {
  std::vector<LS50::TSpritePtr> children;
  for (auto it = sprite->GetChildren().Begin(), end = sprite->GetChildren().End(); it != end; ++it)
    children.push_back(*it);
  return children;
}

// The hint corner is one sprite tree: the button's tree (picture, light,
// light animation) and then the bar's (fill, glowing path, caption, by
// layer) under the system's root, so that it moves as one; the fill shows
// only its filled width; a click is read where the corner stands now.
TEST_F(Hints, TheCornerIsOneTreeThatMovesAsOne) {
  const std::vector<LS50::TSpritePtr> parts = Children(system.GetSprite());
  ASSERT_EQ(2u, parts.size());
  EXPECT_EQ(system.GetHintButton()->GetSprite(), parts[0]);
  EXPECT_EQ(system.GetIndicator()->GetSprite(), parts[1]);
  std::vector<int> layers;
  for (const auto& sprite : Children(parts[0])) layers.push_back(sprite->GetLayer());
  EXPECT_EQ(std::vector<int>({0, 1, 2}), layers);
  layers.clear();
  for (const auto& sprite : Children(parts[1])) layers.push_back(sprite->GetLayer());
  EXPECT_EQ(std::vector<int>({0, 1, 3}), layers);
  const LS50::TSpritePtr fill = Children(parts[1])[0], path = Children(parts[1])[1];
  EXPECT_TRUE(Children(parts[1])[2]->IsKindOf(&LS50::TTextSprite::ClassId));
  EXPECT_EQ(-1, path->mSpec.blendMode);  // its parent's blend: mode 8 is none of the renderer's
  EXPECT_FALSE(system.GetHintButton()->IsAnimationShown());

  for (int i = 0; i < 60 * 60; ++i) system.Update(1 / 60.0f);
  const TButterflyIndicator& bar = *system.GetIndicator();
  EXPECT_EQ(int(bar.GetFill()), fill->mSpec.sourceRect[2]);
  EXPECT_NEAR(0.5f, fill->mSpec.alpha, 0.01f);
  while (!bar.IsFull()) system.Update(1 / 60.0f);
  system.Update(1 / 60.0f);
  EXPECT_EQ(int(bar.GetWidth()), fill->mSpec.sourceRect[2]);
  EXPECT_GT(path->mSpec.alpha, 0.0f);

  // The display slid down by 300: the button is where it is drawn now.
  system.GetSprite()->mSpec.matrix.SetPosition(LS50::TVec2(0, 300));
  EXPECT_FALSE(system.OnMouseDown(LS50::TPoint{97, 54}));
  EXPECT_TRUE(system.OnMouseDown(LS50::TPoint{97, 354}));
}
}  // namespace

namespace {
// Disabled hints still recharge the bar and light the button; a click then
// only says hints are off, and the corner stays ready and full.
TEST_F(Hints, DisabledHintsKeepTheCornerReady) {
  system.SetActive(false);
  for (int i = 0; i < 121 * 60; ++i) system.Update(1 / 60.0f);
  ASSERT_TRUE(system.GetHintButton()->IsReady());
  world.posts.clear();
  EXPECT_FALSE(system.OnMouseDown(LS50::TPoint{97, 54}));
  EXPECT_EQ(std::vector<std::string>({"HintsystemDisabled"}), world.Names());
  EXPECT_TRUE(system.GetHintButton()->IsReady());
  EXPECT_TRUE(system.GetIndicator()->IsFull());
}
}  // namespace
