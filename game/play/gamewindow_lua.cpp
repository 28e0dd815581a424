// The chapter's Lua globals: 105 in the script manager's state, "Cheat" and
// "PauseAllSound" in the main window script. Each is a bound member of the
// gameplay window, its chapter, GUI, game screen, script manager or block
// system, or of a game singleton.
#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "base/super_commander.h"
#include "core/files/string_table.h"
#include "core/script/lua_bind.h"
#include "core/script/lua_value.h"
#include "core/script/script.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "scene/card_listener.h"
#include "gui/gui.h"
#include "gui/inventory.h"
#include "media/ambient_system.h"
#include "media/sound_lua.h"
#include "media/sound_system.h"
#include "base/block_system.h"
#include "scene/chapter.h"
#include "play/game_manager.h"
#include "scene/game_screen.h"
#include "play/gamewindow.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/scene.h"
#include "scene/scripts_manager.h"
#include "puzzles/puzzle_launcher.h"
#include "render/sprite.h"
#include "tasks/task_manager.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {

// Free forwarders for members whose result or constness the binding cannot
// take as they are.
OverlayCursor* Cursor() { return OverlayCursor::Instance(); }
// The cursor is fetched anew on each call, so these functions leave no cursor pointer stored in
// the Lua state.
bool CheckItemInHand(str item) { return Cursor()->CheckItemInHand(item); }
bool IsItemInHand() { return Cursor()->IsItemInHand(); }
void ClearHand() { Cursor()->ClearHand(); }
void MoveItemToInventory() { Cursor()->MoveItemToInventory(); }
str GetItemInHand() { return Cursor()->GetItemInHand(); }
bool IsGameFinishedBefore() { return TGameManager::Instance()->IsGameFinishedBefore(); }
void LoadLevel(str element) { TGameManager::Instance()->LoadLevel(element); }

// Scripts receive whole numbers: the cast drops a fraction if the resource manager returns one.
int GetTextureWidth(str key) { return static_cast<int>(TResourceManager::Instance()->GetTextureWidth(key)); }
int GetTextureHeight(str key) { return static_cast<int>(TResourceManager::Instance()->GetTextureHeight(key)); }
// The owner text is the only thing that selects what is removed, so a script must pass the same
// owner its commands were queued under.
void CleanScripts(str owner) { SuperCommander::Instance()->RemoveOwner(owner); }

// Counts flying objects for the clue cards.
void ObjectFly(bool flying) { TCardListener::Instance()->ObjectFly(flying); }

}  // namespace

