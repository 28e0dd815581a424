#pragma once
// What the hint and shine systems need of the running game, narrowed to one
// interface so that they can be driven without a chapter: the open zoom
// view, zoom lookups, the clue-card test, the quest note and the scripts.

#include "core/base/str.h"
#include "core/base/vec.h"

class TLuaTableWrapper;

struct THintZoomInfo {
  bool found = false;
  bool open = false;
  bool hasClickZone = false;
  LS50::TVec2 position{0, 0};    // of the open view
  LS50::TVec2 zoneCentre{0, 0};  // of the click zone that opens it
};

class THintWorld {
 public:
  virtual ~THintWorld() = default;
  // Of the current scene; empty when none is open.
  virtual LS50::str GetOpenZoomName() = 0;
  virtual THintZoomInfo FindZoom(const LS50::str& name) = 0;
  // Whether a clue card of that name still shows the object.
  virtual bool ClueInList(const LS50::str& card, const LS50::str& object) = 0;
  // The quest text while the note card is shown, else empty.
  virtual LS50::str GetShownQuestText() = 0;
  // Takes the parameters (may be null).
  virtual void PostScript(const LS50::str& name, TLuaTableWrapper* parameters) = 0;
  // An open puzzle's frame slides up instead of the "disabled" message;
  // false when no puzzle frame is registered.
  virtual bool SlideUpPuzzleFrame() = 0;
};

// The world of the running game (chapter, display and scripts).
THintWorld* GetGameHintWorld();
