#include "app/game_main.h"
#include "base/script_messages.h"

#include "scene/fx_sprite.h"

#include <cstring>
#include <filesystem>

#include "base/game_version.h"
#include "app/front_screens_lua.h"
#include "app/game_windows.h"
#include "app/mainmenu_loading.h"
#include "app/splash_window.h"
#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "base/super_commander.h"
#include "base/unsaved_notice.h"
#include "audio/sound.h"
#include "core/files/file.h"
#include "cutscenes/flash_comics.h"
#include "core/script/message.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "core/files/string_table.h"
#include "core/script/window_script.h"
#include "ui/window_parts.h"
#include "extras/desktop_size.h"
#include "scene/card_listener.h"
#include "gui/inventory.h"
#include "media/ambient_system.h"
#include "media/movie_catalogue.h"
#include "media/movie_window.h"
#include "media/sound_system.h"
#include "platform/event.h"
#include "platform/application.h"
#include "platform/game_callbacks.h"
#include "platform/host/test_hooks.h"
#include "platform/platform_data.h"
#include "play/game_manager.h"
#include "play/gamewindow_opener.h"
#include "gui/puzzle_help_db.h"
#include "render/renderer.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::TPlatform;

bool gFirstMainMenuVisit = false;

namespace {


// The manager the event callback found first, for its window searches.
LS50::TWindowManager* gEventManager = nullptr;

// Far beyond any player's count of starts.
const int kMaxRuns = 1 << 30;

// Counts the current player's runs: test runs read the count to see a
// profile and its signed preferences survive a restart. The profile screens
// make profiles; a start without them (--nointro, --menu) makes one called
// "Player" when none exists, so the demo dialog has a player.
void OpenPlayerProfile(TSettings* settings, bool makeDefault) {
  using LS50::TPrefsDB;
  int user = settings->GetCurrentUserIndex();
  if (user < 0 || user >= settings->GetNumUsers()) {
    if (!makeDefault) return;
    settings->CreateNewUser("Player");
    user = settings->GetCurrentUserIndex();
  }
  TPrefsDB* prefs = settings->GetPrefs();
  // Mends: a count stored at INT_MAX overflowed here at every start.
  const int runs = prefs->GetIntWithin("runs", 0, 0, kMaxRuns, TPrefsDB::kCurrentUser) + 1;
  prefs->SetInt("runs", runs, TPrefsDB::kCurrentUser, true);
  TSettings::SaveAndSign();
  const LS50::str name = prefs->GetStr("name", "", TPrefsDB::kCurrentUser);
  LS50::Trace(LS50::str::Printf("Player profile %d \"%s\": run %d.", user, name.c_str(), runs));
}

LS50::TWindowScript* MainScript() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  return manager ? manager->GetScript() : nullptr;
}

LS50::TModalWindow* TopModal() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  return manager ? manager->GetTopModal() : nullptr;
}

void CloseFrontScreens() {
  LS50::TModalWindow* top = TopModal();
  if (!top) return;
  if (LS50::TWindow* window = top->FindChildWindow("splash", -1)) {
    if (TSplashWindow* splash = dynamic_cast<TSplashWindow*>(window)) splash->Close();
  }
  if (LS50::TWindow* window = top->FindChildWindow("mmloading", -1)) {
    if (TMainMenuLoading* loading = dynamic_cast<TMainMenuLoading*>(window)) loading->Close();
  }
  // Closed, not finished: telling the game manager moved the saved level
  // past a movie the player never saw to its end (lost progress).
  if (TFlashComics* flash = dynamic_cast<TFlashComics*>(top->FindChildWindow("flash", -1))) flash->Close();
}

void CloseMovieWindow() {
  LS50::TModalWindow* top = TopModal();
  if (!top) return;
  if (TMovies* movies = LS50::WindowCast<TMovies>(top->FindChildWindow("movies", -1))) movies->Close();
}

