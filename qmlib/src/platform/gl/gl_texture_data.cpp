/*
 * Keeps a texture's pixels in an OpenGL texture object or, for a slow texture, in a memory array,
 * and copies between the two forms and the display. Create sizes the storage, after which loads,
 * locks, clears, fills and copies choose their path by IsSlow(). Writes take a new content stamp,
 * and bindings move an epoch, so that the renderer can tell when its records are stale. Drawing
 * into a hardware texture, or reading part of one, happens between BindAsTarget and
 * UnbindAsTarget; these save the boxes in a single slot per thread, so two such pairs must not
 * nest.
 */
#include "platform/gl/gl_texture_data.h"
#include "platform/gl/renderer_impl.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/display.h"
#include "platform/gl/frame_buffer.h"
#include "platform/gl/gl_api.h"
#include "render/surface_texture.h"

namespace LS50 {

namespace {

// Viewport and scissor box saved while a texture is the calling thread's
// target (one level per thread, so loader and main thread keep their own).
struct TSavedBoxes {
  GLint viewport[4];
  GLint scissor[4];
};
thread_local TSavedBoxes tSavedBoxes;

// Starts at 2, so 0 and 1 also give 2; 100 gives 128 and 64 stays 64. n must not exceed 1 << 30,
// the largest power of two an int holds.
int PowerOfTwoAtLeast(int n) {
  int p = 2;
  while (p < n) p <<= 1;
  return p;
}

// The reversed packed format reads each uint32_t as 0xAARRGGBB whatever the machine's byte order.
// The call defines level 0 anew, so it serves for a first allocation and for a change of size.
void UploadLevel0(int width, int height, const uint32_t* pixels) {
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
}

}  // namespace

TTextureData* NewTextureData() { return new TGLTextureData(); }

// The cast is unchecked: it holds as long as texture data is made by NewTextureData, which makes
// this type. Callers must handle null.
TGLTextureData* TGLTextureData::FromTexture(const boost::shared_ptr<TTexture>& texture) {
  boost::shared_ptr<TSurfaceTexture> surface = TSurfaceTexture::FromTexture(texture);
  if (surface) surface->LeavePage();
  return surface ? static_cast<TGLTextureData*>(surface->GetTextureData()) : nullptr;
}

bool TTextureData::LoadPVR(const str& colorFile, const str& alphaFile) {
  Trace(str::Printf("PVR textures can not be loaded on devices other than iPhone. Color = %s\tAlpha = %s",
                    colorFile.c_str(), alphaFile.c_str()));
  return false;
}

namespace {
std::atomic<uint32_t> gBindingEpoch{0};
// Stamps handed out start at 1, which leaves 0 to mean never written; IsOpaque relies on that.
std::atomic<uint64_t> gContentStamps{0};
}  // namespace

void TGLTextureData::MarkWritten() {
  // fetch_add returns the count before the addition, so adding 1 gives this call a number of its
  // own even when two threads write at once: the first call stores 1, the next 2.
  mStamp.store(gContentStamps.fetch_add(1, std::memory_order_acq_rel) + 1, std::memory_order_release);
}

uint32_t TGLTextureData::GetBindingEpoch() { return gBindingEpoch.load(std::memory_order_acquire); }

// Binds on whichever texture unit is active. The epoch moves even when the name was bound already,
// as callers go on to change filters or contents.
void TGLTextureData::BindTexture2D(unsigned int name) {
  gBindingEpoch.fetch_add(1, std::memory_order_acq_rel);
  glBindTexture(GL_TEXTURE_2D, name);
}

TGLTextureData::~TGLTextureData() { ReleaseStorage(); }

// Can be called again without harm: the name is zeroed after deletion and the vectors are left
// empty. The destructor relies on this.
void TGLTextureData::ReleaseStorage() {
  MarkWritten();
  if (mGLName != 0) {
    // A later texture may be given the same name.
    gBindingEpoch.fetch_add(1, std::memory_order_acq_rel);
    glDeleteTextures(1, &mGLName);
    mGLName = 0;
  }
  // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
  std::vector<uint32_t>().swap(mShadow);
  std::vector<uint32_t>().swap(mMemoryPixels);
}

// The image size is what callers asked for; the texture size is what is allocated and may be
// larger. With power-of-two storage a 100 x 40 image gets 128 x 64. A slow texture keeps both
// sizes equal, which lets Unlock and DrawTo use either for its rows.
bool TGLTextureData::Create(int width, int height, bool clear) {
  MarkWritten();
  mImageWidth = mTextureWidth = width;
  mImageHeight = mTextureHeight = height;
  if (IsSlow()) {
    // A negative size counts as 0 and leaves the array empty, the state in which GetMemoryPixels
    // returns null.
    mMemoryPixels.assign(static_cast<size_t>(std::max(0, width)) * std::max(0, height), 0u);
    if (clear) Clear();
    return true;
  }
  // A second Create keeps the name: a new one would leak the texture it had.
  if (mGLName == 0) glGenTextures(1, &mGLName);
  // The display's chip tests decide the storage workarounds.
  const TTextureQuirks quirks = GetTextureQuirks();
  if (quirks.powerOfTwo || HasFlag(kMipmapped)) {
    mTextureWidth = PowerOfTwoAtLeast(width);
    mTextureHeight = PowerOfTwoAtLeast(height);
  }
  // Applied after the rounding, and 16 is itself a power of two, so a rounded size stays one.
  if (quirks.minimumSize) {
    mTextureWidth = std::max(mTextureWidth, 16);
    mTextureHeight = std::max(mTextureHeight, 16);
  }
  // A mipmapped texture gets no storage here; LoadPixels defines its level 0 and builds the
  // smaller ones.
  if (!HasFlag(kMipmapped)) {
    BindTexture2D(mGLName);
    // OpenGL samples a texture without mipmaps under the default filter as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    // Null pixels reserve the storage with undefined contents, so without clear the texels mean
    // nothing until they are written.
    UploadLevel0(mTextureWidth, mTextureHeight, nullptr);
  }
  if (clear) Clear();
  return true;
}

bool TGLTextureData::LoadPixels(int width, int height, const uint32_t* pixels) {
  MarkWritten();
  // Taken right after this load's own mark, so that a later write leaves mOpaqueStamp behind and
  // IsOpaque turns false by itself.
  const uint64_t stamp = GetContentStamp();
  if (IsSlow()) {
    if (mMemoryPixels.empty()) return true;  // mends a write into pixels Create never made
    // Clipped to the size given to Create: a larger picture is cut, and a smaller one leaves the
    // remaining pixels as they were.
    SoftwareCopy(pixels, width, height, TRect(0, 0, width, height), mMemoryPixels.data(), mImageWidth,
                 mImageHeight, 0, 0, 0xFFFFFFFFu);
    return true;
  }
  std::vector<uint32_t> padded;
  const uint32_t* source = pixels;
  if (width != mTextureWidth || height != mTextureHeight) {
    // The padding is transparent black. A 100 x 40 picture in 128 x 64 storage has row y start at
    // 128 * y, with 28 clear texels after its 100.
    padded.assign(static_cast<size_t>(mTextureWidth) * mTextureHeight, 0u);
    const int rows = std::min(height, mTextureHeight), cols = std::min(width, mTextureWidth);
    for (int y = 0; y < rows; ++y)
      std::memcpy(&padded[static_cast<size_t>(y) * mTextureWidth], pixels + static_cast<size_t>(y) * width,
                  sizeof(uint32_t) * cols);
    source = padded.data();
  }
  BindTexture2D(mGLName);
  UploadLevel0(mTextureWidth, mTextureHeight, source);
  // The driver builds the levels: the GL utility library is not linked (not
  // every Linux GL stack ships it).
  if (HasFlag(kMipmapped)) glGenerateMipmap(GL_TEXTURE_2D);
  // A picture without padding and without a see-through texel hides what
  // lies under it: a frame drawn by parts skips what it covers.
  if (source == pixels && width > 0 && height > 0) {
    const size_t count = static_cast<size_t>(width) * height;
    bool opaque = true;
    // Alpha is the top byte; the loop ends at the first texel whose alpha is not 0xFF.
    for (size_t i = 0; i < count && opaque; ++i) opaque = (pixels[i] >> 24) == 0xFFu;
    if (opaque) mOpaqueStamp.store(stamp, std::memory_order_release);
  }
  return true;
}

// The pitch is in pixels, not bytes, and is the texture width, padding included. The pointer is
// good until the storage is released or made again, but for a hardware texture what is written
// reaches OpenGL only in Unlock.
bool TGLTextureData::Lock(uint32_t** pixels, int* pitch, int mode) {
  if (!pixels || !pitch) {
    Trace("ERROR: Called Lock() with NULL data or pitch.");
    return false;
  }
  *pitch = mTextureWidth;
  mLockMode = mode;
  if (IsSlow()) {
    mLockBuffer = GetMemoryPixels();
    *pixels = mLockBuffer;
    return true;
  }
  if (mShadow.empty()) mShadow.assign(static_cast<size_t>(mTextureWidth) * mTextureHeight, 0u);
  // Draws and loads go past the shadow copy, so it is fetched afresh. A write-only lock skips that
  // cost and hands out zeros or what an earlier lock left: its caller must fill every pixel.
  if (mode != kLockWrite) {
    BindTexture2D(mGLName);
    // Rows of four-byte texels need no padding at this alignment. At 8, a row of odd width would
    // get four more bytes and the read would run past the shadow buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV, mShadow.data());
  }
  mLockBuffer = mShadow.data();
  *pixels = mLockBuffer;
  return true;
}

void TGLTextureData::Unlock() {
  // A lock to read leaves the pixels as they were.
  if (mLockMode != kLockRead) MarkWritten();
  uint32_t* buffer = IsSlow() ? GetMemoryPixels() : (mShadow.empty() ? nullptr : mShadow.data());
  // Without an alpha channel the top byte is forced full, so 0x00123456 becomes 0xFF123456,
  // whatever the caller left there.
  if (buffer && !HasAlpha()) {
    const size_t count = static_cast<size_t>(mTextureWidth) * mTextureHeight;
    for (size_t i = 0; i < count; ++i) buffer[i] |= 0xFF000000u;
  }
  mLockBuffer = nullptr;
  // Mends a read of a shadow buffer that no Lock made.
  if (IsSlow() || !buffer) return;
  BindTexture2D(mGLName);
  // The sub-image call overwrites texels in the storage that exists, while the other path defines
  // level 0 again at the same size.
  if (GetTextureQuirks().subImage) {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, mTextureWidth, mTextureHeight, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                    buffer);
  } else {
    UploadLevel0(mTextureWidth, mTextureHeight, buffer);
  }
  // Mends smaller mipmap levels that kept showing the picture before the lock.
  if (HasFlag(kMipmapped)) glGenerateMipmap(GL_TEXTURE_2D);
}

