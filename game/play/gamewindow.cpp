/*
 * Builds the objects of one played chapter, wires them together, keeps them running and takes them
 * down again. SendChapterData has to come before CInit and New, which read the element. New
 * restores a saved game or falls back to NewGame; NewGame and LoadGame both go through BuildGame
 * and end by publishing the objects in TGameElements. Start sets the timer and lifts the bar on
 * saving at quit. OnTimer and the key handlers then lead to OpenPauseMenu, sharing the pause flags
 * and the Escape latch.
 */
#include "play/gamewindow.h"
#include "play/game_task_types.h"
#include "base/script_messages.h"

#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/base/clock.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "scene/fx_screen.h"
#include "gui/gui.h"
#include "media/ambient_system.h"
#include "media/sound_system.h"
#include "base/block_system.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "scene/game_screen.h"
#include "media/resource_manager.h"
#include "scene/scene.h"
#include "scene/scripts_manager.h"
#include "puzzles/puzzle_launcher.h"
#include "gui/puzzle_display.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"
#include "tasks/task_manager.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {

const int kEscape = 27;
// Lua source rather than a file name: OpenPauseMenu hands the whole text to RunOnMainScript.
const char kPauseDialog[] = "DisplayDialog{\"scripts/pause.lua\"};";

LS50::TWindowManager* Windows() { return LS50::TWindowManager::GetInstance(); }

}  // namespace

TGamewindow::TGamewindow() : mBlockSystem(new TBlockSystem) {
  InstallGameTaskTypes();
  SetName("TGamewindow");
  SetPosition(0, 0);
  SetSize(1024, 768);
  LS50::TWindowManager* manager = Windows();
  if (LS50::TModalWindow* top = manager ? manager->GetTopModal() : nullptr) top->SetDefaultFocus(this);
}

// DestroyGame comes before the block system is deleted, because the script manager's Lua functions
// are bound to that block system.
TGamewindow::~TGamewindow() {
  DestroyGame();
  delete mBlockSystem;
  mBlockSystem = nullptr;
  TSoundSystem::Instance()->StopAmbient();
  TSoundSystem::Instance()->StopMusic();
  TAmbientSystem::Instance()->StopAllStreams();
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) {
    cursor->ForgetClickZone();
    cursor->HideAnyCursorText();
    cursor->ClearHand();
  }
  // The shared table still points at the objects published by Set, so it is emptied while the
  // window goes.
  TGameElements::Instance()->Clear();
  if (bNotifyGameManager) TGameManager::Instance()->ForgetElement();
}

// The launcher, task manager and script manager were all given the chapter in BuildGame, so they
// go before it. Nulling each pointer lets TearDownGame and later the destructor both call this
// without deleting twice.
void TGamewindow::DestroyGame() {
  delete mPuzzleLauncher;
  mPuzzleLauncher = nullptr;
  delete mTaskManager;
  mTaskManager = nullptr;
  delete mScriptsManager;
  mScriptsManager = nullptr;
  // The game screen outlives the chapter until the window tree goes: it would draw a deleted chapter.
  if (mGameScreen) mGameScreen->SetChapter(nullptr);
  delete mChapter;
  mChapter = nullptr;
}

void TGamewindow::Draw() { LS50::T2dScopeIfNeeded scope; }
void TGamewindow::PostDraw() { LS50::T2dScopeIfNeeded scope; }

// Only pointers are copied: the elements stay with the sender and must live as long as this window
// reads them.
void TGamewindow::SendChapterData(tElement* element, std::list<tElement*> elements) {
  mElement = element;
  mElements.assign(elements.begin(), elements.end());
}

// Stores the value under the current player's number, taken from the global "curuser" entry, or -1
// when there is none. Without preferences nothing is written.
void TGamewindow::SetUserKey(const char* key, const str& value) {
  TSettings* settings = TSettings::Instance();
  LS50::TPrefsDB* prefs = settings ? settings->GetPrefs() : nullptr;
  if (!prefs) return;
  prefs->SetStr(key, value, prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal), false);
  TSettings::SaveAndSign();
}

void TGamewindow::CInit() {
  // A window given no element (no game-map data) would read a null element.
  if (mElement) SetUserKey(bBonus ? "savedbonuslevel" : "savedlevel", mElement->mName);
  bEscapeLatch = false;
}

void TGamewindow::New() {
  if (!RestoreOrStartNew()) NewGame(mElement);
}

void TGamewindow::Start() {
  LS50::TWindowManager* manager = Windows();
  if (LS50::TModalWindow* top = manager ? manager->GetTopModal() : nullptr) top->SetDefaultFocus(this);
  SetTimer(13, 1);
  // Until this point QuitToMainMenu returns at once, so a window that was never started cannot
  // write over the player's saved game.
  bNoSave = false;
}

