#pragma once
// A gameplay window in a modal window of a headless window tree, on a manual
// clock, with the assets folder of the test (scripts of the script manager
// and, when a test writes them, chapter descriptions).

#include <gtest/gtest.h>

#include <lua.hpp>

#include "widgets/overlay_cursor.h"
#include "base/script_messages.h"
#include "core/base/time_source.h"
#include "core/files/file.h"
#include "core/files/file_test_folder.h"
#include "core/script/window_script.h"
#include "media/ambient_system.h"
#include "media/sound_system.h"
#include "base/game_elements.h"
#include "play/gamewindow.h"
#include "scene/scripts_manager.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "support/headless_game_teardown.h"

namespace {

const char kDefaultScripts[] =
    "<script name='PickUpWindow'>gCount = _params.count; gItem = _params.items[1] or _params.items['1']</script>";

// The chapter "ch" of two scenes: "a" (ch/a.xml) loaded at the start, "b"
// (ch/b.xml) on demand.
inline tElement* ChapterOfTwoScenes() {
  static tElement element;
  element.mName = "ch";
  element.mType = "chapter";
  element.mLevels = {{"a", "ch/a.xml", true}, {"b", "ch/b.xml", false}};
  return &element;
}

struct TGameBed {
  // files: pairs of asset path and text written before the game starts;
  // element: the chapter to start (none: a chapter without scenes).
  explicit TGameBed(const std::vector<std::pair<std::string, std::string>>& files = {}, tElement* element = nullptr)
      : clock(1000), scope(&clock), manager(new LS50::TWindowManager), script(new LS50::TWindowScript) {
    folders.Write("assets/scripts/scriptmanager/default.xml", kDefaultScripts);
    for (const auto& file : files) folders.Write("assets/" + file.first, file.second);
    LS50::TFile::BuildResourceMap();
    manager->SetScreen(new LS50::TScreen);
    manager->SetScript(script);
    // The pause menu is a script dialog; here it only counts its openings.
    script->DoLuaString("gPauses = 0 function DisplayDialog(t) gPauses = gPauses + 1 end");
    modal = new LS50::TModalWindow;
    modal->SetName("chapter1");
    manager->PushModal(modal);
    window = new TGamewindow;
    modal->AddChild(window, false);
    window->SendChapterData(element, {});
    window->NewGame(element);
    window->Start();
  }
  ~TGameBed() {
    TearDownHeadlessGame(manager, script, "chapter1");
  }
  static double Number(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    const double value = lua_tonumber(L, -1);
    lua_pop(L, 1);
    return value;
  }
  static bool IsNil(lua_State* L, const char* name) {
    lua_getglobal(L, name);
    const bool nil = lua_isnil(L, -1);
    lua_pop(L, 1);
    return nil;
  }
  lua_State* Game() { return window->GetScriptsManager()->GetScript()->GetState(); }
  void RunGame(const char* text) { window->GetScriptsManager()->GetScript()->DoLuaString(text); }
  double Pauses() { return Number(script->GetState(), "gPauses"); }
  bool Send(const char* type, const char* target, const char* command, const char* p1 = "", const char* p2 = "") {
    TGamewindowMessage message;
    message.mGameType = type;
    message.mTarget = target;
    message.mCommand = command;
    message.mParam1 = p1;
    message.mParam2 = p2;
    return window->OnMessage(&message);
  }
  // Frames of 13 ms through the window's own frame update.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      clock.Advance(13);
      window->OnTimer();
    }
  }
  // Frames of 13 ms through the window manager: messages, window timers
  // (the game screen updates the chapter) and tasks.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 13) {
      clock.Advance(13);
      manager->Update();
    }
  }

  qmtest::TTestFolders folders;
  LS50::TManualTimeSource clock;
  LS50::TScopedTimeSource scope;
  LS50::TWindowManager* manager;
  LS50::TWindowScript* script;
  LS50::TModalWindow* modal;
  TGamewindow* window;
};

}  // namespace