// Measured against the texture size, so the padding may be reached too. The rectangle is
// half-open: right may equal mTextureWidth.
bool TGLTextureData::HoldsRect(const TRect& rect) const {
  return !IsSlow() && mGLName != 0 && rect.left >= 0 && rect.top >= 0 && rect.right <= mTextureWidth &&
         rect.bottom <= mTextureHeight && rect.right > rect.left && rect.bottom > rect.top;
}

// A slow texture or a rectangle outside the storage is refused before the stamp moves. The pixels
// are rows of the rectangle's own width with no gaps.
bool TGLTextureData::LoadRect(const TRect& rect, const uint32_t* pixels) {
  if (!HoldsRect(rect)) return false;
  MarkWritten();
  BindTexture2D(mGLName);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, GL_BGRA,
                  GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  return true;
}

// Rows arrive top first without a flip, since row 0 of a texture is the top of its picture. The
// buffer must hold the rectangle's width times its height; nothing is written to it when the call
// returns false.
bool TGLTextureData::ReadRect(const TRect& rect, uint32_t* pixels) {
  if (!HoldsRect(rect)) return false;
  // Through a frame buffer: a rectangle of a texture, where glGetTexImage
  // gives only the whole of it.
  BindAsTarget();
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glReadPixels(rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top, GL_BGRA,
               GL_UNSIGNED_INT_8_8_8_8_REV, pixels);
  UnbindAsTarget();
  return true;
}

