#include "media/movie_window.h"

#include "core/services/platform.h"
#include "core/files/string_table.h"
#include "core/script/window_script.h"
#include "media/movie_catalogue.h"
#include "media/sound_system.h"
#include "base/level_window.h"
#include "media/resource_manager.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "ui/draw_scope.h"
#include "ui/modal_window.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {

void RunScript(const char* text) {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr) script->DoLuaString(text, -1, 0);
}

str Label(const char* label) {
  LS50::TPlatform* platform = LS50::TPlatform::GetInstance();
  LS50::TStringTable* table = platform ? platform->GetStringTable() : nullptr;
  return table ? table->GetString(label) : str();
}

boost::shared_ptr<LS50::TSprite> MakeSprite(const char* texture, float x, float y) {
  boost::shared_ptr<LS50::TSprite> sprite = LS50::TSprite::Create(0, TResourceManager::Instance()->GetTexture(texture));
  sprite->mSpec.matrix.row[2].x = x;
  sprite->mSpec.matrix.row[2].y = y;
  sprite->mSpec.flags = LS50::TDrawSpec::kUseCentre;
  return sprite;
}

LS50::TDrawSpec Identity() { return LS50::TDrawSpec(LS50::TVec2(0, 0), 1.0f, 1.0f, 0); }

void DrawSprite(const boost::shared_ptr<LS50::TSprite>& sprite) {
  if (sprite) sprite->Draw(Identity(), -1);
}

const LS50::TColor kTextColour(165 / 255.0f, 220 / 255.0f, 241 / 255.0f, 1.0f);

}  // namespace

// ---- TMovies ------------------------------------------------------------------

void* TMovies::Create() { return static_cast<LS50::TWindow*>(new TMovies); }

void TMovies::Init(LS50::TWindowStyle& style) {
  LS50::TVideoWindow::Init(style);
  if (LS50::TModalWindow* modal = GetParentModal()) modal->SetDefaultFocus(this);
}

bool TMovies::OnChar(str character) {
  if (character.ByteLength() == 0 || character.GetChar(0) == 27) {
    RunScript("CloseWindow()");
    return true;
  }
  return false;
}

void TMovies::OnMovieEnd() { RunScript("CloseWindow()"); }

bool TMovies::RequestClose() {
  RunScript("CloseWindow()");
  return true;
}

void TMovies::Close() {
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (GetParent()) GetParent()->RemoveChild(this);
  if (!manager) return;
  manager->SafeDestroyWindow(this);
  if (LS50::TModalWindow* top = manager->GetTopModal()) manager->DoPopModal(top->GetHexId());
  // A movie that a chapter or comic opened is not the level element: ending
  // that element here would drop the game unsaved and walk the game map on.
  TLevelSequence* game = TLevelSequence::Current();
  if (game && game->GetCurrentElement() && !game->HasElementWindow()) game->OnElementFinished();
}

// ---- TMovieWindow ---------------------------------------------------------------

TMovieWindow::TMovieWindow() {
  SetName("moviewindow");
  SetPosition(0, 0);
  SetSize(1024, 768);
  TSoundSystem::Instance()->PauseAll(true);
  mUpButton = MakeSprite("comics.button_up.png", 840, -5);
  mOverButton = MakeSprite("comics.button_over.png", 840, -5);
  mUpButton->SetVisible(false);
  mOverButton->SetVisible(false);
  // Without the over picture the skip area is the skip text's box, not
  // the size of a texture that is not there.
  const LS50::TTexturePtr& over = mOverButton->GetTexture();
  const int overWidth = over ? static_cast<int>(over->GetWidth()) : 0;
  if (overWidth > 0) {
    mSkipArea[2] = 840 + overWidth;
    mSkipArea[3] = static_cast<int>(over->GetHeight()) - 5;
  } else {
    mSkipArea[0] = 830;
    mSkipArea[1] = 1;
    mSkipArea[2] = 830 + 200;
    mSkipArea[3] = 1 + 32;
  }
  mBottomBar = MakeSprite("gui_black_bottom", 0, 554);
  mTopBar = MakeSprite("gui_black_top", 0, 0);
  mSubtitle.reset(LS50::TTextGraphic::Create(str(), 1014, 82, 1, "fonts/times.mvec", 24, kTextColour));
  mSkipText.reset(LS50::TTextGraphic::Create(
      str("<outline color=\"322107\" size=1>") + Label("comics_skip_text") + "</outline>", 200, 32, 5,
      "fonts/trajanpro.mvec", 24, kTextColour));
  mPromptText.reset(
      LS50::TTextGraphic::Create(Label("click_to_continue_text"), 512, 32, 5, "fonts/times.mvec", 24, kTextColour));
}

// A window deleted after the sound system at shutdown has nothing to resume.
TMovieWindow::~TMovieWindow() {
  if (TSoundSystem* sounds = TSoundSystem::GetExisting()) sounds->PauseAll(false);
}

