/*
 * Runs one clue card: its sprite tree, flip, flights, slot moves, fading, clicks and saved state.
 * Most calls only set flags, timers and end points; Update advances whatever is set and then has
 * UpdateSprites carry the state over to the sprites. The flip stages run one after another, and a
 * slot move waits for a flight to end. The clue list and the amulet parts are handled by mView,
 * and the deck, if there is one, is asked to lay itself out again when a card is done or
 * collected.
 */
#include "gui/card.h"

#include <algorithm>

#include <tinyxml.h>

#include "base/script_messages.h"
#include "render/renderer.h"
#include "gui/card_deck.h"
#include "gui/card_element.h"
#include "scene/card_def.h"
#include "scene/card_listener.h"
#include "gui/card_view.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "scene/scene.h"
#include "base/xml_attributes.h"
#include "media/resource_manager.h"

using LS50::str;
using LS50::TVec2;

namespace {
constexpr float kOutShift = 250.0f;
constexpr float kFlightSpeed = 1.5f;
constexpr float kMoveTime = 1.0f / 3.0f;
constexpr float kLiftTop = 0.3f;
constexpr float kLiftSpeed = 2.0f;
constexpr float kFlipSpeed = 5.0f;
// Half the card face: the faces are drawn centred on the card's position.
constexpr float kHalfWidth = 81.0f;
constexpr float kHalfHeight = 117.0f;

// Eases from a to b and then holds at b, since the share of time is clamped to 1. The duration is
// a divisor and must not be 0.
TVec2 Smooth(const TVec2& a, const TVec2& b, float duration, float t) {
  const float s = std::min(1.0f, std::max(0.0f, t / duration));
  const float e = s * s * (3 - 2 * s);
  return TVec2(a.x * (1 - e) + b.x * e, a.y * (1 - e) + b.y * e);
}
TVec2 Left(const TVec2& p) { return TVec2(p.x - kOutShift, p.y); }

// Anchored at the top-left corner when topLeft, else centred.
LS50::TSpritePtr Picture(int layer, const str& key, const TVec2& at, bool topLeft) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(key));
  sprite->mSpec.matrix.SetPosition(at);
  if (topLeft) {
    sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
    sprite->mSpec.centre = TVec2(0, 0);
  }
  return sprite;
}
}  // namespace

TCard::TCard(const cdb_Card& definition)
    : mName(definition.name),
      mItem(definition.item),
      mType(definition.type),
      bYellow(definition.type == 3),
      bStacked(definition.stacked),
      // A yellow card's definition gives its state inverted.
      bOpen(definition.type == 3 ? !definition.open : definition.open),
      bVisible(definition.visible),
      mView(new TCardView(definition)) {
  mView->mCard = this;
  // Types 0 to 3 choose picture sets 1 to 4; any other type falls back to set 1.
  const int number = mType >= 0 && mType <= 3 ? mType + 1 : 1;
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mOpenFace = Picture(0, str::Printf("gui.cluesystem.card_list%d.png", number), TVec2(0, 0), false);
  mClosedFace = Picture(0, str::Printf("gui.cluesystem.ui_card%d.png", number), TVec2(0, 0), false);
  mOpenFace->mSpec.blendMode = mClosedFace->mSpec.blendMode = 0;
  // Mends a blue card drawn smaller than its list: its open face shares the
  // note's smaller picture, so every open face is drawn at the card's size.
  if (const LS50::TTexturePtr& face = mOpenFace->GetTexture())
    if (face->GetWidth() && face->GetHeight())
      mOpenFace->mSpec.matrix.Scale(2 * kHalfWidth / float(face->GetWidth()), 2 * kHalfHeight / float(face->GetHeight()));
  // The cover sits a pixel off for some colours, as its pictures were cut.
  const TVec2 cover = number == 2 ? TVec2(-80, -117) : number == 3 ? TVec2(-81, -118) : TVec2(-81, -117);
  mUnseenOverlay = Picture(0, str::Printf("gui.cluesystem.card_hidden%d.png", number), cover, true);
  mHiddenIcon = Picture(0, "gui.cluesystem.card_icon_hidden.png", TVec2(80, 176), true);
  mUnseenOverlay->AddChild(mHiddenIcon, false);
  mClosedFace->AddChild(mUnseenOverlay, false);
  if (bYellow) {
    mGem = Picture(1, "gui.cluesystem.gem.png", TVec2(-1, 0), false);
    mGemGlowSprite = Picture(1, "gui.cluesystem.gemglow.png", TVec2(-1, 0), false);
    mGemGlowSprite->mSpec.blendMode = 2;
    mGemShadow = Picture(-1, "gui.cluesystem.at_shdw.png", TVec2(2, 0), false);
    for (const LS50::TSpritePtr& sprite : {mGem, mGemGlowSprite, mGemShadow}) mOpenFace->AddChild(sprite, false);
  }
  // The list lies on the open face at its own size, not the face picture's.
  const LS50::TSpritePtr& list = mView->GetSprite();
  // Undoes the face's scale for its child. A face picture 324 wide is scaled by 162 / 324 = 0.5,
  // so the list is scaled by 2, and an offset of 10 is stored as 20 to end up at 10 again. The
  // test below keeps a zero scale out of the divisions.
  const float sx = mOpenFace->mSpec.matrix(0, 0), sy = mOpenFace->mSpec.matrix(1, 1);
  if (sx > 0 && sy > 0) {
    list->mSpec.matrix.Scale(1 / sx, 1 / sy);
    list->mSpec.matrix.SetPosition(TVec2(mView->mRootPosition.x / sx, mView->mRootPosition.y / sy));
  }
  mOpenFace->AddChild(list, false);
  mRoot->AddChild(mOpenFace, false);
  mRoot->AddChild(mClosedFace, false);
  UpdateSprites();
}

