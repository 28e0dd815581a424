/*
 * Turns line lists of one-pixel horizontal spans into textures and remembers them by content or by
 * identity, so that a returning list can be drawn as textured quads. Find picks one of two maps,
 * Pictures decides whether the entry is ready, must wait or stays lines, and Build paints through
 * PaintSpans and uploads the result. Null from Find tells the caller to draw the lines itself.
 * Textures leave an entry through Release and may wait as spares for TakeSpare, while mPixels is
 * the running area that limits Build. BeginFrame advances the frame number by which entries and
 * spares age.
 */
#include "platform/gl/gl_span_cache.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstring>

#include "platform/gl/gl_api.h"
#include "platform/gl/gl_texture_data.h"

namespace LS50 {

namespace {

// Limits the common box of a whole list, and so the layer map PaintSpans allocates, to 2048 x 2048
// bytes.
constexpr int kMaxSide = 2048;
// A picture's box may be this large whatever it covers, or this many times
// the pixels it covers (its empty texels still cost fill).
constexpr size_t kSparseArea = 65536;
// A 400 x 200 picture has 80000 texels, over 65536, so its spans must cover at least 2500 of them.
constexpr size_t kSparseFactor = 32;
// Below this a float still holds halves exactly, and the pixel number fits an int.
constexpr float kMaxCoordinate = 1.0e6f;

// A coordinate at a pixel centre: its pixel; false otherwise.
bool PixelAt(float centre, int* pixel) {
  const float p = centre - 0.5f;
  // Written as a negated comparison so that NaN fails too. 10.5 gives pixel 10; 10.25 gives 9.75
  // and is refused.
  if (!(std::fabs(p) < kMaxCoordinate) || p != std::floor(p)) return false;
  *pixel = static_cast<int>(p);
  return true;
}

// The length seeds the first lane. Of 76 bytes, 64 go through the lanes, 8 as one word and 4
// singly. Equal hashes do not prove equal lists, so FindByBytes compares the bytes as well.
uint64_t HashBytes(const uint8_t* bytes, size_t n) {
  // Four independent lanes: a frame's text is hundreds of kilobytes of
  // vertices, and one chain of multiplies would wait on itself.
  uint64_t lane[4] = {0x9E3779B97F4A7C15ull ^ n, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0x27D4EB2F165667C5ull};
  size_t i = 0;
  for (; i + 32 <= n; i += 32) {
    for (int k = 0; k < 4; ++k) {
      uint64_t word;
      std::memcpy(&word, bytes + i + 8 * k, 8);
      lane[k] = (lane[k] ^ word) * 0xFF51AFD7ED558CCDull;
      lane[k] ^= lane[k] >> 32;
    }
  }
  uint64_t h = lane[0];
  for (int k = 1; k < 4; ++k) h = (h ^ lane[k]) * 0xFF51AFD7ED558CCDull;
  for (; i + 8 <= n; i += 8) {
    uint64_t word;
    std::memcpy(&word, bytes + i, 8);
    h = (h ^ word) * 0xFF51AFD7ED558CCDull;
    h ^= h >> 32;
  }
  for (; i < n; ++i) h = (h ^ bytes[i]) * 0x100000001B3ull;
  return h;
}

}  // namespace

// Works in three passes: check and collect the visible spans, give each a picture number, then
// paint picture by picture. A refusal in the last pass can leave *pictures partly painted, so its
// contents count only when the result is true.
bool PaintSpans(const TScreenVert* vertices, int count, std::vector<TSpanPicture>* pictures,
                TSpanScratch* scratch) {
  TSpanScratch own;
  if (!scratch) scratch = &own;
  if (count < 2 || count % 2 != 0) return false;
  std::vector<TSpanScratch::TRun>& runs = scratch->runs;
  runs.clear();
  const float z = vertices[0].position.z;
  // The box is half-open: right and bottom lie one past the last pixel, matching spans that leave
  // out x1.
  int left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN;
  for (int i = 0; i < count; i += 2) {
    const TScreenVert& a = vertices[i];
    const TScreenVert& b = vertices[i + 1];
    TSpanScratch::TRun run;
    int y1 = 0;
    // Depth is compared with the first vertex of the list, not just between two ends, because all
    // pictures take that one z. A span running right to left is refused as well.
    if (!PixelAt(a.position.x, &run.x0) || !PixelAt(b.position.x, &run.x1) || !PixelAt(a.position.y, &run.y) ||
        !PixelAt(b.position.y, &y1) || y1 != run.y || a.color != b.color || a.position.z != z ||
        b.position.z != z || run.x1 < run.x0)
      return false;
    run.color = a.color;
    // Skipped only after the checks, so even an invisible span can refuse the list. Left out here,
    // it neither widens the box nor adds a picture.
    if (run.x1 == run.x0 || (run.color >> 24) == 0) continue;
    left = std::min(left, run.x0);
    right = std::max(right, run.x1);
    top = std::min(top, run.y);
    bottom = std::max(bottom, run.y + 1);
    runs.push_back(run);
  }
  if (runs.empty()) {
    pictures->clear();
    return true;
  }
  const int width = right - left, height = bottom - top;
  if (width > kMaxSide || height > kMaxSide) return false;
  // Each span goes one picture above the highest picture that painted any
  // of its pixels before it (the first where none did), so that each
  // pixel's spans come in increasing pictures, in their order.
  std::vector<uint8_t>& layer = scratch->layer;
  std::vector<uint8_t>& runLayer = scratch->runLayer;
  layer.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  runLayer.assign(runs.size(), 0);
  size_t layers = 0;
  for (size_t r = 0; r < runs.size(); ++r) {
    const TSpanScratch::TRun& run = runs[r];
    // Shifted by left so that the row is indexed with screen x.
    uint8_t* row = layer.data() + static_cast<size_t>(run.y - top) * width - left;
    // Spans 10..20, 12..15, 18..25 and 30..35 on one row get pictures 1, 2, 2 and 1: the third
    // meets picture 1 at pixels 18 and 19, the last meets nothing. The range is never empty, since
    // empty spans were skipped.
    const uint8_t below = *std::max_element(row + run.x0, row + run.x1);
    if (below >= kMaxPictures) return false;
    const uint8_t own = static_cast<uint8_t>(below + 1);
    std::fill(row + run.x0, row + run.x1, own);
    runLayer[r] = own;
    layers = std::max<size_t>(layers, own);
  }
  // Resizing keeps the pixel buffers of the pictures that remain, for assign to reuse below.
  pictures->resize(layers);
  // No number from 1 to layers is without a span, since a span gets p only above one that got p -
  // 1; the box below is therefore always set.
  for (size_t p = 1; p <= layers; ++p) {
    TSpanPicture& picture = (*pictures)[p - 1];
    picture.z = z;
    int l = INT32_MAX, t = INT32_MAX, rr = INT32_MIN, b = INT32_MIN;
    size_t covered = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
      if (runLayer[r] != p) continue;
      l = std::min(l, runs[r].x0);
      rr = std::max(rr, runs[r].x1);
      t = std::min(t, runs[r].y);
      b = std::max(b, runs[r].y + 1);
      // Spans of one picture never overlap, so the sum of their lengths is the exact number of
      // covered pixels.
      covered += static_cast<size_t>(runs[r].x1 - runs[r].x0);
    }
    const size_t area = static_cast<size_t>(rr - l) * static_cast<size_t>(b - t);
    if (area > kSparseArea && area > kSparseFactor * covered) return false;
    picture.left = l;
    picture.top = t;
    picture.width = rr - l;
    picture.height = b - t;
    // Texels no span covers stay zero, fully transparent.
    picture.pixels.assign(area, 0u);
    for (size_t r = 0; r < runs.size(); ++r) {
      if (runLayer[r] != p) continue;
      uint32_t* row = picture.pixels.data() + static_cast<size_t>(runs[r].y - t) * picture.width - l;
      std::fill(row + runs[r].x0, row + runs[r].x1, runs[r].color);
    }
  }
  return true;
}

