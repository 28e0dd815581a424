// The pause dialog's panel and backdrop on a headless window tree: slide
// and strip timings, Escape, dragging, live volumes, saved levels, the
// nebula band and the script globals both windows bind and release.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "base/settings.h"
#include "audio/sound_manager.h"
#include "core/files/file_test_folder.h"
#include "core/script/message.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "gui/pause_glow.h"
#include "gui/pause_menu.h"
#include "media/sound_system.h"
#include "ui/image.h"
#include "ui/modal_window.h"
#include "ui/slider.h"
#include "ui/window_manager.h"
#include "window_test_bed.h"

using namespace LS50;

namespace {

// The strip lies beside the backdrop, while the glow and the panel are its children. The controls
// keep clear of (20, 20) and (200, 250), the points the drag test presses.
const char kPauseDialog[] =
    "Bitmap{ name = 'poloska pausi', y = 600, w = 1024, h = 20 },"
    "Bitmap{ name = 'back', w = 1024, h = 768,"
    "  PauseGlow{ name = 'pauseglow', w = 1024, h = 200 },"
    "  PauseMenu{ name = 'pause', w = 400, h = 300,"
    "    Slider{ name = 'sfxlevelslider', x = 40, y = 100, w = 100, h = 10 },"
    "    Slider{ name = 'musiclevelslider', x = 40, y = 140, w = 100, h = 10 },"
    "    Button{ name = 'muteall', x = 40, y = 180, w = 20, h = 20 } } }";

struct TPauseBed : TWindowTestBed {
  TPauseBed() {
    Build(kPauseDialog);
    // CloseWindow is replaced by a counter, so closing leaves the windows alive and the tests can
    // go on stepping them and see how often it was called.
    script->DoLuaString("gClosed = 0 function CloseWindow() gClosed = gClosed + 1 end");
    menu = WindowCast<TPauseMenu>(manager->GetTopModal()->FindChildWindow("pause"));
    glow = WindowCast<TPauseGlow>(manager->GetTopModal()->FindChildWindow("pauseglow"));
  }
  // This body runs before the base destructor, so the sound system goes first and the next bed
  // starts with a new one.
  ~TPauseBed() { TSoundSystem::Destroy(); }
  int Closed() {
    // The count is copied into a separate global as text for GetGlobalString, and gClosed itself
    // stays a number.
    script->DoLuaString("gClosedText = tostring(gClosed)");
    return script->GetGlobalString("gClosedText").ToInt();
  }
  TSlider* Slider(const char* name) { return WindowCast<TSlider>(menu->FindChildWindow(name)); }
  TPauseMenu* menu = nullptr;
  TPauseGlow* glow = nullptr;
};

// "Close_pause" is built from the window's name, as "Close_opts" is for the options dialog. The
// other three names are the same for both dialogs, which the rebinding test relies on.
const char* const kMenuGlobals[] = {"ChangeOptionsAlpha", "CloseMe", "SaveVolumes", "Close_pause"};

}  // namespace