void TCard::UpdateSprites() {
  if (!mRoot) return;
  // The flip scales the width alone: at 1 the card lies flat, at 0 it is edge-on and has no width.
  const float flip = std::max(mFlip, 0.0f);
  LS50::TMat3 matrix;
  matrix.Scale(flip, 1).Rotate(mAngle);
  matrix.SetPosition(mPosition);
  mRoot->mSpec.matrix = matrix;
  // A yellow card stays as it is when collected; only MarkDone hides it.
  if (!bYellow) mRoot->mSpec.alpha = mFade;
  mRoot->SetLayer(GetDrawLayer(), false);
  // Mends a card not yet earned (outside the shown set) showing under the
  // front card while that one flips or flies; one flying out still shows
  // until it is gone, a collected one while it fades (a yellow one stays).
  mRoot->SetVisible((bVisible || bFlyingOut || bDone) && mRoot->mSpec.alpha > 0);
  mOpenFace->SetVisible(bOpen);
  mClosedFace->SetVisible(!bOpen);
  mUnseenOverlay->mSpec.alpha = mUnseenValue;
  mHiddenIcon->mSpec.matrix.SetPosition(bIconsLow ? TVec2(80, 176) : TVec2(80, -4));
  if (mGemGlowSprite) mGemGlowSprite->mSpec.alpha = mGemGlow;
}

TCard::~TCard() = default;

bool TCard::HideClueImage(const str& object) { return mView && mView->HideClueImage(object); }
bool TCard::ClueInList(const str& object) const { return mView && mView->ClueInList(object); }

// Adds up the card's place, the list's offset and the element's place. No scale is needed because
// the constructor cancels the face's scale for the list; tilt and flip are not counted.
TVec2 TCard::GetObjectPosition(const str& object) const {
  if (!mView) return TVec2(0, 0);
  const TVec2 at = mView->GetElementPosition(object);
  return TVec2(mPosition.x + mView->mRootPosition.x + at.x, mPosition.y + mView->mRootPosition.y + at.y);
}

// An unknown number is no error and gets the default place. Save writes these numbers as "posnum",
// so giving one a new meaning also changes what existing saves refer to.
TVec2 TCard::GetSlotPosition(int slot) {
  switch (slot) {
    case 0: return TVec2(0, 0);
    case 21: return TVec2(116, 333);
    case 22: return TVec2(82, 303);
    case 31: return TVec2(83, 351);
    case 32: return TVec2(116, 320);
    case 33: return TVec2(85, 286);
    default: return TVec2(95, 319);
  }
}

// Puts the card down at once and makes this its resting place for flights. The slot's own point is
// only noted as the move target; no move starts here.
void TCard::SetPosition(const TVec2& position, int slot) {
  mPosition = mInPos = mMoveStart = position;
  mOutPos = Left(position);
  mSlot = slot;
  mMoveTarget = GetSlotPosition(slot);
  UpdateSprites();
}

