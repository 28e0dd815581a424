// The options and quit dialogs, the locus button and the window faders on
// a headless window tree built by the window language.
#include <gtest/gtest.h>

#include <cmath>

#include "app/game_windows.h"
#include "widgets/locus_button.h"
#include "app/options_window.h"
#include "widgets/overlay_cursor.h"
#include "app/quit_window.h"
#include "base/settings.h"
#include "core/files/file_test_folder.h"
#include "core/script/message.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "core/script/window_script.h"
#include "media/sound_system.h"
#include "render/sprite.h"
#include "ui/image.h"
#include "ui/modal_window.h"
#include "ui/slider.h"
#include "ui/text_window.h"
#include "ui/window_manager.h"

using namespace LS50;

namespace {

// Holds what one dialog test needs: a window manager with a screen, a script bound to it, and the
// game's own window types, so that "Options", "Quit" or "LocusButton" can be named in
// window-language text. Both pointers are raw and owned here, so each test makes one bed on its
// stack.
struct TDialogBed {
  TDialogBed() {
    manager = new TWindowManager;
    script = new TWindowScript;
    manager->SetScreen(new TScreen);
    manager->SetScript(script);
    InstallGameWindows(manager);
  }
  // The manager was given the script, so it is deleted while the script still exists. The cursor
  // and the sound system are shared instances; ending them keeps one test's state, such as an item
  // in hand, out of the next.
  ~TDialogBed() {
    delete manager;
    delete script;
    OverlayCursor::Destroy();
    TSoundSystem::Destroy();
  }
  // Pushes a modal window and builds the window-language text in it.
  TModalWindow* Build(const char* windows) {
    // The text lands inside a Lua table, so several windows are given separated by commas. 'bed'
    // is pushed first, which makes it the top modal that the windows go into and that Find
    // searches.
    script->DoLuaString(str("PushModal('bed') MakeDialog{ ") + windows + " }");
    return manager->GetTopModal();
  }
  // Searches the top modal only, so Build has to come first and no other modal may be pushed in
  // between.
  template <class T>
  T* Find(const char* name) {
    return WindowCast<T>(manager->GetTopModal()->FindChildWindow(name));
  }
  // Lets Lua itself compare and reads the answer back as text: for "CloseMe" it runs gProbe =
  // tostring(CloseMe == nil), which gives "true" once the function is unbound. Each call
  // overwrites gProbe.
  bool IsNil(const char* global) {
    script->DoLuaString(str("gProbe = tostring(") + global + " == nil)");
    return script->GetGlobalString("gProbe") == str("true");
  }
  TWindowManager* manager;
  TWindowScript* script;
};

// The %s takes further child windows. With nothing to add, the comma before it stays as the
// table's last one, which Lua allows.
const char* const kOptionsDialog =
    "Options{ name = 'opts', w = 400, h = 300,"
    "  Slider{ name = 'sfxlevelslider', y = 60, w = 100, h = 10 },"
    "  Slider{ name = 'musiclevelslider', y = 80, w = 100, h = 10 },"
    "  Slider{ name = 'ambientlevelslider', y = 100, w = 100, h = 10 },"
    "  Button{ name = 'muteall', y = 120, w = 20, h = 20 },"
    "  Text{ name = 'versiontext', y = 140, w = 200, h = 20, label = 'x' },"
    "  %s }";

str OptionsDialog(const char* extra) { return str::Printf(kOptionsDialog, extra); }

}  // namespace

