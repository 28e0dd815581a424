// Video windows on a headless window tree with an injected engine clock:
// timer periods, pictures against the movie clock, the end notice, and the
// one log line of a movie that cannot be played.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "audio/video_window.h"
#include "core/base/time_source.h"
#include "ui/window_test_util.h"
#include "video_test_util.h"

namespace LS50 {
namespace {

// Counts its ticks and notes when the movie ended.
template <class Base>
class TProbeVideo : public Base {
 public:
  // Counts first, then passes the call on, so the window under test behaves as usual and its
  // return value is kept.
  bool OnTimer() override {
    ++ticks;
    return Base::OnTimer();
  }
  // Notes the engine time of the notice; with the injected clock this is an exact number that
  // tests can compare.
  void OnMovieEnd() override {
    ++ends;
    endTime = GetEngineTimer();
  }
  int ticks = 0;
  int ends = 0;
  unsigned endTime = 0;
};

class VideoWindows : public ::testing::Test {
 protected:
  VideoWindows() : mTime(0), mScope(&mTime) { mModal = mBed.Push("movies"); }

  template <class W>
  W* Add(W* window) {
    Place(mModal, window, 0, 0, 640, 480);
    return window;
  }
  // Runs the layer's tasks at every 5 ms up to the given time.
  template <class F>
  void RunUntil(unsigned ms, F each) {
    // The limit is an absolute clock time, not a duration: a call with a time already reached does
    // nothing. The callback runs after the update, so it sees the state that belongs to the time
    // it is given.
    while (mTime.Now() < ms) {
      mTime.Advance(5);
      mBed.manager->Update();
      each(mTime.Now());
    }
  }
  // Reads pixel (5, 5), a little inside the picture. The pitch is counted in pixels, as it indexes
  // 32-bit values. The value 0xdeadbeef marks a missing texture or a refused lock.
  static uint32_t FirstPixel(const TTexturePtr& texture) {
    uint32_t* px = nullptr;
    int pitch = 0;
    if (!texture || !texture->Lock(&px, &pitch, TTexture::kLockRead)) return 0xdeadbeef;
    const uint32_t value = px[5 * pitch + 5];
    texture->Unlock();
    return value;
  }

  TManualTimeSource mTime;
  TScopedTimeSource mScope;
  TWindowTestBed mBed;
  TModalWindow* mModal;
};

TEST_F(VideoWindows, TimerPeriodsFollowTheMovieRate) {
  struct TCase {
    const char* file;
    int kind;  // 1 TVideoWindow, 2 TVideoWindow2, 3 TVideoWindow2 in timed mode
    int period;
    float fps;
  };
  // The period is 1000 ms over the rate, cut to whole milliseconds, and timed mode ticks twice as
  // often: 25 per second gives 40 and 20, while 29.97 gives 33.37, cut to 33, and 16.68, cut to
  // 16.
  const TCase cases[] = {{"shapes.ogv", 1, 40, 25},      {"shapes.ogv", 2, 40, 25},      {"shapes.ogv", 3, 20, 25},
                         {"ntsc.ogv", 1, 33, 29.97003f}, {"ntsc.ogv", 3, 16, 29.97003f}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " kind " + std::to_string(c.kind));
    const std::string file = videotest::Fixture(c.file);
    TWindow* window = nullptr;
    if (c.kind == 1) {
      auto* plain = Add(new TVideoWindow);
      plain->Open(file.c_str(), false);
      EXPECT_FALSE(plain->IsStretched());
      EXPECT_TRUE(plain->HasMovie());
      window = plain;
    } else {
      auto* second = Add(new TVideoWindow2);
      // The mode is set before Open, and the period is checked once the movie is open.
      second->SetTimed(c.kind == 3);
      second->Open(file.c_str(), true);
      EXPECT_NEAR(second->GetFramesPerSecond(), c.fps, 1e-4);
      EXPECT_TRUE(second->HasMovie());
      window = second;
    }
    EXPECT_EQ(window->GetWindowAnim()->GetPeriod(), c.period);
  }
}

TEST_F(VideoWindows, TheFrameTextureHasThePictureSize) {
  auto* window = Add(new TVideoWindow);
  window->Open(videotest::Fixture("offset.ogv").c_str(), false);
  ASSERT_TRUE(window->HasMovie());
  // The texture has the size of the visible picture, which the offset places inside a larger coded
  // frame.
  EXPECT_EQ(window->GetFrameTexture()->GetWidth(), 100u);
  EXPECT_EQ(window->GetFrameTexture()->GetHeight(), 60u);
  // One movie per window: a second open while it plays changes nothing.
  const TTexturePtr texture = window->GetFrameTexture();
  window->Open(videotest::Fixture("shapes.ogv").c_str(), false);
  EXPECT_EQ(window->GetFrameTexture(), texture);
}

TEST_F(VideoWindows, PicturesFollowTheMovieClockAndTheEndIsToldOnce) {
  auto* window = Add(new TProbeVideo<TVideoWindow2>);
  testing::internal::CaptureStderr();
  window->Open(videotest::Fixture("shapes.ogv").c_str(), false);
  // One picture per 40 ms tick, the first one period after the start.
  int mismatches = 0;
  RunUntil(1020, [&](unsigned now) {
    // At 35 ms the division gives 0, at 40 ms it gives 1, and from 1000 ms on it gives 25. The run
    // stops at 1020 ms, before the tick that would find the end.
    if (window->GetPicturesShown() != int(now / 40)) ++mismatches;
  });
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(window->GetPicturesShown(), 25);
  EXPECT_NE(FirstPixel(window->GetFrameTexture()), 0u);
  RunUntil(3000, [](unsigned) {});
  EXPECT_EQ(window->ends, 1);
  // Tick 26 comes at 26 * 40 = 1040 ms, finds no further picture and gives the notice. Running on
  // to 3000 ms shows that neither ticks nor notices follow.
  EXPECT_EQ(window->endTime, 1040u);
  EXPECT_EQ(window->ticks, 26);  // the timer stopped after the end
  EXPECT_FALSE(window->HasMovie());
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("TVideoWindow : init complete"), std::string::npos) << log;
  EXPECT_NE(log.find("Theora playback complete."), std::string::npos) << log;
}