void TCard::MoveToSlot(int slot) {
  if (slot == mSlot) return;
  mTargetSlot = slot;
  // Starting from the present position keeps a card that is redirected in the middle of a move
  // from jumping.
  mMoveStart = mPosition;
  mMoveTarget = GetSlotPosition(slot);
  mMoveTime = 0;
  bMoving = true;
}

// A card already shown only gets a new arrival point. One that was hidden also has its slot and
// move points reset, but mPosition stays as it is until a flight or a move changes it.
void TCard::SetVisible(bool visible, int slot) {
  const bool was = bVisible;
  bVisible = visible;
  if (!visible) return;
  mInPos = GetSlotPosition(slot);
  if (was) return;
  mSlot = mTargetSlot = slot;
  mMoveStart = mMoveTarget = mInPos;
  mMoveTime = 0;
}

// Parks the card at mOutPos, tilted, for Update to bring in. A hidden card may be given a flight
// too: it waits there until bVisible is set.
void TCard::FlyIn(float delay, int mode) {
  if (bDone || bYellow) return;
  mAngle = -0.25f;
  bCardOut = false;
  bFlyingIn = true;
  bFlyingOut = false;
  mFlightMode = mode;
  mPosition = mOutPos;
  mInTime = 0;
  mDelay = delay;
  UpdateSprites();
}

// Only mode 0 is animated by Update, starting from the resting place; any other mode puts the card
// at mOutPos at once.
void TCard::FlyOut(float delay, int mode) {
  if (bDone || bYellow || !bVisible) return;
  bFlyingOut = true;
  bFlyingIn = false;
  mFlightMode = mode;
  mAngle = 0;
  mPosition = mode == 0 ? mInPos : mOutPos;
  mOutTime = 0;
  bCardOut = true;
  mDelay = delay;
  UpdateSprites();
}

void TCard::Open() {
  // A yellow card does not flip: its amulet parts fly to their places.
  if (bYellow) {
    if (mView && mView->GetType() == 3)
      for (TCardViewElement* element : mView->GetVisible())
        if (auto* yellow = dynamic_cast<TCardYellowElement*>(element)) yellow->StartAmulet();
    return;
  }
  // Sets off the chain that Update runs: lift to 0.3, narrow to width 0, widen to 1, drop to 0. At
  // speeds 2 and 5 that takes 0.15 + 0.2 + 0.2 + 0.15 = 0.7 seconds, apart from frame rounding.
  mFlip = 1;
  bClosing = bOpening = bDropping = false;
  mLift = 0;
  bLifting = true;
}

// Hides the card at once, while Collect lets it fade. The fade flag is still set so that the next
// step of Update takes mFade below 0 and sets bFaded.
void TCard::MarkDone() {
  bDone = true;
  bFadingOut = true;
  mFade = 0;
  // Set directly because UpdateSprites leaves the alpha of a yellow card alone.
  mRoot->mSpec.alpha = 0;
  UpdateSprites();
  if (mDeck) mDeck->Relayout();
}

void TCard::Collect() {
  SetDone(true);
  bFadingOut = true;
  bVisible = false;
  // The global state is posted just once, even if the card is collected again; the steps after it
  // run on each call.
  if (!bCollected) {
    bCollected = true;
    PostGamewindowMessage("Action", "Chapter", "SetGlobalState", "card_state." + mName, "collected", "", 0);
  }
  if (mDeck) mDeck->Relayout();
  TCardListener::Instance()->OnCardCollected(mScene, mName);
  // The item the card stood for is no longer matched nor saved there.
  TChapter* chapter = TGameElements::Instance()->mChapter;
  if (TScene* scene = chapter ? chapter->FindScene(mScene) : nullptr) scene->ForgetCollectedItem(mItem);
}

void TCard::SetUnseen(bool unseen, bool now) {
  bUnseen = unseen;
  // With now the overlay jumps to its end value; otherwise Update fades it over at most half a
  // second.
  if (now)
    mUnseenValue = unseen ? 1.0f : 0.0f;
  else
    bUnseenFading = true;
  UpdateSprites();
}

// The upright box around the centre, without tilt or flip: at (95, 319) it runs from (14, 202) to
// (176, 436).
LS50::TRect TCard::GetBounds() const {
  return LS50::TRect(int(mPosition.x - kHalfWidth), int(mPosition.y - kHalfHeight), int(mPosition.x + kHalfWidth),
                     int(mPosition.y + kHalfHeight));
}

