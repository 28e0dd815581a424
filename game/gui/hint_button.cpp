#include "gui/hint_button.h"

#include <algorithm>

#include "gui/gui_text.h"
#include "gui/hint_system.h"
#include "gui/puzzle_buttons.h"
#include "media/resource_manager.h"
#include "scene/scene.h"
#include "widgets/overlay_cursor.h"

using LS50::TDrawSpec;
using LS50::TVec2;

namespace {
// The hint corner, relative to the hint system's root.
const TVec2 kButton(33, 23), kGlow(25, 7), kFill(32, 131), kPath(22, 120), kCaption(99, 168);
constexpr int kCaptionWidth = 169, kCaptionHeight = 19;
// The bar's picture when its texture is missing: the fill time does not
// depend on it, and a zero width would never fill.
constexpr float kBarWidth = 137.0f, kBarHeight = 45.0f;
// The button, its glow, the bar and its path are given blend modes 8 and
// 12, which are none of the renderer's (0-6): a draw with them keeps the
// blend the draw before it left, so a picture would turn additive after a
// light. They take the normal blend from their parent.

bool InButton(const LS50::TPoint& p) { return p.x >= 20 && p.x < 170 && p.y >= 10 && p.y < 160; }

LS50::TSpritePtr Picture(int layer, const char* key, const TVec2& at, int flags) {
  LS50::TSpritePtr sprite = LS50::TSprite::Create(layer, TResourceManager::Instance()->GetTexture(key));
  sprite->mSpec.matrix.SetPosition(at);
  // Anchored at the top-left corner.
  sprite->mSpec.flags = flags | TDrawSpec::kUseCentre;
  sprite->mSpec.centre = TVec2(0, 0);
  return sprite;
}

// The point in the coordinates of a sprite's parent tree (the hint system's
// root moves with the display).
LS50::TPoint Local(const LS50::TSpritePtr& root, const LS50::TPoint& point) {
  const LS50::TSprite* parent = root->GetParent();
  const TVec2 at = parent ? parent->mSpec.matrix.GetPosition() : TVec2(0, 0);
  return LS50::TPoint{point.x - int(at.x), point.y - int(at.y)};
}
}  // namespace

// ------------------------------------------------------------------ button

THintButton::THintButton(THintSystem* hintSystem, TButterflyIndicator* indicator)
    : mRoot(LS50::TSprite::Create(0, LS50::TTexturePtr())), mHintSystem(hintSystem), mIndicator(indicator) {
  mButton = Picture(0, "gui.hintsystem.b_hint_1.png", kButton, 0);
  mGlow = Picture(1, "gui.hintsystem.glow.png", kGlow, 0);
  mGlow->mSpec.alpha = 0;
  mGlowAnimation = LS50::TAnimatedSprite::Create(2);
  if (auto animation = TResourceManager::Instance()->GetAnimation("gui.hintsystem.glow.xml"))
    mGlowAnimation->SetTexture(animation);
  // Its frames are centred on the sprite's position: at (0, 0) the glow
  // would stand off the button's corner (wrong place), so it stands over
  // the button's middle.
  const LS50::TTexturePtr& button = mButton->GetTexture();
  const TVec2 middle = button ? TVec2(float(button->GetWidth() / 2), float(button->GetHeight() / 2)) : TVec2(75, 75);
  mGlowAnimation->mSpec.matrix.SetPosition(kButton + middle);
  mGlowAnimation->mSpec.flags |= TDrawSpec::kMirrorY;
  mGlowAnimation->SetVisible(false);
  for (const LS50::TSpritePtr& sprite : {mButton, mGlow, LS50::TSpritePtr(mGlowAnimation)}) mRoot->AddChild(sprite, false);
}

THintButton::~THintButton() = default;

void THintButton::Appear(bool ready) {
  bReady = ready;
  bFadingIn = true;
  bFadingOut = false;
  bPulsing = false;
}

