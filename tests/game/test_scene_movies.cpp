// Scene pictures that show a movie: playing to the end with and without
// keeping the last frame, looping, suspending and replaying.
#include <gtest/gtest.h>
#include <tinyxml.h>

#include "core/files/file.h"
#include "scene/pic.h"
#include "render/sprite.h"

namespace {

class SceneMovies : public ::testing::Test {
 protected:
  void SetUp() override {
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str(QM_ASSETS_DIR));
    LS50::TFile::BuildResourceMap();
  }
  void TearDown() override {
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str("assets"));
  }
  // Advances until the movie reports its end (bounded); the steps taken.
  static int PlayToEnd(TPic& pic) {
    int steps = 0;
    while (pic.UpdateVideo(0.25f) && ++steps < 2000) {
    }
    return steps;
  }
};

TEST_F(SceneMovies, EndsKeepingOrDroppingTheLastFrameOrLoop) {
  const struct {
    bool loop, keep;
  } cases[] = {{false, false}, {false, true}, {true, false}};
  for (const auto& c : cases) {
    TPic pic("tv", LS50::TSprite::Create(0, LS50::TTexturePtr()), true);
    pic.AttachMovie("demo.ogv", true, c.loop, "", false);
    pic.bKeepShown = c.keep;
    pic.Resume();
    ASSERT_TRUE(pic.PeekSprite()->GetTexture()) << "the demo movie is missing";
    EXPECT_EQ(TPic::kPlaying, pic.GetMovieState());
    if (c.loop) {
      for (int i = 0; i < 400; ++i) EXPECT_TRUE(pic.UpdateVideo(0.25f));
      EXPECT_EQ(TPic::kPlaying, pic.GetMovieState());
      EXPECT_TRUE(pic.PeekSprite()->GetTexture());
      continue;
    }
    EXPECT_LT(PlayToEnd(pic), 2000);
    EXPECT_EQ(TPic::kEnded, pic.GetMovieState());
    EXPECT_EQ(c.keep, pic.PeekSprite()->GetTexture() != nullptr) << c.keep;
    // Replaying starts it again from the beginning.
    pic.Replay();
    EXPECT_EQ(TPic::kPlaying, pic.GetMovieState());
    EXPECT_TRUE(pic.PeekSprite()->GetTexture());
    EXPECT_FLOAT_EQ(0, pic.mMovieTime);
    // A movie that once ended starts over at every replay, also in the
    // middle of a replay (a second PlayVideo).
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(pic.UpdateVideo(0.25f));
    EXPECT_FLOAT_EQ(1.0f, pic.mMovieTime);
    pic.Replay();
    EXPECT_EQ(TPic::kPlaying, pic.GetMovieState());
    EXPECT_FLOAT_EQ(0, pic.mMovieTime);
    EXPECT_TRUE(pic.PeekSprite()->GetTexture());
  }
}

// A movie that never ended goes on from where it stands when it is replayed.
TEST_F(SceneMovies, AReplayBeforeAnyEndGoesOn) {
  TPic pic("tv", LS50::TSprite::Create(0, LS50::TTexturePtr()), true);
  pic.AttachMovie("demo.ogv", true, false, "", false);
  pic.Resume();
  for (int i = 0; i < 4; ++i) ASSERT_TRUE(pic.UpdateVideo(0.25f));
  pic.Replay();
  EXPECT_EQ(TPic::kPlaying, pic.GetMovieState());
  EXPECT_FLOAT_EQ(1.0f, pic.mMovieTime);
}