TEST(LocusButton, CaptionScaleFollowsTheHoverAndFlashPulses) {
  TDialogBed bed;
  bed.Build(
      "LocusButton{ name = 'plain', w = 100, h = 30, Text{ name = 'caption', w = 100, h = 30, label = 'a' } },"
      "LocusButton{ name = 'flashing', flash = 1, y = 40, w = 100, h = 30 }");
  TLocus_Button* plain = bed.Find<TLocus_Button>("plain");
  TLocus_Button* flashing = bed.Find<TLocus_Button>("flashing");
  ASSERT_TRUE(plain && flashing);
  EXPECT_FALSE(plain->IsFlashing());
  EXPECT_TRUE(flashing->IsFlashing());
  plain->Step(0.013f);
  EXPECT_FLOAT_EQ(1.0f, plain->GetCaptionScale());  // from 0 straight to 1
  // Under the pointer the scale grows by 1.5 a second: twenty ticks of 0.01 s take it from 1.0 to
  // 1.3. Thirty more would make 1.75, but it stops at 1.5.
  plain->OnMouseMove(TPoint(5, 5));
  for (int i = 0; i < 20; ++i) plain->Step(0.01f);
  EXPECT_NEAR(1.3f, plain->GetCaptionScale(), 1e-4);
  for (int i = 0; i < 30; ++i) plain->Step(0.01f);
  EXPECT_FLOAT_EQ(1.5f, plain->GetCaptionScale());
  // It shrinks at the same rate, 1.5 to 1.2 in 0.2 s, and the long run after that shows it does
  // not pass below 1.0.
  plain->OnMouseLeave();
  for (int i = 0; i < 20; ++i) plain->Step(0.01f);
  EXPECT_NEAR(1.2f, plain->GetCaptionScale(), 1e-4);
  for (int i = 0; i < 100; ++i) plain->Step(0.01f);
  EXPECT_FLOAT_EQ(1.0f, plain->GetCaptionScale());
  EXPECT_FLOAT_EQ(1.0f, plain->GetCaptionAlpha());
  TText* caption = WindowCast<TText>(plain->FindChildWindow("caption"));
  ASSERT_NE(caption, nullptr);
  EXPECT_FLOAT_EQ(1.0f, caption->GetScale());
  // Flash: 0.6 to 1.0 and back in one second.
  float low = 1, high = 0;
  // Two seconds cover two whole pulses, so both ends are met wherever the pulse began. The start
  // values, 1 for low and 0 for high, give way to the first alpha seen.
  for (int i = 0; i < 200; ++i) {
    flashing->Step(0.01f);
    low = std::min(low, flashing->GetCaptionAlpha());
    high = std::max(high, flashing->GetCaptionAlpha());
  }
  EXPECT_FLOAT_EQ(0.6f, low);
  EXPECT_FLOAT_EQ(1.0f, high);
}

TEST(WindowFader, ReachesTextsAndImagesAtEveryDepthButNotTheRoot) {
  TDialogBed bed;
  bed.Build(
      "Text{ name = 'root', w = 100, h = 100, label = 'r',"
      "  Window{ name = 'box', w = 50, h = 50, Text{ name = 'deep', w = 10, h = 10, label = 'd' } },"
      "  Bitmap{ name = 'picture', w = 10, h = 10 } }");
  TText* root = bed.Find<TText>("root");
  ASSERT_NE(root, nullptr);
  // 'deep' sits under a plain window that is neither text nor image, so finding it faded shows
  // that the walk goes on through such windows.
  TWindowFader fader(0.25f);
  root->ApplySpider(fader);
  EXPECT_FLOAT_EQ(1.0f, root->GetAlpha());
  EXPECT_FLOAT_EQ(0.25f, bed.Find<TText>("deep")->GetAlpha());
  TImage* picture = bed.Find<TImage>("picture");
  ASSERT_NE(picture, nullptr);
  EXPECT_FLOAT_EQ(0.25f, picture->GetAlpha());
}

TEST(OptionsWindow, CustomCursorOptionLeavesWithItsText) {
  const struct {
    const char* extra;
    bool textKept;
  } cases[] = {
      {"Button{ name = 'customcursor', w = 5, h = 5 }, Text{ name = 'cutsomspritetext', w = 5, h = 5 }", false},
      {"Text{ name = 'cutsomspritetext', w = 5, h = 5 }", true},
  };
  // A new bed for each case, so the cursor button of the first cannot be found in the second. The
  // version check shows that the dialog replaces the label 'x' it was built with.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.extra);
    TDialogBed bed;
    bed.Build(OptionsDialog(c.extra).c_str());
    EXPECT_EQ(nullptr, bed.manager->GetTopModal()->FindChildWindow("customcursor"));
    EXPECT_EQ(c.textKept, bed.manager->GetTopModal()->FindChildWindow("cutsomspritetext") != nullptr);
    TText* version = bed.Find<TText>("versiontext");
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(str("Version 2.0.0.0"), version->GetText());
  }
}