void THintButton::Update(float t) {
  float& alpha = mGlow->mSpec.alpha;
  if (bPulsing) {
    if (bRising) {
      alpha += t * mPulseSpeed;
      if (alpha > mUpperLimit) {
        alpha = mUpperLimit;
        bRising = false;
      }
    } else {
      alpha -= t * mPulseSpeed;
      if (alpha < mLowerLimit) {
        alpha = mLowerLimit;
        bRising = true;
      }
    }
  }
  if (bFadingOut) {
    alpha -= t;
    if (alpha < 0) {
      alpha = 0;
      bRising = true;
    }
  }
  if (bFadingIn) {
    alpha += t;
    if (alpha > mUpperLimit) {
      alpha = mUpperLimit;
      mGlowAnimation->SetVisible(true);
      mGlowAnimation->PlayAnimation("main");
      bFadingIn = false;
      bPulsing = true;
    }
  }
  // The animation shows through the light. Mends: after a hint given through
  // the button it kept playing over the dark button, which looked ready.
  mGlowAnimation->mSpec.alpha = alpha;
}

bool THintButton::OnMouseMove(const LS50::TPoint& screen) {
  const LS50::TPoint point = Local(mRoot, screen);
  const bool over = bReady && InButton(point);
  if (bReady) {
    mUpperLimit = over ? 0.9f : 0.7f;
    mLowerLimit = over ? 0.7f : 0.5f;
  }
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) {
    const LS50::str tip = GuiText("gui_hint_text");
    if (over)
      cursor->ShowCursorText(tip, false);
    else
      cursor->HideCursorText(tip);
  }
  return over;
}

void THintButton::GoDark(bool stopAnimation) {
  if (mIndicator) mIndicator->Drain();
  bReady = false;
  bPulsing = false;
  bFadingOut = true;
  bFadingIn = false;
  if (stopAnimation) {
    // Hidden too: a stopped animation left its last glow frame over the
    // dark button (it looked ready).
    mGlowAnimation->StopAnimation();
    mGlowAnimation->SetVisible(false);
  }
}

bool THintButton::OnMouseDown(const LS50::TPoint& screen) {
  if (!bReady) return false;
  if (mIndicator && mIndicator->HandleClick(screen)) {
    GoDark(true);
    return true;
  }
  // Nothing found: the bar stays full and the button ready.
  if (!InButton(Local(mRoot, screen)) || !mHintSystem->UseHint()) return false;
  GoDark(false);
  return true;
}

// --------------------------------------------------------------- indicator

TButterflyIndicator::TButterflyIndicator(THintSystem* hintSystem, THintButton* hintButton)
    : mRoot(LS50::TSprite::Create(0, LS50::TTexturePtr())), mHintSystem(hintSystem), mHintButton(hintButton) {
  mCaption = LS50::TTextSprite::Create(kCaptionWidth, kCaptionHeight, 5, "fonts/trajanpro.mvec", 18,
                                       LS50::TColor(1, 1, 1, 1), 3);
  mCaption->mSpec.matrix.SetPosition(kCaption);
  mCaption->mSpec.blendMode = 0;
  // Only the filled part of the bar's picture shows.
  mFillSprite = Picture(0, "gui.hintsystem.hint_ind.png", kFill, TDrawSpec::kUseSourceRect);
  mPathSprite = Picture(1, "gui.hintsystem.hint_ind_path.png", kPath, 0);
  mPathSprite->mSpec.alpha = 0;
  // Not mirrored (draw flag 2): about its top-left anchor the frame would
  // stand its own height above the bar.
  const LS50::TTexturePtr& bar = mFillSprite->GetTexture();
  mWidth = bar && bar->GetWidth() ? float(bar->GetWidth()) : kBarWidth;
  mHeight = bar && bar->GetHeight() ? float(bar->GetHeight()) : kBarHeight;
  mFillRate = mWidth / (CurrentGameMode() == 0 ? 120.0f : 210.0f);
  mDrainRate = 3.0f * mWidth;
  mFillSprite->mSpec.alpha = 0;
  mFillSprite->mSpec.sourceRect[3] = int(mHeight);
  for (const LS50::TSpritePtr& sprite : {LS50::TSpritePtr(mCaption), mFillSprite, mPathSprite})
    mRoot->AddChild(sprite, false);
  RefreshTextures();
  mRefreshTask.reset(new TRefreshRegistration(this));
}

