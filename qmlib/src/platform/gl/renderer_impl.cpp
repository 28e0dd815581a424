#include "platform/gl/renderer_impl.h"

#include <algorithm>
#include <cstring>

#include "core/services/platform.h"
#include "platform/gl/frame_buffer.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_frame_pacer.h"
#include "platform/gl/gl_mesh.h"
#include "platform/gl/gl_stream_buffer.h"
#include "platform/gl/gl_texture_data.h"
#include "platform/gl/gl_unit_program.h"
#include "platform/host/host.h"
#include "platform/host/test_hooks.h"
#include "render/frame_damage.h"
#include "render/renderer.h"
#include "render/surface_texture.h"

namespace LS50 {

TGLRenderer* TGLRenderer::sInstance = nullptr;

namespace {

bool HasExtension(const char* name) {
  const char* all = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
  if (!all) return false;
  const size_t n = std::strlen(name);
  for (const char* p = std::strstr(all, name); p; p = std::strstr(p + n, name))
    if ((p == all || p[-1] == ' ') && (p[n] == ' ' || p[n] == '\0')) return true;
  return false;
}

bool FlipRenderTargetSetting() { return TPlatform::GetSettingBool("macfliprendertarget"); }

}  // namespace

TGLRenderer::TGLRenderer(TRenderer* frontEnd)
    : mFrontEnd(frontEnd), mOutlineColor(0, 0, 0, 1), mClipRect(0, 0, 0, 0), mViewport(0, 0, 0, 0) {
  sInstance = this;
  GLint viewport[4] = {0, 0, 0, 0};
  glGetIntegerv(GL_VIEWPORT, viewport);
  mDisplayWidth = viewport[2];
  mDisplayHeight = viewport[3];
  // Packed colours are the bytes B, G, R, A: where OpenGL reads that order
  // itself the per-draw colour copy is skipped.
  mBgraColors = HasExtension("GL_ARB_vertex_array_bgra") || HasExtension("GL_EXT_vertex_array_bgra");
  mStream.reset(new TGLStreamBuffer);
  mPacer.reset(new TGLFramePacer);
  mSpanCache.reset(new TGLSpanCache);
  mUnitProgram.reset(new TGLUnitProgram);
}

TGLRenderer::~TGLRenderer() {
  mStream.reset();
  mPacer.reset();
  mSpanCache.reset();
  mUnitProgram.reset();
  if (mKeptTexture) glDeleteTextures(1, &mKeptTexture);
  TFrameBuffer::DestroyForThread();
  if (sInstance == this) sInstance = nullptr;
}

void TGLRenderer::InvalidateStateCache() {
  mBlendOn = mAlphaTestOn = mDepthTestOn = mCullOn = mLightingOn = -1;
  mTexture2DOn = mVertexArrayOn = mTexCoordArrayOn = mNormalArrayOn = mColorArrayOn = -1;
  mGLBlendMode = -2;
  mAlphaRef = -1;
  mDepthMask = -1;
  mColorMask = -1;
  mCullFront = -1;
  mShadeModel = -1;
  mTexReplace = -1;
  ++mStateEpoch;
  for (TBoundTexture& bound : mUnitBound) bound = TBoundTexture();
  mStream->Revalidate();
  mPacer->Revalidate();
  // The screen matrices may not have survived whatever made the cache stale.
  SettleMatrices();
}

void TGLRenderer::EnableState(unsigned int cap, bool on, int8_t& cached) {
  if (cached == static_cast<int8_t>(on)) return;
  cached = static_cast<int8_t>(on);
  ++mStateEpoch;
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
}

// White fragments times a texel are the texel: replacing spares a software
// rasteriser the colour's interpolation and multiply on every pixel.
void TGLRenderer::TextureReplaces(bool on) {
  if (mTexReplace == static_cast<int8_t>(on)) return;
  mTexReplace = static_cast<int8_t>(on);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, on ? GL_REPLACE : GL_MODULATE);
}

void TGLRenderer::ClientArray(unsigned int array, bool on, int8_t& cached) {
  if (cached == static_cast<int8_t>(on)) return;
  cached = static_cast<int8_t>(on);
  if (on)
    glEnableClientState(array);
  else
    glDisableClientState(array);
}

