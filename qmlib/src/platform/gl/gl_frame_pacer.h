#pragma once

namespace LS50 {

// Bounds the frames the driver holds queued. A software driver records each
// frame whole (every texture change stores a copy of its rasteriser state)
// and draws it later on its own threads; without a bound the main thread
// runs dozens of frames ahead of them, and the recorded frames take the
// memory (hundreds of megabytes on a scene of a few hundred pictures) and
// the latency. At the end of each presented frame a fence is set; the
// main thread waits until the frame kFramesAhead before it has been drawn.
// Without fences (before OpenGL 3.2 and without the extension) frames are
// not paced. Main thread, with the view's context.
class TGLFramePacer {
 public:
  static constexpr int kFramesAhead = 2;

  TGLFramePacer() = default;
  ~TGLFramePacer();
  TGLFramePacer(const TGLFramePacer&) = delete;
  TGLFramePacer& operator=(const TGLFramePacer&) = delete;

  void EndFrame();
  // After the context may have changed: fences it no longer knows are
  // forgotten.
  void Revalidate();

 private:
  int mUsable = -1;  // -1 not yet asked
  int mNext = 0;
  void* mFences[kFramesAhead] = {};  // GLsync of recent frames, or null
};

}  // namespace LS50
