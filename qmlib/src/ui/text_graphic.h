#pragma once
// A block of text with inline mark-up laid out in a box and drawn with
// vector fonts through the glyph rasteriser. Every effective change of text,
// box, flags or default format lays the whole text out again at once;
// drawing only reads the layout. Mark-up: br, /p, a, /a, b, i, u, cursor,
// center, left, right (and their closings), font, /font, outline, /outline,
// tab; a backslash makes the next character literal.
//
// Fonts come from a cache that keeps every font for the program's life
// (see GetFont). Main thread only.

#include <algorithm>
#include <cstdint>
#include <map>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/colour.h"
#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/render_types.h"

class TMvecFont;

namespace LS50 {

class TTexture;

typedef std::map<str, TMvecFont*> TFontCache;

// Layout flags.
enum : int {
  kTextCenter = 1,
  kTextRight = 2,
  kTextMiddle = 4,
  kTextBottom = 8,
  kTextNoWrap = 16,
};

// One format level of the mark-up.
struct TFontSpec {
  str name;
  int size = 16;
  TColor color;
};

// The mark-up state while laying out.
struct TTextFormatState {
  enum { kDepth = 32 };
  TFontSpec fonts[kDepth];
  int fontIndex = 0;
  bool bold = false, italic = false, underline = false;
  int align[kDepth];
  int alignIndex = 0;
  str link;
  TColor hoverColor;
  float outlineSize = 0;
  TColor outlineColor;
  int track = 0;  // 0 narrow, 1 wide

  TTextFormatState() { Reset(); }
  void Reset();
  const TFontSpec& Font() const { return fonts[std::min(fontIndex, kDepth - 1)]; }
  int Align() const { return align[std::min(alignIndex, kDepth - 1)]; }
};

struct TTextRun {
  TMvecFont* font = nullptr;
  float scale = 0;   // quarter pixels per font pixel
  int size = 0;      // pixels; 0 when the run holds no character
  int baseline = 0;  // quarter pixels
  TMvecFont* ownFont = nullptr;  // the level's font when set in the fallback
  TColor color;
  bool bold = false, italic = false, underline = false, caret = false;
  int first = 0, last = -2;
  int startX = 0, endX = 0;
  str link;
  TColor hoverColor;
  float outlineSize = 0;
  TColor outlineColor;
  int track = 0;
  int tab = 0;  // quarter pixels; 0 none
  int fontIndex = 0;
};

struct TTextLine {
  int height = 0;
  float widestOutline = 0;
  int baseline = 0;  // quarter pixels
  int x = 0;
  float xShift = 0;
  std::vector<TTextRun> runs;
};

// Everything a draw to the screen reads besides the layout, which its count
// of layouts names: two draws of one text with equal keys send the same
// spans.
struct TTextDrawKey {
  uint64_t layout = 0;
  uint64_t palette = 0;  // the rasteriser's palette epoch
  float x = 0, y = 0, maxHeight = 0, scale = 0, alpha = 0;
  float cosine = 1, sine = 0, firstLine = 0;
  int centreX = 0, centreY = 0, lineSpacing = 0;
  bool scaleWithDraw = true;
  str hoverLink;
  bool operator==(const TTextDrawKey& o) const;
};

// The spans of a text's last draw to the screen, sent again as one stamped
// list while the key stays the same, instead of looking up every glyph. A
// draw is recorded once its key comes twice running (text that changes in
// every frame is never copied); a new key drops the recording, and a new
// recording gets a new identity.
class TTextReplay {
 public:
  // True when the draw of key was sent from the recording.
  bool Replay(const TTextDrawKey& key);
  // Around a draw that was not replayed.
  void BeginDraw(const TTextDrawKey& key);
  void EndDraw();
  // The identity of the recording being replayed; 0: none.
  uint64_t GetIdentity() const { return mValid ? mIdentity : 0; }

 private:
  void Drop();

