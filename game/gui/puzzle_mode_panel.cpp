#include "gui/puzzle_mode_panel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/script_messages.h"
#include "widgets/overlay_cursor.h"
#include "gui/gui.h"
#include "media/sound_system.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "media/resource_manager.h"
#include "gui/puzzle_buttons.h"
#include "gui/puzzle_help_db.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/text_sprite.h"

LS50::TColor ParseHelpColour(const LS50::str& text) {
  float c[3] = {1, 1, 1};
  const char* p = text.c_str();
  for (int i = 0; i < 3 && *p; ++i) {
    const char* semi = std::strchr(p, ';');
    if (!semi) break;
    const int v = std::atoi(p);
    c[i] = float(std::min(255, std::max(0, v))) / 255.0f;
    p = semi + 1;
  }
  return LS50::TColor(c[0], c[1], c[2], 1);
}

const LS50::TVec3 TPuzzleModePanel::kCardShown(103, 319, 1);
const LS50::TVec3 TPuzzleModePanel::kCardHidden(-147, 319, 1);

namespace {

// The card's parts by resource key, layer, offset from the card's pivot
// and start alpha.
const struct {
  const char* key;
  int layer;
  float x, y;
  float alpha;
} kParts[] = {{"puzzle_sign.tex", 1, -53, -68, 1},   {"puzzle_skull.tex", 2, -54, -68, 0},
              {"puzzle_txt.tex", 3, -63, -87, 1},    {"puzzle_txt_glow.tex", 4, -78, -103, 0},
              {"puzzle_eye1.tex", 5, -19, -30, 0},   {"puzzle_eye2.tex", 6, -40, -30, 0}};

float Smooth(float t) { return t * t * (3 - 2 * t); }

LS50::TDrawSpec Plain() { return LS50::TDrawSpec(LS50::TVec2(0, 0), 1, 1, 0); }

}  // namespace

TPuzzleModePanel::TPuzzleModePanel(TGui* gui) : mGui(gui) {
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mHelpLayer = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mHelpLayer->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mHelpLayer->mSpec.alpha = 0;
  BuildCard();
}

void TPuzzleModePanel::BuildCard() {
  TResourceManager* resources = TResourceManager::Instance();
  mCard = LS50::TSprite::Create(0, resources->GetTexture("puzzle_card.tex"));
  mCard->mSpec.centre = LS50::TVec2(88, 128);
  mCard->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  for (int i = 0; i < kCardParts; ++i) {
    // Anchored at the card's pivot, so that they turn about it.
    LS50::TSpritePtr part = LS50::TSprite::Create(kParts[i].layer, resources->GetTexture(kParts[i].key));
    part->mSpec.centre = LS50::TVec2(-kParts[i].x, -kParts[i].y);
    part->mSpec.flags = LS50::TDrawSpec::kUseCentre;
    part->mSpec.alpha = kParts[i].alpha;
    mCard->AddChild(part, false);
    mCardParts[i] = part;
  }
  PlaceCard();
}

TPuzzleModePanel::~TPuzzleModePanel() {
  if (mPuzzleFrame) mPuzzleFrame->ForgetHintSystem();
  LeavePuzzleMode();
}


