// Small pictures loaded from files, or made blank and uploaded whole, share a
// page texture: drawn interleaved they take one batch and leave the pixels of
// pictures with textures of their own; reading leaves them there, writing or
// wrapping moves them off with their pixels, and a page goes with its last
// picture.
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/files/image_files.h"
#include "render/picture_pages.h"
#include "render/proxy_texture.h"
#include "render/texture_tracker.h"
#include "renderer_gl_fixture.h"
#include "support/test_paths.h"

namespace LS50 {
namespace {

class PicturePagesGL : public RendererGL {
 protected:
  static void SetUpTestSuite() {
    RendererGL::SetUpTestSuite();
    sDir = std::string(QM_BINARY_DIR) + "/fixtures/pages-" + std::to_string(::getpid());
    std::filesystem::create_directories(sDir);
    // Colour and alpha change at every pixel, so that a sample taken from
    // a neighbour on the page, or past an edge, shows.
    WritePicture("a.png", 21, 13, 0);
    WritePicture("b.png", 10, 30, 77);
    WritePicture("wide.png", TPicturePages::kLargestSide + 1, 4, 5);
    WritePicture("large.png", TPicturePages::kLargestSide - 8, TPicturePages::kLargestSide - 8, 150);
  }
  static void TearDownTestSuite() {
    std::filesystem::remove_all(sDir);
    RendererGL::TearDownTestSuite();
  }

  static std::vector<uint32_t> Pattern(int w, int h, int seed) {
    std::vector<uint32_t> px(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x)
        px[static_cast<size_t>(y) * w + x] =
            TColor32(static_cast<uint8_t>(seed + x * 23), static_cast<uint8_t>(y * 17 + seed),
                     static_cast<uint8_t>((x * y * 7) ^ seed), static_cast<uint8_t>(40 + (x * 31 + y * 13) % 216))
                .value;
    return px;
  }
  static void WritePicture(const char* name, int w, int h, int seed) {
    const std::vector<uint32_t> px = Pattern(w, h, seed);
    ASSERT_TRUE(WritePng(("::" + sDir + "/" + name).c_str(), px.data(), w, h, w * 4));
  }
  // Loaded now; without an asset manager each call makes a texture of its own.
  static TSurfaceTexturePtr Load(const char* name) {
    return TSurfaceTexture::Get(str(("::" + sDir + "/" + name).c_str()), true);
  }

  // Five draws that change picture at each one: copies, turned, enlarged
  // (the edges filtered) and shrunk. The frame and its draw calls.
  std::pair<std::vector<uint32_t>, long> DrawScene(const TTexturePtr& a, const TTexturePtr& b) {
    BeginFrame(TColor(0.05f, 0.1f, 0.2f, 1));
    const long before = R()->GetPlatformRenderer()->GetDrawCallCount();
    {
      T2dDrawGuard guard;
      a->Draw(14, 12, 1, 1, 0, 0);
      b->Draw(40, 20, 0.8f, 1.7f, 0.4f, 0);
      a->Draw(50, 52, 1, 2.6f, -0.3f, 0);
      b->Draw(12, 44, 1, 0.55f, 1.1f, 0);
      a->Draw(24, 30, 0.6f, 1.35f, 0, 0);
    }
    const long draws = R()->GetPlatformRenderer()->GetDrawCallCount() - before;
    R()->EndDraw(false);
    return std::make_pair(Read(TRect(0, 0, kW, kH)), draws);
  }

