/*
 * Keeps a picture's pixels either in storage of its own (mData) or in a place on a page shared
 * with other pictures (mPlace), and draws it as a quad. Loads and first uploads may put a picture
 * on a page; writing, clearing or copying it first moves it back to its own storage through
 * LeavePage, while a read lock copies its rectangle and leaves it there. Moves on and off a page
 * at run time flush the waiting draws first, because those still refer to the old storage. The
 * render mutex guards these changes, and a successful Lock holds it until Unlock. The picture's
 * size is published as one atomic value, so other threads can ask for it during a load.
 */
#include "render/surface_texture.h"

#include <algorithm>
#include <cstring>

#include "core/assets/asset_manager.h"
#include "core/files/image_files.h"
#include "core/base/mutex.h"
#include "core/services/settings_access.h"
#include "core/base/thread_id.h"
#include "model3d/effect.h"
#include "render/draw_spec.h"
#include "render/proxy_texture.h"
#include "render/renderer.h"
#include "render/vertex_set.h"

namespace LS50 {

namespace {

// Looks for the word only after the first '?': "a.png?noqueue" has the option noqueue,
// "noqueue.png" does not. It is a substring match, so a longer word containing it counts too.
bool HasOption(const str& name, const char* word) {
  const char* text = name.c_str();
  const char* mark = std::strchr(text, '?');
  return mark && std::strstr(mark, word);
}

// Holds the render mutex (when a renderer exists) for a scope.
class TRenderLock {
 public:
  // Scopes nest: Upload holds one while LeavePage takes another, so the mutex must let the same
  // thread in again. The pointer is kept so that the destructor unlocks exactly what was locked
  // here, even if a renderer is created in between.
  TRenderLock() : mMutex(TRenderer::GetRenderMutex()) {
    if (mMutex) mMutex->Lock(-1);
  }
  ~TRenderLock() {
    if (mMutex) mMutex->Unlock();
  }
  TRenderLock(const TRenderLock&) = delete;
  TRenderLock& operator=(const TRenderLock&) = delete;

 private:
  TMutex* mMutex;
};

// Batches queued on this thread's frame, drawn before a picture's pixels move.
void FlushWaitingDraws() {
  TRenderer* renderer = TRenderer::GetExisting();
  // The batch belongs to thread 0, which draws; any other thread must not flush it.
  if (renderer && renderer->IsDrawing() && GetThreadId() == 0) renderer->FlushDraws();
}

}  // namespace

TSurfaceTexture::TSurfaceTexture() : mData(NewTextureData()) {}

TSurfaceTexture::~TSurfaceTexture() {
  // A lock still open holds the render mutex, which would otherwise stay taken.
  if (IsLocked()) Unlock();
  // An empty mName means the texture did not come from a file, so its registration, if any, is
  // under the address name that Make gave it.
  if (mData->mName.ByteLength() == 0) {
    if (TAssetManager* manager = TAssetManager::GetInstance()) manager->RemoveAsset(MakeDefaultName());
  }
}

str TSurfaceTexture::MakeDefaultName() const {
  // The whole 64-bit address: its low 32 bits alone could give two textures one name.
  return str::Printf("%lx:tex:r", static_cast<unsigned long>(reinterpret_cast<uintptr_t>(this)));
}

// The name goes both ways: an empty one is replaced by the address name, so the caller sees what
// was registered. An unregistered texture leaves it as it was.
TSurfaceTexturePtr TSurfaceTexture::Make(str& name, bool unregistered) {
  TSurfaceTexturePtr texture(new TSurfaceTexture());
  if (!unregistered) {
    if (name.ByteLength() == 0) name = texture->MakeDefaultName();
    if (TAssetManager* manager = TAssetManager::GetInstance()) manager->AddAsset(name, texture, false);
  }
  return texture;
}

TSurfaceTexturePtr TSurfaceTexture::Get(str name, bool loadNow) {
  if (FindTextureFile(name).ByteLength() == 0) return TSurfaceTexturePtr();
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    // The lookup uses the full name with its options, so "a.png" and "a.png?x" are separate
    // assets. A hit is returned in whatever load state it is in; loadNow is not applied to it.
    if (TAssetPtr cached = manager->FindAsset(name)) return AssetCast<TSurfaceTexture>(cached);
  }
  const bool noQueue = HasOption(name, "noqueue");
  str registered = name;
  TSurfaceTexturePtr texture = Make(registered, noQueue);
  texture->mData->mName = name;
  texture->mData->SetFlag(kAlphaFromFile, true);
  // A noqueue texture is neither registered nor loaded here, even with loadNow; it stays unloaded
  // until something calls EnsureLoaded.
  if (!noQueue) {
    texture->Reload(loadNow);
    // Without an asset manager (tools, tests) Reload loads nothing.
    if (loadNow) texture->EnsureLoaded();
  }
  if (loadNow && texture->GetLoadState() == kFailed) return TSurfaceTexturePtr();
  return texture;
}

