#include "app/game_main.h"

#include "app/game_windows.h"
#include "audio/sound.h"
#include "core/window_script.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

#include "core/platform.h"
#include "core/prefs_db.h"
#include "core/string_table.h"
#include "platform/event.h"
#include "platform/game_callbacks.h"
#include "platform/platform_data.h"
#include "render/renderer.h"

using LS50::TPlatform;

namespace {

// The frame colour until windows draw: the demo's dusk blue.
const LS50::TColor kBackground(0.09f, 0.16f, 0.27f, 1.0f);

// The player's profiles; the settings store takes this over once it exists.
LS50::TPrefsDB* gPrefs = nullptr;

// Makes the first profile on the first run and counts the current
// player's runs.
void OpenPlayerProfile() {
  using LS50::TPrefsDB;
  gPrefs = new TPrefsDB(true);
  int user = gPrefs->GetInt("curuser", -1, TPrefsDB::kGlobal);
  if (user < 0 || user >= gPrefs->GetUserCount()) {
    user = gPrefs->GetUserCount();
    gPrefs->SetStr("name", "Player", user, false);
    gPrefs->SetInt("curuser", user, TPrefsDB::kGlobal, true);
  }
  const int runs = gPrefs->GetInt("runs", 0, TPrefsDB::kCurrentUser) + 1;
  gPrefs->SetInt("runs", runs, TPrefsDB::kCurrentUser, true);
  const LS50::str name = gPrefs->GetStr("name", "", TPrefsDB::kCurrentUser);
  LS50::Trace(LS50::str::Printf("Player profile %d \"%s\": run %d.", user, name.c_str(), runs));
}

bool GameInit(const char*) {
  LS50::Trace("INIT");
  LS50::Trace("SETTING CONFIG...");
  TPlatform* platform = TPlatform::GetInstance();
  LS50::TStringTable* strings = platform->GetStringTable();
  TPlatform::SetSetting("windowtitle", strings ? strings->GetString("app_title") : LS50::str("Hollow Lantern"));
  OpenPlayerProfile();
  LS50::Trace("SETTING CONFIG SUCCESSFULL");
  platform->ShowCursor(true);
  // The settings store applies the player's display choice once it exists;
  // until then the demo settings decide.
  const bool windowed = TPlatform::GetSetting("windowed", "1").ToInt() != 0;
  platform->SetDisplayMode(1024, 768, !windowed, false, 0);
  // The demo's music from the start: looped, in the music group, faded in.
  if (boost::shared_ptr<LS50::TSound> music = LS50::TSound::Get("audio/music/theme.ogg?group=2", true))
    music->Play(true, 1.0f);
  if (LS50::TWindowManager* windows = platform->GetWindowManager()) {
    if (LS50::TScreen* screen = windows->GetScreen()) screen->SetBackground(kBackground, true);
    InstallGameWindows(windows);
    if (LS50::TWindowScript* script = windows->GetScript()) script->RunScript("scripts/mainloop.lua");
  }
  LS50::Trace("INIT SUCCESSFULL");
  return true;
}

bool GameEvent(LS50::TEvent& event) {
  // The quit request ends the game (the menus' own quit road arrives with
  // the front end); every other event goes to the window manager.
  TPlatform* platform = TPlatform::GetInstance();
  if (event.type == LS50::kEventQuitRequest) {
    platform->Quit();
    return true;
  }
  if (LS50::TWindowManager* windows = platform->GetWindowManager()) windows->HandleEvent(event);
  return true;
}

void GameDraw() {
  if (LS50::TWindowManager* windows = TPlatform::GetInstance()->GetWindowManager()) {
    if (windows->GetTopModal()) {
      windows->DrawFrame();
      return;
    }
  }
  // Without a window tree the frame is one fill.
  LS50::TRenderer* renderer = LS50::TRenderer::GetInstance();
  if (!renderer->BeginDraw()) return;
  renderer->Clear(0);
  const LS50::TRect screen(0, 0, 1024, 768);
  renderer->PushViewport(screen);
  {
    LS50::T2dDrawGuard guard;
    renderer->FillRect(screen, kBackground, boost::shared_ptr<LS50::TTexture>());
  }
  renderer->PopViewport();
  renderer->EndDraw(true);
}

void GameUpdate(float) {
  if (LS50::TWindowManager* windows = TPlatform::GetInstance()->GetWindowManager()) windows->Update();
}

void GameShutdown() {
  delete gPrefs;  // commits
  gPrefs = nullptr;
}

// The game's pre-initialisation.
void qmPreInit() {
  // "user:display.xml" and "common:display.xml" are deleted here once the
  // file layer exists.
  LS50::Trace("DELETE FILES");
  TPlatform::SetSetting("publisher", "Vantor Games");
  TPlatform::SetSetting("gamename", "Hollow Lantern");
  TPlatform::SetSetting("encryptionkey", "hollow-lantern-demo");
  TPlatform::SetSetting("qmgamehandle", "hollowlantern");
  TPlatform::SetSetting("flashmajorversion", "8");
  TPlatform::SetSetting("keepogguncompressed", "1");
}

}  // namespace

int GameMain(int argc, char** argv) {
  LS50::SetBundleInfo("Hollow Lantern", "1.0");
  TPlatform::PreInit();
  qmPreInit();
  return LS50::EngineMain(argc, argv, GameInit, GameEvent, GameDraw, GameUpdate, GameShutdown, 0);
}