bool TCard::FaceHit(const LS50::TSpritePtr& face, const LS50::TPoint& point) const {
  if (!face || !mRoot) return false;
  // Without a renderer there are no pixels to test (tools, headless runs):
  // the card's box answers, or no card could ever be clicked there.
  if (!LS50::TRenderer::GetExisting())
    return face->IsVisible() && GetBounds().Contains(point);
  return face->HitTest(point, mRoot->mSpec, 10, -1);
}

bool TCard::OnMouseDown(const LS50::TPoint& point) {
  if (bOpen) {
    // The view works relative to the card's position. It gets each press on an open card, even one
    // that misses the face; the result tells only whether the face was hit.
    if (mView) mView->OnMouseDown(LS50::TPoint{point.x - int(mPosition.x), point.y - int(mPosition.y)});
    return FaceHit(mOpenFace, point);
  }
  // One pixel test answers both the message and the result.
  const bool hit = FaceHit(mClosedFace, point);
  if (hit) {
    // The card's name goes with the message: the scripts cannot tell a
    // closed card otherwise (the active clue names open cards only).
    auto* params = new TLuaTableWrapper;
    params->SetStr("name", mName);
    PostDefaultScript("CardClicked", params);
  }
  return hit;
}

void TCard::StepFlightOut(float dt) {
  mDelay -= dt;
  if (mDelay >= 0) return;
  // Once the wait is over the delay is pinned below 0, so the following frames pass the test above
  // straight away.
  mDelay = -1;
  mOutTime += dt;
  // The tilt grows by 0.75 a second and reaches 0.25 after a third of a second, just when Smooth
  // reaches mOutPos. The flight itself counts as running until two thirds of a second have passed.
  mAngle = std::min(0.25f, mAngle + dt * 0.5f * kFlightSpeed);
  mPosition = Smooth(mInPos, mOutPos, 1 / (2 * kFlightSpeed), mOutTime);
  if (mOutTime > 1 / kFlightSpeed) {
    mDelay = mOutTime = mAngle = 0;
    bFlyingOut = false;
    mPosition = mOutPos;
  }
}

void TCard::StepFlightIn(float dt) {
  // Mode 1 is three times slower than mode 0: the card arrives after 1 second and the flight ends
  // after 2. Other modes give 0 and must leave here, before k is used as a divisor.
  const float k = mFlightMode == 0 ? 1.0f : mFlightMode == 1 ? 3.0f : 0.0f;
  if (k == 0) return;
  mDelay -= dt;
  if (mDelay >= 0) return;
  mDelay = -1;
  mInTime += dt;
  mAngle = std::min(0.0f, mAngle + dt * 0.5f * kFlightSpeed / k);
  mPosition = Smooth(mOutPos, mInPos, k / (2 * kFlightSpeed), mInTime);
  if (mInTime > k / kFlightSpeed) {
    bFlyingIn = false;
    mFade = 1;
    mPosition = mInPos;
    mInTime = mAngle = mDelay = 0;
  }
}

// Makes the target slot the new resting place. The point to the left has to be worked out again,
// or the next flight would use the one belonging to the old slot.
void TCard::FinishMove() {
  mPosition = mMoveTarget;
  mMoveTime = 0;
  bMoving = false;
  mSlot = mTargetSlot;
  mInPos = mMoveStart = mPosition;
  mOutPos = Left(mPosition);
}

void TCard::Update(float dt) {
  // One flip stage runs per frame. Each clamps its value and sets the flag of the next, so
  // ShowFaces is called exactly when the card has no width and the change of face can't be seen.
  if (bLifting) {
    mLift += dt * kLiftSpeed;
    if (mLift >= kLiftTop) {
      mLift = kLiftTop;
      bLifting = false;
      bClosing = true;
    }
  } else if (bDropping) {
    mLift -= dt * kLiftSpeed;
    if (mLift <= 0) {
      mLift = 0;
      bDropping = false;
    }
  } else if (bClosing) {
    mFlip -= dt * kFlipSpeed;
    if (mFlip <= 0) {
      mFlip = 0;
      bClosing = false;
      bOpening = true;
      ShowFaces();
    }
  } else if (bOpening) {
    mFlip += dt * kFlipSpeed;
    if (mFlip >= 1) {
      mFlip = 1;
      bOpening = bClosing = false;
      bDropping = true;
    }
  }
  // Runs beside the flip and the flights; from a full mFade of 1 it takes one second.
  if (bFadingOut) {
    mFade -= dt;
    if (mFade < 0) {
      mFade = 0;
      bFadingOut = false;
      bFaded = true;
    }
  }
  if (bUnseenFading)
    mUnseenValue = bUnseen ? std::min(1.0f, mUnseenValue + dt * 2) : std::max(0.0f, mUnseenValue - dt * 2);
  if (bFlyingOut && !bDone && mFlightMode == 0) StepFlightOut(dt);
  if (bFlyingIn && !bDone && bVisible) StepFlightIn(dt);
  // Flights and moves both write mPosition, so a move waits with its clock stopped until no flight
  // is running.
  if (bMoving && !bFlyingIn && !bFlyingOut) {
    mMoveTime += dt;
    mPosition = Smooth(mMoveStart, mMoveTarget, kMoveTime, mMoveTime);
    if (mMoveTime > kMoveTime) FinishMove();
  }
  if (bYellow) UpdateGemGlow(dt);
  if (mView) mView->Update(dt);
  UpdateSprites();
}