TSurfaceTexturePtr TSurfaceTexture::GetMasked(str name, str maskName, bool loadNow) {
  if (FindTextureFile(name).ByteLength() == 0 || FindTextureFile(maskName).ByteLength() == 0)
    return TSurfaceTexturePtr();
  // The mask is part of the key, so one picture under two masks makes two assets. The data keeps
  // the two file names apart, as Load passes them on separately.
  str cacheName = name + "?mask=" + maskName;
  if (TAssetManager* manager = TAssetManager::GetInstance()) {
    if (TAssetPtr cached = manager->FindAsset(cacheName)) return AssetCast<TSurfaceTexture>(cached);
  }
  TSurfaceTexturePtr texture = Make(cacheName, false);
  texture->mData->SetFlag(kAlpha, true);
  texture->mData->mName = name;
  texture->mData->mSecondName = maskName;
  // Unlike Get, this queues no load: without loadNow the texture waits for a later EnsureLoaded.
  if (loadNow && !texture->EnsureLoaded()) return TSurfaceTexturePtr();
  return texture;
}

TSurfaceTexturePtr TSurfaceTexture::Create(int width, int height, bool alpha, int kind, bool unregistered,
                                           bool clear) {
  // Stays out of mData: with mName empty the destructor removes the address name, and
  // RestoreResources does not try to reload a file.
  str name;
  TSurfaceTexturePtr texture = Make(name, unregistered);
  TTextureData* data = texture->mData.get();
  data->SetFlag(kAlpha, alpha);
  // Kind 1 is drawn into, kind 3 is skipped by Draw and kept off pages, and kinds 4 and 5 are not
  // reloaded by RestoreResources. Other values set no flag.
  if (kind == 1) data->SetFlag(kRenderTarget, true);
  if (kind == 3) data->SetFlag(kSlow, true);
  if (kind == 4 || kind == 5) data->SetFlag(kNotRestored, true);
  // No storage of no pixels: the platform would be asked for an empty or negative buffer.
  if (width <= 0 || height <= 0) return TSurfaceTexturePtr();
  {
    TRenderLock lock;
    if (!data->Create(width, height, clear)) return TSurfaceTexturePtr();
  }
  texture->UpdateTextureCoords();
  // The engine's own storage (pages, atlas pages) is unregistered and stays put.
  texture->mBlank = !unregistered;
  texture->OnLoaded();
  // No file load will set the state, so it is set here; DrawsOutline, for one, asks for kLoaded.
  texture->SetLoadState(kLoaded);
  return texture;
}

TSurfaceTexturePtr TSurfaceTexture::FromTexture(const TTexturePtr& texture) {
  if (!texture) return TSurfaceTexturePtr();
  if (texture->IsKindOf(&ClassId)) return boost::static_pointer_cast<TSurfaceTexture>(texture);
  // A proxy stands for its page, so the search goes on there until it meets a surface texture or
  // something that is neither.
  if (texture->IsKindOf(&TProxyTexture::ClassId))
    return FromTexture(boost::static_pointer_cast<TProxyTexture>(texture)->GetPage());
  return TSurfaceTexturePtr();
}