  static inline std::string sDir;
};

TEST_F(PicturePagesGL, PicturesShareAPageDrawAsOneBatchAndLeaveTheSamePixels) {
  std::pair<std::vector<uint32_t>, long> own;
  {
    TPicturePages::SetEnabled(false);
    TSurfaceTexturePtr a = Load("a.png"), b = Load("b.png");
    TPicturePages::SetEnabled(true);
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(a->IsOnPage());
    own = DrawScene(a, b);
  }
  TSurfaceTexturePtr a = Load("a.png"), b = Load("b.png"), wide = Load("wide.png");
  ASSERT_TRUE(a && b && wide);
  EXPECT_TRUE(a->IsOnPage() && b->IsOnPage());
  EXPECT_EQ(a->GetSharedPage(), b->GetSharedPage());
  EXPECT_FALSE(wide->IsOnPage()) << "too wide for a page";
  EXPECT_EQ(a->GetWidth(), 21u);
  EXPECT_EQ(TPicturePages::GetPageCount(), 1);
  // Asked about itself a picture fills its own storage; only where drawing
  // binds it does it answer its place on the page.
  float rect[4];
  bool rotated = true;
  EXPECT_FALSE(a->GetSubRect(rect, &rotated));
  ASSERT_TRUE(a->GetPageRect(rect, &rotated));
  EXPECT_FALSE(rotated);
  EXPECT_LT(rect[2], 1.0f);
  EXPECT_LT(rect[3], 1.0f);

  const std::pair<std::vector<uint32_t>, long> paged = DrawScene(a, b);
  EXPECT_EQ(DifferingPixels(own.first, paged.first), 0);
  EXPECT_EQ(own.second - paged.second, 4) << "one batch instead of one per picture change";

  // The renderer keeps the last picture drawn: a frame of another lets it go.
  ASSERT_TRUE(R()->BeginDraw());
  {
    T2dDrawGuard guard;
    wide->Draw(30, 30, 1, 1, 0, 0);
  }
  R()->EndDraw(false);
  a.reset();
  EXPECT_EQ(TPicturePages::GetPageCount(), 1);
  b.reset();
  EXPECT_EQ(TPicturePages::GetPageCount(), 0) << "the page goes with its last picture";
}

// The texture-memory tracker counts a picture on a page as the page, the
// way it counts a proxy; the size of a texture itself is that of its own
// storage, and a proxy has none.
TEST_F(PicturePagesGL, TheTrackerCountsThePageOfAPictureAndSizesATextureByItsOwnStorage) {
  TSurfaceTexturePtr a = Load("a.png");
  ASSERT_TRUE(a && a->IsOnPage());
  const TTexturePtr page = a->GetSharedPage();
  const std::pair<int, int> own = a->GetTextureSize();
  const TTexturePtr proxy = TProxyTexture::Create(str("part of a page"), TRect(0, 0, 8, 8), page, false);
  const std::pair<int, int> pageStorage = boost::static_pointer_cast<TSurfaceTexture>(page)->GetTextureSize();
  const int pageSize = pageStorage.first * pageStorage.second * 4;
  EXPECT_EQ(TTextureTracker::Resolve(a), page);
  EXPECT_EQ(TTextureTracker::Resolve(proxy), page);
  EXPECT_EQ(TTextureTracker::GetSize(page), pageSize);
  EXPECT_EQ(TTextureTracker::GetSize(a), own.first * own.second * 4);
  EXPECT_NE(TTextureTracker::GetSize(a), pageSize);
  EXPECT_EQ(TTextureTracker::GetSize(proxy), 0);
  TTextureTracker tracker;
  tracker.BeginFrame();  // no "virtualvram": every touch counts in full
  tracker.Touch(a);
  EXPECT_EQ(tracker.GetThrash(), pageSize);
  tracker.Touch(proxy);
  EXPECT_EQ(tracker.GetThrash(), 2 * pageSize);
}

TEST_F(PicturePagesGL, APictureMadeAtRunTimeJoinsAPageAtItsFirstWholeUploadOnly) {
  const std::vector<uint32_t> patternA = Pattern(21, 13, 0), patternB = Pattern(10, 30, 77);
  auto make = [](int w, int h, const std::vector<uint32_t>& px, int kind = 0, bool unregistered = false) {
    TSurfaceTexturePtr t = TSurfaceTexture::Create(w, h, true, kind, unregistered, true);
    EXPECT_TRUE(t && t->Upload(w, h, px.data()));
    return t;
  };
  std::pair<std::vector<uint32_t>, long> own;
  {
    TPicturePages::SetEnabled(false);
    TSurfaceTexturePtr a = make(21, 13, patternA), b = make(10, 30, patternB);
    TPicturePages::SetEnabled(true);
    EXPECT_FALSE(a->IsOnPage());
    own = DrawScene(a, b);
  }
  TSurfaceTexturePtr b = make(10, 30, patternB);
  // Drawn blank, then uploaded in the same frame: each draw shows what the
  // picture held when it was drawn.
  TSurfaceTexturePtr a = TSurfaceTexture::Create(21, 13, true, 0, false, true);
  BeginFrame(TColor(0, 0, 0, 1));
  {
    T2dDrawGuard guard;
    a->Draw(15, 15, 1, 1, 0, 0);
    ASSERT_TRUE(a->Upload(21, 13, patternA.data()));
    a->Draw(45, 45, 1, 1, 0, 0);
  }
  R()->EndDraw(false);
  EXPECT_EQ(Read(TRect(4, 8, 27, 23)), std::vector<uint32_t>(23 * 15, 0xFF000000u));
  EXPECT_NE(Read(TRect(34, 38, 57, 53)), std::vector<uint32_t>(23 * 15, 0xFF000000u));
  ASSERT_TRUE(a->IsOnPage() && b->IsOnPage());
  EXPECT_EQ(a->GetSharedPage(), b->GetSharedPage());
  const std::pair<std::vector<uint32_t>, long> paged = DrawScene(a, b);
  EXPECT_EQ(DifferingPixels(own.first, paged.first), 0);
  EXPECT_EQ(own.second - paged.second, 4);

  // Uploaded again: storage of its own with the new pixels, and it stays there.
  ASSERT_TRUE(b->Upload(10, 30, Pattern(10, 30, 5).data()));
  EXPECT_FALSE(b->IsOnPage());
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(b->Lock(&px, &pitch, TTexture::kLockRead));
  EXPECT_EQ(std::vector<uint32_t>(px, px + 300), Pattern(10, 30, 5));
  b->Unlock();
  ASSERT_TRUE(b->Upload(10, 30, patternB.data()));
  EXPECT_FALSE(b->IsOnPage());

  // The engine's own storage, render targets, memory-only pictures, a part
  // of a picture and a picture written before keep storage of their own.
  const TSurfaceTexturePtr unregistered = make(10, 30, patternB, 0, true), target = make(10, 30, patternB, 1),
                           memory = make(10, 30, patternB, 3);
  const TSurfaceTexturePtr part = TSurfaceTexture::Create(12, 30, true, 0, false, true);
  ASSERT_TRUE(part->Upload(10, 30, patternB.data()));
  const TSurfaceTexturePtr written = TSurfaceTexture::Create(10, 30, true, 0, false, true);
  ASSERT_TRUE(written->Lock(&px, &pitch, TTexture::kLockWrite));
  written->Unlock();
  ASSERT_TRUE(written->Upload(10, 30, patternB.data()));
  for (const TSurfaceTexturePtr& t : {unregistered, target, memory, part, written}) EXPECT_FALSE(t->IsOnPage());
}

TEST_F(PicturePagesGL, ReadingLeavesAPictureOnItsPageWritingOrWrappingMovesItWithItsPixels) {
  TSurfaceTexturePtr a = Load("a.png"), b = Load("b.png"), c = Load("a.png");
  ASSERT_TRUE(a && b && c && a->IsOnPage() && b->IsOnPage() && c->IsOnPage());

  const std::vector<uint32_t> pattern = Pattern(10, 30, 77);
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(b->Lock(&px, &pitch, TTexture::kLockRead));
  EXPECT_EQ(pitch, 10);
  EXPECT_EQ(std::vector<uint32_t>(px, px + 300), pattern);
  b->Unlock();
  EXPECT_TRUE(b->IsOnPage());

  // Written: off the page, with its pixels.
  ASSERT_TRUE(b->Lock(&px, &pitch, TTexture::kLockReadWrite));
  EXPECT_FALSE(b->IsOnPage());
  EXPECT_EQ(px[31], pattern[31]);
  b->Unlock();

  // Moved between two draws of one frame: both draws show the same picture.
  BeginFrame(TColor(0, 0, 0, 1));
  {
    T2dDrawGuard guard;
    a->Draw(15, 15, 1, 1, 0, 0);
    ASSERT_TRUE(a->LeavePage());
    a->Draw(45, 45, 1, 1, 0, 0);
    // Drawn wrapped: repeated past its edges, it needs storage of its own.
    R()->BindTexture(c, true);
    EXPECT_FALSE(c->IsOnPage());
  }
  R()->EndDraw(false);
  const std::vector<uint32_t> first = Read(TRect(4, 8, 27, 23)), second = Read(TRect(34, 38, 57, 53));
  EXPECT_EQ(DifferingPixels(first, second), 0);
  EXPECT_NE(first[static_cast<size_t>(7 * 23 + 11)], 0xFF000000u);
  // A frame of a sheet maps into the sheet's own storage.
  TSurfaceTexturePtr sheet = Load("b.png");
  ASSERT_TRUE(sheet && sheet->IsOnPage());
  EXPECT_TRUE(TProxyTexture::Create(str("b-frame"), TRect(0, 0, 10, 10), sheet, false));
  EXPECT_FALSE(sheet->IsOnPage());
  EXPECT_EQ(TPicturePages::GetPageCount(), 0) << "every picture has left";
}

TEST_F(PicturePagesGL, APageGrowsAndItsPicturesKeepTheirPixels) {
  TSurfaceTexturePtr a = Load("a.png");
  ASSERT_TRUE(a && a->IsOnPage());
  const TTexturePtr first = a->GetSharedPage();
  const uint32_t side = first->GetHeight();
  auto drawA = [&] {
    BeginFrame(TColor(0, 0, 0, 1));
    {
      T2dDrawGuard guard;
      a->Draw(30, 30, 1, 1.8f, 0.2f, 0);
    }
    R()->EndDraw(false);
    return Read(TRect(0, 0, kW, kH));
  };
  const std::vector<uint32_t> before = drawA();
  // Large pictures until the page has had to grow.
  std::vector<TSurfaceTexturePtr> large;
  while (large.size() < 16 && a->GetSharedPage() == first) large.push_back(Load("large.png"));
  ASSERT_NE(a->GetSharedPage(), first);
  EXPECT_EQ(a->GetSharedPage()->GetHeight(), 2 * side);
  for (const TSurfaceTexturePtr& t : large) EXPECT_EQ(t->GetSharedPage(), a->GetSharedPage());
  EXPECT_EQ(TPicturePages::GetPageCount(), 1);
  EXPECT_EQ(DifferingPixels(before, drawA()), 0);
}

}  // namespace
}  // namespace LS50
