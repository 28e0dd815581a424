/*
 * Moves the credits by one value: Update turns mProgress, running from 0 to 1, into the height of
 * the text and hangs the logo on it, and Draw then paints both beneath the covers. A click or the
 * end of a single roll calls CloseMe, and FinishClose takes the window down in one of two ways,
 * chosen by bFromComics.
 */
#include "extras/credits_window.h"

#include "widgets/overlay_cursor.h"
#include "core/base/clock.h"
#include "media/resource_manager.h"
#include "render/renderer.h"
#include "render/texture.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace {
const int kTextWidth = 1024, kTextHeight = 1500;
// The top of the text travels from y 768 up to 768 - 1900 = -1132, so a text must be shorter than
// 1132 for the roll-once test in Update to pass before mProgress wraps.
const float kScrollDistance = kTextHeight + 400;
}  // namespace

TCredits::TCredits(bool fromComics)
    : TExtrasScreen("ChangeCreditsAlpha"), bFromComics(fromComics), bRollOnce(fromComics) {
  mTitle = MakeExtrasSprite("credits.title_bg", 0, 0, 0);
  mTitle->AddChild(MakeExtrasSprite("credits.glow", 1, 0, 0), false);
  mCover = MakeExtrasSprite("", 0, 0, 0);
  mCover->AddChild(MakeExtrasSprite("credits.cover_top", 0, 0, 0), false);
  mCover->AddChild(MakeExtrasSprite("credits.cover_bottom", 0, 0, 690), false);
  mCover->AddChild(MakeExtrasSprite("credits.ray1_add", 3, 280, 0), false);
  mCover->AddChild(MakeExtrasSprite("credits.ray2_add", 3, 157, 0), false);
  mLogo = MakeExtrasSprite("vnt_logo", 0, 512, -200);
  if (const LS50::TTexturePtr& logo = mLogo->GetTexture()) mLogo->mSpec.centre = LS50::TVec2(logo->GetWidth() / 2.0f, 0);
  if (fromComics) {
    mAlpha = 0;
    bFading = false;
  }
  SetAlpha(mAlpha);
  mText = LS50::TTextGraphic::Create(ExtrasString("CREDITS_TEXT"), kTextWidth, kTextHeight, 1,
                                     "fonts/trajanpro.mvec", 18, LS50::TColor(1, 1, 1, 1));
  // The credits cover the whole screen: no tooltip of what was under the
  // pointer stays over them.
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->HideAnyCursorText();
}

TCredits::~TCredits() {
  delete mText;
  // Runs inside the destructor with the text already freed, so the callback must not use the
  // window.
  if (mOnGone) mOnGone();
}

void TCredits::InitStandalone() {
  SetSize(1024, 768);
  SetTimer(13, 1);
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  mLastTime = clock ? uint32_t(clock->GetTime()) : 0;
}

void TCredits::Init(LS50::TWindowStyle& style) {
  TExtrasScreen::Init(style);
  // Replaces the constructor's value, which therefore lasts only in a window that never goes
  // through Init.
  bRollOnce = style.GetInt("once", 0) != 0;
}

void TCredits::Update(float dt) {
  mProgress += dt * 0.015f;
  if (mProgress > 1) mProgress = 0;
  mTextPos.y = 768 - kScrollDistance * mProgress;
  mLogo->mSpec.matrix.SetPosition(LS50::TVec2(512, mTextPos.y + 15));
  // The game's end goes on once its credits have rolled: the screen left
  // empty by the last line waited for a click, then rolled them again.
  if (bRollOnce && mTextPos.y + mText->GetTotalHeight() < 0) {
    // Cleared first, so that later updates do not call CloseMe again.
    bRollOnce = false;
    CloseMe();
  }
}

void TCredits::FinishClose() {
  if (!bFromComics) {
    TExtrasScreen::FinishClose();
    return;
  }
  // Detached before it is destroyed, so that the parent does not keep a dead child.
  if (LS50::TWindow* parent = GetParent()) parent->RemoveChild(this);
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->SafeDestroyWindow(this);
}

bool TCredits::OnMouseDown(LS50::TPoint) {
  CloseMe();
  return true;
}

void TCredits::Draw() {
  TExtras2dScope scope;
  DrawExtrasTree(mTitle);
  DrawExtrasTree(mLogo);
  mText->SetSize(kTextWidth, kTextHeight);
  mText->Draw(mTextPos, kTextHeight, 1, 1, LS50::TTexturePtr());
  DrawExtrasTree(mCover);
}