TEST(OptionsWindow, MusicGlidesAndFadeClosesThroughTheScript) {
  TDialogBed bed;
  bed.Build(OptionsDialog("").c_str());
  TOptions* options = bed.Find<TOptions>("opts");
  TSlider* music = bed.Find<TSlider>("musiclevelslider");
  ASSERT_TRUE(options && music);
  EXPECT_NEAR(0.81f, options->GetMusicVolume(), 1e-5);  // no profile: the default
  EXPECT_FLOAT_EQ(0.0f, options->GetAlpha());
  // The message carries only the slider's name, so the dialog takes the new level from the slider
  // itself; the value has to be set before the message is given.
  music->SetValue(0.2f, true);
  TMessage first(TMessage::kSliderValChanged, "musiclevelslider");
  EXPECT_TRUE(options->OnMessage(&first));
  // One second is more than the 0.61 s the glide from 0.81 to 0.2 takes, so the next glide starts
  // from exactly 0.2.
  for (int i = 0; i < 100; ++i) options->StepMusic(0.01f);
  music->SetValue(0.8f, true);
  TMessage second(TMessage::kSliderValChanged, "musiclevelslider");
  EXPECT_TRUE(options->OnMessage(&second));
  // Each tick moves first; the tick that leaves one step or less lands.
  options->StepMusic(0.25f);
  // The level moves by 1.0 a second: 0.2 + 0.25 = 0.45, with 0.35 still to go, more than one step.
  // The next tick reaches 0.7, leaving 0.1, and so lands on 0.8.
  EXPECT_NEAR(0.45f, options->GetMusicVolume(), 1e-5);
  EXPECT_TRUE(options->IsMusicGliding());
  options->StepMusic(0.25f);
  EXPECT_NEAR(0.8f, options->GetMusicVolume(), 1e-5);
  EXPECT_FALSE(options->IsMusicGliding());
  TMessage other(TMessage::kSliderValChanged, "unknownslider");
  EXPECT_FALSE(options->OnMessage(&other));
  TMessage release(TMessage::kSliderMouseUp, "sfxlevelslider");
  EXPECT_TRUE(options->OnMessage(&release));  // nothing to play, handled anyway

  // Fade in over 0.4 s, then "ChangeOptionsAlpha" and "Close_opts".
  for (int i = 0; i < 5; ++i) options->StepFade(0.1f);
  EXPECT_FLOAT_EQ(1.0f, options->GetAlpha());
  bed.script->DoLuaString("ChangeOptionsAlpha(0.5)");
  for (int i = 0; i < 5; ++i) options->StepFade(0.1f);
  EXPECT_FLOAT_EQ(0.5f, options->GetAlpha());
  EXPECT_FLOAT_EQ(0.5f, bed.Find<TText>("versiontext")->GetAlpha());
  // CloseWindow is replaced by a counter, so the test can see that the finished fade calls it
  // exactly once. The count is turned into text below because it is read back as a string.
  bed.script->DoLuaString("gClosed = 0 function CloseWindow() gClosed = gClosed + 1 end Close_opts()");
  for (int i = 0; i < 5; ++i) options->StepFade(0.1f);
  EXPECT_FLOAT_EQ(0.0f, options->GetAlpha());
  bed.script->DoLuaString("gClosed = tostring(gClosed)");
  EXPECT_EQ(str("1"), bed.script->GetGlobalString("gClosed"));
}

