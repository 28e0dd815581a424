// The gameplay window on a headless window tree: its message table, its Lua
// globals in the two script states, the block reasons, the Escape key and
// the timed pause, and the game screen's misclick rule.
#include "game/gamewindow_bed.h"
#include "gui/gui.h"
#include "play/game_manager.h"
#include "base/block_system.h"
#include "scene/chapter.h"
#include "scene/game_screen.h"

using LS50::str;

namespace {

// The rows go to one window in the order listed, so their effects add up: the state checks after
// the loop read what the first two rows stored.
TEST(GamewindowMessages, TableRowsAndTheirEffects) {
  TGameBed bed;
  TChapter* chapter = bed.window->GetChapter();
  struct TRow {
    const char *type, *target, *command, *p1, *p2;
    // The answer expected from Send. It tells whether the message was taken, not whether anything
    // changed: a click on "no_such_object" still counts as consumed.
    bool consumed;
  } rows[] = {
      {"Action", "Chapter", "SetGlobalState", "g.box.state", "open", true},
      {"Action", "Cursor", "ItemUsedOnItem", "used_item.box", "key", true},
      {"Action", "Chapter", "SetScene", "anywhere", "", true},
      {"Action", "Cursor", "MoveItemToInventory", "", "", false},
      {"Action", "TGamewindow", "RedObjectTest", "", "", true},
      {"Action", "TGamewindow", "Unknown", "", "", false},
      {"Notify", "TaskManager", "TaskIsDone", "", "", true},
      {"MouseEvent", "Scene", "MouseClick", "no_such_object", "", true},
      {"MouseEvent", "Scene", "UseObject", "no_such_object", "key", true},
      {"MouseEvent", "Gui", "Unknown", "", "", false},
      {"Load", "Chapter", "SetGlobalState", "x", "y", false},
      {"Action", "Gui", "AddItemToInventory", "coin", "", true},
  };
  // The bag takes only items the chapter registered.
  bed.window->GetGui()->AddInventoryObject("coin", "coin", LS50::TSpritePtr(), LS50::TSpritePtr(), "coin", "coin",
                                           false, "");
  for (const TRow& row : rows) {
    // Names the row in a failure report, since every row fails on the same line of the loop.
    SCOPED_TRACE(std::string(row.type) + "/" + row.target + "/" + row.command);
    EXPECT_EQ(row.consumed, bed.Send(row.type, row.target, row.command, row.p1, row.p2));
  }
  EXPECT_EQ(str("open"), chapter->GetGlobalState("g.box.state", ""));
  // The second row gave "used_item.box" and "key"; the stored value is the second parameter behind
  // the prefix "used_on.", hence "used_on.key".
  EXPECT_EQ(str("used_on.key"), chapter->GetGlobalState("used_item.box", ""));
  EXPECT_EQ(str(""), chapter->GetGlobalState("x", ""));  // "Load" is not handled
  EXPECT_TRUE(bed.window->GetGui()->HasItem("coin"));
  EXPECT_TRUE(bed.Send("Action", "Chapter", "FlushGlobalState", "g.box.state"));
  // A flushed state is absent rather than empty, so the caller's default comes back. "gone"
  // differs from both "open" and "", which tells the cases apart.
  EXPECT_EQ(str("gone"), chapter->GetGlobalState("g.box.state", "gone"));

  // A default script without registered scripts is consumed; one with
  // scripts runs them with the message's table.
  ScriptManagerMessage unknown;
  unknown.mKind = "DefaultScript";
  unknown.mScriptName = "NobodyListens";
  EXPECT_TRUE(bed.window->OnMessage(&unknown));
  // The pickup's scripts have run only once the queue is delivered, so DeliverMessages must come
  // before the globals are read. The 2 and "key" passed here come back as gCount and gItem.
  bed.window->PickUpGreenObject(2, "key");
  bed.manager->DeliverMessages();
  EXPECT_EQ(2, TGameBed::Number(bed.Game(), "gCount"));
  lua_getglobal(bed.Game(), "gItem");
  // The string belongs to the Lua stack, so it is compared before the pop; the pop leaves the
  // stack as it was found.
  EXPECT_STREQ("key", lua_tostring(bed.Game(), -1));
  lua_pop(bed.Game(), 1);
}

TEST(GamewindowMessages, PauseRequestsHonourThePauseBlock) {
  TGameBed bed;
  TBlockSystem* blocks = bed.window->GetBlockSystem();
  blocks->AddBlock(kPauseMenu, 1);
  // A blocked request is still consumed; only the pause count shows that nothing opened. Escape,
  // key 27, meets the same block.
  EXPECT_TRUE(bed.Send("Action", "Gui", "Pause"));
  bed.window->OnKeyDown(27, 0);
  EXPECT_EQ(0, bed.Pauses());
  blocks->RemoveBlock(kPauseMenu, 5);  // never below 0
  // One block less five stops at 0. The next request therefore goes through at once, with no debt
  // of removals to work off.
  EXPECT_EQ(0, blocks->GetBlockCount(kPauseMenu));
  EXPECT_TRUE(bed.Send("Action", "Gui", "Pause"));
  EXPECT_EQ(1, bed.Pauses());
  // Escape twice in one frame opens one pause menu; the next frame re-arms.
  bed.window->OnKeyDown(27, 0);
  // The pause opened by the message above does not use up the key's turn: the first Escape takes
  // the count from 1 to 2, and the second, with no frame between them, leaves it there.
  bed.window->OnKeyDown(27, 0);
  EXPECT_EQ(2, bed.Pauses());
  bed.Frames(2);
  bed.window->OnKeyDown(27, 0);
  EXPECT_EQ(3, bed.Pauses());
}

TEST(GamewindowPause, TimedPauseWaitsForTheFirstFrameAndForTheBlock) {
  TGameBed bed;
  // Undelayed: the next frame update opens it even while blocked, but not
  // the very first one, which only stamps the clock.
  bed.window->GetBlockSystem()->AddBlock(kPauseMenu, 1);
  // The second argument chooses the delayed form. With false the block added above is ignored, so
  // it can stay in place for the delayed half of the test.
  bed.window->SetTimedPause(true, false);
  bed.Frames(1);
  EXPECT_EQ(0, bed.Pauses());
  bed.Frames(1);
  EXPECT_EQ(1, bed.Pauses());
  // Delayed and blocked for three seconds: opens on the first frame after.
  bed.window->SetTimedPause(true, true);
  // The block from the start of the test is still held, so the count stays at 1 through all these
  // frames while the request is kept as pending instead of being dropped.
  bed.Frames(231);
  EXPECT_EQ(1, bed.Pauses());
  EXPECT_TRUE(bed.window->IsPausePending());
  bed.window->GetBlockSystem()->RemoveBlock(kPauseMenu, 1);
  // One frame after the block is lifted is enough: the delay has already run out, and opening the
  // menu also clears the pending flag.
  bed.Frames(1);
  EXPECT_EQ(2, bed.Pauses());
  EXPECT_FALSE(bed.window->IsPausePending());
}

TEST(GamewindowLua, GlobalsLiveInTheirOwnStates) {
  TGameBed bed;
  // Names that game scripts call directly. One missing here would show up in a script only as a
  // call of a nil value, at the moment that script runs.
  const char* const managerGlobals[] = {
      "SetZoom", "SetScene", "SetNewScene", "NewToCurrent", "SetState", "SetStateSilent", "CheckItemInHand",
      "IsItemInHand", "ClearHand", "MoveItemToInventory", "GetItemInHand", "SetItemInHand", "IsGameFinishedBefore",
      "LoadLevel", "GetRandomRange", "Level_Complete", "StopAnimation", "StartAnimation", "AddMessageBlock",
      "RemoveMessageBlock", "ShowActiveClueList", "HideClueList", "HideActiveClueList", "SetRoomButtonsActive",
      "SetRoomButtonActive", "SetActiveClue", "SetActiveClueHint", "HideClueImage", "RemoveClueHint", "GuiActive",
      "HintSystemActive", "Lock", "EnableHint", "IsCardOpen", "SetUnseen", "SetUnseenNow", "GetCardType",
      "GetActiveClue", "ClueInList", "GetObj_XCoord", "GetObj_YCoord", "EnableShine", "AllRooms", "ShowAllRooms",
      "OpenBag", "SetItemVisible", "IsItemInInventory", "AddItemToInventory", "RemoveObjectFromInventory",
      "AllItems", "GetInventoryNameByObjectName", "ForceCloseBag", "IsMouseInInventory", "OpenBag2", "Puzzle",
      "SetPicAlpha", "ShowPic", "HidePic", "HideObjectAndDisableClickZone", "SetClickZone", "OnMouseClick",
      "ShowMeTheMoney", "SetCursorText", "ZoomShow", "ZoomForceClose", "ZoomForceOpen", "ShowAllClickZones",
      "IsCardActive", "SetGlobalState", "SetGlobalStateSilent", "GetGlobalState", "FlushGlobalState",
      "FlushGlobalStates", "DebugWrite_GlobalStates", "TurnOffTrigger", "CompareStr", "CompareInt",
      "PickUpGreenObject", "GameScreenActive", "PlayMusic", "StopMusic", "PauseMusic", "PauseAmbient", "PlaySound",
      "SetPlayingSoundVolume", "SetSoundVolume", "PauseSound", "PlayNamedSound", "KillPlayingSoundByName",
      "SetMusicVolume", "PlayAmbient", "InitAmbient", "PlaySingleAmbient", "StopAmbient", "StopNowAmbient",
      "GetTextureWidth", "GetTextureHeight", "RunScript", "CleanScripts", "IsBlocked", "AddBlock", "RemoveBlock",
      "GetBlockCount", "ObjectFly", "GetThisString"};
  // Guards the list itself: a name dropped or added by accident stops the test, so a deliberate
  // change must adjust this number too.
  ASSERT_EQ(105u, sizeof(managerGlobals) / sizeof(managerGlobals[0]));
  for (const char* name : managerGlobals) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(TGameBed::IsNil(bed.Game(), name));
  }
  // These two exist only in the script manager's own state. The check after the loop covers the
  // opposite direction with SetZoom, so the two states cannot quietly share one set of globals.
  for (const char* name : {"Cheat", "PauseAllSound"}) {
    EXPECT_TRUE(TGameBed::IsNil(bed.Game(), name));
    EXPECT_FALSE(TGameBed::IsNil(bed.script->GetState(), name));
  }
  EXPECT_TRUE(TGameBed::IsNil(bed.script->GetState(), "SetZoom"));
}