// Saving comes first because running tasks and sounds are part of the saved game; killed earlier,
// they would be missing from it. The objects themselves stay until the window is destroyed.
void TGamewindow::QuitToMainMenu() {
  if (bNoSave) return;
  Save();
  if (mTaskManager) mTaskManager->KillAll();
  if (mPuzzleLauncher) mPuzzleLauncher->SetClosing();
  TSoundSystem::Instance()->KillAllPlayingSound();
}

void TGamewindow::TearDownGame() {
  DestroyGame();
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  // The casts give both pointers one type, which a braced list in a range-for needs.
  for (LS50::TWindow* child : {static_cast<LS50::TWindow*>(mGameScreen), static_cast<LS50::TWindow*>(mGui)}) {
    if (!child) continue;
    RemoveChild(child);
    if (manager)
      manager->SafeDestroyWindow(child);
    else
      delete child;
  }
  mGameScreen = nullptr;
  mGui = nullptr;
}

void TGamewindow::BuildGame() {
  // A game built before (a load over a started game, a restart) goes first,
  // whole: two games would share the window and the game elements.
  if (mChapter || mGameScreen) TearDownGame();
  LS50::TModalWindow* modal = GetParentModal();
  mScriptsManager = new TScriptsManager;
  mTaskManager = new TTaskManager;
  mPuzzleLauncher = new TPuzzleLauncher;
  mGameScreen = new gamescreen;
  mChapter = new TChapter(modal);
  mFxGameScreen = new TFX_Screen();
  mFxGui = new TFX_Screen();
  mGameScreen->AddChild(mFxGameScreen, false);
  mGui = new TGui;
  mGui->SetOwnerWindow(this);
  mGui->SetBlockSystem(mBlockSystem);
  mGui->AddChild(mFxGui, false);
  mGui->SetVisible(false);
  // Only the GUI is published this early; the other elements follow through Set at the end of
  // NewGame or LoadGame.
  TGameElements::Instance()->mGui = mGui;
  AddChild(mGameScreen, false);
  AddChild(mGui, false);
  mGui->Init();
  mGameScreen->Start();
  mFxGameScreen->CreateFader();
  mFxGui->CreateFader();
  mGameScreen->SetChapter(mChapter);
  mChapter->SetGui(mGui, mFxGui);
  mGui->SetChapter(mChapter);
  TPuzzleDisplay::SetRunning(mGui);
  mScriptsManager->SetChapter(mChapter);
  mScriptsManager->Init();
  mScriptsManager->SetOwner(this);
  // Has to follow the creation of the chapter, GUI, game screen and script manager, since their
  // raw pointers are bound into Lua. Each build therefore registers afresh.
  RegisterLuaFunctions();
  // Without a parent modal the task manager gets an empty clock and no list owner.
  mTaskManager->mClock = modal ? modal->GetClock() : boost::shared_ptr<LS50::TClock>();
  mTaskManager->mChapter = mChapter;
  mTaskManager->mTaskListOwner = modal;
  mTaskManager->mScripts = mScriptsManager;
  mTaskManager->RegisterLuaFunctions();
  mTaskManager->mGamewindow = this;
  // No clock for the launcher: its own member list has none, and nothing it does reads the time.
  mPuzzleLauncher->SetChapter(mChapter);
  mPuzzleLauncher->SetGameScreen(mGameScreen);
  mPuzzleLauncher->SetGui(mGui);
  mPuzzleLauncher->SetGameWindow(mFxGameScreen, mFxGui, this);
  TAmbientSystem::Instance()->SetOwnerWindow(modal);
}

void TGamewindow::NewGame(tElement* element) {
  SetUserKey("startednewgame", "true");
  BuildGame();
  if (element) mChapter->Start(element->mName, element->mLevels);
  ShowGuiOutsideIntroScenes();
  TGameElements::Instance()->Set(mChapter, mGameScreen, mGui, mTaskManager, mFxGameScreen, mFxGui, mBlockSystem);
}

// Only ever shows the GUI; in the two named scenes it stays hidden because BuildGame hid it.
void TGamewindow::ShowGuiOutsideIntroScenes() {
  const str scene = mChapter->GetCurrentSceneName();
  if (scene != "bg1" && scene != "bo1") mGui->SetVisible(true);
}

