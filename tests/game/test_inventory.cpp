// The heads-up display's inventory bag and its neighbours on a headless
// window manager: the bag's content, cells and scrolling, opening and the
// auto-close, the saved element, the pointer taking, returning and using
// items, the room list naming the caption, and the display's saved element.
#include <gtest/gtest.h>

#include <functional>
#include <tinyxml.h>

#include <cmath>
#include <memory>
#include <sstream>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "scene/card_listener.h"
#include "core/files/file.h"
#include "core/files/file_test_folder.h"
#include "core/files/image_files.h"
#include "media/resource_manager.h"
#include "gui/gui.h"
#include "gui/gui_note.h"
#include "gui/gui_widgets.h"
#include "gui/inventory.h"
#include "gui/room_list.h"
#include "base/lua_table_wrapper.h"
#include "gui/puzzle_buttons.h"
#include "gui/puzzle_mode_panel.h"
#include "render/null_texture.h"
#include "ui/window_manager.h"

using LS50::TPoint;

namespace {

class TSizedTexture : public TNullTexture {
 public:
  TSizedTexture(uint32_t w, uint32_t h) : mW(w), mH(h) {}
  uint32_t GetWidth() override { return mW; }
  uint32_t GetHeight() override { return mH; }

 private:
  uint32_t mW, mH;
};

// Offered every delivered game message, as "command:param1:param2".
class TRecorder : public LS50::TWindow {
 public:
  bool OnMessage(LS50::TMessage* m) override {
    if (auto* g = MessageCast<TGamewindowMessage>(m))
      seen.push_back(std::string(g->mCommand.c_str()) + ":" + g->mParam1.c_str() + ":" + g->mParam2.c_str());
    if (auto* s = MessageCast<ScriptManagerMessage>(m)) {
      const TLuaTableWrapper* p = s->mParameters;
      seen.push_back(std::string(s->mScriptName.c_str()) + ":" + (p ? p->GetStr("scene").c_str() : ""));
    }
    return true;
  }
  std::vector<std::string> seen;
};

class InventoryTest : public testing::Test {
 protected:
  void SetUp() override {
    manager = new LS50::TWindowManager;
    recorder = new TRecorder;
    manager->SetFocus(recorder);
    cursor = OverlayCursor::Instance();
    bag.reset(new TInventory(LS50::TVec2(89, 687), LS50::TClockPtr()));
  }
  void TearDown() override {
    bag.reset();
    OverlayCursor::Destroy();
    manager->SetFocus(nullptr);
    delete recorder;
    delete manager;
  }
  // Registers n items "i0".."i<n-1", each with a 60 by 40 cell picture.
  void Register(int n) {
    for (int i = 0; i < n; ++i) {
      const LS50::str name = LS50::str::Printf("i%d", i);
      LS50::TSpritePtr cellPicture = LS50::TSprite::Create(0, LS50::TTexturePtr(new TSizedTexture(60, 40)));
      bag->AddObject(name, "text " + name, cellPicture, LS50::TSprite::Create(0, LS50::TTexturePtr()), name,
                     "obj" + name, i == 1, "");
    }
  }
  std::vector<std::string> Messages() {
    recorder->seen.clear();
    manager->DeliverMessages();
    return recorder->seen;
  }
  void Tick(float seconds) {
    for (float t = 0; t < seconds; t += 0.013f) bag->Update(0.013f);
  }
  LS50::TWindowManager* manager = nullptr;
  TRecorder* recorder = nullptr;
  OverlayCursor* cursor = nullptr;
  std::unique_ptr<TInventory> bag;
};

TEST_F(InventoryTest, ContentCellsAndPositionsFollowAddAndRemove) {
  Register(12);
  struct TCase {
    const char* op;  // '+' add, '-' remove, 'A' all
    const char* name;
    int cells;
    const char* present;  // names that must be in the bag afterwards
  };
  const TCase cases[] = {
      {"+", "i3", 1, "i3"},
      {"+", "i0", 2, "i0 i3"},
      {"+", "nobody", 2, "i0 i3"},
      {"-", "i3", 1, "i0"},
      {"-", "i3", 1, "i0"},
      {"A", "", 12, "i0 i1 i11"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.op) + c.name);
    if (*c.op == '+') bag->AddItem(c.name);
    if (*c.op == '-') bag->RemoveItem(c.name);
    if (*c.op == 'A') bag->AllItems();
    EXPECT_EQ(c.cells, bag->GetCellCount());
    std::istringstream names(c.present);
    for (std::string name; names >> name;) EXPECT_TRUE(bag->HasItem(name.c_str())) << name;
  }
  // Items stand 80 apart from 44; the eleventh on is hidden.
  EXPECT_FLOAT_EQ(44, bag->GetItemX("i0"));
  EXPECT_FLOAT_EQ(44 + 80 * 10, bag->GetItemX("i10"));
  EXPECT_FALSE(bag->GetInventorySprite("i10")->IsVisible());
  EXPECT_TRUE(bag->GetInventorySprite("i9")->IsVisible());
  EXPECT_TRUE(bag->IsSpecialItem("i1"));
  EXPECT_FALSE(bag->IsSpecialItem("nobody"));
  EXPECT_EQ("i4", bag->NameOfObject("obji4"));
  // A second registration keeps the first.
  bag->AddObject("i0", "other", LS50::TSpritePtr(), LS50::TSpritePtr(), "", "", false, "");
  EXPECT_EQ("text i0", bag->Objects()[0]->text);
}