void TPuzzleModePanel::EnterPuzzleMode(TPuzzleModeFrame* frame, TPuzzleModeHost* host) {
  // A second entry without a leave would keep the first skip button's sprites in the tree.
  LeavePuzzleMode();
  // The relaxed game (mode 0) recharges the skip in 120 s, the others in 210 s.
  const float recharge = CurrentGameMode() == 0 ? 120.0f : 210.0f;
  mLargeSkipButton.reset(new TPuzzle_Skip_Button_Large(33, 23, bSkipEnabled, recharge));
  for (const auto& sprite : mLargeSkipButton->mStateSprites) mRoot->AddChild(sprite, false);
  for (const LS50::TSpritePtr& s :
       {mLargeSkipButton->mIndicator, LS50::TSpritePtr(mLargeSkipButton->mGlow), LS50::TSpritePtr(mLargeSkipButton->mGlowAnimation), mLargeSkipButton->mPath,
        LS50::TSpritePtr(mLargeSkipButton->mCaption), LS50::TSpritePtr(mLargeSkipButton->mSecondCaption)})
    mRoot->AddChild(s, false);
  mLargeSkipButton->mSpriteTreeMode = true;
  SetSkipAlpha(0);
  bPuzzleMode = true;
  mPuzzleHost = host;
  mPuzzleFrame = frame;
  // The frame's own skip button steps aside for the display's large one.
  if (frame) frame->MoveSkipButton(150, 100);
  bSkipFadeIn = true;
  bSkipFadeOut = false;
  if (TChapter* chapter = host ? host->GetChapter() : nullptr)
    if (TScene* scene = chapter->GetCurrentScene()) scene->SetClickZoneActive("puzzle_close_clickzone", true);
  if (mGui) mGui->SetCloseButtonVisible(true);
  bCardSlideIn = true;
  bCardSlideOut = false;
  mCardSlideTime = 0;
  mCardAngle = -0.25f;
}

void TPuzzleModePanel::BeginLeavePuzzleMode() {
  if (!bPuzzleMode) return;  // outside puzzle mode there is no skip button to fade (null pointer)
  mLargeSkipButton->HideTip();
  bSkipFadeOut = true;
  bHelpHiding = true;
  if (mGui) mGui->SetCloseButtonVisible(false);
}

void TPuzzleModePanel::LeavePuzzleMode() {
  if (!bPuzzleMode) return;  // the skip button is gone already (null pointer)
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) {
    cursor->SetCursor("cur_normal", false, false);
    if (bOverCard) cursor->HideCursorText(PuzzleString("gui_puzzle_text"));
  }
  bOverCard = false;
  mLargeSkipButton->HideTip();
  for (const auto& sprite : mLargeSkipButton->mStateSprites) mRoot->RemoveChild(sprite);
  for (const LS50::TSpritePtr& s :
       {mLargeSkipButton->mIndicator, LS50::TSpritePtr(mLargeSkipButton->mGlow), LS50::TSpritePtr(mLargeSkipButton->mGlowAnimation), mLargeSkipButton->mPath,
        LS50::TSpritePtr(mLargeSkipButton->mCaption), LS50::TSpritePtr(mLargeSkipButton->mSecondCaption)})
    mRoot->RemoveChild(s);
  mLargeSkipButton.reset();
  bPuzzleMode = false;
  // A help page still fading when the puzzle closed would come back over the next puzzle.
  bSkipFadeIn = bSkipFadeOut = bSkipFadeStarted = bHelpShowing = bHelpHiding = false;
  mHelpAlpha = 0;
  mHelpLayer->mSpec.alpha = 0;
  // With its fade cut short the card would keep pulsing, and refuse the next puzzle's help.
  bGlowPulse = false;
  mCardState = 0;
  mSway = 0;
  mCardScale = 1;
  SetGlowAlpha(0);
  SwayParts();
  mPuzzleHost = nullptr;  // the host may go before the next entry
  if (mGui) mGui->SetCloseButtonVisible(false);
}

void TPuzzleModePanel::SetSkipEnabled(bool enabled) {
  bSkipEnabled = enabled;
  if (mLargeSkipButton) mLargeSkipButton->SetEnabled(enabled);
}

