#include "platform/gl/gl_frame_pacer.h"

#include "platform/gl/gl_api.h"

namespace LS50 {

namespace {

// Waited for in steps of a second: a slow frame on a loaded machine may
// take longer, and is waited for until it is drawn or the driver fails.
const GLuint64 kPaceStepNs = 1000000000u;

}  // namespace

TGLFramePacer::~TGLFramePacer() {
  for (void*& fence : mFences)
    if (fence && glIsSync(AsSync(fence))) glDeleteSync(AsSync(fence));
}

void TGLFramePacer::Revalidate() {
  for (void*& fence : mFences)
    if (fence && !glIsSync(AsSync(fence))) fence = nullptr;
}

void TGLFramePacer::EndFrame() {
  if (mUsable < 0) mUsable = HasGLVersionOr(3, 2, "GL_ARB_sync") ? 1 : 0;
  if (!mUsable) return;
  void*& slot = mFences[mNext];
  mNext = (mNext + 1) % kFramesAhead;
  if (slot) {
    GLenum waited = GL_TIMEOUT_EXPIRED;
    while (waited == GL_TIMEOUT_EXPIRED)
      waited = glClientWaitSync(AsSync(slot), GL_SYNC_FLUSH_COMMANDS_BIT, kPaceStepNs);
    glDeleteSync(AsSync(slot));
    slot = nullptr;
    if (waited == GL_WAIT_FAILED) {
      mUsable = 0;
      return;
    }
  }
  slot = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
}

}  // namespace LS50
