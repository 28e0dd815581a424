#include "base/unsaved_notice.h"

#include "base/settings.h"
#include "core/files/file.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

bool TUnsavedNotice::sReported = false;
bool TUnsavedNotice::sFailing = false;
bool TUnsavedNotice::sDue = false;
LS50::str TUnsavedNotice::sReason;

void TUnsavedNotice::Report(const LS50::str& reason) {
  if (sFailing) return;
  sReported = sFailing = sDue = true;
  sReason = reason.ByteLength() > 0 ? reason : LS50::str("unknown reason");
  LS50::Trace(LS50::str::Printf("The player's progress cannot be kept: the preferences could not be written (%s).",
                                sReason.c_str()));
}

void TUnsavedNotice::Saved() {
  if (!sFailing) return;
  sFailing = false;
  sDue = true;
  sReason = LS50::str();
  LS50::Trace("The player's progress is kept again: the preferences were written.");
}

namespace {

const char* const kUnsavedLayer = "unsaved";
const char* const kUnreadableSaveLayer = "unreadable save";
const char* const kDamagedPrefsLayer = "prefs.dat corrupted";

// A loading screen, the title's loading card or the splash would stand
// still under a notice until the player closed it: a notice waits for the
// screen after them.
bool IsPassing(const LS50::TModalWindow* modal) {
  for (const char* passing : {"Loading Modal", "Splash", "MMLoading"})
    if (modal->GetName() == passing) return true;
  return false;
}

bool IsNotice(const LS50::TModalWindow* modal) {
  for (const char* notice : {kUnsavedLayer, kUnreadableSaveLayer, kDamagedPrefsLayer})
    if (modal->GetName() == notice) return true;
  return false;
}

// The main script when a notice can go over the top window now.
LS50::TWindowScript* NoticeScript() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  LS50::TModalWindow* top = manager ? manager->GetTopModal() : nullptr;
  if (!script || !top || IsPassing(top)) return nullptr;
  return script;
}

// The first notice under a screen that came after it, null when every
// notice is on top or a passing screen is.
LS50::TModalWindow* CoveredNotice(const LS50::TWindowManager& manager) {
  bool covered = false;
  for (LS50::TModalWindow* modal : manager.GetModalStack()) {
    const bool notice = IsNotice(modal);
    if (notice && covered) return modal;
    if (notice) continue;
    if (IsPassing(modal)) return nullptr;
    covered = true;
  }
  return nullptr;
}

}  // namespace

// Mends notices that a screen pushed after them (the title screen the
// player comes back to) hid: the player saw nothing, and the first click
// went to the screen.
void KeepNoticesOnTop() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (!manager) return;
  for (size_t n = manager->GetModalStack().size(); n > 0; --n) {
    LS50::TModalWindow* notice = CoveredNotice(*manager);
    if (!notice) return;
    manager->RaiseModal(notice);
  }
}

void ShowDamagedPrefsNoticeIfDue() {
  if (!gPrefsCorrupted) return;
  LS50::TWindowScript* script = NoticeScript();
  if (!script) return;
  gPrefsCorrupted = false;
  TSettings* settings = TSettings::Instance();
  script->SetGlobalString("gPrefsRecovered", settings && settings->HasRecoverableGame() ? "1" : "");
  script->SetGlobalString("gPrefsAside", TSettings::GetSetAsidePath());
  LS50::Trace("The preferences were damaged; the notice is shown.");
  PushScriptLayer(kDamagedPrefsLayer, "scripts/prefsdatcorrupted.lua");
  TSettings::ForgetSetAside();
}

LS50::str TUnreadableSaveNotice::sKeptAs;
bool TUnreadableSaveNotice::sRecovered = false;

void TUnreadableSaveNotice::Report(const LS50::str& keptAs) {
  sKeptAs = keptAs;
  sRecovered = false;
}

void TUnreadableSaveNotice::ReportRecovered() {
  sKeptAs = LS50::str();
  sRecovered = true;
}

void TUnreadableSaveNotice::ShowIfDue() {
  if (sKeptAs.ByteLength() == 0 && !sRecovered) return;
  LS50::TWindowScript* script = NoticeScript();
  if (!script) return;
  script->SetGlobalString("gUnreadableSave", sKeptAs);
  script->SetGlobalString("gSaveRecovered", sRecovered ? "1" : "");
  sKeptAs = LS50::str();
  sRecovered = false;
  LS50::Trace("The saved game could not be read; the notice is shown.");
  PushScriptLayer(kUnreadableSaveLayer, "scripts/unreadable_save.lua");
}

LS50::str TUnopenedLinkNotice::sAddress;

void TUnopenedLinkNotice::Report(const LS50::str& address) { sAddress = address; }

void TUnopenedLinkNotice::ShowIfDue() {
  if (sAddress.ByteLength() == 0) return;
  LS50::TWindowScript* script = NoticeScript();
  if (!script) return;
  script->SetGlobalString("gUnopenedLink", sAddress);
  sAddress = LS50::str();
  PushScriptLayer("link not opened", "scripts/link_not_opened.lua");
}

void TUnsavedNotice::ShowIfDue() {
  if (!sDue) return;
  LS50::TWindowScript* script = NoticeScript();
  if (!script) return;
  sDue = false;
  script->SetGlobalString("gUnsavedReason", sReason);
  PushScriptLayer(kUnsavedLayer, "scripts/unsaved.lua");
}

void PushScriptLayer(const LS50::str& name, const LS50::str& file) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (!manager) return;
  // Mends: a missing script pushed an empty layer over the screen that no
  // press could close.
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