TEST(PauseMenu, SlidesUpFadesTheStripAndClosesOnTheSecondEscape) {
  TPauseBed bed;
  ASSERT_TRUE(bed.menu && bed.glow);
  auto* strip = WindowCast<TImage>(bed.manager->GetTopModal()->FindChildWindow("poloska pausi"));
  auto* back = WindowCast<TImage>(bed.manager->GetTopModal()->FindChildWindow("back"));
  ASSERT_TRUE(strip && back);
  EXPECT_FLOAT_EQ(strip->GetAlpha(), 0.0f);
  bed.menu->Step(0.125f);
  // Half the way after 0.125 s means a slide of 0.25 s; the backdrop's alpha follows the slide
  // position.
  EXPECT_FLOAT_EQ(bed.menu->GetSlidePosition(), 0.5f);
  EXPECT_EQ(bed.menu->GetRect().top, 71);
  EXPECT_FLOAT_EQ(back->GetAlpha(), 0.5f);
  bed.menu->Step(0.125f);
  EXPECT_EQ(bed.menu->GetRect().top, 0);
  EXPECT_FLOAT_EQ(bed.menu->GetStripAlpha(), 0.5f);  // the fade starts on the tick the slide ends
  bed.menu->Step(0.125f);
  EXPECT_FLOAT_EQ(strip->GetAlpha(), 1.0f);

  // The Escape that paused the game is released over the panel: ignored.
  EXPECT_TRUE(bed.menu->OnKeyUp(27));
  EXPECT_FALSE(bed.menu->IsClosing());
  // Keys other than Escape are reported as not handled, whereas the ignored first Escape still
  // counts as handled.
  EXPECT_FALSE(bed.menu->OnKeyUp('a'));
  EXPECT_TRUE(bed.menu->OnKeyUp(27));
  EXPECT_TRUE(bed.menu->IsClosing());
  EXPECT_TRUE(bed.glow->IsClosing());
  // Closing runs the stages in reverse, first the strip's fade and then the slide, each 0.25 s
  // long. After 0.4 s the strip is gone but the panel is still moving; after 0.7 s both are over
  // and CloseWindow has been called.
  for (int i = 0; i < 4; ++i) bed.menu->Step(0.1f);
  EXPECT_FLOAT_EQ(strip->GetAlpha(), 0.0f);
  EXPECT_EQ(bed.Closed(), 0);
  for (int i = 0; i < 3; ++i) bed.menu->Step(0.1f);
  EXPECT_EQ(bed.menu->GetRect().top, TPauseMenu::kTop);
  EXPECT_EQ(bed.Closed(), 1);
  // A further tick must not call CloseWindow a second time.
  bed.menu->Step(0.1f);
  EXPECT_EQ(bed.Closed(), 1);
}

TEST(PauseMenu, TitleBarDragsAndAClickElsewhereCloses) {
  TPauseBed bed;
  // The opening slide has to end first, so that the panel rests at (0, 0) and the drag offsets can
  // be read directly from its rectangle.
  for (int i = 0; i < 4; ++i) bed.menu->Step(0.1f);
  EXPECT_TRUE(bed.menu->OnMouseDown(TPoint(20, 20)));
  EXPECT_TRUE(bed.menu->OnMouseMove(TPoint(50, 30)));
  // The panel moves by the pointer's distance from the press: from (20, 20) to (50, 30) is 30
  // across and 10 down.
  EXPECT_EQ(bed.menu->GetRect().left, 30);
  EXPECT_EQ(bed.menu->GetRect().top, 10);
  EXPECT_TRUE(bed.menu->OnMouseUp(TPoint(50, 30)));
  EXPECT_FALSE(bed.menu->IsDragging());
  EXPECT_FALSE(bed.menu->OnMouseMove(TPoint(60, 30)));
  EXPECT_FALSE(bed.menu->IsClosing());
  // This point is inside the panel but below the title bar and on no control. The press starts the
  // close and is still reported as not handled.
  EXPECT_FALSE(bed.menu->OnMouseDown(TPoint(200, 250)));
  EXPECT_TRUE(bed.menu->IsClosing());
  EXPECT_TRUE(bed.glow->IsClosing());
  // The script's own close leaves the glow to the script.
  TPauseBed other;
  other.script->DoLuaString("Close_pause()");
  EXPECT_TRUE(other.menu->IsClosing());
  EXPECT_FALSE(other.glow->IsClosing());
}