void TGLRenderer::SetBlendMode(int mode) {
  if (mode != mBlendMode) ++mStateEpoch;
  mBlendMode = mode;
  if (mode < 0 || mode > 6 || mode == mGLBlendMode) return;
  mGLBlendMode = mode;
  ++mStateEpoch;
  EnableState(GL_BLEND, mode != 1, mBlendOn);
  switch (mode) {
    case 0: glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA); break;
    case 2: glBlendFunc(GL_SRC_ALPHA, GL_ONE); break;
    case 3: glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_COLOR); break;
    case 4: glBlendFunc(GL_ZERO, GL_SRC_COLOR); break;
    case 5: glBlendFunc(GL_ONE, GL_ZERO); break;
    case 6: glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE); break;
    default: break;
  }
}

void TGLRenderer::SetAlphaTest(uint8_t ref) {
  EnableState(GL_ALPHA_TEST, ref != 0, mAlphaTestOn);
  if (ref != 0 && mAlphaRef != ref) {
    mAlphaRef = ref;
    ++mStateEpoch;
    glAlphaFunc(GL_GEQUAL, ref / 255.0f);
  }
}

void TGLRenderer::SetDepthWrite(bool on) {
  if (mDepthMask == static_cast<int8_t>(on)) return;
  mDepthMask = static_cast<int8_t>(on);
  ++mStateEpoch;
  glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void TGLRenderer::SetDepthTest(bool on) {
  EnableState(GL_DEPTH_TEST, on, mDepthTestOn);
  if (on) ClearStaleDepth();
}

// Colour mask bits: 1 red, 2 green, 4 blue, 8 alpha.
int TGLRenderer::CurrentColorMask() {
  if (mColorMask < 0) {
    GLboolean m[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, m);
    mColorMask = (m[0] ? 1 : 0) | (m[1] ? 2 : 0) | (m[2] ? 4 : 0) | (m[3] ? 8 : 0);
    ++mStateEpoch;
  }
  return mColorMask;
}

void TGLRenderer::ApplyColorMask(int mask) {
  if (mask == CurrentColorMask()) return;
  mColorMask = mask;
  ++mStateEpoch;
  glColorMask((mask & 1) != 0, (mask & 2) != 0, (mask & 4) != 0, (mask & 8) != 0);
}

void TGLRenderer::SetColorWrite(bool on) { ApplyColorMask((on ? 7 : 0) | (CurrentColorMask() & 8)); }

// Red, green and blue all follow the current red mask.
void TGLRenderer::SetAlphaWrite(bool on) { ApplyColorMask(((CurrentColorMask() & 1) ? 7 : 0) | (on ? 8 : 0)); }

void TGLRenderer::SetCullMode(int mode) {
  EnableState(GL_CULL_FACE, mode != 1, mCullOn);
  if (mode == 1) return;
  const int front = mode == 2 ? GL_CCW : GL_CW;
  if (front == mCullFront) return;
  mCullFront = front;
  ++mStateEpoch;
  glCullFace(GL_BACK);
  glFrontFace(front);
}

void TGLRenderer::SetShadeModel(int model) {
  const int glModel = model == 1 ? GL_FLAT : GL_SMOOTH;
  if (glModel == mShadeModel) return;
  mShadeModel = glModel;
  glShadeModel(glModel);
}

void TGLRenderer::SetAmbientLight(const TColor& color) { glLightModelfv(GL_LIGHT_MODEL_AMBIENT, GLColor(color)); }

void TGLRenderer::SetMaterial(const TMaterial& material) {
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, GLColor(material.diffuse));
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, GLColor(material.ambient));
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, GLColor(material.specular));
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, GLColor(material.emission));
  glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, material.shininess);
}

