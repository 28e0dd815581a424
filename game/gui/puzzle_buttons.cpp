/*
 * Runs the picture buttons of puzzles: one with its caption drawn into its textures, and two skip
 * buttons that must charge before a click counts. Update, called with the elapsed seconds, and
 * OnMouseDown meet in bReady: Update sets it when the charge is full, OnMouseDown clears it on an
 * accepted click. Charging and pulsing stand still while a skip button is disabled. The glow's
 * strength has no variable of its own: each step reads the glow sprite's alpha and continues from
 * there.
 */
#include "gui/puzzle_buttons.h"

#include "widgets/overlay_cursor.h"
#include "gui/dialog_text_texture.h"
#include "core/services/platform.h"
#include "media/resource_manager.h"
#include "core/files/string_table.h"

// The platform is handed the address of mTask, so the registration must stay where it was made;
// that is why it cannot be copied. The button classes declare it as their last member: it is
// destroyed first, and the task is removed while the keys and sprites a refresh would use still
// exist.
TRefreshRegistration::TRefreshRegistration(TTextureRefreshListenerInterface* listener) : mTask(listener) {
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->AddTextureRefreshTask(&mTask);
}

TRefreshRegistration::~TRefreshRegistration() {
  if (LS50::TPlatform* platform = LS50::TPlatform::GetInstance()) platform->RemoveTextureRefreshTask(&mTask);
}

LS50::str PuzzleString(const LS50::str& label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* strings = platform ? platform->GetStringTable() : nullptr;
  return strings ? strings->GetString(label) : label;
}

namespace {

// Gives the parent the sprites of the states that have one and switches the button to tree mode.
// DetachStateSprites undoes both and needs the same parent.
void AttachStateSprites(TMyButton* button, const LS50::TSpritePtr& parent) {
  for (const auto& sprite : button->mStateSprites)
    if (sprite) parent->AddChild(sprite, false);
  button->mSpriteTreeMode = true;
}

void DetachStateSprites(TMyButton* button, const LS50::TSpritePtr& parent) {
  for (const auto& sprite : button->mStateSprites)
    if (sprite) parent->RemoveChild(sprite);
  button->mSpriteTreeMode = false;
}

boost::shared_ptr<LS50::TTextSprite> MakeCaption(int w, int h, int size, const LS50::TColor& colour, int layer,
                                                 float x, float y) {
  auto caption = LS50::TTextSprite::Create(w, h, 5, "fonts/georgia.mvec", size, colour, layer);
  caption->mSpec.matrix.SetPosition(LS50::TVec2(x, y));
  caption->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  caption->mSpec.blendMode = 0;
  return caption;
}

// Adds t to the charge; true when that fills it (the charge then stops full).
bool Recharge(float& charge, float rechargeTime, float t) {
  // With a charge of 119.9, a recharge time of 120 and t = 0.2 the sum is 120.1, which is cut back
  // to 120. The cut keeps charge / rechargeTime from passing 1, so a fill never grows beyond its
  // picture.
  charge += t;
  if (charge < rechargeTime) return false;
  charge = rechargeTime;
  return true;
}

}  // namespace

// ---------------------------------------------------------------- text button

TPuzzle_Button::TPuzzle_Button(int x, int y, const LS50::str& normalKey, const LS50::str& pressedKey,
                               const LS50::str& captionKey, const LS50::str& colour,
                               const LS50::TVec2& captionOffset)
    : mNormalKey(normalKey),
      mPressedKey(pressedKey),
      mCaptionKey(captionKey),
      mColour(colour),
      mCaptionOffset(captionOffset) {
  SetPosition(x, y);
  // The keys, colour and offset are set in the initialiser list, so the textures can already be
  // built here.
  RefreshTextures();
  SetType(0);
}

TPuzzle_Button::~TPuzzle_Button() = default;

