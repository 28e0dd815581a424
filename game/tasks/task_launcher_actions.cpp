// The task launcher's actions on the in-game GUI's tasks: tutorial tips and
// the dialogue letterbox, reached through what those tasks implement.
#include <vector>

#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "scene/task_hosts.h"
#include "tasks/task_launcher.h"
#include "tasks/task_manager.h"

namespace {

// The live tasks of a type that implement T, in ascending id order.
template <class T>
std::vector<T*> Running(TTaskManager* manager, const char* type) {
  // The matches are copied into a vector before a caller acts on them, so a call that launches or
  // ends a task cannot disturb the walk over the manager's tasks. A task of the right type name
  // that does not implement T is left out.
  std::vector<T*> tasks;
  for (const auto& entry : manager->GetTasks())
    if (entry.second->mTypeName == type)
      if (T* task = dynamic_cast<T*>(entry.second)) tasks.push_back(task);
  return tasks;
}

}  // namespace

void TTaskLauncher::LaunchTip(const LS50::str& type, const LS50::TLuaTable* table, bool resumable) {
  // Only "PopUpTutorial" obeys the switch; "PopUpTutorial2" launches regardless. The return comes
  // before the loop, so a refused tip also leaves the running ones alone.
  if (type == "PopUpTutorial" && mManager->mChapter &&
      mManager->mChapter->GetGlobalState("istutorialenable", "true") == "false")
    return;
  for (TFastKillable* task : Running<TFastKillable>(mManager, type.c_str())) task->FastKill();
  mManager->LaunchTask(type, table, resumable);
}

void TTaskLauncher::OverlayMessage(const LS50::TLuaTable* table, bool resumable) {
  FastKillMessages();
  mManager->LaunchTask("Overlay_Message", table, resumable);
}

void TTaskLauncher::FastKillMessages() {
  for (TFastKillable* task : Running<TFastKillable>(mManager, "Overlay_Message")) task->FastKill();
}

void TTaskLauncher::Wide_FX(bool show) {
  FastKillMessages();
  // The list is taken once, before the switch, so the test for an empty list below is about the
  // letterboxes that were running when the call came.
  const std::vector<TLetterboxTask*> tasks = Running<TLetterboxTask>(mManager, "Wide_FX");
  for (TLetterboxTask* task : tasks) task->SetOn(show);
  if (tasks.empty()) mManager->LaunchTask("Wide_FX", nullptr, false);
}

void TTaskLauncher::WideFxResumeText(const LS50::str& label, const LS50::str& avatar, const LS50::str& time) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  // "#####" stands for a missing text here, so having no platform or string table ends the same
  // way as an unknown label: label "intro_1" then shows as "#_intro_1".
  LS50::str text = strings ? strings->GetString(label) : LS50::str("#####");
  if (text == "#####") text = LS50::str("#_") + label;
  const int scriptId = mManager->mScripts ? mManager->mScripts->GetCurrentScriptId() : 0;
  for (TLetterboxTask* task : Running<TLetterboxTask>(mManager, "Wide_FX"))
    task->SetText(text, scriptId, label, avatar, time);
}
