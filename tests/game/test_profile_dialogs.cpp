// The profile chooser and game-mode dialogs on a headless window tree built
// by the window language, over a settings store in a test folder.
#include <gtest/gtest.h>
#include <png.h>

#include <vector>

#include "app/choose_player.h"
#include "app/game_mode.h"
#include "app/game_windows.h"
#include "app/main_menu.h"
#include "widgets/overlay_cursor.h"
#include "base/settings.h"
#include "core/files/file_test_folder.h"
#include "front_screen_bed.h"
#include "core/script/window_script.h"
#include "core/services/platform.h"
#include "core/services/prefs_db.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"
#include "gui/puzzle_buttons.h"
#include "ui/modal_window.h"
#include "ui/text_window.h"
#include "ui/window_manager.h"

using namespace LS50;

namespace {

// An opaque picture of the given size in the test's assets folder.
void WritePicture(const qmtest::TTestFolders& folders, const std::string& name, int width, int height) {
  // libpng's simplified write call needs the struct zeroed and its version set. Every byte is 255,
  // so the picture is solid opaque white; the zero stride tells libpng that the rows are packed
  // without gaps.
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = PNG_FORMAT_RGBA;
  std::vector<uint8_t> pixels(size_t(width) * height * 4, 255);
  png_image_write_to_file(&image, (folders.Assets() + "/" + name).c_str(), 0, pixels.data(), 0, nullptr);
}

// This one list names both the resource entries and the picture files, so a key added here gets
// both. The first letter also picks the size: a key that starts with 'b' becomes 160 by 44, the
// others 40 by 40.
const char* const kDialogKeys[] = {"checkbox_0", "checkbox_1", "checkbox_on", "checkbox_on2", "b_sm1", "b_sm2"};

// The dialog pictures by their resource keys.
std::string DialogResources() {
  // Each key is mapped to a file of the same name, so checkbox_0 becomes checkbox_0.png, which is
  // the name the bed's constructor writes.
  std::string resources = "<root><resgroup id='front'>";
  for (const char* key : kDialogKeys) resources += std::string("<res_alt name='") + key + "' file='" + key + ".png'/>";
  return resources + "</resgroup></root>";
}

// The base receives the resource text first, since its folders must exist before pictures can be
// written into them. The script functions defined last stand in for the dialog's own script and
// record what they are given in globals, which the tests read back through Global.
struct TProfileBed : TFrontScreenBed {
  TProfileBed() : TFrontScreenBed(DialogResources()) {
    for (const char* key : kDialogKeys)
      WritePicture(folders, std::string(key) + ".png", key[0] == 'b' ? 160 : 40, key[0] == 'b' ? 44 : 40);
    // This comes after the loop so that the pictures are already on disk when the map is built.
    LS50::TFile::BuildResourceMap();
    // The dialog script's side: what the window hands over is kept as text.
    script->DoLuaString(
        "function UpdatePlayerChoices(current, count, names) gCurrent = current gCount = count gNames = names "
        "gListed = #names end gClosed = 0 function CloseWindow() gClosed = gClosed + 1 end");
  }
  // The argument is window-language text placed inside MakeDialog's braces. The modal is pushed in
  // the same chunk, so the windows land in it and Find, which searches the top modal only, can
  // reach them.
  TModalWindow* Build(const char* windows) {
    script->DoLuaString(str("PushModal('bed') MakeDialog{ ") + windows + " }");
    return manager->GetTopModal();
  }
  template <class T>
  T* Find(const char* name) {
    return WindowCast<T>(manager->GetTopModal()->FindChildWindow(name));
  }
  // The value goes through tostring, so numbers and missing globals compare as text: a count of 9
  // reads "9" and an undefined function reads "nil". Each call overwrites gProbe.
  str Global(const char* expression) {
    script->DoLuaString(str("gProbe = tostring(") + expression + ")");
    return script->GetGlobalString("gProbe");
  }
  // Tests call this last, or just before checking that a window's script functions are gone.
  // Window pointers taken from Find should not be used after it.
  void CloseAll() {
    manager->GetTopModal()->DeleteChildren();
    manager->Update();
  }
};

// All three labels share one name, so a label has to be looked up from its own button and not from
// the dialog.
const char* const kChooser =
    "ChoosePlayerWindow{ name = 'cp', w = 560, h = 520,"
    "  MainMenuButton{ name = 'button0', w = 100, h = 20, type = 2, Text{ name = 'label', w = 100, h = 20 } },"
    "  MainMenuButton{ name = 'button1', y = 30, w = 100, h = 20, type = 2, Text{ name = 'label', w = 100, h = 20 } },"
    "  MainMenuButton{ name = 'button2', y = 60, w = 100, h = 20, type = 2, Text{ name = 'label', w = 100, h = 20 } } }";

}  // namespace

