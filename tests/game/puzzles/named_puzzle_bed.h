#pragma once
// A game bed that opens one puzzle by its launcher name, closes it and
// reads the chapter's global states.

#include "../gamewindow_bed.h"
#include "gui/gui.h"
#include "platform/event.h"
#include "scene/chapter.h"
#include "gui/puzzle_buttons.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_launcher.h"
#include "gui/puzzle_mode_panel.h"

namespace {

template <class TPuzzleClass>
struct TNamedPuzzleBed : TGameBed {
  explicit TNamedPuzzleBed(const char* puzzleName) : name(puzzleName) {}
  TPuzzleClass* Open() {
    TPuzzleLauncher::TRequest request;
    request.name = name;
    request.large = true;
    if (!Launcher()->Open(request)) return nullptr;
    Run(1000);
    return static_cast<TPuzzleClass*>(Launcher()->GetOpenHost()->GetPuzzle());
  }
  void CloseIt() {
    if (Launcher()->GetOpenHost()) Launcher()->GetOpenHost()->Close();
    Run(800);
  }
  bool IsOpen() { return Launcher()->GetOpenHost() != nullptr; }
  // The display's skip button of the open puzzle, given the hit rectangle
  // its pictures would give it (the bed loads none); null without one.
  TPuzzle_Skip_Button_Large* DisplaySkipButton() {
    auto* gui = dynamic_cast<TGui*>(Launcher()->GetOpenHost()->GetGui());
    if (!gui || !gui->GetPuzzleModePanel()) return nullptr;
    TPuzzle_Skip_Button_Large* skip = gui->GetPuzzleModePanel()->GetSkipButton();
    skip->SetRect(0, 0, 150, 150);
    return skip;
  }
  // Leaves the open puzzle 210 s (no game mode chosen: not the relaxed
  // one) for the display's skip button to charge,
  // then presses the button through the window tree, as the player would;
  // whether the host took the press as a skip.
  bool SkipThroughTheWindows() {
    TPuzzle_Skip_Button_Large* skip = DisplaySkipButton();
    if (!skip) return false;
    Run(210000);
    if (!skip->IsReady()) return false;
    manager->HandleEvent(LS50::MakeTEvent(1, 0, LS50::TPoint(83, 73), 0));
    return Launcher()->GetOpenHost()->IsSkipped();
  }
  // A pointer move onto the display's skip button through the window tree:
  // whether the button took it (it glows brighter under the pointer, and
  // shows its hover text).
  bool HoverTheSkipButton() {
    TPuzzle_Skip_Button_Large* skip = DisplaySkipButton();
    if (!skip) return false;
    Run(1000);
    manager->HandleEvent(LS50::MakeTEvent(4, 0, LS50::TPoint(83, 73), 0));
    return skip->GetGlowMax() > 0.8f;
  }
  TPuzzleLauncher* Launcher() { return window->GetPuzzleLauncher(); }
  LS50::str State(const LS50::str& key) { return window->GetChapter()->GetGlobalState(key, "-"); }
  void SetState(const LS50::str& key, const LS50::str& value) { window->GetChapter()->SetGlobalState(key, value); }
  void Hold(const char* item) { OverlayCursor::Instance()->ClearHand();
    OverlayCursor::Instance()->SetItemInHand(item, LS50::TSprite::Create(0, LS50::TTexturePtr())); }

  const char* name;
};

}  // namespace
