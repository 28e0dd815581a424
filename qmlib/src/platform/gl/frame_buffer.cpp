#include "platform/gl/frame_buffer.h"

#include "core/base/str.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_texture_data.h"

namespace LS50 {

namespace {
// Binding is a state of each thread's own context, so the flag is kept per
// thread: a flag shared by all threads would let the loader's unbinding hide
// the main thread's bound target (whose draws would then miss the display).
thread_local bool tFrameBufferBound = false;
thread_local TFrameBuffer* tThreadFrameBuffer = nullptr;
}  // namespace

TFrameBuffer::~TFrameBuffer() {
  if (mName != 0) {
    if (tFrameBufferBound) {
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      tFrameBufferBound = false;
    }
    glDeleteFramebuffers(1, &mName);
  }
}

TFrameBuffer& TFrameBuffer::ForThread() {
  if (!tThreadFrameBuffer) tThreadFrameBuffer = new TFrameBuffer();
  return *tThreadFrameBuffer;
}

void TFrameBuffer::DestroyForThread() {
  delete tThreadFrameBuffer;
  tThreadFrameBuffer = nullptr;
}

bool TFrameBuffer::IsBound() { return tFrameBufferBound; }

void TFrameBuffer::Push(TGLTextureData* target) {
  if (mName == 0) glGenFramebuffers(1, &mName);
  mStack.push_back(TFrameBufferState{target});
  Bind(target);
}

void TFrameBuffer::Pop() {
  if (!mStack.empty()) mStack.pop_back();  // mends a crash on a pop without a push
  Bind(mStack.empty() ? nullptr : mStack.back().target);
}

void TFrameBuffer::Bind(TGLTextureData* target) {
  if (!target) {
    if (tFrameBufferBound) {
      glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, 0, 0);
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    tFrameBufferBound = false;
    return;
  }
  if (target->IsSlow()) {
    Trace(str::Printf("ERROR: Attempt to set slow texture (%s) as render target.  Only HW textures can be "
                      "render targets.  Ignoring request.",
                      target->mName.c_str()));
    return;
  }
  glBindFramebuffer(GL_FRAMEBUFFER, mName);
  tFrameBufferBound = true;
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->GetGLName(), 0);
  GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
  if (status != GL_FRAMEBUFFER_COMPLETE) {
    Trace(str::Printf("Framebuffer creation incomplete -- ERROR(0x%08x).  Attempted to connect texture id %d: "
                      "%s.\nTex width : %d\tTex height : %d",
                      status, static_cast<int>(target->GetGLName()), target->mName.c_str(), target->mTextureWidth,
                      target->mTextureHeight));
  }
}

}  // namespace LS50
