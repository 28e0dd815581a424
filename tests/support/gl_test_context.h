#pragma once

#include <cstdint>
#include <vector>

struct SDL_Window;

namespace LS50 {
namespace test {

// A hidden SDL window with an OpenGL 2.1 compatibility context made current,
// for tests that draw (SDL_VIDEODRIVER=offscreen: EGL on Mesa llvmpipe).
class TGLTestContext {
 public:
  TGLTestContext(int width, int height);
  ~TGLTestContext();
  TGLTestContext(const TGLTestContext&) = delete;
  TGLTestContext& operator=(const TGLTestContext&) = delete;

  bool IsValid() const { return mContext != nullptr; }
  int Width() const { return mWidth; }
  int Height() const { return mHeight; }
  void Swap();
  // Makes the renderer for a frame of the context's size: batching on, no
  // frame limit, clip and viewport the whole frame.
  void InitRenderer();

 private:
  SDL_Window* mWindow = nullptr;
  void* mContext = nullptr;
  int mWidth;
  int mHeight;
};

}  // namespace test
}  // namespace LS50
