#pragma once
// What the dialogue panel and the tutorial tips need of the heads-up display
// (TGui), behind one narrow interface. The display implements it and
// registers itself with SetHud when it is created (and SetHud(nullptr) when
// it goes); until the display exists nothing is registered and these
// pieces do without it: no dialogue mode, no hiding, tips point at (0, 679)
// for the armature item. Main thread only.

#include "core/base/str.h"

class TWide_FX_Panel;

class THudInterface {
 public:
  virtual ~THudInterface() = default;
  // The display's dialogue panel; the display owns, updates and draws it,
  // and hands presses to TWide_FX_Panel::OnClick while dialogue mode is on.
  virtual TWide_FX_Panel* GetWideFxPanel() = 0;
  virtual void SetDialogueMode(bool on) = 0;
  virtual void HideForCinematic() = 0;
  virtual void ShowAfterCinematic() = 0;
  // TInventory::GetItemX of the display's inventory.
  virtual float GetInventoryItemX(const LS50::str& item) = 0;
};

THudInterface* GetHud();
void SetHud(THudInterface* hud);