TEST_F(SceneMovies, SuspendResumeAndTheSavedVideoState) {
  TPic pic("tv", LS50::TSprite::Create(0, LS50::TTexturePtr()), true);
  pic.AttachMovie("demo.ogv", false, true, "g", false);
  EXPECT_EQ(TPic::kIdle, pic.GetMovieState());
  EXPECT_TRUE(pic.UpdateVideo(1.0f));  // idle movies do not advance
  EXPECT_FLOAT_EQ(0, pic.mMovieTime);
  pic.Replay();
  pic.UpdateVideo(0.5f);
  pic.Suspend();
  EXPECT_EQ(TPic::kSuspended, pic.GetMovieState());
  EXPECT_FALSE(pic.PeekSprite()->GetTexture());
  pic.Resume();
  EXPECT_EQ(TPic::kPlaying, pic.GetMovieState());
  EXPECT_TRUE(pic.PeekSprite()->GetTexture());
  TiXmlElement list("piclist");
  TiXmlElement* saved = pic.Save(&list);  // a movie picture is saved only once changed
  EXPECT_EQ(nullptr, saved);
  pic.Show();
  saved = pic.Save(&list);
  ASSERT_NE(nullptr, saved);
  const TiXmlElement* video = saved->FirstChildElement("video");
  ASSERT_NE(nullptr, video);
  EXPECT_STREQ("0.50", video->Attribute("timer"));
  EXPECT_STREQ("1", video->Attribute("videoloop"));
  EXPECT_STREQ("1", video->Attribute("state"));
  TPic loaded("tv", LS50::TSprite::Create(0, LS50::TTexturePtr()), true);
  loaded.AttachMovie("demo.ogv", false, false, "", false);
  loaded.Load(saved);
  EXPECT_EQ(TPic::kPlaying, loaded.GetMovieState());
  EXPECT_TRUE(loaded.bLoop);
  EXPECT_FLOAT_EQ(0.5f, loaded.mMovieTime);
  // A video element without a state reads it as 0: the movie rests idle.
  const_cast<TiXmlElement*>(video)->RemoveAttribute("state");
  TPic stateless("tv", LS50::TSprite::Create(0, LS50::TTexturePtr()), true);
  stateless.AttachMovie("demo.ogv", true, false, "", false);
  stateless.Load(saved);
  EXPECT_EQ(TPic::kIdle, stateless.GetMovieState());
}

// A looping picture whose movie does not open says so once, not every
// frame; a replay tries once more.
TEST_F(SceneMovies, AMovieThatDoesNotOpenIsReportedOnce) {
  auto count = [](const std::string& log) {
    size_t n = 0;
    for (size_t at = log.find("Failed to initialize movie"); at != std::string::npos;
         at = log.find("Failed to initialize movie", at + 1))
      ++n;
    return n;
  };
  TPic pic("stairs", LS50::TSprite::Create(0, LS50::TTexturePtr()), true);
  testing::internal::CaptureStderr();
  pic.AttachMovie("missing.ogv", true, true, "", false);
  pic.Resume();
  for (int i = 0; i < 100; ++i) pic.UpdateVideo(0.016f);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(1u, count(log));
  // The decoder names the file it could not open before the player gives up.
  const size_t opening = log.find("TVideoWindow : error opening file ");
  EXPECT_NE(std::string::npos, opening) << log;
  EXPECT_LT(opening, log.find("Failed to initialize movie")) << log;
  EXPECT_NE(std::string::npos, log.find("missing.ogv", opening)) << log;
  EXPECT_EQ(TPic::kEnded, pic.GetMovieState());
  testing::internal::CaptureStderr();
  pic.Replay();
  for (int i = 0; i < 100; ++i) pic.UpdateVideo(0.016f);
  EXPECT_EQ(1u, count(testing::internal::GetCapturedStderr()));
  EXPECT_EQ(TPic::kEnded, pic.GetMovieState());
}

// A movie stopped part-way (StopVideo) plays again from its first frame
// when it is replayed, instead of being refused as already playing.
TEST_F(SceneMovies, AMovieStoppedPartWayReplaysFromItsStart) {
  TPic pic("stairs", LS50::TSprite::Create(0, LS50::TTexturePtr()), true);
  pic.AttachMovie("bonus_stairs.ogv", true, true, "", false);
  pic.Resume();
  for (int i = 0; i < 30; ++i) ASSERT_TRUE(pic.UpdateVideo(0.04f));
  pic.StopMovie();
  EXPECT_FALSE(pic.PeekSprite()->GetTexture());
  testing::internal::CaptureStderr();
  pic.Replay();
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::string::npos, log.find("already playing")) << log;
  EXPECT_EQ(TPic::kPlaying, pic.GetMovieState());
  EXPECT_TRUE(pic.PeekSprite()->GetTexture());
  EXPECT_FLOAT_EQ(0, pic.mMovieTime);
}

}  // namespace
