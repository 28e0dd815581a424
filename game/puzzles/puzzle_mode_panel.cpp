/*
 * Builds, fades and tears down the controls shown around an open puzzle. EnterPuzzleMode creates
 * the skip, close and card buttons and hangs their sprites under mRoot; TickPuzzleMode then moves
 * the alphas and calls LeavePuzzleMode once the fade-out has run its course. The buttons exist as
 * long as bPuzzleMode is true, so code that uses them tests that flag or the pointer first. The
 * help layer belongs to the panel itself, so SetPuzzleHelp can fill it outside puzzle mode too.
 */
#include "puzzles/puzzle_mode_panel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "app/overlay_cursor.h"
#include "gui/gui.h"
#include "play/resource_manager.h"
#include "puzzles/puzzle_buttons.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_help_db.h"
#include "puzzles/puzzle_host.h"
#include "puzzles/puzzle_kit.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"
#include "ui/text_sprite.h"

// Reads up to three numbers, each of which counts only when a semicolon follows it. "255;128;0;"
// gives 1, about 0.5 and 0, while "0;128" gives 0 and leaves the other two at 1.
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

TPuzzleModePanel::TPuzzleModePanel(TGui* gui) : mGui(gui) {
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mHelpLayer = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mHelpLayer->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mHelpLayer->mSpec.alpha = 0;
  mRoot->AddChild(mHelpLayer, false);
}

// LeavePuzzleMode does not clear mFrame, so a frame can still be registered here after the mode
// has ended. A frame that is destroyed earlier has to be taken back through SetPuzzleFrame first.
TPuzzleModePanel::~TPuzzleModePanel() {
  if (mFrame) mFrame->ForgetHintSystem();
  LeavePuzzleMode();
}

void TPuzzleModePanel::EnterPuzzleMode(TPuzzle_Frame* frame, TPuzzle_base* host) {
  // Entering twice must not leave the old buttons' sprites under mRoot, so a running mode is ended
  // before the pointers are replaced.
  LeavePuzzleMode();
  mSkip.reset(new TPuzzle_Skip_Button_Large(33, 23, bSkipEnabled, 120.0f));
  mClose.reset(new TPuzzle_Button(kCloseX, kCloseY, "b_close_0", "b_close_1", "empty_text", "", LS50::TVec2(0, 0)));
  mCard.reset(new TPuzzle_Button(kCardX, kCardY, "puzzle_card.tex", "puzzle_card.tex", "puzzle_help_caption", "white",
                                 LS50::TVec2(-20, 150)));
  // The sprites added by these two loops are taken off again by the same two lists in
  // LeavePuzzleMode; a sprite added to one place needs its counterpart in the other.
  for (TMyButton* button : {static_cast<TMyButton*>(mSkip.get()), static_cast<TMyButton*>(mClose.get()),
                            static_cast<TMyButton*>(mCard.get())})
    for (const auto& sprite : button->mStateSprites) mRoot->AddChild(sprite, false);
  for (const LS50::TSpritePtr& s :
       {mSkip->mIndicator, LS50::TSpritePtr(mSkip->mGlow), LS50::TSpritePtr(mSkip->mGlowAnimation), mSkip->mPath,
        LS50::TSpritePtr(mSkip->mCaption), LS50::TSpritePtr(mSkip->mSecondCaption)})
    mRoot->AddChild(s, false);
  mSkip->mSpriteTreeMode = mClose->mSpriteTreeMode = mCard->mSpriteTreeMode = true;
  SetSkipAlpha(0);
  bPuzzleMode = true;
  mHost = host;
  mFrame = frame;
  bSkipFadeIn = true;
  bSkipFadeOut = false;
}

// Only starts the fade. The buttons stay alive until TickPuzzleMode finishes it, and meanwhile
// HitsControl and OnPuzzleMouseDown refuse the pointer.
void TPuzzleModePanel::BeginLeavePuzzleMode() {
  if (!bPuzzleMode) return;
  mSkip->HideTip();
  bSkipFadeOut = true;
  bHelpHiding = true;
}

void TPuzzleModePanel::LeavePuzzleMode() {
  if (!bPuzzleMode) return;
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->SetCursor("cur_normal", false, false);
  mSkip->HideTip();
  for (TMyButton* button : {static_cast<TMyButton*>(mSkip.get()), static_cast<TMyButton*>(mClose.get()),
                            static_cast<TMyButton*>(mCard.get())})
    for (const auto& sprite : button->mStateSprites) mRoot->RemoveChild(sprite);
  for (const LS50::TSpritePtr& s :
       {mSkip->mIndicator, LS50::TSpritePtr(mSkip->mGlow), LS50::TSpritePtr(mSkip->mGlowAnimation), mSkip->mPath,
        LS50::TSpritePtr(mSkip->mCaption), LS50::TSpritePtr(mSkip->mSecondCaption)})
    mRoot->RemoveChild(s);
  // The sprites must be off mRoot by now, because the lists above reach them through these
  // buttons.
  mSkip.reset();
  mClose.reset();
  mCard.reset();
  bPuzzleMode = false;
  // Only the fade state is reset: the help sprites, bHelpAvailable and mFrame keep their values
  // until they are set anew.
  bSkipFadeIn = bSkipFadeOut = bHelpShowing = bHelpHiding = false;
  mHelpAlpha = 0;
  mHelpLayer->mSpec.alpha = 0;
  mHost = nullptr;
}

// The flag is kept even without a button, since EnterPuzzleMode passes it to the next skip button
// it builds.
void TPuzzleModePanel::SetSkipEnabled(bool enabled) {
  bSkipEnabled = enabled;
  if (mSkip) mSkip->SetEnabled(enabled);
}

