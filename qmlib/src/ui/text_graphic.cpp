/*
 * Holds a text with its box, flags and default format, and answers questions about the finished
 * layout: scroll position, bounds and the link under a point. Init and the setters defined here
 * store their values and then call Layout, so the queries only read mLines and the block position.
 * GetFont finds fonts by name in a map that owns them; ClearFontCache deletes them, so font
 * pointers kept in laid-out runs are good only until then.
 */
#include "ui/text_graphic.h"

#include <climits>
#include <cmath>
#include <cstring>

#include "core/files/file.h"
#include "core/files/file_data.h"
#include "ui/mvec_font.h"

namespace LS50 {

namespace {

const char kFallbackFont[] = "fonts/default.mvec";

TMvecFont* BuiltinFont() {
  uint8_t* copy = new uint8_t[kBuiltinFontSize];
  std::memcpy(copy, kBuiltinFontImage, kBuiltinFontSize);
  return new TMvecFont(copy, kBuiltinFontSize);
}

TMvecFont* ReadFont(TFile* file) {
  FileSeek(file, 0, kSeekEnd);
  const int64_t bytes = FileTell(file);
  FileSeek(file, 0, kSeekStart);
  // A size of INT_MAX or more becomes 0 instead of overflowing the int, and so ends in the null
  // return below.
  const int size = bytes < INT_MAX ? static_cast<int>(bytes) : 0;
  // An empty file would make a font without glyphs that draws nothing; the
  // caller puts the built-in font in its place.
  if (size <= 0) {
    FileClose(file);
    return nullptr;
  }
  uint8_t* data = new uint8_t[size];
  int got = FileRead(file, data, size);
  FileClose(file);
  return new TMvecFont(data, got > 0 ? static_cast<size_t>(got) : 0);
}

}  // namespace

void TTextFormatState::Reset() {
  fontIndex = 0;
  bold = italic = underline = false;
  alignIndex = 0;
  // -1 means that no alignment tag is open, and Layout then goes by the flags. The fonts array is
  // not touched here, so Layout must fill level 0 after each Reset.
  align[0] = -1;
  link = str();
  hoverColor = TColor();
  outlineSize = 0;
  outlineColor = TColor();
  track = 0;
}

TFontCache& TTextGraphic::GetSharedFontCache() {
  // One process-wide cache, not a platform-data field, so text still finds
  // its fonts where no platform data exists (a null platform would crash);
  // the platform data empties it at teardown. The cache owns its fonts:
  // they go with it at exit, whether or not the platform's teardown cleared
  // it first.
  static struct TOwningCache {
    TFontCache fonts;
    ~TOwningCache() { ClearFontCache(fonts); }
  } cache;
  return cache.fonts;
}

// Does not return null: the named file is tried first, then the default file, then the built-in
// image. The result is stored under the name asked for, so a missing file is not opened again on
// the next call.
TMvecFont* TTextGraphic::GetFont(TFontCache& cache, const str& name) {
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  TMvecFont* font = nullptr;
  if (name == str("__DEFAULT")) {
    font = BuiltinFont();
  } else {
    str read = name;
    TFile* file = FileOpenStr(name, kFileRead);
    if (!file) {
      read = kFallbackFont;
      file = FileOpenStr(read, kFileRead);
    }
    if (file) font = ReadFont(file);
    if (font && !font->IsIntact()) {
      // A damaged font would draw nothing or garbage: the default one
      // stands in, and the log names the file once (the cache keeps it).
      Trace(str::Printf("Font %s is damaged or truncated; the default font is used instead.", read.c_str()));
      delete font;
      // ClearFontCache deletes entry by entry, so two names sharing one font would delete it
      // twice; hence the copy. If the damaged file is the default one, null leads to the built-in
      // font instead of a recursion without end.
      font = read == str(kFallbackFont) ? nullptr : GetFont(cache, kFallbackFont)->Copy();
    }
    if (!font) font = BuiltinFont();
  }
  cache[name] = font;
  return font;
}

void TTextGraphic::ClearFontCache(TFontCache& cache) {
  for (auto& entry : cache) delete entry.second;
  cache.clear();
}

TTextGraphic::TTextGraphic() {}

TTextGraphic::~TTextGraphic() {}

TTextGraphic* TTextGraphic::Create(const str& text, int width, int height, int flags, const str& font, int size,
                                   const TColor& color) {
  TTextGraphic* g = new TTextGraphic;
  g->Init(text, width, height, flags, font, size, color);
  return g;
}

void TTextGraphic::Init(const str& text, int width, int height, int flags, const str& font, int size,
                        const TColor& color) {
  mLines.clear();
  mCos = 1;
  mSin = 0;
  mCentreX = mCentreY = 0;
  mAccumulate = false;
  mLineSpacing = 0;
  mFirstLine = 0;
  mScaleWithDraw = true;
  mWidth = width;
  mHeight = height;
  mFlags = flags;
  mFontName = font.ByteLength() ? font : str("__DEFAULT");
  mFontSize = size;
  mColor = color;
  mText = text;
  Layout();
}

void TTextGraphic::SetText(const str& text) {
  // Returning early also keeps the layout count, so a recorded draw whose key holds that count
  // stays usable.
  if (text == mText) return;
  mText = text;
  Layout();
}

void TTextGraphic::SetFlags(int flags) {
  if (flags == mFlags) return;
  mFlags = flags;
  Layout();
}

void TTextGraphic::SetSize(int width, int height) {
  if (width == mWidth && height == mHeight) return;
  mWidth = width;
  mHeight = height;
  Layout();
}

void TTextGraphic::SetFont(const str& name) {
  str font = name.ByteLength() ? name : str("__DEFAULT");
  if (font == mFontName) return;
  mFontName = font;
  Layout();
}

void TTextGraphic::SetFontSize(int size) {
  if (size == mFontSize) return;
  mFontSize = size;
  Layout();
}

void TTextGraphic::SetColor(const TColor& color) {
  if (color == mColor) return;
  mColor = color;
  Layout();
}

void TTextGraphic::SetRotation(float degrees, int centreX, int centreY) {
  float radians = degrees / 360.0f * 2 * 3.14159265358979f;
  float c = std::cos(radians), s = std::sin(radians);
  // A full turn leaves tiny float errors; snapping to exactly 1 and 0 makes 360 degrees compare
  // equal to no rotation.
  if (std::fabs(c - 1) < 0.0001f && std::fabs(s) < 0.0001f) {
    c = 1;
    s = 0;
  }
  if (c == mCos && s == mSin && centreX == mCentreX && centreY == mCentreY) return;
  mCos = c;
  mSin = s;
  mCentreX = centreX;
  mCentreY = centreY;
  Layout();
}

float TTextGraphic::GetScrollToEnd(float scale) const {
  float room = static_cast<float>(mHeight);
  float used = 0;
  for (int i = GetLineCount() - 1; i >= 0; --i) {
    used += (mLines[i].height + mLineSpacing) * scale;
    if (used > room) return static_cast<float>(i + 1);
  }
  return 0;
}

TRect TTextGraphic::GetTextRect(float scale) const {
  float left = 1e30f, right = -1e30f;
  bool any = false;
  for (int i = std::max(0, static_cast<int>(mFirstLine)); i < GetLineCount(); ++i) {
    const TTextLine& line = mLines[i];
    if (line.runs.empty()) continue;
    any = true;
    // line.x is an anchor in the box and stays unscaled, while run positions and xShift grow:
    // anchor 100, xShift -40 and scale 2 put a run with startX 0 at 20.
    left = std::min(left, line.runs.front().startX * scale + line.x + scale * line.xShift);
    right = std::max(right, line.runs.back().endX * scale + line.x + scale * line.xShift);
  }
  TRect r;
  r.left = any ? static_cast<int>(left) : 0;
  r.right = any ? static_cast<int>(right) : 0;
  r.top = mBlockTop + static_cast<int>(scale * mVerticalOffset);
  r.bottom = static_cast<int>(r.top + mTotalHeight * scale);
  return r;
}

// Takes the point in unscaled layout pixels and puts the first visible line at the block's top.
// The spacing above a line counts as part of it, and a run covers startX up to but not including
// endX.
str TTextGraphic::GetLinkAt(TPoint point) const {
  float top = mBlockTop + mVerticalOffset;
  for (int i = std::max(0, static_cast<int>(mFirstLine)); i < GetLineCount(); ++i) {
    const TTextLine& line = mLines[i];
    if (point.y >= top - mLineSpacing && point.y < top + line.height) {
      for (const TTextRun& run : line.runs) {
        float base = line.x + line.xShift;
        if (point.x >= base + run.startX && point.x < base + run.endX) return run.link;
      }
    }
    top += line.height + mLineSpacing;
  }
  return str();
}

bool TTextGraphic::UpdateHoverLink(const TPoint* point) {
  str link = point ? GetLinkAt(*point) : str();
  if (link == mHoverLink) return false;
  mHoverLink = link;
  return true;
}

// With fallback true a glyph in the default font is enough, which matches Layout's switch to that
// font for characters the own font lacks.
bool TTextGraphic::HasGlyph(uint32_t code, bool fallback) {
  TMvecFont* own = GetFont(mFontName);
  if (own && own->FindGlyph(code) >= 0) return true;
  TMvecFont* backup = GetFont("fonts/default.mvec");
  return backup && backup->FindGlyph(code) >= 0 && (fallback || !own);
}

}  // namespace LS50
