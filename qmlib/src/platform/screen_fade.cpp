#include "platform/screen_fade.h"

#include <unistd.h>

#include "core/base/time_source.h"
#include "platform/display.h"
#include "platform/gl_view.h"

namespace LS50 {

namespace {
const int kFadeOutFrames = 30;
const unsigned kFrameMicroseconds = 16667;
}  // namespace

TScreenFade& TScreenFade::Get() {
  static TScreenFade fade;
  return fade;
}

void TScreenFade::FadeOut() {
  mFadingIn = false;
  TGLView* view = TGLView::getInstance();
  for (int frame = 1; frame <= kFadeOutFrames; ++frame) {
    mLevel = static_cast<float>(frame) / kFadeOutFrames;
    if (!view || !view->HasContext()) continue;
    view->drawRect();
    // The frame leaves no context current; the switch that follows needs
    // the view's.
    MakeViewContextCurrent();
    // Paced by the real clock only: a test's clock stands still meanwhile.
    if (!GetTimeSource()) usleep(kFrameMicroseconds);
  }
  mLevel = 1.0f;
}

void TScreenFade::StartFadeIn(float seconds) {
  mFadingIn = true;
  mStartMs = GetEngineTimer();
  mSeconds = seconds;
  mLevel = 1.0f;
}

float TScreenFade::GetLevel() {
  if (mFadingIn) {
    const float elapsed = static_cast<float>(GetEngineTimer() - mStartMs) / 1000.0f;
    mLevel = elapsed >= mSeconds ? 0.0f : 1.0f - elapsed / mSeconds;
    if (mLevel <= 0.0f) mFadingIn = false;
  }
  return mLevel;
}

}  // namespace LS50