TEST_F(InventoryTest, ScrollingStepsOneItemAndAddingDropsThePosition) {
  Register(12);
  for (int i = 0; i < 11; ++i) bag->AddItem(LS50::str::Printf("i%d", i));
  bag->SetOpen(true);
  struct TCase {
    int direction;
    int firstVisible;
    float x0;  // where the first item ends
  };
  const TCase cases[] = {
      {1, 0, 44},    // the right arrow at the start: nothing
      {0, 1, -36},   // the left arrow shows the eleventh
      {0, 1, -36},   // no further: ten are visible
      {1, 0, 44},    // and back
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.direction);
    bag->Scroll(c.direction);
    Tick(0.5f);
    EXPECT_FALSE(bag->IsScrolling());
    EXPECT_EQ(c.firstVisible, bag->GetFirstVisible());
    EXPECT_NEAR(c.x0, bag->GetInventorySprite("i0")->mSpec.matrix.GetPosition().x, 0.01f);
  }
  bag->Scroll(0);
  Tick(0.5f);
  bag->AddItem("i11");
  EXPECT_EQ(0, bag->GetFirstVisible());
  EXPECT_FLOAT_EQ(44, bag->GetInventorySprite("i0")->mSpec.matrix.GetPosition().x);
  // A step runs to its end when the bag closes meanwhile.
  bag->Scroll(0);
  bag->ForceCloseBag();
  Tick(0.5f);
  EXPECT_FALSE(bag->IsScrolling());
  EXPECT_NEAR(-36, bag->GetInventorySprite("i0")->mSpec.matrix.GetPosition().x, 0.01f);
}

TEST_F(InventoryTest, EnteringOrLeavingTheBagClearsTheAcquiringMark) {
  const std::vector<std::function<void(TInventory&)>> moves = {
      [](TInventory& b) { b.AddItem("i0"); },
      [](TInventory& b) { b.RemoveItem("i0"); },
      [](TInventory& b) { b.AllItems(); },
  };
  for (size_t i = 0; i < moves.size(); ++i) {
    SCOPED_TRACE(i);
    TiXmlElement saved("Inventory");
    auto* child = new TiXmlElement("object");
    child->SetAttribute("name", "i0");
    child->SetAttribute("mActive", "1");
    child->SetAttribute("mGoingToBeAcquired", "1");
    child->SetAttribute("IsVisible", "1");
    saved.LinkEndChild(child);
    TInventory other(LS50::TVec2(89, 687), LS50::TClockPtr());
    other.AddObject("i0", "i0", LS50::TSpritePtr(), LS50::TSpritePtr(), "i0", "i0", false, "");
    other.Load(&saved);
    moves[i](other);
    std::unique_ptr<TiXmlElement> again(other.Save(nullptr));
    EXPECT_STREQ("0", again->FirstChildElement("object")->Attribute("mGoingToBeAcquired"));
  }
}