void TGLTextureData::BindAsTarget() {
  // Has to come before the boxes are read: it may put the renderer's own viewport back, and that
  // is the one to save.
  TGLRenderer::SettleMatricesForOthers();
  glGetIntegerv(GL_VIEWPORT, tSavedBoxes.viewport);
  glGetIntegerv(GL_SCISSOR_BOX, tSavedBoxes.scissor);
  TFrameBuffer::ForThread().Push(this);
  // The image size, not the texture size: with a projection of the same size, one unit is one
  // texel and the padding is left out.
  glViewport(0, 0, mImageWidth, mImageHeight);
  glScissor(0, 0, mImageWidth, mImageHeight);
}

void TGLTextureData::UnbindAsTarget() {
  const TSavedBoxes& s = tSavedBoxes;
  glViewport(s.viewport[0], s.viewport[1], s.viewport[2], s.viewport[3]);
  glScissor(s.scissor[0], s.scissor[1], s.scissor[2], s.scissor[3]);
  TFrameBuffer::ForThread().Pop();
}

void TGLTextureData::Clear() {
  MarkWritten();
  if (IsSlow()) {
    std::fill(mMemoryPixels.begin(), mMemoryPixels.end(), 0u);
    return;
  }
  BindAsTarget();
  GLboolean masks[4];
  GLfloat clearColor[4];
  // glClear obeys the colour mask, so a channel masked by the renderer would keep its old values.
  // Mask and clear colour belong to the context and are put back afterwards.
  glGetBooleanv(GL_COLOR_WRITEMASK, masks);
  glGetFloatv(GL_COLOR_CLEAR_VALUE, clearColor);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT);
  glClearColor(clearColor[0], clearColor[1], clearColor[2], clearColor[3]);
  glColorMask(masks[0], masks[1], masks[2], masks[3]);
  UnbindAsTarget();
}

