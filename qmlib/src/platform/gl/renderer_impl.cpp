#include "platform/gl/renderer_impl.h"

#include <algorithm>
#include <cstring>

#include "core/platform.h"
#include "platform/gl/frame_buffer.h"
#include "platform/gl/gl_api.h"
#include "platform/gl/gl_mesh.h"
#include "platform/gl/gl_texture_data.h"
#include "render/renderer.h"
#include "render/surface_texture.h"
#include "render/vertex_set.h"

namespace LS50 {

TGLRenderer* TGLRenderer::sInstance = nullptr;

namespace {

const GLenum kPrimitives[7] = {0, GL_POINTS, GL_LINES, GL_LINE_STRIP, GL_TRIANGLES, GL_TRIANGLE_STRIP, GL_TRIANGLE_FAN};

GLint WrapMode(int mode) {
  switch (mode) {
    case 0: return GL_CLAMP_TO_EDGE;
    case 1: return GL_REPEAT;
    case 2: return GL_MIRRORED_REPEAT;
    default: return 0;
  }
}

TGLTextureData* GLDataOf(const boost::shared_ptr<TTexture>& texture) {
  boost::shared_ptr<TSurfaceTexture> surface = TSurfaceTexture::FromTexture(texture);
  return surface ? static_cast<TGLTextureData*>(surface->GetTextureData()) : nullptr;
}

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
}

TGLRenderer::~TGLRenderer() {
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
}

void TGLRenderer::EnableState(unsigned int cap, bool on, int8_t& cached) {
  if (cached == static_cast<int8_t>(on)) return;
  cached = static_cast<int8_t>(on);
  if (on)
    glEnable(cap);
  else
    glDisable(cap);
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
  mBlendMode = mode;
  if (mode < 0 || mode > 6 || mode == mGLBlendMode) return;
  mGLBlendMode = mode;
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
    glAlphaFunc(GL_GEQUAL, ref / 255.0f);
  }
}

void TGLRenderer::SetDepthWrite(bool on) {
  if (mDepthMask == static_cast<int8_t>(on)) return;
  mDepthMask = static_cast<int8_t>(on);
  glDepthMask(on ? GL_TRUE : GL_FALSE);
}

void TGLRenderer::SetDepthTest(bool on) { EnableState(GL_DEPTH_TEST, on, mDepthTestOn); }

// Colour mask bits: 1 red, 2 green, 4 blue, 8 alpha.
int TGLRenderer::CurrentColorMask() {
  if (mColorMask < 0) {
    GLboolean m[4];
    glGetBooleanv(GL_COLOR_WRITEMASK, m);
    mColorMask = (m[0] ? 1 : 0) | (m[1] ? 2 : 0) | (m[2] ? 4 : 0) | (m[3] ? 8 : 0);
  }
  return mColorMask;
}

void TGLRenderer::ApplyColorMask(int mask) {
  if (mask == CurrentColorMask()) return;
  mColorMask = mask;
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
  mWrapS[unit] = wrapS;
  mWrapT[unit] = wrapT;
}

void TGLRenderer::SetTextureFilter(int mode) { mFilterMode = mode; }

void TGLRenderer::SetTexture(const boost::shared_ptr<TTexture>& texture) {
  if (texture != mTexture) mTexture = texture;
}

// The front end forwards every option; "width" and "height" are the
// display mode's size, which is the size of the display as a target.
void TGLRenderer::SetOption(const str& key, const str& value) {
  if (key == "width") mDisplayWidth = value.ToInt();
  if (key == "height") mDisplayHeight = value.ToInt();
}

str TGLRenderer::GetOption(const str& /*key*/) const { return str(); }

void TGLRenderer::ApplyModelView() {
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
  int w = 0, h = 0;
  GetTargetSize(&w, &h);
  const int l = std::clamp(rect.left, 0, w), r = std::clamp(rect.right, 0, w);
  const int t = std::clamp(rect.top, 0, h), b = std::clamp(rect.bottom, 0, h);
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
  int w = 0, h = 0;
  GetTargetSize(&w, &h);
  const bool whole = rect.left <= 0 && rect.top <= 0 && rect.right >= w && rect.bottom >= h;
  if (whole) {
    glDisable(GL_SCISSOR_TEST);
    return;
  }
  glEnable(GL_SCISSOR_TEST);
  int l = std::min(rect.left, rect.right), r = std::max(rect.left, rect.right);
  int t = std::min(rect.top, rect.bottom), b = std::max(rect.top, rect.bottom);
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
  glDepthMask(GL_TRUE);
  glClear(GL_DEPTH_BUFFER_BIT);
  mDepthMask = 1;
  return true;
}