void TSurfaceTexture::UpdateTextureCoords() {
  TTextureData& d = *mData;
  // Published once the size is whole: the loader thread writes the fields
  // while other threads ask for the size.
  mPublishedSize.store(uint64_t(uint32_t(d.mImageWidth)) << 32 | uint32_t(d.mImageHeight));
  // With the flag cleared GetSubRect returns false, meaning the whole texture; the old scales stay
  // behind unread.
  if (d.mImageWidth == d.mTextureWidth && d.mImageHeight == d.mTextureHeight) {
    d.SetFlag(kSubImage, false);
    return;
  }
  // The picture fills only part of its storage: 300 x 200 in 512 x 256 gives scales of about 0.586
  // and 0.781.
  d.SetFlag(kSubImage, true);
  // A load the platform made no storage for has storage 0: no division by it.
  d.mScaleU = d.mTextureWidth > 0 ? float(unsigned(d.mImageWidth)) / float(unsigned(d.mTextureWidth)) : 1.0f;
  d.mScaleV = d.mTextureHeight > 0 ? float(unsigned(d.mImageHeight)) / float(unsigned(d.mTextureHeight)) : 1.0f;
}

bool TSurfaceTexture::GetPageRect(float rect[4], bool* rotated) {
  // On a page the coordinates are those of the place within the page; otherwise they come from the
  // picture's own storage. False means the texture is used whole.
  if (!mPlace) return GetSubRect(rect, rotated);
  for (int i = 0; i < 4; ++i) rect[i] = mPlace->uv[i];
  if (rotated) *rotated = false;
  return true;
}

bool TSurfaceTexture::GetSubRect(float rect[4], bool* rotated) {
  if (!HasFlag(kSubImage)) return false;
  rect[0] = 0;
  rect[1] = 0;
  rect[2] = mData->mScaleU;
  rect[3] = mData->mScaleV;
  if (rotated) *rotated = false;
  return true;
}

bool TSurfaceTexture::Upload(int width, int height, const uint32_t* pixels) {
  TRenderLock lock;
  // The outline described the old pixels; kept, it would trim the new ones wrongly.
  mOutline = TVisibleOutline();
  if (JoinPage(width, height, pixels)) return true;
  // LoadPixels writes to the picture's own storage, so a picture still on a page has to leave it
  // first.
  LeavePage();
  return mData->LoadPixels(width, height, pixels);
}

// Pictures made at run time are drawn among loaded ones as much: a small one
// shares a page too. Only its first upload: a texture uploaded again and
// again (a movie's frames) would move on and off a page every time.
bool TSurfaceTexture::JoinPage(int width, int height, const uint32_t* pixels) {
  const bool blank = mBlank;
  // Cleared even when the picture is refused below: the first upload is the one chance to join a
  // page.
  mBlank = false;
  TTextureData& d = *mData;
  if (!blank || mPlace || IsLocked() || HasFlag(kRenderTarget) || HasFlag(kSlow) || HasFlag(kMipmap) ||
      width != d.mImageWidth || height != d.mImageHeight)
    return false;
  // The place is obtained before anything is given up, so a refusal leaves the texture with its
  // storage intact.
  TPicturePlacePtr place = TPicturePages::Place(width, height, pixels);
  if (!place) return false;
  // Draws still waiting read the storage about to go.
  FlushWaitingDraws();
  d.ReleaseStorage();
  // Storage and picture now have equal size, which makes UpdateTextureCoords clear the sub-image
  // flag; the place's coordinates take over.
  d.mTextureWidth = width;
  d.mTextureHeight = height;
  mPlace = place;
  UpdateTextureCoords();
  TPicturePages::CountMove();
  return true;
}

bool TSurfaceTexture::Load() {
  TPicturePlacePtr place;
  mOutline = TVisibleOutline();
  // The place is loaded into a local, so a failed load leaves the present place and published size
  // alone.
  if (!LoadTextureData(mData.get(), mData->mName, mData->mSecondName, &place, &mOutline)) return false;
  mPlace = place;
  UpdateTextureCoords();
  OnLoaded();
  return true;
}

void TSurfaceTexture::ReleaseResources() { mData->Hook2(); }

void TSurfaceTexture::RestoreResources() {
  mData->Hook3();
  if (!HasFlag(kNotRestored) && mData->mName.ByteLength() != 0) Reload(false);
}

