#pragma once

#include <deque>

namespace LS50 {

class TGLTextureData;

// Binds textures as render targets through one frame-buffer object. One
// instance per thread (the loader thread renders through its own context),
// so the stack of nested targets never crosses threads.
class TFrameBuffer {
 public:
  struct TFrameBufferState {
    TGLTextureData* target;  // not owned
  };

  TFrameBuffer() = default;
  ~TFrameBuffer();
  TFrameBuffer(const TFrameBuffer&) = delete;
  TFrameBuffer& operator=(const TFrameBuffer&) = delete;

  void Push(TGLTextureData* target);
  // Binds the new top again, or the display when the stack is empty.
  void Pop();
  // Null binds the display's frame buffer.
  void Bind(TGLTextureData* target);
  int GetDepth() const { return static_cast<int>(mStack.size()); }

  // The calling thread's instance, made on first use.
  static TFrameBuffer& ForThread();
  // Deletes the calling thread's instance (its context must be current).
  static void DestroyForThread();
  // True while a frame-buffer object is bound on the calling thread.
  static bool IsBound();

 private:
  std::deque<TFrameBufferState> mStack;
  unsigned int mName = 0;
};

}  // namespace LS50
