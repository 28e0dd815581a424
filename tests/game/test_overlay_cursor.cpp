// The game's overlay cursor on a headless window manager: shapes by name,
// the pointer moves it takes, the misclick penalty, tooltip fades and
// placement, the item in hand with its flight back, and click zones.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "base/settings.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "core/script/script.h"
#include "gui/inventory.h"
#include "scene/click_zone.h"
#include "scene/scene.h"
#include "render/sprite.h"
#include "ui/window.h"
#include "ui/window_manager.h"
#include "message_recorder.h"

using LS50::TPoint;

namespace {

// Stands in for the bag in the flight test. Each SetInHand call is kept as the name plus "+" or
// "-", so the test can check the order of the calls as well as their number.
class TFakeInventory : public TInventory {
 public:
  // One fixed position for every item keeps the flight's length the same in each run. The 96
  // pixels in the item test depend on it.
  LS50::TVec3 GetItemPosition(const LS50::str&) override { return LS50::TVec3(100, 0, 1); }
  void SetInHand(const LS50::str& name, bool on) override { calls.push_back(std::string(name.c_str()) + (on ? "+" : "-")); }
  void OpenBag(bool) override { ++bagOpened; }
  std::vector<std::string> calls;
  int bagOpened = 0;
};

// Offered every delivered message.
class TRecorder : public LS50::TWindow {
 public:
  bool OnMessage(LS50::TMessage* m) override {
    // Game window messages are kept as command and first parameter joined by a colon, so
    // "MouseLeave" for "door" reads "MouseLeave:door". Other kinds leave no trace, yet the answer
    // is true for them too.
    if (auto* g = MessageCast<TGamewindowMessage>(m))
      seen.push_back(std::string(g->mCommand.c_str()) + ":" + g->mParam1.c_str());
    return true;
  }
  std::vector<std::string> seen;
};

// The cursor is a singleton, so the fixture creates and destroys it around each test; otherwise
// misclicks, tooltips and held items would leak from one test into the next.
class CursorTest : public testing::Test {
 protected:
  void SetUp() override {
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str(QM_ASSETS_DIR));
    LS50::TFile::BuildResourceMap();
    // The working directory belongs to the whole process, so it is remembered here and restored in
    // TearDown, which also frees the buffer that getcwd allocates.
    mOldFolder = getcwd(nullptr, 0);
    // A failure here leaves SetUp before the manager and the cursor exist. googletest then skips
    // the test body but still runs TearDown, where deleting the null manager does nothing.
    ASSERT_EQ(0, chdir(QM_ASSETS_DIR));
    manager = new LS50::TWindowManager;
    cursor = OverlayCursor::Instance();
  }
  void TearDown() override {
    // The cursor goes before the window manager, the reverse of SetUp. The check uses GetExisting
    // because Instance would create a new cursor.
    OverlayCursor::Destroy();
    EXPECT_EQ(nullptr, OverlayCursor::GetExisting());
    delete manager;
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str("assets"));
    if (mOldFolder && chdir(mOldFolder) != 0) ADD_FAILURE();
    free(mOldFolder);
  }
  // Events go straight to the cursor and not through the manager, so no window or click zone sees
  // them unless a test calls it itself.
  void Event(uint32_t type, int x, int y) { cursor->OnEvent(LS50::MakeTEvent(type, 0, TPoint(x, y), 0)); }
  void Ticks(int count, float dt = 0.013f) {
    for (int i = 0; i < count; ++i) cursor->Tick(dt);
  }
  LS50::TWindowManager* manager = nullptr;
  OverlayCursor* cursor = nullptr;
  char* mOldFolder = nullptr;
};