// Release may only move textures to the spares, so the spares must be deleted last.
TGLSpanCache::~TGLSpanCache() {
  for (auto& item : mEntries) Release(item.second);
  for (auto& item : mStamped) Release(item.second);
  DeleteSpares(0);
}

// A texture that becomes a spare stays counted in mPixels; one beyond kMaxSpares is deleted and
// its area given back. The entry's bytes and its lines flag are left alone.
void TGLSpanCache::Release(TEntry& entry) {
  for (TPicture& picture : entry.pictures) {
    if (picture.texture == 0) continue;
    if (mSpares.size() < kMaxSpares)
      mSpares.push_back(TSpare{picture.texture, picture.width, picture.height, mFrame});
    else
      DeleteTexture(picture.texture, picture.width, picture.height);
  }
  entry.pictures.clear();
  entry.built = false;
}

// The size must be the one Build counted for this texture, or mPixels drifts.
void TGLSpanCache::DeleteTexture(unsigned int texture, int width, int height) {
  GLuint name = texture;
  TGLTextureData::BindTexture2D(0);
  glDeleteTextures(1, &name);
  mPixels -= static_cast<size_t>(width) * static_cast<size_t>(height);
}

void TGLSpanCache::DeleteSpares(uint32_t keepFrames) {
  for (auto it = mSpares.begin(); it != mSpares.end();) {
    // The unsigned difference stays right when mFrame wraps round. With keepFrames 0 nothing is
    // less, so all spares go.
    if (mFrame - it->frame < keepFrames) {
      ++it;
      continue;
    }
    DeleteTexture(it->texture, it->width, it->height);
    it = mSpares.erase(it);
  }
  mSpareBytes.erase(std::remove_if(mSpareBytes.begin(), mSpareBytes.end(),
                                   [&](const TSpareBytes& spare) { return mFrame - spare.frame >= keepFrames; }),
                    mSpareBytes.end());
}