// Builds the captioned pictures anew from the stored keys, so a refresh also picks up the string
// table's present text.
void TPuzzle_Button::RefreshTextures() {
  TResourceManager* resources = TResourceManager::Instance();
  const LS50::TTexturePtr a = resources->GetTexture(mNormalKey);
  const LS50::TTexturePtr b = resources->GetTexture(mPressedKey);
  // The key "empty_text" stands for no caption and is not looked up.
  const LS50::str text = mCaptionKey == "empty_text" ? LS50::str() : PuzzleString(mCaptionKey);
  // Only the exact word "white" gives white; any other colour name gives a near-black.
  const LS50::TColor colour =
      mColour == "white" ? LS50::TColor(1, 1, 1, 1) : LS50::TColor(3 / 255.0f, 2 / 255.0f, 3 / 255.0f, 1);
  const LS50::TVec2 at(25 + mCaptionOffset.x, mCaptionOffset.y);
  const LS50::TTexturePtr normal = MakeCaptionTexture(text, at, a, colour);
  // A missing picture is not stored: a null pressed picture, stored last, emptied the hit area (no clicks).
  if (normal) {
    SetStateTexture(normal, kNormal);
    // The hover state shares the normal picture, so only a press changes the button's look.
    SetStateTexture(normal, kOn);
  }
  if (const LS50::TTexturePtr pressed = MakeCaptionTexture(text, at, b, colour)) SetStateTexture(pressed, kPressed);
}

LS50::TTexturePtr TPuzzle_Button::MakeCaptionTexture(const LS50::str& text, const LS50::TVec2& position,
                                                     const LS50::TTexturePtr& base, const LS50::TColor& colour) {
  return CreateTextTexture(text, position, base, 24, colour, 0, "fonts/trajanpro.mvec");
}

void TPuzzle_Button::AttachSprites(const LS50::TSpritePtr& parent) { AttachStateSprites(this, parent); }
void TPuzzle_Button::DetachSprites(const LS50::TSpritePtr& parent) { DetachStateSprites(this, parent); }

// ------------------------------------------------------- frame skip button

TPuzzle_Skip_Button::TPuzzle_Skip_Button(int x, int y, bool enabled, float rechargeTime)
    : bReady(rechargeTime == 0), bEnabled(enabled), mRechargeTime(rechargeTime), mFillBaseY(float(y)) {
  SetPosition(x, y);
  SetType(0);
  SetName("Skip");
  // Ready from the start is its first ready: without it the glow of a
  // button with no recharge would never pulse.
  if (bReady) mGlowMode = "Alpha";
  BuildSprites(x, y);
}

TPuzzle_Skip_Button::~TPuzzle_Skip_Button() = default;

// Makes the sprites once, at the button's place; later changes go through MoveTo and Update.
// mHeight keeps the picture's height because Update turns the charge into rows of it.
void TPuzzle_Skip_Button::BuildSprites(int x, int y) {
  TResourceManager* resources = TResourceManager::Instance();
  const LS50::TTexturePtr texture = resources->GetTexture("b_close_0");
  const int w = texture ? int(texture->GetWidth()) : 0;
  const int h = texture ? int(texture->GetHeight()) : 0;
  mHeight = float(h);
  mFill = LS50::TSprite::Create(0, texture);
  mFill->mSpec.matrix.SetPosition(LS50::TVec2(float(x), float(y)));
  mFill->mSpec.flags = LS50::TDrawSpec::kUseCentre | LS50::TDrawSpec::kUseSourceRect;
  // Shows the texture from the charge line down to its bottom edge. The
  // rectangle stays inside the picture: a right edge of H and a bottom of
  // W + H would read beyond it.
  mFill->mSpec.sourceRect[0] = 0;
  // Top and bottom are equal, so the fill starts with no rows; Update raises the top edge as the
  // charge grows.
  mFill->mSpec.sourceRect[1] = h;
  mFill->mSpec.sourceRect[2] = w;
  mFill->mSpec.sourceRect[3] = h;
  mFill->mSpec.blendMode = 0;
  mGlow = LS50::TSprite::Create(0, texture);
  mGlow->mSpec.matrix.SetPosition(LS50::TVec2(float(x), float(y)));
  mGlow->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mGlow->mSpec.alpha = mGlowStartAlpha;
  mGlow->mSpec.blendMode = 0;
  // Both captions have the same place and size and differ in colour; Update shows one of them at a
  // time.
  mReadyCaption = MakeCaption(w - 11, h - 20, 16, LS50::TColor(0.9f, 0.9f, 0.2f, 1), 0, x + 27.0f, y + 28.0f);
  mChargingCaption = MakeCaption(w - 11, h - 20, 16, LS50::TColor(0.7f, 0.7f, 0.7f, 1), 0, x + 27.0f, y + 28.0f);
}