TEST_F(CursorTest, ShapesByNameWithSoftAndHardChanges) {
  EXPECT_EQ(0, cursor->GetKind());
  EXPECT_TRUE(cursor->GetKindSprite(0)->IsVisible());
  cursor->SetCursor("cur_magnify", false, true);
  EXPECT_EQ(4, cursor->GetKind());
  EXPECT_TRUE(cursor->IsKindKept());
  // A hard change needs no tick: the old sprite is hidden at once and exactly one shape is
  // visible.
  for (int k = 0; k < OverlayCursor::kKindCount; ++k) EXPECT_EQ(k == 4, cursor->GetKindSprite(k)->IsVisible()) << k;
  // The same kind again changes nothing, not even the idle motion's phase.
  Ticks(5);
  // The matrix is copied after five ticks so that the idle motion is under way; a restart of the
  // motion by the next call would then show as a difference.
  const LS50::TMat3 before = cursor->GetKindSprite(4)->mSpec.matrix;
  cursor->SetCursor("cur_magnify", true, true);
  EXPECT_TRUE(before == cursor->GetKindSprite(4)->mSpec.matrix);
  // Unknown names give the normal pointer; a soft change cross-fades.
  cursor->SetCursor("no such cursor", true, false);
  EXPECT_EQ(0, cursor->GetKind());
  // During a soft change the old shape stays visible beside the new one. Ten ticks of 0.013 s,
  // 0.13 s in all, are enough to finish the cross-fade.
  EXPECT_TRUE(cursor->GetKindSprite(4)->IsVisible());
  Ticks(10);
  EXPECT_FALSE(cursor->GetKindSprite(4)->IsVisible());
  EXPECT_FLOAT_EQ(1, cursor->GetKindSprite(0)->mSpec.alpha);
  // While changes are off nothing changes, the kept flag neither.
  cursor->SetCursorEnabled(false);
  cursor->SetCursor("cur_aim", false, true);
  EXPECT_EQ(0, cursor->GetKind());
  EXPECT_FALSE(cursor->IsKindKept());
  cursor->SetCursorEnabled(true);
  // Events reset an unkept kind to the normal pointer.
  cursor->SetCursor("cur_puzzle", false, false);
  Event(LS50::kEventLeftMouseDown, 10, 10);
  EXPECT_EQ(0, cursor->GetKind());
}

TEST_F(CursorTest, PointerMovesTakeThePosition) {
  Event(LS50::kEventMouseMove, 100, 120);
  EXPECT_EQ(100, cursor->GetX());
  EXPECT_EQ(120, cursor->GetY());
  // Without a penalty the screen's edge values are taken as they come; the next test shows the
  // same 0 turned into 5 while punished.
  Event(LS50::kEventMouseMove, 0, 767);
  EXPECT_EQ(0, cursor->GetX());
  EXPECT_EQ(767, cursor->GetY());
}

TEST_F(CursorTest, NineQuickMisclicksPunishAndClampThePointer) {
  Event(LS50::kEventMouseMove, 500, 500);
  // Eight is one below the limit. The ninth misclick starts the penalty, sets the count back to 0
  // and shows the soft cursor sprite.
  cursor->AddMisclicks(8);
  EXPECT_FALSE(cursor->IsPunished());
  cursor->AddMisclicks(1);
  EXPECT_TRUE(cursor->IsPunished());
  EXPECT_EQ(0, cursor->mMisclickCount);
  EXPECT_TRUE(cursor->GetSoftCursorSprite()->IsVisible());
  // Punished: no counting, and the pointer stays inside the frame.
  cursor->AddMisclicks(3);
  EXPECT_EQ(0, cursor->mMisclickCount);
  // Each row is a position and the one expected from it. The axes are clamped separately, x to
  // 5..1019 and y to 5..763, so (300, 2) keeps its x and becomes (300, 5).
  const struct {
    int x, y, ex, ey;
  } moves[] = {{0, 0, 5, 5}, {1023, 767, 1019, 763}, {1018, 762, 1018, 762}, {300, 2, 300, 5}};
  for (const auto& m : moves) {
    Event(LS50::kEventMouseMove, m.x, m.y);
    EXPECT_EQ(m.ex, cursor->GetX());
    EXPECT_EQ(m.ey, cursor->GetY());
  }
  // Four seconds later it is over.
  Ticks(4, 1.01f);
  EXPECT_FALSE(cursor->IsPunished());
  EXPECT_FALSE(cursor->GetSoftCursorSprite()->IsVisible());
}