TEST_F(InventoryTest, OpeningRulesBusyMarkAndAutoClose) {
  Register(2);
  bag->AddItem("i0");
  Messages();
  struct TCase {
    const char* step;
    bool open;
  };
  // 'o'/'c' script open/close, 'b' busy on, 'n' busy off, 'k' the bag
  // clicked, 'f' forced close, 'l' the pointer leaves, 't' 5.1 s pass.
  const TCase cases[] = {
      {"b", false}, {"o", false},  // busy: script opening waits
      {"n", false}, {"o", true},  {"c", false},
      {"k", true},  {"c", true},   // opened by a click: scripts are ignored
      {"f", false}, {"o", true},   // forced close clears the click mark
      {"c", false}, {"k", true},  {"l", true}, {"t", false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.step);
    switch (*c.step) {
      case 'b': bag->mBusy = true; break;
      case 'n': bag->mBusy = false; break;
      case 'o': bag->OpenBag(true); break;
      case 'c': bag->OpenBag(false); break;
      case 'k': bag->ClickBag(); break;
      case 'f': bag->ForceCloseBag(); break;
      case 'l': bag->OnMouseMove(TPoint(600, 100)); break;
      case 't': Tick(5.1f); break;
    }
    EXPECT_EQ(c.open, bag->IsOpen());
  }
  const std::vector<std::string> seen = Messages();
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ("SetGlobalState:player.gui_bag_action:close", seen.back());
}

TEST_F(InventoryTest, SavedElementRoundTripsAndDropsUnknownItems) {
  Register(3);
  bag->AddItem("i2");
  bag->AddItem("i0");
  bag->SetItemVisible("i0", false);
  std::unique_ptr<TiXmlElement> saved(bag->Save(nullptr));
  const TiXmlElement* first = saved->FirstChildElement("object");
  ASSERT_NE(nullptr, first);
  EXPECT_STREQ("i0", first->Attribute("name"));
  EXPECT_STREQ("1", first->Attribute("mActive"));
  EXPECT_STREQ("0", first->Attribute("IsVisible"));
  EXPECT_STREQ("0", saved->Attribute("rune_num"));
  auto* stranger = new TiXmlElement("object");
  stranger->SetAttribute("name", "gone");
  stranger->SetAttribute("mActive", "1");
  saved->LinkEndChild(stranger);

  TInventory other(LS50::TVec2(89, 687), LS50::TClockPtr());
  for (const char* name : {"i0", "i1", "i2"})
    other.AddObject(name, name, LS50::TSpritePtr(), LS50::TSpritePtr(), name, name, false, "");
  other.Load(saved.get());
  EXPECT_TRUE(other.HasItem("i0"));
  EXPECT_FALSE(other.HasItem("i1"));
  EXPECT_TRUE(other.HasItem("i2"));
  EXPECT_FALSE(other.HasItem("gone"));
  EXPECT_EQ(2, other.GetCellCount());
  other.Load(nullptr);
  EXPECT_TRUE(other.HasItem("i0"));
}

// The strip's container sits at (124, 662); with no begin-cap picture the
// strip starts there, so item k's 60 by 40 picture covers
// (124 + 44 + 80k +- 30, 662 + 42 +- 20).
TEST_F(InventoryTest, PointerTakesReturnsAndUsesItems) {
  Register(3);
  bag->AddItem("i0");
  bag->AddItem("i2");
  bag->SetOpen(true);
  Messages();
  const TPoint onFirst(168, 704), onSecond(248, 704), offItems(600, 300);
  struct TCase {
    const char* what;  // d down, u up, m move
    TPoint at;
    bool handled;
    const char* message;  // the one message posted, or ""
  };
  const TCase cases[] = {
      // A click takes the first item and leaves it in the hand.
      {"d", onFirst, true, "PickUpItem:i0:"},
      {"u", onFirst, true, "SetGlobalState:player.tutorial_picked_up_item:simple"},
      // With the first in hand, a press on the second uses one on the other.
      {"D", onSecond, true, "ItemUsedOnItem:used_item.i2:i0"},
      // A release far from the bag is the scene's.
      {"u", offItems, false, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.what) + " " + std::to_string(c.at.x));
    bool handled = false;
    if (*c.what == 'd') handled = bag->OnMouseDown(c.at);
    if (*c.what == 'D') {
      cursor->SetItemInHand("i0", LS50::TSprite::Create(0, LS50::TTexturePtr()));
      Messages();
      handled = bag->OnMouseDown(c.at);
    }
    if (*c.what == 'u') handled = bag->OnMouseUp(c.at);
    EXPECT_EQ(c.handled, handled);
    const std::vector<std::string> seen = Messages();
    if (*c.message)
      EXPECT_EQ(std::vector<std::string>{c.message}, seen);
    else
      EXPECT_TRUE(seen.empty());
  }
  // The held item's own picture is hidden; a press on the strip where it
  // stood puts it back.
  EXPECT_FALSE(bag->GetInventorySprite("i0")->IsVisible());
  EXPECT_TRUE(bag->OnMouseDown(TPoint(168, 704)));
  EXPECT_FALSE(cursor->IsItemInHand());
  EXPECT_TRUE(bag->GetInventorySprite("i0")->IsVisible());
}