void HandleQuitRequest() {
  RunOnMainScript("__mainloop = false;");
  // The front screens close so the main script is not left waiting.
  CloseFrontScreens();
  RemoveFxSpriteTask();
  CloseMovieWindow();
  RunOnMainScript("mm=false;");
  TGameManager::Instance()->CloseAllWindows(true);
  LS50::TWindowScript* script = MainScript();
  // A script that stands in a screen of its own (a front screen it was
  // resumed into) only queues Lua text: the quit then goes to the manager.
  const bool scriptTakesText =
      script && (!script->IsYielded() || script->GetWaitState() == LS50::TWindowScript::kWaiting);
  if (scriptTakesText) {
    RunOnMainScript("PostMessage( CreateNamedMessage( kQuitNow, 'Quit' ) );");
  } else if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) {
    // Without a script that runs it the close box must still end the game.
    manager->PostMessage(new LS50::TMessage(LS50::TMessage::kQuitNow, "Quit"));
  }
}

void HandleFullScreenNotice() {
  LS50::TWindowManager* manager = gEventManager;
  LS50::TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
  if (top && top->FindChildWindow("ok_full_screen", -1)) return;
  TSettings* settings = TSettings::Instance();
  if (!settings) return;
  switch (settings->SyncFullScreen()) {
    case 1:
      RunOnMainScript(
          "DisplayDialog {\"scripts/ok_full.lua\",body =\"#\"..GetString(\"options_cannot_switch_to_fullscreen_mode_"
          "text\"),title = \"#\"..GetString(\"options_fullscreen_failed_title_text\")};");
      break;
    case 2:
      RunOnMainScript(
          "DisplayDialog {\"scripts/ok_full.lua\",body =\"#\"..GetString(\"options_cannot_switch_to_windowed_mode_"
          "text\"),title = \"#\"..GetString(\"options_fullscreen_failed_title_text\")};");
      break;
    default:
      break;
  }
}

// What the game cannot run without: the assets folder and its main script.
// Mends: without them the player was left on an empty window with no word why.
bool CheckGameFiles() {
  const LS50::str assets = LS50::GetResourcesDirectory() + "/assets";
  if (!std::filesystem::is_directory(assets.c_str())) {
    LS50::EndWithError(LS50::str::Printf("Cannot start: there is no \"assets\" folder beside the program (%s).",
                                         assets.c_str()));
    return false;
  }
  if (!LS50::TFile::Exists("scripts/mainloop.lua")) {
    LS50::EndWithError(LS50::str::Printf(
        "Cannot start: the assets folder (%s) has no \"scripts/mainloop.lua\".", assets.c_str()));
    return false;
  }
  return true;
}

// The main script drives every screen: without it the player would face an
// empty window for ever.
void OnMainScriptFailed(LS50::TWindowScript*) {
  LS50::EndWithError(LS50::str("The game stopped on a script error: ") + LS50::TScript::GetLastError());
}

}  // namespace