// The player's game mode decides whether nine misclicks punish; the tip
// that explains the penalty comes with the first one only.
TEST_F(CursorTest, PenaltyFollowsTheGameModeAndTipsOnlyTheFirstTime) {
  // mkdtemp writes the final name over the X's, so this must be a writable array and not a pointer
  // to a literal.
  char pattern[] = "/tmp/qmcursorXXXXXX";
  const std::string root = mkdtemp(pattern);
  LS50::TFile::SetFileFolders(LS50::str(root.c_str()), LS50::str(root.c_str()), LS50::str(root.c_str()));
  LS50::TPlatform::GetSettingsMap().clear();
  LS50::TPlatform::SetSetting("encryptionkey", "HollowLntrnQ");
  TSettings::Create();
  {
    // The prefs pointer is borrowed from TSettings, so it is used only within this block, which
    // ends before TSettings::Destroy.
    LS50::TPrefsDB* prefs = TSettings::Instance()->GetPrefs();
    const int user = prefs->AddUser(false);
    // The current user is a global entry, while the game mode and the two flags are stored under
    // that user's id.
    prefs->SetInt("curuser", user, LS50::TPrefsDB::kGlobal, true);
    prefs->SetInt("gamemode", 0, user, true);
    prefs->SetStr("punished", "no", user, true);
    prefs->SetStr("isgamefinished", "no", user, true);
    TMessageRecorder recorder(manager);
    cursor->AddMisclicks(9);
    EXPECT_FALSE(cursor->IsPunished());
    // The count returns to 0 even when no penalty follows, so clicks made in this mode do not
    // carry over and punish the first misclick after the mode changes.
    EXPECT_EQ(0, cursor->mMisclickCount);
    EXPECT_TRUE(recorder.Take().empty());
    EXPECT_EQ(LS50::str("no"), prefs->GetStr("punished", "", user));

    prefs->SetInt("gamemode", 1, user, true);
    cursor->AddMisclicks(9);
    EXPECT_TRUE(cursor->IsPunished());
    // Take hands over the posted messages and empties the recorder, so the check after the second
    // penalty sees only what that penalty posted.
    std::vector<TPosted> posted = recorder.Take();
    ASSERT_EQ(1u, posted.size());
    EXPECT_EQ(LS50::str("PopUpTutorial2"), posted[0].scriptName);
    ASSERT_TRUE(posted[0].params);
    EXPECT_EQ(LS50::str("chapter0_level0_scene0_pop_up_message_8"), posted[0].params->GetStr("text"));
    EXPECT_EQ(LS50::str("yes"), prefs->GetStr("punished", "", user));

    // The penalty has to run out first, because misclicks made during it are not counted.
    Ticks(4, 1.01f);
    ASSERT_FALSE(cursor->IsPunished());
    cursor->AddMisclicks(9);
    EXPECT_TRUE(cursor->IsPunished());
    EXPECT_TRUE(recorder.Take().empty());
  }
  TSettings::Destroy();
  LS50::TPlatform::GetSettingsMap().clear();
  std::error_code ignored;
  std::filesystem::remove_all(root, ignored);
}

TEST_F(CursorTest, MisclicksDecayOneEveryThreeSeconds) {
  cursor->AddMisclicks(5);
  // The decay timer starts again after each drop. The first 3.0 s take 5 to 4; two ticks of 1.4 s
  // give only 2.8 s, and the next 0.3 s bring it to 3.1 s and the count to 3.
  Ticks(1, 3.0f);
  EXPECT_EQ(4, cursor->mMisclickCount);
  Ticks(2, 1.4f);
  EXPECT_EQ(4, cursor->mMisclickCount);
  Ticks(1, 0.3f);
  EXPECT_EQ(3, cursor->mMisclickCount);
}