bool TGLRenderer::Begin2d() {
  EnableState(GL_LIGHTING, false, mLightingOn);
  EnableState(GL_CULL_FACE, false, mCullOn);
  return true;
}

void TGLRenderer::Clear() {
  const int8_t depthMask = mDepthMask;
  glDepthMask(GL_TRUE);
  glDisable(GL_SCISSOR_TEST);
  glClear(GL_DEPTH_BUFFER_BIT);
  ApplyClip(mClipRect);
  glDepthMask(depthMask == 0 ? GL_FALSE : GL_TRUE);
  mDepthMask = depthMask == 0 ? 0 : 1;
}

void TGLRenderer::ClearColor(const TColor& color) {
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
  if (!mFrontEnd) return;
  if (present && mFrontEnd->GetCaptureTexture()) CaptureFrame();
  mFrontEnd->SetCaptureTexture(boost::shared_ptr<TTexture>());
}

// Copies the finished frame into the capture texture, row 0 the top of the
// picture. Copied straight from the display's buffer rather than by drawing
// the texture into itself, which OpenGL leaves undefined.
void TGLRenderer::CaptureFrame() {
  boost::shared_ptr<TTexture> capture = mFrontEnd->GetCaptureTexture();
  TGLTextureData* data = GLDataOf(capture);
  if (!data || data->IsSlow()) return;
  const int w = std::min(data->mImageWidth, mDisplayWidth), h = std::min(data->mImageHeight, mDisplayHeight);
  glBindTexture(GL_TEXTURE_2D, data->GetGLName());
  for (int row = 0; row < h; ++row) glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, row, 0, mDisplayHeight - 1 - row, w, 1);
  glBindTexture(GL_TEXTURE_2D, 0);
}

bool TGLRenderer::BeginRenderTarget(const boost::shared_ptr<TTexture>& texture) {
  if (!texture) return false;
  mRenderTarget = texture;
  TGLTextureData* data = GLDataOf(texture);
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
  if (!mFlipRead) {
    mFlipRenderTarget = FlipRenderTargetSetting();
    mFlipRead = true;
  }
  TGLTextureData* data = GLDataOf(target);
  if (mFlipRenderTarget && data) {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (data->Lock(&pixels, &pitch, TTextureData::kLockReadWrite)) {
      const int w = data->mTextureWidth, h = data->mTextureHeight;
      for (int i = 0; i < h / 2; ++i)
        std::swap_ranges(pixels + static_cast<size_t>(i) * pitch, pixels + static_cast<size_t>(i) * pitch + w,
                         pixels + static_cast<size_t>(h - 1 - i) * pitch);
      data->Unlock();
    }
  }
}

void TGLRenderer::BindTexture() {
  if (!mTexture) return;
  mTexture->EnsureLoaded();
  TGLTextureData* data = GLDataOf(mTexture);
  glActiveTexture(GL_TEXTURE0);
  EnableState(GL_TEXTURE_2D, true, mTexture2DOn);
  glBindTexture(GL_TEXTURE_2D, data ? data->GetGLName() : 0);
  const bool mip = data && data->HasFlag(TTextureData::kMipmapped);
  if (mFilterMode == 0) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_NEAREST_MIPMAP_NEAREST : GL_NEAREST);
  } else if (mFilterMode == 1) {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mip ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
  }
  for (int unit = 0; unit < 8; ++unit) {
    const GLint s = WrapMode(mWrapS[unit]), t = WrapMode(mWrapT[unit]);
    if (unit > 0 && mWrapS[unit] == 0 && mWrapT[unit] == 0) continue;  // nothing set on that unit
    glActiveTexture(GL_TEXTURE0 + unit);
    if (s) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, s);
    if (t) glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, t);
  }
  glActiveTexture(GL_TEXTURE0);
}

// Texturing stays on until a draw without a texture: switching it off and
// on around every batch would make the driver rebuild its pipeline state.
void TGLRenderer::UnbindTexture() {}

void TGLRenderer::DrawVertices(int primitive, const TVertexSet& vertices) {
  if (vertices.GetCount() <= 0) return;
  DrawPrimitives(primitive, vertices, nullptr, 0);
}

void TGLRenderer::DrawIndexedVertices(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                      int indexCount) {
  if (vertices.GetCount() <= 0) return;
  DrawPrimitives(primitive, vertices, indices, indexCount);
}

