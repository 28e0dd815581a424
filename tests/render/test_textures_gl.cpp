// Surface textures from the generated image fixtures, saved and reloaded,
// loaded on the loader thread and drawn on the main thread; the sprite tree's
// drawing order and pixel hit test. Needs an OpenGL context.
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "core/assets/loader.h"
#include "platform/gl/renderer_impl.h"
#include "render/draw_spec.h"
#include "render/renderer.h"
#include "render/sprite.h"
#include "render/surface_texture.h"
#include "render/texture_tracker.h"
#include "support/gl_test_context.h"

namespace LS50 {
namespace {

constexpr int kW = 64, kH = 64;

class TexturesGL : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    sContext = new test::TGLTestContext(kW, kH);
    ASSERT_TRUE(sContext->IsValid());
    sContext->InitRenderer();
    // A compressed-texture file beside a PNG of the same base name.
    const std::string probe = std::string(QM_IMAGE_FIXTURES) + "/probe";
    std::filesystem::create_directories(probe);
    // Every case of this suite runs in a process of its own, in parallel:
    // each file is written aside and renamed into place, so a reader never
    // sees one half written.
    const std::string own = "." + std::to_string(::getpid());
    std::ofstream(probe + "/sky.pvr" + own) << "PVR!";
    std::filesystem::rename(probe + "/sky.pvr" + own, probe + "/sky.pvr");
    std::filesystem::copy_file(std::string(QM_IMAGE_FIXTURES) + "/rgba8.png", probe + "/sky.png" + own,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(probe + "/sky.png" + own, probe + "/sky.png");
    // A real PNG whose extension is written in capitals.
    std::filesystem::copy_file(std::string(QM_IMAGE_FIXTURES) + "/grey4.png", probe + "/Upper.PNG" + own,
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::rename(probe + "/Upper.PNG" + own, probe + "/Upper.PNG");
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str(QM_IMAGE_FIXTURES));
    TFile::BuildResourceMap();
  }
  static void TearDownTestSuite() {
    TFile::ClearResourceMap();
    TFile::SetAssetsFolder(str("assets"));
    TRenderer::DestroyInstance();
    delete sContext;
    sContext = nullptr;
  }
  TRenderer* R() { return TRenderer::GetInstance(); }

  uint32_t Pixel(int x, int y) {
    std::vector<uint32_t> px;
    R()->GetPlatformRenderer()->ReadPixels(TRect(x, y, x + 1, y + 1), px);
    return px[0];
  }

  // A w x h texture of one colour per pixel column.
  static TSurfaceTexturePtr Solid(int w, int h, const std::vector<uint32_t>& columns) {
    TSurfaceTexturePtr t = TSurfaceTexture::Create(w, h, true, 0, true, true);
    uint32_t* px = nullptr;
    int pitch = 0;
    EXPECT_TRUE(t->Lock(&px, &pitch, TTexture::kLockWrite));
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) px[y * pitch + x] = columns[size_t(x) % columns.size()];
    t->Unlock();
    return t;
  }

  static test::TGLTestContext* sContext;
};

test::TGLTestContext* TexturesGL::sContext = nullptr;

struct LoadCase {
  const char* name;
  int state;
  unsigned width, height;
  bool alpha, slow;
};

TEST_F(TexturesGL, FixturesLoadWithTheirSizeAlphaAndLoadState) {
  const LoadCase cases[] = {
      {"grey4.png", 1, 16, 8, false, false},
      {"palette_trns.png", 1, 16, 16, true, false},
      {"rgba16.png", 1, 16, 8, true, false},
      {"rgba8.png?noalpha", 1, 16, 8, false, false},
      {"rgba8.png?simple", 1, 16, 8, true, true},
      {"stream.jp2?alpha", 1, 16, 8, true, false},
      {"truncated.png", 2, 0, 0, false, false},
      {"masked.jpg", 1, 32, 32, true, false},
      {"masked.jpg?noalpha", 1, 32, 32, false, false},
      {"masked", 1, 32, 32, true, false},
      {"truncated.jpg", 2, 0, 0, false, false},
      {"colour.jp2", 1, 16, 16, true, false},
      {"stream.jp2", 1, 16, 8, false, false},
      {"truncated.jp2", 2, 0, 0, false, false},
      {"notapng.png", 2, 0, 0, false, false},
      {"wide.png", 2, 0, 0, false, false},
      {"wide.png?slow", 1, 2049, 4, true, true},
      {"probe/sky", 2, 0, 0, false, false},  // ".pvr" is probed first, and refused
      {"probe/sky.png", 1, 16, 8, true, false},
  };
  for (const LoadCase& c : cases) {
    TSurfaceTexturePtr t = TSurfaceTexture::Get(str(c.name), false);
    ASSERT_TRUE(t) << c.name;
    EXPECT_EQ(t->GetWidth(), c.width) << c.name;
    EXPECT_EQ(t->GetLoadState(), c.state) << c.name;
    EXPECT_EQ(t->GetHeight(), c.height) << c.name;
    if (c.state != 1) continue;
    EXPECT_EQ(t->HasAlpha(), c.alpha) << c.name;
    EXPECT_EQ(t->IsSlow(), c.slow) << c.name;
  }
  EXPECT_FALSE(TSurfaceTexture::Get(str("missing.png"), false));
  // The file is there and is a PNG: only its extension's case refuses it.
  ASSERT_TRUE(std::filesystem::exists(std::string(QM_IMAGE_FIXTURES) + "/probe/Upper.PNG"));
  EXPECT_FALSE(TSurfaceTexture::Get(str("probe/Upper.PNG"), false)) << "extensions are case-sensitive";
}