void TGLRenderer::SetLight(int index, const TLight* light) {
  if (index < 0 || index > 3) return;
  const GLenum id = GL_LIGHT0 + index;
  if (!light) {
    glDisable(id);
    return;
  }
  if (light->enabled)
    glEnable(id);
  else
    glDisable(id);
  glLightfv(id, GL_AMBIENT, GLColor(light->ambient));
  glLightfv(id, GL_DIFFUSE, GLColor(light->diffuse));
  glLightfv(id, GL_SPECULAR, GLColor(light->specular));
  const TVec3& d = light->direction;
  const TVec3& p = light->position;
  switch (light->kind) {
    case 0: {
      const float position[4] = {d.x, -d.y, d.z, 0.0f};
      glLightfv(id, GL_POSITION, position);
      break;
    }
    case 2: {
      const float direction[3] = {d.x, -d.y, d.z};
      glLightfv(id, GL_SPOT_DIRECTION, direction);
    }
      [[fallthrough]];
    case 1: {
      const float position[4] = {p.x, p.y, p.z, 1.0f};
      glLightfv(id, GL_POSITION, position);
      glLightf(id, GL_CONSTANT_ATTENUATION, light->constantAttenuation);
      glLightf(id, GL_LINEAR_ATTENUATION, light->linearAttenuation);
      glLightf(id, GL_QUADRATIC_ATTENUATION, light->quadraticAttenuation);
      break;
    }
    default:
      Trace(str::Printf("ERROR: Illegal light type (%d) given to SetLight.", light->kind));
      break;
  }
}

void TGLRenderer::SetTextureWrap(int wrapS, int wrapT, int unit) {
  if (unit < 0 || unit > 7) return;
  if (mWrapS[unit] != wrapS || mWrapT[unit] != wrapT) ++mStateEpoch;
  mWrapS[unit] = wrapS;
  mWrapT[unit] = wrapT;
}

void TGLRenderer::SetTextureFilter(int mode) {
  if (mode != mFilterMode) ++mStateEpoch;
  mFilterMode = mode;
}

void TGLRenderer::SetTexture(const boost::shared_ptr<TTexture>& texture) {
  if (texture != mTexture) mTexture = texture;
}

// The front end forwards every option; "width" and "height" are the
// display mode's size, which is the size of the display as a target.
// Kept, not ignored: OpenGL counts rows from the bottom, so reading or copying the display turns rows about its height.
void TGLRenderer::SetOption(const str& key, const str& value) {
  if (key == "width") mDisplayWidth = value.ToInt();
  if (key == "height") mDisplayHeight = value.ToInt();
}

str TGLRenderer::GetOption(const str& /*key*/) const { return str(); }

void TGLRenderer::ApplyModelView() {
  if (mScreenMatrices) {
    SettleMatrices();
    return;
  }
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glMultMatrixf(GLMatrix(mWorld * mView));
}

void TGLRenderer::SetWorldMatrix(const TMat4& m) {
  mWorld = m;
  ApplyModelView();
}

void TGLRenderer::SetViewMatrix(const TMat4& m) {
  mView = m;
  ApplyModelView();
}

void TGLRenderer::SetProjectionMatrix(const TMat4& m) {
  mProjection = m;
  if (mScreenMatrices)
    SettleMatrices();
  else
    LoadProjection();
}

void TGLRenderer::LoadProjection() {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glMultMatrixf(GLMatrix(mProjection));
  glMatrixMode(GL_MODELVIEW);
}

void TGLRenderer::GetTargetSize(int* width, int* height) const {
  if (mRenderTarget) {
    *width = static_cast<int>(mRenderTarget->GetWidth());
    *height = static_cast<int>(mRenderTarget->GetHeight());
  } else {
    *width = mDisplayWidth;
    *height = mDisplayHeight;
  }
}

void TGLRenderer::SetOrtho2D(float nearPlane, float farPlane) {
  int w = 0, h = 0;
  GetTargetSize(&w, &h);
  const TRect& v = mViewport;
  float left = 0, top = 0, right = static_cast<float>(v.right - v.left), bottom = static_cast<float>(v.bottom - v.top);
  if (v.left < 0) left = static_cast<float>(-v.left);
  if (v.top < 0) top = static_cast<float>(-v.top);
  if (v.right > w) right -= static_cast<float>(v.right - w);
  if (v.bottom > h) bottom -= static_cast<float>(v.bottom - h);
  TMat4 ortho;
  ortho.SetOrtho(left, right, bottom, top, nearPlane, farPlane);
  SetProjectionMatrix(ortho);
}

