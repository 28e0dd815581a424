// The SDL host on a real OpenGL context (SDL's offscreen driver): the view,
// the loader's shared context on another thread, pixels read back.

#include <gtest/gtest.h>
#include <SDL_opengl.h>

#include <thread>

#include "platform/host/host.h"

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

}  // namespace
