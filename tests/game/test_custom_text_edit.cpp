// The game's text entry field as the window language creates it for
// "TextEdit": names of ASCII letters and digits, what it refuses said,
// typing sounds, the prefilled text and the two linked windows.
#include <gtest/gtest.h>

#include "widgets/custom_text_edit.h"
#include "app/game_windows.h"
#include "widgets/overlay_cursor.h"
#include "core/script/window_script.h"
#include "media/sound_system.h"
#include "ui/modal_window.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"

using namespace LS50;

namespace {

// The fixture builds its windows through the window script: SetUp runs a small dialog, then looks
// up its two text fields by name. The tests hand characters and clicks straight to those fields,
// bypassing the manager's event queue, and read the result from the text, the notice, the last
// typing sound and the linked windows' flags.
class CustomTextEdit : public testing::Test {
 protected:
  void SetUp() override {
    manager = new TWindowManager;
    script = new TWindowScript;
    manager->SetScreen(new TScreen);
    manager->SetScript(script);
    // Comes before the script runs, so that its TextEdit entries become the TCustomTextEdit that
    // Find casts to.
    InstallGameWindows(manager);
    script->DoLuaString(
        "PushModal('names') MakeDialog{"
        "  TextEdit{ name = 'plain', w = 200, h = 30, label = 'Ada' },"
        "  TextEdit{ name = 'prefilled', y = 40, w = 200, h = 30, label = 'Your name', clearinitial = true,"
        "    enablewindow = 'okay', disablewindow = 'hint' },"
        "  Window{ name = 'okay', y = 80, w = 10, h = 10 }, Window{ name = 'hint', y = 100, w = 10, h = 10 } }");
    plain = Find("plain");
    prefilled = Find("prefilled");
  }
  void TearDown() override {
    // The manager was handed the script in SetUp, so it goes first, while the script still exists.
    delete manager;
    delete script;
    // These are shared between tests and not owned by the manager, so each test drops them itself.
    OverlayCursor::Destroy();
    TSoundSystem::Destroy();
    TTextGraphic::ClearFontCache(TTextGraphic::GetSharedFontCache());
  }
  TCustomTextEdit* Find(const char* name) {
    return WindowCast<TCustomTextEdit>(manager->GetTopModal()->FindChildWindow(name));
  }
  // Both bits of 0x300 have to be set: a window with 0x100 alone counts as not shown. The name
  // must exist in the top modal, as the result is dereferenced at once.
  bool Shown(const char* name) { return (manager->GetTopModal()->FindChildWindow(name)->GetFlags() & 0x300) == 0x300; }
  TWindowManager* manager = nullptr;
  TWindowScript* script = nullptr;
  TCustomTextEdit* plain = nullptr;
  TCustomTextEdit* prefilled = nullptr;
};

}  // namespace

TEST_F(CustomTextEdit, TakesAsciiLettersAndDigitsWithATypingSoundEachAndTellsWhatItRefuses) {
  ASSERT_TRUE(plain && prefilled);
  const struct {
    unsigned int character;
    bool accepted;
  } cases[] = {{'b', true},   {'Z', true},    {'7', true},  {' ', false},   {'-', false},
               {0xE9, false}, {'\'', false}, {0x07, false}, {0x85, false}, {0x1F600, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.character);
    // Starts every case from three characters, so an accepted one gives length 4 and a refused one
    // leaves 3.
    plain->SetText("Ada");
    const int soundBefore = plain->GetLastTypingSound();
    plain->OnChar(str(c.character));
    EXPECT_EQ(c.accepted ? 4 : 3, plain->GetText().Length());
    if (c.accepted) {
      EXPECT_GE(plain->GetLastTypingSound(), 1);
      EXPECT_LE(plain->GetLastTypingSound(), 4);
      EXPECT_EQ(TCustomTextEdit::kNoNotice, plain->GetNotice());
    } else {
      EXPECT_EQ(soundBefore, plain->GetLastTypingSound());
      // Control characters are no typing at all; the rest is said.
      if (c.character >= 0x20) {
        // Among the refused cases only 0x07 lies below 0x20; 0x85 is a control code too, yet is
        // expected to raise the notice.
        EXPECT_EQ(TCustomTextEdit::kCharacters, plain->GetNotice());
      }
    }
  }
  // Enter inserts nothing.
  plain->SetText("Ada");
  plain->OnChar(str(13u));
  EXPECT_EQ(str("Ada"), plain->GetText());
}