TEST_F(InventoryTest, APressBecomesADragBeyondTwentyPixels) {
  Register(1);
  bag->AddItem("i0");
  bag->SetOpen(true);
  for (int dx : {20, 21}) {
    SCOPED_TRACE(dx);
    ASSERT_TRUE(bag->OnMouseDown(TPoint(168, 704)));
    bag->OnMouseMove(TPoint(168 + dx, 704));
    Messages();
    bag->OnMouseUp(TPoint(168 + dx, 704));
    const std::vector<std::string> seen = Messages();
    EXPECT_EQ(dx == 20, !seen.empty());
  }
}

// The bag's caps frame the strip but are not part of it: a pointer on the
// begin cap is not "in the inventory" for scripts, one on an item is.
TEST_F(InventoryTest, ThePointerOnTheStripsCapIsNotInTheInventory) {
  qmtest::TTestFolders folders;
  const std::vector<uint8_t> pixels(78 * 80 * 4, 0xff);
  ASSERT_TRUE(LS50::WritePng(("::" + folders.Assets() + "/hud/begin.png").c_str(), pixels.data(), 78, 80, 78 * 4));
  folders.Write("assets/resources.xml",
                "<root><resgroup id='hud'><res name='gui_inventory_begin' file='hud/begin.png'/></resgroup></root>");
  LS50::TFile::BuildResourceMap();
  TResourceManager::Destroy();
  bag.reset(new TInventory(LS50::TVec2(89, 687), LS50::TClockPtr()));
  Register(1);
  bag->AddItem("i0");
  bag->SetOpen(true);
  // The begin cap covers (124..202, 662..742); the item lies 78 further on.
  const struct {
    TPoint at;
    bool inside;
  } cases[] = {{TPoint(130, 700), false}, {TPoint(168 + 78, 704), true}, {TPoint(600, 300), false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.at.x);
    bag->OnMouseMove(c.at);
    EXPECT_EQ(c.inside, bag->IsMouseInInventory());
  }
  bag.reset();
  TResourceManager::Destroy();
}

TEST_F(InventoryTest, SpecialItemsPublishTheirHand) {
  Register(2);
  bag->AddItem("i1");
  bag->AddItem("i0");
  Messages();
  bag->SetInHand("i1", true);
  bag->SetInHand("i0", true);
  bag->SetInHand("i1", false);
  EXPECT_EQ((std::vector<std::string>{"SetGlobalState:special_item.i1.in_hand:true",
                                      "SetGlobalState:special_item.i1.in_hand:false"}),
            Messages());
}