TEST_F(CursorTest, ASecondTooltipFadesTheFirstOutThenInAfterTheDelay) {
  cursor->ShowCursorText("door", false);
  EXPECT_TRUE(cursor->IsTooltipActive());
  Ticks(1, 0.1f);  // fades out the empty text, takes the new one
  EXPECT_EQ("door", cursor->GetTooltipText());
  Ticks(1, 0.3f);
  EXPECT_FLOAT_EQ(0, cursor->GetTooltipAlpha());  // still waiting
  Ticks(1, 0.3f);  // the delay is full
  Ticks(1, 0.1f);
  // Text fades at 4 per second, so one tick of 0.1 s gives 0.4. The tick that filled the delay
  // added nothing, and three more ticks would reach 1.6 but stop at 1.
  EXPECT_NEAR(0.4f, cursor->GetTooltipAlpha(), 1e-5f);
  Ticks(3, 0.1f);
  EXPECT_FLOAT_EQ(1, cursor->GetTooltipAlpha());
  cursor->ShowCursorText("chest", false);
  EXPECT_EQ("chest", cursor->GetPendingTooltipText());
  // At the same rate two ticks bring the old text from 1 down to 0.2, so "door" is still shown.
  // The third tick passes zero and swaps in the pending text.
  Ticks(2, 0.1f);
  EXPECT_EQ("door", cursor->GetTooltipText());
  Ticks(1, 0.1f);
  EXPECT_EQ("chest", cursor->GetTooltipText());
  // Hiding another text does nothing; hiding the shown one fades it out.
  cursor->HideCursorText("lamp");
  // Ten ticks also cover the delay and fade-in of "chest", so an alpha of 1 shows both that it
  // came up and that the call for "lamp" did not touch it.
  Ticks(10, 0.1f);
  EXPECT_FLOAT_EQ(1, cursor->GetTooltipAlpha());
  cursor->HideCursorText("chest");
  Ticks(3, 0.1f);
  EXPECT_FALSE(cursor->IsTooltipActive());
}

// The text here is 100 wide. At x = 891 it ends at 891 + 32 + 100 = 1023 and stays on the right;
// at 892 it would reach 1024 and goes to the left. Flag 2 goes with the left side only, as the row
// (100, 740) shows.
TEST(CursorTooltip, PlacementKeepsTheTextOnScreen) {
  const struct {
    int x, y, dx, dy, flags;
  } cases[] = {{100, 100, 32, 32, 0},     {1000, 100, -200, 32, 2}, {1000, 740, -200, -32, 2},
               {100, 740, 32, -32, 0},    {891, 100, 32, 32, 0},    {892, 100, -200, 32, 2}};
  for (const auto& c : cases) {
    // The outputs start uninitialised, so TooltipPlacement has to write all three in every case.
    int dx, dy, flags;
    OverlayCursor::TooltipPlacement(c.x, c.y, 100, 20, &dx, &dy, &flags);
    EXPECT_EQ(c.dx, dx) << c.x << "," << c.y;
    EXPECT_EQ(c.dy, dy) << c.x << "," << c.y;
    EXPECT_EQ(c.flags, flags) << c.x << "," << c.y;
  }
}

TEST_F(CursorTest, ItemInHandFliesBackToTheInventory) {
  TFakeInventory inventory;
  cursor->mInventory = &inventory;
  // CheckItemInHand compares names, so an empty name matches an empty hand.
  EXPECT_TRUE(cursor->CheckItemInHand(""));
  EXPECT_EQ("", cursor->GetItemInHand());
  // The height equals that of the flight's end, which makes the path purely horizontal and its
  // length easy to work out.
  Event(LS50::kEventMouseMove, 400, 652);
  LS50::TSpritePtr item = LS50::TSprite::Create(0, LS50::TTexturePtr());
  cursor->SetItemInHand("key", item);
  EXPECT_TRUE(cursor->IsItemInHand());
  EXPECT_EQ("key", cursor->GetItemInHand());
  EXPECT_EQ(OverlayCursor::kKindTake, cursor->GetKind());
  EXPECT_EQ(1, cursor->GetHandSprite()->GetChildren().Size());
  // Shapes do not change while an item is held.
  cursor->SetCursor("cur_aim", false, false);
  EXPECT_EQ(OverlayCursor::kKindTake, cursor->GetKind());
  cursor->MoveItemToInventory();
  EXPECT_TRUE(cursor->IsItemFlying());
  EXPECT_FALSE(cursor->IsItemInHand());
  EXPECT_TRUE(cursor->CheckItemInHand("key"));  // the name stays during the flight
  EXPECT_TRUE(inventory.mBusy);
  EXPECT_EQ(1, inventory.bagOpened);
  // A new item is refused while one flies.
  cursor->SetItemInHand("lamp", item);
  EXPECT_FALSE(cursor->IsItemInHand());
  // From (400, 652) to (304, 652): 96 pixels at 1000 per second.
  Ticks(1, 0.05f);
  // The flight needs 0.096 s. The first tick covers 50 pixels and leaves 46; the second could
  // cover 50 more, so it lands.
  EXPECT_TRUE(cursor->IsItemFlying());
  Ticks(1, 0.05f);
  EXPECT_FALSE(cursor->IsItemFlying());
  EXPECT_FALSE(inventory.mBusy);
  EXPECT_TRUE(cursor->CheckItemInHand(""));
  // One "+" and one "-" for the key, in that order; the refused lamp left no call behind.
  EXPECT_EQ((std::vector<std::string>{"key+", "key-"}), inventory.calls);
  // The inventory is a local and dies before TearDown destroys the cursor, so the borrowed pointer
  // is cleared here.
  cursor->mInventory = nullptr;
}

