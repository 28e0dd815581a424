#pragma once
// A gameplay window on a manual clock that opens one puzzle of the second
// group through the launcher and lets a test read and seed its global states
// and put an item into the cursor's hand.

#include "../gamewindow_bed.h"
#include "../message_recorder.h"
#include "play/chapter.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"

namespace {

struct TLockBed : TGameBed {
  template <class T>
  T* Open(const char* name) {
    TPuzzleLauncher::TRequest request;
    request.name = name;
    request.large = true;
    if (!Launcher()->Open(request)) return nullptr;
    Run(1000);  // the zoom-in ends and Start has run
    return static_cast<T*>(Launcher()->GetOpenHost()->GetPuzzle());
  }
  TPuzzleLauncher* Launcher() { return window->GetPuzzleLauncher(); }
  bool IsOpen() { return Launcher()->GetOpenHost() != nullptr; }
  // Closes through the host (the frame's close button) and lets it finish.
  void CloseAndFinish() {
    if (TPuzzle_base* host = Launcher()->GetOpenHost()) host->Close();
    Run(1500);
  }
  void SkipNow() {
    TPuzzle_base* host = Launcher()->GetOpenHost();
    host->SetSkipped(true);
    host->Skip();
  }
  LS50::str State(const LS50::str& key) { return window->GetChapter()->GetGlobalState(key, "-"); }
  void Set(const LS50::str& key, const LS50::str& value) { window->GetChapter()->SetGlobalState(key, value); }
  static void Hold(const char* item) {
    OverlayCursor::Instance()->SetItemInHand(item, LS50::TSprite::Create(0, LS50::TTexturePtr()));
  }
  static bool Holding() { return OverlayCursor::Instance()->IsItemInHand(); }
};

// The texts of the "Overlay_Message" scripts posted since the recorder began.
inline std::vector<std::string> OverlayTexts(TMessageRecorder& recorder) {
  std::vector<std::string> texts;
  for (const TPosted& posted : recorder.Take())
    if (posted.scriptName == "Overlay_Message" && posted.params) texts.push_back(posted.params->GetStr("text").c_str());
  return texts;
}

}  // namespace
