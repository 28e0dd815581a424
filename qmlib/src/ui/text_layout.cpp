// Breaking a marked-up text into lines of runs. Pen positions along a line
// are quarter pixels while it is built; run and line positions are stored in
// whole pixels.
#include <climits>
#include <cmath>
#include <mutex>
#include <set>

#include "ui/character_ranges.h"
#include "ui/mvec_font.h"
#include "ui/text_graphic.h"
#include "ui/text_markup.h"

namespace LS50 {

namespace {

int RoundHalfAway(float v) { return static_cast<int>(std::lround(v)); }

// A character no font of the text has is left out: said once per range of
// characters, so a text in another script names its script once.
void NoteMissingCharacter(uint32_t code) {
  static std::mutex mutex;
  static std::set<uint32_t> told;
  const TCharacterRange range = CharacterRangeOf(code);
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (!told.insert(range.first).second) return;
  }
  Trace(str::Printf("Text: no font has the character U+%04X; the characters of %s that the fonts lack are left out.",
                    unsigned(code), range.Describe().c_str()));
}

// Where a line may break: a blank or a soft hyphen seen on it.
struct TBreak {
  int index = -1;
  // For a blank the pen in front of it, for a soft hyphen the pen behind it, so a break there can
  // take it over as the line's width.
  float pen = 0;
  int run = -1;        // index of the run in the line; -1 the open run
  int fontIndex = 0;   // font-stack index when that run began
  bool afterText = false;  // a glyph of the line came before it
};

}  // namespace