TEST(OptionsWindow, SaveVolumesStoresTruncatedThousandths) {
  qmtest::TTestFolders folders;
  TPlatform::GetSettingsMap().clear();
  TPlatform::SetSetting("encryptionkey", "HollowLntrnQ");
  TSettings::Create();
  TPrefsDB* prefs = TSettings::Instance()->GetPrefs();
  // The profile and its music level have to be there before the dialog is built, since the slider
  // takes its place from them: 200 thousandths become 0.2.
  prefs->AddUser(false);
  prefs->SetInt("curuser", 0, TPrefsDB::kGlobal, true);
  prefs->SetInt("musiclevel", 200, 0, true);
  {
    TDialogBed bed;
    bed.Build(OptionsDialog("").c_str());
    EXPECT_NEAR(0.2f, bed.Find<TSlider>("musiclevelslider")->GetValue(), 1e-6);
    bed.Find<TSlider>("sfxlevelslider")->SetValue(0.7499f, true);
    bed.script->DoLuaString("SaveVolumes()");
    // 0.7499 makes 749.9 thousandths, cut to 749 where rounding would give 750. The ambient level
    // was never stored or moved, so its 750 is the dialog's own starting value.
    EXPECT_EQ(749, prefs->GetInt("soundlevel", 0, 0));
    EXPECT_EQ(200, prefs->GetInt("musiclevel", 0, 0));
    EXPECT_EQ(750, prefs->GetInt("ambientlevel", 0, 0));
    // Closing the dialog leaves none of its functions bound to it.
    bed.manager->GetTopModal()->DeleteChildren();
    bed.manager->Update();
    for (const char* global : {"CloseMe", "SaveVolumes", "RestoreVolumes", "ChangeOptionsAlpha", "Close_opts"}) {
      EXPECT_TRUE(bed.IsNil(global)) << global;
    }
  }
  // The bed's block has ended by now, so the windows are gone before the settings they read from.
  TSettings::Destroy();
  TPlatform::GetSettingsMap().clear();
}

TEST(QuitWindow, EmptiesTheHandAndFadesToTheAskedAlpha) {
  TDialogBed bed;
  OverlayCursor* cursor = OverlayCursor::Instance();
  // The hand is filled before the dialog is built, because building it is what empties the hand.
  cursor->SetItemInHand("key", TSprite::Create(0, TTexturePtr()));
  ASSERT_TRUE(cursor->IsItemInHand());
  bed.Build("Quit{ name = 'quit', w = 300, h = 200, Text{ name = 'ask', w = 100, h = 20, label = 'q' } }");
  TQuit* quit = bed.Find<TQuit>("quit");
  ASSERT_NE(quit, nullptr);
  EXPECT_FALSE(cursor->IsItemInHand());
  EXPECT_EQ(nullptr, quit->GetBackgroundImage());  // parent is no image
  bed.script->DoLuaString("ChangeQuitAlpha(0.5)");
  // One second of ticks, after which the fade must have stopped at 0.5 by itself. The background
  // and the child text carry the same alpha, and the dialog stays open, as only its alpha was
  // asked to change.
  for (int i = 0; i < 10; ++i) quit->StepFade(0.1f);
  EXPECT_FLOAT_EQ(0.5f, quit->GetAlpha());
  EXPECT_FALSE(quit->IsFading());
  EXPECT_FLOAT_EQ(0.5f, quit->GetBackground()->mSpec.alpha);
  EXPECT_FLOAT_EQ(0.5f, bed.Find<TText>("ask")->GetAlpha());
  EXPECT_EQ(quit, bed.manager->GetTopModal()->FindChildWindow("quit"));
  bed.manager->GetTopModal()->DeleteChildren();
  bed.manager->Update();
  // CloseMe goes with the dialog, while CloseEverything stays bound after it.
  EXPECT_TRUE(bed.IsNil("CloseMe"));
  EXPECT_FALSE(bed.IsNil("CloseEverything"));
}

// A script asking for the gameplay window by its class name gets a plain
// window: the game manager alone makes gameplay windows.
TEST(GameWindows, TheGameplayNameGivesAPlainWindow) {
  TDialogBed bed;
  bed.Build("TGamewindow{ name = 'game', w = 20, h = 20 }");
  TWindow* window = bed.manager->GetTopModal()->FindChildWindow("game");
  ASSERT_NE(nullptr, window);
  // The exact class name is compared, since a gameplay window would also pass as a TWindow
  // pointer.
  EXPECT_STREQ("TWindow", window->GetClassName().c_str());
}
