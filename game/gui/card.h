#pragma once
// One clue card of a deck: its slot and place on screen, the animated slot
// change, the flights off and back on screen, the open sequence (lift,
// flip, drop), the unseen cover and the fade after collection. The deck
// owns it. Its sprite tree: the root (placed, turned, flipped and faded as
// the card) over the open face (with the gem of a yellow card) and the
// closed face, which carries the unseen cover and on it the hidden-state
// icon. The display draws the tree and, on the open face, the card view's
// elements. Main thread only.

#include <memory>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"

struct cdb_Card;
class TCardDeck;
class TCardView;
class TiXmlElement;

class TCard {
 public:
  explicit TCard(const cdb_Card& definition);
  ~TCard();
  TCard(const TCard&) = delete;
  TCard& operator=(const TCard&) = delete;

  static LS50::TVec2 GetSlotPosition(int slot);
  void Update(float seconds);
  void SetPosition(const LS50::TVec2& position, int slot);
  void SetLayer(int layer) {
    mLayer = layer;
    UpdateSprites();
  }
  void SetIconsLow(bool low) {
    bIconsLow = low;
    UpdateSprites();
  }
  void MoveToSlot(int slot);
  void SetVisible(bool visible, int slot);
  void FlyIn(float delay, int mode);
  void FlyOut(float delay, int mode);
  void Open();
  void ShowFaces() {
    bOpen = true;
    UpdateSprites();
  }
  void SetDone(bool done) { bDone = done; }
  void MarkDone();
  void Collect();
  void SetUnseen(bool unseen, bool now);
  // Whether the point is on the face that shows; a closed face asks the
  // scripts ("CardClicked").
  bool OnMouseDown(const LS50::TPoint& point);
  // The face's rectangle on screen, centred on the card's position.
  LS50::TRect GetBounds() const;
  bool HideClueImage(const LS50::str& object);
  bool ClueInList(const LS50::str& object) const;
  LS50::TVec2 GetObjectPosition(const LS50::str& object) const;
  TCardView* GetView() const { return mView.get(); }
  TiXmlElement* Save(TiXmlElement* parent);
  void Load(const TiXmlElement* element);

  bool IsOpen() const { return bOpen; }
  bool IsDone() const { return bDone; }
  bool IsUnseen() const { return bUnseen; }
  bool IsVisible() const { return bVisible; }
  bool IsMoving() const { return bMoving; }
  bool IsFlyingIn() const { return bFlyingIn; }
  bool IsFlyingOut() const { return bFlyingOut; }
  int GetSlot() const { return mSlot; }
  int GetLayer() const { return mLayer; }
  // The layer drawn now: lifted to 666 while opening.
  int GetDrawLayer() const { return bLifting || bClosing || bOpening || bDropping ? 666 : mLayer; }
  bool GetIconsLow() const { return bIconsLow; }
  const LS50::TVec2& GetPosition() const { return mPosition; }
  const LS50::TVec2& GetInPosition() const { return mInPos; }
  float GetFade() const { return mFade; }
  float GetFlip() const { return mFlip; }
  // Turn of the card (radians) while it flies in or out.
  float GetAngle() const { return mAngle; }
  float GetUnseenAlpha() const { return mUnseenValue; }
  // Yellow cards: the alpha of the light on their gem (0.7 to 1).
  float GetGemGlow() const { return mGemGlow; }

  // The root of the card's sprite tree.
  const LS50::TSpritePtr& GetSprite() const { return mRoot; }

  LS50::str mName;
  LS50::str mItem;
  LS50::str mScene;
  int mType;
  bool bYellow;
  bool bStacked;
  TCardDeck* mDeck = nullptr;

 private:
  // The hit test of one face at a screen point.
  bool FaceHit(const LS50::TSpritePtr& face, const LS50::TPoint& point) const;
  void FinishMove();
  void StepFlightOut(float dt);
  void StepFlightIn(float dt);
  void UpdateGemGlow(float dt);
  // The tree shows the card's state.
  void UpdateSprites();

  LS50::TSpritePtr mRoot, mOpenFace, mClosedFace, mUnseenOverlay, mHiddenIcon;
  LS50::TSpritePtr mGem, mGemGlowSprite, mGemShadow;

  LS50::TVec2 mPosition{0, 0}, mInPos{0, 0}, mOutPos{0, 0};
  LS50::TVec2 mMoveStart{0, 0}, mMoveTarget{0, 0};
  int mLayer = 0;
  int mSlot = 0;
  int mTargetSlot = 0;
  bool bOpen;
  bool bVisible;
  bool bClosing = false, bOpening = false, bLifting = false, bDropping = false;
  bool bFlyingOut = false, bFlyingIn = false;
  bool bFadingOut = false, bFaded = false;
  bool bDone = false, bUnseen = false, bIconsLow = true, bCollected = false;
  bool bUnseenFading = false;
  bool bMoving = false;
  bool bCardOut = true;
  float mFade = 1.0f, mFlip = 1.0f, mLift = 0;
  float mUnseenValue = 0;
  float mOutTime = 0, mInTime = 0, mAngle = 0, mDelay = 0, mMoveTime = 0;
  int mFlightMode = 0;
  float mGemGlow = 0;
  int mGemGlowDirection = 1;  // 1 up, 2 down, 0 off
  std::unique_ptr<TCardView> mView;
};
