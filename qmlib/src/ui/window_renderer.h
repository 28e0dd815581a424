#pragma once
// The drawing services that the window tree needs from the renderer: frame
// begin and end, the viewport and clip stacks, and rectangle fills. The game
// installs an implementation that forwards to the real renderer; without one
// the windows draw into a headless implementation that keeps the stacks, so
// window code and tests run without a GL context. Main thread only.

#include <vector>

#include "core/base/colour.h"
#include "core/base/rect.h"

namespace LS50 {

class TWindowRenderer {
 public:
  virtual ~TWindowRenderer() {}

  // False when no frame can be drawn now; then EndDraw is not called.
  virtual bool BeginDraw() = 0;
  virtual void Clear(int flags) = 0;
  virtual void EndDraw(bool present) = 0;
  // After EndDraw: the same frame is to be drawn once more (see
  // TRenderer::BeginDraw, which draws the window tree's frames by parts).
  virtual bool DrawsAgain() { return false; }

  // Screen rectangles; drawing after PushViewport is placed relative to its
  // top-left corner. The bottom entries of both stacks stay on a pop.
  virtual TRect GetViewport() = 0;
  virtual void PushViewport(const TRect& rect) = 0;
  virtual void PopViewport() = 0;
  // All-zero when the clip stack is empty.
  virtual TRect GetClipRect() = 0;
  virtual void PushClipRect(const TRect& rect) = 0;
  virtual void PopClipRect() = 0;

  // Fills a rectangle given in the current viewport's coordinates.
  virtual void FillRect(const TRect& rect, const TColor& color) = 0;

  // The implementation windows draw through: the installed one, else the
  // process-wide headless one.
  static TWindowRenderer* Get();
  // Installs an implementation (not owned); null goes back to the headless one.
  static void Install(TWindowRenderer* renderer);
};

// Forwards to the engine's renderer (TRenderer) and draws the windows in its
// 2D state; the game installs it once the view's OpenGL context exists.
TWindowRenderer* GetRendererBridge();

// Keeps the two stacks and counts fills; draws nothing. Its bottom viewport
// and clip rectangle are the screen (1024 by 768 until SetScreenSize).
class THeadlessWindowRenderer : public TWindowRenderer {
 public:
  THeadlessWindowRenderer();
  void SetScreenSize(int width, int height);

  bool BeginDraw() override { return true; }
  void Clear(int) override {}
  void EndDraw(bool) override {}
  TRect GetViewport() override { return mViewports.back(); }
  void PushViewport(const TRect& rect) override { mViewports.push_back(rect); }
  void PopViewport() override;
  TRect GetClipRect() override;
  void PushClipRect(const TRect& rect) override { mClips.push_back(rect); }
  void PopClipRect() override;
  void FillRect(const TRect& rect, const TColor& color) override;

  // Every fill of the current frame in screen coordinates, for tests.
  struct TFill {
    TRect rect;
    TColor color;
  };
  std::vector<TFill> mFills;
  bool mRecordFills = false;

 private:
  std::vector<TRect> mViewports;
  std::vector<TRect> mClips;
};

}  // namespace LS50
