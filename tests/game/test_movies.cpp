// The movie catalogue of a scratch "movies.xml" and the game's video player
// on the demo movie with the chroma key.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/files/file_test_folder.h"
#include "media/movie_catalogue.h"
#include "media/video_player.h"

using LS50::str;

namespace {

// The catalogue is a single shared instance, so it is destroyed after each test; otherwise the
// next one could read the movies of an earlier file.
class MovieCatalogueTest : public testing::Test {
 protected:
  void TearDown() override { TMovieCatalogue::Destroy(); }
  // The file is written and the resource map rebuilt before the instance is asked for.
  TMovieCatalogue* Load(const char* xml) {
    folders.Write("assets/movies.xml", xml);
    LS50::TFile::BuildResourceMap();
    return TMovieCatalogue::Instance();
  }
  qmtest::TTestFolders folders;
};

TEST_F(MovieCatalogueTest, AttributesDefaultsAndLookups) {
  TMovieCatalogue* movies = Load(R"(<movies>
    <movie name="a" file="movies/a.ogv" coeff="2.5" noskip="1" blendmode="3">
      <subs><sub start="1" end="2" text="missing_label" size="30" color="300;-5;128;"/>
            <sub start="3" end="4"/></subs>
      <voices><voice name="v1" start="0.5"/></voices>
      <breaks><break name="b" time="1.5"/></breaks>
      <subs><sub start="9" end="9"/></subs>
    </movie>
    <movie name="b" file="movies/b.ogv" coeff="0" noskip="true"/>
    <movie name="a" file="movies/second.ogv"/>
  </movies>)");
  // Two movies are named "a", and the first one in the file wins.
  EXPECT_EQ("movies/a.ogv", movies->GetFile("a"));
  EXPECT_FLOAT_EQ(2.5f, movies->GetCoefficient("a"));
  // A coefficient of 0 is replaced by 1, the same value an unknown name gets.
  EXPECT_FLOAT_EQ(1.0f, movies->GetCoefficient("b"));
  EXPECT_FLOAT_EQ(1.0f, movies->GetCoefficient("none"));
  EXPECT_FALSE(movies->IsSkippableFile("movies/a.ogv"));
  // Only the text "1" for noskip blocks skipping here; "true" leaves the movie skippable.
  EXPECT_TRUE(movies->IsSkippableFile("movies/b.ogv"));
  EXPECT_FALSE(movies->IsSkippableFile("b"));  // by file, not by name
  EXPECT_EQ("", movies->GetFile("none"));

  std::list<CSub>* subs = movies->GetSubtitles("a");
  ASSERT_NE(nullptr, subs);
  ASSERT_EQ(2u, subs->size());  // only the first "subs"
  const CSub& first = subs->front();
  // The text attribute is a label to look up, and a label that is not found shows as five hash
  // signs.
  EXPECT_EQ("#####", first.text);
  EXPECT_EQ(30, first.size);
  // Colour parts are clamped to 0 to 255 before scaling: 300 gives 1, -5 gives 0 and 128 gives
  // about 0.502.
  EXPECT_FLOAT_EQ(1.0f, first.color.r);
  EXPECT_FLOAT_EQ(0.0f, first.color.g);
  EXPECT_FLOAT_EQ(128 / 255.0f, first.color.b);
  // The second subtitle names no size and gets the default of 22.
  EXPECT_EQ(22, subs->back().size);
  ASSERT_EQ(1u, movies->GetVoices("a")->size());
  EXPECT_EQ("v1", movies->GetVoices("a")->front().name);
  EXPECT_FLOAT_EQ(1.5f, movies->GetBreaks("a")->front().time);
  // A movie without event lists has empty ones; an unknown name has none.
  ASSERT_NE(nullptr, movies->GetVoices("b"));
  EXPECT_TRUE(movies->GetVoices("b")->empty());
  EXPECT_EQ(nullptr, movies->GetBreaks("none"));
}

TEST_F(MovieCatalogueTest, MissingFileOrRootGivesAnEmptyCatalogue) {
  // The movie sits under a root other than "movies", so it is not read at all.
  EXPECT_TRUE(Load("<films><movie name='a'/></films>")->GetMovies().empty());
}

// A part counts only once its semicolon is reached, and a fourth part is ignored, so alpha stays 1
// even for "10;20;30;40;". A part that is not a number reads as 0.
TEST(MovieColor, ParsesUpToTheThirdSeparator) {
  const struct {
    const char* text;
    float r, g, b;
  } cases[] = {
      {"", 1, 1, 1},
      {"300;-5;128;", 1, 0, 128 / 255.0f},
      {"10;20;30;40;", 10 / 255.0f, 20 / 255.0f, 30 / 255.0f},
      {"10;20", 10 / 255.0f, 1, 1},  // parts not ended keep full value
      {"x;0;0;", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const TMovieColor color = TMovieCatalogue::ParseColor(c.text);
    EXPECT_FLOAT_EQ(c.r, color.r);
    EXPECT_FLOAT_EQ(c.g, color.g);
    EXPECT_FLOAT_EQ(c.b, color.b);
    EXPECT_FLOAT_EQ(1.0f, color.a);
  }
}

// Each part is widened to unsigned before the shift, because 255 shifted by 24 does not fit a
// signed int. Values must stay within 0 to 255 or they spill into the neighbouring part.
uint32_t Argb(int a, int r, int g, int b) { return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b); }

// Channels 1, 2 and 3 key on red, green and blue. Pure red or green vanishes completely, while
// pure blue loses its colour but keeps an alpha of 127. Mid grey is untouched, and white loses a
// single step of alpha.
TEST(VideoPlayerChromaKey, KeyColourBecomesTransparent) {
  const struct {
    uint32_t in;
    int channel;
    uint32_t out;
  } cases[] = {
      {Argb(255, 0, 255, 0), 2, Argb(0, 0, 0, 0)},
      {Argb(255, 128, 128, 128), 2, Argb(255, 128, 128, 128)},
      {Argb(255, 255, 255, 255), 2, Argb(254, 255, 255, 255)},
      {Argb(255, 0, 0, 255), 3, Argb(0, 0, 0, 127)},
      {Argb(255, 255, 0, 0), 1, Argb(0, 0, 0, 0)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.out, TVideoPlayer::ChromaKey(c.in, c.channel)) << std::hex << c.in;
  TVideoPlayer player;
  player.SetAlphaChannel("g");
  EXPECT_EQ(2, player.mChromaChannel);
  // Choosing a channel does not switch the keying on; that is a separate flag. An unknown letter
  // sets the channel to 0.
  EXPECT_FALSE(player.mChromaKey);
  player.SetAlphaChannel("x");
  EXPECT_EQ(0, player.mChromaChannel);
}

TEST(VideoPlayer, FramesFollowTheOwnersClockToTheEnd) {
  TVideoPlayer player;
  player.Play("");
  EXPECT_TRUE(player.mFinished);
  const std::string movie = std::string("::") + QM_ASSETS_DIR + "/movies/demo.ogv";
  player.StartVideo(movie.c_str(), true);
  ASSERT_TRUE(player.mTexture);
  EXPECT_FALSE(player.mFinished);
  EXPECT_TRUE(player.mLoop);
  player.StartVideo(movie.c_str(), false);  // refused while playing
  EXPECT_TRUE(player.mLoop);
  // With time 1 s, frames up to rate + 1 are shown, then it waits.
  player.mTime = 1.0f;
  // The player never advances mTime itself, so repeated updates only catch up with it. At 25
  // frames a second the counter would stop at 26, and the remaining calls still return true.
  for (int i = 0; i < 100; ++i) EXPECT_TRUE(player.Update());
  EXPECT_EQ(static_cast<int>(player.mFps) + 1, player.mFrameCounter);
  EXPECT_TRUE(player.mFrameReady);
  player.mTime = 1000.0f;
  // The cap on the loop below turns a movie that never ends into a failed expectation instead of a
  // hang.
  int updates = 0;
  while (player.Update() && updates < 100000) ++updates;
  // The movie was started with looping set and still finishes: the flag is stored, but the player
  // does not restart by itself.
  EXPECT_TRUE(player.mFinished);
  EXPECT_FALSE(player.mTexture);
  EXPECT_FALSE(player.mFrameReady);
  // Looping is the owner's: it starts the movie again.
  player.mTime = 0.0f;
  // The owner rewinds both the time and the frame counter before starting again, as the earlier
  // run left them at its end.
  player.mFrameCounter = 0;
  player.StartVideo(movie.c_str(), true);
  EXPECT_TRUE(player.mTexture);
}

}  // namespace
