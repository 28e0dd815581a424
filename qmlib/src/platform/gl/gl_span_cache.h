#pragma once
// Text reaches OpenGL as line lists of one-pixel horizontal spans, a few
// thousand a paragraph, and the software rasteriser spends its main-thread
// time setting up each line. A list drawn again byte for byte in the next
// frame, or a long one from its first frame, is drawn instead as one quad
// textured with the spans' own colours:
// where no two visible spans share a pixel, each pixel then receives the
// same fragment colour, so the frame does not change. Lists whose spans
// overlap, are not whole pixels, or cover far more box than pixels keep
// their lines. A list that comes with an identity is known again by it
// alone: neither hashed nor compared nor kept. Main thread, with the view's
// context.

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "render/render_types.h"

namespace LS50 {

// Spans of a line list painted into a picture: the screen pixels it covers
// and their colours (packed words, rows from the top).
struct TSpanPicture {
  int left = 0, top = 0, width = 0, height = 0;
  float z = 0;
  std::vector<uint32_t> pixels;
};

// Paints the spans (vertex pairs, each a line from pixel centre to pixel
// centre along one row, the last pixel left out) into pictures drawn one
// after the other: a span goes one picture above the highest picture that
// already holds one of its pixels, so each pixel is blended in the order the
// lines blended it (ink over its outline: two pictures). Transparent spans
// are left out (the caller draws only where they change nothing): none
// left, no picture. False when the list cannot be drawn so: a span not
// along a row of whole pixels, two ends of different colour or depth, more
// than kMaxPictures pictures, or a picture over 64K pixels and more than 32
// times larger than the pixels it covers.
constexpr size_t kMaxPictures = 32;
struct TSpanScratch {
  struct TRun {
    int x0, x1, y;
    uint32_t color;
  };
  std::vector<TRun> runs;
  std::vector<uint8_t> layer, runLayer;
};
// The pictures' pixel buffers are reused from what *pictures held, and the
// working memory from *scratch when given: text painted afresh in every
// frame (a banner that fades as it slides) then touches no new pages.
bool PaintSpans(const TScreenVert* vertices, int count, std::vector<TSpanPicture>* pictures,
                TSpanScratch* scratch = nullptr);

class TGLSpanCache {
 public:
  struct TPicture {
    unsigned int texture = 0;
    int left = 0, top = 0, width = 0, height = 0;
    float z = 0;
  };

  TGLSpanCache() = default;
  ~TGLSpanCache();
  TGLSpanCache(const TGLSpanCache&) = delete;
  TGLSpanCache& operator=(const TGLSpanCache&) = delete;

  // The pictures of the list when it can be drawn so and the same bytes
  // were drawn in an earlier frame, or the list is long; null: draw the
  // lines. A list with an identity (see TVertexSet) is known again by it
  // alone, without reading its bytes; others by their bytes.
  const std::vector<TPicture>* Find(const TScreenVert* vertices, int count, uint64_t identity = 0);
  // Lists of at least this many vertices are pictures from their first
  // frame: text that fades or slides is a new list in every frame, and its
  // thousands of lines cost the main thread ten times what painting and
  // uploading their picture does.
  static constexpr int kLongList = 512;
  void SetLongList(int vertices) { mLongList = vertices; }
  // Each frame: lists not drawn in the last two frames are forgotten; their
  // textures wait a little for pictures of their size.
  void BeginFrame();
  size_t GetEntryCount() const { return mEntries.size() + mStamped.size(); }
  // Lists drawn as pictures since the cache was made.
  long GetPictureListCount() const { return mPictureLists; }

 private:
  struct TEntry {
    std::vector<uint8_t> bytes;  // of a list known by its bytes
    int count = 0;
    uint32_t firstFrame = 0, lastFrame = 0;
    bool lines = false;  // cannot be pictures
    bool built = false;
    std::vector<TPicture> pictures;
  };
  typedef std::unordered_map<uint64_t, TEntry> TEntries;
  const std::vector<TPicture>* FindByBytes(const TScreenVert* vertices, int count);
  const std::vector<TPicture>* FindStamped(const TScreenVert* vertices, int count, uint64_t identity);
  // A new entry of the list, or null when the cache is full.
  TEntry* Add(TEntries& entries, uint64_t key, int count);
  const std::vector<TPicture>* Pictures(const TScreenVert* vertices, int count, TEntry& entry);
  void Forget(TEntries& entries);
  bool Build(const TScreenVert* vertices, int count, TEntry* entry);
  void Release(TEntry& entry);
  // A spare texture of the size, bound, or 0.
  unsigned int TakeSpare(int width, int height);
  // Spare textures and byte copies that have waited keepFrames frames or
  // more; 0: all.
  void DeleteSpares(uint32_t keepFrames);
  void DeleteTexture(unsigned int texture, int width, int height);

  static constexpr size_t kMaxPixels = 8u << 20;
  static constexpr size_t kMaxEntries = 512;
  static constexpr size_t kMaxSpares = 8;
  static constexpr uint32_t kSpareFrames = 30;

  // Textures of forgotten pictures: a text redrawn in every frame paints
  // pictures of the same sizes again, and a texture made anew costs the
  // driver fresh pages each time.
  struct TSpare {
    unsigned int texture;
    int width, height;
    uint32_t frame;  // when it became spare
  };
  std::vector<TSpare> mSpares;
  // Byte copies of forgotten lists, for the next lists to be kept in; they
  // wait as long as spare textures do.
  struct TSpareBytes {
    std::vector<uint8_t> bytes;
    uint32_t frame;
  };
  std::vector<TSpareBytes> mSpareBytes;
  std::vector<TSpanPicture> mPainted;
  TSpanScratch mScratch;

  TEntries mEntries;  // by a hash of their bytes
  TEntries mStamped;  // by their identity
  uint32_t mFrame = 0;
  size_t mPixels = 0;  // of the textures, spares included
  long mPictureLists = 0;
  int mLongList = kLongList;
};

}  // namespace LS50
