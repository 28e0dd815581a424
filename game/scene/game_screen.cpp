/*
 * Drives the running chapter from window events: each timer tick turns clock time into seconds for
 * its update, and draws and mouse events are handed on to it. The chapter pointer may be null at
 * any time, so each use tests it first. Presses and moves also stop at the active flag and the
 * cursor's penalty.
 */
#include "scene/game_screen.h"

#include "widgets/overlay_cursor.h"
#include "media/movie_window.h"
#include "scene/chapter.h"
#include "scene/scene.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"
#include "ui/window_manager.h"

gamescreen::gamescreen() {
  SetName("Game_Screen");
  SetPosition(0, 0);
  SetSize(1024, 768);
}

gamescreen::~gamescreen() { mChapter = nullptr; }

void gamescreen::Init(LS50::TWindowStyle&) { Start(); }

unsigned gamescreen::ClockNow() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  return clock ? static_cast<unsigned>(clock->GetTime()) : 0;
}

// The stamp makes the first tick measure from here; otherwise it would count from the initial zero
// and hand the chapter one huge step.
void gamescreen::Start() {
  SetTimer(13, 1);
  mLastClock = ClockNow();
}

void gamescreen::SetActive(bool active) {
  mActive = active;
  LS50::Trace(LS50::str::Printf("GameScreen: mActive set to '%s'", active ? "true" : "false"));
}

// Made on the first call and then reused, until ForgetMovieWindow clears the pointer and the next
// call makes another.
TMovieWindow* gamescreen::GetMovieWindow() {
  if (!mMovieWindow) {
    mMovieWindow = new TMovieWindow;
    AddChild(mMovieWindow, true);
  }
  return mMovieWindow;
}

bool gamescreen::OnTimer() {
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  const unsigned now = ClockNow();
  // The clock counts milliseconds, so a difference of 16 gives 0.016 seconds.
  const float seconds = static_cast<float>(now - mLastClock) / 1000.0f;
  mLastClock = now;
  if (mChapter) mChapter->Update(seconds);
  return true;
}

void gamescreen::Draw() {
  // Mends: the 2D state does not nest; leaving it here ended it for the windows drawn after.
  {
    LS50::T2dScopeIfNeeded scope;
    if (mChapter) mChapter->Draw();
  }
  if (LS50::TRenderer* renderer = LS50::TRenderer::GetExisting()) renderer->Clear(1.0f);
}

// Entered only outside the window manager's 2D state: entering it again fails and traces a misuse every frame.
void gamescreen::PostDraw() { LS50::T2dScopeIfNeeded scope; }

namespace {
bool Punished() {
  OverlayCursor* cursor = OverlayCursor::GetExisting();
  return cursor && cursor->IsPunished();
}
}  // namespace

// A misclick is counted only for a press the chapter did not take, in a scene marked bHoScene. The
// press is still reported as unhandled.
bool gamescreen::OnMouseDown(LS50::TPoint point) {
  if (!mActive || Punished() || !mChapter) return false;
  if (mChapter->OnMouseDown(point)) return true;
  TScene* scene = mChapter->GetCurrentScene();
  if (scene && scene->bHoScene) {
    if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->AddMisclicks(1);
  }
  return false;
}

bool gamescreen::OnMouseMove(LS50::TPoint point) {
  if (!mActive || Punished() || !mChapter) return false;
  return mChapter->OnMouseMove(point);
}

// Unlike a press or a move, a release is not stopped by the penalty, so the chapter still hears
// the end of a press it took earlier.
bool gamescreen::OnMouseUp(LS50::TPoint point) {
  if (!mActive || !mChapter) return false;
  return mChapter->OnMouseUp(point);
}
