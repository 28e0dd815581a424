/*
 * Chooses the renderer that windows draw through, falling back to a headless one that tracks
 * viewports and clips and can record fills.
 */
#include "ui/window_renderer.h"

namespace LS50 {

namespace {
TWindowRenderer* gInstalledRenderer = nullptr;

// Built on the first call, so it needs no set-up before Get.
THeadlessWindowRenderer& HeadlessRenderer() {
  static THeadlessWindowRenderer renderer;
  return renderer;
}
}  // namespace

TWindowRenderer* TWindowRenderer::Get() {
  return gInstalledRenderer ? gInstalledRenderer : &HeadlessRenderer();
}

void TWindowRenderer::Install(TWindowRenderer* renderer) { gInstalledRenderer = renderer; }

THeadlessWindowRenderer::THeadlessWindowRenderer() { SetScreenSize(1024, 768); }

// Drops every pushed entry too, so a call between a push and its pop loses that rectangle.
void THeadlessWindowRenderer::SetScreenSize(int width, int height) {
  mViewports.assign(1, TRect(0, 0, width, height));
  mClips.assign(1, TRect(0, 0, width, height));
}

void THeadlessWindowRenderer::PopViewport() {
  // FillRect and GetViewport read back() unchecked, so one entry must remain.
  if (mViewports.size() > 1) mViewports.pop_back();
}

TRect THeadlessWindowRenderer::GetClipRect() {
  return mClips.empty() ? TRect(0, 0, 0, 0) : mClips.back();
}

void THeadlessWindowRenderer::PopClipRect() {
  if (mClips.size() > 1) mClips.pop_back();
}

void THeadlessWindowRenderer::FillRect(const TRect& rect, const TColor& color) {
  if (!mRecordFills) return;
  const TRect& view = mViewports.back();
  TFill fill;
  // Under a viewport at 100,50, a fill of 0,0,10,2 is recorded as 100,50,110,52, unclipped.
  fill.rect = TRect(rect.left + view.left, rect.top + view.top, rect.right + view.left,
                    rect.bottom + view.top);
  fill.color = color;
  mFills.push_back(fill);
}

}  // namespace LS50