// Clipped to the image: on one 8 pixels wide, left -5 and right 10 fill columns 0 to 7. An empty
// result draws nothing, though the stamp has moved.
void TGLTextureData::FillRect(int left, int top, int right, int bottom, const TColor& color) {
  MarkWritten();
  TGLRenderer::SettleMatricesForOthers();
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, mImageWidth);
  bottom = std::min(bottom, mImageHeight);
  if (left >= right || top >= bottom) return;
  TColor fill = color;
  // Changes the local copy, not the caller's colour, so that a texture without alpha stays opaque.
  if (!HasAlpha()) const_cast<float*>(GLColor(fill))[3] = 1.0f;
  if (IsSlow()) {
    const uint32_t packed = TColor32(fill).value;
    for (int y = top; y < bottom; ++y)
      std::fill_n(&mMemoryPixels[static_cast<size_t>(y) * mImageWidth + left], right - left, packed);
    return;
  }
  BindAsTarget();
  GLboolean masks[4];
  GLfloat current[4];
  glGetBooleanv(GL_COLOR_WRITEMASK, masks);
  glGetFloatv(GL_CURRENT_COLOR, current);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // y up: y 0 is the first row of the texture, the top of the picture.
  glOrtho(0, mImageWidth, 0, mImageHeight, -1, 1);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  // Read before switching off, so that only what was on is switched on again and the renderer's
  // record of these states still holds.
  const GLboolean blend = glIsEnabled(GL_BLEND), alphaTest = glIsEnabled(GL_ALPHA_TEST),
                  texture = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glDisable(GL_ALPHA_TEST);
  glDisable(GL_TEXTURE_2D);
  glColor4fv(GLColor(fill));
  glRecti(left, top, right, bottom);
  if (blend) glEnable(GL_BLEND);
  if (alphaTest) glEnable(GL_ALPHA_TEST);
  if (texture) glEnable(GL_TEXTURE_2D);
  glColor4fv(current);
  glColorMask(masks[0], masks[1], masks[2], masks[3]);
  // The projection is still the current matrix mode here, so it is popped first; the switch to the
  // model view then leaves that mode current.
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  UnbindAsTarget();
}

