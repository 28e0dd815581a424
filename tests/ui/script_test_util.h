#pragma once
// The script-built dialog bed over the demo assets, for widgets that load
// pictures and lists by name.

#include <string>

#include "core/files/file.h"
#include "script_bed.h"

namespace LS50 {

struct TAssetScriptBed : TScriptDialogBed {
  TAssetScriptBed() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str(QM_ASSETS_DIR));
    TFile::BuildResourceMap();
  }
  ~TAssetScriptBed() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str("assets"));
  }
  // Runs the window descriptions as a dialog and answers it.
  TModalWindow* Dialog(const std::string& windows) {
    TScriptDialogBed::Dialog(windows.c_str());
    return manager->GetTopModal();
  }
  void Run(const char* text) { script->DoLuaString(text); }
  str Global(const char* name) { return script->GetGlobalString(name); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) manager->Update();
  }
};

}  // namespace LS50