void TMovieWindow::Start(const str& file) {
  mUpButton->SetVisible(true);
  mOverButton->SetVisible(false);
  SetTimed(mPaced);
  mSkippable = TMovieCatalogue::Instance()->IsSkippableFile(file);
  Open(file, true);
  mPlaying = true;
  mPacingBase = 0;
  mLateTime = 0;
  // mCoefficient stays here: the engine's video window keeps none and
  // nothing would read it.
}

void TMovieWindow::Finish() {
  mUpButton->SetVisible(false);
  mOverButton->SetVisible(false);
  if (GetParent()) GetParent()->RemoveChild(this);
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->SafeDestroyWindow(this);
  TMovieWindowOwner* owner = mOwnerTask;
  mOwnerTask = nullptr;  // told once, even when the end and a click meet
  if (owner) owner->OnWindowClosed();
}

bool TMovieWindow::OnTimer() {
  if (!mPlaying) return true;
  // A window outside any modal window has no animation clock to read: the
  // platform timer stands in rather than a null dereference.
  LS50::TWindowAnim* anim = GetWindowAnim();
  const unsigned now = anim ? anim->GetTime() : LS50::TPlatform::GetTimer();
  if (mPaced) {
    if (mLastTime == 0) {
      mFrameRate = GetFramesPerSecond();
      mLastTime = now;
      const float period = 1000.0f / mFrameRate;
      mFramePeriod = period > 0.0f ? static_cast<unsigned>(period) : 0;
      mElapsed += now / 1000.0f;
    }
    const unsigned delta = now - mLastTime;
    mLastTime = now;
    mElapsed += delta / 1000.0f;
    if (delta > 499) {
      mLateTime += static_cast<int>(delta);
    } else {
      mPacingBase += mLateTime;
      mLateTime = 0;
      // In floats: a period of 0 (a rate above 1000) steps at every tick.
      if (static_cast<float>(static_cast<int>(now) - mPacingBase) / static_cast<float>(mFramePeriod) >= mFramesShown) {
        ++mFramesShown;
        SetPlaybackTime(mElapsed);
        LS50::TVideoWindow2::OnTimer();
      }
    }
  } else {
    if (mLastTime == 0) {
      mLastTime = now;
      mFrameRate = GetFramesPerSecond();
      mElapsed += now / 1000.0f;
    }
    const unsigned delta = now - mLastTime;
    if (!mWaiting) mElapsed += delta / 1000.0f;
    mLastTime = now;
    if (!mWaiting) {
      SetPlaybackTime(mElapsed);
      LS50::TVideoWindow2::OnTimer();
    }
  }
  // The frame step may have ended the movie and closed the window.
  if (mWaiting || !mOwnerTask) return true;
  const float t = mSlow ? GetPicturesShown() / mFrameRate : mElapsed;
  mOwnerTask->UpdateSubtitles(t);
  mOwnerTask->UpdateVoices(t);
  mOwnerTask->UpdateBreaks(t);
  return true;
}

void TMovieWindow::Draw() {
  if (mPlaying) LS50::TVideoWindow2::Draw();
  // No renderer (a headless run): the sprites and texts have nothing to draw with.
  if (!LS50::TRenderer::GetExisting()) return;
  LS50::T2dScopeIfNeeded scope;  // the window tree draws in 2D already
  if (mBarsOn) {
    DrawSprite(mTopBar);
    DrawSprite(mBottomBar);
    mSubtitle->Draw(LS50::TVec2(5, 686), 77, 1.0f, 1.0f, LS50::TTexturePtr());
  }
  DrawSprite(mUpButton);
  DrawSprite(mOverButton);
  mSkipText->Draw(LS50::TVec2(830, 1), 32, 1.0f, 1.0f, LS50::TTexturePtr());
  if (mWaiting) mPromptText->Draw(LS50::TVec2(256, 740), 32, 1.0f, 1.0f, LS50::TTexturePtr());
}

bool TMovieWindow::OnMouseDown(LS50::TPoint point) {
  if (point.x >= mSkipArea[0] && point.x < mSkipArea[2] && point.y >= mSkipArea[1] && point.y < mSkipArea[3])
    Finish();
  if (mWaiting) mWaiting = false;
  return false;
}

bool TMovieWindow::OnMouseMove(LS50::TPoint point) {
  const LS50::TDrawSpec identity = Identity();
  if (mUpButton->HitTest(point, identity, 1, -1)) {
    mUpButton->SetVisible(false);
    mOverButton->SetVisible(true);
  }
  if (!mOverButton->HitTest(point, identity, 1, -1)) {
    mUpButton->SetVisible(true);
    mOverButton->SetVisible(false);
  }
  return false;
}

void TMovieWindow::OnMovieEnd() {
  LS50::Trace(str::Printf("Video frame end num: %d", GetPicturesShown()));
  LS50::Trace(str::Printf("MovieWindow %.3f sec", mElapsed));
  Finish();
}
