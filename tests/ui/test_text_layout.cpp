// Vector fonts, the mark-up reader and the text layout, on hand-made fonts
// whose glyphs are boxes: every glyph 10 pixels wide at size 15 (a scale of
// one pixel per font pixel), so positions can be worked out by hand.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/files/file.h"
#include "ui/mvec_font.h"
#include "ui/text_graphic.h"
#include "ui/text_markup.h"
#include "text_test_util.h"

namespace LS50 {
namespace {

using test::BoxGlyph;
using test::MakeFontImage;
using test::TTestGlyph;

// ASCII 32..126 and the soft hyphen: ink (1, -10)-(9, 0), advance 10; 'g'
// and '_' reach below the baseline ('_' further), 0xE9 further still.
std::vector<TTestGlyph> MonoGlyphs() {
  std::vector<TTestGlyph> glyphs;
  // The blank comes first and the codes follow in rising order, so a printable character has the
  // index code - 32: 'A' (65) is glyph 33. With the two extra glyphs the font has 97.
  glyphs.push_back(test::Blank(' ', 10));
  for (uint32_t c = 33; c < 127; ++c) {
    int bottom = c == 'g' ? 2 : (c == '_' ? 6 : 0);
    glyphs.push_back(BoxGlyph(c, 1, -10, 9, bottom, 10));
  }
  // The soft hyphen is a bar one pixel high, but it advances by 10 like the letters, so a hyphen
  // shown at a line end counts as a full character in the widths below.
  glyphs.push_back(BoxGlyph(173, 1, -5, 9, -4, 10));
  glyphs.push_back(BoxGlyph(0xE9, 1, -14, 9, 8, 10));
  return glyphs;
}

TMvecFont* MakeFont(const std::vector<TTestGlyph>& glyphs) {
  size_t size = 0;
  uint8_t* image = MakeFontImage(glyphs, &size);
  return new TMvecFont(image, size);
}

class TextLayout : public ::testing::Test {
 protected:
  // Put into the shared cache under its name before the first test, so that GetFont("mono") finds
  // this font and looks for no file. The whole suite shares it.
  static void SetUpTestSuite() { TTextGraphic::GetSharedFontCache()["mono"] = MakeFont(MonoGlyphs()); }
  static void TearDownTestSuite() { TTextGraphic::ClearFontCache(TTextGraphic::GetSharedFontCache()); }

