#include "gui/gui.h"

using LS50::str;

TGui::TGui() {
  SetName("Gui");
  SetPosition(0, 0);
  SetSize(1024, 768);
}

void TGui::Pending(const char* operation) {
  if (!mReported.insert(operation).second) return;
  LS50::Trace(str::Printf("Gui: %s waits for the in-game GUI", operation));
}

void TGui::Init() { Pending("Init"); }

void TGui::SetVisible(bool visible) {
  mShown = visible;
  if (visible)
    AddFlags(LS50::kWindowVisible);
  else
    ClearFlags(LS50::kWindowVisible);
}

void TGui::SetRoomButtonsActive(bool) { Pending("SetRoomButtonsActive"); }
void TGui::SetRoomButtonActive(str, bool) { Pending("SetRoomButtonActive"); }
void TGui::SetActiveRoom(str) { Pending("SetActiveRoom"); }
void TGui::AllRooms(bool) { Pending("AllRooms"); }
void TGui::ShowAllRooms(bool) { Pending("ShowAllRooms"); }
void TGui::AddRoom(const str&, const str&, const str&, bool) { Pending("AddRoom"); }
void TGui::RemoveRoom(const str&) { Pending("RemoveRoom"); }
void TGui::SetFonarikEnabled(bool) { Pending("SetFonarikEnabled"); }
void TGui::SetCloseButtonVisible(bool) { Pending("SetCloseButtonVisible"); }
void TGui::NoteHide() { Pending("NoteHide"); }
void TGui::NoteShow() { Pending("NoteShow"); }

void TGui::ShowActiveClueList() { Pending("ShowActiveClueList"); }
void TGui::HideClueList(str) { Pending("HideClueList"); }
void TGui::HideActiveClueList() { Pending("HideActiveClueList"); }
void TGui::SetActiveClue(str, bool) { Pending("SetActiveClue"); }
void TGui::SetActiveClueHint(str, bool) { Pending("SetActiveClueHint"); }
void TGui::HideClueImage(str, str) { Pending("HideClueImage"); }
void TGui::RemoveClueHint(str, str) { Pending("RemoveClueHint"); }
void TGui::SetHintSystemActive(bool) { Pending("SetHintSystemActive"); }
void TGui::EnableHint(str, bool) { Pending("EnableHint"); }
bool TGui::IsCardOpen(str) {
  Pending("IsCardOpen");
  return false;
}
void TGui::SetUnseen(str, bool) { Pending("SetUnseen"); }
void TGui::SetUnseenNow(str, bool) { Pending("SetUnseenNow"); }
int TGui::GetCardType(str) {
  Pending("GetCardType");
  return -1;
}
str TGui::GetActiveClue() {
  Pending("GetActiveClue");
  return str();
}
bool TGui::ClueInList(str, str) {
  Pending("ClueInList");
  return false;
}
float TGui::GetObj_XCoord(str, str) {
  Pending("GetObj_XCoord");
  return 0;
}
float TGui::GetObj_YCoord(str, str) {
  Pending("GetObj_YCoord");
  return 0;
}
void TGui::EnableShine(str, bool) { Pending("EnableShine"); }
void TGui::MoveDecksOut(bool) { Pending("MoveDecksOut"); }
void TGui::MoveDecksIn(bool) { Pending("MoveDecksIn"); }
void TGui::AddCardDeck(const str&) { Pending("AddCardDeck"); }
void TGui::AddHintLevel(const str&) { Pending("AddHintLevel"); }
void TGui::AddShineLevel(const str&) { Pending("AddShineLevel"); }
void TGui::RemoveHintLevel(const str&) { Pending("RemoveHintLevel"); }
void TGui::RemoveShineLevel(const str&) { Pending("RemoveShineLevel"); }

void TGui::OpenBag(bool) { Pending("OpenBag"); }
void TGui::OpenBag2(bool) { Pending("OpenBag2"); }
void TGui::ForceCloseBag() { Pending("ForceCloseBag"); }
bool TGui::IsMouseInInventory() {
  Pending("IsMouseInInventory");
  return false;
}
void TGui::SetItemVisible(str, bool) { Pending("SetItemVisible"); }

void TGui::AddItemToInventory(str item) {
  Pending("AddItemToInventory");
  mItems.insert(item);
}

void TGui::RemoveObjectFromInventory(str item) { mItems.erase(item); }

void TGui::AllItems() {
  for (const TItemDef& def : mDefinitions) mItems.insert(def.mInvName);
}

void TGui::AddInventoryObject(const str& invName, const str&, const LS50::TSpritePtr& sprite, const LS50::TSpritePtr&,
                              const str&, const str& name, bool, const str&) {
  for (TItemDef& def : mDefinitions) {
    if (def.mObjectName == name) {
      def = {invName, name, sprite};
      return;
    }
  }
  mDefinitions.push_back({invName, name, sprite});
}

str TGui::InventoryNameOf(const str& objectName) const {
  for (const TItemDef& def : mDefinitions)
    if (def.mObjectName == objectName) return def.mInvName;
  return str();
}

LS50::TSpritePtr TGui::GetItemSprite(const str& item) const {
  for (const TItemDef& def : mDefinitions)
    if (def.mInvName == item) return def.mSprite;
  return LS50::TSpritePtr();
}
