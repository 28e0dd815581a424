#pragma once
// The inventory bag of the heads-up display: a bag icon in the lower left
// corner that opens into a strip of cells with the items the player carries.
// Items are registered once per chapter and enter or leave the bag by name;
// the pointer side (taking an item into the cursor's hand, putting it back,
// using it on another item, scrolling) is in inventory_input.cpp.
// The overlay cursor keeps a pointer to the live inventory (set by the
// constructor, cleared by the destructor) and calls the virtual operations
// of TCursorBag: its folder lies below this one and may not include it.
// Main thread only.

#include <memory>
#include <utility>
#include <vector>

#include "core/base/clock.h"
#include "core/base/colour.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/animated_sprite.h"
#include "render/sprite.h"
#include "widgets/cursor_targets.h"

class TiXmlElement;

class TInventory : public TCursorBag {
 public:
  struct stObject {
    bool mActive = false;  // in the bag
    LS50::str name;        // the inventory name every operation compares
    LS50::str objectName, secondName, complex;
    LS50::str text;
    LS50::TSpritePtr sprite;      // the picture in the cell
    LS50::TSpritePtr handSprite;  // the picture the cursor carries
    bool inHand = false;
    bool mGoingToBeAcquired = false;
    bool special = false;
    LS50::TVec3 position, target;
    float alpha = 1.0f;
  };

  // An empty inventory that draws nothing and registers nowhere (for
  // stand-ins of the cursor's tests).
  TInventory();
  TInventory(const LS50::TVec2& position, const LS50::TClockPtr& clock);
  virtual ~TInventory();
  TInventory(const TInventory&) = delete;
  TInventory& operator=(const TInventory&) = delete;

  // Registry and content.
  void AddObject(const LS50::str& name, const LS50::str& text, const LS50::TSpritePtr& sprite,
                 const LS50::TSpritePtr& handSprite, const LS50::str& secondName, const LS50::str& objectName,
                 bool special, const LS50::str& complex);
  void AddItem(const LS50::str& name);
  void RemoveItem(const LS50::str& name);
  void AllItems();
  bool HasItem(const LS50::str& name) const;
  bool IsRegistered(const LS50::str& name) const { return Find(name) != nullptr; }
  void SetItemVisible(const LS50::str& name, bool visible);
  LS50::TSpritePtr GetItemSprite(const LS50::str& name) const;
  LS50::TSpritePtr GetInventorySprite(const LS50::str& name) const;
  float GetItemX(const LS50::str& name) const;
  // The inventory name of the item that a scene object stands for, or empty.
  LS50::str NameOfObject(const LS50::str& objectName) const;
  const std::vector<std::unique_ptr<stObject>>& Objects() const { return mObjects; }

  // The cursor's view.
  LS50::TVec3 GetItemPosition(const LS50::str& name) override;
  bool IsSpecialItem(const LS50::str& name) override;
  // Script open or close; ignored while busy or after the player opened
  // the bag by clicking it.
  void OpenBag(bool open) override;
  void SetInHand(const LS50::str& name, bool inHand) override;

  void SetBusy(bool busy) override { mBusy = busy; }
  void OpenBag2(bool open);
  void ForceCloseBag();
  void SetOpen(bool open);
  // The player's click on the bag icon: toggles it, and scripts leave it be.
  void ClickBag();
  bool IsOpen() const { return bOpen; }
  bool IsOpenedByClick() const { return bOpenedByClick; }

  void Update(float dt);
  void Draw();
  void SetOffset(const LS50::TVec3& offset) { mOffset = offset; }

  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  // Pointer handling; true when handled.
  bool OnMouseDown(const LS50::TPoint& p);
  bool OnMouseUp(const LS50::TPoint& p);
  bool OnMouseMove(const LS50::TPoint& p);
  bool IsMouseInInventory();
  void SetArrowHighlight(int highlight);
  // 1 the right arrow (earlier items), 0 the left arrow (later items).
  void Scroll(int direction);

  int GetFirstVisible() const { return mFirstVisible; }
  int GetCellCount() const { return int(mCells.size()); }
  bool IsScrolling() const { return bScrolling; }
  bool IsAutoCloseRunning() const { return bAutoClose; }
  bool IsStripShown() const { return bStripShown; }
  // The bag's name beside the pointer on the bag would lie over the strip's
  // first cells: it shows only while no strip is drawn (an empty bag draws
  // none).
  bool StripDrawn() const { return bStripShown && !mCells.empty(); }
  int GetHighlight() const { return mHighlight; }
  // The items the drawn strip shows and their screen boxes (for the window
  // tree's description).
  std::vector<std::pair<LS50::str, LS50::TRect>> GetShownItems() const;
  float GetStripAlpha() const { return mStripAlpha; }
  float GetScale() const { return mScale; }
  int GetRuneNumber() const { return mRuneNum; }

  // Set while an item flies back into the bag: script opening waits.
  bool mBusy = false;

 private:
  stObject* Find(const LS50::str& name) const;
  void RebuildCells();
  void HideTooltipOverStrip();
  void Publish(const char* value) const;
  void PlayBagSound() const;
  void PlayBag(const char* animation);
  void StopAutoClose();
  void UpdateGlows(float dt);
  void UpdateScroll(float dt);
  void DrawCells();
  bool HitsBag(const LS50::TPoint& p);
  bool HitsStrip(const LS50::TPoint& p);
  bool HitsItem(const stObject& item, const LS50::TPoint& p);
  bool HitsBorder(const LS50::TPoint& p);

  bool bBuilt = false;

  LS50::TAnimatedSpritePtr mBag;
  LS50::TVec3 mPosition, mOffset;
  LS50::TColor mColour = LS50::TColor(1, 1, 1, 1);  // the bag's draw colour
  float mScale = 0.8f, mMaxScale = 1.0f, mScaleSpeed = 1.0f;
  bool bOverBagIcon = false;
  LS50::str mTooltip;

  bool bOpen = false, bOpenedByClick = false, bInsideWhileOpen = false, bStripShown = false;
  bool bAutoClose = false;
  float mAutoCloseDelay = 5.0f, mAutoCloseTimer = 0;
  LS50::str mHoverSound = "not_over_inventory";

  LS50::TSpritePtr mContainer, mBeginCap, mStrip, mEndCap;
  std::vector<LS50::TSpritePtr> mCells, mPlaced;
  float mCellWidth = 0, mCellHeight = 0, mStripWidth = 0, mStripAlpha = 0, mFadeSpeed = 7.5f;

  LS50::TSpritePtr mGlows[5];
  float mGlowAlpha[5] = {0, 0, 0, 0, 0};
  bool mGlowRising[5] = {true, true, true, true, true};
  bool bStaggered = true;

  float mStep = 80;
  int mFirstVisible = 0;
  bool bScrolling = false, bMovingLeft = false, bMovingRight = false;
  float mRemaining = 0;
  bool bMoreThanTen = false;
  LS50::TSpritePtr mLeft1, mLeft2, mRight1, mRight2, mBorder;
  LS50::TRect mRightRect, mLeftRect;
  int mHighlight = 2;
  std::vector<std::unique_ptr<stObject>> mObjects;
  int mRuneNum = 0;

  bool bPressPending = false;
  LS50::TPoint mPressPoint{0, 0};
  LS50::TPoint mLastPointer{0, 0};
  bool bHoverCursorSet = false;
};
