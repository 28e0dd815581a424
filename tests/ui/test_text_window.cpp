// Text windows built by the window language: style keys, labels and their
// string-table lookup, the label natives, and links that press buttons.
#include <gtest/gtest.h>

#include <fstream>

#include "core/files/string_table.h"
#include "script_bed.h"
#include "core/script/window_script.h"
#include "ui/button.h"
#include "ui/modal_window.h"
#include "ui/text_graphic.h"
#include "ui/text_window.h"
#include "ui/window_manager.h"

namespace LS50 {
namespace {

// The bed with a shorthand for text windows.
struct TTextBed : TScriptDialogBed {
  TText* Text(const char* name) { return Find<TText>(name); }
};

// Three windows cover three paths: one left at its defaults, one with its style keys given, and
// one without a size. The null checks are ASSERTs because the lines after them dereference the
// pointers, and a failed ASSERT leaves the test at once.
TEST(TextWindow, StyleKeysSetTheGraphic) {
  TTextBed bed;
  bed.Dialog(
      "Text{ name = 'plain', w = 100, h = 30, label = 'Hello' },"
      "Text{ name = 'styled', w = 120, h = 40, label = 'Hi', flags = kHAlignCenter, padding = 3,"
      "      font = { 'fonts/none.mvec', 0, Color(255, 0, 0) } },"
      "Text{ name = 'empty', label = 'none' }");
  TText* plain = bed.Text("plain");
  ASSERT_NE(nullptr, plain);
  ASSERT_NE(nullptr, plain->GetGraphic());
  EXPECT_STREQ("Hello", plain->GetText().c_str());
  EXPECT_EQ(TColor(0, 1, 0, 1), plain->GetGraphic()->GetColor());  // no font table: green
  TText* styled = bed.Text("styled");
  ASSERT_NE(nullptr, styled);
  // The alignment flag has one name in the window language, kHAlignCenter, and another in the
  // graphic, kTextCenter. The script's colour parts run to 255 and the graphic's to 1, so
  // Color(255, 0, 0) becomes (1, 0, 0), with full alpha when none is given.
  EXPECT_EQ(kTextCenter, styled->GetGraphic()->GetFlags());
  EXPECT_EQ(TColor(1, 0, 0, 1), styled->GetGraphic()->GetColor());
  EXPECT_EQ(12, styled->GetGraphic()->GetLine(0).runs.front().size);  // size 0 becomes 12
  TText* empty = bed.Text("empty");
  ASSERT_NE(nullptr, empty);
  EXPECT_EQ(nullptr, empty->GetGraphic());  // no size: no graphic
  // The label 'none' was given, yet the text reads back empty, as there is no graphic to hold it.
  EXPECT_STREQ("", empty->GetText().c_str());
}

TEST(TextWindow, FittingLinesScrollsTowardsTheEnd) {
  TTextBed bed;
  // The doubled backslash leaves \n for Lua to turn into a line break, so the label has four
  // lines.
  bed.Dialog("Text{ name = 'log', w = 100, h = 40, label = 'a\\nb\\nc\\nd', font = { '', 15, Color(0, 0, 0) } }");
  TText* log = bed.Text("log");
  ASSERT_NE(nullptr, log);
  ASSERT_EQ(4, log->GetGraphic()->GetLineCount());
  // Four lines of size 15 do not all fit in a height of 40, so the scroll to the end must be
  // positive; otherwise the checks below would prove little.
  const float end = log->GetGraphic()->GetScrollToEnd(1);
  EXPECT_GT(end, 0);
  log->FitLines(1);
  // An argument of 1 goes half a line past the scroll to the end: were that 2, the first visible
  // line would be 2.5. An argument of 0 goes back to the top.
  EXPECT_FLOAT_EQ(end + 0.5f, log->GetGraphic()->GetFirstVisibleLine());
  log->FitLines(0);
  EXPECT_FLOAT_EQ(0, log->GetGraphic()->GetFirstVisibleLine());
}

TEST(TextWindow, LabelsAreLookedUpOnlyWithTheSwitchOn) {
  const std::string path = ::testing::TempDir() + "qm_text_strings.xml";
  // The stream is a temporary, so it is closed and its text written out at the end of this
  // statement, before the table is loaded from the same path.
  std::ofstream(path) << "<Workbook><Worksheet><Table>"
                         "<Row><Cell><Data>label</Data></Cell><Cell><Data>text</Data></Cell></Row>"
                         "<Row><Cell><Data>greet</Data></Cell><Cell><Data>Good day</Data></Cell></Row>"
                         "</Table></Worksheet></Workbook>";
  TStringTable table;
  ASSERT_TRUE(table.Load(("::" + path).c_str()));
  struct TCase {
    const char* label;
    bool lookup;
    const char* shown;
  };
  // With the switch on, 'greet' finds its row, '#greet' skips the lookup and loses its '#', and
  // '3.5', which has no row, comes back as it is. With the switch off the label is left alone, '#'
  // included.
  const TCase cases[] = {
      {"greet", true, "Good day"}, {"#greet", true, "greet"}, {"3.5", true, "3.5"},
      {"greet", false, "greet"},   {"#greet", false, "#greet"}, {"", true, ""},
  };
  for (const TCase& c : cases)
    EXPECT_STREQ(c.shown, TText::TranslateLabel(c.label, c.lookup, &table).c_str()) << c.label;
  std::remove(path.c_str());
}

TEST(TextWindow, LabelNativesReachTextsAndButtonLabels) {
  TTextBed bed;
  bed.Dialog(
      "Text{ name = 'caption', w = 100, h = 30, label = 'Old' },"
      "Button{ name = 'go', w = 60, h = 20, Text{ name = 'label', w = kMax, h = kMax, label = 'Go' } },"
      "Window{ name = 'box', w = 10, h = 10 }");
  // The results go into Lua globals, from which the test can read them back. A failed GetLabel
  // still gives a string, the window's name followed by the reason, so c and d are compared as
  // text like a and b.
  bed.script->DoLuaString(
      "SetLabel('caption', 'New') SetLabel('go', 'Run')\n"
      "a = GetLabel('caption') b = GetLabel('go') c = GetLabel('box') d = GetLabel('gone')");
  EXPECT_STREQ("New", bed.script->GetGlobalString("a").c_str());
  EXPECT_STREQ("Run", bed.script->GetGlobalString("b").c_str());
  EXPECT_STREQ("box_is_not_a_TText_window_or_TButton", bed.script->GetGlobalString("c").c_str());
  EXPECT_STREQ("gone_is_not_found", bed.script->GetGlobalString("d").c_str());
}

TEST(TextWindow, ALinkPressesTheButtonItNames) {
  TTextBed bed;
  bed.Dialog(
      "Text{ name = 'caption', w = 300, h = 30,"
      "      label = \"#<a id='go'>Press</a> and <a id='box'>box</a> and <a id='gone'>gone</a>\" },"
      "Button{ name = 'go', x = 0, y = 100, w = 60, h = 20, command = function() pressed = 'yes' end },"
      "Window{ name = 'box', x = 0, y = 200, w = 10, h = 10 }");
  TText* caption = bed.Text("caption");
  ASSERT_NE(nullptr, caption);
  // Where each link lies along the line.
  auto find = [&](const char* id) {
    // Scanning the line pixel by pixel keeps the test free of glyph widths. The point returned is
    // one pixel right of the first hit, and (-1, -1) means the link was not found, which the
    // ASSERTs below catch.
    for (int x = 0; x < 300; ++x)
      if (caption->GetGraphic()->GetLinkAt(TPoint(x, 10)) == str(id)) return TPoint(x + 1, 10);
    return TPoint(-1, -1);
  };
  const TPoint go = find("go"), box = find("box"), gone = find("gone");
  ASSERT_GE(go.x, 0);
  ASSERT_GE(box.x, 0);
  ASSERT_GE(gone.x, 0);

  // A link is pressed by a down and an up on the same link. The events go straight to the text in
  // its own coordinates, past the window manager's routing.
  EXPECT_TRUE(caption->OnMouseDown(go));
  EXPECT_TRUE(caption->OnMouseUp(box));  // up on another link: nothing pressed
  EXPECT_TRUE(caption->OnMouseDown(go));
  EXPECT_TRUE(caption->OnMouseUp(go));
  // Neither link can press anything: 'box' is a window but no button, and 'gone' names no window.
  // Both clicks still count as handled, and the errors on stderr are what tells the two apart.
  testing::internal::CaptureStderr();
  EXPECT_TRUE(caption->OnMouseDown(box));
  EXPECT_TRUE(caption->OnMouseUp(box));
  EXPECT_TRUE(caption->OnMouseDown(gone));
  EXPECT_TRUE(caption->OnMouseUp(gone));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("ERROR: Command window box not a derived class of TButton"));
  EXPECT_NE(std::string::npos, log.find("ERROR: Command window gone not found"));
  EXPECT_FALSE(caption->OnMouseUp(go));  // no press pending
  EXPECT_FALSE(caption->OnMouseDown(TPoint(299, 10)));  // no link there

  EXPECT_TRUE(caption->OnMouseMove(go));
  EXPECT_STREQ("go", caption->GetGraphic()->GetHoverLink().c_str());
  EXPECT_TRUE(caption->OnMouseLeave());
  EXPECT_STREQ("", caption->GetGraphic()->GetHoverLink().c_str());
  // The updates let posted messages be delivered before the script's global is read.
  for (int i = 0; i < 3; ++i) bed.manager->Update();
  EXPECT_STREQ("yes", bed.script->GetGlobalString("pressed").c_str());
}

}  // namespace
}  // namespace LS50