// The size must match exactly because Build overwrites the whole texture without giving it new
// storage. Its area leaves mPixels here and is added again by Build.
unsigned int TGLSpanCache::TakeSpare(int width, int height) {
  for (auto it = mSpares.begin(); it != mSpares.end(); ++it) {
    if (it->width != width || it->height != height) continue;
    const GLuint name = it->texture;
    mSpares.erase(it);
    mPixels -= static_cast<size_t>(width) * static_cast<size_t>(height);
    // A context made again has lost it; nothing to delete then.
    if (!glIsTexture(name)) return 0;
    TGLTextureData::BindTexture2D(name);
    return name;
  }
  return 0;
}

void TGLSpanCache::Forget(TEntries& entries) {
  for (auto it = entries.begin(); it != entries.end();) {
    // A list last drawn in frame 10 survives the start of frame 12 and is dropped at the start of
    // frame 13.
    if (mFrame - it->second.lastFrame > 2) {
      Release(it->second);
      // Stamped entries hold no bytes, so just the lists known by their bytes leave a buffer here.
      if (it->second.bytes.capacity() != 0 && mSpareBytes.size() < kMaxSpares)
        mSpareBytes.push_back(TSpareBytes{std::move(it->second.bytes), mFrame});
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
}

// The number goes up first, so textures released by Forget carry the new frame and outlast the
// DeleteSpares that follows.
void TGLSpanCache::BeginFrame() {
  ++mFrame;
  Forget(mEntries);
  Forget(mStamped);
  DeleteSpares(kSpareFrames);
}

// An existing key means a hash collision or a changed count: the old entry is replaced, which
// needs no room, so the limit applies to new keys alone.
TGLSpanCache::TEntry* TGLSpanCache::Add(TEntries& entries, uint64_t key, int count) {
  auto it = entries.find(key);
  if (it == entries.end()) {
    if (GetEntryCount() >= kMaxEntries) return nullptr;
    it = entries.emplace(key, TEntry()).first;
  } else {
    Release(it->second);
    it->second = TEntry();
  }
  TEntry& entry = it->second;
  entry.count = count;
  entry.firstFrame = entry.lastFrame = mFrame;
  return &entry;
}

const std::vector<TGLSpanCache::TPicture>* TGLSpanCache::Find(const TScreenVert* vertices, int count,
                                                               uint64_t identity) {
  // Identity 0 means the list has none.
  return identity ? FindStamped(vertices, count, identity) : FindByBytes(vertices, count);
}

const std::vector<TGLSpanCache::TPicture>* TGLSpanCache::FindByBytes(const TScreenVert* vertices, int count) {
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(vertices);
  const size_t n = static_cast<size_t>(count) * sizeof(TScreenVert);
  const uint64_t key = HashBytes(bytes, n);
  auto it = mEntries.find(key);
  if (it == mEntries.end() || it->second.bytes.size() != n || std::memcmp(it->second.bytes.data(), bytes, n) != 0) {
    TEntry* entry = Add(mEntries, key, count);
    if (!entry) return nullptr;
    if (!mSpareBytes.empty()) {
      // The largest, so that a long list finds the pages a long one left.
      auto spare = std::max_element(mSpareBytes.begin(), mSpareBytes.end(),
                                    [](const TSpareBytes& a, const TSpareBytes& b) {
                                      return a.bytes.capacity() < b.bytes.capacity();
                                    });
      entry->bytes.swap(spare->bytes);
      mSpareBytes.erase(spare);
    }
    // Assigning into the swapped-in buffer allocates only if its capacity is too small.
    entry->bytes.assign(bytes, bytes + n);
    return Pictures(vertices, count, *entry);
  }
  return Pictures(vertices, count, it->second);
}

// The identity stands for the bytes: none is read, none is kept.
const std::vector<TGLSpanCache::TPicture>* TGLSpanCache::FindStamped(const TScreenVert* vertices, int count,
                                                                     uint64_t identity) {
  auto it = mStamped.find(identity);
  // Only the count is checked, so vertices changed under the same identity and count would still
  // get the old pictures.
  if (it == mStamped.end() || it->second.count != count) {
    TEntry* entry = Add(mStamped, identity, count);
    return entry ? Pictures(vertices, count, *entry) : nullptr;
  }
  return Pictures(vertices, count, it->second);
}

// The result points into the entry and holds until the entry is released or replaced. An entry
// marked lines is not tried again while it lives.
const std::vector<TGLSpanCache::TPicture>* TGLSpanCache::Pictures(const TScreenVert* vertices, int count,
                                                                  TEntry& entry) {
  entry.lastFrame = mFrame;
  if (entry.lines) return nullptr;
  if (!entry.built) {
    // Short lists are worth textures only when they come back in a later
    // frame.
    if (entry.firstFrame == mFrame && count < mLongList) return nullptr;
    if (!Build(vertices, count, &entry)) {
      // Build may have stopped after making some textures; they become spares or are deleted.
      Release(entry);
      entry.lines = true;
      return nullptr;
    }
  } else if (!entry.pictures.empty() && !glIsTexture(entry.pictures[0].texture)) {
    // The context was made again: its textures are gone, spares too.
    for (TPicture& picture : entry.pictures) picture.texture = 0;
    Release(entry);
    for (const TSpare& spare : mSpares) mPixels -= static_cast<size_t>(spare.width) * static_cast<size_t>(spare.height);
    mSpares.clear();
    entry.lines = true;
    return nullptr;
  }
  ++mPictureLists;
  return &entry.pictures;
}

bool TGLSpanCache::Build(const TScreenVert* vertices, int count, TEntry* entry) {
  std::vector<TSpanPicture>& painted = mPainted;
  if (!PaintSpans(vertices, count, &painted, &mScratch)) return false;
  size_t area = 0;
  for (const TSpanPicture& picture : painted) area += picture.pixels.size();
  // Spares count towards the limit, so they are given up before the list is refused. With 8000000
  // pixels held, 500000 of them spare, a list of 600000 fits only once the spares are gone.
  if (mPixels + area > kMaxPixels) DeleteSpares(0);
  if (mPixels + area > kMaxPixels) return false;
  // Set even when nothing was painted: Pictures then returns an empty list, not null, and there is
  // nothing to draw.
  entry->built = true;
  // Whatever unpacking others left set, the pictures' rows are packed.
  const GLenum unpack[4] = {GL_UNPACK_ALIGNMENT, GL_UNPACK_ROW_LENGTH, GL_UNPACK_SKIP_ROWS, GL_UNPACK_SKIP_PIXELS};
  const GLint packed[4] = {4, 0, 0, 0};
  GLint saved[4] = {4, 0, 0, 0};
  for (int i = 0; i < 4; ++i) {
    glGetIntegerv(unpack[i], &saved[i]);
    glPixelStorei(unpack[i], packed[i]);
  }
  bool made = true;
  for (const TSpanPicture& source : painted) {
    TPicture picture;
    picture.texture = TakeSpare(source.width, source.height);
    if (picture.texture != 0) {
      // This format reads each word with alpha in the top byte, as PaintSpans does when it tests
      // color >> 24.
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, source.width, source.height, GL_BGRA, GL_UNSIGNED_INT_8_8_8_8_REV,
                      source.pixels.data());
    } else {
      glGenTextures(1, &picture.texture);
      if (picture.texture == 0) {
        made = false;
        // Leaves the loop rather than the method, so that the unpack settings are still restored.
        break;
      }
      TGLTextureData::BindTexture2D(picture.texture);
      // Nearest filtering keeps each span's exact colour, and the default minifying filter would
      // need mipmaps that are never made.
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, source.width, source.height, 0, GL_BGRA,
                   GL_UNSIGNED_INT_8_8_8_8_REV, source.pixels.data());
    }
    picture.left = source.left;
    picture.top = source.top;
    picture.width = source.width;
    picture.height = source.height;
    picture.z = source.z;
    mPixels += source.pixels.size();
    entry->pictures.push_back(picture);
  }
  for (int i = 0; i < 4; ++i) glPixelStorei(unpack[i], saved[i]);
  return made;
}

}  // namespace LS50
