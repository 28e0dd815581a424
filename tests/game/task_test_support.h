#pragma once
// Shared set-up of the task tests: the game's task types, a manual clock, a
// modal window whose task list runs the tasks, a scripts host and a scene of
// named sprites.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <vector>

#include "core/base/clock.h"
#include "core/script/script.h"
#include "core/base/time_source.h"
#include "base/lua_table_wrapper.h"
#include "play/game_task_types.h"
#include "render/sprite.h"
#include "tasks/task_base.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"
#include "ui/modal_window.h"

struct TRecordingScripts : TTaskScriptHost {
  int current = 7;
  std::vector<int> resumed;
  LS50::TScript script;
  int GetCurrentScriptId() const override { return current; }
  void ResumeScript(int id) override { resumed.push_back(id); }
  LS50::TScript* GetScript() override { return &script; }
};

class TaskFixture : public ::testing::Test {
 protected:
  TaskFixture() : time(1000), scoped(&time) {
    // Every type by name, as the program has them once it has started.
    InstallGameTaskTypes();
    clock = LS50::TClock::Create();
    clock->Resume();
    manager.mClock = clock;
    manager.mTaskListOwner = &modal;
    manager.mScripts = &scripts;
    manager.mChapter = &scene;
    sprite = LS50::TSprite::Create(0, LS50::TTexturePtr());
    scene.mPics["hero"] = sprite;
    scene.mCurrentScene = "hall";
  }
  // One frame: time moves on, then the task list runs.
  void Frame(int ms) {
    time.Advance(ms);
    modal.RunTasks(0);
  }
  // Saves the running tasks, kills them and rebuilds them in restored, as
  // a saved game does.
  void SaveAndRestore(TTaskManager& restored) {
    TiXmlElement root("Gamewindow");
    TiXmlElement* saved = manager.Save(&root);
    manager.KillAll();
    restored.mClock = clock;
    restored.mTaskListOwner = &modal;
    restored.mScripts = &scripts;
    restored.mChapter = &scene;
    restored.Load(saved);
  }
  TLuaTableWrapper* Params(std::initializer_list<std::pair<const char*, double>> reals) {
    auto* params = new TLuaTableWrapper;
    params->SetStr("name", "hero");
    for (auto& entry : reals) params->SetReal(entry.first, entry.second);
    return params;
  }

  LS50::TManualTimeSource time;
  LS50::TScopedTimeSource scoped;
  LS50::TClockPtr clock;
  LS50::TModalWindow modal;
  TRecordingScripts scripts;
  TNamedSpriteScene scene;
  LS50::TSpritePtr sprite;
  TTaskManager manager;
};
