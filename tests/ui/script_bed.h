// A window manager with a screen window and a main window script, for tests
// of windows that scripts build.
#pragma once

#include <string>

#include "core/script/window_script.h"
#include "ui/modal_window.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"

namespace LS50 {

struct TScriptDialogBed {
  TScriptDialogBed() : manager(new TWindowManager), script(new TWindowScript) {
    manager->SetScreen(new TScreen);
    manager->SetScript(script);
  }
  ~TScriptDialogBed() {
    delete manager;
    delete script;
    TTextGraphic::ClearFontCache(TTextGraphic::GetSharedFontCache());
  }
  // Runs a modal dialog made of these window descriptions.
  void Dialog(const char* windows) {
    std::string text = std::string("function ReadFile(file)\n  MakeDialog{ ") + windows +
                       " }\nend\nreturn function() DoModal('dialog') end";
    script->DoLuaString(text.c_str());
  }
  template <class T>
  T* Find(const char* name) {
    return WindowCast<T>(manager->GetTopModal()->FindChildWindow(name, -1));
  }
  TWindowManager* manager;
  TWindowScript* script;
};

}  // namespace LS50