TEST(GamewindowLua, HandlersAnswerAsScriptsExpect) {
  TGameBed bed;
  // One chunk leaves its results in globals. The "and 1 or 0" turns a boolean answer into a number
  // for the Number helper. Two AddBlock calls and one RemoveBlock leave gBlocks at 1, and equal
  // bounds of 3 leave GetRandomRange a single possible answer.
  bed.RunGame(
      "gSame = GetRandomRange(3, 3)\n"
      "gInRange = true\n"
      "for i = 1, 200 do local v = GetRandomRange(1, 6) if v < 1 or v > 6 then gInRange = false end end\n"
      "gCase = CompareStr('a', 'A') and 1 or 0\n"
      "gInt = CompareInt(4, 4) and 1 or 0\n"
      "SetGlobalState('door.state', 'open')\n"
      "gState = GetGlobalState('door.state', 'shut') == 'open' and 1 or 0\n"
      "gMissing = GetGlobalState('nothing', 'fallback') == 'fallback' and 1 or 0\n"
      "gGreen = GetInventoryNameByObjectName('nothing') == '_error' and 1 or 0\n"
      "gCard = IsCardActive('card') == '0' and 1 or 0\n"
      "AddBlock('kHintButton') AddBlock('kHintButton') RemoveBlock('kHintButton')\n"
      "gBlocks = GetBlockCount('kHintButton')\n"
      "gZoom = ZoomForceOpen('no_zoom') and 1 or 0\n");
  lua_State* L = bed.Game();
  EXPECT_EQ(3, TGameBed::Number(L, "gSame"));
  // gInRange holds a boolean, not a number, so it is read through the stack by hand.
  lua_getglobal(L, "gInRange");
  EXPECT_TRUE(lua_toboolean(L, -1));
  lua_pop(L, 1);
  // Zero is the right answer for both: CompareStr tells 'a' from 'A', and a zoom that does not
  // exist cannot be forced open.
  for (const char* zero : {"gCase", "gZoom"}) EXPECT_EQ(0, TGameBed::Number(L, zero)) << zero;
  for (const char* one : {"gInt", "gState", "gMissing", "gGreen", "gCard", "gBlocks"})
    EXPECT_EQ(1, TGameBed::Number(L, one)) << one;
  // Blocks are counted, so one removal after two additions still leaves the button blocked.
  EXPECT_TRUE(bed.window->GetBlockSystem()->IsBlocked("kHintButton"));
  // Cheat "Unknown" changes nothing; StopAnimation pauses the window's clock.
  bed.script->DoLuaString("Cheat('Unknown')");
  // StopAnimation is called in the game's state, while Cheat has to go through the manager's,
  // where it is registered.
  bed.RunGame("StopAnimation()");
  EXPECT_TRUE(bed.window->GetClock()->IsPaused());
  bed.RunGame("StartAnimation()");
  EXPECT_FALSE(bed.window->GetClock()->IsPaused());
  // A restart builds the game afresh: one game screen and one display, the
  // previous run's taken away at once.
  bed.script->DoLuaString("Cheat('Restart')");
  ASSERT_NE(nullptr, bed.window->GetChapter());
  EXPECT_EQ(2u, bed.window->GetChildren().size());
  // The shared game elements must follow the restart as well; otherwise code that reaches the
  // chapter through them would keep the old one.
  EXPECT_EQ(bed.window->GetChapter(), TGameElements::Instance()->mChapter);
}