TEST(PauseMenu, SlidersChangeTheVolumesLiveAndSaveInThousandths) {
  TTestProfile profile;
  TPrefsDB* prefs = profile.prefs;
  {
    // Declared before the bed, so the sound manager outlives the menu that changes its volumes.
    TSoundManager sound(false);
    TPauseBed bed;
    // No stored levels: both at 0.75.
    EXPECT_FLOAT_EQ(bed.Slider("sfxlevelslider")->GetValue(), 0.75f);
    EXPECT_FLOAT_EQ(bed.Slider("musiclevelslider")->GetValue(), 0.75f);
    for (int i = 0; i < 6; ++i) bed.menu->Step(0.1f);
    bed.Slider("sfxlevelslider")->SetValue(0.3f, true);
    // The message names only the slider, so the menu reads the new value from the slider itself.
    // Effects, group 3, take it at once, while music, group 2, glides to it over the next ticks.
    TMessage sfx(TMessage::kSliderValChanged, "sfxlevelslider");
    EXPECT_TRUE(bed.menu->OnMessage(&sfx));
    EXPECT_FLOAT_EQ(sound.GetGroupVolume(3), 0.3f);
    bed.Slider("musiclevelslider")->SetValue(0.25f, true);
    TMessage music(TMessage::kSliderValChanged, "musiclevelslider");
    EXPECT_TRUE(bed.menu->OnMessage(&music));
    // Each tick moves first; the tick that leaves one step or less lands.
    bed.menu->Step(0.125f);
    bed.menu->Step(0.125f);
    // The glide runs at 1 per second: from 0.75 two ticks lead to 0.625 and 0.5, with 0.25 still
    // to go. The third reaches 0.375, which leaves 0.125, one step, so it lands on 0.25.
    EXPECT_NEAR(sound.GetGroupVolume(2), 0.5f, 1e-5);
    EXPECT_TRUE(bed.menu->GetMusic().IsGliding());
    bed.menu->Step(0.125f);
    EXPECT_NEAR(sound.GetGroupVolume(2), 0.25f, 1e-5);
    EXPECT_FALSE(bed.menu->GetMusic().IsGliding());
    TMessage other(TMessage::kSliderValChanged, "ambientlevelslider");
    EXPECT_FALSE(bed.menu->OnMessage(&other));

    bed.Slider("sfxlevelslider")->SetValue(0.5f, true);
    bed.Slider("musiclevelslider")->SetValue(0.5f, true);
    bed.script->DoLuaString("SaveVolumes()");
    // The sliders were moved without a message, so the music still plays at 0.25. The stored 500
    // shows that saving takes the sliders' values times 1000 and not the live volumes.
    EXPECT_EQ(prefs->GetInt("soundlevel", 0, 0), 500);
    EXPECT_EQ(prefs->GetInt("musiclevel", 0, 0), 500);
  }
  {
    TPauseBed bed;
    EXPECT_FLOAT_EQ(bed.Slider("musiclevelslider")->GetValue(), 0.5f);
  }
}

TEST(PauseMenu, EveryGlobalItBoundIsGoneAfterItCloses) {
  TPauseBed bed;
  // The names are first shown to be bound; without this a nil after closing would prove nothing.
  for (const char* global : kMenuGlobals) EXPECT_FALSE(bed.IsNil(global)) << global;
  EXPECT_FALSE(bed.IsNil("ClosePauseGlow"));
  bed.manager->GetTopModal()->DeleteChildren();
  bed.manager->Update();
  for (const char* global : kMenuGlobals) EXPECT_TRUE(bed.IsNil(global)) << global;
  EXPECT_TRUE(bed.IsNil("ClosePauseGlow"));
}

TEST(PauseMenu, ANameAnotherWindowReboundStaysBound) {
  TPauseBed bed;
  // The options dialog opened over the pause menu takes "SaveVolumes" and
  // two more names for itself.
  bed.script->DoLuaString("PushModal('opts') MakeDialog{ Options{ name = 'opts', w = 400, h = 300 } }");
  TWindow* panel = bed.menu;
  // The panel is taken out of its parent before it is deleted, so the parent keeps no pointer to
  // it. bed.menu dangles from here on.
  panel->GetParent()->RemoveChild(panel);
  delete panel;
  EXPECT_TRUE(bed.IsNil("Close_pause"));
  for (const char* global : {"SaveVolumes", "CloseMe", "ChangeOptionsAlpha", "Close_opts"})
    EXPECT_FALSE(bed.IsNil(global)) << global;
}

