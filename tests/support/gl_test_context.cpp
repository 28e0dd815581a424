/*
 * Opens a hidden view through the host layer and sets the renderer up to fill it. If any step
 * fails the context is marked invalid, so callers check IsValid before InitRenderer.
 */
#include "support/gl_test_context.h"

#include <cstdio>

#include "core/base/str.h"
#include "render/renderer.h"

namespace LS50 {
namespace test {

TGLTestContext::TGLTestContext(int width, int height) : mHost(host::CreateSdlHost()), mWidth(width), mHeight(height) {
  // Stops at the first failure, so a null host is never called.
  mValid = mHost && mHost->CreateView(width, height, 0) && mHost->MakeViewCurrent();
  if (!mValid) {
    std::fprintf(stderr, "no OpenGL view of %dx%d\n", width, height);
    return;
  }
  // Swaps need not wait for the display.
  mHost->SetSwapInterval(0);
}

TGLTestContext::~TGLTestContext() {
  if (mHost) mHost->ClearCurrent();
}

void TGLTestContext::Swap() {
  if (mValid) mHost->SwapView();
}

void TGLTestContext::InitRenderer() {
  TRenderer* r = TRenderer::GetInstance();
  r->SetOption("initcache", "1");
  r->SetOption("width", str::Printf("%d", mWidth));
  r->SetOption("height", str::Printf("%d", mHeight));
  r->SetOption("fps", "0");
  r->PushClipRect(TRect(0, 0, mWidth, mHeight));
  r->PushViewport(TRect(0, 0, mWidth, mHeight));
}

}  // namespace test
}  // namespace LS50
