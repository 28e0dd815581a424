// The span cache on a real OpenGL context: lists known again by their bytes
// or by their identity, and when an identity is not enough.
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/gl/gl_span_cache.h"
#include "support/gl_suite.h"

namespace LS50 {
namespace {

// One opaque span per row, rows from top, spans width pixels wide.
std::vector<TScreenVert> Rows(int rows, int width, uint32_t color) {
  std::vector<TScreenVert> v;
  for (int r = 0; r < rows; ++r) {
    TScreenVert a, b;
    a.position = TVec3(2.5f, r + 0.5f, 0.1f);
    b.position = TVec3(2.5f + width, r + 0.5f, 0.1f);
    a.color = b.color = color;
    v.push_back(a);
    v.push_back(b);
  }
  return v;
}

class SpanCacheGL : public test::TGLSuite<64, 64> {
 protected:
  const std::vector<TGLSpanCache::TPicture>* Find(const std::vector<TScreenVert>& v, uint64_t identity) {
    return cache.Find(v.data(), static_cast<int>(v.size()), identity);
  }
  TGLSpanCache cache;
};

TEST_F(SpanCacheGL, ListsComeBackAsPicturesInTheFrameAfterTheirFirst) {
  const std::vector<TScreenVert> three = Rows(3, 4, 0xffff0000u);
  for (uint64_t identity : {uint64_t(0), uint64_t(7)}) {
    TGLSpanCache fresh;
    EXPECT_EQ(nullptr, fresh.Find(three.data(), 6, identity)) << identity;
    EXPECT_EQ(nullptr, fresh.Find(three.data(), 6, identity)) << identity << ": not in the same frame";
    fresh.BeginFrame();
    const std::vector<TGLSpanCache::TPicture>* pictures = fresh.Find(three.data(), 6, identity);
    ASSERT_NE(nullptr, pictures) << identity;
    ASSERT_EQ(1u, pictures->size());
    EXPECT_EQ(3, (*pictures)[0].height);
    EXPECT_EQ(1u, fresh.GetEntryCount());
    // Two frames without it: forgotten.
    for (int i = 0; i < 3; ++i) fresh.BeginFrame();
    EXPECT_EQ(0u, fresh.GetEntryCount()) << identity;
  }
}

// A long list is pictures in its first frame, known by bytes or by
// identity; a shorter one waits for a later frame.
TEST_F(SpanCacheGL, LongListsArePicturesFromTheirFirstFrame) {
  const int rows = TGLSpanCache::kLongList / 2;
  const std::vector<TScreenVert> longList = Rows(rows, 4, 0xffff0000u), shorter = Rows(rows - 1, 4, 0xff00ff00u);
  for (uint64_t identity : {uint64_t(0), uint64_t(7)}) {
    TGLSpanCache fresh;
    const std::vector<TGLSpanCache::TPicture>* pictures =
        fresh.Find(longList.data(), static_cast<int>(longList.size()), identity);
    ASSERT_NE(nullptr, pictures) << identity;
    ASSERT_EQ(1u, pictures->size());
    EXPECT_EQ(rows, (*pictures)[0].height);
    EXPECT_EQ(nullptr, fresh.Find(shorter.data(), static_cast<int>(shorter.size()), identity + 1)) << identity;
  }
}

// The identity is trusted for the bytes, but not for another count: a list
// of another length under an old identity is a new list, and its pictures
// are its own.
TEST_F(SpanCacheGL, AnIdentityNamesOneListOnly) {
  const std::vector<TScreenVert> three = Rows(3, 4, 0xffff0000u), five = Rows(5, 4, 0xff00ff00u);
  Find(three, 9);
  cache.BeginFrame();
  ASSERT_NE(nullptr, Find(three, 9));
  EXPECT_EQ(nullptr, Find(five, 9)) << "another count";
  cache.BeginFrame();
  const std::vector<TGLSpanCache::TPicture>* pictures = Find(five, 9);
  ASSERT_NE(nullptr, pictures);
  ASSERT_EQ(1u, pictures->size());
  EXPECT_EQ(5, (*pictures)[0].height);
  // The same bytes under another identity, or none, are other lists.
  EXPECT_EQ(nullptr, Find(five, 10));
  EXPECT_EQ(nullptr, Find(five, 0));
  EXPECT_EQ(3u, cache.GetEntryCount());
}

// A long list painted afresh in every frame (a banner that fades) gets the
// textures of the lists forgotten before it, of its size, and no more
// textures than the lists kept need; a list of another size gets its own.
TEST_F(SpanCacheGL, ListsPaintedInEveryFrameTakeTheTexturesOfForgottenOnes) {
  const int rows = TGLSpanCache::kLongList / 2;
  std::set<unsigned int> textures;
  for (uint32_t frame = 0; frame < 12; ++frame) {
    cache.BeginFrame();
    const std::vector<TScreenVert> list = Rows(rows, 4, 0xff000000u | frame);
    const std::vector<TGLSpanCache::TPicture>* pictures = Find(list, 0);
    ASSERT_NE(nullptr, pictures) << frame;
    ASSERT_EQ(1u, pictures->size());
    textures.insert((*pictures)[0].texture);
  }
  EXPECT_LE(textures.size(), 4u);
  cache.BeginFrame();
  const std::vector<TGLSpanCache::TPicture>* wider = Find(Rows(rows, 5, 0xff0000ffu), 0);
  ASSERT_NE(nullptr, wider);
  EXPECT_EQ(0u, textures.count((*wider)[0].texture));
}

}  // namespace
}  // namespace LS50
