#pragma once
// The quit-confirmation dialog ("Quit"): the dialog picture fades in with
// its controls, and the script gets the function that ends the game.
// Opening it makes the game's pointer drop what it shows or carries. Its
// script functions live in options_window_lua.cpp. Main thread only.

#include "widgets/fading_dialog.h"

class TQuit : public TFadingDialog {
 public:
  TQuit();
  ~TQuit() override;

  LS50::str GetClassName() const override { return "TQuit"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || TFadingDialog::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }

  static void* Create() { return static_cast<LS50::TWindow*>(new TQuit); }
  static LS50::TClassId ClassId() { return &Create; }

  // Stops the main loop, the shared effect task and every window, then
  // posts the quit message.
  static void CloseEverything();
};

// Binds "ChangeQuitAlpha", "CloseMe" and "CloseEverything" to the window.
void RegisterQuitLua(TQuit* quit);