namespace game_main {

bool GameInit(const char* commandLine) {
  if (!CheckGameFiles()) return false;
  LS50::Trace("INIT");
  LS50::Trace("SETTING CONFIG...");
  TPlatform* platform = TPlatform::GetInstance();
  LS50::TStringTable* strings = platform->GetStringTable();
  // Mends: a start with no string table crashed here instead of showing the game's name.
  TPlatform::SetSetting("windowtitle", strings ? strings->GetString("app_title") : LS50::str("Hollow Lantern"));
  LS50::Trace("SETTING CONFIG SUCCESSFULL");
  // A headless start has no renderer: setting options on none would crash.
  if (LS50::TRenderer* renderer = LS50::TRenderer::GetExisting()) {
    renderer->SetOption("fps", "0");
    renderer->SetOption("new_subtractive", "1");
    renderer->SetOption("new_render_blend", "1");
    renderer->SetOption("texture_rectangle", "1");
  }
  platform->ShowCursor(true);
  LS50::host::SetTreeReporter([] { return std::string(LS50::DescribeWindowTree().c_str()); });
  // Mends: a web link that opened nothing told the player nothing.
  TPlatform::SetOpenFailedHandler(TUnopenedLinkNotice::Report);
  gPrefsCorrupted = true;
  LS50::Trace("INIT SETTINGS");
  TSettings::Create();
  TSettings::Instance()->Apply();
  LS50::Trace("INIT SETTINGS SUCCESSFULL");
  // The command line's two switches exist for test runs and tools, which
  // must reach the dialog or the title screen without the start-up screens;
  // without them the start is the usual one.
  const bool intro = !commandLine || !std::strstr(commandLine, "--nointro");
  const bool menuFirst = commandLine && std::strstr(commandLine, "--menu");
  OpenPlayerProfile(TSettings::Instance(), !intro || menuFirst);
  LS50::TWindowManager* windows = platform->GetWindowManager();
  if (windows) {
    InstallGameWindows(windows);
  }
  // Started at the title screen, the game has its loading card behind it.
  gFirstMainMenuVisit = !menuFirst;
  TGameManager::Instance()->LoadGameMap("gamemap.xml");
  TGameManager::Instance()->RegisterLuaFunctions();
  if (LS50::TWindowScript* script = windows ? windows->GetScript() : nullptr) RegisterFrontScreenLua(script->GetState());
  InstallGamewindowOpener();
  // The engine's demo dialog of a --nointro start has no screen to start
  // music; the usual start leaves it to the splash and title screens.
  if (!intro) TSoundSystem::Instance()->PlayMusic("theme");
  if (LS50::TWindowScript* script = windows ? windows->GetScript() : nullptr) {
    script->DoLuaString(intro ? "gDemoIntro = true" : "gDemoIntro = false");
    // "--menu" starts at the title screen, past the splash and loading card.
    script->DoLuaString(menuFirst ? "gDemoMenuFirst = true" : "gDemoMenuFirst = false");
    LS50::TWindowScript::SetFailureHandler(OnMainScriptFailed);
    // Mends: a main script that does not run left the player on an empty window with no word why.
    if (!script->RunScript("scripts/mainloop.lua")) {
      LS50::EndWithError(LS50::str("Cannot start: scripts/mainloop.lua failed: ") + LS50::TScript::GetLastError());
      return false;
    }
  }
  TGameElements::Instance();
  TResourceManager::Instance();
  TMovieCatalogue::Instance();
  TPuzzleHelpDB::Instance();
  LS50::Trace("INIT SUCCESSFULL");
  return true;
}

bool GameEvent(LS50::TEvent& event) {
  if (!gEventManager) gEventManager = LS50::TWindowManager::GetInstance();
  OverlayCursor::Instance()->OnEvent(event);
  TPlatform* platform = TPlatform::GetInstance();
  if (event.type == LS50::kEventKeyDown && event.param == LS50::kKeyTab && event.modifiers == LS50::kModControl &&
      platform && platform->IsFullScreen()) {
    if (TSettings* settings = TSettings::Instance()) settings->ToggleFullScreen();
  }
  if (event.type == LS50::kEventActivate) {
    if (event.param == 0) {
      TGameManager::Instance()->PauseForDeactivation(true);
    } else if (event.param == 1) {
      TGameManager::Instance()->PauseForDeactivation(false);
      TSoundSystem::Instance()->UpdateMusicVolume();
      TSoundSystem::Instance()->UpdateSoundVolumes();
    }
  }
  if (event.type == LS50::kEventQuitRequest) {
    HandleQuitRequest();
    return true;
  }
  if (event.type == LS50::kEventFullScreen) HandleFullScreenNotice();
  if (LS50::TWindowManager* windows = platform ? platform->GetWindowManager() : nullptr) windows->HandleEvent(event);
  return true;
}

void GameDraw() {
  if (LS50::TWindowManager* windows = TPlatform::GetInstance()->GetWindowManager()) {
    if (windows->GetTopModal()) {
      windows->DrawFrame();
      return;
    }
  }
  // Without a window tree the frame is cleared as the screen clears it:
  // otherwise a frame before the first layer shows what the buffer held.
  LS50::TRenderer* renderer = LS50::TRenderer::GetInstance();
  if (!renderer->BeginDraw()) return;
  renderer->Clear(0);
  const LS50::TRect screen(0, 0, 1024, 768);
  renderer->PushViewport(screen);
  {
    LS50::T2dDrawGuard guard;
    renderer->FillRect(screen, LS50::TColor(0, 0, 0, 0), boost::shared_ptr<LS50::TTexture>());
  }
  renderer->PopViewport();
  renderer->EndDraw(true);
}

void GameUpdate(float) {
  // The window manager's update takes no elapsed time: its windows run on their modal layers' clocks.
  if (LS50::TWindowManager* windows = TPlatform::GetInstance()->GetWindowManager()) windows->Update();
  // Bad files and failed links get their line on screen, where the player acts.
  KeepNoticesOnTop();
  ShowDamagedPrefsNoticeIfDue();
  TUnreadableSaveNotice::ShowIfDue();
  TUnsavedNotice::ShowIfDue();
  TUnopenedLinkNotice::ShowIfDue();
}

void GameShutdown() {
  // Everything is taken down on every desktop shape: skipping it would
  // leave the preferences unsigned for the next start.
  RemoveFxSpriteTask();
  TGameElements::Destroy();
  TResourceManager::Destroy();
  TSoundSystem::Destroy();
  TAmbientSystem::Destroy();
  // Without a settings store the profiles are unknown: deleting the player's files then would lose them.
  const int users = TSettings::Instance() ? TSettings::Instance()->GetNumUsers() : 1;
  TSettings::Destroy();
  if (users <= 0) {
    LS50::TFile::Delete("user:prefsdb.dat");
    LS50::TFile::Delete("user:vantorgames.dat");
  }
  OverlayCursor::Destroy();
  SuperCommander::Destroy();
  TGameManager::Destroy();
  TCardListener::Destroy();
  TMovieCatalogue::Destroy();
  TPuzzleHelpDB::Destroy();
  int width = 0, height = 0;
  GetDesktopSize(&width, &height);
  TPlatform* platform = TPlatform::GetInstance();
  if (platform && width > height && height <= 767) platform->SetDisplayMode(width, height, platform->IsFullScreen(), false, 0);
}

void qmPreInit() {
  LS50::TFile::Delete("user:display.xml");
  LS50::TFile::Delete("common:display.xml");
  LS50::Trace("DELETE FILES");
  TPlatform::SetSetting("publisher", "VantorGames");
  TPlatform::SetSetting("gamename", "Ombrelune 3 - RAVQEN CE");
  // Keys the cipher of every stored preference, save and hiscore: it must
  // never change between versions.
  TPlatform::SetSetting("encryptionkey", "OmbreluneRvq");
  TPlatform::SetSetting("qmgamehandle", "HO");
  for (int i = 0; i < 2; ++i)
    TPlatform::SetSetting(LS50::str::Printf("%s%d", "qmgamemodename", i + 1), kQMGameModeNames[i]);
  for (int i = 0; i < 2; ++i)
    TPlatform::SetSetting(LS50::str::Printf("%s%d", "qmgamemedalname", i + 1), kQMMedalNames[i]);
  TPlatform::SetSetting("flashmajorversion", "8");
  TPlatform::SetSetting("keepogguncompressed", "1");
}

}  // namespace game_main

int GameMain(int argc, char** argv) {
  using namespace game_main;
  LS50::SetBundleInfo("Hollow Lantern", kGameVersion, "Copyright \u00a9 Vantor Games");
  TPlatform::PreInit();
  qmPreInit();
  return LS50::EngineMain(argc, argv, GameInit, GameEvent, GameDraw, GameUpdate, GameShutdown, 0);
}
