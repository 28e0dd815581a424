#include "app/mainmenu_loading.h"

#include "widgets/loading_card_art.h"
#include "app/splash_window.h"
#include "widgets/studio_logo.h"
#include "core/base/time_source.h"
#include "core/files/file.h"
#include "core/files/string_table.h"
#include "core/services/platform.h"
#include "ui/text_sprite.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

TMainMenuLoading::TMainMenuLoading() {
  SetName("mmloading");
  SetSize(1024, 768);
}

TMainMenuLoading* TMainMenuLoading::Show() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (!manager) return nullptr;
  LS50::TModalWindow* modal = new LS50::TModalWindow;
  modal->SetName("MMLoading");
  TMainMenuLoading* screen = new TMainMenuLoading;
  modal->AddChild(screen, false);
  manager->PushModal(modal);
  screen->Build();
  return screen;
}

void TMainMenuLoading::Build() {
  SetTimer(13, 1);
  // A picture the assets do not have is drawn as text from the string table
  // (a negative size: centred on the position): the demo ships no pictures of
  // words, its every text on screen comes from the string table.
  auto make = [this](const char* texture, int layer, float x, float y, float alpha, const LS50::str& text = "",
                     int size = 0) {
    LS50::TSpritePtr sprite = HasPicture(texture) || size == 0
                                  ? LS50::TSprite::Create(layer, LS50::TTexture::Get(texture))
                                  : CaptionSprite(text, size < 0 ? -size : size, layer, 400, 48, size < 0);
    PlaceTopLeft(sprite, x, y, alpha);
    if (mBackground) mBackground->AddChild(sprite, false);
    return sprite;
  };
  mBackground = make("images/loading/bg", 0, 0, 0, 1);
  mTitle = make("images/loading/title", 0, 183, 13, 1);
  if (!HasPicture("images/loading/title_text")) {
    // The game's title on the plate.
    LS50::TSpritePtr title = CaptionSprite(StringText("app_title"), 34, 1, 660, 120, true);
    PlaceTopLeft(title, 330, 60, 1);
    mTitle->AddChild(title, false);
  }
  // The picture goes at its top-left corner; the caption that stands in for a
  // missing one is centred on the middle of that picture's place.
  mPrompt = HasPicture("images/loading/click")
                ? make("images/loading/click", 1, 366, 694, 0)
                : make("images/loading/click", 1, 512, 714, 0, StringText("click_to_continue_text"), -28);
  static const struct {
    const char* texture;
    float x, y;
  } kLetters[7] = {{"images/loading/l", 380, 679}, {"images/loading/o", 413, 678}, {"images/loading/a", 450, 679},
                   {"images/loading/d", 489, 679}, {"images/loading/i", 529, 679}, {"images/loading/n", 550, 679},
                   {"images/loading/g", 591, 678}};
  const LS50::str word = StringText("loading_text");
  for (int i = 0; i < 7; ++i) {
    const LS50::str letter = i < word.Length() ? LS50::str(word.GetChar(i)) : LS50::str();
    mLetters[i] = make(kLetters[i].texture, 0, kLetters[i].x, kLetters[i].y, 0, letter, 40);
  }
  mCover = make("images/bgs/blackbg", 1, 0, 0, 1);
  mCoverAlpha = 1;
  mLastTime = 0;
  mState = kClearing;
  mDone = false;
}

void TMainMenuLoading::Close() {
  // Mends: the quit path and the card's own end both closing popped a
  // second layer and resumed the main script twice.
  if (mClosed) return;
  mClosed = true;
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TModalWindow* modal = GetParentModal()) {
    if (manager) manager->DoPopModal(modal->GetHexId());
  }
  ResumeMainWindowScript();
}

void TMainMenuLoading::StepLetters(unsigned t) {
  for (int i = 0; i < 7; ++i) {
    const unsigned start = 1000u * i;
    // The first letter's fade starts at 0 itself; the others one past.
    if ((i == 0 || t > start) && t < start + 1000) mLetters[i]->mSpec.alpha = (t - start) / 1000.0f;
    else if (i < 6 && t >= start + 1000 && t < 7000) mLetters[i]->mSpec.alpha = 1;
  }
  if (t > 7000 && t < 8000) {
    for (const LS50::TSpritePtr& letter : mLetters) letter->mSpec.alpha = (8000 - t) / 1000.0f;
    mPrompt->mSpec.alpha = (t - 7000) / 1000.0f;
  } else if (t > 8000) {
    for (const LS50::TSpritePtr& letter : mLetters) letter->mSpec.alpha = 0;
    mPrompt->mSpec.alpha = 1;
    mDone = true;
  }
}

bool TMainMenuLoading::OnTimer() {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  // The engine timer, so a virtual clock drives the card like every other task.
  const unsigned now = LS50::GetEngineTimer();
  if (mLastTime == 0) mLastTime = now;
  const float dt = (now - mLastTime) * 0.001f;
  mLastTime = now;
  if (mState == kClearing) {
    mCoverAlpha -= dt;
    if (mCoverAlpha < 0) {
      mCoverAlpha = 0;
      mState = kLetters;
      mStartTime = now;
    }
    mCover->mSpec.alpha = mCoverAlpha;
  } else if (mState == kDarkening) {
    mCoverAlpha += dt;
    if (mCoverAlpha > 1) {
      mCoverAlpha = 1;
      mState = kClosed;
      Close();
    }
    mCover->mSpec.alpha = mCoverAlpha;
  }
  if (mState == kLetters || mState == kClosed) StepLetters(now - mStartTime);
  return true;
}

bool TMainMenuLoading::OnMouseDown(LS50::TPoint) {
  // Mends: a press after the card had closed started the darkening again
  // and closed it a second time (the layer popped twice).
  if (mDone && mState == kLetters) mState = kDarkening;
  return false;
}

void TMainMenuLoading::Draw() {
  LS50::T2dScopeIfNeeded scope;  // the window tree draws in 2D already
  if (mBackground) mBackground->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
