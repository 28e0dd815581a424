#pragma once
// A headless window tree with the game's window classes and the main
// window script, for building dialogs with the window language.

#include "app/game_windows.h"
#include "base/settings.h"
#include "core/files/file_test_folder.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "core/script/window_script.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

struct TWindowTestBed {
  TWindowTestBed() {
    manager = new LS50::TWindowManager;
    script = new LS50::TWindowScript;
    manager->SetScreen(new LS50::TScreen);
    manager->SetScript(script);
    InstallGameWindows(manager);
  }
  ~TWindowTestBed() {
    delete manager;
    delete script;
  }
  // Pushes a modal window and builds the window-language text in it.
  LS50::TModalWindow* Build(const char* windows) {
    script->DoLuaString(LS50::str("PushModal('bed') MakeDialog{ ") + windows + " }");
    return manager->GetTopModal();
  }
  bool IsNil(const char* global) {
    script->DoLuaString(LS50::str("gProbe = tostring(") + global + " == nil)");
    return script->GetGlobalString("gProbe") == LS50::str("true");
  }
  LS50::TWindowManager* manager;
  LS50::TWindowScript* script;
};

// A settings store over test folders with the current player 0, a profile
// that stores no value yet.
struct TTestProfile {
  TTestProfile() {
    LS50::TPlatform::GetSettingsMap().clear();
    LS50::TPlatform::SetSetting("encryptionkey", "HollowLntrnQ");
    TSettings::Create();
    prefs = TSettings::Instance()->GetPrefs();
    prefs->AddUser(false);
    prefs->SetInt("curuser", 0, LS50::TPrefsDB::kGlobal, true);
  }
  ~TTestProfile() {
    TSettings::Destroy();
    LS50::TPlatform::GetSettingsMap().clear();
  }
  qmtest::TTestFolders folders;
  LS50::TPrefsDB* prefs = nullptr;
};