TEST_F(VideoWindows, PlainWindowConvertsEveryTickAndEndsOnce) {
  auto* window = Add(new TProbeVideo<TVideoWindow>);
  window->Open(videotest::Fixture("offset.ogv").c_str(), false);
  ASSERT_TRUE(window->HasMovie());
  TTexturePtr texture = window->GetFrameTexture();
  // Long enough for exactly one 40 ms tick, so the texture holds the first picture, whose top left
  // quarter is red.
  RunUntil(45, [](unsigned) {});
  const uint32_t px = FirstPixel(texture);
  EXPECT_GT((px >> 16) & 255, 200u);  // red, read from the picture's offset
  EXPECT_LT((px >> 8) & 255, 40u);
  RunUntil(1000, [](unsigned) {});
  EXPECT_EQ(window->ends, 1);
  // Five pictures arrive from 40 to 200 ms, and the sixth tick, at 240 ms, finds the end.
  EXPECT_EQ(window->endTime, 240u);
  EXPECT_EQ(window->ticks, 6);
  EXPECT_FALSE(window->HasMovie());
}

TEST_F(VideoWindows, LatePicturesOfTimedModeAreCountedButNotConverted) {
  struct TCase {
    float ahead;  // seconds the playback time runs ahead of the clock
    bool converted;
  };
  for (const TCase c : {TCase{0.0f, true}, TCase{100.0f, false}}) {
    auto* window = Add(new TVideoWindow2);
    window->SetTimed(true);
    window->Open(videotest::Fixture("shapes.ogv").c_str(), false);
    // Done after Open and before the first tick, so each picture is judged against the shifted
    // time.
    window->SetPlaybackTime(c.ahead);
    const TTexturePtr texture = window->GetFrameTexture();
    // The clock is not reset between the two cases, so the run is measured from the current time.
    const unsigned start = mTime.Now();
    RunUntil(start + 100, [&](unsigned) {});
    // Timed mode ticks every 20 ms here, which makes five ticks in 100 ms. Each counts a picture,
    // converted or not.
    EXPECT_EQ(window->GetPicturesShown(), 5) << c.ahead;
    // A pixel still at 0 shows that nothing was written to the texture.
    EXPECT_EQ(FirstPixel(texture) != 0, c.converted) << c.ahead;
  }
}

TEST_F(VideoWindows, AMovieThatCannotBePlayedGivesOneLineAndNothingElse) {
  const std::string dir = videotest::MakeTempDir();
  videotest::WriteBytes(dir + "/broken.ogv", std::string(5000, '\x17'));
  auto* plain = Add(new TProbeVideo<TVideoWindow>);
  // The capture spans both Open and the 500 ms after it, so the single line counted below is all
  // that the failed movie may log.
  testing::internal::CaptureStderr();
  plain->Open(("::" + dir + "/broken.ogv").c_str(), false);
  RunUntil(500, [](unsigned) {});
  const std::string log = testing::internal::GetCapturedStderr();
  videotest::RemoveTempDir(dir);
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  EXPECT_NE(log.find("broken.ogv"), std::string::npos) << log;
  EXPECT_FALSE(plain->HasMovie());
  // A failed Open must not leave a timer running, and without a movie there is no end to tell.
  EXPECT_EQ(plain->ticks, 0);
  EXPECT_EQ(plain->ends, 0);
}

}  // namespace
}  // namespace LS50