void TPuzzleModePanel::SetPuzzleHelp(const LS50::str& name) {
  mHelpLayer->RemoveChildren();
  bHelpAvailable = false;
  mHelpTexts.clear();
  if (name.ByteLength() == 0) return;
  // A name without a record gives no help, so the card says there is none.
  const sHelp* help = TPuzzleHelpDB::Instance()->Find(name);
  if (!help) return;
  bHelpAvailable = true;
  mHelpTexts = help->texts;
  int layer = 1;
  TResourceManager* resources = TResourceManager::Instance();
  for (const sHelpImage& image : help->images) {
    LS50::TSpritePtr sprite = LS50::TSprite::Create(layer++, resources->GetTexture(image.name));
    sprite->mSpec.matrix.SetPosition(LS50::TVec2(image.x, image.y));
    sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
    mHelpLayer->AddChild(sprite, false);
  }
  for (const sHelpText& text : help->texts) {
    const LS50::str font = text.font.ByteLength() ? "fonts/" + text.font + ".mvec" : LS50::str("fonts/arial.mvec");
    auto sprite = LS50::TTextSprite::Create(text.width ? text.width : 512, text.height ? text.height : 384, 5, font,
                                            text.size ? text.size : 24, ParseHelpColour(text.color), layer++);
    sprite->SetText(PuzzleString(text.name));
    sprite->mSpec.matrix.SetPosition(LS50::TVec2(text.x, text.y));
    sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
    mHelpLayer->AddChild(sprite, false);
  }
}

bool TPuzzleModePanel::SetPuzzleFrame(TPuzzleModeFrame* frame) {
  mPuzzleFrame = frame;
  return true;
}

void TPuzzleModePanel::SetHintSystemActive(bool on) {
  if (mGui) mGui->SetHintSystemActive(on);
}

void TPuzzleModePanel::SetRoomButtonsActive(bool on) {
  if (mGui) mGui->SetRoomButtonsActive(on);
}

void TPuzzleModePanel::NoteHide() {
  if (mGui) mGui->NoteHide();
}

void TPuzzleModePanel::SetSkipAlpha(float alpha) {
  mSkipAlpha = alpha;
  if (mLargeSkipButton) mLargeSkipButton->SetAlpha(alpha, true, true, true);
}

void TPuzzleModePanel::PlaceCard() {
  LS50::TMat3 matrix = LS50::RotationMatrix(mCardAngle);
  matrix(0, 0) = matrix(1, 1) = mCardScale;
  matrix.row[2] = mCardPos;
  mCard->mSpec.matrix = matrix;
}

void TPuzzleModePanel::SwayParts() {
  for (int part : {kSign, kSkull, kEye1, kEye2}) {
    LS50::TMat3 matrix = LS50::RotationMatrix(mSway);
    matrix.row[2] = LS50::TVec3(0, 0, 1);
    mCardParts[part]->mSpec.matrix = matrix;
  }
}

void TPuzzleModePanel::SetGlowAlpha(float alpha) {
  mGlowAlpha = alpha;
  for (int part : {kCaptionGlow, kEye1, kEye2}) mCardParts[part]->mSpec.alpha = alpha;
}

// The wiggle that brings the help page up, and its fading out.
void TPuzzleModePanel::StepHelp(float dt) {
  if (bHelpShowing && bHelpAvailable) {
    if (mCardState == 0) {
      mCardAngle += dt;
      mCardScale -= 0.2f * dt;
      if (mCardAngle > 0.1f) {
        mCardAngle = 0.1f;
        mCardState = 1;
      }
    }
    if (mCardState == 1) {
      mCardAngle -= dt;
      mCardScale -= 0.2f * dt;
      if (mCardAngle < 0) {
        mCardAngle = 0;
        mCardState = 2;
      }
    }
    if (mCardState == 2) {
      mHelpAlpha += 2 * dt;
      if (mHelpAlpha > 1) {
        mHelpAlpha = 1;
        mCardState = 3;
        bHelpShowing = false;
      }
    }
    mHelpLayer->mSpec.alpha = mHelpAlpha;
    SetGlowAlpha(mGlowAlpha);
    PlaceCard();
  }
  if (bHelpHiding && bHelpAvailable) {
    mCardState = 0;
    mHelpAlpha -= dt;
    if (mHelpAlpha < 0) {
      mHelpAlpha = 0;
      mCardAngle = 0;
      bHelpHiding = bGlowPulse = false;
    }
    SetGlowAlpha(std::max(0.0f, mGlowAlpha - dt));
    mCardScale = std::min(1.0f, mCardScale + dt);
    mSway = 0;
    mHelpLayer->mSpec.alpha = mHelpAlpha;
    PlaceCard();
    SwayParts();
  }
}

