#include "audio/video_window.h"

#include <algorithm>
#include <optional>

#include "model3d/effect.h"
#include "render/renderer.h"
#include "render/vertex_set.h"
#include "ui/window_manager.h"
#include "ui/window_style.h"

namespace LS50 {

namespace {

// The timer period of a rate, truncated to whole milliseconds.
int PeriodMs(float fps) { return static_cast<int>(1000.0f / fps); }

}  // namespace

// ---- the shared part ----

float TVideoPlayback::Open(const str& name, bool stretched) {
  if (mTexture) return 0;  // one movie at a time
  mName = name;
  const float fps = mDecoder->Open(name);
  if (fps == 0) {
    // Bad input gets its line: a silent failure left only a blank window.
    Trace(str::Printf("TVideoWindow : cannot play the movie \"%s\"", name.c_str()));
    return 0;
  }
  const TVideoFormat& format = mDecoder->GetFormat();
  mTexture = TTexture::Create(format.frameWidth, format.frameHeight, false, 2);
  if (mTexture) mStretched = stretched;
  return fps;
}

bool TVideoPlayback::Show(const TVideoPicture& picture) {
  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (!mTexture->Lock(&pixels, &pitch, TTexture::kLockWrite)) return false;
  ConvertPicture(picture, mDecoder->GetFormat(), pixels, pitch);
  mTexture->Unlock();
  if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
  return true;
}

void TVideoPlayback::Draw(const TWindow& window) {
  // Without a renderer (headless) there is nothing to draw into.
  TRenderer* renderer = TRenderer::GetExisting();
  if (!mTexture || !renderer) return;
  // The window tree draws inside the 2D state already; entering it again
  // would be refused with a complaint every frame.
  std::optional<T2dDrawGuard> guard;
  if (!renderer->Is2d()) {
    guard.emplace();
    if (!guard->IsActive()) return;
  }
  const TVideoFormat& format = mDecoder->GetFormat();
  float left = 0, top = 0, width = float(window.GetWidth()), height = float(window.GetHeight());
  if (!mStretched) {
    left = std::max(0.0f, (width - float(format.frameWidth)) * 0.5f);
    top = std::max(0.0f, (height - float(format.frameHeight)) * 0.5f);
    width = float(format.frameWidth);
    height = float(format.frameHeight);
  }
  // Main thread only: one quad buffer serves every video draw.
  static TLitVert vertices[4];
  static TVertexSet quad(vertices, 4);
  TVec2 corners[4] = {TVec2(left, top), TVec2(left + width, top), TVec2(left + width, top + height),
                      TVec2(left, top + height)};
  const TVec2 uv[2] = {TVec2(0, 0), TVec2(1, 1)};
  FillQuad(TVec2(0, 0), vertices, corners, uv, TMat3(), 1.0f, TVec3(1, 1, 1));
  const boost::shared_ptr<T2dEffect>& effect = renderer->GetDefault2dEffect();
  effect->SetTexture(mTexture);
  effect->SetTextureMode(TBasicEffect::kMapClamp, TBasicEffect::kMapClamp);
  renderer->DrawVertices(6, quad);
}

// ---- TVideoWindow ----

void* TVideoWindow::Create() { return new TVideoWindow; }

void TVideoWindow::Init(TWindowStyle& style) {
  TWindow::Init(style);
  const str name = style.GetString("moviename", str());
  const int size = style.GetInt("size", kCenter);
  if (name.ByteLength() > 0) Open(name, size == kMax);
}

void TVideoWindow::Open(const str& name, bool stretched) {
  if (HasMovie()) return;
  const float fps = mPlayback.Open(name, stretched);
  if (fps != 0) SetTimer(PeriodMs(fps), TAnimTask::kRelative);
}

void TVideoWindow::Draw() { mPlayback.Draw(*this); }

bool TVideoWindow::OnTimer() {
  if (!HasMovie()) return false;
  const TVideoPicture& picture = mPlayback.mDecoder->NextFrame();
  // The end is checked first: a movie that ends before its first picture
  // must still stop the timer.
  if (picture.ended) {
    mPlayback.Release();
    OnMovieEnd();
    return false;
  }
  if (!picture.y) return true;
  mPlayback.Show(picture);
  return true;
}

// ---- TVideoWindow2 ----

void* TVideoWindow2::Create() { return new TVideoWindow2; }

void TVideoWindow2::Init(TWindowStyle& style) {
  TWindow::Init(style);
  const str name = style.GetString("moviename", str());
  const int size = style.GetInt("size", kCenter);
  if (name.ByteLength() > 0) Open(name, size == kMax);
}

void TVideoWindow2::Open(const str& name, bool stretched) {
  if (HasMovie()) return;
  const float fps = mPlayback.Open(name, stretched);
  if (fps == 0) return;
  mFramesPerSecond = fps;
  SetTimer(PeriodMs(mTimed ? 2 * fps : fps), TAnimTask::kRelative);
}

void TVideoWindow2::Draw() { mPlayback.Draw(*this); }

bool TVideoWindow2::OnTimer() {
  if (!HasMovie()) return false;
  bool repeated = false;
  const TVideoPicture* picture = &mPlayback.mDecoder->NextFrame(&repeated);
  const bool steppedAgain = repeated;
  if (steppedAgain) picture = &mPlayback.mDecoder->NextFrame(&repeated);
  if (picture->ended) {
    mPlayback.Release();
    OnMovieEnd();
    if (!steppedAgain) Trace("Theora playback complete.");
    return false;
  }
  if (!picture->y) return true;
  ++mPicturesShown;
  // Late pictures are decoded but not converted.
  if (mTimed && mPlaybackTime * mFramesPerSecond > float(mPicturesShown)) return true;
  mPlayback.Show(*picture);
  return true;
}

}  // namespace LS50
