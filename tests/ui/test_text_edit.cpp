// The text edit: typing, refusals, the caret and password display, the
// change messages and the focus ring.
#include <gtest/gtest.h>

#include "core/base/clock.h"
#include "ui/text_edit.h"
#include "ui/text_graphic.h"
#include "window_test_util.h"

namespace LS50 {
namespace {

// Records every edit action it is asked about.
class TRecordingEdit : public TTextEdit {
 public:
  // The action is noted before the base class decides, so the list shows the order in which an
  // insertion is tried and then refused.
  bool OnEditAction(int kind, unsigned int character) override {
    actions.push_back(kind);
    (void)character;
    return TTextEdit::OnEditAction(kind, character);
  }
  std::vector<int> actions;
};

class TextEdit : public ::testing::Test {
 protected:
  void SetUp() override { modal = new TProbeModal(&log); bed.manager->PushModal(modal); }
  void TearDown() override { TTextGraphic::ClearFontCache(TTextGraphic::GetSharedFontCache()); }

  TRecordingEdit* AddEdit(const char* name, int y = 0) {
    TRecordingEdit* edit = new TRecordingEdit;
    edit->SetName(name);
    Place(modal, edit, 10, y, 200, 30);
    edit->CreateGraphic("", 200, 30, 0, "__DEFAULT", 16, TColor(1, 1, 1, 1));
    edit->Refresh();
    return edit;
  }
  // Sends one OnChar call per byte, so the text must be ASCII: where char is signed, a byte above
  // 127 would widen to a huge code.
  void Type(TTextEdit* edit, const char* text) {
    for (const char* p = text; *p; ++p) edit->OnChar(str(static_cast<unsigned int>(*p)));
  }
  // Counts what this call delivers and nothing older, because the log is emptied first. Only
  // messages from an edit named "name" match.
  int Messages() {
    log.clear();
    bed.manager->DeliverMessages();
    return static_cast<int>(std::count(log.begin(), log.end(), std::string("modal:msg7:name")));
  }
  // The qualified call goes past the edit's own GetText to the displayed mark-up, with its
  // escapes, stars and caret tag.
  std::string Shown(TTextEdit* edit) { return edit->TText::GetText().c_str(); }

  TWindowTestBed bed;
  std::vector<std::string> log;
  TProbeModal* modal = nullptr;
};

TEST_F(TextEdit, TypedCharactersAreInsertedAtTheCaretAndAnnounced) {
  TRecordingEdit* edit = AddEdit("name");
  Type(edit, "abc");
  EXPECT_STREQ("abc", edit->GetText().c_str());
  EXPECT_EQ(3, Messages());
  // The caret steps from 3 back to 2, so the X lands between b and c and leaves the caret at 3.
  edit->OnKeyDown(kKeyLeft, 0);
  Type(edit, "X");
  EXPECT_STREQ("abXc", edit->GetText().c_str());
  edit->OnChar(str(127u));  // backspace removes the X
  edit->OnKeyDown(kKeyDelete, 0);  // delete removes the c
  EXPECT_STREQ("ab", edit->GetText().c_str());
  EXPECT_EQ(2, edit->GetCaret());
  Type(edit, "<b>\\");
  EXPECT_STREQ("ab<b>\\", edit->GetText().c_str());
  EXPECT_STREQ("ab\\<b>\\\\", Shown(edit).c_str());  // typed mark-up stays literal
}

TEST_F(TextEdit, RefusedAndSwallowedCharacters) {
  TRecordingEdit* edit = AddEdit("name");
  edit->SetMaxLength(3);
  Type(edit, "abc");
  // Takes out the three messages of "abc", so that the later count of 0 speaks for the refused "d"
  // alone.
  Messages();
  edit->actions.clear();
  Type(edit, "d");
  EXPECT_STREQ("abc", edit->GetText().c_str());
  EXPECT_EQ((std::vector<int>{TTextEdit::kInsert, TTextEdit::kRefused}), edit->actions);
  EXPECT_EQ(0, Messages());

  // The next count of 1 covers this call too, so setting the text from code must send no message.
  edit->SetText("");
  edit->SetIgnored("x");
  Type(edit, "x");
  EXPECT_STREQ("", edit->GetText().c_str());
  EXPECT_EQ(1, Messages());  // swallowed, still announced
  EXPECT_FALSE(edit->OnChar(str(27u)));
  edit->OnChar(str(127u));  // backspace at the start: refused
  EXPECT_EQ(TTextEdit::kRefused, edit->actions.back());
  EXPECT_EQ(0, Messages());
  edit->OnChar(str(0x4E00u));  // no glyph for it in the font
  EXPECT_STREQ("", edit->GetText().c_str());
  EXPECT_TRUE(edit->OnKeyDown(kKeyLeft, 0));
  EXPECT_FALSE(edit->OnKeyDown('z', 0));
  EXPECT_FALSE(edit->OnKeyDown('A', kModControl));
}

TEST_F(TextEdit, TheCaretBlinksOnlyForTheFocusedEditAndPasswordsShowStars) {
  TRecordingEdit* edit = AddEdit("name");
  edit->SetPassword(true);
  Type(edit, "abc");
  // The caret now stands at 2 of 3, which is why its tag later appears before the last star.
  edit->OnKeyDown(kKeyLeft, 0);
  EXPECT_STREQ("***", Shown(edit).c_str());  // no focus: no caret
  bed.manager->SetFocus(edit);
  // Held still: a running clock could pass a phase boundary between the
  // set and the read on a loaded machine.
  edit->GetBlinkClock()->Pause();
  edit->GetBlinkClock()->SetTime(1200);  // 400 of 800: hidden
  edit->OnTimer();
  EXPECT_STREQ("***", Shown(edit).c_str());
  // One past the half of the 800 cycle puts the caret in its shown phase; OnTimer then brings the
  // displayed text up to date.
  edit->GetBlinkClock()->SetTime(401);
  edit->OnTimer();
  EXPECT_STREQ("**<cursor>*", Shown(edit).c_str());
  EXPECT_STREQ("abc", edit->GetText().c_str());
}

TEST_F(TextEdit, TabMovesTheFocusToTheNextShownEditOfTheRing) {
  TRecordingEdit* first = AddEdit("first", 0);
  TRecordingEdit* second = AddEdit("second", 40);
  TRecordingEdit* third = AddEdit("third", 80);
  ASSERT_TRUE(first->GetRing());
  EXPECT_EQ(first->GetRing(), third->GetRing());
  EXPECT_EQ(3u, first->GetRing()->size());
  // Tab has to pass over the hidden edit: the focus goes from first to third, then wraps round to
  // first.
  second->ClearFlags(kWindowVisible);
  bed.manager->SetFocus(first);
  EXPECT_FALSE(first->OnChar(str(9u)));
  EXPECT_EQ(third, bed.manager->GetFocus());
  EXPECT_FALSE(third->OnChar(str(9u)));
  EXPECT_EQ(first, bed.manager->GetFocus());
  // Once out of its parent the edit is the test's to delete, and the ring must then hold the other
  // two alone.
  modal->RemoveChild(second);
  delete second;
  EXPECT_EQ(2u, first->GetRing()->size());
}

}  // namespace
}  // namespace LS50