// One pass over a batch: whether all its vertices share one colour, and
// whether a triangle list is made of quads (every second triangle repeating
// the first and third corner of the one before).
TGLRenderer::TBatchShape TGLRenderer::ExamineBatch(const uint8_t* base, int count, int stride, int colorOffset,
                                                   bool triangleList) const {
  TBatchShape shape;
  uint32_t first = 0;
  if (count > 0) std::memcpy(&first, base + colorOffset, 4);
  shape.color = first;
  shape.uniformColor = true;
  for (int i = 1; i < count && shape.uniformColor; ++i) {
    uint32_t c;
    std::memcpy(&c, base + static_cast<size_t>(i) * stride + colorOffset, 4);
    shape.uniformColor = c == first;
  }
  shape.quads = triangleList && count >= 6 && count % 6 == 0 && count <= 0xFFFF;
  for (int q = 0; q < count / 6 && shape.quads; ++q) {
    const uint8_t* v = base + static_cast<size_t>(q) * 6 * stride;
    shape.quads = std::memcmp(v + 3 * stride, v, stride) == 0 && std::memcmp(v + 4 * stride, v + 2 * stride, stride) == 0;
  }
  return shape;
}

const uint16_t* TGLRenderer::QuadIndices(int count) {
  if (static_cast<int>(mQuadIndices.size()) < count) {
    const size_t old = mQuadIndices.size();
    mQuadIndices.resize(static_cast<size_t>(count));
    static const int kCorner[6] = {0, 1, 2, 0, 2, 5};
    for (size_t i = old; i < mQuadIndices.size(); ++i)
      mQuadIndices[i] = static_cast<uint16_t>(i / 6 * 6 + kCorner[i % 6]);
  }
  return mQuadIndices.data();
}

void TGLRenderer::PushScreenOrtho(bool useViewport) {
  int w = 0, h = 0;
  GetTargetSize(&w, &h);
  if (useViewport) {
    w = mViewport.right - mViewport.left;
    h = mViewport.bottom - mViewport.top;
  }
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  if (IsRenderTargetActive())
    glOrtho(0, w, 0, h, mNearPlane, mFarPlane);
  else
    glOrtho(0, w, h, 0, mNearPlane, mFarPlane);
  glMatrixMode(GL_MODELVIEW);
}

void TGLRenderer::DrawPrimitives(int primitive, const TVertexSet& vertices, const uint16_t* indices,
                                 int indexCount) {
  if (primitive < 1 || primitive > 6) {
    Trace(str::Printf("Warning: Illegal type(%d) provided for DrawType in DrawVertices. Aborting DrawVertices.",
                      primitive));
    return;
  }
  BindTexture();
  if (!mTexture) EnableState(GL_TEXTURE_2D, false, mTexture2DOn);
  const int kind = vertices.GetKind();
  const bool target = IsRenderTargetActive();
  if (target) {
    // Row 0 of the target texture holds the top of the picture.
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glScalef(1.0f, -1.0f, 1.0f);
    glMultMatrixf(GLMatrix(mProjection));
    glMatrixMode(GL_MODELVIEW);
  }
  const int count = vertices.GetCount();
  const uint8_t* base = static_cast<const uint8_t*>(vertices.GetVertices());
  ClientArray(GL_VERTEX_ARRAY, true, mVertexArrayOn);
  ClientArray(GL_TEXTURE_COORD_ARRAY, true, mTexCoordArrayOn);
  ClientArray(GL_NORMAL_ARRAY, kind == kVertKind, mNormalArrayOn);
  if (kind == kVertKind) {
    ClientArray(GL_COLOR_ARRAY, false, mColorArrayOn);
    glVertexPointer(3, GL_FLOAT, sizeof(TVert), base);
    glNormalPointer(GL_FLOAT, sizeof(TVert), base + 12);
    glTexCoordPointer(2, GL_FLOAT, sizeof(TVert), base + 24);
    EnableState(GL_LIGHTING, true, mLightingOn);
  } else {
    const int stride = TVertexSet::VertexSize(kind);
    const int colorOffset = kind == kScreenVertKind ? 16 : 12;
    const TBatchShape shape = ExamineBatch(base, count, stride, colorOffset, primitive == 4 && !indices);
    glVertexPointer(3, GL_FLOAT, stride, base);
    glTexCoordPointer(2, GL_FLOAT, stride, base + colorOffset + 4);
    ClientArray(GL_COLOR_ARRAY, !shape.uniformColor, mColorArrayOn);
    if (shape.uniformColor) {
      // One colour for the whole batch: no colour array to fetch.
      const uint32_t c = shape.color;
      glColor4ub(static_cast<GLubyte>(c >> 16), static_cast<GLubyte>(c >> 8), static_cast<GLubyte>(c),
                 static_cast<GLubyte>(c >> 24));
    } else if (mBgraColors) {
      glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, stride, base + colorOffset);
    } else {
      mColorBytes.resize(static_cast<size_t>(count) * 4);
      for (int i = 0; i < count; ++i) {
        uint32_t c;
        std::memcpy(&c, base + static_cast<size_t>(i) * stride + colorOffset, 4);
        uint8_t* out = &mColorBytes[static_cast<size_t>(i) * 4];
        out[0] = static_cast<uint8_t>(c >> 16);
        out[1] = static_cast<uint8_t>(c >> 8);
        out[2] = static_cast<uint8_t>(c);
        out[3] = static_cast<uint8_t>(c >> 24);
      }
      glColorPointer(4, GL_UNSIGNED_BYTE, 0, mColorBytes.data());
    }
    if (shape.quads) {
      // Triangle pairs 0 1 2, 0 2 3 of quads: drawn through indices that
      // name each corner once, so the corners are transformed once.
      indices = QuadIndices(count);
      indexCount = count;
    }
  }
  if (kind == kScreenVertKind) {
    int w = 0, h = 0;
    GetTargetSize(&w, &h);
    glViewport(0, 0, w, h);
    PushScreenOrtho(false);
    glPushMatrix();
    glLoadIdentity();
  }
  ++mDrawCalls;
  DrawMesh(kPrimitives[primitive], base, count, mRampShading && mEffectTexture, indices, indexCount);
  if (mOutlineOverlay)
    DrawOutline(kPrimitives[primitive], base, count, mOutlineColor, mOutlineWidth, indices, indexCount);
  if (kind == kScreenVertKind) {
    glPopMatrix();
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    ApplyViewport(mViewport);
  }
  if (target) {
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
  }
  // The client arrays stay enabled for the next batch; they point into
  // memory that only draws read.
  EnableState(GL_LIGHTING, false, mLightingOn);
  UnbindTexture();
}