  std::unique_ptr<TTextGraphic> Lay(const char* text, int width, int flags = 0, int height = 100) {
    return std::unique_ptr<TTextGraphic>(
        TTextGraphic::Create(text, width, height, flags, "mono", 15, TColor(1, 1, 1, 1)));
  }
  // The characters of each line's runs, in order (tags left out).
  static std::vector<std::string> LineTexts(const TTextGraphic& g, const char* source) {
    // Runs index the decoded source with its tags counted in, so the source must be the very text
    // that was laid out. Both ends of a run are inclusive, and codes from 128 up come out as '~'.
    std::vector<uint32_t> chars;
    DecodeText(source, &chars);
    std::vector<std::string> lines;
    for (int i = 0; i < g.GetLineCount(); ++i) {
      std::string text;
      for (const TTextRun& run : g.GetLine(i).runs)
        for (int k = run.first; k <= run.last; ++k) text += static_cast<char>(chars[k] < 128 ? chars[k] : '~');
      lines.push_back(text);
    }
    return lines;
  }
};

TEST_F(TextLayout, FontMetricsLeaveOutTheUnderscoreAndCodesAbove127) {
  TMvecFont* font = TTextGraphic::GetFont("mono");
  EXPECT_FLOAT_EQ(10, font->GetAscent());
  EXPECT_FLOAT_EQ(2, font->GetDescent());  // 'g'; not '_' (6) nor 0xE9 (8)
  // The 12 is ascent plus descent. The margins come to 2.25 above and 0.75 below, which makes 15
  // in all: that is why size 15 draws this font at a scale of one.
  EXPECT_FLOAT_EQ(12 * 0.15f / 0.8f, font->GetMargin(true));
  EXPECT_FLOAT_EQ(12 * 0.05f / 0.8f, font->GetMargin(false));
  // 0xE9 reaches 14 up (room 12.25) and 8 down (room 2.75): squeezed by 8 / 2.75.
  EXPECT_NEAR(2.75f / 8, font->GetGlyphFit(font->FindGlyph(0xE9)), 1e-5);
  // 'A' reaches 10 up where there is room for 12.25; a glyph that fits keeps a factor of 1 and is
  // not enlarged.
  EXPECT_FLOAT_EQ(1, font->GetGlyphFit(font->FindGlyph('A')));
}

TEST_F(TextLayout, GlyphLookUpAndAccessorsOutsideTheTable) {
  TMvecFont* font = TTextGraphic::GetFont("mono");
  EXPECT_EQ(0, font->FindGlyph(' '));
  EXPECT_EQ(33, font->FindGlyph('A'));
  EXPECT_EQ(-1, font->FindGlyph(31));
  EXPECT_EQ(-1, font->FindGlyph(0x10000));
  // Accessors take the -1 of a failed look-up and the first index past the end, and answer with
  // neutral values: no offset, no advance, a fit of 1 and a null outline.
  EXPECT_EQ(0, font->GetGlyphLeft(-1));
  EXPECT_EQ(0, font->GetGlyphAdvance(font->GetGlyphCount()));
  EXPECT_EQ(1, font->GetGlyphFit(-1));
  EXPECT_EQ(nullptr, font->GetGlyphOutline(-1));
  // A blank has an outline program although it has no ink, so a null outline means that the
  // program is missing, not that there is nothing to draw.
  const uint8_t* blank = font->GetGlyphOutline(0);
  ASSERT_NE(nullptr, blank);
  EXPECT_EQ(8, blank[0]);
  EXPECT_FLOAT_EQ(10, font->GetGlyphAdvance(0));
}

TEST_F(TextLayout, DamagedImagesGiveEmptyFontsOrGlyphsWithoutInk) {
  size_t size = 0;
  uint8_t* image = MakeFontImage(MonoGlyphs(), &size);
  image[0] = 'X';
  TMvecFont wrongMagic(image, size);
  EXPECT_EQ(0, wrongMagic.GetGlyphCount());
  EXPECT_EQ(-1, wrongMagic.FindGlyph('W'));
  EXPECT_EQ(0, wrongMagic.GetAscent());

  // A count beyond the records, and a program cut off by the end of the
  // image: the records that are there load, the cut program has no outline.
  std::vector<TTestGlyph> two = {BoxGlyph('A', 0, -10, 8, 0, 10), BoxGlyph('W', 0, -10, 8, 0, 10)};
  image = MakeFontImage(two, &size);
  image[4] = 200;
  // Leaving off the last byte cuts the program of the second glyph, which ends the image; the
  // first glyph's program is still whole.
  TMvecFont cut(image, size - 1);
  // After a header of 12 bytes come records of 18 bytes each. The count claimed is 200, but only
  // as many records load as fit whole into the bytes that are there.
  EXPECT_EQ(static_cast<int>((size - 1 - 12) / 18), cut.GetGlyphCount());
  EXPECT_NE(nullptr, cut.GetGlyphOutline(0));
  EXPECT_EQ(nullptr, cut.GetGlyphOutline(1));
  for (int i = 2; i < cut.GetGlyphCount(); ++i) cut.GetGlyphOutline(i);  // the program bytes as records

  TMvecFont empty(nullptr, 0);
  EXPECT_EQ(-1, empty.FindGlyph('A'));
}

TEST_F(TextLayout, TheCacheKeepsOneFontPerNameAndFallsBackToTheBuiltInFont) {
  // A cache of its own, so that the count at the end is exact and the suite's "mono" font stays
  // untouched.
  TFontCache cache;
  TMvecFont* a = TTextGraphic::GetFont(cache, "fonts/none.mvec");
  EXPECT_EQ(a, TTextGraphic::GetFont(cache, "fonts/none.mvec"));
  // Neither name has a font file, yet each gets a font object of its own. With the built-in font
  // that makes the three entries counted below.
  TMvecFont* b = TTextGraphic::GetFont(cache, "fonts/other.mvec");
  EXPECT_NE(a, b);
  TMvecFont* builtin = TTextGraphic::GetFont(cache, "__DEFAULT");
  EXPECT_GE(builtin->FindGlyph('W'), 0);
  EXPECT_GE(builtin->FindGlyph(0xE9), 0);  // Latin-1
  EXPECT_GE(builtin->FindGlyph(0x2026), 0);  // the ellipsis
  EXPECT_EQ(8, builtin->GetGlyphOutline(builtin->FindGlyph(' '))[0]);
  EXPECT_GT(builtin->GetAscent(), 0);
  EXPECT_EQ(3u, cache.size());
  TTextGraphic::ClearFontCache(cache);
  EXPECT_TRUE(cache.empty());
}

// A damaged or cut-short font file is named once in the log and the
// default font stands in for it.
TEST_F(TextLayout, ADamagedFontFileGivesWayToTheDefaultFont) {
  size_t size = 0;
  std::unique_ptr<uint8_t[]> good(MakeFontImage(MonoGlyphs(), &size));
  std::unique_ptr<uint8_t[]> bad(MakeFontImage(MonoGlyphs(), &size));
  bad[0] = 'X';
  const size_t badSize = size;
  struct {
    const char* label;
    int size;
  } const cases[] = {{"cut short", static_cast<int>(size / 2)}, {"no magic", static_cast<int>(badSize)}};
  TFile::RegisterMemoryFile("fonts/default.mvec", good.get(), static_cast<unsigned>(size));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The size tells the cases apart: the full size selects the image with the broken magic, half
    // the size the good image cut short.
    const uint8_t* bytes = c.size == static_cast<int>(badSize) ? bad.get() : good.get();
    TFile::RegisterMemoryFile("fonts/broken.mvec", bytes, static_cast<unsigned>(c.size));
    TFontCache cache;
    // Both look-ups run inside the capture. The exact comparison then shows that the second one,
    // answered from the cache, does not repeat the message.
    testing::internal::CaptureStderr();
    TMvecFont* font = TTextGraphic::GetFont(cache, "fonts/broken.mvec");
    TTextGraphic::GetFont(cache, "fonts/broken.mvec");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ("Font fonts/broken.mvec is damaged or truncated; the default font is used instead.\n", log);
    EXPECT_TRUE(font->IsIntact());
    EXPECT_EQ(static_cast<int>(MonoGlyphs().size()), font->GetGlyphCount());
    EXPECT_NE(font, TTextGraphic::GetFont(cache, "fonts/default.mvec"));  // each name owns its font
    TTextGraphic::ClearFontCache(cache);
  }
  // Both names are registered again with no data, so that later tests do not meet these images.
  TFile::RegisterMemoryFile("fonts/broken.mvec", nullptr, 0);
  TFile::RegisterMemoryFile("fonts/default.mvec", nullptr, 0);
}

TEST_F(TextLayout, TagsAreReadWithTheirAttributes) {
  struct TCase {
    const char* text;
    ETextTag kind;
    const char* attribute;
    const char* value;  // null: absent
  };
  // An unquoted value counts as absent, tag and attribute names match in either case, and both
  // kinds of quotes work. <bold> reads as <b>, and an unknown name is still consumed as a tag, of
  // kind kTagNone.
  const TCase cases[] = {
      {"<outline color='322107' size=1>", kTagOutline, "size", nullptr},
      {"<outline color='322107' size=1>", kTagOutline, "color", "322107"},
      {"<FONT Face=\"Serif Bold\">", kTagFont, "face", "Serif Bold"},
      {"<bold>", kTagB, "x", nullptr},
      {"<br pad='4'>", kTagBr, "pad", "4"},
      {"</Center>", kTagEndCenter, "x", nullptr},
      {"<nothing>", kTagNone, "x", nullptr},
  };
  for (const TCase& c : cases) {
    std::vector<uint32_t> chars;
    DecodeText(c.text, &chars);
    TTextTag tag;
    // Receives the index of the closing '>' itself, not the one after it. Without a '>' the reader
    // returns false and the '<' is ordinary text.
    int end = 0;
    ASSERT_TRUE(ReadTextTag(chars, 0, &tag, &end)) << c.text;
    EXPECT_EQ(static_cast<int>(chars.size()) - 1, end);
    EXPECT_EQ(c.kind, tag.kind) << c.text;
    str value;
    EXPECT_EQ(c.value != nullptr, tag.Attribute(c.attribute, &value)) << c.text;
    if (c.value) {
      EXPECT_STREQ(c.value, value.c_str());
    }
  }
  std::vector<uint32_t> open;
  DecodeText("<b no end", &open);
  TTextTag tag;
  int end = 0;
  EXPECT_FALSE(ReadTextTag(open, 0, &tag, &end));
}

TEST_F(TextLayout, FormatTagsSetTheRuns) {
  auto g = Lay("<font color='ff000080'>a</font><font color='#ff0000'>b</font>"
               "<outline color='322107' size=1>c</outline><bold>d</b>",
               500);
  ASSERT_EQ(1, g->GetLineCount());
  // The pointers reach into the line's own runs, so the graphic must not be laid out again while
  // they are in use.
  std::vector<const TTextRun*> inked;
  for (const TTextRun& run : g->GetLine(0).runs)
    if (run.size > 0) inked.push_back(&run);
  ASSERT_EQ(4u, inked.size());
  // Eight digits carry the alpha last: 80 in hex is 128 of 255. Six digits mean opaque, with or
  // without a leading '#'.
  EXPECT_EQ(TColor(1, 0, 0, 128 / 255.0f), inked[0]->color);
  EXPECT_EQ(TColor(1, 0, 0, 1), inked[1]->color);
  EXPECT_FLOAT_EQ(2, inked[2]->outlineSize);  // the unquoted size is not read
  EXPECT_TRUE(inked[3]->bold);
  EXPECT_FALSE(inked[2]->bold);
}

TEST_F(TextLayout, LinksCarryTheirIdThroughFontTags) {
  const char* text = "<a id='go' color='00ff00'>x<font size='20'>y</font></a>z";
  auto g = Lay(text, 500);
  std::vector<const TTextRun*> inked;
  for (const TTextRun& run : g->GetLine(0).runs)
    if (run.size > 0) inked.push_back(&run);
  ASSERT_EQ(3u, inked.size());
  EXPECT_STREQ("go", inked[0]->link.c_str());
  // The inner font tag changes the size but must not end the link, neither where it opens nor
  // where it closes.
  EXPECT_STREQ("go", inked[1]->link.c_str());
  EXPECT_EQ(20, inked[1]->size);
  EXPECT_EQ(TColor(0, 1, 0, 1), inked[1]->hoverColor);
  EXPECT_STREQ("", inked[2]->link.c_str());
  EXPECT_EQ(TColor(1, 1, 1, 1), inked[2]->hoverColor);

  // x covers 0 to 10 and y, at size 20, about 13 more, up to 23. The point at 5 is therefore
  // inside the link and the one at 25 is on the z behind it.
  EXPECT_STREQ("go", g->GetLinkAt(TPoint(5, 5)).c_str());
  EXPECT_STREQ("", g->GetLinkAt(TPoint(25, 5)).c_str());
  TPoint over(5, 5);
  // The result says whether the hovered link changed: entering it does, the same point again does
  // not, and leaving it with null does.
  EXPECT_TRUE(g->UpdateHoverLink(&over));
  EXPECT_FALSE(g->UpdateHoverLink(&over));
  EXPECT_TRUE(g->UpdateHoverLink(nullptr));
}

TEST_F(TextLayout, LinesBreakAtBlanksHyphensAndOverlongWords) {
  struct TCase {
    const char* text;
    int width;
    int flags;
    std::vector<std::string> lines;
  };
  // The widths follow from 10 pixels a character: "ab cd" needs 50, so it breaks at 45 and fits in
  // 60, and the blank at the break belongs to neither line. A width of 35 holds three characters,
  // a soft hyphen shown at the break included.
  const TCase cases[] = {
      {"ab cd", 45, 0, {"ab", "cd"}},
      {"ab cd", 60, 0, {"ab cd"}},
      {"abcdef", 35, 0, {"abc", "def"}},
      {"ab", 5, 0, {"a", "b"}},  // a first character that does not fit stays
      {"<b>ab", 5, 0, {"a", "b"}},  // also after a tag: no line is empty
      {" abcdef", 35, 0, {" ab", "cde", "f"}},  // a leading blank is no break point
      {"<b> abcdef", 35, 0, {" ab", "cde", "f"}},  // nor after a tag
      {"ab cd ef gh", 20, kTextNoWrap, {"ab cd ef gh"}},
      {"ab\ncd", 500, 0, {"ab", "cd"}},
      {"ab\xC2\xAD" "cd", 100, 0, {"ab~cd"}},
      {"ab\xC2\xAD" "cd", 35, 0, {"ab~", "cd"}},
      {"\\<b>x", 500, 0, {"\\<b>x"}},
      {"a<b", 500, 0, {"a<b"}},
      {"ab <b>cd</b>", 45, 0, {"ab", "cd"}},
  };
  for (const TCase& c : cases) {
    auto g = Lay(c.text, c.width, c.flags);
    EXPECT_EQ(c.lines, LineTexts(*g, c.text)) << c.text << " in " << c.width;
  }
}

// Characters that neither the text's font nor the fallback has are left
// out, and said once per range of characters, however often they come.
TEST_F(TextLayout, CharactersNoFontHasAreNamedOncePerRange) {
  // Two Georgian letters, a Thai one, then Latin the fonts have.
  const char* text = "\xE1\x83\x90\xE1\x83\x91 \xE0\xB8\x81 ab";
  // The second pass lays out new graphics and must log nothing, so the record of reported ranges
  // outlives them. For the same reason no earlier test in the process may lay out Georgian or
  // Thai.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    testing::internal::CaptureStderr();
    auto g = Lay(text, 500);
    auto again = Lay(text, 500);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::vector<std::string>{"~~ ~ ab"}, LineTexts(*g, text));
    const size_t lines = size_t(std::count(log.begin(), log.end(), '\n'));
    // Three characters are missing but they lie in two ranges, so there are two lines, although
    // the text was laid out twice.
    EXPECT_EQ(pass == 0 ? 2u : 0u, lines) << log;
    if (pass == 0) {
      EXPECT_NE(std::string::npos, log.find("Text: no font has the character U+10D0; the characters of Georgian "
                                            "(U+10A0-U+10FF) that the fonts lack are left out."))
          << log;
      EXPECT_NE(std::string::npos, log.find("U+0E01; the characters of Thai (U+0E00-U+0E7F)")) << log;
    }
  }
}