TEST_F(InventoryTest, RoomListNamesTheCaptionAndSavesLocks) {
  TGuiLocation caption(LS50::TVec2(0, 0));
  EXPECT_EQ("Somewhere", caption.GetLocationName());
  TRoomList rooms(LS50::TVec2(2, 477));
  rooms.SetCaption(&caption);
  rooms.AddRoom("study", "The Keeper's Study", "", true);
  rooms.AddRoom("hall", "The Lantern Hall", "", true);
  EXPECT_FLOAT_EQ(32, rooms.Rooms()[0]->sprite->mSpec.matrix.GetPosition().x);
  EXPECT_FLOAT_EQ(155, rooms.Rooms()[1]->sprite->mSpec.matrix.GetPosition().x);
  // The rooms' pictures hang under the row's root at the list's place.
  ASSERT_NE(nullptr, rooms.GetRow());
  EXPECT_FLOAT_EQ(477, rooms.GetRow()->GetRoot()->mSpec.matrix.GetPosition().y);
  EXPECT_EQ(2, rooms.GetRow()->GetRoot()->GetChildren().Size());
  const struct {
    const char* room;
    const char* caption;
    int current;
  } cases[] = {{"study", "The Keeper's Study", 0}, {"cellar", "Unknown", 0}, {"hall", "The Lantern Hall", 1}};
  for (const auto& c : cases) {
    rooms.SetActiveRoom(c.room);
    EXPECT_EQ(c.caption, caption.GetLocationName()) << c.room;
    EXPECT_EQ(c.current, rooms.GetCurrentRoom()) << c.room;
  }
  rooms.SetRoomOpen("hall", false);
  rooms.ShowAllRooms(false);
  for (const auto& room : rooms.Rooms()) EXPECT_FALSE(room->sprite->IsVisible()) << room->name.c_str();
  std::unique_ptr<TiXmlElement> saved(rooms.Save(nullptr));
  EXPECT_STREQ("0", saved->Attribute("active"));
  auto* gone = new TiXmlElement("room");
  gone->SetAttribute("name", "attic");
  gone->SetAttribute("open", "1");
  saved->FirstChildElement("rooms")->LinkEndChild(gone);

  TRoomList again(LS50::TVec2(2, 477));
  again.AddRoom("study", "", "", true);
  again.AddRoom("hall", "", "", false);
  again.Load(saved.get());
  EXPECT_FALSE(again.IsActive());
  EXPECT_FALSE(again.Rooms()[0]->locked);
  EXPECT_TRUE(again.Rooms()[1]->locked);
  EXPECT_EQ(2u, again.Rooms().size());
}

TEST_F(InventoryTest, DisplaySavesAndRestoresItsState) {
  TGui gui;
  gui.Init();
  gui.AddRoom("study", "The Keeper's Study", "", false);
  gui.AddInventoryObject("key", "Brass key", LS50::TSpritePtr(), LS50::TSpritePtr(), "key", "key_obj", false, "");
  gui.AddItemToInventory("key");
  gui.SetActiveRoom("study");
  gui.SetCloseButtonVisible(true);
  gui.HideForCinematic();
  gui.Update(0.4f);
  EXPECT_FLOAT_EQ(-120, gui.GetGuiPos().x);
  std::unique_ptr<TiXmlElement> saved(gui.Save(nullptr));
  EXPECT_STREQ("-120.00", saved->Attribute("gui_pos_x"));
  EXPECT_STREQ("1", saved->Attribute("close_btn"));
  EXPECT_STREQ("1", saved->Attribute("gui_disappear"));
  ASSERT_NE(nullptr, saved->FirstChildElement("Roomlist"));
  ASSERT_NE(nullptr, saved->FirstChildElement("Inventory"));

  TGui again;
  again.Init();
  again.AddRoom("study", "The Keeper's Study", "", true);
  again.AddInventoryObject("key", "Brass key", LS50::TSpritePtr(), LS50::TSpritePtr(), "key", "key_obj", false, "");
  again.Load(saved.get());
  EXPECT_TRUE(again.HasItem("key"));
  EXPECT_FALSE(again.GetRoomList()->Rooms()[0]->locked);
  EXPECT_FLOAT_EQ(-120, again.GetGuiPos().x);
  again.Update(1.0f);
  EXPECT_FLOAT_EQ(-200, again.GetGuiPos().x);
  // The puzzle skip's permission comes back with the display.
  ASSERT_NE(nullptr, again.GetPuzzleModePanel());
  for (const char* skip : {"0", "1"}) {
    saved->SetAttribute("skip_enabled", skip);
    again.Load(saved.get());
    EXPECT_EQ(skip[0] == '1', again.GetPuzzleModePanel()->IsSkipEnabled()) << skip;
  }
}

}  // namespace