TEST(PauseGlow, NebulaeFillTheBandAndEverythingFades) {
  TPauseBed bed;
  TPauseGlow* glow = bed.glow;
  EXPECT_EQ(glow->GetMinNebulaCount(), 40u);
  // A step of zero time fills the band without advancing any fade, which is why every nebula still
  // has alpha 0.
  glow->Step(0);
  ASSERT_EQ(glow->GetNebulae().size(), 40u);
  for (const auto& nebula : glow->GetNebulae()) {
    EXPECT_FLOAT_EQ(nebula.sprite->mSpec.alpha, 0.0f);
    EXPECT_GE(nebula.fadeSpeed, 0.5f);
    EXPECT_LT(nebula.fadeSpeed, 0.8f);
    EXPECT_LE(std::abs(nebula.vx), 10.0f);
  }
  struct {
    float x, alpha;
  } const edges[] = {{512, 1}, {0, 0}, {1024, 0}, {256, 0.5f}, {768.7f, 0.5f}};
  // The factor is 1 at the middle of the 1024 wide band and falls evenly to 0 at both edges. The
  // row 768.7 gives exactly 0.5 because only the whole pixel 768 counts: (1024 - 768) / 512.
  for (const auto& e : edges) EXPECT_FLOAT_EQ(glow->EdgeAlpha(e.x, 1), e.alpha) << e.x;
  // The backdrop reaches full alpha after about 1.43 s; the band stays full.
  for (int i = 0; i < 14; ++i) glow->Step(0.1f);
  // The backdrop gains 0.7 per second: 14 ticks of 0.1 s give 0.98, and the fifteenth would give
  // 1.05 and stops at 1.
  EXPECT_LT(glow->GetField()->mSpec.alpha, 1.0f);
  glow->Step(0.1f);
  EXPECT_FLOAT_EQ(glow->GetField()->mSpec.alpha, 1.0f);
  EXPECT_FLOAT_EQ(glow->GetCaption()->mSpec.alpha, 1.0f);
  for (int i = 0; i < 100; ++i) glow->Step(0.1f);
  glow->Step(0);
  EXPECT_EQ(glow->GetNebulae().size(), 40u);
  bed.script->DoLuaString("ClosePauseGlow()");
  EXPECT_TRUE(glow->IsClosing());
  // The copy shares its sprite with the glow's own entry, so the position read through it later is
  // the current one.
  const TPauseGlow::sNebula first = glow->GetNebulae()[0];
  const float x = first.sprite->mSpec.matrix.row[2].x;
  glow->Step(0.125f);
  glow->Step(0.125f);
  EXPECT_FLOAT_EQ(glow->GetField()->mSpec.alpha, 0.0f);
  // Below 0 a nebula draws as 0 (the draw clamps alpha).
  for (const auto& nebula : glow->GetNebulae()) EXPECT_LE(nebula.sprite->mSpec.alpha, 0.0f);
  // They go on drifting while they fade.
  EXPECT_NEAR(first.sprite->mSpec.matrix.row[2].x, x + 0.25f * first.vx, 1e-3);
}

// Places and speeds are drawn over their whole ranges, not crowded onto
// the few values a float keeps of a large rand().
TEST(PauseGlow, NebulaeSpreadAcrossTheWholeBand) {
  TPauseBed bed;
  // A fixed seed makes the draws repeatable with the same C library.
  std::srand(12345);
  bed.glow->Step(0);
  int onColumns = 0, wholeSpeeds = 0;
  for (const auto& nebula : bed.glow->GetNebulae()) {
    const float x = nebula.sprite->mSpec.matrix.row[2].x;
    EXPECT_GE(x, 0.0f);
    EXPECT_LT(x, 1024.0f);
    // A float has 24 significant bits, so a rand() value between 2^30 and 2^31 is rounded to a
    // multiple of 128. Places drawn from such values would crowd onto these columns; up to two
    // chance hits are allowed.
    if (std::fmod(x, 128.0f) == 0) ++onColumns;
    if (std::fmod(nebula.vx, 2.0f) == 0) ++wholeSpeeds;
  }
  EXPECT_LE(onColumns, 2);
  EXPECT_LE(wholeSpeeds, 2);
}

TEST(PauseGlow, NoNebulaeStillFadesTheBackdropIn) {
  TWindowTestBed bed;
  TModalWindow* top = bed.Build("PauseGlow{ name = 'pauseglow', MinNebulaCount = 0, w = 800 }");
  auto* glow = WindowCast<TPauseGlow>(top->FindChildWindow("pauseglow"));
  ASSERT_NE(glow, nullptr);
  glow->Step(1.0f);
  EXPECT_TRUE(glow->GetNebulae().empty());
  EXPECT_FLOAT_EQ(glow->GetField()->mSpec.alpha, 0.7f);
  // The middle follows the window's own width: 400 is half of 800, while in a band 1024 wide it
  // would give less than 1.
  EXPECT_FLOAT_EQ(glow->EdgeAlpha(400, 1), 1.0f);
}
