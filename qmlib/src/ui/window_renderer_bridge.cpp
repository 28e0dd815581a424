// The window tree's drawing through the engine's renderer.
#include "render/renderer.h"
#include "render/texture.h"
#include "ui/window_renderer.h"

namespace LS50 {

namespace {

class TRendererBridge : public TWindowRenderer {
 public:
  bool BeginDraw() override {
    TRenderer* r = TRenderer::GetInstance();
    if (!r->BeginDraw(true)) return false;
    // Windows fill and draw in the 2D state for the whole frame.
    mIn2d = r->Begin2d();
    return true;
  }
  void Clear(int) override { TRenderer::GetInstance()->Clear(0); }
  void EndDraw(bool present) override {
    TRenderer* r = TRenderer::GetInstance();
    if (mIn2d) r->End2d();
    mIn2d = false;
    r->EndDraw(present);
  }
  bool DrawsAgain() override { return TRenderer::GetInstance()->DrawsAgain(); }
  TRect GetViewport() override { return TRenderer::GetInstance()->GetViewport(); }
  void PushViewport(const TRect& rect) override {
    TRenderer::GetInstance()->PushViewport(rect);
    Reenter2d();
  }
  void PopViewport() override {
    TRenderer::GetInstance()->PopViewport();
    Reenter2d();
  }
  TRect GetClipRect() override { return TRenderer::GetInstance()->GetClipRect(); }
  void PushClipRect(const TRect& rect) override { TRenderer::GetInstance()->PushClipRect(rect); }
  void PopClipRect() override { TRenderer::GetInstance()->PopClipRect(); }
  void FillRect(const TRect& rect, const TColor& color) override {
    TRenderer::GetInstance()->FillRect(rect, color, boost::shared_ptr<TTexture>());
  }

 private:
  // A new viewport needs the 2D projection over it, which Begin2d installs:
  // windows then draw vertices in their own coordinates, as their fills do.
  void Reenter2d() {
    if (!mIn2d) return;
    TRenderer* r = TRenderer::GetInstance();
    r->End2d();
    mIn2d = r->Begin2d();
  }

  bool mIn2d = false;
};

}  // namespace

TWindowRenderer* GetRendererBridge() {
  static TRendererBridge bridge;
  return &bridge;
}

}  // namespace LS50