namespace {

// The location caption's box (80 by 14) stands centred on (95, 501), over
// the middle of the room's name below it.
TEST_F(InventoryTest, TheLocationCaptionStandsCentredOverTheName) {
  TGuiLocation location(LS50::TVec2(0, 0));
  const auto& caption = location.GetCaptionSprite();
  ASSERT_TRUE(caption);
  EXPECT_EQ(LS50::TVec2(40, 7), caption->GetAnchor());
  EXPECT_EQ(LS50::TVec3(95, 501, 1), caption->mSpec.matrix.row[2]);
}

// For a cut-scene the display slides out: the shadows on the right fade
// with it, the candles and the hint path move (the right-hand candles at
// half the pace); the pointer keeps its plain look until the display is back.
TEST_F(InventoryTest, CutScenesSlideTheFrameOutAndLockTheCursor) {
  TGui gui;
  gui.Init();
  OverlayCursor* cursor = OverlayCursor::Instance();
  EXPECT_EQ(LS50::TVec3(929, 711, 1), gui.GetCandlesLeft()->mSpec.matrix.row[2]);
  EXPECT_EQ(LS50::TVec3(186, 711, 1), gui.GetCandlesRight()->mSpec.matrix.row[2]);
  EXPECT_EQ(LS50::TVec3(814, 599, 1), gui.GetShadowBottom()->mSpec.matrix.row[2]);
  EXPECT_EQ(LS50::TVec3(804, 0, 1), gui.GetShadowTop()->mSpec.matrix.row[2]);
  EXPECT_EQ(LS50::TVec3(30, 134, 1), gui.GetHintPath()->mSpec.matrix.row[2]);
  cursor->SetCursor("cur_take", false, false);
  const int take = cursor->GetKind();
  gui.HideForCinematic();
  EXPECT_NE(take, cursor->GetKind());
  const int plain = cursor->GetKind();
  cursor->SetCursor("cur_take", false, false);
  EXPECT_EQ(plain, cursor->GetKind());  // locked
  gui.Update(0.4f);
  EXPECT_FLOAT_EQ(0.4f, gui.GetShadowTop()->mSpec.alpha);
  EXPECT_FLOAT_EQ(0.4f, gui.GetShadowBottom()->mSpec.alpha);
  EXPECT_EQ(LS50::TVec3(989, 711, 1), gui.GetCandlesLeft()->mSpec.matrix.row[2]);
  EXPECT_EQ(LS50::TVec3(66, 711, 1), gui.GetCandlesRight()->mSpec.matrix.row[2]);
  EXPECT_EQ(LS50::TVec3(-90, 134, 1), gui.GetHintPath()->mSpec.matrix.row[2]);
  gui.ShowAfterCinematic();
  cursor->SetCursor("cur_take", false, false);
  EXPECT_EQ(take, cursor->GetKind());
  gui.Update(1.0f);
  EXPECT_FLOAT_EQ(1, gui.GetShadowTop()->mSpec.alpha);
  // A display that goes during a cut-scene (the game left from it) gives
  // the pointer back its shapes.
  {
    TGui left;
    left.Init();
    left.HideForCinematic();
  }
  cursor->SetCursor("cur_take", false, false);
  EXPECT_EQ(take, cursor->GetKind());
  OverlayCursor::Destroy();
}

TEST_F(InventoryTest, QuestNumberAndNoteFlagsAreKeptAndSaved) {
  TGui gui;
  gui.Init();
  const int quests[][2] = {{-1, 0}, {1, 0}, {2, 1}, {3, 2}, {7, 2}};
  for (const auto& q : quests) {
    gui.SetQuestNum(q[0]);
    EXPECT_EQ(q[1], gui.GetQuestNum()) << q[0];
  }
  // GetNote sets the note's flags (it answers nothing).
  gui.GetNote();
  std::unique_ptr<TiXmlElement> saved(gui.Save(nullptr));
  EXPECT_STREQ("1", saved->Attribute("note_enabled"));
  EXPECT_STREQ("1", saved->Attribute("note_vis"));
  EXPECT_STREQ("2", saved->Attribute("quest_num"));
  TGui again;
  again.Init();
  again.Load(saved.get());
  EXPECT_TRUE(again.IsNoteEnabled());

}

}  // namespace

