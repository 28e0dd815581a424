#pragma once
// The game's own mouse pointer: a full-screen overlay window that draws an
// animated cursor sprite at the pointer on top of every window, a tooltip
// beside it, the inventory item in hand and an item flying back to the
// inventory, and that runs the misclick penalty of hidden-object scenes.
// It sees every input event before the window manager (the game's event
// callback calls OnEvent first) and never consumes one. It animates itself
// as a 13 ms task of the platform task list.
//
// Singleton, created on first use, destroyed at shutdown (Destroy). Main
// thread only. The Lua functions are in overlay_cursor_lua.cpp; the
// ticking, penalty and drawing in overlay_cursor_anim.cpp.

#include <vector>

#include <boost/shared_ptr.hpp>

#include "base/texture_refresh_task.h"
#include "widgets/cursor_targets.h"
#include "core/base/task.h"
#include "core/base/vec.h"
#include "render/animated_sprite.h"
#include "ui/window.h"

namespace LS50 {
class TTextGraphic;
class TTexture;
}  // namespace LS50

class OverlayCursor : public LS50::TWindow, public LS50::TAnimTask, public TTextureRefreshListenerInterface {
 public:
  enum { kKindCount = 16, kKindNormal = 0, kKindTiny = 3, kKindTake = 14 };

  // One image the platform may show as its own cursor.
  struct sSystemCursor {
    int index = 0;
    boost::shared_ptr<LS50::TTexture> image;
    int hotX = 0, hotY = 0;
  };

  static OverlayCursor* Instance();
  // The cursor when it exists; never creates it.
  static OverlayCursor* GetExisting() { return sInstance; }
  static void Destroy();

