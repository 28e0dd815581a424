// The heads-up display's element of the saved game: "Gui" with the room
// list's, clue cards', inventory's, hints' and shines' children and the
// display's own state.
#include <tinyxml.h>

#include "gui/clue_hud.h"
#include "gui/clue_system.h"
#include "gui/gui.h"
#include "gui/gui_note.h"
#include "gui/hint_system.h"
#include "gui/shine_system.h"
#include "gui/puzzle_mode_panel.h"
#include "gui/inventory.h"
#include "gui/room_list.h"
#include "base/xml_attributes.h"

using LS50::str;

namespace {

str Decimal1(float value) { return str::Printf("%.1f", value); }
str Decimal2(float value) { return str::Printf("%.2f", value); }

}  // namespace

TiXmlElement* TGui::Save(TiXmlElement* parent) const {
  auto* element = new TiXmlElement("Gui");
  if (parent) parent->LinkEndChild(element);
  if (mRoomList) mRoomList->Save(element);
  if (mClueHud) mClueHud->GetClues()->Save(element);
  if (mInventory) mInventory->Save(element);
  if (mClueHud) mClueHud->GetHints()->Save(element);
  if (mClueHud) mClueHud->GetShines()->Save(element);
  // A game saved with a puzzle open comes back without the close button.
  const bool puzzle = IsPuzzleMode();
  const LS50::TVec3 backing = puzzle ? LS50::TVec3(382, 775, 1) : mCloseSpritePos;
  const LS50::TVec3 button = puzzle ? LS50::TVec3(481, 782, 1) : mCloseButtonPos;
  element->SetAttribute("close_spr_posx", Decimal1(backing.x).c_str());
  element->SetAttribute("close_spr_posy", Decimal1(backing.y).c_str());
  element->SetAttribute("close_btn_posx", Decimal1(button.x).c_str());
  element->SetAttribute("close_btn_posy", Decimal1(button.y).c_str());
  element->SetAttribute("skip_enabled", XmlFlag(!puzzle && mPuzzleMode && mPuzzleMode->IsSkipEnabled()));
  element->SetAttribute("close_btn", XmlFlag(!puzzle && bCloseVisible));
  element->SetAttribute("close_btn_appear", XmlFlag(!puzzle && bCloseAppear));
  element->SetAttribute("close_btn_disappear", XmlFlag(!puzzle && bCloseDisappear));
  if (puzzle) element->SetAttribute("description", "");
  element->SetAttribute("fonarik", XmlFlag(bFonarikEnabled));
  element->SetAttribute("fonarik_picked", XmlFlag(bFonarikPicked));
  element->SetAttribute("gui_pos_x", Decimal2(mGuiPos.x).c_str());
  element->SetAttribute("gui_pos_y", Decimal2(mGuiPos.y).c_str());
  element->SetAttribute("gui_appear", XmlFlag(bGuiAppear));
  element->SetAttribute("gui_visible", XmlFlag(bGuiShown));
  element->SetAttribute("gui_disappear", XmlFlag(bGuiDisappear));
  element->SetAttribute("item", mActiveItem.c_str());
  mNote->Save(element);
  element->SetAttribute("quest_num", str::Printf("%d", mNote->GetQuestNum()).c_str());
  return element;
}

void TGui::Load(const TiXmlElement* element) {
  if (!element) return;
  if (mRoomList) mRoomList->Load(element->FirstChildElement("Roomlist"));
  if (mInventory) mInventory->Load(element->FirstChildElement("Inventory"));
  if (mClueHud) mClueHud->Load(element);
  mCloseSpritePos = LS50::TVec3(XmlFloat(element, "close_spr_posx"), XmlFloat(element, "close_spr_posy"), 1);
  mCloseButtonPos = LS50::TVec3(XmlFloat(element, "close_btn_posx"), XmlFloat(element, "close_btn_posy"), 1);
  if (mPuzzleMode) mPuzzleMode->SetSkipEnabled(XmlIsOne(element, "skip_enabled"));
  // The slide follows from whether the button was shown.
  SetCloseButtonVisible(XmlIsOne(element, "close_btn"));
  PlaceCloseButton();
  mGuiPos = LS50::TVec3(XmlFloat(element, "gui_pos_x"), XmlFloat(element, "gui_pos_y"), 1);
  bGuiAppear = XmlIsOne(element, "gui_appear");
  bGuiShown = XmlIsOne(element, "gui_visible");
  bGuiDisappear = XmlIsOne(element, "gui_disappear");
  mActiveItem = XmlText(element, "item");
  // The light itself always loads off.
  bFonarikPicked = XmlIsOne(element, "fonarik_picked");
  SetFonarikEnabled(XmlIsOne(element, "fonarik"));
  mNote->Load(element);
  mNote->SetQuestNum(XmlInt(element, "quest_num"));
  // Mends a wrong picture: a display saved slid out came back drawn in place while its offset said out.
  PlaceSlid();
}
