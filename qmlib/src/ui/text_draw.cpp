// Drawing a laid-out text graphic through the glyph rasteriser: per line an
// outline pass under an ink pass.
#include <cmath>

#include "render/renderer.h"
#include "ui/mini_vec_draw.h"
#include "ui/mvec_font.h"
#include "ui/text_graphic.h"

namespace LS50 {

namespace {

int RoundHalfAway(float v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Floats are compared exactly, so the smallest move counts as a change. A new input that alters
// the drawn vertices has to be added here and in MakeDrawKey, or Replay would show stale text.
bool TTextDrawKey::operator==(const TTextDrawKey& o) const {
  return layout == o.layout && palette == o.palette && x == o.x && y == o.y && maxHeight == o.maxHeight &&
         scale == o.scale && alpha == o.alpha && cosine == o.cosine && sine == o.sine && firstLine == o.firstLine &&
         centreX == o.centreX && centreY == o.centreY && lineSpacing == o.lineSpacing &&
         scaleWithDraw == o.scaleWithDraw && hoverLink == o.hoverLink;
}

bool TTextReplay::Replay(const TTextDrawKey& key) {
  if (!mValid || !(key == mKey)) return false;
  // A recording in which no drawing was begun still counts as a hit; there is simply nothing to
  // send.
  if (mBegun)
    TQmMiniVecDraw::GetInstance()->DrawRecorded(mVertices.data(), static_cast<int>(mVertices.size()), mIdentity);
  return true;
}

// Text that changes on each draw never pays for recording. A key first seen in frame 5 is drawn
// plainly, also in further passes of frame 5; frame 6 records it, and draws after that are
// replayed.
void TTextReplay::BeginDraw(const TTextDrawKey& key) {
  Drop();
  // Kept once a frame after the one that changed it draws it alike: every
  // pass of a frame then sends it the same way (batched with its
  // neighbours, or alone with its stamp), so a frame drawn by parts draws
  // what its recording pass saw.
  const TRenderer* renderer = TRenderer::GetExisting();
  const uint32_t frame = renderer ? renderer->GetFrameNumber() : 0;
  // Must be worked out before the lines below overwrite the old key and frame. Frame 0 waives the
  // wait for a later frame.
  mRecording = mHaveKey && key == mKey && (frame == 0 || frame != mKeyFrame);
  mKey = key;
  mKeyFrame = frame;
  mHaveKey = true;
  if (mRecording) TQmMiniVecDraw::GetInstance()->StartRecording(&mVertices);
}

// Has to follow each BeginDraw, since the shared rasteriser holds a pointer to mVertices while
// recording.
void TTextReplay::EndDraw() {
  if (!mRecording) return;
  mRecording = false;
  const uint64_t identity = TQmMiniVecDraw::NewIdentity();
  if (TQmMiniVecDraw::GetInstance()->StopRecording(identity, &mBegun)) {
    mValid = true;
    mIdentity = identity;
    mVertices.shrink_to_fit();  // kept while the text stays: no room to grow
  } else {
    Drop();
  }
}

void TTextReplay::Drop() {
  mValid = false;
  // The swap gives the memory back, which clear() would not. The key stays, so a later draw alike
  // can record again.
  std::vector<TScreenVert>().swap(mVertices);
}

TTextDrawKey TTextGraphic::MakeDrawKey(TVec2 position, float maxHeight, float scale, float alpha) const {
  TTextDrawKey key;
  // The lines and characters themselves are not compared; this value speaks for them.
  key.layout = mLayouts;
  key.palette = TQmMiniVecDraw::GetPaletteEpoch();
  key.x = position.x;
  key.y = position.y;
  key.maxHeight = maxHeight;
  key.scale = scale;
  key.alpha = alpha;
  key.cosine = mCos;
  key.sine = mSin;
  key.firstLine = mFirstLine;
  key.centreX = mCentreX;
  key.centreY = mCentreY;
  key.lineSpacing = mLineSpacing;
  key.scaleWithDraw = mScaleWithDraw;
  key.hoverLink = mHoverLink;
  return key;
}

void TTextGraphic::Draw(TVec2 position, float maxHeight, float scale, float alpha,
                        const boost::shared_ptr<TTexture>& target) {
  if (scale < 0) return;
  // Drawing into a texture takes neither the viewport offset nor the replay.
  if (target) {
    DrawLines(position, maxHeight, scale, alpha, target);
    return;
  }
  if (TRenderer* r = TRenderer::GetExisting()) {
    TRect viewport = r->GetViewport();
    // Added before the key is made, so a moved viewport makes the recording miss.
    position.x += viewport.left;
    position.y += viewport.top;
  }
  const TTextDrawKey key = MakeDrawKey(position, maxHeight, scale, alpha);
  if (mReplay.Replay(key)) return;
  mReplay.BeginDraw(key);
  DrawLines(position, maxHeight, scale, alpha, target);
  mReplay.EndDraw();
}

void TTextGraphic::DrawLines(TVec2 position, float maxHeight, float scale, float alpha,
                             const boost::shared_ptr<TTexture>& target) {
  TQmMiniVecDraw* vd = TQmMiniVecDraw::GetInstance();
  vd->mAccumulate = mAccumulate;
  vd->mCos = mCos;
  vd->mSin = mSin;
  // y is in units that are multiplied by scale later. With mScaleWithDraw the block top is divided
  // first to cancel that: 30 at scale 2 becomes 15 and ends at 30 again.
  float y = mScaleWithDraw ? mBlockTop / scale + mVerticalOffset : mBlockTop + scale * mVerticalOffset;
  int first = std::max(0, static_cast<int>(mFirstLine));
  y -= (mFirstLine - static_cast<int>(mFirstLine)) * mFontSize * scale;
  for (int li = first; li < GetLineCount(); ++li) {
    const TTextLine& line = mLines[li];
    const float extent = mScaleWithDraw ? static_cast<float>(mFontSize) : static_cast<float>(line.height);
    // A line whose bottom passes the limit is left out whole, and the loop ends there. Lines
    // wholly above the top are not drawn but still move y on.
    if ((extent + y) * scale > maxHeight) break;
    if ((extent + y) * scale >= 0) {
      // The outlines of the whole line go down first, so no run's outline covers its neighbour's
      // ink. Pen and slant restart in each pass to reach the same positions.
      for (int pass = 0; pass < 2; ++pass) {
        bool italic = false;
        float pen = 0;
        for (size_t k = 0; k < line.runs.size(); ++k) {
          const bool lastRun = k + 1 == line.runs.size();
          DrawRun(line, line.runs[k], y, scale, alpha, pass == 0, position, target, italic, pen, lastRun);
        }
      }
    }
    y += line.height + mLineSpacing;
  }
  vd->End();
}

void TTextGraphic::DrawRun(const TTextLine& line, const TTextRun& run, float y, float scale, float alpha,
                           bool outlinePass, TVec2 position, const boost::shared_ptr<TTexture>& target, bool& italic,
                           float& pen, bool lastRun) {
  TQmMiniVecDraw* vd = TQmMiniVecDraw::GetInstance();
  // The baseline is held in quarters. Baseline 60 with a widest outline of 2 gives (60 + 8) / 4 =
  // 17 instead of 15.
  const int outlineDrop = run.track == 1 ? static_cast<int>(4 * line.widestOutline) : 0;
  float ox = line.x + scale * line.xShift;
  float oy = ((line.baseline + outlineDrop) / 4.0f + y) * scale;
  // Turns the line's origin about the centre before position is added. With cosine 0 and sine 1, a
  // point 10 to the right of the centre lands 10 below it.
  if (mSin != 0) {
    float dx = ox - mCentreX, dy = oy - mCentreY;
    ox = mCentreX + dx * mCos - dy * mSin;
    oy = mCentreY + dx * mSin + dy * mCos;
  }
  vd->Begin(ox + position.x, oy + position.y, target);
  // The length test keeps runs without a link from matching an empty hover link.
  const TColor& color = (mHoverLink.ByteLength() && mHoverLink == run.link) ? run.hoverColor : run.color;
  const float runScale = run.scale * scale;
  // Bold is made by widening the glyph's edge: size 40 at scale 1 adds 0.5. The outline pass adds
  // the same amount, so the rim is not swallowed by the thicker ink.
  const float boldWidth = run.bold ? run.size * scale * 0.0125f : 0;
  vd->mOutlineWidth[1] = 0;
  if (outlinePass) {
    vd->SetColor(255, run.outlineColor, alpha);
    vd->SetColor(1, color, 0);
    vd->mOutlineWidth[0] = run.outlineSize > 0 ? run.outlineSize + boldWidth : 0;
  } else {
    // Both colours are the ink here, so the edge added for bold is inked too.
    vd->SetColor(1, color, alpha);
    vd->SetColor(255, color, alpha);
    vd->mOutlineWidth[0] = boldWidth;
  }
  // Without an outline nothing is drawn in that pass, but the pen still has to advance for the
  // runs that follow.
  const bool drawGlyphs = !outlinePass || run.outlineSize > 0;
  if (run.italic != italic) {
    // Makes room where the slant changes: a third of the ascent when leaving italic, a third of
    // the descent when entering it.
    pen += runScale / 3 * (italic ? run.font->GetAscent() : run.font->GetDescent());
    italic = run.italic;
  }
  vd->mItalic = run.italic;
  const float runStart = pen;
  const float wide = run.track == 1 ? 4 * run.outlineSize * scale : 0;
  for (int k = run.first; k <= run.last && k < static_cast<int>(mChars.size()); ++k) {
    uint32_t c = mChars[k];
    // A backslash gives way to the character after it; as the last one of a run it is drawn
    // itself.
    if (c == '\\' && k < run.last) c = mChars[++k];
    if (c == 173 && !(lastRun && k == run.last)) continue;  // soft hyphen shows only at a break
    int glyph = run.font->FindGlyph(c);
    // A code the font lacks takes no width at all.
    if (glyph < 0) continue;
    vd->mScaleX = runScale;
    vd->mScaleY = runScale * run.font->GetGlyphFit(glyph);
    pen += wide;
    if (drawGlyphs)
      vd->DrawGlyph(run.font->GetGlyphOutline(glyph), RoundHalfAway(pen * mCos), RoundHalfAway(pen * mSin));
    // The pen keeps its fraction and just the drawn position is rounded, so errors do not add up
    // along a line. The vertical fit does not change the advance.
    pen += run.font->GetGlyphAdvance(glyph) * runScale + wide;
  }
  // A tab is measured from the line's start, not from the pen: 120 at scale 2 puts the next run at
  // 240.
  if (run.tab) pen = run.tab * scale;
  if (outlinePass) return;
  // Takes the bold edge off, so caret and underline keep their exact size.
  vd->mOutlineWidth[0] = 0;
  if (run.caret) {
    // The caret stays 3 wide at any text scale, while its height follows the font.
    vd->mScaleX = 1;
    vd->mScaleY = runScale;
    vd->DrawRect(0, RoundHalfAway(run.font->GetDescent()), 3, RoundHalfAway(-run.font->GetAscent()),
                 RoundHalfAway(pen * mCos), RoundHalfAway(pen * mSin));
  }
  if (run.underline && pen > runStart) {
    vd->mItalic = false;
    // A rectangle one unit wide is stretched to the run's length, including the gap up to a tab.
    // Its depth of 8 to 11 below the baseline does not grow with the text.
    vd->mScaleX = pen - runStart;
    vd->mScaleY = 1;
    vd->DrawRect(0, 8, 1, 11, RoundHalfAway(runStart * mCos), RoundHalfAway(runStart * mSin));
  }
}

}  // namespace LS50
