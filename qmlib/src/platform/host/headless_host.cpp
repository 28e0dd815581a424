/*
 * Answers window, full-screen, cursor and input calls by changing the object's own fields, with no
 * system behind them. The mode setters refuse until CreateView has succeeded once. Events leave in
 * the order in which PushEvent queued them.
 */
#include "platform/host/headless_host.h"

namespace LS50 {
namespace host {

bool THeadlessHost::CreateView(int width, int height, int samples) {
  if (samples > maxSamples) return false;
  // A repeated call changes the sample count but keeps the current size, which a mode switch may
  // have set since.
  if (!hasView) {
    viewWidth = width;
    viewHeight = height;
  }
  hasView = true;
  viewSamples = samples;
  return true;
}

bool THeadlessHost::SetWindowed(int width, int height) {
  if (!hasView) return false;
  fullScreen = false;
  viewWidth = width;
  viewHeight = height;
  return true;
}

bool THeadlessHost::SetFullScreen(int width, int height) {
  if (!hasView) return false;
  for (const THostDisplayMode& mode : modes) {
    // With the default modes 1024 by 768 succeeds, while 800 by 600 matches nothing and leaves the
    // previous mode and size as they were.
    if (mode.width == width && mode.height == height && mode.bitsPerPixel == 32) {
      fullScreen = true;
      viewWidth = width;
      viewHeight = height;
      return true;
    }
  }
  return false;
}

void THeadlessHost::GetDesktopSize(int* width, int* height) const {
  *width = desktopWidth;
  *height = desktopHeight;
}

void THeadlessHost::GetWindowBorders(int* left, int* top, int* right, int* bottom) const {
  *left = *right = *bottom = 0;
  *top = borderTop;
}

bool THeadlessHost::PollEvent(THostEvent* event) {
  if (mEvents.empty()) return false;
  *event = mEvents.front();
  mEvents.pop_front();
  return true;
}

void THeadlessHost::GetMousePosition(float* x, float* y) const {
  *x = mouseX;
  *y = mouseY;
}

void THeadlessHost::SetColorCursor(const uint8_t* bgra, int width, int height, int hotX, int hotY) {
  colorCursor = bgra && width > 0 && height > 0;
  cursorHotX = hotX;
  cursorHotY = hotY;
}

void THeadlessHost::WarpCursor(int x, int y) {
  mouseX = static_cast<float>(x);
  mouseY = static_cast<float>(y);
}

std::unique_ptr<THost> CreateHeadlessHost() { return std::unique_ptr<THost>(new THeadlessHost()); }

}  // namespace host
}  // namespace LS50