// The chapter is loaded before RestoreSavedParts, so tasks, scripts and sounds come back to a
// chapter already in place.
void TGamewindow::LoadGame(tElement* element, TiXmlElement* saved) {
  BuildGame();
  if (element) mChapter->Load(element->mName, element->mLevels, saved);
  RestoreSavedParts(saved);
  // The display window's visible flag is not saved and the build hid it: a loaded game would have no display.
  ShowGuiOutsideIntroScenes();
  if (const LS50::TSpritePtr& fader = mFxGui->GetFader()) fader->mSpec.alpha = 1.0f;
  mTaskManager->FadeGui(0.0f, 0.2f, false);
  TGameElements::Instance()->Set(mChapter, mGameScreen, mGui, mTaskManager, mFxGameScreen, mFxGui, mBlockSystem);
}

// Milliseconds, or 0 without a clock; elapsed time then stays at 0 and a delayed pause keeps
// waiting.
unsigned TGamewindow::ClockNow() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  return clock ? static_cast<unsigned>(clock->GetTime()) : 0;
}

bool TGamewindow::PauseBlocked() const { return mBlockSystem && mBlockSystem->IsBlocked(kPauseMenu); }

void TGamewindow::OpenPauseMenu() {
  // The paused display's clock would hold the guide tab half out, its caption cut at the window's edge.
  if (mGui) mGui->CloseGuideTab();
  RunOnMainScript(kPauseDialog);
}

bool TGamewindow::OnTimer() {
  const unsigned now = ClockNow();
  // The first tick only sets the base time. Later ones measure from the tick before: 5000 then
  // 5250 gives 0.25 seconds.
  if (!bClockStarted) {
    mLastClock = now;
    bClockStarted = true;
    return true;
  }
  const float seconds = static_cast<float>(now - mLastClock) / 1000.0f;
  mLastClock = now;
  bEscapeLatch = false;
  if (!bPausePending) return true;
  if (!bPauseDelayed) {
    bPausePending = bPauseDelayed = false;
    mPauseElapsed = 0;
    OpenPauseMenu();
    return true;
  }
  // Time is counted while the pause is blocked too, so an overdue menu opens on the first tick
  // after the block lifts. With a delay of 1.0, ticks of 0.4 add up to 0.4, 0.8 and 1.2, and the
  // third opens it.
  mPauseElapsed += seconds;
  if (!PauseBlocked() && mPauseElapsed >= mPauseDelay) {
    bPausePending = bPauseDelayed = false;
    mPauseElapsed = 0;
    OpenPauseMenu();
  }
  return true;
}

bool TGamewindow::OnKeyDown(int key, int) {
  if (bEscapeLatch || key != kEscape || PauseBlocked()) return false;
  OpenPauseMenu();
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursor("cur_normal", false, false);
  // Holds back repeats of a held Escape until the key is released or the next tick clears the
  // latch.
  bEscapeLatch = true;
  return false;
}

bool TGamewindow::OnKeyUp(int key) {
  if (key == kEscape) bEscapeLatch = false;
  return false;
}

void TGamewindow::SetTimedPause(bool pause, bool delayed) {
  bPausePending = pause;
  bPauseDelayed = delayed;
  TChapter* chapter = TGameElements::Instance()->mChapter;
  TScene* scene = chapter ? chapter->GetCurrentScene() : nullptr;
  if (scene && scene->bComicsOn) {
    LS50::TWindowManager* manager = Windows();
    if (pause && manager) {
      auto* modal = new LS50::TModalWindow;
      modal->SetName("__modalpausewithoutmenu");
      modal->SetSize(1024, 768);
      manager->PushModal(modal);
      manager->RunModal(modal, "scripts/pause_without_menu.lua");
    } else if (manager) {
      // The modal is found again by its name, so this text must match the one given to SetName
      // above.
      manager->DoPopModal("__modalpausewithoutmenu");
      PauseAllSound(false);
    }
  }
  // Time left over from a cancelled pause would shorten the next one: 0.6 seconds kept would cut a
  // 1 second delay to 0.4.
  if (!pause) mPauseElapsed = 0;
}

void TGamewindow::Level_Complete() {
  TSoundSystem::Instance()->KillAllPlayingSound();
  // A finished chapter opened again starts afresh.
  ClearSave();
  LS50::TModalWindow* modal = GetParentModal();
  // The name is copied before the pop, which takes the modal away. The task manager holds that
  // modal's clock, so it releases its clocks first as well.
  const str name = modal ? modal->GetName() : str();
  if (mTaskManager) mTaskManager->ReleaseClocks();
  if (LS50::TWindowManager* manager = Windows()) manager->DoPopModal(name);
  bNotifyGameManager = false;
  TGameManager::Instance()->OnElementFinished();
}