// Swings between 0.7 and 1, about 0.15 seconds each way. Any direction other than 1 or 2 drops the
// glow to 0, which the lower limit lifts to 0.7 with direction 1, so the pulse starts by itself.
void TCard::UpdateGemGlow(float dt) {
  if (mGemGlowDirection == 1) mGemGlow += 2 * dt;
  else if (mGemGlowDirection == 2) mGemGlow -= 2 * dt;
  else mGemGlow = 0;
  if (mGemGlow > 1) {
    mGemGlow = 1;
    mGemGlowDirection = 2;
  } else if (mGemGlow < 0.7f) {
    mGemGlow = 0.7f;
    mGemGlowDirection = 1;
  }
}

TiXmlElement* TCard::Save(TiXmlElement* parent) {
  // A move under way is not saved as such; it is completed first so that the position and slot
  // written below belong together.
  if (bMoving && !bFlyingIn && !bFlyingOut) FinishMove();
  auto* element = new TiXmlElement("card");
  element->SetAttribute("name", mName.c_str());
  // A card that is lifting or closing is on its way to being open and is written as open, so a
  // flip begun before saving is not lost.
  const char* state = bDone ? "done" : (bOpen || bClosing || bLifting) ? "open" : "closed";
  element->SetAttribute("state", state);
  element->SetAttribute("unseen", XmlFlag(bUnseen));
  element->SetAttribute("visible", XmlFlag(bVisible));
  element->SetAttribute("scene", mScene.c_str());
  element->SetAttribute("card_out", XmlFlag(bCardOut));
  element->SetAttribute("inposx", str::Printf("%.2f", mInPos.x).c_str());
  element->SetAttribute("inposy", str::Printf("%.2f", mInPos.y).c_str());
  element->SetAttribute("posnum", str::Printf("%d", mSlot).c_str());
  if (mView) mView->Save(element);
  // LinkEndChild hands the element over to the parent; without a parent the caller owns the
  // returned element.
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TCard::Load(const TiXmlElement* element) {
  const str state = XmlText(element, "state");
  const bool unseen = XmlIsOne(element, "unseen");
  bVisible = XmlIsOne(element, "visible");
  // A hidden card is loaded with its flight in already pending. Update holds it back until the
  // card becomes visible, and then it flies in from the left without another call to FlyIn.
  if (!bVisible) {
    mAngle = -0.25f;
    mFlightMode = 0;
    mDelay = mInTime = 0;
    bFlyingIn = true;
  }
  mScene = XmlText(element, "scene");
  mInPos = TVec2(XmlFloat(element, "inposx"), XmlFloat(element, "inposy"));
  mSlot = XmlInt(element, "posnum");
  bCardOut = XmlIsOne(element, "card_out") || !bVisible;
  mOutPos = Left(mInPos);
  mPosition = bVisible ? mInPos : mOutPos;
  mTargetSlot = mSlot;
  mMoveStart = mMoveTarget = mPosition;
  // For a yellow card only "done" has an effect here: whether it is open comes from its
  // definition, so a saved "open" or "closed" is passed over.
  if (state == "done")
    MarkDone();
  else if (state == "closed" && !bYellow)
    SetUnseen(unseen, false);
  else if (state == "open" && !bYellow)
    ShowFaces();
  const TiXmlElement* view = element->FirstChildElement("cardview");
  if (view && mView) mView->Load(view);
  UpdateSprites();
}