TEST_F(TextLayout, ASoftHyphenTakesNoWidthUnlessTheLineBreaksThere) {
  auto joined = Lay("ab\xC2\xAD" "cd", 100);
  // Four letters make 40. When the line does break there, the hyphen is drawn and adds its 10 to
  // the 20 of "ab".
  EXPECT_EQ(40, joined->GetLine(0).runs.back().endX);
  auto broken = Lay("ab\xC2\xAD" "cd", 35);
  EXPECT_EQ(30, broken->GetLine(0).runs.back().endX);
}

TEST_F(TextLayout, LineBoxesAlignmentAndBlockPlacement) {
  auto g = Lay("ab<br pad='5'>cd", 100);
  ASSERT_EQ(2, g->GetLineCount());
  // The pad of the break is added to the line it ends: 15 + 5.
  EXPECT_EQ(20, g->GetLine(0).height);
  EXPECT_EQ(15, g->GetLine(1).height);
  // Baseline: scale 4 times (ascent 10 + top margin 2.25).
  EXPECT_EQ(49, g->GetLine(0).baseline);

  // The tag starts a new line, which leaves an empty one of height 0 before it. The centred line
  // is placed at the middle, 50, and shifted back by half its width of 20, plus half a pixel.
  auto centred = Lay("<center>ab", 100);
  ASSERT_EQ(2, centred->GetLineCount());
  EXPECT_EQ(0, centred->GetLine(0).height);
  EXPECT_EQ(50, centred->GetLine(1).x);
  EXPECT_FLOAT_EQ(-10 + 0.5f, centred->GetLine(1).xShift);

  auto right = Lay("ab", 100, kTextRight | kTextBottom, 60);
  // A right-aligned line starts from the last pixel column, 100 - 1, and is shifted back by its
  // whole width.
  EXPECT_EQ(99, right->GetLine(0).x);
  EXPECT_FLOAT_EQ(-20 + 0.5f, right->GetLine(0).xShift);
  // The block is placed at the bottom edge, and the offset then lifts it by its full height of 15.
  // In the middle case below it is placed at 30 and lifted by half of its 30, so the text runs
  // from 15 to 45.
  EXPECT_EQ(60, right->GetBlockTop());
  EXPECT_FLOAT_EQ(-15, right->GetVerticalOffset());

  auto middle = Lay("ab\ncd", 100, kTextMiddle, 60);
  EXPECT_EQ(30, middle->GetBlockTop());
  EXPECT_FLOAT_EQ(-15, middle->GetVerticalOffset());
  TRect rect = middle->GetTextRect(1);
  EXPECT_EQ(15, rect.top);
  EXPECT_EQ(45, rect.bottom);
  EXPECT_EQ(0, rect.left);
  EXPECT_EQ(20, rect.right);
}