  TTextDrawKey mKey;  // of the last draw
  uint32_t mKeyFrame = 0;  // the frame that drew it
  bool mHaveKey = false, mRecording = false, mValid = false;
  bool mBegun = false;  // the recorded draw set a pen
  std::vector<TScreenVert> mVertices;
  uint64_t mIdentity = 0;
};

class TTextGraphic {
 public:
  TTextGraphic();
  virtual ~TTextGraphic();
  TTextGraphic(const TTextGraphic&) = delete;
  TTextGraphic& operator=(const TTextGraphic&) = delete;

  static TTextGraphic* Create(const str& text, int width, int height, int flags, const str& font, int size,
                              const TColor& color);
  void Init(const str& text, int width, int height, int flags, const str& font, int size, const TColor& color);

  void SetText(const str& text);
  const str& GetText() const { return mText; }
  void SetFlags(int flags);
  int GetFlags() const { return mFlags; }
  void SetSize(int width, int height);
  void SetFont(const str& name);
  const str& GetFontName() const { return mFontName; }
  void SetFontSize(int size);
  void SetColor(const TColor& color);
  const TColor& GetColor() const { return mColor; }
  void SetRotation(float degrees, int centreX, int centreY);
  void SetLineSpacing(int spacing) { mLineSpacing = spacing; }
  void SetAccumulateAlpha(bool on) { mAccumulate = on; }
  void SetFirstVisibleLine(float line) { mFirstLine = line; }
  float GetFirstVisibleLine() const { return mFirstLine; }
  void SetScaleWithDraw(bool on) { mScaleWithDraw = on; }

  int GetLineCount() const { return static_cast<int>(mLines.size()); }
  const TTextLine& GetLine(int index) const { return mLines[index]; }
  int GetTotalHeight() const { return mTotalHeight; }
  int GetBlockTop() const { return mBlockTop; }
  float GetVerticalOffset() const { return mVerticalOffset; }
  float GetScrollToEnd(float scale) const;
  TRect GetTextRect(float scale) const;

  str GetLinkAt(TPoint point) const;
  // Null point: no link hovered. True when the hovered link changed.
  bool UpdateHoverLink(const TPoint* point);
  const str& GetHoverLink() const { return mHoverLink; }

  virtual void Draw(TVec2 position, float maxHeight, float scale, float alpha,
                    const boost::shared_ptr<TTexture>& target);

  bool HasGlyph(uint32_t code, bool fallback);
  const TTextReplay& GetReplay() const { return mReplay; }

  // The process's font cache, emptied by the platform data at shutdown.
  static TFontCache& GetSharedFontCache();
  static TMvecFont* GetFont(TFontCache& cache, const str& name);
  static TMvecFont* GetFont(const str& name) { return GetFont(GetSharedFontCache(), name); }
  static void ClearFontCache(TFontCache& cache);

 private:
  void Layout();
  TTextDrawKey MakeDrawKey(TVec2 position, float maxHeight, float scale, float alpha) const;
  void DrawLines(TVec2 position, float maxHeight, float scale, float alpha, const boost::shared_ptr<TTexture>& target);
  void DrawRun(const TTextLine& line, const TTextRun& run, float y, float scale, float alpha, bool outlinePass,
               TVec2 position, const boost::shared_ptr<TTexture>& target, bool& italic, float& pen, bool lastRun);

  str mText;
  std::vector<uint32_t> mChars;  // the text's code points, read by drawing
  TTextFormatState mState;
  int mLeftmost = 0, mBlockTop = 0, mTotalHeight = 0, mWidth = 0, mHeight = 0;
  float mCos = 1, mSin = 0;
  int mCentreX = 0, mCentreY = 0;
  bool mAccumulate = false;
  int mLineSpacing = 0;
  std::vector<TTextLine> mLines;
  str mFontName = "__DEFAULT";
  int mFontSize = 16;
  TColor mColor;
  float mFirstLine = 0;
  float mVerticalOffset = 0;
  str mHoverLink;
  int mFlags = 0;
  bool mScaleWithDraw = true;
  uint64_t mLayouts = 0;  // layouts made so far
  TTextReplay mReplay;
};

}  // namespace LS50
