// The rune cellar's field and ring of signs on a manual clock: stones that
// pair by index, picks refused while the flashlight is off, during a rise
// or on the first stone again, the pair states and positions written, the
// last pair ending the field, the witch's taunts never repeating; the ring
// built from the pair states, one destruction at a time (2 s flight, 1 s
// flash, 3 s re-spacing), the re-spacing rules, nothing left on the scene.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <lua.hpp>

#include "game/gamewindow_bed.h"
#include "scene/fx_sprite.h"
#include "render/particle_collection.h"
#include "scene/fx_scene.h"
#include "game/message_recorder.h"
#include "gui/gui.h"
#include "scene/chapter.h"
#include "base/lua_table_wrapper.h"
#include "puzzles/bg51_darkfield.h"
#include "puzzles/bg51_signs.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

const float kPi = 3.14159265f;

// A description file of the demo as the build copied it.
std::string DemoFile(const std::string& path) {
  std::ifstream in(std::string(QM_ASSETS_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

std::string CellarScene(const char* more = "") {
  std::string xml = std::string("<scene name='bg51'><pics>") + more;
  for (int k = 0; k < 18; ++k)
    xml += "<pic name='bg51.stone" + std::to_string(k) + ".pic' texture='stone.tex' x='" + std::to_string(100 + 50 * k) +
           "' y='500' layer='2'/>";
  return xml + "</pics></scene>";
}

tElement* CellarChapter() {
  static tElement element;
  element.mName = "ch";
  element.mType = "chapter";
  element.mLevels = {{"bg51", "ch/bg51.xml", true}};
  return &element;
}

struct TCellarBed : TGameBed {
  explicit TCellarBed(const std::vector<std::pair<std::string, std::string>>& files = {{"ch/bg51.xml", CellarScene()}})
      : TGameBed(files, CellarChapter()) {
    chapter = window->GetChapter();
    tasks = window->GetTaskManager();
  }
  template <class T>
  T* Launch(const char* type) {
    return static_cast<T*>(tasks->LaunchTaskWithParams(type, new TLuaTableWrapper, false));
  }
  bool Running(unsigned id) { return tasks->FindTask(id) != nullptr; }
  void Light(bool on) {
    TGui* gui = window->GetGui();
    gui->PickFonarik(true);
    if (on != gui->IsFonarikOn()) gui->FonarikOn();
    ASSERT_EQ(gui->IsFonarikOn(), on);
  }
  LS50::TPoint At(TBg51Darkfield* field, int stone) {
    const LS50::TVec2 c = field->StoneCentre(stone);
    return LS50::TPoint(int(c.x), int(c.y));
  }
  // A click on the stone, then the rise of its sign.
  void Pick(TBg51Darkfield* field, int stone) {
    field->OnMouseDown(At(field, stone));
    Run(1050);
  }
  str State(const str& key) { return chapter->GetGlobalState(key, "-"); }
  TChapter* chapter;
  TTaskManager* tasks;
};

TEST(RuneField, StonesNineApartArePairsAndEveryOtherPairShowsTwoSigns) {
  for (int a = 0; a < 18; ++a)
    for (int b = 0; b < 18; ++b) {
      EXPECT_EQ(TBg51Darkfield::IsPair(a, b), a % 9 == b % 9 && a != b) << a << "," << b;
      if (!TBg51Darkfield::IsPair(a, b) && a != b) {
        EXPECT_NE(TBg51Darkfield::SignOf(a) == TBg51Darkfield::SignOf(b), true) << a << "," << b;
      }
    }
}

TEST(RuneField, AFieldNotActiveEndsOnItsFirstFrame) {
  for (const char* state : {"", "stop", "Active"}) {
    TCellarBed bed;
    bed.chapter->SetGlobalState("bg51.darkfield.state", state);
    auto* field = bed.Launch<TBg51Darkfield>("Bg51Darkfield");
    const unsigned id = field->mTaskId;
    bed.Run(50);
    EXPECT_FALSE(bed.Running(id)) << "'" << state << "'";
  }
}

TEST(RuneField, PicksNeedTheLightAndARestingFieldAndPairsAreRecorded) {
  TCellarBed bed;
  bed.chapter->SetGlobalState("bg51.darkfield.state", "active");
  auto* field = bed.Launch<TBg51Darkfield>("Bg51Darkfield");
  bed.Run(20);
  // Flashlight off: nothing.
  bed.Light(false);
  field->OnMouseDown(bed.At(field, 0));
  EXPECT_EQ(field->GetState(), TBg51Darkfield::kIdle);
  bed.Light(true);
  // A point between stones picks nothing.
  EXPECT_EQ(field->HitStone(LS50::TPoint(0, 0)), -1);
  field->OnMouseDown(bed.At(field, 0));
  EXPECT_EQ(field->GetState(), TBg51Darkfield::kRising);
  field->OnMouseDown(bed.At(field, 9));  // during the rise: refused
  bed.Run(1050);
  EXPECT_EQ(field->GetState(), TBg51Darkfield::kWaiting);
  EXPECT_EQ(field->HitStone(bed.At(field, 0)), -1);  // the first pick again
  // A wrong pair fades.
  bed.Pick(field, 1);
  EXPECT_EQ(field->GetState(), TBg51Darkfield::kWrongPair);
  bed.Run(1050);
  EXPECT_EQ(field->GetState(), TBg51Darkfield::kIdle);
  EXPECT_EQ(bed.State("bg51.rune_0_destroyed.state"), "-");
  // A right pair: both stones gone, the pair and the signs' places stored.
  bed.Pick(field, 10);
  bed.Pick(field, 1);
  EXPECT_EQ(field->GetState(), TBg51Darkfield::kRightPair);
  EXPECT_EQ(bed.State("bg51.rune_1_destroyed.state"), "true");
  EXPECT_TRUE(field->IsDestroyed(1) && field->IsDestroyed(10));
  EXPECT_FALSE(bed.chapter->FindPicSprite("bg51.stone10.pic", str())->IsVisible());
  EXPECT_NEAR(bed.State("bg51.rune_1.x").ToFloat(), field->StoneCentre(10).x, 0.01f);
  EXPECT_NEAR(bed.State("bg51.rune_2.y").ToFloat(), field->StoneCentre(1).y - 50, 0.01f);
  bed.Run(1050);
  EXPECT_EQ(field->HitStone(bed.At(field, 1)), -1);  // a destroyed stone
}

TEST(RuneField, TheLastPairKillsTheWitchAndEndsTheField) {
  TCellarBed bed;
  bed.chapter->SetGlobalState("bg51.darkfield.state", "active");
  for (int k = 0; k < 8; ++k) bed.chapter->SetGlobalState(str::Printf("bg51.rune_%d_destroyed.state", k), "true");
  auto* field = bed.Launch<TBg51Darkfield>("Bg51Darkfield");
  const unsigned id = field->mTaskId;
  bed.Run(20);
  bed.Light(true);
  EXPECT_EQ(field->HitStone(bed.At(field, 3)), -1);
  bed.Pick(field, 17);
  bed.Pick(field, 8);
  bed.Run(1100);
  EXPECT_EQ(bed.State("bg51.witch_dead.state"), "true");
  EXPECT_EQ(bed.State("bg51.darkfield.state"), "stop");
  EXPECT_FALSE(bed.Running(id));
}

TEST(RuneField, TheWitchTauntsEveryTenToFifteenSecondsNeverTheSameTwice) {
  TCellarBed bed;
  bed.chapter->SetGlobalState("bg51.darkfield.state", "active");
  bed.Launch<TBg51Darkfield>("Bg51Darkfield");
  TMessageRecorder recorder(bed.manager);
  std::vector<str> taunts;
  auto take = [&] {
    for (const TPosted& p : recorder.Take())
      if (p.scriptName == "Overlay_Message" && p.params) taunts.push_back(p.params->GetStr("text"));
  };
  bed.Run(9900);
  take();
  EXPECT_TRUE(taunts.empty());
  for (int t = 0; t < 100000; t += 500) {
    bed.Run(500);
    take();
  }
  ASSERT_GE(taunts.size(), 7u);  // 100 s after the first at 10 s
  EXPECT_LE(taunts.size(), 11u);
  EXPECT_NE(taunts[0], "om.bg51.witch_taunt_1");
  for (size_t k = 1; k < taunts.size(); ++k) EXPECT_NE(taunts[k], taunts[k - 1]) << k;
}

// The rune cellar's effects are switched by the Lua boolean gActive, which
// their demo descriptions test: the dark field emits while the field runs
// and stops once the witch is dead; a trail waits switched off; the sign
// destroyer bursts once when its destroyers arrive.
TEST(RuneField, TheDemoEffectsAreSwitchedByALuaBoolean) {
  const char* const kParticles[] = {"images/particles/bg51_darkfield.lua", "images/particles/hint_spark_trace.lua",
                                    "images/particles/sign_destroyer.lua"};
  std::vector<std::pair<std::string, std::string>> files = {
      {"ch/bg51.xml", CellarScene("<pic name='bg51.darkfield.pic' type='particle' texture='bg51_darkfield.lua' "
                                  "x='0' y='0' layer='30'/>")}};
  for (const char* path : kParticles) {
    files.emplace_back(path, DemoFile(path));
    ASSERT_FALSE(files.back().second.empty()) << path;
  }
  TCellarBed bed(files);
  auto active = [](TFxSprite* effect) {
    lua_State* L = effect->GetSystem().GetScript()->GetState();
    lua_getglobal(L, "gActive");
    const int type = lua_type(L, -1);
    const bool on = lua_toboolean(L, -1);
    lua_pop(L, 1);
    return type == LUA_TBOOLEAN ? (on ? "true" : "false") : "not a boolean";
  };
  auto live = [](TFxSprite* effect, int ms) {
    for (int t = 0; t < ms; t += 50) effect->GetSystem().Update(50);
    return effect->GetSystem().GetParticles()->GetCount();
  };
  bed.chapter->SetGlobalState("bg51.darkfield.state", "active");
  for (int k = 0; k < 8; ++k) bed.chapter->SetGlobalState(str::Printf("bg51.rune_%d_destroyed.state", k), "true");
  auto* field = bed.Launch<TBg51Darkfield>("Bg51Darkfield");
  bed.Run(20);
  auto* dark = dynamic_cast<TFxSprite*>(
      bed.chapter->FindFxScene("bg51", str())->GetParticle("bg51.darkfield.pic").get());
  ASSERT_TRUE(dark);
  EXPECT_STREQ(active(dark), "true");
  EXPECT_GT(live(dark, 1000), 0);
  bed.Light(true);
  bed.Pick(field, 17);
  bed.Pick(field, 8);
  bed.Run(1100);
  EXPECT_STREQ(active(dark), "false");
  EXPECT_EQ(live(dark, 4000), 0);  // every mote has lived its three seconds

  TCellarBed ring(files);
  auto* signs = ring.Launch<TBg51Signs>("Bg51Signs");
  ring.Run(20);
  TFxSprite* trail = signs->GetTrail(0);
  TFxSprite* burst = signs->GetSignDestroyer();
  ASSERT_TRUE(trail && burst);
  EXPECT_STREQ(active(trail), "false");
  EXPECT_EQ(live(trail, 500), 0);
  ring.chapter->SetGlobalState("bg51.rune_3_destroyed.state", "true");
  ring.Run(100);
  EXPECT_STREQ(active(trail), "true");  // flying with its destroyer
  EXPECT_GT(live(trail, 100), 0);
  ring.Run(2000);
  EXPECT_STREQ(active(burst), "true");  // the destroyers arrived
  EXPECT_GT(live(burst, 50), 0);
  EXPECT_STREQ(active(burst), "false");  // one burst, switched off by itself
}

TEST(RuneRing, SignsOfFoundPairsAreGoneAtOnceAndAllFoundEndsAtOnce) {
  TCellarBed bed;
  bed.chapter->SetGlobalState("bg51.rune_0_destroyed.state", "true");
  bed.chapter->SetGlobalState("bg51.rune_4_destroyed.state", "true");
  auto* ring = bed.Launch<TBg51Signs>("Bg51Signs");
  EXPECT_EQ(ring->Remaining(), 7);
  EXPECT_EQ(ring->SignState(0), TBg51Signs::kGone);
  EXPECT_EQ(ring->SignState(1), TBg51Signs::kShown);
  EXPECT_FLOAT_EQ(ring->AngleOf(2), 2 * kPi / 7);  // list position 1
  bed.Run(100);
  EXPECT_FALSE(ring->IsBusy());

  TCellarBed all;
  for (int k = 0; k < 9; ++k) all.chapter->SetGlobalState(str::Printf("bg51.rune_%d_destroyed.state", k), "true");
  const size_t before = all.chapter->FindSceneRoot("bg51")->GetChildren().Size();
  auto* done = all.Launch<TBg51Signs>("Bg51Signs");
  const unsigned id = done->mTaskId;
  all.Run(50);
  EXPECT_FALSE(all.Running(id));
  // Signs, destroyers, trails and the destroyer effect leave with the task.
  EXPECT_EQ(all.chapter->FindSceneRoot("bg51")->GetChildren().Size(), before);
}

TEST(RuneRing, EachFoundPairTakesFlightFlashAndRespacingBeforeTheNext) {
  TCellarBed bed;
  bed.chapter->SetGlobalState("bg51.rune_1.x", "300");
  bed.chapter->SetGlobalState("bg51.rune_1.y", "400");
  auto* ring = bed.Launch<TBg51Signs>("Bg51Signs");
  bed.Run(20);
  bed.chapter->SetGlobalState("bg51.rune_5_destroyed.state", "true");
  bed.chapter->SetGlobalState("bg51.rune_2_destroyed.state", "true");
  bed.Run(30);
  EXPECT_TRUE(ring->IsBusy());
  // Sign 2 first (lowest index); its destroyers start at the first rune's place.
  EXPECT_NEAR(ring->DestroyerAt(0).x, 300, 2);
  EXPECT_NEAR(ring->DestroyerAt(4).x, 0, 2);  // the second place is missing: (0, 0)
  bed.Run(2000);
  EXPECT_EQ(ring->SignState(2), TBg51Signs::kFlashing);
  EXPECT_EQ(ring->SignState(5), TBg51Signs::kShown);
  bed.Run(1000);
  EXPECT_EQ(ring->SignState(2), TBg51Signs::kGone);
  EXPECT_EQ(ring->Remaining(), 8);
  bed.Run(2900);
  EXPECT_EQ(ring->SignState(5), TBg51Signs::kShown);  // still waiting for the re-spacing
  bed.Run(200);
  EXPECT_TRUE(ring->IsBusy());  // sign 5's flight has begun
  bed.Run(6100);
  EXPECT_EQ(ring->SignState(5), TBg51Signs::kGone);
  EXPECT_EQ(ring->Remaining(), 7);
}

TEST(RuneRing, RespacingSpreadsFourOrMoreAndNudgesTwoAndThree) {
  const float cur[8] = {0.1f, 0.9f, 2.0f, 3.0f, 4.0f, 5.0f, 5.5f, 6.0f};
  struct {
    int left, idx;
    float want[4];
    float time;
  } cases[] = {
      {4, 1, {0, kPi / 2, kPi, 3 * kPi / 2}, 0},
      // idx 1 of three: entry 1 back, entry (1 + 2) mod 3 = 0 forward, entry 2 stays.
      {3, 1, {0.1f + kPi / 6, 0.9f - kPi / 6, 2.0f}, 0},
      {2, 0, {0.1f - kPi / 6, 0.9f + kPi / 6}, 0},
      {1, 0, {0.1f}, 1},
  };
  for (const auto& c : cases) {
    float start[9], end[9], time = -1;
    TBg51Signs::Respace(c.left, c.idx, cur, start, end, &time);
    EXPECT_EQ(time, c.time) << c.left;
    for (int k = 0; k < c.left; ++k) {
      EXPECT_FLOAT_EQ(start[k], cur[k]) << c.left << " entry " << k;
      EXPECT_NEAR(end[k], c.want[k], 1e-5f) << c.left << " entry " << k;
    }
  }
}

}  // namespace
