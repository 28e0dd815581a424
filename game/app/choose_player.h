#pragma once
// The profile chooser dialog ("ChoosePlayerWindow"): the dialog picture
// fades in with its controls, the dialog script gets the list of profiles
// ("UpdatePlayerChoices") and asks which of its seven profile buttons is
// selected. Names reach the script as quoted Lua literals, so any name the
// player typed stays text. Main thread only; the globals are cleared with
// the window.

#include "widgets/fading_dialog.h"

class TChoosePlayer : public TFadingDialog {
 public:
  enum { kListedPlayers = 7 };

  TChoosePlayer();
  ~TChoosePlayer() override;

  LS50::str GetClassName() const override { return "TChoosePlayer"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || TFadingDialog::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void PostChildrenInit(LS50::TWindowStyle& style) override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TChoosePlayer); }
  static LS50::TClassId ClassId() { return &Create; }

  // Runs "UpdatePlayerChoices( current, count, {'name',...} )" on the main
  // script with the first seven names.
  void UpdatePlayerChoices();
  // The Lua text UpdatePlayerChoices runs.
  static LS50::str PlayerChoicesText();
  // The first "button0".."button6" that is on; 0 when none is.
  int GetCurrentSelectedUser();
  LS50::str GetSelectedPlayerName();
  // Sets the text of every text window directly under the named window.
  static void SetLabel2(LS50::str window, LS50::str text);
  void Close() { CloseMe(); }
};

void RegisterChoosePlayerLua(TChoosePlayer* window);
void RegisterChoosePlayerCloseLua(TChoosePlayer* window);