// The OpenGL viewport of a stored viewport: clamped to the target and, on the
// display, turned upside down (OpenGL counts rows from the bottom).
void TGLRenderer::ApplyViewport(const TRect& rect) {
  SettleMatrices();
  int w = 0, h = 0;
  GetTargetSize(&w, &h);
  const int l = std::clamp(rect.left, 0, w), r = std::clamp(rect.right, 0, w);
  const int t = std::clamp(rect.top, 0, h), b = std::clamp(rect.bottom, 0, h);
  mViewportPixels[0] = std::max(0, r - l);
  mViewportPixels[1] = std::max(0, b - t);
  if (IsRenderTargetActive())
    glViewport(l, t, std::max(0, r - l), std::max(0, b - t));
  else
    glViewport(l, h - b, std::max(0, r - l), std::max(0, b - t));
}

void TGLRenderer::SetViewport(int left, int top, int right, int bottom) {
  mViewport = TRect(left, top, right, bottom);
  ApplyViewport(mViewport);
}

// Scissor only when the rectangle does not cover the whole target; on the
// display the box is turned upside down and cut to the display.
void TGLRenderer::ApplyClip(const TRect& rect) {
  if (mFrameUnseen && !IsRenderTargetActive()) {
    glEnable(GL_SCISSOR_TEST);
    glScissor(0, 0, 0, 0);
    return;
  }
  int w = 0, h = 0;
  GetTargetSize(&w, &h);
  int l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right);
  int t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom);
  const bool parts = mHasPassRect && !IsRenderTargetActive();
  if (parts) {
    l = std::max(l, mPassRect.left);
    t = std::max(t, mPassRect.top);
    r = std::max(l, std::min(r, mPassRect.right));
    b = std::max(t, std::min(b, mPassRect.bottom));
  }
  const bool whole = !parts && rect.left <= 0 && rect.top <= 0 && rect.right >= w && rect.bottom >= h;
  if (whole) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  if (!IsRenderTargetActive()) {
    l = std::clamp(l, 0, w);
    r = std::clamp(r, 0, w);
    const int ft = std::clamp(h - b, 0, h), fb = std::clamp(h - t, 0, h);
    glScissor(l, ft, r - l, fb - ft);
  } else {
    glScissor(l, t, r - l, b - t);
  }
}

void TGLRenderer::SetClipRect(const TRect& rect) {
  mClipRect = rect;
  ApplyClip(rect);
}

bool TGLRenderer::BeginFrame() {
  InvalidateStateCache();
  // A pass that only records sends nothing of the display to OpenGL: the
  // caches that turn over with each frame stay as they are. The stream
  // buffer sizes itself after the largest pass (render targets are drawn
  // in every pass): a frame's two passes counted as one doubled it.
  if (mPass != kPassRecord) {
    mSpanCache->BeginFrame();
    mUnitProgram->BeginFrame();
  }
  if (mStream) mStream->BeginFrame();
  // A frame of pictures never tests depth: clearing the display's at every
  // frame made the software rasteriser clear and store a depth buffer
  // nothing read. It is cleared when a draw first enables the test.
  mDepthStale = true;
  // The mask is left on, not restored: every effect sets it before it draws,
  // and reading the driver's mask back would stall each frame.
  glDepthMask(GL_TRUE);
  mDepthMask = 1;
  ++mStateEpoch;
  // Draws still run on an unseen frame, so that whatever they move on (an
  // animation's time, a particle system) moves as in any frame.
  mFrameUnseen = !WillFillFrame();
  // Every pass sets its scissor: a pass drawn whole after one that filled
  // parts would otherwise draw inside those parts until the first clip.
  ApplyClip(mClipRect);
  return true;
}

// A cover not drawn again hides nothing; the draws it was trusted to hide
// were left out all the same.
bool TGLRenderer::LostCover() const {
  return mLostCover || (mRecord && static_cast<long>(mRecord->GetDrawCount()) <= mLastCover);
}

