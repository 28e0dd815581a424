#pragma once
// The heads-up display of the gameplay window: a full-screen window over
// the scene that draws the play screen's frame, owns the inventory bag, the
// room list, the location caption, the menu button and the dialogue panel,
// gives them time, routes the pointer to them and saves itself as "Gui".
// Clue cards, hints and shines live in its clue part (TClueHud), which it
// feeds the time, the pointer and the saved game.
// Main thread only; a child window of the gameplay window.

#include <memory>

#include "scene/chapter_display.h"
#include "core/base/str.h"
#include "gui/hud_link.h"
#include "gui/puzzle_display.h"
#include "render/sprite.h"
#include "ui/window.h"
#include "ui/window_parts.h"

class TBlockSystem;
class TChapter;
class TClueHud;
class TClueSystem;
class THintSystem;
class TPuzzle_Button;
class TGuiGameGuideButton;
class TGuiNote;
class TGuiLocation;
class TGuiMainMenuButton;
class TInventory;
class TRoomList;
class TWide_FX_Panel;
class TiXmlElement;
class TPuzzleModePanel;

// THudInterface, TPuzzleDisplay and TChapterDisplay are how the panel, the
// puzzles and the chapter reach the display: a game folder includes only
// folders below it. TWindowParts names its opaque pieces to the window tree.
class TGui : public LS50::TWindow, public THudInterface, public TPuzzleDisplay, public LS50::TWindowParts, public TChapterDisplay {
 public:
  TGui();
  ~TGui() override;

  // The frame's opaque pieces where it stands now: the bar along the bottom
  // ("hud.bar"), the block in the lower left corner under the bag
  // ("hud.corner"), the location plaque ("hud.plaque") and the note card
  // while it is shown ("hud.note.<quest>", saying the quest's text).
  void DescribeParts(std::vector<TPart>* parts) const override;

  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  bool OnExtendedMouseEvent(LS50::TPoint point, int code) override;

  // THudInterface.
  TWide_FX_Panel* GetWideFxPanel() override { return mPanel.get(); }
  void SetDialogueMode(bool on) override;
  void HideForCinematic() override;
  void ShowAfterCinematic() override;
  // Before the pause menu: the guide tab goes back in at once.
  void CloseGuideTab();
  float GetInventoryItemX(const LS50::str& item) override;

  // TPuzzleDisplay: the puzzle mode's controls are a panel the display
  // ticks, draws and gives the pointer (gui_puzzle_mode.cpp); hints, rooms
  // and the note are the ones below.
  void EnterPuzzleMode(TPuzzleModeFrame* frame, TPuzzleModeHost* host) override;
  void BeginLeavePuzzleMode() override;
  void LeavePuzzleMode() override;
  bool IsPuzzleMode() const override;
  void SetSkipEnabled(bool enabled) override;
  void SetPuzzleHelp(const LS50::str& name) override;
  bool SetPuzzleFrame(TPuzzleModeFrame* frame) override;
  bool HitsControl(LS50::TPoint p) const override;
  // The guide tab, except in puzzle mode: the puzzle's close button lies over it.
  TGuiGameGuideButton* GuideTab() const { return IsPuzzleMode() ? nullptr : mGuideButton.get(); }
  TPuzzleModePanel* GetPuzzleModePanel() const { return mPuzzleMode.get(); }