void TGLRenderer::FillRect(int left, int top, int right, int bottom, const TColor& color,
                           const boost::shared_ptr<TTexture>& texture) {
  const int8_t blend = mBlendOn, alphaTest = mAlphaTestOn;
  EnableState(GL_BLEND, false, mBlendOn);
  EnableState(GL_ALPHA_TEST, false, mAlphaTestOn);
  if (texture) {
    if (TGLTextureData* data = GLDataOf(texture)) data->FillRect(left, top, right + 1, bottom + 1, color);
  } else {
    int w = 0, h = 0;
    GetTargetSize(&w, &h);
    glMatrixMode(GL_PROJECTION);
    glPushMatrix();
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glPushMatrix();
    glLoadIdentity();
    int y0 = top, y1 = bottom + 1;
    if (!IsRenderTargetActive()) {
      // Rows top..bottom (inclusive, counted from the top) are OpenGL rows
      // h-1-bottom .. h-1-top.
      y0 = h - 1 - bottom;
      y1 = h - top;
    }
    glViewport(0, 0, w, h);
    glMatrixMode(GL_PROJECTION);
    glOrtho(0, w, 0, h, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    const GLboolean texturing = glIsEnabled(GL_TEXTURE_2D);
    if (texturing) glDisable(GL_TEXTURE_2D);
    glColor4fv(GLColor(color));
    glRecti(left, y0, right + 1, y1);
    if (texturing) glEnable(GL_TEXTURE_2D);
    ApplyViewport(mViewport);
    glMatrixMode(GL_PROJECTION);
    glPopMatrix();
    glMatrixMode(GL_MODELVIEW);
    glPopMatrix();
  }
  if (blend >= 0) EnableState(GL_BLEND, blend != 0, mBlendOn);
  if (alphaTest >= 0) EnableState(GL_ALPHA_TEST, alphaTest != 0, mAlphaTestOn);
}

void TGLRenderer::ReadPixels(const TRect& rect, std::vector<uint32_t>& out) const {
  const int w = std::max(0, rect.right - rect.left), h = std::max(0, rect.bottom - rect.top);
  out.assign(static_cast<size_t>(w) * h, 0u);
  if (w == 0 || h == 0) return;
  int tw = 0, th = 0;
  GetTargetSize(&tw, &th);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  const int bottom = IsRenderTargetActive() ? rect.top : th - rect.bottom;
  glReadPixels(rect.left, bottom, w, h, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, out.data());
  // On the display OpenGL counts rows from the bottom.
  if (!IsRenderTargetActive())
    for (int row = 0; row < h / 2; ++row)
      std::swap_ranges(out.begin() + static_cast<long>(row) * w, out.begin() + static_cast<long>(row + 1) * w,
                       out.begin() + static_cast<long>(h - 1 - row) * w);
}

}  // namespace LS50
