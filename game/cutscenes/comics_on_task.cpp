#include "cutscenes/comics_on_task.h"

#include "cutscenes/animation_engine.h"
#include "scene/fx_screen.h"
#include "gui/gui.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "render/sprite.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {

void SetComicsOn(bool on) {
  TChapter* chapter = TGameElements::Instance()->mChapter;
  if (TScene* scene = chapter ? chapter->GetCurrentScene() : nullptr) scene->bComicsOn = on;
}

}  // namespace

TComicsOn::~TComicsOn() {
  if (mEngine) mEngine->mComicsOn = nullptr;
}

void TComicsOn::SetUp() {
  mName = mParams ? mParams->GetStr("name") : str();
  bFade = mParams && mParams->GetInt("fade", 0) == 1;
  bBlackBars = mParams && mParams->GetInt("blackbar", 0) == 1;
  mPicName = mParams ? mParams->GetStr("pic") : str();
  bShowPic = mParams && mParams->GetInt("visible", 0) == 1;
  bStarted = false;
  bRunning = true;
  mEngine = nullptr;
  if (!bFade)
    if (TGui* gui = TGameElements::Instance()->mGui) gui->HideForCinematic();
}

bool TComicsOn::Animate() {
  if (mFramesToClick > 0 && --mFramesToClick == 0) {
    GiveKeptClick();
    return false;
  }
  if (bStarted) return bRunning || mFramesToClick > 0;
  if (bFade) {
    Open();
    return bRunning;
  }
  const unsigned now = GetTime();
  if (bClockRead) mWaited += static_cast<float>(now - mLast) * 0.001f;
  bClockRead = true;
  mLast = now;
  if (mWaited > 0.75f) Open();
  return bRunning;
}

void TComicsOn::Open() {
  bStarted = true;
  // The name may come back from a saved game: only a script under scripts/.
  // An empty name reads no file; the engine opens and waits to be skipped.
  if (mName.ByteLength() > 0 && !IsSafeComicScriptName(mName)) {
    LS50::Trace(str::Printf("ComicsOn: '%s' is not a comic script under scripts/; the comic is skipped",
                            mName.c_str()));
    ComicFinished();
    return;
  }
  LS50::TWindowManager* windows = LS50::TWindowManager::GetInstance();
  // Without a window manager no comic can open: the task ends instead of
  // waiting for ever.
  if (!windows) {
    ComicFinished();
    return;
  }
  auto* modal = new LS50::TModalWindow;
  modal->SetName(mName + "_from_TGamewindow");
  // Sized to the screen: a modal window of no size takes no click.
  modal->SetSize(1024, 768);
  auto* engine = new TAnimationEngine;
  modal->AddChild(engine, false);
  windows->PushModal(modal);
  engine->SendString(mName);
  engine->bFadeToBlack = bFade;
  engine->bBarsShown = bBlackBars;
  engine->CInit();
  engine->Start();
  engine->bEmbedded = true;
  engine->mComicsOn = this;
  mEngine = engine;
  SetComicsOn(true);
  if (LS50::TModalWindow* top = windows->GetTopModal()) top->SetDefaultFocus(engine);
}

void TComicsOn::ComicFinished() {
  TGameElements* game = TGameElements::Instance();
  if (TGui* gui = game->mGui) {
    gui->SetVisible(true);
    if (!bFade) gui->ShowAfterCinematic();
  }
  if (bFade && game->mFxGui && game->mFxGui->GetHolder()) game->mFxGui->GetHolder()->mSpec.alpha = 1;
  SetComicsOn(false);
  if (mPicName.ByteLength() > 0 && game->mChapter) {
    if (TPic* pic = game->mChapter->FindPic(mPicName)) {
      if (bShowPic)
        pic->Show();
      else
        pic->Hide();
    }
  }
  bRunning = false;
  mEngine = nullptr;
  // Two frames: the end's global state sets off triggers, which run in the
  // chapter's next update.
  if (bClickKept) mFramesToClick = 2;
}

// Straight to the chapter: the windows' own input path would destroy the
// windows waiting to go (the level's, when the click ends it) inside this
// task's frame.
void TComicsOn::GiveKeptClick() {
  bClickKept = false;
  TChapter* chapter = TGameElements::Instance()->mChapter;
  if (!chapter) return;
  chapter->OnMouseDown(mKeptClick);
  chapter->OnMouseUp(mKeptClick);
}

void TComicsOn::EngineGone(TAnimationEngine* engine) {
  if (mEngine == engine) mEngine = nullptr;
  bRunning = false;
}
