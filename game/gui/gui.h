#pragma once
// The heads-up display of the gameplay window as the rest of the game calls
// it: rooms, clue cards, hints, shines and the inventory bag. Stand-in until
// the in-game GUI exists: every call that needs it writes one line (once
// per operation) and answers the empty result; the inventory keeps only the
// names of the items it holds, so that scripts can ask for them.
// Main thread only; a child window of the gameplay window.

#include <set>
#include <vector>

#include "core/base/str.h"
#include "render/sprite.h"
#include "ui/window.h"

class TBlockSystem;

class TGui : public LS50::TWindow {
 public:
  TGui();

  void Init();
  void SetOwnerWindow(LS50::TWindow* owner) { mOwner = owner; }
  void SetBlockSystem(TBlockSystem* blocks) { mBlocks = blocks; }
  void SetVisible(bool visible);
  bool IsGuiShown() const { return mShown; }

  // Message blocks: no bounds.
  void AddMessageBlock() { ++mMessageBlocks; }
  void RemoveMessageBlock() { --mMessageBlocks; }
  int GetMessageBlocks() const { return mMessageBlocks; }
  void SetActive(bool active) { mActive = active; }
  bool IsGuiActive() const { return mActive; }

  // Rooms.
  void SetRoomButtonsActive(bool active);
  void SetRoomButtonActive(LS50::str room, bool active);
  void SetActiveRoom(LS50::str room);
  void AllRooms(bool on);
  void ShowAllRooms(bool on);
  void AddRoom(const LS50::str& name, const LS50::str& text, const LS50::str& icon, bool locked);
  void RemoveRoom(const LS50::str& name);
  void SetFonarikEnabled(bool on);
  void SetCloseButtonVisible(bool visible);
  void NoteHide();
  void NoteShow();

  // Clue cards, hints and shines.
  void ShowActiveClueList();
  void HideClueList(LS50::str);
  void HideActiveClueList();
  void SetActiveClue(LS50::str card, bool);
  void SetActiveClueHint(LS50::str card, bool open);
  void HideClueImage(LS50::str, LS50::str);
  void RemoveClueHint(LS50::str, LS50::str);
  void SetHintSystemActive(bool on);
  void Lock(LS50::str, LS50::str, bool) {}
  void EnableHint(LS50::str name, bool on);
  bool IsCardOpen(LS50::str card);
  void SetUnseen(LS50::str card, bool on);
  void SetUnseenNow(LS50::str card, bool on);
  int GetCardType(LS50::str card);
  LS50::str GetActiveClue();
  bool ClueInList(LS50::str, LS50::str);
  float GetObj_XCoord(LS50::str, LS50::str);
  float GetObj_YCoord(LS50::str, LS50::str);
  void EnableShine(LS50::str name, bool on);
  void MoveDecksOut(bool);
  void MoveDecksIn(bool);
  void AddCardDeck(const LS50::str& scene);
  void AddHintLevel(const LS50::str& scene);
  void AddShineLevel(const LS50::str& scene);
  void RemoveHintLevel(const LS50::str& scene);
  void RemoveShineLevel(const LS50::str& scene);

  // Inventory.
  void OpenBag(bool open);
  void OpenBag2(bool open);
  void ForceCloseBag();
  bool IsMouseInInventory();
  void SetItemVisible(LS50::str item, bool visible);
  bool IsItemInInventory(LS50::str item) { return mItems.count(item) > 0; }
  void AddItemToInventory(LS50::str item);
  void RemoveObjectFromInventory(LS50::str item);
  void AllItems();
  void AddInventoryObject(const LS50::str& invName, const LS50::str& text, const LS50::TSpritePtr& sprite,
                          const LS50::TSpritePtr& dragSprite, const LS50::str& invName2, const LS50::str& name,
                          bool special, const LS50::str& complex);
  // The inventory name of an item definition of that object, or empty.
  LS50::str InventoryNameOf(const LS50::str& objectName) const;
  bool HasItem(const LS50::str& item) const { return mItems.count(item) > 0; }
  LS50::TSpritePtr GetItemSprite(const LS50::str& item) const;
  const std::set<LS50::str>& Items() const { return mItems; }

 private:
  // Writes "Gui: <operation> waits for the in-game GUI" the first time.
  void Pending(const char* operation);

  LS50::TWindow* mOwner = nullptr;
  TBlockSystem* mBlocks = nullptr;
  bool mShown = true;
  bool mActive = true;
  int mMessageBlocks = 0;
  std::set<LS50::str> mItems;
  std::set<LS50::str> mReported;
  struct TItemDef {
    LS50::str mInvName;
    LS50::str mObjectName;
    LS50::TSpritePtr mSprite;
  };
  std::vector<TItemDef> mDefinitions;
};
