#include "app/splash_window.h"

#include "core/base/clock.h"
#include "core/script/window_script.h"
#include "media/sound_system.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "ui/draw_scope.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace {
const char* const kSplashSound = "vantor_splash";

void DrawAll(const LS50::TSpritePtr& sprite) {
  if (sprite) sprite->Draw(LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0), -1);
}
}  // namespace

void StopMainWindowScript() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr) script->Stop();
}

void ResumeMainWindowScript() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  // Only a script that stands in a wait can go on. Mends: resuming one that
  // runs (the quit path) raised a Lua error.
  if (script && script->IsYielded()) script->ResumeThread(0);
}

TSplashWindow::TSplashWindow() {
  SetName("splash");
  SetSize(1024, 768);
}

TSplashWindow::~TSplashWindow() {
  // A movie frame's texture goes first.
  if (mPicture) mPicture->SetTexture(LS50::TTexturePtr());
}

unsigned TSplashWindow::ClockNow() {
  boost::shared_ptr<LS50::TClock> clock = GetClock();
  return clock ? static_cast<unsigned>(clock->GetTime()) : 0;
}

TSplashWindow* TSplashWindow::Show(const std::list<sLogo>& entries) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (!manager) return nullptr;
  LS50::TModalWindow* modal = new LS50::TModalWindow;
  modal->SetName("Splash");
  TSplashWindow* splash = new TSplashWindow;
  modal->AddChild(splash, false);
  manager->PushModal(modal);
  splash->Build(entries);
  return splash;
}

void TSplashWindow::Build(const std::list<sLogo>& entries) {
  SetTimer(13, 1);
  mLastClock = ClockNow();
  mCover = LS50::TSprite::Create(0, LS50::TTexture::Get("images/bgs/blackbg.png"));
  PlaceTopLeft(mCover, 0, 0, 1);
  mPicture = LS50::TSprite::Create(0, LS50::TTexturePtr());
  PlaceTopLeft(mPicture, 0, 0, 1);
  mEntries = entries;
  mPlayer.reset();
  mMoviePlaying = false;
  mMovieName = LS50::str();
  mMovieTime = 0;
  mMoviesStarted = 0;
  NextEntry();
}

void TSplashWindow::Close() {
  // Mends: the quit path and the list's end both closing popped a second
  // layer and resumed the main script twice.
  if (mClosed) return;
  mClosed = true;
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TModalWindow* modal = GetParentModal()) {
    if (manager) manager->DoPopModal(modal->GetHexId());
  }
  ResumeMainWindowScript();
}

void TSplashWindow::NextEntry() {
  if (mEntries.empty()) {
    Close();
    return;
  }
  const sLogo entry = mEntries.front();
  mEntries.pop_front();
  mClockStarted = false;
  mFadingIn = true;
  mFadingOut = mShowing = false;
  mType = entry.ltype;
  mUpLeft = entry.up;
  mDownLeft = entry.down;
  mWaitLeft = entry.wait;
  // A zero length gives an infinite rate: the phase ends on its first step.
  mUpRate = 1.0f / entry.up;
  mDownRate = 1.0f / entry.down;
  mCoverAlpha = 1;
  if (mType == 1) mPicture->SetTexture(LS50::TTexture::Get(entry.pic));
  else if (mType == 2) mStudio.Start();
  if (entry.IsMovie()) StartMovie(entry.movie);
}

void TSplashWindow::StartMovie(const LS50::str& name) {
  mMoviePlaying = true;
  mMovieName = name;
  mMovieTime = 0;
  mPlayer.reset(new TVideoPlayer);
  mPlayer->Play(name);
  mPlayer->mChromaKey = false;
  mPlayer->Update();
  mPicture->SetTexture(mPlayer->mTexture);
  // The movie fills the screen from its 800 pixels.
  mPicture->mSpec.matrix.row[0].x = 1.28f;
  mPicture->mSpec.matrix.row[1].y = 1.28f;
  ++mMoviesStarted;
}

void TSplashWindow::OnMovieEnded() {
  StopMovie();
  NextEntry();
}

void TSplashWindow::StopMovie() {
  mPicture->SetTexture(LS50::TTexturePtr());
  mPlayer.reset();
  mMoviePlaying = false;
  mMovieName = LS50::str();
  mShowing = false;
  mFadingIn = false;
  mFadingOut = true;
  mDownLeft = 0;
}

bool TSplashWindow::OnTimer() {
  const unsigned now = ClockNow();
  if (!mClockStarted) {
    mClockStarted = true;
    mLastClock = now;
    return true;
  }
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  const float dt = static_cast<float>(now - mLastClock) / 1000.0f;
  mLastClock = now;
  if (mStartDelayArmed) {
    mStartDelay += dt;
    if (mStartDelay > 1.0f) {
      mStartDelayArmed = false;
      TSoundSystem::Instance()->PlaySound(kSplashSound, false);
    }
    return true;
  }
  mMovieTime += dt;
  if (mMoviePlaying && mPlayer) {
    mPlayer->mTime = mMovieTime;
    if (!mPlayer->Update()) {
      OnMovieEnded();
      return true;
    }
  }
  if (mFadingIn && mMoviePlaying) {
    // A movie shows at once, with its own sound and the menu's music.
    mFadingIn = false;
    mShowing = true;
    mCoverAlpha = 0;
    TSoundSystem* sound = TSoundSystem::Instance();
    sound->KillPlayingSoundByName(kSplashSound, 0);
    sound->SetPlayingSoundVolume(kSplashSound, 0);
    sound->UpdateSoundVolumes();
    sound->SetSoundVolume(kSplashSound, 0);
    sound->PlaySound("intro_car", false);
    sound->PlayMusic("mainmenu_music");
  } else if (mFadingIn) {
    mCoverAlpha -= dt * mUpRate;
    mUpLeft -= dt;
    if (mUpLeft <= 0) {
      mShowing = true;
      mFadingIn = false;
      mCoverAlpha = 0;
    }
  } else if (mShowing) {
    if (mMoviePlaying) {
      // A movie shows until its end, however long its entry's wait.
    } else if (mType == 1) {
      mWaitLeft -= dt;
      if (mWaitLeft <= 0) {
        mShowing = false;
        mFadingOut = true;
      }
    } else if (mType == 2) {
      if (!mStudio.Update(dt)) {
        mShowing = false;
        mFadingOut = true;
      }
    }
  } else if (mFadingOut) {
    mDownLeft -= dt;
    mCoverAlpha += dt * mDownRate;
    if (mDownLeft <= 0 || mCoverAlpha > 1) {
      mDownLeft = 0;
      mCoverAlpha = 1;
      NextEntry();
    }
  }
  return true;
}

void TSplashWindow::Draw() {
  LS50::T2dScopeIfNeeded scope;  // the window tree draws in 2D already
  mCoverAlpha = mCoverAlpha < 0 ? 0 : mCoverAlpha > 1 ? 1 : mCoverAlpha;
  if (mCover) mCover->mSpec.alpha = mCoverAlpha;
  if (mType == 1) DrawAll(mPicture);
  else mStudio.Draw();
  DrawAll(mCover);
}

bool TSplashWindow::OnMouseDown(LS50::TPoint) {
  // A press stops a movie with its entry, so the next entry is no movie.
  if (mMoviePlaying) {
    StopMovie();
    return true;
  }
  mFadingOut = true;
  mFadingIn = mShowing = false;
  return true;
}

bool TSplashWindow::OnMouseUp(LS50::TPoint) { return true; }