void TPuzzle_Skip_Button::MoveTo(int x, int y) {
  // The shift has to be taken before SetPosition, which replaces the old place it is measured
  // from.
  const LS50::TVec2 by(float(x - GetX()), float(y - GetY()));
  SetPosition(x, y);
  // Update places the fill from mFillBaseY. If it were not moved too, the next charging step would
  // put the fill back at its old height.
  mFillBaseY += by.y;
  for (const LS50::TSpritePtr& s : {mFill, mGlow, LS50::TSpritePtr(mReadyCaption), LS50::TSpritePtr(mChargingCaption)})
    s->mSpec.matrix.SetPosition(s->mSpec.matrix.GetPosition() + by);
}

void TPuzzle_Skip_Button::AttachSprites(const LS50::TSpritePtr& parent) {
  AttachStateSprites(this, parent);
  for (const LS50::TSpritePtr& s : {mFill, mGlow, LS50::TSpritePtr(mReadyCaption), LS50::TSpritePtr(mChargingCaption)})
    parent->AddChild(s, false);
}

void TPuzzle_Skip_Button::DetachSprites(const LS50::TSpritePtr& parent) {
  for (const LS50::TSpritePtr& s : {mFill, mGlow, LS50::TSpritePtr(mReadyCaption), LS50::TSpritePtr(mChargingCaption)})
    parent->RemoveChild(s);
  DetachStateSprites(this, parent);
}

// Charges the button, moves the fill and pulses the glow, all only while enabled; the captions
// follow bReady in either case. The glow starts at 0.2, climbs to 0.9 at 0.5 a second, then swings
// between 0.9 and 0.6, about 0.6 s each way.
void TPuzzle_Skip_Button::Update(float t) {
  if (bEnabled) {
    if (!bReady) {
      if (Recharge(mCharge, mRechargeTime, t)) {
        bReady = true;
        mGlowMode = "Alpha";
      }
      // A recharge time of 0 would divide 0 by 0 into the fill rectangle.
      const float top = mRechargeTime > 0 ? mHeight * (1 - mCharge / mRechargeTime) : 0;
      mFill->mSpec.sourceRect[1] = int(top);
      // The sprite moves down by as much as is cut off its top, so the visible part keeps its
      // place. With a height of 100 and a quarter of the charge, top is 75: rows 75 to 100 are
      // drawn 75 lower.
      mFill->mSpec.matrix.SetPosition(LS50::TVec2(mFill->mSpec.matrix.GetPosition().x, mFillBaseY + top));
    }
    if (mGlowMode == "Alpha") {
      float a = mGlow->mSpec.alpha;
      if (bGlowRising) {
        a += t * mGlowSpeed;
        if (mGlowMax <= a) {
          a = mGlowMax;
          bGlowRising = false;
        }
      } else {
        a -= t * mGlowSpeed;
        if (mGlowMin >= a) {
          a = mGlowMin;
          bGlowRising = true;
        }
      }
      mGlow->mSpec.alpha = a;
    }
  }
  mReadyCaption->SetVisible(bReady);
  mChargingCaption->SetVisible(!bReady);
}

int TPuzzle_Skip_Button::OnMouseDown(LS50::TPoint p) {
  // The base class's OnMouseUp serves as the hit test for the press; false means a miss.
  if (!TMyButton::OnMouseUp(p)) return -1;
  if (!bEnabled || !bReady) return 2;
  bReady = false;
  return 1;
}