// Works on two Lua states: L belongs to the script manager and M to the window manager's main
// script. Without L nothing is registered, not even the functions meant for M; without M only
// those are left out. BuildGame calls this after TScriptsManager::Init, and the task manager adds
// its own functions afterwards.
void TGamewindow::RegisterLuaFunctions() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  LS50::TWindowScript* main = manager ? manager->GetScript() : nullptr;
  lua_State* M = main ? main->GetState() : nullptr;
  LS50::TScript* script = mScriptsManager ? mScriptsManager->GetScript() : nullptr;
  if (script && script->GetState()) {
    lua_State* L = script->GetState();
    // The bindings keep the pointer values of this moment. A later change of mChapter or mGui does
    // not reach them, which is why a rebuilt game registers everything again in its new script
    // manager's state.
    TChapter* c = mChapter;
    TGui* g = mGui;
    TBlockSystem* b = mBlockSystem;
    using LPCD::Register;
    // The quoted names are what the chapter scripts call. Changing one breaks those scripts, while
    // a C++ member can be renamed freely as long as its quoted name stays.
    Register(L, "SetZoom", c, &TChapter::SetZoom);
    Register(L, "SetScene", c, &TChapter::SetScene);
    Register(L, "SetNewScene", c, &TChapter::SetNewScene);
    Register(L, "NewToCurrent", c, &TChapter::NewToCurrent);
    Register(L, "SetState", c, &TChapter::SetState);
    Register(L, "SetStateSilent", c, &TChapter::SetStateSilent);
    Register(L, "CheckItemInHand", &CheckItemInHand);
    Register(L, "IsItemInHand", &IsItemInHand);
    Register(L, "ClearHand", &ClearHand);
    Register(L, "MoveItemToInventory", &MoveItemToInventory);
    Register(L, "GetItemInHand", &GetItemInHand);
    // Unlike the hand functions above, this one is a member of the window, because it has to ask
    // the GUI whether the item is in the inventory.
    Register(L, "SetItemInHand", this, &TGamewindow::SetItemInHand);
    Register(L, "IsGameFinishedBefore", &IsGameFinishedBefore);
    Register(L, "LoadLevel", &LoadLevel);
    Register(L, "GetRandomRange", this, &TGamewindow::GetRandomRange);
    // A script that calls this ends its own chapter: the modal around this window is popped during
    // the call.
    Register(L, "Level_Complete", this, &TGamewindow::Level_Complete);
    Register(L, "StopAnimation", this, &TGamewindow::StopAnimation);
    Register(L, "StartAnimation", this, &TGamewindow::StartAnimation);
    if (M) Register(M, "Cheat", this, &TGamewindow::Cheat);
    Register(L, "AddMessageBlock", g, &TGui::AddMessageBlock);
    Register(L, "RemoveMessageBlock", g, &TGui::RemoveMessageBlock);
    Register(L, "ShowActiveClueList", g, &TGui::ShowActiveClueList);
    Register(L, "HideClueList", g, &TGui::HideClueList);
    Register(L, "HideActiveClueList", g, &TGui::HideActiveClueList);
    Register(L, "SetRoomButtonsActive", g, &TGui::SetRoomButtonsActive);
    Register(L, "SetRoomButtonActive", g, &TGui::SetRoomButtonActive);
    Register(L, "SetActiveClue", g, &TGui::SetActiveClue);
    Register(L, "SetActiveClueHint", g, &TGui::SetActiveClueHint);
    Register(L, "HideClueImage", g, &TGui::HideClueImage);
    Register(L, "RemoveClueHint", g, &TGui::RemoveClueHint);
    // The Lua name differs from the member's: GuiActive switches the GUI, while GameScreenActive
    // further down switches the game screen, and both members are called SetActive.
    Register(L, "GuiActive", g, &TGui::SetActive);
    Register(L, "HintSystemActive", g, &TGui::SetHintSystemActive);
    Register(L, "Lock", g, &TGui::Lock);
    Register(L, "EnableHint", g, &TGui::EnableHint);
    Register(L, "IsCardOpen", g, &TGui::IsCardOpen);
    Register(L, "SetUnseen", g, &TGui::SetUnseen);
    Register(L, "SetUnseenNow", g, &TGui::SetUnseenNow);
    Register(L, "GetCardType", g, &TGui::GetCardType);
    Register(L, "GetActiveClue", g, &TGui::GetActiveClue);
    Register(L, "ClueInList", g, &TGui::ClueInList);
    Register(L, "GetObj_XCoord", g, &TGui::GetObj_XCoord);
    Register(L, "GetObj_YCoord", g, &TGui::GetObj_YCoord);
    Register(L, "EnableShine", g, &TGui::EnableShine);
    Register(L, "AllRooms", g, &TGui::AllRooms);
    Register(L, "ShowAllRooms", g, &TGui::ShowAllRooms);
    Register(L, "OpenBag", g, &TGui::OpenBag);
    Register(L, "SetItemVisible", g, &TGui::SetItemVisible);
    Register(L, "IsItemInInventory", g, &TGui::IsItemInInventory);
    Register(L, "AddItemToInventory", g, &TGui::AddItemToInventory);
    Register(L, "RemoveObjectFromInventory", g, &TGui::RemoveObjectFromInventory);
    Register(L, "AllItems", g, &TGui::AllItems);
    // Bound to the window although its neighbours belong to the GUI, because the chapter supplies
    // the answer.
    Register(L, "GetInventoryNameByObjectName", this, &TGamewindow::GetInventoryNameByObjectName);
    Register(L, "ForceCloseBag", g, &TGui::ForceCloseBag);
    Register(L, "IsMouseInInventory", g, &TGui::IsMouseInInventory);
    Register(L, "OpenBag2", g, &TGui::OpenBag2);
    Register(L, "Puzzle", this, &TGamewindow::Puzzle);
    Register(L, "SetPicAlpha", c, &TChapter::SetPicAlpha);
    Register(L, "ShowPic", c, &TChapter::ShowPic);
    Register(L, "HidePic", c, &TChapter::HidePic);
    Register(L, "HideObjectAndDisableClickZone", c, &TChapter::HideObjectAndDisableClickZone);
    Register(L, "SetClickZone", c, &TChapter::SetClickZone);
    Register(L, "OnMouseClick", c, &TChapter::OnMouseClick);
    Register(L, "ShowMeTheMoney", c, &TChapter::ShowMeTheMoney);
    Register(L, "SetCursorText", c, &TChapter::SetCursorText);
    Register(L, "ZoomShow", c, &TChapter::ZoomShow);
    Register(L, "ZoomForceClose", c, &TChapter::ZoomForceClose);
    Register(L, "ZoomForceOpen", c, &TChapter::ZoomForceOpen);
    Register(L, "ShowAllClickZones", c, &TChapter::ShowAllClickZones);
    Register(L, "IsCardActive", c, &TChapter::IsCardActive);
    Register(L, "SetGlobalState", c, &TChapter::SetGlobalState);
    Register(L, "SetGlobalStateSilent", c, &TChapter::SetGlobalStateSilent);
    // Scripts say GetGlobalState but reach GetGlobalStateOr, so their arguments have to fit that
    // member.
    Register(L, "GetGlobalState", c, &TChapter::GetGlobalStateOr);
    Register(L, "FlushGlobalState", c, &TChapter::FlushGlobalState);
    Register(L, "FlushGlobalStates", c, &TChapter::FlushGlobalStates);
    Register(L, "DebugWrite_GlobalStates", c, &TChapter::DebugWrite_GlobalStates);
    Register(L, "TurnOffTrigger", c, &TChapter::TurnOffTrigger);
    Register(L, "CompareStr", this, &TGamewindow::CompareStr);
    Register(L, "CompareInt", this, &TGamewindow::CompareInt);
    Register(L, "PickUpGreenObject", this, &TGamewindow::PickUpGreenObject);
    // The game screen is not tested here, nor are the chapter and GUI above: BuildGame has made
    // all three before it calls this method.
    Register(L, "GameScreenActive", mGameScreen, &gamescreen::SetActive);
    // Adds the sound functions to the same state; the second argument tells the registration that
    // the gameplay window is the host.
    RegisterSoundLuaFunctions(L, TSoundLuaHost::kGameplay);
    if (M) Register(M, "PauseAllSound", this, &TGamewindow::PauseAllSound);
    Register(L, "GetTextureWidth", &GetTextureWidth);
    Register(L, "GetTextureHeight", &GetTextureHeight);
    // The script manager is bound into its own Lua state, so the function and its target go
    // together in DestroyGame.
    Register(L, "RunScript", mScriptsManager, &TScriptsManager::RunScript);
    Register(L, "CleanScripts", &CleanScripts);
    // These four work on the same block system that PauseBlocked asks, so a pause-menu block added
    // by a script also stops Escape.
    Register(L, "IsBlocked", b, &TBlockSystem::IsBlockedByName);
    Register(L, "AddBlock", b, &TBlockSystem::AddOne);
    Register(L, "RemoveBlock", b, &TBlockSystem::RemoveOne);
    Register(L, "GetBlockCount", b, &TBlockSystem::CountOf);
    Register(L, "ObjectFly", &ObjectFly);
    Register(L, "GetThisString", this, &TGamewindow::GetThisString);
  }
}