void TPuzzleModePanel::SetPuzzleHelp(const LS50::str& name) {
  // The old page goes first, so an empty or unknown name ends with an empty layer and
  // bHelpAvailable false.
  mHelpLayer->RemoveChildren();
  bHelpAvailable = false;
  if (name.ByteLength() == 0) return;
  // A name without a record gives no help, so the card says there is none.
  const sHelp* help = TPuzzleHelpDB::Instance()->Find(name);
  if (!help) return;
  bHelpAvailable = true;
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
    // A zero width, height or size in the record means the default of 512, 384 or 24. Layer
    // numbers go on from where the images stopped.
    auto sprite = LS50::TTextSprite::Create(text.width ? text.width : 512, text.height ? text.height : 384, 5, font,
                                            text.size ? text.size : 24, ParseHelpColour(text.color), layer++);
    sprite->SetText(PuzzleString(text.name));
    sprite->mSpec.matrix.SetPosition(LS50::TVec2(text.x, text.y));
    sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
    mHelpLayer->AddChild(sprite, false);
  }
}

bool TPuzzleModePanel::SetPuzzleFrame(TPuzzle_Frame* frame) {
  mFrame = frame;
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
  if (mSkip) mSkip->SetAlpha(alpha, true, true, true);
}

void TPuzzleModePanel::TickPuzzleMode(float dt) {
  if (!bPuzzleMode) return;
  mSkip->Update(dt);
  if (bHelpShowing) {
    // Help takes half a second to appear and a full second to vanish. Showing is served first, so
    // a hide requested meanwhile waits until alpha reaches 1.
    mHelpAlpha = std::min(1.0f, mHelpAlpha + 2 * dt);
    if (mHelpAlpha >= 1) bHelpShowing = false;
  } else if (bHelpHiding) {
    mHelpAlpha = std::max(0.0f, mHelpAlpha - dt);
    if (mHelpAlpha <= 0) bHelpHiding = false;
  }
  mHelpLayer->mSpec.alpha = mHelpAlpha;
  if (bSkipFadeIn) {
    bSkipFadeOut = false;
    SetSkipAlpha(std::min(1.0f, mSkipAlpha + 2 * dt));
    if (mSkipAlpha >= 1) bSkipFadeIn = false;
  }
  if (bSkipFadeOut) {
    // At three units a second the controls are gone in about a third of a second.
    const float alpha = mSkipAlpha - 3 * dt;
    if (alpha < 0) {
      if (mGui) mGui->NoteShow();
      LeavePuzzleMode();
      // LeavePuzzleMode has just destroyed the buttons, so the SetAlpha calls below must not be
      // reached.
      return;
    }
    SetSkipAlpha(alpha);
    mClose->SetAlpha(alpha, true, true, true);
    mCard->SetAlpha(alpha, true, true, true);
  }
}

void TPuzzleModePanel::DrawPuzzleMode() {
  if (!bPuzzleMode) return;
  mSkip->Draw();
  mClose->Draw();
  mCard->Draw();
  LS50::T2dScopeIfNeeded guard;  // the window tree draws in 2D already
  if (guard.IsActive()) mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1, 1, 0), -1);
}

bool TPuzzleModePanel::HitsControl(LS50::TPoint p) const {
  if (!bPuzzleMode || bSkipFadeOut) return false;
  // While any help is visible the whole screen counts as a control, because a press anywhere then
  // goes to the help page.
  return mHelpAlpha > 0 || mCard->HitTest(p) || mClose->HitTest(p) || mSkip->HitTest(p);
}

bool TPuzzleModePanel::OnPuzzleMouseDown(LS50::TPoint p) {
  if (!bPuzzleMode || bSkipFadeOut) return false;
  // The order of the tests matters: the card comes before the help page, so pressing it again
  // during a fade-in or at full alpha does not close the help.
  if (mCard->HitTest(p)) {
    if (!bHelpAvailable) {
      PuzzleKit::ShowMessage("puzzle_no_item", 6.0);
    } else if (!bHelpHiding) {
      bHelpShowing = true;
    }
    return true;
  }
  if (mHelpAlpha > 0) {
    // A press during the fade-in is swallowed without effect; only afterwards does it start the
    // hiding.
    if (!bHelpShowing) bHelpHiding = true;
    return true;
  }
  if (mClose->HitTest(p)) {
    OverlayCursor* cursor = OverlayCursor::GetExisting();
    // With an item in hand the press is still taken, but the puzzle stays open.
    if (!(cursor && cursor->IsItemInHand()) && mHost) mHost->Close();
    return true;
  }
  const int skip = mSkip->OnMouseDown(p);
  if (skip == 1 && mHost) {
    mHost->SetSkipped(true);
    mHost->Skip();
  }
  // A skip refused for a missing item says so; a button still charging
  // shows its charge already.
  if (skip == 2 && !bSkipEnabled) PuzzleKit::ShowMessage(mFrame ? mFrame->GetSkipRefusal() : "puzzle_skip_refused", 6.0);
  if (skip == 1 || skip == 2) return true;
  // No control wanted the press: the frame panel is switched off and the press is reported as
  // unhandled.
  if (mFrame) mFrame->SetActive(false);
  return false;
}

bool TPuzzleModePanel::OnPuzzleMouseUp(LS50::TPoint p) {
  if (!bPuzzleMode) return false;
  mClose->OnMouseUp(p);
  // The qualified name calls the base button's version even if the skip button overrides it.
  mSkip->TMyButton::OnMouseUp(p);
  return false;
}

bool TPuzzleModePanel::OnPuzzleMouseMove(LS50::TPoint p) {
  if (!bPuzzleMode) return false;
  mClose->OnMouseMove(p);
  // Fading out, the skip button would bring its hover text back for good.
  if (!bSkipFadeOut) mSkip->OnMouseMove(p);
  return false;
}