// ------------------------------------------------------ display skip button

TPuzzle_Skip_Button_Large::TPuzzle_Skip_Button_Large(int x, int y, bool enabled, float rechargeTime)
    : bReady(rechargeTime == 0), bEnabled(enabled), mRechargeTime(rechargeTime) {
  SetPosition(x, y);
  SetType(0);
  SetName("Skip");
  // BuildSprites must come first, because RefreshTextures writes the text into the captions it
  // makes.
  BuildSprites();
  RefreshTextures();
}

TPuzzle_Skip_Button_Large::~TPuzzle_Skip_Button_Large() = default;

void TPuzzle_Skip_Button_Large::BuildSprites() {
  TResourceManager* resources = TResourceManager::Instance();
  const auto place = [](const LS50::TSpritePtr& s, float x, float y, int flags) {
    s->mSpec.matrix.SetPosition(LS50::TVec2(x, y));
    s->mSpec.flags = flags;
  };
  mIndicator = LS50::TSprite::Create(10, resources->GetTexture("gui.hintsystem.hint_ind.png"));
  place(mIndicator, 32, 131, LS50::TDrawSpec::kUseCentre | LS50::TDrawSpec::kUseSourceRect);
  // The right edge starts at 0, so the indicator is empty. SetFill moves that edge only; the
  // height stays 45.
  mIndicator->mSpec.sourceRect[0] = mIndicator->mSpec.sourceRect[1] = mIndicator->mSpec.sourceRect[2] = 0;
  mIndicator->mSpec.sourceRect[3] = 45;
  mIndicator->mSpec.blendMode = 0;
  mGlow = LS50::TAnimatedSprite::Create(100);
  mGlow->SetTexture(resources->GetTexture("gui.hintsystem.glow.png"));
  place(mGlow, 25, 7, LS50::TDrawSpec::kUseCentre);
  mGlow->mSpec.alpha = 0;
  mGlowAnimation = LS50::TAnimatedSprite::Create(101);
  mGlowAnimation->SetTexture(resources->GetAnimation("gui.hintsystem.glow.xml"));
  mGlowAnimation->mSpec.blendMode = 2;
  mCaption = MakeCaption(169, 19, 18, LS50::TColor(1, 1, 1, 1), 3, 99, 168);
  mSecondCaption = MakeCaption(196, 16, 16, LS50::TColor(0.7f, 0.7f, 0.7f, 1), 1, 99, 168);
  mSecondCaption->SetVisible(false);
  mPath = LS50::TSprite::Create(1, resources->GetTexture("gui.hintsystem.hint_ind_path.png"));
  place(mPath, 22, 120, LS50::TDrawSpec::kUseCentre);
  mPath->mSpec.alpha = 0;
  mPath->mSpec.blendMode = 2;
  bGlowRising = true;
}

void TPuzzle_Skip_Button_Large::RefreshTextures() {
  const LS50::TTexturePtr texture = TResourceManager::Instance()->GetTexture("gui.hintsystem.b_hint_1.png");
  // All three states share one picture; hovering shows in the glow's range instead, which
  // OnMouseMove sets.
  for (int state : {kNormal, kOn, kPressed}) SetStateTexture(texture, state);
  const LS50::str text = PuzzleString("Skip_text");
  mCaption->SetText(text);
  mSecondCaption->SetText(text);
}

// Glow and path get the same alpha, so Update can read the glow's alone as the present strength.
void TPuzzle_Skip_Button_Large::SetGlow(float alpha) { mGlow->mSpec.alpha = mPath->mSpec.alpha = alpha; }

void TPuzzle_Skip_Button_Large::SetFill(float fraction) {
  const LS50::TTexturePtr& texture = mIndicator->GetTexture();
  // A fraction of 0.25 on a picture 80 wide shows its left 20 columns.
  mIndicator->mSpec.sourceRect[2] = texture ? int(float(texture->GetWidth()) * fraction) : 0;
}

