// The picture viewers on a headless window tree: the start picture from the
// hub's global, paging with wrap-around, the thumbnail a close shrinks to,
// and the script functions gone with the window.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <type_traits>
#include <vector>

#include "../window_test_bed.h"
#include "widgets/overlay_cursor.h"
#include "extras/bonus_menu.h"
#include "extras/extras_hub.h"
#include "extras/help_window.h"
#include "extras/picture_viewer.h"
#include "extras/wallpapers_screen.h"
#include "core/base/time_source.h"
#include "media/sound_system.h"
#include "ui/window.h"

using LS50::TVec2;

// Callers name a screen's text record through the screen's class.
static_assert(std::is_same<TBonus::sHelpText, TBonusMenu::sHelpText>::value &&
                  std::is_same<THelp::sHelpText, TWallpapers::sHelpText>::value &&
                  std::is_same<TOb1::sHelpText, TSketches::sHelpText>::value,
              "every extras screen names the one text record");

namespace {

struct TViewerBed : TWindowTestBed {
  ~TViewerBed() {
    OverlayCursor::Destroy();
    TSoundSystem::Destroy();
  }
  template <class T>
  T* Open(const char* className, const char* global, const char* value) {
    script->SetGlobalString(global, value);
    Build((LS50::str(className) + "{ name = 'viewer', w = 1024, h = 768 }").c_str());
    return LS50::WindowCast<T>(manager->GetTopModal()->FindChildWindow("viewer"));
  }
};

// No home and no desktop folder for the scope: every copy to the desktop
// fails without touching the machine's own.
struct TNoDesktop {
  TNoDesktop() {
    for (int i = 0; i < 2; ++i) {
      const char* value = getenv(kNames[i]);
      mSet[i] = value != nullptr;
      if (value) mSaved[i] = value;
      unsetenv(kNames[i]);
    }
  }
  ~TNoDesktop() {
    for (int i = 0; i < 2; ++i)
      if (mSet[i]) setenv(kNames[i], mSaved[i].c_str(), 1);
  }
  static constexpr const char* kNames[2] = {"HOME", "XDG_DESKTOP_DIR"};
  bool mSet[2] = {false, false};
  std::string mSaved[2];
};

TEST(PictureViewer, ConceptArtPagesInPairsAndClosesIntoTheShownThumbnail) {
  TViewerBed bed;
  TSketches* viewer = bed.Open<TSketches>("Sketches", "sketch_count", "3");
  ASSERT_NE(viewer, nullptr);
  EXPECT_EQ(viewer->GetIndex(), 6);
  EXPECT_TRUE(viewer->IsPictureVisible(6));
  viewer->ShowNextPicture();
  viewer->ShowNextPicture();
  EXPECT_EQ(viewer->GetIndex(), 8);
  EXPECT_TRUE(viewer->IsPictureVisible(8));
  EXPECT_FALSE(viewer->IsPictureVisible(6));
  // Index 8 is the first drawing of thumbnail 4.
  EXPECT_EQ(viewer->ThumbPoint(8).x, 421);
  EXPECT_EQ(viewer->ThumbPoint(8).y, 356);
  for (int i = 0; i < 9; ++i) viewer->ShowPreviousPicture();
  EXPECT_EQ(viewer->GetIndex(), 17);  // back from 0 wraps to the last
  EXPECT_EQ(viewer->ThumbPoint(-1).x, 512);
  bed.manager->PopModal();
  bed.manager->DestroyPendingWindows();
  EXPECT_TRUE(bed.IsNil("CloseMe"));
  EXPECT_TRUE(bed.IsNil("ChangeBonusAlpha"));
}

TEST(PictureViewer, ScreenshotsAndWallpapersWrapAround) {
  TViewerBed bed;
  TOb1* shots = bed.Open<TOb1>("Ob1", "ob1_count", "3");
  ASSERT_NE(shots, nullptr);
  shots->ShowNextPicture();
  EXPECT_EQ(shots->GetIndex(), 0);
  EXPECT_EQ(shots->ThumbPoint(1).x, 503);  // the screenshots' points 1 and 2 swap sides
  EXPECT_EQ(shots->ThumbPoint(2).x, 315);
  bed.manager->PopModal();
  TWallpapers* walls = bed.Open<TWallpapers>("Wallpaper", "wallpaper_count", "junk");
  ASSERT_NE(walls, nullptr);
  EXPECT_EQ(walls->GetIndex(), 0);  // a global that is no number reads as 0
  walls->ShowPreviousPicture();
  EXPECT_EQ(walls->GetIndex(), 7);
  // Out of range both actions report failure: nothing was set or copied.
  EXPECT_EQ(walls->SetWallpaper(8), TDesktopPicture::kNotCopied);
  EXPECT_TRUE(walls->CopyWallpaper(-1));
  // A wallpaper that cannot reach a desktop (no home, no desktop folder)
  // answers a failure as the index outside the list does.
  TNoDesktop noDesktop;
  EXPECT_TRUE(walls->CopyWallpaper(0));
}

// Pictures crossfade for one second, each three seconds after the last
// began; the opening fade runs over the same ticks.
TEST(BonusMenu, PicturesCrossfadeInTurn) {
  LS50::TManualTimeSource clock(1000);
  LS50::TScopedTimeSource scope(&clock);
  TViewerBed bed;
  bed.Build("BonusMenu{ name = 'menu', w = 1024, h = 768 }");
  auto* menu = LS50::WindowCast<TBonusMenu>(bed.manager->GetTopModal()->FindChildWindow("menu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetPictureAlpha(0), 1.0f);
  int elapsed = 0;
  auto runTo = [&](int ms) {
    for (; elapsed + 13 <= ms; elapsed += 13) {
      clock.Advance(13);
      menu->OnTimer();
    }
  };
  runTo(3500);
  EXPECT_NEAR(menu->GetPictureAlpha(0), 0.5f, 0.03f);
  EXPECT_NEAR(menu->GetPictureAlpha(1), 0.5f, 0.03f);
  EXPECT_EQ(menu->GetAlpha(), 0.0f);  // the opening fade is long over
  runTo(4100);
  EXPECT_EQ(menu->GetPictureAlpha(0), 0.0f);
  EXPECT_EQ(menu->GetPictureAlpha(1), 1.0f);
  runTo(6500);  // the next crossfade began three seconds after the first
  EXPECT_NEAR(menu->GetPictureAlpha(1), 0.5f, 0.03f);
  EXPECT_NEAR(menu->GetPictureAlpha(2), 0.5f, 0.03f);
  // Picture 4 crossfades back into picture 0.
  runTo(15000);
  EXPECT_EQ(menu->GetPictureAlpha(4), 1.0f);
  runTo(15520);
  EXPECT_NEAR(menu->GetPictureAlpha(4), 0.5f, 0.03f);
  EXPECT_NEAR(menu->GetPictureAlpha(0), 0.5f, 0.03f);
}

TEST(ExtrasHub, TracksOutsideTheListFailAndBonusMenuReadsTheProfile) {
  TViewerBed bed;
  TTestProfile profile;
  profile.prefs->SetStr("isgamefinished", "yes", 0, true);
  profile.prefs->SetStr("isgamefinished2", "Yes", 0, true);
  bed.Build("BonusMenu{ name = 'menu', w = 1024, h = 768 }");
  auto* menu = LS50::WindowCast<TBonusMenu>(bed.manager->GetTopModal()->FindChildWindow("menu"));
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->IsBonusOpen());
  EXPECT_FALSE(menu->AreExtrasOpen());  // only the exact "yes" opens
  bed.manager->PopModal();
  bed.manager->DestroyPendingWindows();
  EXPECT_TRUE(bed.IsNil("ChangeHelpAlpha"));
  bed.Build("Bonus{ name = 'hub', w = 1024, h = 768 }");
  auto* hub = LS50::WindowCast<TBonus>(bed.manager->GetTopModal()->FindChildWindow("hub"));
  ASSERT_NE(hub, nullptr);
  EXPECT_FALSE(hub->SaveTrackToDesktop(6));
  EXPECT_FALSE(hub->SaveTrackToDesktop(-1));
  {
    TNoDesktop noDesktop;
    EXPECT_TRUE(hub->SaveTrackToDesktop(0));  // true: the copy failed
  }
  hub->SelectTab(1);
  EXPECT_EQ(hub->GetTab(), 1);
  // Track 0 is the menu's own music: started and stopped, the hub's close
  // leaves silence. Another track started, stopped or not, brings the
  // menu's music back on the close.
  const LS50::TPoint track0(297, 394);
  hub->OnMouseDown(track0);
  EXPECT_EQ(hub->GetPlayingTrack(), 0);
  EXPECT_FALSE(hub->RestoresMenuMusic());
  hub->OnMouseDown(track0);
  EXPECT_EQ(hub->GetPlayingTrack(), -1);
  EXPECT_FALSE(hub->RestoresMenuMusic());
  hub->PlayTrackMusic(2);
  EXPECT_TRUE(hub->RestoresMenuMusic());
}

// The two slideshows begin a 1 s cross-fade to the next slide every 3 s,
// the first half a period ahead of the second; after the fifth slide comes
// the first again.
TEST(ExtrasHub, SlideshowsHoldCrossFadeAndWrapRound) {
  TViewerBed bed;
  bed.Build("Bonus{ name = 'hub', w = 1024, h = 768 }");
  auto* hub = LS50::WindowCast<TBonus>(bed.manager->GetTopModal()->FindChildWindow("hub"));
  ASSERT_NE(hub, nullptr);
  // Whichever slide shows fully, -1 while two are mixed.
  auto shown = [&](int show) {
    int full = -1;
    for (int i = 0; i < 5; ++i)
      if (hub->GetSlideAlpha(show, i) == 1.0f) full = i;
    return full;
  };
  hub->Update(1.6f);  // the first show's hold ends
  EXPECT_EQ(0, shown(0));
  hub->Update(0.25f);
  EXPECT_FLOAT_EQ(0.75f, hub->GetSlideAlpha(0, 0));
  EXPECT_FLOAT_EQ(0.25f, hub->GetSlideAlpha(0, 1));
  EXPECT_EQ(0, shown(1));  // the second still holds its first slide
  hub->Update(0.8f);
  EXPECT_EQ(1, shown(0));
  EXPECT_EQ(0.0f, hub->GetSlideAlpha(0, 0));
  EXPECT_EQ(0, shown(1));
  hub->Update(0.5f);  // 3.15 s: the second show's hold has ended
  hub->Update(0.1f);
  EXPECT_EQ(-1, shown(1));
  // 12.5 s more in steps of a frame: four more slides, the first show is
  // back at its first slide, having shown each once.
  std::vector<int> seen{1};
  for (int step = 0; step < 750; ++step) {
    hub->Update(1.0f / 60);
    const int now = shown(0);
    if (now >= 0 && now != seen.back()) seen.push_back(now);
  }
  EXPECT_EQ((std::vector<int>{1, 2, 3, 4, 0}), seen);
}

}  // namespace

namespace {

TEST(ExtrasFrame, FadeOpensClosesOnceAndTakesScriptTargets) {
  TViewerBed bed;
  bed.Build("Help{ name = 'help', w = 1024, h = 768 }");
  auto* help = LS50::WindowCast<THelp>(bed.manager->GetTopModal()->FindChildWindow("help"));
  ASSERT_NE(help, nullptr);
  EXPECT_EQ(help->GetAlpha(), 1.0f);  // opens from black
  help->StepFade(1.0f);               // a late first tick clamps to 0
  EXPECT_EQ(help->GetAlpha(), 0.0f);
  EXPECT_TRUE(help->IsFading());
  help->StepFade(0.01f);  // seen as finished on the next tick
  EXPECT_FALSE(help->IsFading());
  bed.script->DoLuaString("ChangeHelpAlpha(0.5)");
  help->StepFade(0.1f);
  EXPECT_FLOAT_EQ(help->GetAlpha(), 0.25f);
  bed.script->DoLuaString("ChangeHelpAlpha('dark')");  // not a number: target 0
  EXPECT_EQ(help->GetTargetAlpha(), 0.0f);
  bed.script->DoLuaString("CloseMe() CloseMe()");
  for (int i = 0; i < 40; ++i) help->StepFade(0.05f);
  EXPECT_EQ(help->GetAlpha(), 1.0f);
  EXPECT_FALSE(help->IsFading());
}

}  // namespace
