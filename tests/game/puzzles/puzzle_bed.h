#pragma once
// A gameplay window that opens puzzles of the second group through the
// launcher on the manual clock, with the chapter's states at hand and an
// item to put into the cursor's hand.

#include "../gamewindow_bed.h"
#include "../message_recorder.h"
#include "scene/chapter.h"
#include "puzzles/puzzle.h"
#include "gui/puzzle_buttons.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"

namespace {

struct TPuzzleKitBed : TGameBed {
  // Opens the puzzle by its launcher name and runs through the zoom-in.
  template <class T>
  T* Open(const char* name) {
    TPuzzleLauncher::TRequest request;
    request.name = name;
    request.large = true;
    if (!Launcher()->Open(request)) return nullptr;
    Run(1000);
    return Host() ? dynamic_cast<T*>(Host()->GetPuzzle()) : nullptr;
  }
  // The close button: zoom-out and finish (SaveState).
  void CloseIt() {
    if (Host()) Host()->Close();
    Run(800);
  }
  // The frame's skip: the host marks itself skipped and asks the puzzle.
  void SkipIt() {
    if (!Host()) return;
    Host()->SetSkipped(true);
    Host()->GetPuzzle()->Skip();
  }
  // Runs until no puzzle is open (at most limit ms); false when one still is.
  bool RunUntilClosed(int limit = 8000) {
    for (int t = 0; Host() && t < limit; t += 13) Run(13);
    return !Host();
  }
  bool SkipEnabled() { return Host() && Host()->GetFrame()->GetSkipButton()->IsEnabled(); }
  LS50::str HelpName() { return Host() ? Host()->GetFrame()->GetHelpName() : LS50::str("-"); }
  TPuzzleLauncher* Launcher() { return window->GetPuzzleLauncher(); }
  TPuzzle_base* Host() { return Launcher()->GetOpenHost(); }
  LS50::str State(const LS50::str& key) { return window->GetChapter()->GetGlobalState(key, "-"); }
  void SetState(const LS50::str& key, const LS50::str& value) { window->GetChapter()->SetGlobalState(key, value); }
  void Hold(const char* item) { OverlayCursor::Instance()->SetItemInHand(item, LS50::TSprite::Create(0, LS50::TTexturePtr())); }
  bool Holding() { return OverlayCursor::Instance()->IsItemInHand(); }
};

// The script messages of one name that the recorder caught since its last
// take (a recorder holds the focus: game messages stop at it while it lives).
inline std::vector<TPosted> TakePosted(TMessageRecorder& recorder, const char* scriptName) {
  std::vector<TPosted> out;
  for (const TPosted& p : recorder.Take())
    if (p.scriptName == scriptName) out.push_back(p);
  return out;
}

}  // namespace