bool TGLRenderer::WillFillFrame() const {
  return host::FrameWanted() || (mFrontEnd && mFrontEnd->GetCaptureTexture());
}

void TGLRenderer::SetFramePass(EFramePass pass, TFrameRecord* record, const std::vector<TRect>& rects,
                               const TFrameRecord* recorded) {
  mPass = pass;
  mRecord = record;
  if (mRecord) mRecord->Clear(mDisplayWidth, mDisplayHeight);
  mPassRects = rects;
  mHasPassRect = pass == kPassParts;
  mPassRect = TRect(0, 0, 0, 0);
  for (size_t i = 0; i < rects.size(); ++i) mPassRect = i == 0 ? rects[i] : mPassRect.Union(rects[i]);
  mLostCover = false;
  mCoverRecord = pass == kPassParts && mRecord ? recorded : nullptr;
  mRectCovers.assign(mCoverRecord ? rects.size() : 0, -1);
  for (size_t d = 0; mCoverRecord && d < mCoverRecord->GetDrawCount(); ++d) {
    const TRect& cover = mCoverRecord->GetDraw(d).cover;
    for (size_t i = 0; i < rects.size(); ++i)
      if (cover.Contains(rects[i])) mRectCovers[i] = static_cast<long>(d);
  }
  mLastCover = -1;
  for (long cover : mRectCovers) mLastCover = std::max(mLastCover, cover);
}

bool TGLRenderer::DrawsDisplay() const { return !IsRenderTargetActive() && !TFrameBuffer::IsBound(); }

bool TGLRenderer::NoteDisplayDrawOutside() {
  TGLRenderer* self = sInstance;
  if (!self || self->mThread != std::this_thread::get_id() || !self->DrawsDisplay()) return true;
  if (self->mRecord) self->mRecord->MarkUnknown();
  return self->mPass != kPassRecord;
}

bool TGLRenderer::CanKeepFrames() {
  if (TFrameBuffer::IsBound() || mDisplayWidth <= 0 || mDisplayHeight <= 0) return false;
  // A multisampled display cannot be copied texel for pixel; the display
  // may be made again with samples at any display change, so it is asked
  // each time.
  GLint sampleBuffers = 0;
  glGetIntegerv(GL_SAMPLE_BUFFERS, &sampleBuffers);
  return sampleBuffers == 0;
}

bool TGLRenderer::BeginKeptFrames() {
  if (!CanKeepFrames()) return false;
  if (mDisplayKeepsWidth != mDisplayWidth || mDisplayKeepsHeight != mDisplayHeight) {
    mDisplayKeepsWidth = mDisplayWidth;
    mDisplayKeepsHeight = mDisplayHeight;
    mDisplayKeeps = ProbeDisplayKeeps();
    if (mDisplayKeeps) Trace("Renderer: frames drawn by parts go straight over the display, which keeps its frame");
    if (mDisplayKeeps && mKeptTexture) {
      glDeleteTextures(1, &mKeptTexture);
      mKeptTexture = 0;
    }
  }
  return true;
}

// Where the window system says presenting leaves the back buffer as drawn,
// the frames after it draw their changes straight over it: no copy of the
// display is kept (a display-sized texture, and a full-screen quad to put
// it back in every frame drawn by parts). Two presents of two colours tell
// whether it holds to that here; they come before the frame that is about to
// be drawn whole, and are near black, as a new window is.
bool TGLRenderer::ProbeDisplayKeeps() {
  host::THost* host = host::GetHost();
  if (!host || !host->ViewKeepsContents()) return false;
  const uint8_t shades[2] = {1, 2};
  for (uint8_t shade : shades) {
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0, 0, shade / 255.0f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    host->SwapView();
  }
  uint8_t pixels[2][4] = {};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels[0]);
  glReadPixels(mDisplayWidth - 1, mDisplayHeight - 1, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixels[1]);
  InvalidateStateCache();
  ApplyClip(mClipRect);
  if (glGetError() != GL_NO_ERROR) return false;
  return pixels[0][2] == shades[1] && pixels[1][2] == shades[1] && pixels[0][0] == 0 && pixels[1][0] == 0;
}