void TGLTextureData::SoftwareCopy(const uint32_t* source, int sw, int sh, const TRect& src, uint32_t* dest, int dw,
                                  int dh, int dx, int dy, uint32_t mask) {
  const int w = src.right - src.left, h = src.bottom - src.top;
  // The loop covers only destination pixels that exist, and the source position follows from them:
  // with dx -3 and src.left 10, column 0 reads source column 13.
  const int x0 = std::max(dx, 0), y0 = std::max(dy, 0);
  const int x1 = std::min(dx + w, dw), y1 = std::min(dy + h, dh);
  for (int y = y0; y < y1; ++y) {
    const int sy = src.top + (y - dy);
    for (int x = x0; x < x1; ++x) {
      const int sx = src.left + (x - dx);
      const bool inside = sx >= 0 && sy >= 0 && sx < sw && sy < sh;
      const uint32_t value = inside ? source[static_cast<size_t>(sy) * sw + sx] : 0u;
      uint32_t& d = dest[static_cast<size_t>(y) * dw + x];
      // Channels outside the mask keep the destination's bits: 0x00FFFFFF copies the colour and
      // leaves alpha alone.
      d = (d & ~mask) | (value & mask);
    }
  }
}

// OpenGL gives the mask in the order red, green, blue, alpha, while pixels are 0xAARRGGBB: red and
// green alone give 0x00FFFF00.
uint32_t TGLTextureData::CurrentWriteMask() {
  // Without a current context the query changes nothing: every channel.
  GLboolean m[4] = {GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE};
  glGetBooleanv(GL_COLOR_WRITEMASK, m);
  return (m[3] ? 0xFF000000u : 0u) | (m[0] ? 0x00FF0000u : 0u) | (m[1] ? 0x0000FF00u : 0u) |
         (m[2] ? 0x000000FFu : 0u);
}

void TGLTextureData::DrawQuad(int x, int y, const TRect& src, int targetWidth, int targetHeight) {
  const int w = src.right - src.left, h = src.bottom - src.top;
  GLint savedScissor[4];
  glGetIntegerv(GL_SCISSOR_BOX, savedScissor);
  // Narrows the scissor box to the part the quad shares with it. A quad from 10 to 30 under a box
  // from 0 to 16 leaves 10 to 16, a width of 6.
  const int sx0 = std::max(x, savedScissor[0]), sy0 = std::max(y, savedScissor[1]);
  const int sx1 = std::min(x + w, savedScissor[0] + savedScissor[2]);
  const int sy1 = std::min(y + h, savedScissor[1] + savedScissor[3]);
  // glScissor refuses a negative size, which would leave the old box in force; 0 lets nothing
  // through.
  glScissor(sx0, sy0, std::max(0, sx1 - sx0), std::max(0, sy1 - sy0));
  const GLboolean blend = glIsEnabled(GL_BLEND), texture = glIsEnabled(GL_TEXTURE_2D);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  BindTexture2D(mGLName);
  // One texel goes to one pixel, so nothing is smoothed. Filter and wrap stay with the texture
  // object; the epoch moved by BindTexture2D makes the renderer set its own again.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, targetWidth, 0, targetHeight, -1, 1);
  // Divided by the storage size, as coordinates span the padding too: the right edge of a
  // 100-pixel image in 128 texels is 0.78125.
  const float u0 = static_cast<float>(src.left) / mTextureWidth, v0 = static_cast<float>(src.top) / mTextureHeight;
  const float u1 = static_cast<float>(src.right) / mTextureWidth, v1 = static_cast<float>(src.bottom) / mTextureHeight;
  glColor4f(1, 1, 1, 1);
  glBegin(GL_QUADS);
  glTexCoord2f(u0, v0); glVertex2i(x, y);
  glTexCoord2f(u1, v0); glVertex2i(x + w, y);
  glTexCoord2f(u1, v1); glVertex2i(x + w, y + h);
  glTexCoord2f(u0, v1); glVertex2i(x, y + h);
  glEnd();
  if (!texture) glDisable(GL_TEXTURE_2D);
  if (blend) glEnable(GL_BLEND);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glScissor(savedScissor[0], savedScissor[1], savedScissor[2], savedScissor[3]);
}