TEST_F(CursorTest, ClearHandOnReleaseDropsTheItemOnTheNextTick) {
  LS50::TSpritePtr item = LS50::TSprite::Create(0, LS50::TTexturePtr());
  cursor->SetItemInHand("key", item);
  cursor->SetClearHandOnRelease(true);
  Event(LS50::kEventLeftMouseUp, 5, 5);
  // The release only marks the drop and Tick carries it out, so the item can still be found right
  // after the event.
  EXPECT_TRUE(cursor->IsItemInHand());
  Ticks(1);
  EXPECT_FALSE(cursor->IsItemInHand());
  EXPECT_EQ(0, cursor->GetKind());
  EXPECT_EQ(0, cursor->GetHandSprite()->GetChildren().Size());
  // Turning the flag off cancels a drop that is due.
  cursor->SetItemInHand("key", item);
  cursor->SetClearHandOnRelease(true);
  Event(LS50::kEventLeftMouseUp, 5, 5);
  cursor->SetClearHandOnRelease(false);
  Ticks(1);
  EXPECT_TRUE(cursor->IsItemInHand());
}

TEST_F(CursorTest, ClickZonesSetTheShapeAndAreLeftWhenThePointerGoes) {
  auto* recorder = new TRecorder;
  manager->SetFocus(recorder);
  {
    TClickZone zone(true, "door", "rect", {}, 100, 100, 200, 200, false, false);
    zone.mCursor = "cur_move";
    zone.mCursorText = "Door";
    Event(LS50::kEventMouseMove, 150, 150);
    // The zone is given to the cursor directly and not through its own OnMouseMove, so no
    // "MouseEnter" appears in the recorded list below.
    cursor->SetClickZone(&zone);
    EXPECT_EQ(2, cursor->GetKind());
    EXPECT_EQ("Door", cursor->GetPendingTooltipText());
    // Events inside keep the zone's shape.
    Event(LS50::kEventLeftMouseDown, 150, 150);
    EXPECT_EQ(2, cursor->GetKind());
    // The first tested move outside leaves the zone with its message.
    Event(LS50::kEventMouseMove, 300, 300);
    // Not every move is tested against the zone, hence the second one; the test leaves open which
    // of the two leaves it.
    Event(LS50::kEventMouseMove, 310, 300);
    EXPECT_EQ(nullptr, cursor->GetClickZone());
    manager->DeliverMessages();
    EXPECT_EQ((std::vector<std::string>{"MouseLeave:door"}), recorder->seen);
    EXPECT_FALSE(cursor->ForgetClickZone());
    // Switched off under a pointer that does not move (a click that starts
    // a comic), the zone goes at once, and its tooltip with it.
    Event(LS50::kEventMouseMove, 150, 150);
    cursor->SetClickZone(&zone);
    zone.SetActive(false);
    EXPECT_EQ(nullptr, cursor->GetClickZone());
    EXPECT_EQ(0, cursor->GetKind());
    EXPECT_EQ("", cursor->GetPendingTooltipText());
    zone.SetActive(true);
    // The cursor takes the zone once more so that the destructor at the end of this block has a
    // hold to release.
    cursor->SetClickZone(&zone);
  }
  // The zone's destructor left the cursor.
  EXPECT_EQ(nullptr, cursor->GetClickZone());
  // The test owns the recorder, so the manager's focus is taken off it before it is deleted.
  manager->SetFocus(nullptr);
  delete recorder;
}

