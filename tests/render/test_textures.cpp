// Textures and sprites without a graphics context: quads from draw specs,
// proxies over memory-only pages, the texture-memory tracker, the sprite tree.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>

#include "core/services/settings_access.h"
#include "render/draw_spec.h"
#include "render/null_texture.h"
#include "render/proxy_texture.h"
#include "render/sprite.h"
#include "render/surface_texture.h"
#include "render/texture_tracker.h"

namespace LS50 {
namespace {

// One map stands in for the settings store. The reader, the writer and the tests share it, and it
// is built on first use.
std::map<std::string, std::string>& Settings() {
  static std::map<std::string, std::string> settings;
  return settings;
}
// The fallback answers only for a key that is absent; a key stored with an empty value gives that
// empty value.
str ReadSetting(str key, str fallback) {
  auto it = Settings().find(key.c_str());
  return it == Settings().end() ? fallback : str(it->second.c_str());
}
void WriteSetting(str key, str value) { Settings()[key.c_str()] = value.c_str(); }

class Textures : public ::testing::Test {
 protected:
  // Runs before each test, so no test sees a setting left by an earlier one; a test that needs a
  // setting must store it itself.
  void SetUp() override {
    SetSettingReader(ReadSetting);
    SetSettingWriter(WriteSetting);
    Settings().clear();
  }
};

// A memory-only page: no graphics context needed.
TTexturePtr Page(int w, int h) { return TSurfaceTexture::Create(w, h, true, 3, true, true); }

// Corners are in quad order, clockwise from the top left when no flag is set. Only two texture
// corners are kept, the opposite ones at the source's start and end.
struct VerticesCase {
  const char* what;
  int flags;
  TVec2 centre;
  TRect source;
  TVec2 corners[4];
  TVec2 uv[2];
};

TEST_F(Textures, QuadCornersFollowTheDrawSpec) {
  // Without 0x8 the anchor is the middle, so 100 x 50 spans -50..50 by -25..25; with it, the
  // centre field counts. In the last case the source is 30 x 100 and its quad is turned to 100 x
  // 30. Its u runs 10/100 to 40/100 and its v 20/50 to 120/50 = 2.4, so texture coordinates past
  // the page are not clamped.
  const VerticesCase cases[] = {
      {"centred", 0, {}, {}, {{-50, -25}, {50, -25}, {50, 25}, {-50, 25}}, {{0, 0}, {1, 1}}},
      {"explicit centre", 0x8, {0, 0}, {}, {{0, 0}, {100, 0}, {100, 50}, {0, 50}}, {{0, 0}, {1, 1}}},
      {"mirrored about the anchor", 0x1, {}, {}, {{50, -25}, {-50, -25}, {-50, 25}, {50, 25}}, {{0, 0}, {1, 1}}},
      {"mirrored left of a corner anchor", 0x9, {0, 0}, {}, {{0, 0}, {-100, 0}, {-100, 50}, {0, 50}},
       {{0, 0}, {1, 1}}},
      {"mirrored in place", 0x19, {0, 0}, {}, {{100, 0}, {0, 0}, {0, 50}, {100, 50}}, {{0, 0}, {1, 1}}},
      {"rotated source", 0x2C, {0, 0}, {10, 20, 40, 120}, {{100, 0}, {100, 30}, {0, 30}, {0, 0}},
       {{0.1f, 0.4f}, {0.4f, 2.4f}}},
  };
  TTexturePtr texture = Page(100, 50);
  ASSERT_TRUE(texture);
  for (const VerticesCase& c : cases) {
    // Position 0 and scale 1 make the corners come out as plain offsets from the anchor.
    TDrawSpec spec(TVec2(0, 0), 1, 1, c.flags);
    spec.centre = c.centre;
    // An all-zero source rectangle means the whole texture, which is why those cases expect uv
    // from 0 to 1.
    spec.sourceRect[0] = c.source.left, spec.sourceRect[1] = c.source.top;
    spec.sourceRect[2] = c.source.right, spec.sourceRect[3] = c.source.bottom;
    TVec2 corners[4], uv[2];
    texture->GetVertices(spec, corners, uv);
    for (int i = 0; i < 4; ++i) {
      EXPECT_FLOAT_EQ(corners[i].x, c.corners[i].x) << c.what << " corner " << i;
      EXPECT_FLOAT_EQ(corners[i].y, c.corners[i].y) << c.what << " corner " << i;
    }
    for (int i = 0; i < 2; ++i) {
      EXPECT_FLOAT_EQ(uv[i].x, c.uv[i].x) << c.what;
      EXPECT_FLOAT_EQ(uv[i].y, c.uv[i].y) << c.what;
    }
  }
}

TEST_F(Textures, ProxyStandsForARectangleOfItsPage) {
  TTexturePtr page = Page(1024, 512);
  TProxyTexturePtr proxy = TProxyTexture::Create(str("a.png?x,norotate"), TRect(100, 50, 164, 82), page, false);
  ASSERT_TRUE(proxy);
  EXPECT_EQ(proxy->GetWidth(), 64u);
  EXPECT_EQ(proxy->GetHeight(), 32u);
  EXPECT_TRUE(proxy->IsNoRotate());
  EXPECT_EQ(proxy->GetLoadState(), TAsset::kLoaded);
  float rect[4];
  // Starts as true so that the check below proves GetSubRect wrote it.
  bool rotated = true;
  ASSERT_TRUE(proxy->GetSubRect(rect, &rotated));
  EXPECT_FALSE(rotated);
  // Position, then size, as fractions of the page: 100/1024 and 50/512 are both 0.09765625, and
  // 64/1024 and 32/512 are both 0.0625. The last two are not the right and bottom edges.
  EXPECT_FLOAT_EQ(rect[0], 0.09765625f);
  EXPECT_FLOAT_EQ(rect[1], 0.09765625f);
  EXPECT_FLOAT_EQ(rect[2], 0.0625f);
  EXPECT_FLOAT_EQ(rect[3], 0.0625f);
  EXPECT_FALSE(proxy->Lock(nullptr, nullptr, 0));
  EXPECT_EQ(TSurfaceTexture::FromTexture(proxy), page);

  // The same 64 x 32 rectangle, stored turned, reports 32 x 64 and draws at that size.
  TProxyTexturePtr turned = TProxyTexture::Create(str("norotate"), TRect(100, 50, 164, 82), page, true);
  EXPECT_FALSE(turned->IsNoRotate());  // the word counts only after a "?"
  EXPECT_EQ(turned->GetWidth(), 32u);
  EXPECT_EQ(turned->GetHeight(), 64u);
  TVec2 corners[4];
  turned->GetVertices(TDrawSpec(TVec2(0, 0), 1, 1, 0), corners, nullptr);
  // Corners 0 and 2 are opposite. The absolute difference checks the size without fixing which
  // corner the turned quad starts from.
  EXPECT_FLOAT_EQ(std::fabs(corners[2].x - corners[0].x), 32.0f);
  EXPECT_FLOAT_EQ(std::fabs(corners[2].y - corners[0].y), 64.0f);

  EXPECT_FALSE(TProxyTexture::Create(str("empty"), TRect(0, 0, 1, 1), TTexturePtr(), false));
}

TEST_F(Textures, CopyToClipsANegativePositionIntoTheSource) {
  TTexturePtr source = Page(8, 4), target = Page(8, 4);
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(source->Lock(&px, &pitch, TTexture::kLockWrite));
  // Each pixel carries its column number in the low bits, so a copied pixel tells where it came
  // from. The pitch counts pixels here, not bytes.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 8; ++x) px[y * pitch + x] = 0xFF000000u | uint32_t(x);
  source->Unlock();
  // At x = -2 source columns 0 and 1 fall off the left, and columns 2..7 land at 0..5. Target
  // columns 6 and 7 keep their initial 0.
  source->CopyTo(-2, 1, nullptr, target);
  ASSERT_TRUE(target->Lock(&px, &pitch, TTexture::kLockRead));
  EXPECT_EQ(px[pitch + 0], 0xFF000002u);  // column 2 lands at x = 0
  EXPECT_EQ(px[pitch + 5], 0xFF000007u);
  EXPECT_EQ(px[pitch + 6], 0u);
  EXPECT_EQ(px[0], 0u);  // row 0 untouched
  target->Unlock();
  EXPECT_FALSE(source->Save("shot.bmp", 1.0f));
}

TEST_F(Textures, NullTextureAnswersNothing) {
  TTexturePtr null = TNullTexture::GetInstance();
  EXPECT_EQ(null, TNullTexture::GetInstance());
  EXPECT_EQ(null->GetWidth(), 0u);
  EXPECT_STREQ(null->GetName().c_str(), "");
  EXPECT_TRUE(null->IsNoRotate());
  EXPECT_FALSE(null->Lock(nullptr, nullptr, 1));
  EXPECT_TRUE(null->IsKindOf(&TTexture::ClassId));
  EXPECT_FALSE(null->IsKindOf(&TSurfaceTexture::ClassId));
}

TEST_F(Textures, TrackerCountsUploadsOfAnLruCacheOfTheBudget) {
  const int kMiB = 1 << 20;
  TTexturePtr a = Page(1024, 1024), b = Page(1024, 1024);
  TTextureTracker tracker;
  struct Step {
    const char* budget;
    // Each page takes 1024 x 1024 x 4 bytes = 4 MiB. A 16 MiB budget holds both, so only the first
    // frame uploads, 8 MiB. A 4 MiB budget holds one, so each of the four touches pushes the other
    // page out: 16 MiB in every frame.
    int framesThrash[2];
  } steps[] = {{"16777216", {8 * kMiB, 0}}, {"4194304", {4 * 4 * kMiB, 4 * 4 * kMiB}}};
  for (const Step& step : steps) {
    // Set before BeginFrame. The one tracker lives through both steps, so resident pages carry
    // over from frame to frame.
    Settings()["virtualvram"] = step.budget;
    for (int frame = 0; frame < 2; ++frame) {
      tracker.BeginFrame();
      for (int i = 0; i < 2; ++i) {  // a, b, a, b: each change of texture
        tracker.Touch(a);
        tracker.Touch(b);
      }
      EXPECT_EQ(tracker.GetThrash(), step.framesThrash[frame]) << step.budget << " frame " << frame;
    }
  }
  // Two proxies of one page count the page once; the null texture counts 0.
  Settings()["virtualvram"] = "0";
  tracker.BeginFrame();
  Settings()["virtualvram"] = "67108864";
  tracker.BeginFrame();
  TTexturePtr page = Page(256, 256);
  tracker.Touch(TProxyTexture::Create(str("p1"), TRect(0, 0, 8, 8), page, false));
  tracker.Touch(TProxyTexture::Create(str("p2"), TRect(8, 0, 16, 8), page, false));
  tracker.Touch(TNullTexture::GetInstance());
  // The whole page counts, 262144 bytes, not the 8 x 8 rectangles the proxies show.
  EXPECT_EQ(tracker.GetThrash(), 256 * 256 * 4);
}

TEST_F(Textures, SpriteChildrenStaySortedByLayerInInsertionOrder) {
  TSpritePtr root = TSprite::Create(0, TTexturePtr());
  const int layers[] = {3, 5, -1, 0, 5, -2};
  TSpritePtr children[6];
  for (int i = 0; i < 6; ++i) root->AddChild(children[i] = TSprite::Create(layers[i], TTexturePtr()), false);
  // Sorted layers are -2, -1, 0, 3, 5, 5. The two children on layer 5 keep their order of adding,
  // index 1 before index 4.
  const TSprite* want[] = {children[5].get(), children[2].get(), children[3].get(),
                           children[0].get(), children[1].get(), children[4].get()};
  int i = 0;
  for (auto it = root->GetChildren().Begin(); it != root->GetChildren().End(); ++it) EXPECT_EQ(it->get(), want[i++]);
  // The root and its six children make seven; the count reaches the map as text through
  // WriteSetting.
  EXPECT_EQ(Settings()["current_sprite_count"], "7");

  root->AddChild(children[0], false);  // already its child: nothing changes
  EXPECT_EQ(root->GetChildren().Size(), 6);
  TSpritePtr other = TSprite::Create(0, TTexturePtr());
  // Adding a child to a second parent moves it: the first parent's list drops from 6 to 5, and
  // removing it there again reports false.
  other->AddChild(children[0], false);
  EXPECT_EQ(children[0]->GetParent(), other.get());
  EXPECT_EQ(root->GetChildren().Size(), 5);
  EXPECT_FALSE(root->RemoveChild(children[0]));
  // The array still owns the children, so they outlive the root; their parent pointer must be
  // cleared, not left pointing at a destroyed sprite.
  root.reset();
  EXPECT_EQ(children[1]->GetParent(), nullptr);
}

TEST_F(Textures, SpriteRectCoversTextureAndChildren) {
  TSpritePtr empty = TSprite::Create(0, TTexturePtr());
  const TDrawSpec identity(TVec2(0, 0), 1, 1, 0);
  // With nothing to cover the rectangle is inside out, left beyond right. Taking minimum and
  // maximum with a real rectangle within those bounds then gives the real one back.
  EXPECT_EQ(empty->GetRect(identity, -1), TRect(10000000, 10000000, -10000000, -10000000));
  EXPECT_FALSE(empty->HitTest(TPoint(0, 0), identity, -1, -1));

  TSpritePtr node = TSprite::Create(0, Page(20, 10));
  node->mSpec = TDrawSpec(TVec2(100, 100), 1, 1, 0);
  TSpritePtr child = TSprite::Create(1, Page(4, 4));
  child->mSpec = TDrawSpec(TVec2(30, 0), 1, 1, 0);
  child->SetVisible(false);  // hidden, yet it widens the rectangle
  node->AddChild(child, false);
  // Depth 0 takes the node alone: 20 x 10 centred on (100, 100). Depth -1 adds the child, centred
  // on x = 130 and reaching 132.
  EXPECT_EQ(node->GetRect(identity, 0), TRect(90, 95, 110, 105));
  EXPECT_EQ(node->GetRect(identity, -1), TRect(90, 95, 132, 105));
  // The left and top edges belong to the rectangle; the right edge, x = 110, does not.
  EXPECT_TRUE(node->HitTest(TPoint(90, 95), identity, -1, -1));
  EXPECT_FALSE(node->HitTest(TPoint(110, 100), identity, -1, 0));
  node->SetVisible(false);
  EXPECT_FALSE(node->HitTest(TPoint(100, 100), identity, -1, -1));
}

}  // namespace
}  // namespace LS50