uint64_t TSurfaceTexture::LoadedSize() {
  const uint64_t size = mPublishedSize.load();
  // A published size is returned without touching the load. A size of 0 in any state but
  // kNotLoaded is returned as it is, so the caller does not start a load here.
  if (size != 0 || GetLoadState() != kNotLoaded) return size;
  EnsureLoaded();
  return mPublishedSize.load();
}

// Width sits in the high 32 bits and height in the low: 300 x 200 is stored as 300 << 32 | 200.
uint32_t TSurfaceTexture::GetWidth() { return uint32_t(LoadedSize() >> 32); }

uint32_t TSurfaceTexture::GetHeight() { return uint32_t(LoadedSize()); }

bool TSurfaceTexture::IsSlow() {
  EnsureLoaded();
  return HasFlag(kSlow);
}

bool TSurfaceTexture::HasAlpha() {
  EnsureLoaded();
  return HasFlag(kAlpha);
}

std::pair<int, int> TSurfaceTexture::GetTextureSize() {
  EnsureLoaded();
  return std::make_pair(mData->mTextureWidth, mData->mTextureHeight);
}

bool TSurfaceTexture::Lock(uint32_t** pixels, int* pitch, int mode) {
  if (IsLocked()) return false;
  // Other threads do not start a load here and lock the texture as it stands.
  if (GetThreadId() == 0) EnsureLoaded();
  if (IsRenderTarget() && mode != kLockRead) return false;
  TMutex* mutex = TRenderer::GetRenderMutex();
  if (mutex) mutex->Lock(-1);
  bool ok;
  // The caller may change the pixels, so the outline no longer holds and the texture gives up its
  // chance to join a page.
  if (mode != kLockRead) {
    mBlank = false;
    mOutline = TVisibleOutline();
  }
  if (mPlace && mode == kLockRead) {
    ok = LockOnPage(pixels, pitch);
  } else {
    LeavePage();
    ok = mData->Lock(pixels, pitch, mode);
  }
  mData->SetFlag(kLocked, ok);
  // A failed lock gives the mutex back at once; after a successful one Unlock does it, so each
  // success needs its Unlock.
  if (!ok && mutex) mutex->Unlock();
  return ok;
}

// Reading a picture on a page leaves it there: hit tests read many small pictures.
bool TSurfaceTexture::LockOnPage(uint32_t** pixels, int* pitch) {
  const TRect& rect = mPlace->rect;
  mPageLockPixels.assign(static_cast<size_t>(rect.Width()) * rect.Height(), 0u);
  TSurfaceTexturePtr page = FromTexture(mPlace->page);
  if (!pixels || !pitch || !page || !page->mData->ReadRect(rect, mPageLockPixels.data())) {
    // The buffer must end up empty: Unlock tells a page copy from a lock on mData by whether it
    // holds anything, and a leftover would misdirect a later Unlock.
    std::vector<uint32_t>().swap(mPageLockPixels);
    return false;
  }
  *pixels = mPageLockPixels.data();
  *pitch = rect.Width();
  return true;
}

void TSurfaceTexture::Unlock() {
  if (!IsLocked()) return;
  mData->SetFlag(kLocked, false);
  if (!mPageLockPixels.empty())
    std::vector<uint32_t>().swap(mPageLockPixels);
  else
    mData->Unlock();
  if (TMutex* mutex = TRenderer::GetRenderMutex()) mutex->Unlock();
}

bool TSurfaceTexture::LeavePage() {
  if (!mPlace) return false;
  TRenderLock lock;
  // Draws still waiting were mapped into the page.
  FlushWaitingDraws();
  // Copied out because mPlace is emptied before the rectangle is last used.
  const TRect rect = mPlace->rect;
  // Starts as zeros, so a failed read does not put random memory into the picture.
  std::vector<uint32_t> pixels(static_cast<size_t>(rect.Width()) * rect.Height(), 0u);
  TSurfaceTexturePtr page = FromTexture(mPlace->page);
  const bool read = page && page->mData->ReadRect(rect, pixels.data());
  if (!read) Trace(str::Printf("The picture %s could not be read back from its page", mData->mName.c_str()));
  // The place goes after the copy: the page may go with it.
  TPicturePlacePtr place;
  place.swap(mPlace);
  // The same pixels go into new storage, so the outline stays valid and is not reset.
  if (mData->Create(rect.Width(), rect.Height(), false)) mData->LoadPixels(rect.Width(), rect.Height(), pixels.data());
  UpdateTextureCoords();
  TPicturePages::CountMove();
  return true;
}

