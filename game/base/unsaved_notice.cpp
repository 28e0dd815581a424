#include "base/unsaved_notice.h"

#include "core/files/file.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

bool TUnsavedNotice::sReported = false;
bool TUnsavedNotice::sShown = false;
LS50::str TUnsavedNotice::sReason;

void TUnsavedNotice::Report(const LS50::str& reason) {
  if (sReported) return;
  sReported = true;
  sReason = reason.ByteLength() > 0 ? reason : LS50::str("unknown reason");
  LS50::Trace(LS50::str::Printf("The player's progress cannot be kept: the preferences could not be written (%s).",
                                sReason.c_str()));
}

void TUnsavedNotice::ShowIfDue() {
  if (!sReported || sShown) return;
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  LS50::TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
  if (!script || !top) return;
  // A loading screen or splash under the notice would stand still until
  // the player closed it: the notice waits for the screen after them.
  for (const char* passing : {"Loading Modal", "Splash"})
    if (top->GetName() == passing) return;
  sShown = true;
  script->SetGlobalString("gUnsavedReason", sReason);
  PushScriptLayer("unsaved", "scripts/unsaved.lua");
}

void PushScriptLayer(const LS50::str& name, const LS50::str& file) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (!manager) return;
  if (!LS50::TFile::Exists(file)) {
    LS50::Trace(LS50::str::Printf("%s is missing; its screen is not shown.", file.c_str()));
    return;
  }
  LS50::TModalWindow* modal = new LS50::TModalWindow;
  modal->SetName(name);
  LS50::TWindow* window = new LS50::TWindow;
  window->SetSize(1024, 768);
  manager->RunModal(window, file);
  modal->AddChild(window, false);
  manager->PushModal(modal);
}