TEST_F(TexturesGL, MaskRedChannelBecomesAlpha) {
  // A 16 x 8 mask on a 32 x 32 image: the top-left part only, and a message.
  TSurfaceTexturePtr t = TSurfaceTexture::Get(str("masked.jpg?mask=rgba8.png"), true);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->HasAlpha());
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(t->Lock(&px, &pitch, TTexture::kLockRead));
  EXPECT_EQ(TColor32(px[0]).GetA(), 0u);             // the mask's red is 0 at its left
  EXPECT_EQ(TColor32(px[15]).GetA(), 255u);          // and 255 at its right
  EXPECT_EQ(TColor32(px[20 * pitch + 20]).GetA(), 255u);  // beyond the mask: the JPEG's own
  t->Unlock();
}

TEST_F(TexturesGL, SaveAndReloadGiveTheSamePixels) {
  const std::vector<uint32_t> colours = {0xFF102030u, 0x80FF0000u, 0x0000FF00u, 0xFFFFFFFFu, 0x400000FFu};
  TSurfaceTexturePtr t = Solid(5, 3, colours);
  const std::string path = std::string("::") + QM_BINARY_DIR + "/fixtures/saved.png";
  ASSERT_TRUE(t->Save(path.c_str(), 1.0f));
  EXPECT_FALSE(t->Save((std::string(QM_BINARY_DIR) + "/fixtures/saved.bmp").c_str(), 1.0f));
  TSurfaceTexturePtr back = TSurfaceTexture::Get(str(path.c_str()), true);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->GetWidth(), 5u);
  uint32_t* px = nullptr;
  int pitch = 0;
  ASSERT_TRUE(back->Lock(&px, &pitch, TTexture::kLockRead));
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 5; ++x) EXPECT_EQ(px[y * pitch + x], colours[size_t(x)]) << x << "," << y;
  back->Unlock();
  EXPECT_FALSE(back->Lock(&px, &pitch, 3) && back->Lock(&px, &pitch, 1)) << "a second lock is refused";
  back->Unlock();
}

// The loader thread gets its own context that shares the test context's
// objects, as the platform gives it one.
SDL_Window* gLoaderWindow = nullptr;
SDL_GLContext gLoaderContext = nullptr;
bool MakeLoaderCurrent() { return SDL_GL_MakeCurrent(gLoaderWindow, gLoaderContext) == 0; }
void ReleaseLoaderContext() { SDL_GL_MakeCurrent(nullptr, nullptr); }
TMutex* RenderMutex() { return TRenderer::GetRenderMutex(); }

