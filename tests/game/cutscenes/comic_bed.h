#pragma once
// A comic engine on a script written into the assets, in a headless window
// tree, run frame by frame on a manual clock.
#include <gtest/gtest.h>

#include "core/base/time_source.h"
#include "core/files/file.h"
#include "core/files/file_test_folder.h"
#include "core/script/script.h"
#include "cutscenes/animation_engine.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace comic_test {

using LS50::str;

class ComicBed : public ::testing::Test {
 protected:
  ComicBed() : time(1000), scoped(&time) {
    windows = new LS50::TWindowManager;
    windows->SetScreen(new LS50::TScreen);
    modal = new LS50::TModalWindow;
    modal->SetName("comic");
    modal->SetSize(1024, 768);
    windows->PushModal(modal);
  }
  ~ComicBed() override { delete windows; }

  // The engine on a script written into the assets; started.
  TAnimationEngine* Open(const char* name, const char* text) {
    folders.Write(std::string("assets/") + name, text);
    LS50::TFile::BuildResourceMap();
    engine = new TAnimationEngine;
    modal->AddChild(engine, false);
    modal->SetDefaultFocus(engine);
    engine->bEmbedded = true;  // no game manager to tell at the end
    engine->SendString(name);
    engine->CInit();
    engine->Start();
    return engine;
  }
  // One frame: time, the task list (tasks and the engine's 13 ms tick),
  // then the messages.
  void Frame(int ms) {
    time.Advance(ms);
    modal->RunTasks(0);
    windows->DeliverMessages();
  }
  void Frames(int count, int ms) {
    for (int i = 0; i < count; ++i) Frame(ms);
  }
  str Global(const char* name) { return engine->GetScript()->GetGlobalString(name); }
  void Lua(const char* text) { engine->GetScript()->DoLuaString(text); }

  qmtest::TTestFolders folders;
  LS50::TManualTimeSource time;
  LS50::TScopedTimeSource scoped;
  LS50::TWindowManager* windows;
  LS50::TModalWindow* modal;
  TAnimationEngine* engine = nullptr;
};

}  // namespace comic_test