  TInventory* GetInventory() const { return mInventory.get(); }
  TRoomList* GetRoomList() const { return mRoomList.get(); }
  // The frame's shadows (top and bottom right) and candles.
  const LS50::TSpritePtr& GetShadowTop() const { return mShadowTop; }
  const LS50::TSpritePtr& GetShadowBottom() const { return mShadowBottom; }
  const LS50::TSpritePtr& GetCandlesLeft() const { return mCandlesLeft; }
  const LS50::TSpritePtr& GetCandlesRight() const { return mCandlesRight; }
  const LS50::TSpritePtr& GetHintPath() const { return mHintPath; }
  TGuiLocation* GetLocation() const { return mLocation.get(); }
  TGuiMainMenuButton* GetMenuButton() const { return mMenuButton.get(); }
  TGuiGameGuideButton* GetGuideButton() const { return mGuideButton.get(); }
  // Opens the strategy guide (its tab calls it).
  void OpenGameGuide();
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);
  void Update(float dt);
  const LS50::TVec3& GetGuiPos() const { return mGuiPos; }
  bool IsDialogueMode() const { return bDialogueMode; }
  void SetTextHint(bool on, const LS50::str& text) { bTextHintEnabled = on, mTextHint = text; }

  void Init();
  void SetOwnerWindow(LS50::TWindow* owner) { mOwner = owner; }
  void SetBlockSystem(TBlockSystem* blocks) { mBlocks = blocks; }
  // Where the scenes that AddCardDeck and the level calls name are found.
  void SetChapter(TChapter* chapter) { mChapter = chapter; }
  TClueHud* GetClueHud() const { return mClueHud.get(); }
  TClueSystem* GetClueSystem() const;
  THintSystem* GetHintSystem() const;
  void RevealCard(const LS50::str& redName) override;
  // The task SetActiveCard: the item of the card scene, as the scene
  // answers it.
  void SetActiveCard(const LS50::str& scene, const LS50::str& item);
  const LS50::str& GetActiveItem() const { return mActiveItem; }
  void SetVisible(bool visible);
  bool IsGuiShown() const { return mVisible; }

  // Message blocks: no bounds.
  void AddMessageBlock() { ++mMessageBlocks; }
  void RemoveMessageBlock() { --mMessageBlocks; }
  int GetMessageBlocks() const { return mMessageBlocks; }
  void SetActive(bool active) {
    if (!bDialogueMode) mActive = active;
  }
  bool IsGuiActive() const { return mActive; }

  // Rooms.
  void SetRoomButtonsActive(bool active) override;
  void SetRoomButtonActive(LS50::str room, bool active);
  void SetActiveRoom(LS50::str room);
  void AllRooms(bool on);
  void ShowAllRooms(bool on);
  void AddRoom(const LS50::str& name, const LS50::str& text, const LS50::str& icon, bool locked) override;
  // The flashlight: the switch offered or not, once picked up.
  void SetFonarikEnabled(bool on) override;
  void SetCloseButtonVisible(bool visible);
  // The close button of card scenes and its slide.
  TPuzzle_Button* GetCloseButton() const { return mCloseButton.get(); }
  bool IsCloseVisible() const { return bCloseVisible; }
  bool IsCloseAppearing() const { return bCloseAppear; }
  bool IsCloseDisappearing() const { return bCloseDisappear; }
  const LS50::TVec3& GetCloseSpritePos() const { return mCloseSpritePos; }
  const LS50::TVec3& GetCloseButtonPos() const { return mCloseButtonPos; }
  // The button's handling of the pointer while it is shown; true when it
  // lands on the button.
  bool CloseButtonMouseDown(const LS50::TPoint& p);
  bool CloseButtonMouseUp(const LS50::TPoint& p);
  bool CloseButtonMouseMove(const LS50::TPoint& p);
  void NoteHide() override;
  void NoteShow();
  // The player owns the note and it is shown (the "note_enabled" and
  // "note_vis" flags).
  void GetNote();
  void SetNoteVisible(bool visible);
  bool IsNoteEnabled() const;
  // 1 to 3 select the quest's long text 0 to 2; below 1 the first, above 3
  // the last.
  void SetQuestNum(int n);
  int GetQuestNum() const;
  TGuiNote* GetNoteCard() const { return mNote.get(); }
  // The long text of the current quest, empty when no quest has the note's name.
  LS50::str GetCurrentQuestText() const;
  // The task launcher's pick-up of the flashlight (picked := on, then
  // SetFonarikEnabled(on)).
  void PickFonarik(bool on);
  void FonarikOn();
  void FonarikOff();
  bool IsFonarikOn() const { return bFonarikOn; }
  bool IsFonarikEnabled() const { return bFonarikEnabled; }
  bool IsFonarikPicked() const { return bFonarikPicked; }
  float GetFlickerAlpha() const { return mFlickerAlpha; }
  float GetRayAngle() const { return mRayAngle; }
  const LS50::TSpritePtr& GetLightSpot() const { return mLightSpot; }
  const LS50::TSpritePtr& GetSwitchOn() const { return mSwitchOn; }

  // Clue cards, hints and shines.
  void ShowActiveClueList();
  void HideClueList(LS50::str);
  void HideActiveClueList();
  void SetActiveClue(LS50::str card, bool);
  void SetActiveClueHint(LS50::str card, bool open);
  void HideClueImage(LS50::str, LS50::str);
  void RemoveClueHint(LS50::str, LS50::str);
  void SetHintSystemActive(bool on) override;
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
  void MoveDecksOut(bool) override;
  void MoveDecksIn(bool);
  void AddCardDeck(cdb_CardDeck* deck, const LS50::str& scene) override;
  void AddHintLevel(THintLevels* level) override;
  void AddShineLevel(TShineLevels* level) override;
  void RemoveHintLevel(const LS50::str& scene) override;
  void RemoveShineLevel(const LS50::str& scene) override;
  void RemoveCardDeck(const LS50::str& scene);

  // Inventory.
  void OpenBag(bool open);
  void OpenBag2(bool open);
  void ForceCloseBag();
  bool IsMouseInInventory();
  void SetItemVisible(LS50::str item, bool visible);
  bool IsItemInInventory(LS50::str item);
  void AddItemToInventory(LS50::str item);
  void RemoveObjectFromInventory(LS50::str item);
  void AllItems();
  void AddInventoryObject(const LS50::str& invName, const LS50::str& text, const LS50::TSpritePtr& sprite,
                          const LS50::TSpritePtr& dragSprite, const LS50::str& invName2, const LS50::str& name,
                          bool special, const LS50::str& complex) override;
  // The inventory name of an item definition of that object, or empty.
  LS50::str InventoryNameOf(const LS50::str& objectName) const;
  bool HasItem(const LS50::str& item) const;
  LS50::TSpritePtr GetItemSprite(const LS50::str& item) const;
  LS50::TSpritePtr GetInventorySprite(const LS50::str& item) const override;

 private:
  void UpdateSlide(float dt);
  bool HitsFrame(const LS50::TPoint& point) const;
  // The shadows' alpha and the candles' places for the slide offset.
  void PlaceFrameSprites();
  void PlaceSlid();
  void InitPuzzleMode();
  // The close button's backing and button, their slide (gui_close_button.cpp).
  void BuildCloseButton();
  void UpdateCloseButton(float dt);
  void PlaceCloseButton();
  void DrawCloseButton();
  // The flashlight's sprites, flicker and switch (gui_flashlight.cpp).
  void BuildFlashlight();
  void UpdateFlashlight(float dt);
  void FlashlightMouseDown(const LS50::TPoint& p);
  void FlashlightMouseMove(const LS50::TPoint& p);
  void PlaceFlashlight(const LS50::TVec2& offset);
  // Where the shown switch's picture draws its torch, on the screen; false
  // while no switch is shown.
  bool GetShownTorch(LS50::TRect* box) const;
  // The close button's click: back to the card scene of the active item.
  void CloseCardScene();

  bool mActive = true;
  bool mVisible = true;
  bool bDialogueMode = false;
  bool bClockStarted = false;
  bool bTextHintEnabled = false;
  LS50::str mTextHint;
  LS50::TWindow* mOwner = nullptr;
  TChapter* mChapter = nullptr;
  int mMessageBlocks = 0;
  unsigned mLastTimeMs = 0;
  LS50::TSpritePtr mRoot;
  // The frame's two shadows on the right (fading as the display slides
  // out) and its two candles, in their drawing order.
  LS50::TSpritePtr mShadowTop, mShadowBottom, mCandlesRight, mCandlesLeft;
  LS50::TSpritePtr mHintPath;
  std::unique_ptr<TRoomList> mRoomList;
  std::unique_ptr<TClueHud> mClueHud;
  std::unique_ptr<TGuiMainMenuButton> mMenuButton;
  std::unique_ptr<TGuiGameGuideButton> mGuideButton;
  std::unique_ptr<TInventory> mInventory;
  std::unique_ptr<TGuiLocation> mLocation;
  TBlockSystem* mBlocks = nullptr;
  std::unique_ptr<TWide_FX_Panel> mPanel;
  std::unique_ptr<TPuzzleModePanel> mPuzzleMode;
  std::unique_ptr<TPuzzle_Button> mCloseButton;
  LS50::TSpritePtr mCloseSprite;  // the button's backing plate
  bool bCloseVisible = false, bCloseAppear = false, bCloseDisappear = true;
  LS50::TVec3 mCloseSpritePos{382, 775, 1}, mCloseButtonPos{481, 782, 1};
  // The flashlight: the spot following the pointer and the ray from the
  // switch (both added light), the switch lit and unlit about the pivot.
  LS50::TSpritePtr mLightSpot, mLightRay;
  float mRayAngle = 0;
  LS50::TSpritePtr mSwitchOn, mSwitchOff;
  bool bFonarikOn = false;
  float mFlickerTime = 0, mFlickerAlpha = 0;
  bool bFonarikEnabled = false, bFonarikPicked = false;
  float mSwitchScale = 1.0f;
  bool bSwitchGrow = false, bSwitchShrink = false;
  bool bGuiAppear = false, bGuiDisappear = false, bGuiShown = true;
  LS50::TVec3 mGuiPos{0, 0, 1};
  LS50::str mActiveItem;
  std::unique_ptr<TGuiNote> mNote;
  // The pointer's changes held off by HideForCinematic, until
  // ShowAfterCinematic or the display's end gives them back.
  bool bCursorHeld = false;
};
