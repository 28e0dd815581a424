#pragma once
// Tells the player each time saving stops working that what they play
// cannot be written (the preferences, with profiles, progress and the
// saved game, could not be; they hold it until a commit works), and once
// it works again that it is kept again. Report logs one line with the reason and notes it (again only
// after a Saved); Saved, after a save that worked, notes the return.
// ShowIfDue, called every frame, opens the notice "scripts/unsaved.lua"
// over the top window, wherever the player is, once there is a window tree
// and no loading screen or splash is up, with the reason in the main
// script's global "gUnsavedReason" ("" when saving works again). Main
// thread only.

#include "core/base/str.h"

class TUnsavedNotice {
 public:
  static void Report(const LS50::str& reason);
  static void Saved();
  static void ShowIfDue();
  static bool WasReported() { return sReported; }

 private:
  static bool sReported;  // saving has failed in this run
  static bool sFailing;   // and has not worked since
  static bool sDue;       // a notice waits to be shown
  static LS50::str sReason;
};

// Tells the player, on the first screen after the loading ones (before the
// choice of a player when there is none left), that the preferences were
// damaged and set aside, where, and whether the saved game came back from
// its copy ("scripts/prefsdatcorrupted.lua", with the main script's globals
// "gPrefsAside" and "gPrefsRecovered"). Called every frame.
void ShowDamagedPrefsNoticeIfDue();

// Tells the player that a saved game could not be read, and either that
// the chapter starts afresh and where its text is kept, or that the game
// goes on from the saved game's copy ("scripts/unreadable_save.lua", with
// the main script's globals "gUnreadableSave" and "gSaveRecovered"):
// Report or ReportRecovered notes it, and ShowIfDue, called every frame,
// shows it as TUnsavedNotice does.
class TUnreadableSaveNotice {
 public:
  static void Report(const LS50::str& keptAs);
  static void ReportRecovered();
  static void ShowIfDue();

 private:
  static LS50::str sKeptAs;  // "" while nothing is due
  static bool sRecovered;
};

// Tells the player that a web page opened nothing (no browser here), with
// its address ("scripts/link_not_opened.lua", with the main script's
// global "gUnopenedLink"): Report, the engine's open-failed handler, notes
// it, and ShowIfDue, called every frame, shows it as TUnsavedNotice does.
// A second address before the first is shown replaces it.
class TUnopenedLinkNotice {
 public:
  static void Report(const LS50::str& address);
  static void ShowIfDue();

 private:
  static LS50::str sAddress;  // "" while nothing is due
};

// Puts the notices above back over any screen pushed after them (the title
// screen built while a notice was up), so that the player reads them
// first; never over a loading screen, the loading card or the splash.
// Called every frame.
void KeepNoticesOnTop();

// A window of 1024 by 768 in a new modal layer named name, described by
// the script file; one log line and nothing shown when the file is missing.
void PushScriptLayer(const LS50::str& name, const LS50::str& file);