TEST(GameScreen, ForwardsInputOnlyWhileActiveAndNamesItself) {
  TGameBed bed;
  gamescreen* screen = bed.window->GetGameScreen();
  EXPECT_TRUE(screen->IsActive());
  EXPECT_EQ(str("TWindow"), screen->GetClassName());
  EXPECT_TRUE(screen->IsKindOf(LS50::TWindow::ClassId()));
  // No current scene: nothing takes the click and nothing is counted.
  EXPECT_FALSE(screen->OnMouseDown(LS50::TPoint(10, 10)));
  screen->SetActive(false);
  EXPECT_FALSE(screen->OnMouseMove(LS50::TPoint(10, 10)));
  // The message goes to the window, not the screen, and switches on again the screen that was just
  // made inactive.
  EXPECT_TRUE(bed.Send("Action", "TGamewindow", "ActivateGameScreen"));
  EXPECT_TRUE(screen->IsActive());
  TMovieWindow* movie = screen->GetMovieWindow();
  // Asking again gives the same pointer, so callers may fetch the movie window whenever they need
  // it.
  EXPECT_EQ(movie, screen->GetMovieWindow());
}

// A comic played inside a chapter ends by marking the state named after it
// "finished", in the chapter of the gameplay window the game manager runs;
// under any other element window nothing changes, even with a chapter open.
TEST(GameManagerFinishedState, OnlyAGameplayWindowsChapterTakesIt) {
  // A bare element window that is no gameplay window and has no chapter of its own.
  struct TOther : TGameElementInterface {
    void CInit() override {}
    void Start() override {}
  } other;
  {
    const std::vector<std::pair<std::string, std::string>> files = {
        {"gamemap.xml", "<gamemap><comics><comic name='c' file='c.lua'/></comics></gamemap>"
                        "<levelmap><element name='c'/></levelmap>"}};
    // The inner braces end the bed's life before the game manager is destroyed below.
    TGameBed bed(files);
    TGameManager* manager = TGameManager::Instance();
    TGameElementInterface* opened = &other;
    // The opener holds "opened" by reference, so assigning that variable in the loop decides which
    // window the next NewGame gets.
    manager->SetOpener([&](tElement&, bool, std::vector<ResGroup*>&) { return opened; });
    TChapter* chapter = bed.window->GetChapter();
    // The order matters, as both passes read the same chapter: the other window goes first, while
    // the state must still be "none". Reversed, the "finished" left by the gameplay window would
    // fail its check. The casts give the braced list a single element type.
    for (TGameElementInterface* window : {static_cast<TGameElementInterface*>(&other),
                                          static_cast<TGameElementInterface*>(bed.window)}) {
      opened = window;
      manager->NewGame();
      manager->SetFinishedState("crypt.lua");
      EXPECT_EQ(str(window == &other ? "none" : "finished"), chapter->GetGlobalState("crypt.lua", "none"));
    }
    // The opener refers to a local variable, so it is taken off before that variable goes out of
    // scope.
    manager->SetOpener(nullptr);
  }
  TGameManager::Destroy();
}

}  // namespace
