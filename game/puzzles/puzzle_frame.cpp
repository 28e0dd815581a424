/*
 * Runs the panel around a puzzle: border and help picture are sprites, skip and close are buttons
 * the panel owns. The help goes round through DownWait, Up, UpWait and Down; ShowHelp and HideHelp
 * only change the state, while Update moves the alpha. Update answers true once the help is fully
 * down, and a press while it is not is spent on the help.
 */
#include "puzzles/puzzle_frame.h"

#include "media/resource_manager.h"
#include "gui/puzzle_buttons.h"
#include "gui/puzzle_display.h"
#include "render/draw_spec.h"

TPuzzle_Frame::TPuzzle_Frame(int x, int y, bool skipEnabled, float skipRecharge, const LS50::str& helpName, int style)
    : bInitialSkipEnabled(skipEnabled), mStyle(style), mX(x), mY(y), mHelpName(helpName) {
  BuildSprites();
  TPuzzleDisplay* display = TPuzzleDisplay::GetRunning();
  // Only a display that accepted the panel is remembered, because the destructor unregisters
  // through this pointer.
  if (display && display->SetPuzzleFrame(this)) mDisplay = display;
  // Styles 0 and 1 place the buttons relative to the panel: x -34 and y -29 put skip at (616, 458)
  // and close at (616, -31). Other styles start both at (0, 0).
  const bool placed = style == 0 || style == 1;
  mSkipButton = new TPuzzle_Skip_Button(placed ? x + 650 : 0, placed ? y + 487 : 0, skipEnabled, skipRecharge);
  mCloseButton = new TPuzzle_Button(placed ? x + 650 : 0, placed ? y - 2 : 0, "b_close_0", "b_close_1", "empty_text",
                                    LS50::str(), LS50::TVec2(0, 0));
  bActive = true;
}

TPuzzle_Frame::~TPuzzle_Frame() {
  // Unregisters first, so the display does not hold a panel whose buttons are already deleted.
  if (mDisplay) mDisplay->SetPuzzleFrame(nullptr);
  delete mSkipButton;
  delete mCloseButton;
  mHelp.reset();
  mBorder.reset();
}

void TPuzzle_Frame::BuildSprites() {
  TResourceManager* resources = TResourceManager::Instance();
  mHelp = LS50::TSprite::Create(-1, resources->GetTexture(mHelpName));
  mHelp->mSpec.matrix.SetPosition(LS50::TVec2(34 + 22, 29 + 14));
  mHelp->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mHelp->mSpec.alpha = 0;
  mHelp->mSpec.blendMode = 0;
  // A style other than 0 or 1 gives a border sprite without a texture; it is still needed as the
  // parent of the help picture.
  const LS50::str border = mStyle == 0 ? "window_brdr" : mStyle == 1 ? "window_brdr2" : "";
  mBorder = LS50::TSprite::Create(0, border.ByteLength() ? resources->GetTexture(border) : LS50::TTexturePtr());
  mBorder->mSpec.matrix.SetPosition(LS50::TVec2(float(mX - 28), float(mY - 15)));
  mBorder->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mBorder->mSpec.blendMode = 0;
  mBorder->AddChild(mHelp, false);
}

void TPuzzle_Frame::AttachSprites(const LS50::TSpritePtr& parent) {
  parent->AddChild(mBorder, false);
  mSkipButton->AttachSprites(parent);
  mCloseButton->AttachSprites(parent);
}

void TPuzzle_Frame::DetachSprites(const LS50::TSpritePtr& parent) {
  mSkipButton->DetachSprites(parent);
  mCloseButton->DetachSprites(parent);
  parent->RemoveChild(mBorder);
}

void TPuzzle_Frame::Draw() {
  mSkipButton->Draw();
  mCloseButton->Draw();
}

bool TPuzzle_Frame::Update(float t) {
  mSkipButton->Update(t);
  float a = mHelp->mSpec.alpha;
  bool result;
  if (mHelpState == "DownWait") return true;
  if (mHelpState == "Down") {
    // The limit is tested before the step, so the state changes one call after the alpha gets
    // there. Rising with t = 0.25, four calls reach 1.0 and the fifth sets "UpWait".
    if (a > 0) {
      a -= t;
      result = false;
    } else {
      mHelpState = "DownWait";
      a = 0;
      result = true;
    }
  } else if (mHelpState == "Up") {
    if (a >= 1) {
      mHelpState = "UpWait";
      a = 1;
    } else {
      a += t;
    }
    result = false;
  } else {
    return false;
  }
  mHelp->mSpec.alpha = a;
  return result;
}

int TPuzzle_Frame::OnMouseDown(LS50::TPoint p) {
  int result = -1;
  // With the help up or fading, the result is 3 from here on; the buttons still receive the press,
  // but their answers count only while the result is -1.
  if (mHelpState != "DownWait") {
    HideHelp();
    result = 3;
  }
  const int skip = mSkipButton->OnMouseDown(p);
  if (skip == 1 && result == -1) {
    HideHelp();
    // The skip button's answer 1 is passed on as a skip; its answer 2 becomes 3, so the host takes
    // the click as used and skips nothing.
    result = 1;
  } else if (skip == 2 && result == -1) {
    HideHelp();
    result = 3;
  }
  if (mCloseButton->TMyButton::OnMouseUp(p) && result == -1) {
    HideHelp();
    return 2;
  }
  return result;
}

// Each pointer event goes to the buttons' handler of the same event: the
// press handler on a move would press a button that was never clicked.
bool TPuzzle_Frame::OnMouseMove(LS50::TPoint p) {
  const bool skip = mSkipButton->TMyButton::OnMouseMove(p);
  // Both buttons are asked before the answers are combined; a short-circuit would keep the move
  // from one of them.
  const bool close = mCloseButton->OnMouseMove(p);
  return close ? true : skip;
}

// The release likewise goes to the release handlers, not the move ones: a
// button pressed and released would otherwise stay pressed.
bool TPuzzle_Frame::OnMouseUp(LS50::TPoint p) {
  mSkipButton->TMyButton::OnMouseUp(p);
  mCloseButton->OnMouseUp(p);
  return false;
}

void TPuzzle_Frame::SetSkipEnabled(bool enabled) {
  mSkipButton->SetEnabled(enabled);
  if (TPuzzleDisplay* display = TPuzzleDisplay::GetRunning()) display->SetSkipEnabled(enabled);
}

void TPuzzle_Frame::SetHelpName(const LS50::str& name) {
  mHelpName = name;
  if (TPuzzleDisplay* display = TPuzzleDisplay::GetRunning()) display->SetPuzzleHelp(name);
}

void TPuzzle_Frame::SetActive(bool active) {
  bActive = active;
  if (!active) HideHelp();
}

void TPuzzle_Frame::ShowHelp() {
  bShowPending = true;
  if (mHelpState == "Down" || mHelpState == "DownWait") mHelpState = "Up";
}

void TPuzzle_Frame::HideHelp() {
  // The first call after ShowHelp only clears the flag, so the click that asked for the help does
  // not also dismiss it. The next call starts the fade-out.
  if (bShowPending) {
    bShowPending = false;
    return;
  }
  if (mHelpState == "Up" || mHelpState == "UpWait") mHelpState = "Down";
}

void TPuzzle_Frame::MoveSkipButton(int x, int y) {
  // The constructor registers with the display before it creates the button, so a call made during
  // that registration would find it null.
  if (mSkipButton) mSkipButton->MoveTo(x, y);
}