  LS50::str GetClassName() const override { return "OverlayCursor"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  static void* CreateId() { return nullptr; }
  static LS50::TClassId ClassId() { return &CreateId; }
  ~OverlayCursor() override;
  void Draw() override;
  bool Animate() override;
  void RefreshTextures() override;

  // Shape by name (unknown names give "cur_normal"); keep asks that the
  // kind survive the reset on the next events.
  void SetCursor(LS50::str name, bool soft, bool keep);
  void SetCursorKind(int kind, bool soft);
  void SetCursorEnabled(bool on);
  void SetSystemCursor(bool on);
  void SetCursorVisible(bool on);

  void ShowCursorText(LS50::str text, bool fast);
  void HideCursorText(LS50::str text);
  void HideAnyCursorText();

  void SetClickZone(TCursorZone* zone);
  // A zone the pointer entered: taken as SetClickZone does; always accepted.
  bool EnterClickZone(TCursorZone* zone) {
    SetClickZone(zone);
    return true;
  }
  bool ForgetClickZone();
  // A zone being deleted: forgotten without its leave message.
  void ZoneGone(TCursorZone* zone);

  void SetItemInHand(LS50::str name, const LS50::TSpritePtr& sprite);
  void ClearHand();
  void MoveItemToInventory();
  LS50::str GetItemInHand() { return mItemInHand ? mItemName : LS50::str(""); }
  bool IsItemInHand() { return mItemInHand; }
  bool CheckItemInHand(LS50::str name) { return mItemName == name; }
  void SetClearHandOnRelease(bool on);

  void AddMisclicks(int n);
  void Punish(float seconds);
  void SetPunished(bool on);

  void OnEvent(const LS50::TEvent& event);
  // One tick of dt seconds (Animate's work; tests drive it directly).
  void Tick(float dt);

  // State that other windows read or set: mInventory, mOverInventory,
  // mMisclickCount and mOverInventoryItem, public among the fields below.
  int GetX() const { return mX; }
  int GetY() const { return mY; }
  bool IsPunished() const { return mPunished; }
  int GetKind() const { return mKind; }
  bool IsKindKept() const { return mKindKept; }
  bool IsVisible() const { return mVisible; }
  bool IsSystemCursorMode() const { return mSystemCursorMode; }
  bool IsItemFlying() const { return mItemFlying; }
  bool IsTooltipActive() const { return mTooltipActive; }
  float GetTooltipAlpha() const { return mTooltipAlpha; }
  const LS50::str& GetTooltipText() const { return mTooltipText; }
  const LS50::str& GetPendingTooltipText() const { return mPendingTooltipText; }
  TCursorZone* GetClickZone() const { return mClickZone; }
  const LS50::TAnimatedSpritePtr& GetKindSprite(int kind) const { return mKindSprites[kind]; }
  const LS50::TSpritePtr& GetHandSprite() const { return mHandSprite; }
  const LS50::TSpritePtr& GetSoftCursorSprite() const { return mSoftCursorSprite; }
  int GetPenaltyVisualState() const { return mPenaltyVisualState; }
  // The tooltip's drawing offset from the pointer and its format flags for
  // text of that size at the pointer.
  static void TooltipPlacement(int x, int y, int w, int h, int* dx, int* dy, int* flags);

 private:
  OverlayCursor();
  void BuildSprites();
  void ZoneTest();
  void FadeTooltipIn();
  void FadeTooltipOut();
  void PlayOn(int kind, const char* animation);
  void AnimateKind(float dt);
  void AnimateTooltip(float dt);
  void AnimateCrossFade(float dt);
  void AnimateFlight(float dt);
  void DrawContents();
  void DrawPenalty();
  void RestoreAfterPenalty();
  void SetTooltipTexts(const LS50::str& text);

 public:
  TCursorBag* mInventory = nullptr;  // set and cleared by the inventory

 private:
  TTextureRefreshTask* mRefreshTask = nullptr;
  int mX = 0, mY = 0;
  unsigned mLastTickTime = 0;
  LS50::TSpritePtr mRootSprite, mHandSprite, mKindsSprite, mSoftCursorSprite;
  LS50::TAnimatedSpritePtr mKindSprites[kKindCount];
  float mKindFade[kKindCount] = {};
  int mKind = 0;
  bool mCrossFadeRunning = false;
  bool mVisible = true;
  bool mSkipNextMove = false;
  bool mFirstMovePending = true;
  LS50::str mItemName;
  LS50::TSpritePtr mItemSprite;
  bool mItemInHand = false;
  TCursorZone* mClickZone = nullptr;
  bool mZoneActive = false;

 public:
  bool mOverInventory = false;

 private:
  bool mPunished = false;
  float mPenaltyTimeLeft = 0;

 public:
  int mMisclickCount = 0;

 private:
  int mMisclickLimit = 8;
  float mDecayTimer = 0;
  float mDecayPeriod = 3.0f;
  LS50::str mTooltipText;
  LS50::str mPendingTooltipText;
  float mTooltipAlpha = 0;
  float mTooltipFadeSpeed = 4.0f;
  float mTooltipDelayTimer = 0;
  float mKindAnimTime = 0;
  float mTakeRepeatTimer = 0;
  LS50::TVec2 mMoveDirections[8];
  bool mTakeReplayDue = true;
  float mTooltipDelay = 0.5f;
  bool mTooltipActive = false;
  LS50::TTextGraphic* mTextGraphic = nullptr;    // white, owned
  LS50::TTextGraphic* mShadowGraphic = nullptr;  // black, owned
  bool mFadingIn = false, mFadingOut = false;
  bool mSystemCursorMode = false;
  std::vector<sSystemCursor*> mSystemCursors;
  bool mClearHandOnRelease = false;
  bool mClearHandDue = false;
  bool mKindKept = false;
  bool mItemFlying = false;
  LS50::TVec3 mFlightPosition, mFlightStart, mFlightTarget;
  float mFlightDuration = 0;
  LS50::TSpritePtr mFlyingSprite;
  float mFlightTime = 0;
  bool mChangesEnabled = true;
  bool mTakeClickRunning = false;
  float mTakeClickTimer = 0;

 public:
  bool mOverInventoryItem = false;

 private:
  int mPenaltyVisualState = 0;
  float mPenaltyVisualTimer = 0;
  float mRootAlpha = 1.0f;

  static OverlayCursor* sInstance;
};

namespace LS50 {
class TScript;
}
// Binds "ClearHand", "MoveItemToInventory", "IsItemInHand",
// "CheckItemInHand" and "GetItemInHand" on the cursor in the script's state.
void RegisterCursorFunctions(LS50::TScript* script);
