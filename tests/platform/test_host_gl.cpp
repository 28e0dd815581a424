// The SDL host on a real OpenGL context (SDL's offscreen driver): the view,
// the loader's shared context on another thread, pixels read back.

#include <gtest/gtest.h>
#include <SDL_opengl.h>

#include <cstdlib>
#include <filesystem>
#include <thread>

#include "core/services/platform.h"
#include "platform/game_callbacks.h"
#include "platform/host/host.h"
#include "support/scoped_env.h"

namespace {

TEST(SdlHost, LoaderContextSharesObjectsWithTheView) {
  std::unique_ptr<LS50::host::THost> host = LS50::host::CreateSdlHost();
  ASSERT_TRUE(host->CreateView(64, 48, 0));
  ASSERT_TRUE(host->CreateLoaderContext());
  ASSERT_TRUE(host->HasLoaderContext());
  GLuint texture = 0;
  bool madeOnLoader = false;
  std::thread loader([&] {
    if (!host->MakeLoaderContextCurrent()) return;
    const uint32_t pixel = 0xFF0000FFu;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glFinish();
    madeOnLoader = glGetError() == GL_NO_ERROR;
    host->ClearLoaderContext();
  });
  loader.join();
  ASSERT_TRUE(madeOnLoader);
  ASSERT_TRUE(host->MakeViewCurrent());
  EXPECT_TRUE(glIsTexture(texture));
  glDeleteTextures(1, &texture);
  host->ClearCurrent();
}

TEST(SdlHost, ClearedViewReadsBackTopRowFirst) {
  std::unique_ptr<LS50::host::THost> host = LS50::host::CreateSdlHost();
  ASSERT_TRUE(host->CreateView(64, 48, 0));
  ASSERT_TRUE(host->MakeViewCurrent());
  host->ClearView(1.0f, 0.5f, 0.0f, 1.0f);
  // A green top row, to see which way the rows come back.
  glEnable(GL_SCISSOR_TEST);
  glScissor(0, 47, 64, 1);
  host->ClearView(0.0f, 1.0f, 0.0f, 1.0f);
  glDisable(GL_SCISSOR_TEST);
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(host->ReadViewPixels(&width, &height, &rgba));
  ASSERT_EQ(64, width);
  ASSERT_EQ(48, height);
  EXPECT_EQ(0, rgba[0]);
  EXPECT_EQ(255, rgba[1]);
  const size_t below = 64 * 4 * 10;
  EXPECT_EQ(255, rgba[below]);
  EXPECT_NEAR(128, rgba[below + 1], 1);
  host->ClearCurrent();
}

// A translucent clear leaves alpha below 1 in the buffer; the window shows
// the colour opaque, and so does the view read back.
TEST(SdlHost, ViewReadsBackOpaque) {
  std::unique_ptr<LS50::host::THost> host = LS50::host::CreateSdlHost();
  ASSERT_TRUE(host->CreateView(16, 8, 0));
  ASSERT_TRUE(host->MakeViewCurrent());
  host->ClearView(0.0f, 0.0f, 1.0f, 0.25f);
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;
  ASSERT_TRUE(host->ReadViewPixels(&width, &height, &rgba));
  ASSERT_EQ(16u * 8u * 4u, rgba.size());
  EXPECT_EQ(255, rgba[2]);
  for (size_t i = 3; i < rgba.size(); i += 4) ASSERT_EQ(255, rgba[i]) << "pixel " << i / 4;
  host->ClearCurrent();
}

TEST(SdlHost, MultisampleFallsBackAndContextSurvivesRemaking) {
  std::unique_ptr<LS50::host::THost> host = LS50::host::CreateSdlHost();
  ASSERT_TRUE(host->CreateView(64, 48, 0));
  ASSERT_TRUE(host->MakeViewCurrent());
  GLuint texture = 0;
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  host->ClearCurrent();
  // Mesa offers 4 samples; a remade view shares the old context's objects.
  ASSERT_TRUE(host->CreateView(64, 48, 4));
  EXPECT_EQ(4, host->GetViewSamples());
  ASSERT_TRUE(host->MakeViewCurrent());
  EXPECT_TRUE(glIsTexture(texture));
  host->ClearCurrent();
  EXPECT_FALSE(host->CreateView(64, 48, 64));
  EXPECT_EQ(4, host->GetViewSamples());
}

bool QuitAtInit(const char*) {
  LS50::TPlatform::GetInstance()->Quit();
  return true;
}

// The software rasteriser's thread count is settled by whoever makes the
// first context: the application loop that draws by parts limits it, a
// program that draws whole frames on its own host keeps the driver's.
TEST(RasterizerThreads, TheApplicationLoopLimitsThemAndAPlainHostDoesNot) {
  TScopedEnv threads("LP_NUM_THREADS", nullptr);
  LS50::host::CreateSdlHost().reset();
  EXPECT_EQ(nullptr, std::getenv("LP_NUM_THREADS"));

  char folder[] = "/tmp/qm_rasterizer_threads_XXXXXX";
  ASSERT_NE(nullptr, mkdtemp(folder));
  TScopedEnv data("XDG_DATA_HOME", folder);
  char arg0[] = "hoagame";
  char* argv[] = {arg0, nullptr};
  ASSERT_EQ(nullptr, LS50::host::GetHost());
  EXPECT_EQ(0, LS50::EngineMain(1, argv, QuitAtInit, nullptr, nullptr, nullptr, nullptr, 0));
  EXPECT_STREQ("1", std::getenv("LP_NUM_THREADS"));
  std::error_code ignored;
  std::filesystem::remove_all(folder, ignored);
}

}  // namespace
