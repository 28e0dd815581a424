// Saved games: the stored text of a chapter's save restored into a fresh
// gameplay window (task manager, script manager, chapter and its scenes,
// the GUI, ambience and sounds), as "Continue" does; a save that cannot be
// played starts the chapter afresh.
#include "base/settings.h"
#include "core/base/task_list.h"
#include "core/files/file.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "media/sound_fade_tasks.h"
#include "base/game_elements.h"
#include "play/gamewindow.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"
#include "support/headless_game_teardown.h"
#include "fuzz_support.h"

namespace {

// Scene "a" starts loaded, "b" loads on demand; the objects give the
// chapter's restore something of every kind to look up.
const char kSceneA[] =
    "<scene name='a'><objects>"
    "<gray_objects><gray_object name='lamp' list_name='lamp'/></gray_objects>"
    "<green_objects><green_object name='key' inv_name='inv_key'/></green_objects>"
    "<red_objects><red_object name='list' count='1'/></red_objects>"
    "<scripted_objects><scripted_object name='door'><states first='shut'><state name='shut'/><state name='open'/>"
    "</states></scripted_object></scripted_objects></objects></scene>";
const char kSceneB[] =
    "<scene name='b'><objects>"
    "<gray_objects><gray_object name='lamp' list_name='lamp'/></gray_objects>"
    "<scripted_objects><scripted_object name='door'><states first='shut'><state name='shut'/><state name='open'/>"
    "</states></scripted_object></scripted_objects></objects></scene>";

tElement* Chapter() {
  static tElement element;
  if (element.mName.ByteLength() == 0) {
    element.mName = "ch";
    element.mType = "chapter";
    element.mLevels = {{"a", "ch/a.xml", true}, {"b", "ch/b.xml", false}};
  }
  return &element;
}

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;
  qmfuzz::Setup();
  qmfuzz::WriteAssetFile("scripts/scriptmanager/default.xml", "<script name='none'></script>");
  qmfuzz::WriteAssetFile("ch/a.xml", kSceneA);
  qmfuzz::WriteAssetFile("ch/b.xml", kSceneB);
  TSettings::Create();
  TSettings::Instance()->CreateNewUser("Fuzz");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  SetUpOnce();
  LS50::TPrefsDB* prefs = TSettings::Instance()->GetPrefs();
  prefs->SetStr("save.ch", LS50::str(std::string(reinterpret_cast<const char*>(data), size).c_str()), 0, false);
  // The sound fades of the restore run in a list of this input's own (no
  // platform runs them here), which deletes them at the end.
  LS50::TTaskList soundTasks;
  SetSoundTaskList(&soundTasks);
  auto* manager = new LS50::TWindowManager;
  auto* script = new LS50::TWindowScript;
  manager->SetScreen(new LS50::TScreen);
  manager->SetScript(script);
  auto* modal = new LS50::TModalWindow;
  modal->SetName("ch");
  manager->PushModal(modal);
  auto* window = new TGamewindow;
  modal->AddChild(window, false);
  window->SendChapterData(Chapter(), {});
  if (window->RestoreOrStartNew()) qmfuzz::Reached();
  else window->NewGame(Chapter());
  window->Start();
  TearDownHeadlessGame(manager, script, "ch");
  SetSoundTaskList(nullptr);
  return 0;
}
