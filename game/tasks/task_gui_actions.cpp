// The task launcher's actions on the in-game GUI's tasks: tutorial tips and
// the dialogue letterbox.
#include "cutscenes/message_task.h"
#include <vector>

#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "gui/popup_tutorial.h"
#include "gui/wide_fx_task.h"
#include "tasks/task_hosts.h"
#include "tasks/task_launcher.h"
#include "tasks/task_manager.h"

namespace {

// The live tasks of a type, in ascending id order.
std::vector<TTask_base*> Running(TTaskManager* manager, const char* type) {
  std::vector<TTask_base*> tasks;
  for (const auto& entry : manager->GetTasks())
    if (entry.second->mTypeName == type) tasks.push_back(entry.second);
  return tasks;
}

}  // namespace

void TTaskLauncher::LaunchTip(const LS50::str& type, const LS50::TLuaTable* table, bool resumable) {
  if (type == "PopUpTutorial" && mManager->mChapter &&
      mManager->mChapter->GetGlobalState("istutorialenable", "true") == "false")
    return;
  // The factory makes tips of both kinds for these type names.
  for (TTask_base* task : Running(mManager, type.c_str())) static_cast<TPopUpTutorialBase*>(task)->FastKill();
  mManager->LaunchTask(type, table, resumable);
}

void TTaskLauncher::OverlayMessage(const LS50::TLuaTable* table, bool resumable) {
  FastKillMessages();
  mManager->LaunchTask("Overlay_Message", table, resumable);
}

void TTaskLauncher::FastKillMessages() {
  // The factory makes only message tasks for this type name.
  for (TTask_base* task : Running(mManager, "Overlay_Message")) static_cast<TMessageTask*>(task)->FastKill();
}

void TTaskLauncher::WideFx(bool show) {
  FastKillMessages();
  const std::vector<TTask_base*> tasks = Running(mManager, "Wide_FX");
  for (TTask_base* task : tasks) static_cast<TWide_FX_Task*>(task)->SetOn(show);
  if (tasks.empty()) mManager->LaunchTask("Wide_FX", nullptr, false);
}

void TTaskLauncher::WideFxResumeText(const LS50::str& label, const LS50::str& avatar, const LS50::str& time) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  LS50::str text = strings ? strings->GetString(label) : LS50::str("#####");
  if (text == "#####") text = LS50::str("#_") + label;
  const int scriptId = mManager->mScripts ? mManager->mScripts->GetCurrentScriptId() : 0;
  for (TTask_base* task : Running(mManager, "Wide_FX"))
    static_cast<TWide_FX_Task*>(task)->SetText(text, scriptId, label, avatar, time);
}