void TSurfaceTexture::CopyTo(int x, int y, const TRect* source, const TTexturePtr& destination) {
  EnsureLoaded();
  TRenderLock lock;
  LeavePage();
  TSurfaceTexturePtr target = FromTexture(destination);
  if (!target) return;
  TRenderer* renderer = TRenderer::GetExisting();
  // Copying is refused on the drawing thread during a frame or render target; the destination is
  // left unchanged.
  if (renderer && renderer->IsDrawing() && GetThreadId() == 0) return;
  const int width = int(GetWidth()), height = int(GetHeight());
  TRect rect(0, 0, width, height);
  if (source) {
    rect = *source;
    rect.left = std::max(rect.left, 0);
    rect.top = std::max(rect.top, 0);
    rect.right = std::min(rect.right, width);
    rect.bottom = std::min(rect.bottom, height);
  }
  // A negative position cuts the source instead: x = -10 with a source from 0 to 100 copies 10 to
  // 100 to position 0.
  if (x < 0) rect.left -= x, x = 0;
  if (y < 0) rect.top -= y, y = 0;
  const int destinationWidth = int(target->GetWidth()), destinationHeight = int(target->GetHeight());
  // Cuts what would pass the far edge: a source from 0 to 100 at x = 20 in a destination 64 wide
  // ends at 44.
  if (destinationWidth < rect.Width() + x) rect.right = rect.left + destinationWidth - x;
  if (destinationHeight < rect.Height() + y) rect.bottom = rect.top + destinationHeight - y;
  mData->DrawTo(x, y, &rect, target);
}

void TSurfaceTexture::Clear() {
  EnsureLoaded();
  if (IsRenderTarget()) {
    if (TRenderer* renderer = TRenderer::GetExisting()) {
      // Fills the whole storage, not just the picture's part of it. Without a renderer a render
      // target is left as it is.
      renderer->FillRect(TRect(0, 0, mData->mTextureWidth, mData->mTextureHeight), TColor(0, 0, 0, 0), GetSelf());
    }
    return;
  }
  TRenderLock lock;
  LeavePage();
  mData->Clear();
}

bool TSurfaceTexture::Save(const char* fileName, float quality) {
  TRenderLock lock;
  EnsureLoaded();
  // The ending is searched for anywhere in the name and .jpg wins: "a.jpg.png" is written as JPEG.
  const bool jpeg = fileName && std::strstr(fileName, ".jpg");
  // No name is refused like a wrong one rather than read.
  if (!fileName || (!jpeg && !std::strstr(fileName, ".png"))) {
    Trace("TSurfaceTexture::Save only supports .jpg and .png files");
    return false;
  }
  uint32_t* pixels = nullptr;
  int pitch = 0;
  if (!Lock(&pixels, &pitch, kLockRead)) return false;
  const int width = int(GetWidth()), height = int(GetHeight());
  // Lock reports the pitch in pixels while the writers take bytes, 4 to a pixel: a pitch of 256
  // becomes 1024.
  const bool ok = jpeg ? WriteJpeg(fileName, quality, width, height, pitch * 4, pixels)
                       : WritePng(fileName, pixels, width, height, pitch * 4);
  Unlock();
  return ok;
}

namespace {

// Blend modes that leave a pixel as it was under a clear texel: a picture
// drawn so may be drawn as its visible outline alone.
bool BlendsByAlpha(int mode) { return mode == 0 || mode == 2 || mode == 6; }

}  // namespace