// While the help page is up the caption glows and sign, skull and eyes
// sway, back and forth.
void TPuzzleModePanel::StepPulse(float dt) {
  if (!bGlowPulse || !bHelpAvailable || mCardState <= 1) return;
  if (!bPulsePhase) {
    if (mCardState == 3) mCardState = 4;
    mGlowAlpha = std::min(1.0f, mGlowAlpha + dt);
    mSway -= 0.5f * dt;
    if (mSway < -0.05f) {
      mSway = -0.05f;
      bPulsePhase = true;
    }
  }
  if (bPulsePhase) {
    mGlowAlpha = std::max(0.5f, mGlowAlpha - dt);
    mSway += 0.5f * dt;
    if (mSway > 0.05f) {
      mSway = 0.05f;
      bPulsePhase = false;
    }
  }
  SwayParts();
  SetGlowAlpha(mGlowAlpha);
}

bool TPuzzleModePanel::StepSlide(float dt, const LS50::TVec3& from, const LS50::TVec3& to) {
  mCardSlideTime += dt;
  mCardAngle += 0.75f * dt;
  if (mCardSlideTime < kSlideTime) {
    mCardPos = from + (to - from) * Smooth(mCardSlideTime / kSlideTime);
    return false;
  }
  mCardSlideTime = 0;
  mCardPos = to;
  return true;
}

void TPuzzleModePanel::StepCardSlides(float dt) {
  if (bCardSlideOut) {
    if (StepSlide(dt, kCardShown, kCardHidden)) {
      mCardAngle = 0.25f;
      bCardSlideOut = false;
      mSkullAlpha = 0;
      mCardParts[kSkull]->mSpec.alpha = 0;
    }
    PlaceCard();
  }
  if (bCardSlideIn) {
    if (StepSlide(dt, kCardHidden, kCardShown)) {
      mCardAngle = 0;
      bCardSlideIn = false;
      bSkullFadeIn = true;
    }
    PlaceCard();
  }
  if (bSkullFadeIn) {
    mSkullAlpha += dt;
    if (mSkullAlpha >= 1) {
      mSkullAlpha = 1;
      bSkullFadeIn = false;
    }
    mCardParts[kSkull]->mSpec.alpha = mSkullAlpha;
  }
}

void TPuzzleModePanel::TickPuzzleMode(float dt) {
  if (bPuzzleMode) {
    mLargeSkipButton->Update(dt);
    StepHelp(dt);
    StepPulse(dt);
    if (bSkipFadeIn) {
      bSkipFadeOut = false;
      SetSkipAlpha(std::min(1.0f, mSkipAlpha + 2 * dt));
      if (mSkipAlpha >= 1) bSkipFadeIn = false;
    }
    if (bSkipFadeOut) {
      if (!bSkipFadeStarted) {
        mCardSlideTime = 0;
        mCardAngle = 0;
        bCardSlideIn = false;
        bCardSlideOut = true;
      }
      bSkipFadeStarted = true;
      bSkipFadeIn = false;
      const float alpha = mSkipAlpha - 3 * dt;
      if (alpha < 0) {
        mSkipAlpha = 0;
        bSkipFadeOut = false;
        if (mGui) mGui->NoteShow();
        LeavePuzzleMode();
      } else {
        SetSkipAlpha(alpha);
      }
    }
  }
  // The card slides away after puzzle mode has ended, too.
  StepCardSlides(dt);
}

void TPuzzleModePanel::DrawHelpLayer() {
  if (bPuzzleMode) mHelpLayer->Draw(Plain(), -1);
}