TEST_F(CustomTextEdit, AFullTextRefusesTheNextLetterAndSaysSoUntilAKeyIsTaken) {
  ASSERT_NE(plain, nullptr);
  // "Ada" leaves room for one letter: 'm' fills the fourth place without a notice, and 's' is the
  // first to be refused.
  plain->SetMaxLength(4);
  plain->SetText("Ada");
  plain->OnChar(str(unsigned('m')));
  EXPECT_EQ(TCustomTextEdit::kNoNotice, plain->GetNotice());
  plain->OnChar(str(unsigned('s')));
  EXPECT_EQ(str("Adam"), plain->GetText());
  EXPECT_EQ(TCustomTextEdit::kLength, plain->GetNotice());
  // Code 127 acts as the delete key: it takes off the 'm' and clears the notice.
  plain->OnChar(str(127u));
  EXPECT_EQ(str("Ada"), plain->GetText());
  EXPECT_EQ(TCustomTextEdit::kNoNotice, plain->GetNotice());
}

TEST_F(CustomTextEdit, EveryEditRepeatsTheSameTypingSounds) {
  std::vector<int> first, second;
  // Both fields exist before either is typed into. If they drew their sounds from one shared
  // sequence, b would carry on where a stopped and the lists would differ.
  TCustomTextEdit a, b;
  for (TCustomTextEdit* edit : {&a, &b}) {
    std::vector<int>& sounds = edit == &a ? first : second;
    edit->CreateGraphic("", 200, 30, 0, "__DEFAULT", 16, TColor(1, 1, 1, 1));
    // Leaves room for all eight letters; a refused one would only record the previous sound again.
    edit->SetMaxLength(20);
    for (int i = 0; i < 8; ++i) {
      edit->OnChar(str(unsigned('a' + i)));
      sounds.push_back(edit->GetLastTypingSound());
    }
  }
  EXPECT_EQ(first, second);
  EXPECT_EQ(8u, first.size());
}

TEST_F(CustomTextEdit, PrefilledTextGoesFirstAndLinkedWindowsFollowTheText) {
  ASSERT_NE(prefilled, nullptr);
  EXPECT_EQ(str("Your name"), prefilled->GetText());
  // The first typed letter replaces the whole prefilled text, giving "K" and not "Your nameK".
  prefilled->OnChar(str(unsigned('K')));
  EXPECT_EQ(str("K"), prefilled->GetText());
  EXPECT_TRUE(Shown("okay"));
  EXPECT_FALSE(Shown("hint"));
  // Deleting the only letter empties the field, which swaps the two linked windows back.
  prefilled->OnChar(str(127u));
  EXPECT_EQ(str(""), prefilled->GetText());
  EXPECT_FALSE(Shown("okay"));
  EXPECT_TRUE(Shown("hint"));
  // Without clearinitial a click leaves the text alone.
  plain->OnMouseUp(TPoint(1, 1));
  EXPECT_EQ(str("Ada"), plain->GetText());
}

TEST_F(CustomTextEdit, FirstClickEmptiesThePrefilledText) {
  prefilled->OnMouseUp(TPoint(1, 1));
  EXPECT_EQ(str(""), prefilled->GetText());
  // The clearing is used up by the first click, so text set afterwards survives the second.
  prefilled->SetText("Bo");
  prefilled->OnMouseUp(TPoint(1, 1));
  EXPECT_EQ(str("Bo"), prefilled->GetText());
}