bool TSurfaceTexture::DrawsOutline(const TDrawSpec& spec, int blendMode, TLitVert vertices[4], float alpha,
                                   const TVec3& color) {
  // These flags change which texels the quad shows or where, while the outline's corners are
  // texels of the whole, unflipped picture.
  const int reshaping = TDrawSpec::kUseSourceRect | TDrawSpec::kSourceRotated | TDrawSpec::kMirrorX | TDrawSpec::kMirrorY;
  // A loader thread writes the outline while the picture loads; once the
  // state says loaded, it is whole.
  if (GetLoadState() != kLoaded) return false;
  if (!mOutline.trims || (spec.flags & reshaping) || !BlendsByAlpha(blendMode)) return false;
  const float w = float(GetWidth()), h = float(GetHeight());
  if (!(w > 0 && h > 0)) return false;
  // Without a given centre the picture turns about its middle. For 64 x 64, outline texel (8, 4)
  // lies at (-24, -28) before the matrix and has texture coordinates (0.125, 0.0625).
  const TVec2 o = (spec.flags & TDrawSpec::kUseCentre) ? -spec.centre : TVec2(-0.5f * w, -0.5f * h);
  TVec2 corners[4], uv[4];
  for (int i = 0; i < 4; ++i) {
    const TVec2& texel = mOutline.corner[i];
    corners[i] = (o + texel) * spec.matrix;
    uv[i] = TVec2(texel.x / w, texel.y / h);
  }
  FillOutlineQuad(vertices, corners, uv, alpha, color);
  return true;
}

void TSurfaceTexture::Draw(const TDrawSpec& spec) {
  EnsureLoaded();
  TRenderer* renderer = TRenderer::GetExisting();
  if (!renderer || !renderer->Is2d() || HasFlag(kSlow)) return;
  TVec2 corners[4], uv[2];
  GetVertices(spec, corners, uv);
  // Read once, at the first draw that gets here; changing the setting later has no effect.
  static const bool culling = GetBoolSetting("softwaretextureculling");
  if (culling) {
    TRect clip = renderer->GetClipRect();
    // A clip rectangle of no width skips the test, and the picture is drawn.
    if (clip.left < clip.right) {
      const TRect viewport = renderer->GetViewport();
      // Corners are relative to the viewport, so the clip is moved there: clip left 150 in a
      // viewport starting at 100 becomes 50.
      clip = TRect(clip.left - viewport.left, clip.top - viewport.top, clip.right - viewport.left,
                   clip.bottom - viewport.top);
      float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
      for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, corners[i].x), maxX = std::max(maxX, corners[i].x);
        minY = std::min(minY, corners[i].y), maxY = std::max(maxY, corners[i].y);
      }
      // Tests the bounding box of the corners, so a rotated picture may be drawn though it misses
      // the clip, but one that reaches it is not dropped.
      if (minX > float(clip.right) || float(clip.left) > maxX || minY > float(clip.bottom) ||
          float(clip.top) > maxY)
        return;
    }
  }
  // Drawing is main-thread only: one quad buffer and vertex set serve every draw.
  static TLitVert vertices[4];
  static TVertexSet quad(vertices, 4);
  const float alpha = std::min(std::max(spec.alpha, 0.0f), 1.0f);
  const boost::shared_ptr<T2dEffect>& effect = renderer->GetDefault2dEffect();
  const TVec3 color(spec.color.r, spec.color.g, spec.color.b);
  // A blend mode of -1 means the effect's current one, so the outline test must look at the mode
  // that will really apply.
  if (!DrawsOutline(spec, spec.blendMode != -1 ? spec.blendMode : effect->GetBlendMode(), vertices, alpha, color))
    FillQuad(vertices, corners, uv, alpha, color);
  // Sprites of one texture follow each other: keep the effect's reference.
  if (effect->GetTextureRef().get() != this) effect->SetTexture(GetSelf());
  // The default effect is shared by all 2D drawing; the mode is put back so that this picture's
  // does not carry over to the next.
  const int savedBlend = effect->GetBlendMode();
  if (spec.blendMode != -1) effect->SetBlendMode(spec.blendMode);
  renderer->DrawVertices(6, quad);
  if (spec.blendMode != -1) effect->SetBlendMode(savedBlend);
}

}  // namespace LS50
