// The shine cycle on a hand-stepped clock: the first shine 9 s after
// entering a scene, custom shines first and 10 s apart, nothing shown
// outside game mode 0, zoom views, and the saved flags.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>

#include "core/base/random.h"
#include "scene/hint_pick.h"
#include "scene/shine_db.h"
#include "scene/shine_item.h"
#include "gui/shine_system.h"
#include "hint_test_world.h"

using LS50::str;
using LS50::TVec2;

namespace {

// Drives the shine system against a fake world that records what would be shown as posts. Shine
// builds one shine and Hall a whole level from such shines, and each test hands a fresh level to
// the system's database before entering it, saving it or loading into it. UntilPost then steps
// time until a new post arrives, and the tests read the newest post for its name, place and
// parent. The last two tests look at the stored flags and delays instead of posts.
TShineItem* Shine(const char* name, TVec2 at, const char* zoom = "", bool active = true) {
  auto* shine = new TShineItem;
  shine->Init(active, name);
  shine->SetPosition(at);
  shine->SetZoom(zoom);
  return shine;
}

// The order of the custom shines matters: later tests reach them by index, with lamp at 0, the
// inactive one at 1 and clock at 2. The card starts closed, so an open card after loading can only
// come from the saved data.
TShineLevels* Hall() {
  auto* level = new TShineLevels("hall");
  auto* card = new TShineCards("vase", false);
  card->SetOwnShine(Shine("vase", TVec2(300, 300)));
  card->AddShine(Shine("rose", TVec2(1, 2)));
  level->AddCard(card);
  level->AddCustomShine(Shine("lamp", TVec2(12.7f, 30.2f)));
  level->AddCustomShine(Shine("off", TVec2(0, 0), "", false));
  level->AddCustomShine(Shine("clock", TVec2(50, 60)));
  level->AddCustomShine(Shine("key", TVec2(5, 6), "desk"));
  return level;
}

// Steps the system at 60 Hz until it posts or the time runs out; the
// seconds it took.
float UntilPost(TShineSystem& system, THintTestWorld& world, float limit) {
  // The step that posts is counted in the result. If nothing is posted the result is about the
  // limit, with no other sign of a timeout.
  const size_t before = world.posts.size();
  float t = 0;
  while (t < limit && world.posts.size() == before) {
    system.Update(1 / 60.0f);
    t += 1 / 60.0f;
  }
  return t;
}

TEST(ShineSystem, EnteringGivesCustomShinesFirstTheFirstAfterNineSeconds) {
  // Until a level is entered its custom cursor stands at the list's end.
  std::unique_ptr<TShineLevels> fresh(Hall());
  EXPECT_EQ(nullptr, fresh->NextCustomShine());
  THintTestWorld world;
  TShineSystem system(&world, 0);
  system.GetDB()->AddLevel(Hall());
  system.SetCurrentLevel("hall");
  EXPECT_NEAR(9.0f, UntilPost(system, world, 30), 0.05f);
  // Read before the next UntilPost call, since that adds a newer post.
  TLuaTableWrapper& first = world.Last();
  EXPECT_EQ("ShineItem_lamp", first.GetStr("shine_id"));
  EXPECT_EQ("hall", first.GetStr("scene_level"));
  EXPECT_EQ("scene", first.GetStr("parent_name"));
  // The place is posted as whole numbers with the fraction cut off: 12.7 gives 12, where rounding
  // would give 13.
  EXPECT_EQ(TLuaTableWrapper::kInt, first.FindChild("x")->GetKind());
  EXPECT_EQ(12, first.GetInt("x", 0));
  EXPECT_EQ(30, first.GetInt("y", 0));
  // The inactive shine between lamp and clock is passed over without costing an interval of its
  // own.
  EXPECT_NEAR(10.0f, UntilPost(system, world, 30), 0.05f);
  EXPECT_EQ("ShineItem_clock", world.Last().GetStr("shine_id"));
  // The view's shine is chosen but a shine of a closed view sparkles at its
  // click zone, on the display.
  THintZoomInfo desk;
  desk.found = true;
  desk.hasClickZone = true;
  desk.zoneCentre = TVec2(400, 500);
  // Must be known before the key's turn comes: the expected x is then the zone centre's 400, not
  // the shine's own 5.
  world.zooms["desk"] = desk;
  UntilPost(system, world, 30);
  EXPECT_EQ("ShineItem_key", world.Last().GetStr("shine_id"));
  EXPECT_EQ("gui", world.Last().GetStr("parent_name"));
  EXPECT_EQ(400, world.Last().GetInt("x", 0));
  // Then the first collected shine, not a random one.
  UntilPost(system, world, 30);
  EXPECT_EQ("ShineItem_vase", world.Last().GetStr("shine_id"));
}

TEST(ShineSystem, OtherGameModesNeverShowShines) {
  for (int mode : {1, -1}) {
    THintTestWorld world;
    TShineSystem system(&world, mode);
    system.GetDB()->AddLevel(Hall());
    system.SetCurrentLevel("hall");
    system.SetActive(true);
    // 3600 steps make 60 s, well past the 9 s after which mode 0 shows its first shine.
    for (int i = 0; i < 60 * 60; ++i) system.Update(1 / 60.0f);
    EXPECT_TRUE(world.posts.empty()) << mode;
    EXPECT_FALSE(system.IsActive());
  }
}

TEST(ShineSystem, RegularShinesNeverRepeatAndNothingActivePostsNothing) {
  LS50::TRandom random;
  random.Seed(3);
  // The source holds a reference to the local generator, so it is reset below before the generator
  // goes out of scope.
  SetHintRandomSource([&random] { return random.GetUInt(); });
  THintTestWorld world;
  TShineSystem system(&world, 0);
  system.GetDB()->AddLevel(Hall());
  system.SetCurrentLevel("hall");
  for (int i = 0; i < 4; ++i) UntilPost(system, world, 30);
  str last = world.Last().GetStr("shine_id");
  for (int i = 0; i < 10; ++i) {
    UntilPost(system, world, 30);
    // This also catches a timeout, as the newest post would then still be the previous one.
    EXPECT_NE(last, world.Last().GetStr("shine_id"));
    last = world.Last().GetStr("shine_id");
  }
  SetHintRandomSource(nullptr);

  THintTestWorld quiet;
  TShineSystem empty(&quiet, 0);
  auto* level = new TShineLevels("cellar");
  level->AddCustomShine(Shine("off", TVec2(0, 0), "", false));
  empty.GetDB()->AddLevel(level);
  empty.SetCurrentLevel("cellar");
  for (int i = 0; i < 60 * 60; ++i) empty.Update(1 / 60.0f);
  EXPECT_TRUE(quiet.posts.empty());
  EXPECT_EQ(nullptr, empty.GetCurrentShine());
}

TEST(ShineSystem, FlagsSurviveSaveAndLoad) {
  THintTestWorld world;
  TShineSystem system(&world, 0);
  system.GetDB()->AddLevel(Hall());
  system.SetCurrentCard("vase", true);
  system.DisableCardShine("vase", "rose");
  system.EnableShine("off", true);
  // Differs from the 10 that an untouched shine has, so the loaded value can't be mistaken for the
  // default.
  system.GetDB()->mLevels[0]->mCards[0]->mShines[0]->mDelayTime = 4.5f;
  TiXmlElement gui("Gui");
  system.Save(&gui);

  TShineSystem restored(&world, 0);
  // The level has to exist before Load, which updates shines already in the database.
  restored.GetDB()->AddLevel(Hall());
  restored.Load(gui.FirstChildElement("ShineSystem"));
  TShineLevels* level = restored.GetDB()->mLevels[0];
  EXPECT_TRUE(restored.IsActive());
  EXPECT_TRUE(level->mCards[0]->bOpen);
  EXPECT_FALSE(level->mCards[0]->mShines[0]->mActive);
  EXPECT_FLOAT_EQ(4.5f, level->mCards[0]->mShines[0]->mDelayTime);
  EXPECT_TRUE(level->mCustomShines[1]->mActive);
  restored.RemoveLevel("hall");
  // One step longer than any wait, taken with the level gone; it only has to return.
  restored.Update(30);
}

// Only the database's "level" elements update levels; another element that
// carries a level's name is not one.
TEST(ShineSystem, LoadReadsOnlyLevelElements) {
  THintTestWorld world;
  TShineSystem system(&world, 0);
  system.GetDB()->AddLevel(Hall());
  TiXmlDocument doc;
  doc.Parse(
      "<ShineSystem mActive=\"1\"><ShineDB>"
      "<stage name=\"hall\"><customshines><shine name=\"lamp\" mActive=\"0\" mDelayTime=\"1\"/></customshines></stage>"
      "<level name=\"hall\"><customshines><shine name=\"clock\" mActive=\"0\" mDelayTime=\"2\"/></customshines></level>"
      "</ShineDB></ShineSystem>");
  system.Load(doc.FirstChildElement("ShineSystem"));
  const TShineLevels* level = system.GetDB()->mLevels[0];
  // Had the "stage" element been read, lamp would be inactive with a delay of 1.
  EXPECT_TRUE(level->mCustomShines[0]->mActive);
  EXPECT_FLOAT_EQ(10.0f, level->mCustomShines[0]->mDelayTime);
  EXPECT_FALSE(level->mCustomShines[2]->mActive);
  EXPECT_FLOAT_EQ(2.0f, level->mCustomShines[2]->mDelayTime);
}

}  // namespace
