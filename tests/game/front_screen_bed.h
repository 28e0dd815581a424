#pragma once
// A headless window tree for the game's front screens: a test folder with
// the given resources.xml, a settings store, the window manager with its
// main window script and the game's window classes. Main thread only.

#include <string>

#include "app/game_windows.h"
#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/files/file_test_folder.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"
#include "render/screen.h"
#include "ui/window_manager.h"

struct TFrontScreenBed {
  explicit TFrontScreenBed(const std::string& resources) {
    folders.Write("assets/resources.xml", resources);
    LS50::TFile::BuildResourceMap();
    TResourceManager::Destroy();
    LS50::TPlatform::GetSettingsMap().clear();
    LS50::TPlatform::SetSetting("encryptionkey", "OmbreluneRvq");
    TSettings::Create();
    manager = new LS50::TWindowManager;
    script = new LS50::TWindowScript;
    manager->SetScreen(new LS50::TScreen);
    manager->SetScript(script);
    InstallGameWindows(manager);
  }
  ~TFrontScreenBed() {
    delete manager;
    delete script;
    TSettings::Destroy();
    OverlayCursor::Destroy();
    TSoundSystem::Destroy();
    TResourceManager::Destroy();
    LS50::TPlatform::GetSettingsMap().clear();
  }
  TFrontScreenBed(const TFrontScreenBed&) = delete;
  TFrontScreenBed& operator=(const TFrontScreenBed&) = delete;

  qmtest::TTestFolders folders;
  LS50::TWindowManager* manager;
  LS50::TWindowScript* script;
};