TButterflyIndicator::~TButterflyIndicator() = default;

void TButterflyIndicator::RefreshTextures() { mCaption->SetText(GuiText("HINT_text")); }

void TButterflyIndicator::Update(float t) {
  if (bFilling) {
    mFill += t * mFillRate;
    mFillAlpha = std::min(1.0f, mFillAlpha + t * mFillRate / mWidth);
    bDirty = true;
    if (mFill >= mWidth) {
      mFill = mWidth;
      bFilling = false;
      bFull = true;
      if (mHintButton) mHintButton->Appear(true);
      bGlowing = true;
    }
  }
  if (bDraining) {
    mFill -= t * mDrainRate;
    mFillAlpha = std::max(0.0f, mFillAlpha - t * mDrainRate / mWidth);
    bDirty = true;
    bGlowing = false;
    if (mFill <= 0) {
      mFill = 0;
      bDraining = false;
      bFull = false;
      bFilling = true;
    }
  }
  if (bDirty) {
    mFillSprite->mSpec.sourceRect[0] = mFillSprite->mSpec.sourceRect[1] = 0;
    mFillSprite->mSpec.sourceRect[2] = int(mFill);
    mFillSprite->mSpec.sourceRect[3] = int(mHeight);
    mFillSprite->mSpec.alpha = mFillAlpha;
    bDirty = false;
  }
  float& glow = mPathSprite->mSpec.alpha;
  if (!bGlowing) {
    glow = std::max(0.0f, glow - t * mGlowFadeOutSpeed);
    return;
  }
  glow += t * mGlowSpeed;
  if (mGlowSpeed > 0 && glow >= mGlowUpperLimit) {
    glow = mGlowUpperLimit;
    mGlowSpeed = -mGlowSpeed;
  } else if (mGlowSpeed < 0 && glow <= mGlowLowerLimit) {
    glow = mGlowLowerLimit;
    mGlowSpeed = -mGlowSpeed;
  }
}

void TButterflyIndicator::Drain() {
  bDraining = true;
  bFilling = false;
  bFull = false;
}

LS50::TRect TButterflyIndicator::GetBarRect() const {
  const LS50::TPoint at = Local(mRoot, LS50::TPoint{0, 0});
  const TVec2 fill = mFillSprite->mSpec.matrix.GetPosition();
  const int left = int(fill.x) - at.x, top = int(fill.y) - at.y;
  return LS50::TRect(left, top, left + int(mWidth), top + int(mHeight));
}

// A text sprite has no picture to test against: its box is tested.
bool TButterflyIndicator::OnCaption(const LS50::TPoint& p) const {
  const TVec2 at = mCaption->mSpec.matrix.GetPosition();
  const int left = int(at.x) - kCaptionWidth / 2, top = int(at.y) - kCaptionHeight / 2;
  return p.x >= left && p.x < left + kCaptionWidth && p.y >= top && p.y < top + kCaptionHeight;
}

// The fill sprite's rectangle: its shown part, from its top-left corner.
bool TButterflyIndicator::OnFill(const LS50::TPoint& p) const {
  const TVec2 at = mFillSprite->mSpec.matrix.GetPosition();
  const int* rect = mFillSprite->mSpec.sourceRect;
  return p.x >= int(at.x) && p.x < int(at.x) + rect[2] - rect[0] && p.y >= int(at.y) &&
         p.y < int(at.y) + rect[3] - rect[1];
}

bool TButterflyIndicator::HandleClick(const LS50::TPoint& screen) {
  const LS50::TPoint point = Local(mRoot, screen);
  if (OnCaption(point) && mHintSystem->UseHint()) return true;
  return OnFill(point) && mHintSystem->UseHint();
}