// Only an item the inventory holds can be put in the hand. The check comes before ClearHand, so a
// refused call leaves the held item where it is.
void TGamewindow::SetItemInHand(str item) {
  if (!mGui || !mGui->HasItem(item)) return;
  OverlayCursor* cursor = OverlayCursor::Instance();
  cursor->ClearHand();
  cursor->SetItemInHand(item, mGui->GetItemSprite(item));
}

// Gives a whole number from first to last, both included. For 3 and 7 the span is 5, so a random
// value of 12 leaves 12 % 5 = 2 and the answer is 5. Without a platform the random value is 0 and
// the answer is first. Callers should pass a last that is not below first.
int TGamewindow::GetRandomRange(int first, int last) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  const unsigned random = platform ? platform->RandUInt() : 0;
  const unsigned span = static_cast<unsigned>(last - first + 1);
  // A span of 0 (last = first - 1) would divide by zero; it answers first.
  return first + static_cast<int>(span ? random % span : 0);
}

// ClockNow reads this same clock, so a delayed pause menu gains no time while the clock is paused.
void TGamewindow::StopAnimation() {
  if (boost::shared_ptr<LS50::TClock> clock = GetClock()) clock->Pause();
}

void TGamewindow::StartAnimation() {
  if (boost::shared_ptr<LS50::TClock> clock = GetClock()) clock->Resume();
}