TEST(ChoosePlayer, ListsSevenNamesAsTheyWereTypedWithTheFullCount) {
  TProfileBed bed;
  // Names that would end or break a Lua literal if spliced in as they are.
  const char* const names[] = {"Ann", "Zo\xC3\xAB 'B'", "a\\b", "x')os.exit(1)--", "line\nbreak", "F", "G", "H", "I"};
  // Nine profiles are made, two more than the dialog lists, so the full count and the listed names
  // can be told apart.
  for (const char* name : names) TSettings::Instance()->CreateNewUser(name);
  TSettings::Instance()->SetCurrentUser(1);
  bed.Build(kChooser);
  ASSERT_NE(nullptr, bed.Find<TChoosePlayer>("cp"));
  EXPECT_EQ(str("9"), bed.Global("gCount"));
  EXPECT_EQ(str("7"), bed.Global("gListed"));
  EXPECT_EQ(str("1"), bed.Global("gCurrent"));
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    // Lua tables start at 1 while the profiles count from 0, so names[0] is expected in gNames[1].
    EXPECT_EQ(str(names[i]), bed.Global(str::Printf("gNames[%d]", i + 1).c_str()));
  }
  bed.CloseAll();
}

TEST(ChoosePlayer, SelectedButtonLabelsAndClose) {
  TProfileBed bed;
  TSettings::Instance()->CreateNewUser("Ann");
  TSettings::Instance()->CreateNewUser("Bob");
  bed.Build(kChooser);
  TChoosePlayer* chooser = bed.Find<TChoosePlayer>("cp");
  ASSERT_NE(nullptr, chooser);
  // No button on: the first profile.
  EXPECT_EQ(str("0"), bed.Global("GetCurrentSelectedUser()"));
  bed.script->DoLuaString("SetButtonToggleState('button1', true)");
  EXPECT_EQ(str("1"), bed.Global("GetCurrentSelectedUser()"));
  EXPECT_EQ(str("Bob"), bed.Global("GetSelectedPlayerName()"));
  // No window in this dialog is called 'nowhere', so the second call covers a label request
  // without a target.
  bed.script->DoLuaString("SetLabel2('button1', 'Bob') SetLabel2('nowhere', 'x')");
  TText* label = WindowCast<TText>(bed.Find<TMainMenu_Button>("button1")->FindChildWindow("label"));
  ASSERT_NE(nullptr, label);
  EXPECT_EQ(str("Bob"), label->GetText());
  // The title strip takes presses; beside it none.
  EXPECT_TRUE(chooser->OnMouseDown(TPoint(18, 12)));
  chooser->OnMouseUp(TPoint(18, 12));
  EXPECT_FALSE(chooser->OnMouseDown(TPoint(321, 30)));
  // Five steps of 0.1 s at 2.5 per second would add 1.25, so this also checks that alpha stops at
  // 1.
  for (int i = 0; i < 5; ++i) chooser->StepFade(0.1f);
  EXPECT_FLOAT_EQ(1.0f, chooser->GetAlpha());
  bed.script->DoLuaString("Close_cp()");
  // Four ticks to alpha 0, the fifth closes and ends the timer.
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(chooser->StepFade(0.1f));
  EXPECT_FALSE(chooser->StepFade(0.1f));
  EXPECT_EQ(str("1"), bed.Global("gClosed"));
  bed.CloseAll();
  // The window's script functions must go away with it; one left behind would still be callable
  // with no dialog open.
  for (const char* global : {"SetPlayerChoices", "GetCurrentSelectedUser", "GetSelectedPlayerName", "Close_cp"})
    EXPECT_EQ(str("nil"), bed.Global(global)) << global;
}