// While charging, the glow fades out; a full charge fades it in to mGlowMax, and then it pulses.
// Fades run at 1 a second, the pulse at mGlowSpeed. The limits may change during a pulse: if the
// pointer arrives while the glow falls through 0.55, the lower limit becomes 0.7 and the glow
// jumps there and rises.
void TPuzzle_Skip_Button_Large::Update(float t) {
  if (bEnabled) {
    if (!bReady) {
      if (Recharge(mCharge, mRechargeTime, t)) {
        bReady = true;
        bFadingIn = true;
        bFadingOut = false;
        mGlowAnimation->PlayAnimation("main");
      } else {
        bFadingOut = true;
        bPulsing = false;
      }
      // A recharge time of 0 would divide 0 by 0 into the indicator.
      SetFill(mRechargeTime > 0 ? mCharge / mRechargeTime : 1.0f);
    }
    const float a = mGlow->mSpec.alpha;
    if (bPulsing) {
      if (bGlowRising) {
        if (a + t * mGlowSpeed > mGlowMax) {
          SetGlow(mGlowMax);
          bGlowRising = false;
        } else {
          SetGlow(a + t * mGlowSpeed);
        }
      } else if (mGlowMin > a - t * mGlowSpeed) {
        SetGlow(mGlowMin);
        bGlowRising = true;
      } else {
        SetGlow(a - t * mGlowSpeed);
      }
    }
    if (bFadingOut) {
      // The alpha is read again instead of using a, since the pulse above may have changed it.
      if (mGlow->mSpec.alpha - t >= 0) {
        SetGlow(mGlow->mSpec.alpha - t);
      } else {
        SetGlow(0);
        bGlowRising = true;
      }
    }
    if (bFadingIn) {
      if (mGlow->mSpec.alpha + t > mGlowMax) {
        SetGlow(mGlowMax);
        bFadingIn = false;
        bPulsing = true;
      } else {
        SetGlow(mGlow->mSpec.alpha + t);
      }
    }
  }
  // This stands outside the enabled test because the click that starts the draining also disables
  // the button.
  if (bDraining) {
    mCharge -= t;
    if (mCharge < 0) {
      mCharge = 0;
      bDraining = false;
    }
    // During draining mCharge is a fraction, not seconds of recharge: it runs from 1 to 0 in one
    // second and serves directly as alpha and fill.
    SetGlow(mCharge);
    SetFill(mCharge);
  }
}

int TPuzzle_Skip_Button_Large::OnMouseDown(LS50::TPoint p) {
  if (!TMyButton::OnMouseUp(p)) return -1;
  if (!bEnabled || !bReady) return 2;
  bReady = false;
  // After a skip the button stays disabled until SetEnabled(true). A refused click returns before
  // this and changes none of these fields.
  bEnabled = false;
  bDraining = true;
  mCharge = 1.0f;
  mGlowAnimation->StopAnimation();
  // The skip ends the puzzle under a pointer that need not move again: its
  // hover text would stay on the cursor.
  HideTip();
  return 1;
}

int TPuzzle_Skip_Button_Large::OnMouseMove(LS50::TPoint p) {
  // The hover box is fixed in the pointer's coordinates, x 20 to 169 and y 10 to 159, and does not
  // follow SetPosition.
  const bool over = p.x >= 20 && p.x < 170 && p.y >= 10 && p.y < 160;
  mGlowMax = over ? 0.9f : 0.7f;
  mGlowMin = over ? 0.7f : 0.5f;
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  const LS50::str tip = PuzzleString("gui_skip_text");
  if (cursor && over) cursor->ShowCursorText(tip, false);
  if (cursor && !over) cursor->HideCursorText(tip);
  return 0;
}

void TPuzzle_Skip_Button_Large::HideTip() {
  // The label must stay the same as in OnMouseMove, so that the text taken off is the one shown
  // there.
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->HideCursorText(PuzzleString("gui_skip_text"));
}