// Commands must match exactly; unknown text does nothing.
void TGamewindow::Cheat(str command) {
  if (command == "IWin") {
    Level_Complete();
  } else if (command == "AllItems" || command == "AllItems2") {
    // "AllItems" also needs a current scene, while "AllItems2" needs only the GUI.
    if (mGui && (command == "AllItems2" || (mChapter && mChapter->GetCurrentScene()))) mGui->AllItems();
  } else if (command == "Restart") {
    // Sounds, task clocks and resource groups are let go before New builds again. New prefers a
    // saved game, so a restart begins afresh only when none can be restored.
    TSoundSystem::Instance()->KillAllPlayingSound();
    if (mTaskManager) mTaskManager->ReleaseClocks();
    bNotifyGameManager = false;
    TResourceManager::Instance()->UnloadGroups(false);
    // The new or loaded game's build takes the previous run's objects and windows down first.
    New();
  } else if (command == "ShowAllClickZones") {
    if (mChapter) mChapter->ShowAllClickZones(true);
  }
}

// Without a chapter the script still gets a string, "_error", instead of nothing.
str TGamewindow::GetInventoryNameByObjectName(str object) {
  return mChapter ? mChapter->GetGreenObjectInventoryName(object) : str("_error");
}

// Does nothing before BuildGame has made the launcher, or when the table is null.
void TGamewindow::Puzzle(LS50::TLuaTable* table) {
  if (mPuzzleLauncher && table) mPuzzleLauncher->OpenPuzzle(table);
}

// Packs the arguments for the PickUpWindow script. A count of 2 and the item "key" become count =
// 2 and an items table with "key" under "1".
void TGamewindow::PickUpGreenObject(int count, str item) {
  auto* params = new TLuaTableWrapper;
  params->SetInt("count", count);
  params->GetChild("items")->SetStr("1", item);
  // The table goes along with the message, and OnMessage passes it on through TakeParameters, so
  // it is not deleted here.
  PostDefaultScript("PickUpWindow", params);
}

// Ambient streams belong to a system of their own, so both are switched together. SetTimedPause
// calls this with false when a pause in a comics scene ends.
void TGamewindow::PauseAllSound(bool pause) {
  TSoundSystem::Instance()->PauseAll(pause);
  TAmbientSystem::Instance()->SetPause(pause);
}

// Without a string table the label itself is returned, so a caller has some text to show.
str TGamewindow::GetThisString(str label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label) : label;
}
