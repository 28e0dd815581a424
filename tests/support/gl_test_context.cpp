#include "support/gl_test_context.h"

#include <SDL2/SDL.h>

#include <cstdio>

#include "core/str.h"
#include "render/renderer.h"

namespace LS50 {
namespace test {

TGLTestContext::TGLTestContext(int width, int height) : mWidth(width), mHeight(height) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::fprintf(stderr, "SDL video: %s\n", SDL_GetError());
    return;
  }
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  mWindow = SDL_CreateWindow("gl test", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (mWindow) mContext = SDL_GL_CreateContext(mWindow);
  if (!mContext) {
    std::fprintf(stderr, "GL context: %s\n", SDL_GetError());
    return;
  }
  SDL_GL_MakeCurrent(mWindow, mContext);
  SDL_GL_SetSwapInterval(0);
}

TGLTestContext::~TGLTestContext() {
  if (mContext) SDL_GL_DeleteContext(mContext);
  if (mWindow) SDL_DestroyWindow(mWindow);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void TGLTestContext::Swap() {
  if (mWindow) SDL_GL_SwapWindow(mWindow);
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
