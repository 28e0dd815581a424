/*
 * Drives one open puzzle from its appearance to its destruction. OnTimer measures the tick,
 * updates the frame panel and, when that answers true, calls the handler for mState; the handlers
 * and Close move the state forward until Finish takes the windows down. Presses go through ToRoot
 * to the panel, whose answer selects Close or Skip. AttachPuzzle has to come before Init, which
 * calls into the puzzle.
 */
#include "puzzles/puzzle_host.h"

#include "base/script_messages.h"
#include "core/base/clock.h"
#include "puzzles/puzzle.h"
#include "gui/gui.h"
#include "gui/puzzle_display.h"
#include "puzzles/puzzle_frame.h"
#include "puzzles/puzzle_launcher.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"
#include "ui/image.h"
#include "ui/window_manager.h"

TPuzzle_base::TPuzzle_base(bool large) : bLarge(large) { SetName("TPuzzle_base"); }

TPuzzle_base::~TPuzzle_base() {
  // A display still in puzzle mode must not keep this host. At the game's
  // end the display may be gone first (it unregisters as it goes).
  if (mGui && mGui == TPuzzleDisplay::GetRunning() && mGui->IsPuzzleMode()) mGui->LeavePuzzleMode();
  delete mFrame;
  mFrame = nullptr;
  if (mLauncher) mLauncher->PuzzleClosed();
}

void TPuzzle_base::AttachPuzzle(TPuzzle* puzzle) {
  mPuzzle = puzzle;
  puzzle->mHost = this;
  AddChild(puzzle, true);
}

void TPuzzle_base::Init() {
  SetTimer(13, 1);
  LS50::TWindow* parent = GetParent();
  // The dimming applies only when the parent really is an image; otherwise mDim stays null and
  // SetDimAlpha does nothing.
  mDim = parent && parent->IsKindOf(LS50::TImage::ClassId()) ? static_cast<LS50::TImage*>(parent) : nullptr;
  BuildLayout();
  InitPuzzle();
}

void TPuzzle_base::InitPuzzle() { mPuzzle->Init(); }

void TPuzzle_base::BuildLayout() {
  bSkipped = false;
  if (mGui) mGui->SetHintSystemActive(false);
  SetPosition(0, 0);
  SetSize(1024, 768);
  mState = kAppearWait;
  mZoom = 0;
  mZoomSpeed = 2.0f;
  mFrameOffset = LS50::TVec2(34, 29);
  mFrame = new TPuzzle_Frame(-34, -29, true, 30.0f, "morze.help", 0);
  mRoot = LS50::TSprite::Create(0, LS50::TTexturePtr());
  mRoot->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  mRoot->mSpec.matrix.Scale(0);
  mFrame->AttachSprites(mRoot);
}

// Only "running" and the zoom-in can close: from the zoom-out on, a second
// close would run the finish twice.
void TPuzzle_base::Close() {
  // The appear wait passes this test too: the zoom is still 0 then, so the next zoom-out step
  // finishes at once.
  if (mState >= kZoomOut) return;
  mState = kZoomOut;
  // Only the large layout enters puzzle mode, so only it has to leave it.
  if (bLarge && mGui) mGui->BeginLeavePuzzleMode();
}

void TPuzzle_base::Skip() { mPuzzle->Skip(); }

void TPuzzle_base::SetDimAlpha(float alpha) {
  if (mDim) mDim->SetAlpha(alpha);
}

bool TPuzzle_base::OnTimer() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  const unsigned now = clock ? static_cast<unsigned>(clock->GetTime()) : 0;
  // The first tick just records the time; measured against the initial 0, it would count the
  // clock's whole reading as one step.
  if (bFirstTick) {
    mClockNow = mClockLast = now;
    bFirstTick = false;
    return true;
  }
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  mClockNow = now;
  // Milliseconds become seconds: readings of 1000 and 1016 give a tick of 0.016.
  mTick = float(mClockNow - mClockLast) * 0.001f;
  mClockLast = mClockNow;
  // The clock was already moved on above, so time spent under the help does not arrive later as
  // one big zoom step.
  if (!mFrame->Update(mTick)) return true;
  switch (mState) {
    case kAppearWait: return OnAppearWait();
    case kBeginZoomIn: return OnBeginZoomIn();
    case kZoomIn: return OnZoomIn();
    case kRunning: return OnRunning();
    case kZoomOut: return OnZoomOut();
    default: return OnFinished();
  }
}

bool TPuzzle_base::OnAppearWait() {
  mAppearWait += mTick;
  // The wait lasts several ticks, but the note is hidden only on the first of them.
  if (!bNoteHidden) {
    if (TPuzzleDisplay* display = TPuzzleDisplay::GetRunning()) display->NoteHide();
    bNoteHidden = true;
  }
  if (mAppearWait > 0.3f) mState = kBeginZoomIn;
  return true;
}

bool TPuzzle_base::OnBeginZoomIn() {
  mState = kZoomIn;
  mPuzzle->SetPosition(0, 0);
  mPuzzle->SetSize(0, 0);
  mPuzzle->SetAlpha(0);
  mPuzzle->SetScale(0);
  mRoot->mSpec.matrix(0, 0) = mRoot->mSpec.matrix(1, 1) = 0;
  mRoot->mSpec.matrix.SetPosition(LS50::TVec2(0, 0));
  mRoot->SetVisible(true);
  if (bLarge && mGui) mGui->EnterPuzzleMode(mFrame, this);
  return true;
}