namespace {

TEST_F(InventoryTest, FlashlightWaitsForItsPickUpAndFlickersWhenSwitchedOn) {
  TGui light;
  light.SetFonarikEnabled(true);  // the chapter's call before the pick-up
  EXPECT_FALSE(light.IsFonarikEnabled());
  light.FonarikOn();
  EXPECT_FALSE(light.IsFonarikOn());
  light.PickFonarik(true);
  EXPECT_TRUE(light.IsFonarikEnabled());
  light.FonarikOn();
  ASSERT_TRUE(light.IsFonarikOn());
  // t sin(32 t) / 4 + t / 1.25 during the first second, then 1.
  const struct {
    float after;  // seconds since the last check
    float alpha;
    float tolerance;
  } flicker[] = {{0.5f, float(0.5 * std::sin(16.0) * 0.25 + 0.4), 0.03f},
                 {0.6f, 1.0f, 0},
                 {6.8f, 1.0f, 0},
                 {0.2f, 0.1f, 0.1f}};  // a new flicker second after 8 s
  for (const auto& f : flicker) {
    for (float t = 0; t < f.after - 1e-4f; t += 0.05f) light.Update(0.05f);
    EXPECT_NEAR(f.alpha, light.GetFlickerAlpha(), f.tolerance + 1e-5f) << f.after;
  }
  // The spot follows the pointer; a pointer left of the pivot aims as if
  // it stood 90 px right of it.
  light.OnMouseMove(TPoint(40, 536));
  EXPECT_FLOAT_EQ(40, light.GetLightSpot()->mSpec.matrix.GetPosition().x);
  EXPECT_NEAR(0, light.GetRayAngle(), 1e-5f);
  // Aimed high up, the ray follows but the lit torch stays level under the
  // location's plaque (its bottom at y 546; the torch's top edge lies 11 px
  // below the pivot at 103,536 and reaches 87 px right of it under the plaque).
  for (const TPoint aim : {TPoint(300, 100), TPoint(200, 300), TPoint(900, 0)}) {
    light.OnMouseMove(aim);
    EXPECT_LT(light.GetRayAngle(), -0.2f) << aim.x << "," << aim.y;
    const LS50::TMat3& m = light.GetSwitchOn()->mSpec.matrix;
    for (const float x : {-21.0f, 87.0f}) {
      const float y = 536 + x * m(0, 1) + 11 * m(1, 1);
      EXPECT_GE(y, 546.0f - 1e-3f) << aim.x << "," << aim.y << " at " << x;
    }
  }
  // Dropped by the script: nothing switches it any more.
  light.PickFonarik(false);
  light.FonarikOff();
  EXPECT_TRUE(light.IsFonarikOn());
}

}  // namespace

namespace {

TEST_F(InventoryTest, NoteCardTypesOneLetterPerTenthAndSlides) {
  TGuiNote note;
  note.Show();
  EXPECT_FALSE(note.IsShown());  // not before the player owns it
  note.GetNote();
  // An unknown quest types the empty label's text, "#_", letter by letter.
  note.SetNoteText("no such quest", 16);
  const struct {
    float dt;
    const char* text;
  } steps[] = {{0.05f, ""}, {0.06f, "#"}, {0.3f, "#_"}, {0.11f, "#_"}};
  for (const auto& step : steps) {
    note.Update(step.dt);
    EXPECT_EQ(LS50::str(step.text), note.GetText()) << step.dt;
  }
  EXPECT_FALSE(note.IsTyping());
  // Hiding slides the card out in a third of a second.
  note.Hide();
  // The quest's text is a child of the card: it turns with it as the card
  // swings out, about the card's middle, 10 px above it.
  const LS50::TSpritePtr& card = note.GetCard();
  ASSERT_EQ(1, card->GetChildren().Size());
  const LS50::TSpritePtr text = *card->GetChildren().Begin();
  EXPECT_FLOAT_EQ(-10, text->mSpec.matrix.GetPosition().y);
  for (int i = 0; i < 10; ++i) note.Update(0.013f);
  const LS50::TMat3& m = card->mSpec.matrix;
  EXPECT_NEAR(note.GetAngle(), std::atan2(m(0, 1), m(0, 0)), 1e-5f);
  EXPECT_GT(note.GetAngle(), 0.05f);
  EXPECT_FLOAT_EQ(note.GetPosition().x, m.GetPosition().x);
  for (int i = 0; i < 20; ++i) note.Update(0.013f);
  EXPECT_FALSE(note.IsShown());
  EXPECT_FLOAT_EQ(-155, note.GetPosition().x);
  // Back in, the card ends exactly at its place, unturned.
  note.Show();
  for (int i = 0; i < 30; ++i) note.Update(0.013f);
  EXPECT_FLOAT_EQ(95, card->mSpec.matrix.GetPosition().x);
  EXPECT_FLOAT_EQ(1, card->mSpec.matrix(0, 0));
}

}  // namespace