void TGLTextureData::DrawPixelsAt(int x, int y, const TRect& src, int targetHeight) {
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, 1, 0, 1, -1, 1);
  // Sets the raster position directly in window pixels. One placed through the matrices becomes
  // invalid outside the view, and then nothing would be drawn; this one may be negative.
  glWindowPos2i(x, y);
  (void)targetHeight;
  // These three let glDrawPixels pick a rectangle out of the full image: its first pixel is at
  // src.top * mImageWidth + src.left. They must return to 0, since the uploads expect rows without
  // gaps.
  glPixelStorei(GL_UNPACK_ROW_LENGTH, mImageWidth);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, src.left);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, src.top);
  glDrawPixels(src.right - src.left, src.bottom - src.top, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
               mMemoryPixels.data());
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
}

// A null destination means the display. Otherwise the path depends on which side is slow: texture
// to texture draws a quad, texture to memory reads back, memory to texture draws pixels, and
// memory to memory copies on the CPU.
void TGLTextureData::DrawTo(int x, int y, const TRect* source, const boost::shared_ptr<TTexture>& destination) {
  TGLRenderer::SettleMatricesForOthers();
  TRect src = source ? *source : TRect(0, 0, mImageWidth, mImageHeight);
  if (IsSlow()) {
    // Mends a read past the memory pixels: the source rectangle stays inside them.
    src = TRect(std::max(src.left, 0), std::max(src.top, 0), std::min(src.right, mImageWidth),
                std::min(src.bottom, mImageHeight));
    if (src.right <= src.left || src.bottom <= src.top) return;
  }
  TGLTextureData* dest = destination ? FromTexture(destination) : nullptr;
  if (destination && !dest) return;  // mends a crash on a destination without texture data
  if (dest) dest->MarkWritten();
  if (!dest) {
    // Straight onto the display, past the renderer's record of the frame.
    if (!TGLRenderer::NoteDisplayDrawOutside()) return;
    // The viewport's size, not the display mode's: the window system may give
    // a drawable of another size, and the copy would be stretched.
    GLint viewport[4];
    glGetIntegerv(GL_VIEWPORT, viewport);
    if (IsSlow())
      DrawPixelsAt(x, y, src, viewport[3]);
    else
      DrawQuad(x, y, src, viewport[2], viewport[3]);
    return;
  }
  if (!IsSlow() && !dest->IsSlow()) {
    dest->BindAsTarget();
    DrawQuad(x, y, src, dest->mImageWidth, dest->mImageHeight);
    dest->UnbindAsTarget();
  } else if (!IsSlow()) {
    // Read back through this texture as the target, clipped to both images.
    const int w = src.right - src.left, h = src.bottom - src.top;
    // What lies left of or above the destination is skipped in the source as well. With x -5, w 20
    // and a destination 10 wide, x0 is 5 and cw is min(20, 15) - 5 = 10, landing at column 0.
    const int x0 = std::max(0, -x), y0 = std::max(0, -y);
    const int cw = std::min({w, dest->mImageWidth - x, mImageWidth - src.left}) - x0;
    const int ch = std::min({h, dest->mImageHeight - y, mImageHeight - src.top}) - y0;
    if (cw <= 0 || ch <= 0 || dest->mMemoryPixels.empty()) return;
    BindAsTarget();
    // Makes each row read land a full destination row after the last, though only cw pixels of it
    // are written.
    glPixelStorei(GL_PACK_ROW_LENGTH, dest->mTextureWidth);
    glReadPixels(src.left + x0, src.top + y0, cw, ch, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                 &dest->mMemoryPixels[static_cast<size_t>(y + y0) * dest->mTextureWidth + x + x0]);
    glPixelStorei(GL_PACK_ROW_LENGTH, 0);
    UnbindAsTarget();
  } else if (!dest->IsSlow()) {
    dest->BindAsTarget();
    DrawPixelsAt(x, y, src, dest->mImageHeight);
    dest->UnbindAsTarget();
  } else {
    // The CPU copy follows the current colour mask, as a draw through OpenGL would.
    SoftwareCopy(mMemoryPixels.data(), mImageWidth, mImageHeight, src, dest->mMemoryPixels.data(),
                 dest->mImageWidth, dest->mImageHeight, x, y, CurrentWriteMask());
  }
}

}  // namespace LS50
