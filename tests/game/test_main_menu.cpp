// The title screen over a test folder: its description read by the menu's
// reader, its scripted objects reached through click-zone messages and run
// by its own scripts manager, its Lua functions and the player's progress.
#include <gtest/gtest.h>

#include "app/game_main.h"
#include "app/game_windows.h"
#include "app/main_menu.h"
#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "base/settings.h"
#include "core/files/file_test_folder.h"
#include "front_screen_bed.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "media/sound_system.h"
#include "scene/click_zone.h"
#include "play/game_manager.h"
#include "media/resource_manager.h"
#include "scene/scripted_object.h"
#include "play/loading_screen.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using namespace LS50;

namespace {

const char* const kMenu = R"(<mainmenu>
  <clickzones>
    <clickzone obj_name="door" type="rect" x1="10" y1="10" x2="110" y2="60" red_object="x" hide="1"/>
    <clickzone obj_name="door" type="rect" x1="200" y1="10" x2="300" y2="60"/>
    <clickzone obj_name="ghost" type="alpha" pic="nowhere"/>
  </clickzones>
  <objects>
    <gray_objects><gray_object name="cup"/></gray_objects>
    <scripted_objects>
      <scripted_object name="init.script">
        <states first="idle"><state name="idle"/>
          <state name="first"><onStateEnter>SetGlobalState("visit", "first")</onStateEnter></state>
          <state name="second"><onStateEnter>SetGlobalState("visit", "second")</onStateEnter></state>
        </states>
      </scripted_object>
      <scripted_object name="door">
        <states first="shut"><state name="shut">
          <onMouseEnter>SetGlobalState("hover", "in")</onMouseEnter>
          <onMouseLeave>SetGlobalState("hover", "out")</onMouseLeave>
          <onMouseClick>SetGlobalState("clicked", GetGlobalState("clicked", "") .. "x")</onMouseClick>
          <onUseObject>SetGlobalState("used", "yes")</onUseObject>
        </state></states>
      </scripted_object>
      <scripted_object name="ghost"/>
    </scripted_objects>
  </objects>
  <pics>
    <pic name="sky" texture="sky.tex" x="0" y="0" layer="0"/>
    <pic name="moon" texture="moon.tex" x="40" y="30" layer="1" visible="0"/>
    <pic name="film" type="video" texture="film.tex" file="none.ogv"/>
  </pics>
</mainmenu>)";

struct TMenuBed : TFrontScreenBed {
  explicit TMenuBed(bool withGroup = true)
      : TFrontScreenBed(withGroup ? "<root><resgroup id='mmenu'><res_alt name='sky.tex' file='sky.png'/></resgroup></root>"
                                  : "<root/>") {
    folders.Write("assets/mainmenu/mainmenu.xml", kMenu);
    TFile::BuildResourceMap();
    script->DoLuaString("gModals = '' function DoModal(file) gModals = gModals .. file end");
    script->DoLuaString("PushModal('menu') MakeDialog{ MainMenu{ name = 'mainmenu', w = 1024, h = 768 } }");
    // The menu's layer lies under the loading screen's, which goes through
    // the menu's groups; here the group counts as gone through at once.
    TModalWindow* top = manager->GetTopModal();
    auto* loading = top && top->GetName() == str("Loading Modal")
                        ? WindowCast<TLoadingScreen>(top->FindChildWindow("Loading Screen"))
                        : nullptr;
    loadingMode = loading ? loading->GetMode() : -1;
    loadingTotal = loading ? loading->GetTotal() : -1;
    if (ResGroup* group = TResourceManager::Instance()->FindGroup("mmenu")) group->mLoaded = true;
    if (loading) manager->DoPopModal(top->GetHexId());
    menu = WindowCast<TMainMenu>(manager->GetTopModal()->FindChildWindow("mainmenu"));
  }
  // Delivers the posted messages and runs the scripts they start.
  void Deliver() {
    for (int i = 0; i < 3; ++i) manager->Update();
  }
  TMainMenu* menu = nullptr;
  int loadingMode, loadingTotal;
};

}  // namespace

TEST(MainMenu, ReadsItsDescriptionKindByKindOnceItsGroupIsLoaded) {
  gFirstMainMenuVisit = true;
  TMenuBed bed;
  ASSERT_NE(nullptr, bed.menu);
  EXPECT_EQ(2, bed.loadingMode);  // the first visit's animated card
  bed.menu->Step(0);
  ASSERT_FALSE(bed.menu->IsScenePending());
  EXPECT_FALSE(gFirstMainMenuVisit);
  EXPECT_EQ(3u, bed.menu->GetPicCount());
  // Three scripted objects in document order; the gray list is ignored.
  ASSERT_EQ(3u, bed.menu->GetObjectCount());
  EXPECT_EQ(str("init.script"), bed.menu->GetObject(0)->mName);
  EXPECT_EQ(str("door"), bed.menu->GetObject(1)->mName);
  EXPECT_EQ(str("ghost"), bed.menu->GetObject(2)->mName);
  ASSERT_EQ(3u, bed.menu->GetClickZoneCount());
  EXPECT_EQ(str("sky.tex"), bed.menu->GetPicKey("sky"));
  EXPECT_EQ(str("FlyingSausage"), bed.menu->GetPicKey("cloud"));
  EXPECT_EQ(str(), bed.menu->GetPicKey("film"));  // a video keeps no texture key
  // The enter, leave and click handlers; a use handler does not exist here.
  auto* door = dynamic_cast<TScriptedObject*>(bed.menu->GetObject(1));
  ASSERT_NE(nullptr, door);
  EXPECT_EQ(1u, door->GetCurrentState()->GetScriptCount(3));
  EXPECT_EQ(1u, door->GetCurrentState()->GetScriptCount(4));
  EXPECT_EQ(0u, door->GetCurrentState()->GetScriptCount(2));
  // The first visit's init state ran through the menu's scripts manager.
  bed.Deliver();
  EXPECT_EQ(str("first"), bed.menu->GetGlobalState("visit", ""));
}

