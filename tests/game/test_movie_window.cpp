// A catalogue movie played by the video task in a modal movie window of its
// own, on a headless window tree with a manual engine clock: subtitles on
// time, a break that waits for a click, the skip area, and the end.
#include <gtest/gtest.h>

#include <string>

#include "core/files/file_test_folder.h"
#include "core/base/time_source.h"
#include "media/movie_catalogue.h"
#include "media/movie_window.h"
#include "media/sound_system.h"
#include "tasks/video_tasks.h"
#include "play/game_manager.h"
#include "scene/game_screen.h"
#include "base/lua_table_wrapper.h"
#include "ui/text_graphic.h"
#include "ui/window_test_util.h"

using LS50::str;

namespace {

// Two clocks of control are kept apart here: RunFor drives the windows and the movie, while the
// task moves only when a test calls Animate.
class MovieWindowTest : public testing::Test {
 protected:
  // The catalogue file must be on disk before the resource map is built, and the manual clock is
  // in place before the window tree is created.
  void SetUp() override {
    const std::string movie = std::string("::") + QM_ASSETS_DIR + "/movies/demo.ogv";
    folders.Write("assets/movies.xml", "<movies><movie name='m' file='" + movie +
                                           "'><subs><sub start='0.2' end='0.6' text=''/></subs>"
                                           "<breaks><break name='b' time='0.7'/></breaks></movie></movies>");
    LS50::TFile::BuildResourceMap();
    LS50::SetTimeSource(&clock);
    bed.reset(new LS50::TWindowTestBed);
    bed->Push("game");
  }
  // The task goes before the window tree, and deleting a null one is harmless when a test never
  // launched. The time source is reset because the clock is a member that dies with the fixture.
  void TearDown() override {
    delete task;
    bed.reset();
    TMovieCatalogue::Destroy();
    TSoundSystem::Destroy();
    TResourceManager::Destroy();
    TGameElements::Destroy();
    LS50::SetTimeSource(nullptr);
  }
  // Call it once per test, since TearDown deletes only the task stored last. Type 0 opens a modal
  // window, 1 plays inside the game screen, and other values such as 2 open nothing.
  TPlayingVideo* Launch(int type) {
    task = new TPlayingVideo;
    TLuaTableWrapper* params = new TLuaTableWrapper;
    params->SetStr("name", "m");
    params->SetInt("type", type);
    task->SetParams(params);
    task->Start();
    return task;
  }
  // Steps of 10 ms let a start, an end and a break fall in separate updates. Times round up to a
  // whole step, so 25 would run 30 ms.
  void RunFor(int ms) {
    for (int t = 0; t < ms; t += 10) {
      clock.Advance(10);
      bed->manager->Update();
    }
  }

  qmtest::TTestFolders folders;
  LS50::TManualTimeSource clock{1};
  std::unique_ptr<LS50::TWindowTestBed> bed;
  TPlayingVideo* task = nullptr;
};

TEST_F(MovieWindowTest, SubtitleBreakClickAndEnd) {
  Launch(0);
  EXPECT_TRUE(task->mSlow);
  EXPECT_FALSE(task->mSkip);
  EXPECT_TRUE(task->Animate());
  TMovieWindow* window = task->mWindow;
  ASSERT_NE(nullptr, window);
  EXPECT_TRUE(window->mBarsOn);
  EXPECT_EQ(str("::") + QM_ASSETS_DIR + "/movies/demo.ogv_from_TGamewindow", bed->manager->GetTopModal()->GetName());
  ASSERT_TRUE(window->HasMovie());

  // 0.4 s lies inside the subtitle's span of 0.2 to 0.6 s.
  RunFor(400);
  EXPECT_TRUE(task->mSubtitles->front().shown);
  RunFor(400);  // past the break: the movie stands
  EXPECT_TRUE(window->mWaiting);
  EXPECT_EQ("", window->GetSubtitleText()->GetText());
  // An unchanged picture count over 300 ms proves that the movie is held at the break; it must
  // grow again after the click.
  const int frames = window->GetPicturesShown();
  RunFor(300);
  EXPECT_EQ(frames, window->GetPicturesShown());
  window->OnMouseDown(LS50::TPoint(500, 400));  // anywhere continues
  EXPECT_FALSE(window->mWaiting);
  RunFor(200);
  EXPECT_GT(window->GetPicturesShown(), frames);

  // The skip area's top-left corner finishes the movie (its right edge
  // does not); the task ends.
  const int* area = window->GetSkipArea();
  // Entries 0 and 1 are the left and top edges and 2 is the right edge, which is already outside.
  window->OnMouseDown(LS50::TPoint(area[2], area[1]));
  EXPECT_TRUE(task->mRunning);
  window->OnMouseDown(LS50::TPoint(area[0], area[1]));
  EXPECT_FALSE(task->mRunning);
  // The task drops its window pointer when the movie finishes, so the local copy is not used after
  // this point.
  EXPECT_EQ(nullptr, task->mWindow);
  EXPECT_EQ("game", bed->manager->GetTopModal()->GetName());
  EXPECT_FALSE(task->Animate());
  RunFor(20);
}

TEST_F(MovieWindowTest, GameScreenMovieHasNoSubtitlesAndIsForgottenAtTheEnd) {
  gamescreen* screen = new gamescreen;
  LS50::Place(bed->manager->GetTopModal(), screen, 0, 0, 1024, 768);
  // The task reaches the screen through this singleton, so it is set before the launch.
  TGameElements::Instance()->mGameScreen = screen;
  screen->SetActive(true);
  Launch(1);
  EXPECT_TRUE(task->Animate());
  EXPECT_FALSE(screen->IsActive());
  // The game screen holds this window, not the task, so it has to be looked up there.
  EXPECT_EQ(nullptr, task->mWindow);
  TMovieWindow* window = screen->FindMovieWindow();
  ASSERT_NE(nullptr, window);
  EXPECT_FALSE(window->mBarsOn);
  // The same 0.4 s that showed the subtitle in the modal window leaves it unshown here.
  RunFor(400);
  EXPECT_FALSE(task->mSubtitles->front().shown);
  window->Finish();
  EXPECT_EQ(nullptr, screen->FindMovieWindow());
  // The screen was switched off when the movie opened, and finishing has to switch it on again.
  EXPECT_TRUE(screen->IsActive());
  EXPECT_FALSE(task->Animate());
  RunFor(20);
}

TEST_F(MovieWindowTest, UnknownTypeOpensNothingAndKeepsRunning) {
  Launch(2);
  EXPECT_TRUE(task->Animate());
  EXPECT_EQ(nullptr, task->mWindow);
  EXPECT_EQ("game", bed->manager->GetTopModal()->GetName());
  EXPECT_TRUE(task->Animate());
}

}  // namespace