// The kept frame is a texture of the display's size, rows as OpenGL counts
// them. Copies go through the texture calls the rest of the renderer uses:
// a frame-buffer blit made the software driver compile (and keep) a
// program of its own, twenty megabytes.
bool TGLRenderer::MakeKeptFrame(int width, int height) {
  if (mKeptTexture && glIsTexture(mKeptTexture) && width == mKeptWidth && height == mKeptHeight) return true;
  if (mKeptTexture) glDeleteTextures(1, &mKeptTexture);
  glGenTextures(1, &mKeptTexture);
  TGLTextureData::BindTexture2D(mKeptTexture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, nullptr);
  mKeptWidth = width;
  mKeptHeight = height;
  return glGetError() == GL_NO_ERROR;
}

bool TGLRenderer::KeepFrame(const std::vector<TRect>* rects) {
  if (mDisplayKeeps) return CanKeepFrames();
  const int w = mDisplayWidth, h = mDisplayHeight;
  if (!CanKeepFrames() || !MakeKeptFrame(w, h)) return false;
  TGLTextureData::BindTexture2D(mKeptTexture);
  glReadBuffer(GL_BACK);
  if (!rects) {
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, w, h);
  } else {
    for (const TRect& r : *rects) {
      const int l = std::clamp(r.left, 0, w), rr = std::clamp(r.right, 0, w);
      const int b = std::clamp(h - r.bottom, 0, h), t = std::clamp(h - r.top, 0, h);
      if (rr > l && t > b) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, l, b, l, b, rr - l, t - b);
    }
  }
  return glGetError() == GL_NO_ERROR;
}

bool TGLRenderer::RestoreKeptFrame() {
  // The display holds it still.
  if (mDisplayKeeps) return CanKeepFrames();
  const int w = mDisplayWidth, h = mDisplayHeight;
  if (!mKeptTexture || w != mKeptWidth || h != mKeptHeight || !CanKeepFrames() || !glIsTexture(mKeptTexture))
    return false;
  // One quad over the display, the texels as they are; every state it sets
  // goes back, and the state cache is forgotten at the frame's start.
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDisable(GL_LIGHTING);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glViewport(0, 0, w, h);
  glActiveTexture(GL_TEXTURE0);
  glEnable(GL_TEXTURE_2D);
  TGLTextureData::BindTexture2D(mKeptTexture);
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0); glVertex2f(-1, -1);
  glTexCoord2f(1, 0); glVertex2f(1, -1);
  glTexCoord2f(1, 1); glVertex2f(1, 1);
  glTexCoord2f(0, 1); glVertex2f(-1, 1);
  glEnd();
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
  InvalidateStateCache();
  ApplyViewport(mViewport);
  ApplyClip(mClipRect);
  return glGetError() == GL_NO_ERROR;
}

bool TGLRenderer::Begin2d() {
  EnableState(GL_LIGHTING, false, mLightingOn);
  EnableState(GL_CULL_FACE, false, mCullOn);
  return true;
}

void TGLRenderer::Begin3d() { glEnable(GL_NORMALIZE); }

void TGLRenderer::End3d() { glDisable(GL_NORMALIZE); }

void TGLRenderer::ClearStaleDepth() {
  if (mDepthStale && !TFrameBuffer::IsBound()) ClearDepth();
}

void TGLRenderer::Clear() {
  // The display's depth is cleared by the pass that fills it.
  if (mPass == kPassRecord && DrawsDisplay()) return;
  // ... and only once a draw tests it. A frame of pictures never does, and
  // clearing it anyway had the software rasteriser visit and store every
  // tile of a frame that changed in a few.
  if (!TFrameBuffer::IsBound() && mDepthTestOn != 1) {
    EnableState(GL_DEPTH_TEST, false, mDepthTestOn);
    mDepthStale = true;
    return;
  }
  ClearDepth();
}

void TGLRenderer::ClearDepth() {
  if (!TFrameBuffer::IsBound()) mDepthStale = false;
  const int8_t depthMask = mDepthMask;
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  ApplyClip(mClipRect);
  glDepthMask(depthMask == 0 ? GL_FALSE : GL_TRUE);
  mDepthMask = depthMask == 0 ? 0 : 1;
  ++mStateEpoch;
}