TEST(GameMode, ChoiceIsStoredForTheCurrentPlayerAndSignedBeforeTheFade) {
  const struct {
    bool expert;
    int stored;
  } cases[] = {{false, 0}, {true, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expert);
    TProfileBed bed;
    TSettings::Instance()->CreateNewUser("Ann");
    TSettings::Instance()->CreateNewUser("Bob");
    TPrefsDB* prefs = TSettings::Instance()->GetPrefs();
    // Expert is stored beforehand, so the regular case has to turn a 1 into a 0 and cannot pass on
    // a value that was never written.
    prefs->SetInt("gamemode", 1, 1, true);
    bed.Build("GameMode{ name = 'gm', w = 560, h = 520 }");
    TGameMode* mode = bed.Find<TGameMode>("gm");
    ASSERT_NE(nullptr, mode);
    // Regular is checked whatever is stored.
    EXPECT_TRUE(mode->GetRegularBox().checked);
    EXPECT_FALSE(mode->GetExpertBox().checked);
    // The script above gives the window no children, so these six texts are made by the dialog
    // itself.
    EXPECT_EQ(6u, mode->GetTexts().size());
    mode->StepFade(0.25f);
    EXPECT_FLOAT_EQ(0.5f, mode->GetAlpha());
    // A press on the checked box changes nothing; on the other one swaps.
    EXPECT_FALSE(mode->OnMouseDown(TPoint(380, 207)));
    EXPECT_TRUE(mode->IsRegularSelected());
    if (c.expert) {
      EXPECT_FALSE(mode->OnMouseDown(TPoint(380, 340)));
      EXPECT_FALSE(mode->GetRegularBox().checked);
      EXPECT_TRUE(mode->GetExpertBox().checked);
    }
    // Read just before the press on OK, so that the difference checked below can only come from
    // that press.
    const std::string signatureBefore = bed.folders.ReadNative("user/vantorgames.dat");
    // OK acts on the press.
    EXPECT_FALSE(mode->OnMouseDown(TPoint(190, 460)));
    EXPECT_EQ(c.stored, prefs->GetInt("gamemode", -1, 1));
    EXPECT_TRUE(TSettings::VerifySignature());
    EXPECT_NE(signatureBefore, bed.folders.ReadNative("user/vantorgames.dat"));
    EXPECT_TRUE(mode->IsFading());
    // The first step alone takes alpha from 0.5 to 0, at 2 per second. The further ones let the
    // dialog close, and gClosed must still be 1 afterwards, so it closes once only.
    for (int i = 0; i < 3; ++i) mode->StepFade(0.25f);
    EXPECT_FLOAT_EQ(0.0f, mode->GetAlpha());
    EXPECT_EQ(str("1"), bed.Global("gClosed"));
    bed.CloseAll();
    EXPECT_EQ(str("nil"), bed.Global("CloseMe"));
    EXPECT_EQ(str("nil"), bed.Global("ChangeHelpAlpha"));
  }
}

TEST(GameMode, CloseMeDuringTheOpeningFadeClosesAtZero) {
  TProfileBed bed;
  bed.Build("GameMode{ name = 'gm', w = 560, h = 520 }");
  TGameMode* mode = bed.Find<TGameMode>("gm");
  ASSERT_NE(nullptr, mode);
  mode->StepFade(0.2f);
  bed.script->DoLuaString("CloseMe()");
  // The opening step reached 0.4. At 2 per second each of these takes off 0.2, so about two bring
  // alpha to 0 and the rest leave room for the single close.
  for (int i = 0; i < 4; ++i) mode->StepFade(0.1f);
  EXPECT_FLOAT_EQ(0.0f, mode->GetAlpha());
  EXPECT_EQ(str("1"), bed.Global("gClosed"));
  bed.CloseAll();
}

TEST(ChoosePlayer, FadeReachesTextsAndButtonContentsButNotWhatLiesInOtherWindows) {
  TProfileBed bed;
  bed.Build(
      "ChoosePlayerWindow{ name = 'cp', w = 560, h = 520,"
      "  Text{ name = 'title', w = 100, h = 20 },"
      "  MainMenuButton{ name = 'button0', y = 30, w = 100, h = 20, type = 2, Text{ name = 'label', w = 100, h = 20 } },"
      "  Window{ name = 'box', y = 60, w = 100, h = 40, Text{ name = 'inner', w = 100, h = 20 } } }");
  TChoosePlayer* chooser = bed.Find<TChoosePlayer>("cp");
  ASSERT_NE(nullptr, chooser);
  chooser->StepFade(0.2f);  // 2.5 per second from 0
  ASSERT_FLOAT_EQ(0.5f, chooser->GetAlpha());
  // This text sits in a plain Window, not directly in the dialog or in a button, so the fade must
  // leave it at full alpha.
  TText* inner = bed.Find<TText>("inner");
  ASSERT_NE(nullptr, inner);
  EXPECT_FLOAT_EQ(0.5f, bed.Find<TText>("title")->GetAlpha());
  EXPECT_FLOAT_EQ(0.5f, bed.Find<TText>("label")->GetAlpha());
  EXPECT_FLOAT_EQ(1.0f, inner->GetAlpha());
  // Every draw gives the dialog's alpha again, also to a text changed since.
  bed.Find<TText>("title")->SetAlpha(0.2f);
  // No fade step runs between the change and this call, so the 0.5 checked next must come from
  // drawing.
  chooser->Draw();
  EXPECT_FLOAT_EQ(0.5f, bed.Find<TText>("title")->GetAlpha());
  bed.CloseAll();
}