TEST_F(CursorTest, AZoneSwitchedOffWhileHoveredLeavesAndIsEnteredAgainWhenBackOn) {
  auto* recorder = new TRecorder;
  manager->SetFocus(recorder);
  {
    TClickZone zone(true, "door", "rect", {}, 100, 100, 200, 200, false, false);
    zone.mCursor = "cur_move";
    Event(LS50::kEventMouseMove, 150, 150);
    EXPECT_TRUE(zone.OnMouseMove(TPoint(150, 150)));
    EXPECT_EQ(&zone, cursor->GetClickZone());
    zone.SetActive(false);
    EXPECT_EQ(nullptr, cursor->GetClickZone());
    // The hover flag has to fall with the zone; if it stayed set, the next move would not count as
    // an entry and the second "MouseEnter" would be lacking.
    EXPECT_FALSE(zone.bHovered);
    zone.SetActive(true);
    EXPECT_TRUE(zone.OnMouseMove(TPoint(151, 150)));
    EXPECT_EQ(&zone, cursor->GetClickZone());
    EXPECT_EQ(2, cursor->GetKind());
    manager->DeliverMessages();
    EXPECT_EQ((std::vector<std::string>{"MouseEnter:door", "MouseLeave:door", "MouseEnter:door"}), recorder->seen);
  }
  manager->SetFocus(nullptr);
  delete recorder;
}

TEST_F(CursorTest, ScriptsReachTheItemInHand) {
  LS50::TScript script;
  RegisterCursorFunctions(&script);
  LS50::TSpritePtr item = LS50::TSprite::Create(0, LS50::TTexturePtr());
  cursor->SetItemInHand("key", item);
  // Lua cannot join booleans with "..", hence the tostring calls. The brackets in the second
  // script make an empty name visible.
  script.DoLuaString("held = tostring(IsItemInHand()) .. ' ' .. GetItemInHand() .. ' ' .. tostring(CheckItemInHand('key'))");
  EXPECT_EQ("true key true", script.GetGlobalString("held"));
  script.DoLuaString("ClearHand() held = tostring(IsItemInHand()) .. ' [' .. GetItemInHand() .. ']'");
  EXPECT_EQ("false []", script.GetGlobalString("held"));
}

TEST_F(CursorTest, AnItemInHandUsesZonesAndIsDroppedOnAZoneOnce) {
  auto* recorder = new TRecorder;
  manager->SetFocus(recorder);
  {
    TScene scene(nullptr);
    // The scene takes over the new zone: the test does not delete it, and the cursor has let go of
    // it once the scene is gone.
    scene.AddClickZone(new TClickZone(true, "door", "rect", {}, 100, 100, 200, 200, false, false));
    TClickZone* zone = scene.GetClickZones()[0];
    // Hover: the cursor takes the zone and one "MouseEnter" is posted.
    EXPECT_TRUE(scene.OnMouseMove(TPoint(150, 150)));
    EXPECT_TRUE(scene.OnMouseMove(TPoint(151, 150)));
    EXPECT_EQ(zone, cursor->GetClickZone());
    cursor->SetItemInHand("key", LS50::TSprite::Create(0, LS50::TTexturePtr()));
    EXPECT_TRUE(zone->OnMouseDown(TPoint(150, 150), true));
    // A drag from the bag: the release clicks the zone when no press was taken.
    EXPECT_TRUE(scene.OnMouseUp(TPoint(150, 150)));
    EXPECT_TRUE(scene.OnMouseDown(TPoint(150, 150)));
    // The press before this was taken, so the release does not use the item again. The three
    // "UseObject" messages come from the direct press on the zone, the release without a press and
    // the scene's press.
    EXPECT_FALSE(scene.OnMouseUp(TPoint(150, 150)));
    manager->DeliverMessages();
    EXPECT_EQ((std::vector<std::string>{"MouseEnter:door", "UseObject:door", "UseObject:door", "UseObject:door"}),
              recorder->seen);
  }
  EXPECT_EQ(nullptr, cursor->GetClickZone());
  manager->SetFocus(nullptr);
  delete recorder;
}

}  // namespace
