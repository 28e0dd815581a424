#pragma once
// The profile chooser dialog ("ChoosePlayerWindow"): the dialog picture
// fades in with its controls, the dialog script gets the list of profiles
// ("UpdatePlayerChoices") and asks which of its seven profile buttons is
// selected. Names reach the script as quoted Lua literals, so any name the
// player typed stays text. Main thread only; the globals are cleared with
// the window.

#include "widgets/fading_dialog.h"

// The chooser's fade: direct children that are texts or images get the
// alpha, and a button passes it on to its own children in the same way;
// what lies under any other window keeps its own alpha.
class SetAlphaSpider : public LS50::TWindowSpider {
 public:
  explicit SetAlphaSpider(float alpha) : mAlpha(alpha) {}
  bool Visit(LS50::TWindow* window) override;

 private:
  float mAlpha;
};

// Built on the fading dialog of the options window: fade in, fade out and the
// closing tick come out the same, and the fade and title strip are not
// written a second time (the duplicates check).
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
  // The closing tick ends the timer.
  bool OnTimer() override;
  // The dialog's alpha is given again to the picture and the children.
  void Draw() override;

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

 protected:
  void FadeChildren(float alpha) override;
};

void RegisterChoosePlayerLua(TChoosePlayer* window);
void RegisterChoosePlayerCloseLua(TChoosePlayer* window);