namespace {

// The close button of card scenes slides up at 100 px/s and stops at its
// shown place; a click leads back to the scene the active item came from,
// unless the player holds an item; sliding down it ends below the screen.
TEST_F(InventoryTest, CloseButtonSlidesUpAndLeadsBackToTheCardScene) {
  TCardListener::Instance()->AddHoZone("study", "shelf_zone");
  TGui gui;
  gui.Init();
  TiXmlElement saved("Gui");
  const char* attributes[][2] = {{"close_spr_posx", "382.0"}, {"close_spr_posy", "775.0"}, {"close_btn_posx", "481.0"},
                                 {"close_btn_posy", "782.0"}, {"close_btn", "1"},          {"item", "shelf_zone"}};
  for (const auto& a : attributes) saved.SetAttribute(a[0], a[1]);
  gui.Load(&saved);
  const struct {
    float seconds;  // since the last row
    float backingY, buttonY;
    bool sliding;
  } slide[] = {{0.2f, 755, 762, true}, {0.2f, 735, 742, true}, {0.2f, 725, 732, false}, {1.0f, 725, 732, false}};
  for (const auto& row : slide) {
    for (float t = 0; t < row.seconds - 1e-4f; t += 0.01f) gui.Update(0.01f);
    EXPECT_NEAR(row.backingY, gui.GetCloseSpritePos().y, 0.2f) << row.seconds;
    EXPECT_NEAR(row.buttonY, gui.GetCloseButtonPos().y, 0.2f);
    EXPECT_EQ(row.sliding, gui.IsCloseAppearing());
  }
  EXPECT_EQ(int(TMyButton::kNormal), gui.GetCloseButton()->GetState());
  gui.GetCloseButton()->SetRect(0, 0, 117, 30);  // no pictures without a renderer

  Messages();  // the bag's own news from its start
  cursor->SetItemInHand("key", LS50::TSprite::Create(0, LS50::TTexturePtr()));
  EXPECT_TRUE(gui.OnMouseDown(TPoint(530, 745)));
  EXPECT_EQ(std::vector<std::string>{}, Messages());
  cursor->ClearHand();
  gui.OnMouseDown(TPoint(530, 745));
  EXPECT_EQ(std::vector<std::string>{"FadeAndSetScene:study"}, Messages());
  gui.OnMouseDown(TPoint(530, 700));  // above it: nothing
  EXPECT_TRUE(Messages().empty());

  gui.SetCloseButtonVisible(false);
  for (int i = 0; i < 60; ++i) gui.Update(0.013f);
  EXPECT_FLOAT_EQ(782, gui.GetCloseButtonPos().y);
  gui.OnMouseDown(TPoint(530, 760));
  EXPECT_TRUE(Messages().empty());
  std::unique_ptr<TiXmlElement> again(gui.Save(nullptr));
  EXPECT_STREQ("0", again->Attribute("close_btn"));
  EXPECT_STREQ("775.0", again->Attribute("close_spr_posy"));
  EXPECT_EQ(nullptr, again->Attribute("description"));
  // Saved with a puzzle open: hidden, whatever it showed.
  gui.SetCloseButtonVisible(true);
  for (int i = 0; i < 60; ++i) gui.Update(0.013f);
  gui.EnterPuzzleMode(nullptr, nullptr);
  std::unique_ptr<TiXmlElement> inPuzzle(gui.Save(nullptr));
  const char* hidden[][2] = {{"close_spr_posy", "775.0"}, {"close_btn_posy", "782.0"}, {"close_btn", "0"},
                             {"close_btn_appear", "0"},   {"skip_enabled", "0"},      {"description", ""}};
  for (const auto& h : hidden) EXPECT_STREQ(h[1], inPuzzle->Attribute(h[0])) << h[0];
  gui.LeavePuzzleMode();
  TCardListener::Instance()->Clear();
}

}  // namespace