void TGLRenderer::ClearColor(const TColor& color) {
  if (DrawsDisplay() && !NoteDisplayDrawOutside()) return;
  glDisable(GL_SCISSOR_TEST);
  glClearColor(color.r, color.g, color.b, color.a);
  glClear(GL_COLOR_BUFFER_BIT);
  ApplyClip(mClipRect);
}

str TGLRenderer::GetRendererName() const {
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  return str::Printf("%s, GL %s", renderer ? renderer : "?", version ? version : "?");
}

void TGLRenderer::Flush(bool present) {
  if (present) glFlush();
}

void TGLRenderer::EndFrame(bool present) {
  if (present) mPacer->EndFrame();
  if (!mFrontEnd) return;
  if (present && mFrontEnd->GetCaptureTexture()) CaptureFrame();
  mFrontEnd->SetCaptureTexture(boost::shared_ptr<TTexture>());
}

// Copies the finished frame into the capture texture, row 0 the top of the
// picture. Copied straight from the display's buffer rather than by drawing
// the texture into itself, which OpenGL leaves undefined.
void TGLRenderer::CaptureFrame() {
  boost::shared_ptr<TTexture> capture = mFrontEnd->GetCaptureTexture();
  TGLTextureData* data = TGLTextureData::FromTexture(capture);
  if (!data || data->IsSlow()) return;
  const int w = std::min(data->mImageWidth, mDisplayWidth), h = std::min(data->mImageHeight, mDisplayHeight);
  data->MarkWritten();
  TGLTextureData::BindTexture2D(data->GetGLName());
  for (int row = 0; row < h; ++row) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, 0, mDisplayHeight - 1 - row, w, 1);
  TGLTextureData::BindTexture2D(0);
}

bool TGLRenderer::BeginRenderTarget(const boost::shared_ptr<TTexture>& texture) {
  if (!texture) return false;
  mRenderTarget = texture;
  TGLTextureData* data = TGLTextureData::FromTexture(texture);
  if (data) data->MarkWritten();
  TFrameBuffer::ForThread().Push(data);
  const TRect whole(0, 0, static_cast<int>(texture->GetWidth()), static_cast<int>(texture->GetHeight()));
  if (mFrontEnd) {
    mFrontEnd->PushViewport(whole);
    mFrontEnd->PushClipRect(whole);
  } else {
    SetViewport(whole.left, whole.top, whole.right, whole.bottom);
    SetClipRect(whole);
  }
  return true;
}

void TGLRenderer::EndRenderTarget() {
  TFrameBuffer::ForThread().Pop();
  boost::shared_ptr<TTexture> target = mRenderTarget;
  // Viewport and clip go back to the display's conventions.
  mRenderTarget.reset();
  if (mFrontEnd) {
    mFrontEnd->PopViewport();
    mFrontEnd->PopClipRect();
  }
  ApplyViewport(mViewport);
  ApplyClip(mClipRect);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  mColorMask = 15;
  ++mStateEpoch;
  // The test may have been enabled while the target was bound.
  if (mDepthTestOn == 1) ClearStaleDepth();
  if (!mFlipRead) {
    mFlipRenderTarget = FlipRenderTargetSetting();
    mFlipRead = true;
  }
  TGLTextureData* data = TGLTextureData::FromTexture(target);
  if (data) data->MarkWritten();
  if (mFlipRenderTarget && data) {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (data->Lock(&pixels, &pitch, TTextureData::kLockReadWrite)) {
      // The picture's rows, not the storage's: padded storage turned whole put the picture in its padding.
      const int w = std::min(data->mImageWidth, data->mTextureWidth);
      const int h = std::min(data->mImageHeight, data->mTextureHeight);
      for (int i = 0; i < h / 2; ++i)
        std::swap_ranges(pixels + static_cast<size_t>(i) * pitch, pixels + static_cast<size_t>(i) * pitch + w,
                         pixels + static_cast<size_t>(h - 1 - i) * pitch);
      data->Unlock();
    }
  }
}

}  // namespace LS50