// Three nested loops build lines, runs of one format, and characters. A run ends at a tag or at a
// change between the own and the fallback font; a line ends at a break or alignment tag, a
// newline, the box's width or the end of the text. A wrap sets i back to the break, and what
// follows is read again for the next line. An empty text gives no lines.
void TTextGraphic::Layout() {
  ++mLayouts;
  mLines.clear();
  mState.Reset();
  mState.fonts[0].name = mFontName;
  mState.fonts[0].size = mFontSize;
  mState.fonts[0].color = mColor;
  mLeftmost = INT_MAX;
  mTotalHeight = 0;
  TMvecFont* fallback = GetFont("fonts/default.mvec");
  DecodeText(mText, &mChars);
  const std::vector<uint32_t>& chars = mChars;
  const int n = static_cast<int>(chars.size());
  bool useFallback = false;

  int i = 0;
  while (i < n) {
    TTextLine line;
    float pen = 0, carry = 0, firstShift = 0;
    bool firstPending = true;
    bool prevItalic = false;
    // Taken before the line's tags are read: an alignment tag ends its line, so the new alignment
    // holds from the next line on.
    const int lineAlign = mState.Align();
    TBreak blank, hyphen;
    float hyphenWidth = 0;
    int pad = 0;
    bool lineEnded = false;

    while (!lineEnded) {
      TTextRun run;
      const TFontSpec& spec = mState.Font();
      TMvecFont* own = GetFont(spec.name);
      run.font = useFallback ? fallback : own;
      if (useFallback) run.ownFont = own;
      const float body = run.font->GetAscent() + run.font->GetDescent();
      // At size 16 a body of 64 gives the body fraction times 16 * 4 / 64, which is the fraction
      // itself. A font without body height gets scale 0 instead of a division by zero.
      run.scale = body > 0 ? TMvecFont::GetBodyFraction() * spec.size * 4 / body : 0;
      run.color = spec.color;
      run.bold = mState.bold;
      run.italic = mState.italic;
      run.underline = mState.underline;
      run.link = mState.link;
      run.hoverColor = mState.hoverColor;
      run.outlineSize = mState.outlineSize;
      run.outlineColor = mState.outlineColor;
      run.track = mState.track;
      run.fontIndex = mState.fontIndex;
      run.first = i;
      float italicMove = 0;
      if (run.italic != prevItalic) {
        italicMove = run.scale / 3 * (prevItalic ? run.font->GetAscent() : run.font->GetDescent());
        pen += italicMove;
      }
      prevItalic = run.italic;
      run.startX = RoundHalfAway(pen / 4);
      int glyphs = 0;
      bool runEnded = false;

      while (!runEnded && !lineEnded) {
        // The run that meets the end may be empty, with last one below first. A newline or break
        // tag that closes the text opens no further line, because the outer loop stops at n.
        if (i >= n) {
          run.last = n - 1;
          lineEnded = true;
          break;
        }
        uint32_t c = chars[i];
        int charIndex = i;
        if (c == '<') {
          TTextTag tag;
          int end = 0;
          if (ReadTextTag(chars, i, &tag, &end)) {
            run.last = i - 1;
            i = end + 1;
            runEnded = true;
            str value;
            TColor color;
            switch (tag.kind) {
              case kTagBr:
                if (tag.Attribute("pad", &value)) pad += value.ToInt();
                lineEnded = true;
                break;
              case kTagEndP: lineEnded = true; break;
              case kTagA:
                mState.link = tag.Attribute("id", &value) ? value : str();
                mState.hoverColor = mState.Font().color;
                if (tag.ColorAttribute("color", false, &color)) mState.hoverColor = color;
                break;
              case kTagEndA:
                mState.link = str();
                mState.hoverColor = mState.Font().color;
                break;
              case kTagB: mState.bold = true; break;
              case kTagEndB: mState.bold = false; break;
              case kTagI: mState.italic = true; break;
              case kTagEndI: mState.italic = false; break;
              case kTagU: mState.underline = true; break;
              case kTagEndU: mState.underline = false; break;
              case kTagCursor:
                pen -= italicMove;
                run.caret = true;
                break;
              case kTagCenter:
              case kTagLeft:
              case kTagRight: {
                int a = tag.kind == kTagCenter ? 1 : (tag.kind == kTagLeft ? 0 : 2);
                // The index counts on past the 32 levels although nothing is stored there, so
                // closings still pair with openings; Align reads the last level meanwhile. The
                // font index works alike.
                ++mState.alignIndex;
                if (mState.alignIndex < TTextFormatState::kDepth) mState.align[mState.alignIndex] = a;
                lineEnded = true;
                break;
              }
              case kTagEndCenter:
              case kTagEndLeft:
              case kTagEndRight:
                if (mState.alignIndex > 0) --mState.alignIndex;
                lineEnded = true;
                break;
              case kTagFont: {
                TFontSpec next = mState.Font();
                if (tag.Attribute("size", &value)) next.size = value.ToInt();
                if (tag.ColorAttribute("color", true, &color)) next.color = color;
                if (tag.Attribute("face", &value)) next.name = value;
                ++mState.fontIndex;
                if (mState.fontIndex < TTextFormatState::kDepth) mState.fonts[mState.fontIndex] = next;
                break;
              }
              case kTagEndFont:
                if (mState.fontIndex > 0) --mState.fontIndex;
                break;
              case kTagOutline:
                mState.outlineColor = TColor(0, 0, 0, 1);
                if (tag.ColorAttribute("color", false, &color)) mState.outlineColor = color;
                mState.outlineSize = tag.Attribute("size", &value) ? value.ToFloat() : 2.0f;
                mState.track = tag.Attribute("track", &value) && value == str("wide") ? 1 : 0;
                break;
              case kTagEndOutline:
                mState.outlineSize = 0;
                mState.outlineColor = TColor();
                mState.track = 0;
                break;
              case kTagTab:
                // The position counts from the line's start, not from the pen: 50 sets the pen to
                // 200 quarter pixels. The overhang of the glyph before no longer matters there, so
                // carry is dropped.
                run.tab = (tag.Attribute("pos", &value) ? value.ToInt() : 0) * 4;
                pen = static_cast<float>(run.tab);
                carry = 0;
                break;
              case kTagNone: break;
            }
            break;
          }
        }
        // charIndex stays on the backslash while i moves to the literal character. Steps that read
        // a character again go back to charIndex; from i, a literal '<' could be taken for a tag.
        // A backslash at the very end is drawn itself.
        if (c == '\\' && i + 1 < n) {
          ++i;  // the backslash takes no room; the next character is literal
          c = chars[i];
        } else if (c == '\n') {
          run.last = i - 1;
          ++i;
          lineEnded = true;
          break;
        }
        int glyph = run.font->FindGlyph(c);
        // The character is not consumed: the run closes before it and the next run reads it again
        // in the fallback font. The test below switches back once the own font has the glyph, so
        // one character cannot toggle between them forever.
        if (glyph < 0 && run.font != fallback && fallback->FindGlyph(c) >= 0) {
          run.last = charIndex - 1;
          i = charIndex;
          useFallback = true;
          runEnded = true;
          break;
        }
        if (run.ownFont && run.ownFont->FindGlyph(c) >= 0) {
          run.last = charIndex - 1;
          i = charIndex;
          useFallback = false;
          runEnded = true;
          break;
        }
        if (glyph < 0) {
          if (c >= 32 && c != 173) NoteMissingCharacter(c);  // controls and the soft hyphen draw nothing
          ++i;  // neither font has it: no room
          continue;
        }
        if (c == ' ') {
          blank.index = i;
          blank.pen = pen;
          blank.run = -1;
          blank.fontIndex = run.fontIndex;
          // A blank that opens the line is no place to break, since nothing would be left on the
          // line.
          blank.afterText = !firstPending;
        }
        const float penBefore = pen, carryBefore = carry;
        const bool firstOfLine = firstPending;
        if (firstPending) {
          firstShift = -run.font->GetGlyphLeft(glyph) * run.scale + 4;
          pen += firstShift;
          firstPending = false;
        }
        float start = pen + carry;
        float a = run.font->GetGlyphAdvance(glyph);
        // Makes room for the outline on both sides, in font pixels: an outline of 2 at scale 2
        // adds 2 * 2 * 4 / 2 = 8, which is 16 quarter pixels or 4 pixels.
        if (run.track == 1 && run.scale > 0) a += 2 * run.outlineSize * 4 / run.scale;
        float r = run.font->GetGlyphRight(glyph);
        // A glyph that reaches beyond its advance must fit whole, so the pen goes to its right
        // edge and carry holds the way back. With advance 8, right edge 10 and scale 2, the pen
        // moves by 20 and carry is -4, so the next glyph starts at 16.
        if (r > a) {
          pen = start + r * run.scale;
          carry = (a - r) * run.scale;
        } else {
          pen = start + a * run.scale;
          carry = 0;
        }
        if (c == 173) {
          hyphen.index = i;
          hyphen.pen = pen;
          hyphen.run = -1;
          hyphen.fontIndex = run.fontIndex;
          hyphenWidth = std::max(a, r) * run.scale;
          // An unused soft hyphen takes no room, so the pen goes back; hyphen.pen keeps the width
          // for a break here.
          pen -= hyphenWidth;
        }
        // One pixel stays free at the right: with a width of 100 a pen of 396 still fits, as 396 +
        // 4 is not above 400, but 397 wraps.
        if (!(mFlags & kTextNoWrap) && RoundHalfAway(pen + 4) > mWidth * 4) {
          TBreak at = hyphen.index >= 0 ? hyphen : blank;
          bool useBreak = hyphen.index >= 0 || (blank.index >= 0 && blank.afterText);
          if (useBreak) {
            if (at.run >= 0) {
              // The break lies in an earlier run: drop the runs after it and
              // take that run up again.
              run = line.runs[at.run];
              line.runs.resize(at.run);
              // Font tags after the break are read again for the next line; from the present level
              // they would open their levels a second time.
              mState.fontIndex = at.fontIndex;
              glyphs = 1;
            }
            // A hyphen stays on the line and a blank does not: with a blank at index 3, the run
            // ends at 2 and the next line begins at 4.
            run.last = hyphen.index >= 0 ? at.index : at.index - 1;
            pen = at.pen;
            i = at.index + 1;
          } else if (firstOfLine) {
            ++i;  // a first character that does not fit stays on its line
            ++glyphs;
            run.last = charIndex;
          } else {
            pen = penBefore;
            carry = carryBefore;
            run.last = charIndex - 1;
            i = charIndex;
          }
          lineEnded = true;
          break;
        }
        ++glyphs;
        ++i;
        run.last = i - 1;
      }
      run.endX = RoundHalfAway(pen / 4);
      if (glyphs > 0 && run.last >= run.first) {
        // Goes by the run's own level, because the tag that closed the run may have changed
        // mState.fontIndex already. A run without a glyph keeps size 0, so a line of tags alone
        // gets no height from its font.
        run.size = mState.fonts[std::min(run.fontIndex, TTextFormatState::kDepth - 1)].size;
        run.baseline = static_cast<int>(run.scale * (run.font->GetAscent() + run.font->GetMargin(true)));
      }
      line.height = std::max(line.height, run.size);
      line.baseline = std::max(line.baseline, run.baseline);
      // By the run's own track, not the track where it ends: a wide outline
      // closed by its tag would otherwise reach outside its line.
      if (run.track == 1) line.widestOutline = std::max(line.widestOutline, run.outlineSize);
      // Breaks seen in this run get the index it is about to have in line.runs, so this must come
      // before push_back.
      if (blank.index >= run.first && blank.run < 0) blank.run = static_cast<int>(line.runs.size());
      if (hyphen.index >= run.first && hyphen.run < 0) hyphen.run = static_cast<int>(line.runs.size());
      line.runs.push_back(run);
    }

    line.height += static_cast<int>(2 * line.widestOutline) + pad;
    const float width = pen / 4;
    int align = lineAlign;
    if (align < 0) align = (mFlags & kTextCenter) ? 1 : ((mFlags & kTextRight) ? 2 : 0);
    if (align == 1) {
      // Anchor and shift stay apart because GetTextRect scales only the shift. In a box of 200, a
      // width of 80 gives 100 and -40, so the line begins near 60 and keeps its centre at other
      // scales.
      line.x = mWidth / 2;
      line.xShift = -width / 2;
    } else if (align == 2) {
      line.x = mWidth - 1;
      line.xShift = -width;
    } else {
      line.x = 0;
      line.xShift = 0;
    }
    // The first run's startX was rounded before firstShift went into the pen, so the line's shift
    // has to carry it.
    line.xShift += 0.5f + firstShift / 4;
    mLeftmost = std::min(mLeftmost, line.x);
    mTotalHeight += line.height;
    mLines.push_back(line);
  }

  if (mFlags & kTextMiddle) {
    // Anchor and offset are split as for the lines: a height of 100 and a total of 60 give 50 and
    // -30, so the text begins at 20. A text taller than the box begins above it.
    mBlockTop = mHeight / 2;
    mVerticalOffset = -mTotalHeight / 2.0f;
  } else if (mFlags & kTextBottom) {
    mBlockTop = mHeight;
    mVerticalOffset = static_cast<float>(-mTotalHeight);
  } else {
    mBlockTop = 0;
    mVerticalOffset = 0;
  }
  if (mLeftmost == INT_MAX) mLeftmost = 0;
}

}  // namespace LS50