TEST_F(TexturesGL, TextureLoadedOnTheLoaderThreadDrawsOnTheMainThread) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  SDL_GLContext context = SDL_GL_GetCurrentContext();
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
  gLoaderWindow = SDL_CreateWindow("loader", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  ASSERT_TRUE(gLoaderWindow);
  gLoaderContext = SDL_GL_CreateContext(gLoaderWindow);
  SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
  SDL_GL_MakeCurrent(window, context);
  ASSERT_TRUE(gLoaderContext);
  TLoaderHooks hooks;
  hooks.createContext = MakeLoaderCurrent;
  hooks.destroyContext = ReleaseLoaderContext;
  hooks.rendererMutex = RenderMutex;
  TLoader::SetHooks(hooks);
  {
    TAssetManager manager;
    manager.Update();
    TTexturePtr texture = TTexture::Get(str("rgba8.png?noalpha"));
    ASSERT_TRUE(texture);
    EXPECT_EQ(TTexture::Find(str("rgba8.png?noalpha")), texture);
    for (int i = 0; i < 500 && texture->GetLoadState() == TAsset::kNotLoaded; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(texture->GetLoadState(), TAsset::kLoaded);
    ASSERT_TRUE(R()->BeginDraw());
    R()->FillRect(TRect(0, 0, kW, kH), TColor(0, 0, 0, 1), TTexturePtr());
    {
      T2dDrawGuard guard;
      texture->Draw(32, 32, 1, 1, 0, 0);  // 16 x 8, centred: x 24..40, y 28..36
    }
    R()->EndDraw(false);
    // Without a budget every batch counts its texture's storage as uploaded.
    const TTexturePtr storage = TTextureTracker::Resolve(texture);
    EXPECT_EQ(TTextureTracker::GetInstance()->GetThrash(), TTextureTracker::GetSize(storage));
    EXPECT_GT(TTextureTracker::GetSize(storage), 0);
    // The ramp: red = x * 255 / 15, blue = y * 255 / 7.
    EXPECT_EQ(TColor32(Pixel(24, 28)).value, 0xFF00FF00u);
    EXPECT_EQ(TColor32(Pixel(39, 35)).value, 0xFFFF00FFu);
    EXPECT_EQ(TColor32(Pixel(23, 28)).value & 0xFFFFFFu, 0u);
    manager.Update();
  }
  TLoader::SetHooks(TLoaderHooks());
  SDL_GL_MakeCurrent(window, context);
  SDL_GL_DeleteContext(gLoaderContext);
  SDL_DestroyWindow(gLoaderWindow);
}

TEST_F(TexturesGL, SpriteTreeDrawsNegativeLayersSelfThenTheRest) {
  // Five 16 x 16 squares, each 8 pixels right of the one before, in the
  // order the tree must draw them; where two overlap the later one shows.
  const uint32_t colours[5] = {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFF00u, 0xFF00FFFFu};
  const int layers[5] = {-2, -1, 0 /* the node itself */, 0, 3};
  TSpritePtr node = TSprite::Create(7, Solid(16, 16, {colours[2]}));
  node->mSpec = TDrawSpec(TVec2(16, 8), 1, 1, TDrawSpec::kUseCentre);
  for (int i : {4, 3, 0, 1}) {  // added out of order
    TSpritePtr child = TSprite::Create(layers[i], Solid(16, 16, {colours[i]}));
    child->mSpec = TDrawSpec(TVec2(float(i - 2) * 8, 0), 1, 1, TDrawSpec::kUseCentre);
    node->AddChild(child, false);
  }
  ASSERT_TRUE(R()->BeginDraw());
  R()->FillRect(TRect(0, 0, kW, kH), TColor(0, 0, 0, 1), TTexturePtr());
  {
    T2dDrawGuard guard;
    node->Draw(TDrawSpec(TVec2(0, 0), 1, 1, 0), -1);
  }
  R()->EndDraw(false);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(Pixel(i * 8 + 4, 12), colours[i]) << "square " << i;

  ASSERT_TRUE(R()->BeginDraw());
  R()->FillRect(TRect(0, 0, kW, kH), TColor(0, 0, 0, 1), TTexturePtr());
  {
    T2dDrawGuard guard;
    node->Draw(TDrawSpec(TVec2(0, 0), 1, 1, 0), 0);  // the node alone
  }
  R()->EndDraw(false);
  EXPECT_EQ(Pixel(4, 12) & 0xFFFFFFu, 0u);
  EXPECT_EQ(Pixel(20, 12), colours[2]);
}

TEST_F(TexturesGL, HitTestComparesThePixelAlphaWithTheThreshold) {
  // Columns of alpha 127, 128, 0, 255.
  TSpritePtr sprite = TSprite::Create(0, Solid(4, 2, {0x7FFFFFFFu, 0x80FFFFFFu, 0x00FFFFFFu, 0xFFFFFFFFu}));
  sprite->mSpec = TDrawSpec(TVec2(10, 20), 1, 1, TDrawSpec::kUseCentre);
  const TDrawSpec root(TVec2(0, 0), 1, 1, 0);
  struct {
    int x, threshold;
    bool hit;
  } cases[] = {{10, 128, false}, {11, 128, true}, {11, 129, false}, {10, 127, true},
               {12, 1, false},   {12, -1, true},  {13, 255, true},  {14, 0, false}};
  for (const auto& c : cases)
    EXPECT_EQ(sprite->HitTest(TPoint(c.x, 20), root, c.threshold, -1), c.hit) << c.x << " at " << c.threshold;
  // A hidden child takes no part in the pixel test.
  TSpritePtr child = TSprite::Create(1, Solid(4, 2, {0xFFFFFFFFu}));
  child->mSpec = TDrawSpec(TVec2(0, 0), 1, 1, TDrawSpec::kUseCentre);
  sprite->AddChild(child, false);
  EXPECT_TRUE(sprite->HitTest(TPoint(12, 20), root, 128, -1));
  child->SetVisible(false);
  EXPECT_FALSE(sprite->HitTest(TPoint(12, 20), root, 128, -1));
}

}  // namespace
}  // namespace LS50