bool TPuzzle_base::OnZoomIn() {
  // At speed 2, a tick of 0.016 adds 0.032, so the zoom passes 1 on the 32nd tick, after about
  // half a second.
  mZoom += mZoomSpeed * mTick;
  const bool done = bLarge ? mZoom > 1 : mZoom >= 1;
  if (done) {
    mZoom = 1;
    mState = kRunning;
    // The puzzle gets its own timer and its Start on the one tick that completes the zoom. A close
    // during the zoom-in leaves this state, and the puzzle is then not started here.
    mPuzzle->SetTimer(13, 1);
    mPuzzle->Start();
  }
  // The dimming follows the zoom up to 0.7; at half zoom it is 0.35.
  SetDimAlpha(0.7f * mZoom);
  // The small layout shows the puzzle at full size too; it only fades.
  mPuzzle->SetPosition(0, 0);
  mPuzzle->SetSize(1024, 768);
  mPuzzle->SetAlpha(mZoom);
  mPuzzle->SetScale(1);
  if (!bLarge) mRoot->mSpec.alpha = mZoom;
  return true;
}

bool TPuzzle_base::OnZoomOut() {
  mZoom -= mZoomSpeed * mTick;
  // The zoom falls from wherever it stood, so a close at 0.5 takes about a quarter of a second.
  // Clamping at 0 keeps the alphas below from going negative.
  if (!(mZoom > 0)) {
    mZoom = 0;
    mState = kFinished;
  }
  SetDimAlpha(0.7f * mZoom);
  mPuzzle->SetAlpha(mZoom);
  if (!bLarge) mRoot->mSpec.alpha = mZoom;
  return true;
}

bool TPuzzle_base::OnFinished() {
  Finish();
  return true;
}

void TPuzzle_base::Finish() {
  // The state stays at kFinished, so a further timer tick would come here again; the flag makes
  // that harmless.
  if (bFinished) return;
  bFinished = true;
  mPuzzle->SaveState();
  mFrame->DetachSprites(mRoot);
  if (mGui) mGui->SetHintSystemActive(false);
  // A puzzle named "dials" writes "puzzle.dials.solved", and only when it was skipped; an ordinary
  // close leaves the key alone.
  if (bSkipped) PostGamewindowMessage("Action", "Chapter", "SetGlobalState", "puzzle." + mPuzzleName + ".solved", "true", "", 0);
  PostGamewindowMessage("Action", "TGamewindow", "ActivateGameScreen", "", "", "", 0);
  PostGamewindowMessage("Action", "Gui", "SetRoomButtonsActive", "true", "", "", 0);
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  LS50::TWindow* dim = GetParent();
  if (dim) {
    // Image and host are unlinked before either is destroyed, so that destroying the image cannot
    // reach the host as its child and each goes by its own call.
    if (LS50::TWindow* above = dim->GetParent()) above->RemoveChild(dim);
    dim->RemoveChild(this);
  }
  if (manager) {
    if (dim) manager->SafeDestroyWindow(dim);
    manager->SafeDestroyWindow(this);
  } else {
    delete dim;
    // This must stay the last statement: no member may be touched afterwards, which is why
    // OnFinished returns a constant.
    delete this;
  }
}

LS50::TPoint TPuzzle_base::ToRoot(LS50::TPoint p) const {
  // With the root at (10, 20), a press at (110, 220) becomes (100, 200). Before the root exists
  // the point passes unchanged.
  const LS50::TVec2 at = mRoot ? mRoot->mSpec.matrix.GetPosition() : LS50::TVec2(0, 0);
  return LS50::TPoint(int(float(p.x) - at.x), int(float(p.y) - at.y));
}

bool TPuzzle_base::OnMouseDown(LS50::TPoint p) {
  // No panel before BuildLayout: an early click would be a null call.
  if (mState == kZoomOut || !mFrame) return false;
  // The display above took its own controls' clicks already.
  switch (mFrame->OnMouseDown(ToRoot(p))) {
    case 2:
      Close();
      return true;
    case 1:
      // Set before Skip runs, so anything the puzzle triggers from there already finds the host
      // marked as skipped.
      bSkipped = true;
      Skip();
      return true;
    case 3: return true;
    default: return false;
  }
}

bool TPuzzle_base::OnMouseMove(LS50::TPoint p) {
  return mFrame && mFrame->OnMouseMove(ToRoot(p));
}

bool TPuzzle_base::OnMouseUp(LS50::TPoint p) {
  if (mFrame) mFrame->OnMouseUp(ToRoot(p));
  return false;
}

void TPuzzle_base::PostDraw() {
  if (mState < kZoomIn) return;
  {
    LS50::T2dScopeIfNeeded guard;  // the window tree draws in 2D already
    if (guard.IsActive()) mRoot->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1, 1, 0), -1);
  }
  // The buttons are drawn after the sprite tree, so they lie over the border and the help picture.
  mFrame->Draw();
}