void TPuzzleModePanel::DrawControls() {
  if (!bPuzzleMode) return;
  mLargeSkipButton->Draw();
  mRoot->Draw(Plain(), -1);
  mCard->Draw(Plain(), -1);
}

bool TPuzzleModePanel::HitsCard(LS50::TPoint p) const { return mCard->HitTest(p, Plain(), 10, 0); }

bool TPuzzleModePanel::HitsControl(LS50::TPoint p) const {
  if (!bPuzzleMode || bSkipFadeOut) return false;
  return mHelpAlpha > 0 || HitsCard(p) || mLargeSkipButton->HitTest(p) ||
         (mGui && mGui->GetCloseButton() && mGui->GetCloseButton()->HitTest(p));
}

bool TPuzzleModePanel::OnPuzzleMouseDown(LS50::TPoint p) {
  // Leaving: a skip now would mark a puzzle the player closed as solved, a
  // second close would act on a puzzle already closing.
  if (!bPuzzleMode || bSkipFadeOut) return false;
  if (HitsCard(p)) {
    if (!bHelpAvailable) {
      PostOverlayMessage("puzzle_no_item", 6.0);
    } else if (!bHelpHiding && !bGlowPulse) {
      bHelpShowing = bGlowPulse = true;
      if (TSoundSystem* sounds = TSoundSystem::Instance()) sounds->PlaySound("puzzle_hint", false);
    }
    return true;
  }
  // Any click hides a shown page, not only one on it: a page left up when the puzzle
  // closes keeps the card pulsing, and the next puzzle's help would never open.
  if (mHelpAlpha > 0) {
    if (!bHelpShowing) bHelpHiding = true;
    return true;
  }
  if (mGui && mGui->CloseButtonMouseDown(p)) {
    OverlayCursor* cursor = OverlayCursor::GetExisting();
    if (!(cursor && cursor->IsItemInHand()) && mPuzzleHost) {
      if (mPuzzleFrame) mPuzzleFrame->SetActive(false);
      mPuzzleHost->Close();
    }
    return true;
  }
  const int skip = mLargeSkipButton->OnMouseDown(p);
  if ((skip == 1 || skip == 2) && mPuzzleFrame) mPuzzleFrame->SetActive(false);
  if (skip == 1 && mPuzzleHost) {
    mPuzzleHost->SetSkipped(true);
    mPuzzleHost->Skip();
  }
  // A skip refused for a missing item would fail without a word (a button
  // still charging shows its charge already).
  if (skip == 2 && !bSkipEnabled) PostOverlayMessage(mPuzzleFrame ? mPuzzleFrame->GetSkipRefusal() : "puzzle_skip_refused", 6.0);
  if (skip == 1 || skip == 2) return true;
  if (mPuzzleFrame) mPuzzleFrame->SetActive(false);
  return false;
}

bool TPuzzleModePanel::OnPuzzleMouseUp(LS50::TPoint p) {
  if (!bPuzzleMode) return false;
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  if (cursor && cursor->IsItemInHand()) return false;
  // The display gives its close button the release itself.
  mLargeSkipButton->TMyButton::OnMouseUp(p);
  return false;
}

bool TPuzzleModePanel::OnPuzzleMouseMove(LS50::TPoint p) {
  if (!bPuzzleMode) return false;
  // Fading out, the skip button would bring its hover text back for good.
  if (!bSkipFadeOut) mLargeSkipButton->OnMouseMove(p);
  const bool over = !bSkipFadeOut && HitsCard(p);
  if (over != bOverCard) {
    if (OverlayCursor* cursor = OverlayCursor::GetExisting()) {
      const LS50::str tip = PuzzleString("gui_puzzle_text");
      over ? cursor->ShowCursorText(tip, false) : cursor->HideCursorText(tip);
    }
    bOverCard = over;
  }
  return false;
}
