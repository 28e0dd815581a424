#pragma once
// A window manager with a screen window and a main window script over the
// demo assets, for widgets built through the window language.

#include <cstdlib>
#include <string>

#include <unistd.h>

#include <gtest/gtest.h>
#include <lua.hpp>

#include "core/file.h"
#include "core/window_script.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace LS50 {

struct TAssetScriptBed {
  TAssetScriptBed() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str(QM_ASSETS_DIR));
    TFile::BuildResourceMap();
    manager = new TWindowManager;
    script = new TWindowScript;
    manager->SetScreen(new TScreen);
    manager->SetScript(script);
  }
  ~TAssetScriptBed() {
    delete manager;
    delete script;
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str("assets"));
  }
  // Runs the window descriptions as a dialog and answers it.
  TModalWindow* Dialog(const std::string& windows) {
    script->DoLuaString(("function ReadFile() MakeDialog{ " + windows + " } end").c_str());
    script->DoLuaString("return function() DoModal('dialog') end");
    return manager->GetTopModal();
  }
  void Run(const char* text) { script->DoLuaString(text); }
  str Global(const char* name) { return script->GetGlobalString(name); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) manager->Update();
  }
  template <class T>
  T* Find(const char* name) {
    return WindowCast<T>(manager->GetTopModal()->FindChildWindow(name, -1));
  }
  TWindowManager* manager;
  TWindowScript* script;
};

}  // namespace LS50