TEST(MainMenu, WaitsWhileItsGroupIsMissing) {
  gFirstMainMenuVisit = false;
  TMenuBed bed(false);
  ASSERT_NE(nullptr, bed.menu);
  // The loading screen had no group to go through.
  EXPECT_EQ(0, bed.loadingMode);
  EXPECT_EQ(1, bed.loadingTotal);
  bed.menu->Step(0.1f);
  EXPECT_TRUE(bed.menu->IsScenePending());
  EXPECT_EQ(0u, bed.menu->GetObjectCount());
}

TEST(MainMenu, ZoneMessagesReachTheNamedObjectsAndTheirScripts) {
  gFirstMainMenuVisit = false;
  TMenuBed bed;
  ASSERT_NE(nullptr, bed.menu);
  bed.menu->Step(0);
  bed.Deliver();
  EXPECT_EQ(str("second"), bed.menu->GetGlobalState("visit", ""));
  // The earlier listed active zone takes the press (the red object is not read).
  EXPECT_TRUE(bed.menu->OnMouseDown(TPoint(20, 20)));
  bed.Deliver();
  EXPECT_EQ(str("x"), bed.menu->GetGlobalState("clicked", ""));
  const struct {
    const char* command;
    const char* object;
    bool consumed;
  } cases[] = {{"MouseEnter", "door", true}, {"MouseLeave", "door", true}, {"MouseClick", "nobody", true},
               {"UseObject", "door", false}, {"Wiggle", "door", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    TGamewindowMessage message;
    message.mGameType = "MouseEvent";
    message.mTarget = "Scene";
    message.mCommand = c.command;
    message.mParam1 = c.object;
    EXPECT_EQ(c.consumed, bed.menu->OnMessage(&message));
    bed.Deliver();
  }
  EXPECT_EQ(str("out"), bed.menu->GetGlobalState("hover", ""));
  EXPECT_EQ(str(""), bed.menu->GetGlobalState("used", ""));
  // Both zones of the door go off; the ghost's zone has no picture to hit.
  bed.menu->SetClickZone("door", false);
  EXPECT_FALSE(bed.menu->GetClickZone(0)->IsActive());
  EXPECT_FALSE(bed.menu->GetClickZone(1)->IsActive());
  EXPECT_FALSE(bed.menu->OnMouseDown(TPoint(20, 20)));
  EXPECT_FALSE(bed.menu->OnMouseDown(TPoint(250, 20)));
  // Escape asks the quit dialog; other keys are not taken.
  EXPECT_TRUE(bed.menu->OnKeyDown(27, 0));
  EXPECT_FALSE(bed.menu->OnKeyDown('a', 0));
  EXPECT_EQ(str("scripts/quit.lua"), bed.script->GetGlobalString("gModals"));
  // After the release the menu has no store.
  bed.menu->ReleaseScene();
  EXPECT_EQ(str("dflt"), bed.menu->GetGlobalState("visit", "dflt"));
}

TEST(MainMenu, WinScreenIsUnseenOnceAndTheStoreIsSigned) {
  TMenuBed bed;
  ASSERT_NE(nullptr, bed.menu);
  TSettings::Instance()->CreateNewUser("Ann");
  TPrefsDB* prefs = TSettings::Instance()->GetPrefs();
  EXPECT_FALSE(bed.menu->IsWinScreenNotViewed());
  EXPECT_FALSE(bed.menu->CurrentUserHasSave());
  prefs->SetStr("isgamefinished", "yes", 0, true);
  prefs->SetStr("savedlevel", "chapter1", 0, true);
  EXPECT_TRUE(bed.menu->IsGameFinishedBefore());
  EXPECT_TRUE(bed.menu->CurrentUserHasSave());
  EXPECT_TRUE(bed.menu->IsWinScreenNotViewed());
  EXPECT_TRUE(TSettings::VerifySignature());
  EXPECT_FALSE(bed.menu->IsWinScreenNotViewed());
  EXPECT_EQ(str("yes"), prefs->GetStr("win_viewed", "no", 0));
}

// The application's quit path with no game element open: every layer above
// the root screen goes, the title screen's scene released on the way.
TEST(MainMenu, CloseAllWindowsReleasesTheMenuAndPopsEveryLayer) {
  gFirstMainMenuVisit = false;
  TMenuBed bed;
  ASSERT_NE(nullptr, bed.menu);
  bed.menu->Step(0);
  ASSERT_FALSE(bed.menu->IsScenePending());
  EXPECT_TRUE(TResourceManager::Instance()->IsGroupLoaded("mmenu"));
  bed.script->DoLuaString("PushModal('above')");
  ASSERT_EQ(str("above"), bed.manager->GetTopModal()->GetName());
  TGameManager::Instance()->CloseAllWindows(true);
  EXPECT_EQ(nullptr, bed.manager->GetTopModal()->GetParent());
  EXPECT_FALSE(TResourceManager::Instance()->IsGroupLoaded("mmenu"));
  bed.manager->Update();
  TGameManager::Destroy();
}