TEST_F(TextLayout, TabsAndScrolling) {
  auto g = Lay("a<tab pos='50'>b", 500);
  const auto& runs = g->GetLine(0).runs;
  ASSERT_EQ(2u, runs.size());
  // The tab is kept in quarter pixels, 4 times 50, while startX is in whole pixels.
  EXPECT_EQ(200, runs[0].tab);
  EXPECT_EQ(50, runs[1].startX);

  auto lines = Lay("a\nb\nc\nd", 100, 0, 40);  // four lines of 15 in 40
  EXPECT_EQ(4, lines->GetLineCount());
  // The lines need 60 of the 40 pixels there are. To bring the last one into view two lines of 15
  // must scroll off, as one would leave 5 pixels missing.
  EXPECT_FLOAT_EQ(2, lines->GetScrollToEnd(1));
  EXPECT_FLOAT_EQ(0, Lay("a", 100, 0, 40)->GetScrollToEnd(1));
}

TEST_F(TextLayout, SettersLayOutAgainOnlyOnChange) {
  auto g = Lay("ab cd", 45);
  EXPECT_EQ(2, g->GetLineCount());
  g->SetSize(100, 100);
  EXPECT_EQ(1, g->GetLineCount());
  // No wrapping stops breaks for width only; the newline in the next text still starts a second
  // line.
  g->SetFlags(kTextNoWrap);
  g->SetText("ab\ncd");
  EXPECT_EQ(2, g->GetLineCount());
  g->SetRotation(0.00001f, 0, 0);  // within 0.0001 of upright: unchanged
  // Twice the size the font was made for gives twice the line height, 30 instead of 15.
  g->SetFontSize(30);
  EXPECT_EQ(30, g->GetLine(0).height);
  EXPECT_TRUE(g->HasGlyph('A', false));
  EXPECT_FALSE(g->HasGlyph(0x4E00, true));
}

}  // namespace
}  // namespace LS50
