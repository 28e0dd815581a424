#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/host/host.h"

namespace LS50 {
namespace test {

// The host layer's hidden window with its OpenGL context made current, for
// tests that draw (SDL_VIDEODRIVER=offscreen: EGL on Mesa llvmpipe).
class TGLTestContext {
 public:
  TGLTestContext(int width, int height);
  ~TGLTestContext();
  TGLTestContext(const TGLTestContext&) = delete;
  TGLTestContext& operator=(const TGLTestContext&) = delete;

  bool IsValid() const { return mValid; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  void Swap();
  // Makes the renderer for a frame of the context's size: batching on, no
  // frame limit, clip and viewport the whole frame.
  void InitRenderer();

 private:
  std::unique_ptr<host::THost> mHost;
  bool mValid = false;
  int mWidth;
  int mHeight;
};

}  // namespace test
}  // namespace LS50
