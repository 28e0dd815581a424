/*
 * Reads a font image once, at construction, and answers glyph queries from it. Numbers are put
 * together byte by byte, so neither alignment nor the machine's byte order matters. Load works in
 * a fixed order: record table, then ascent and descent, then fit factors, which depend on both.
 * Callers turn a code into an index with FindGlyph and hand that index to the getters; outline
 * pointers lead into the image and die with the font.
 */
#include "ui/mvec_font.h"

#include <algorithm>
#include <cstring>

namespace {

const int kHeaderSize = 12;
// Code at 0, left 4, right 6, top 8, bottom 10, advance 12, program offset 14; code and offset
// take four bytes, the others two.
const int kRecordSize = 18;

uint32_t Read32(const uint8_t* p) {
  return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
         static_cast<uint32_t>(p[3]) << 24;
}

// The cast restores the sign: bytes 80 FF give 0xFF80, which is -128, one pixel above the
// baseline.
int16_t Read16(const uint8_t* p) { return static_cast<int16_t>(p[0] | p[1] << 8); }

// Operand bytes after each opcode 1..8.
const int kOperandBytes[9] = {-1, 0, 1, 1, 4, 4, 8, 3, 0};

}  // namespace

TMvecFont::TMvecFont(uint8_t* data, size_t size) : mData(data), mSize(data ? size : 0) { Load(); }

TMvecFont::~TMvecFont() {
  delete[] mData;
  delete[] mCodes;
  delete[] mFits;
  delete[] mValid;
}

TMvecFont* TMvecFont::Copy() const {
  uint8_t* data = mData ? new uint8_t[mSize] : nullptr;
  if (data) std::memcpy(data, mData, mSize);
  return new TMvecFont(data, mSize);
}

void TMvecFont::Load() {
  if (!mData || mSize < kHeaderSize || std::memcmp(mData, "MVC4", 4) != 0) return;
  int count = mData[4] | mData[5] << 8;
  // A count that claims more records than the image holds is cut to those
  // that are there.
  const int declared = count;
  // The size check above keeps the subtraction from wrapping. With 40 bytes after the header, 40 /
  // 18 leaves 2 records, even if 3 were declared.
  count = std::min<int>(count, static_cast<int>((mSize - kHeaderSize) / kRecordSize));
  mIntact = count == declared;
  mCount = count;
  mCodes = new uint32_t[count];
  mFits = new float[count];
  mValid = new bool[count];
  for (int i = 0; i < count; ++i) {
    const uint8_t* record = mData + kHeaderSize + i * kRecordSize;
    mCodes[i] = Read32(record);
    mValid[i] = ProgramFits(Read32(record + 14));
    mIntact = mIntact && mValid[i];
  }

  int w = FindGlyph('W');
  if (w >= 0) {
    mAscent = -RecordField(w, 8) / 128.0f;
  } else {
    // No 'W': the tallest ASCII glyph stands in.
    for (int i = 0; i < count && mCodes[i] < 128; ++i) mAscent = std::max(mAscent, -RecordField(i, 8) / 128.0f);
  }
  // Stopping at the first code of 128 or more relies on the records being sorted.
  for (int i = 0; i < count && mCodes[i] < 128; ++i) {
    if (mCodes[i] == '_') continue;  // its low bar would deepen every line
    mDescent = std::max(mDescent, RecordField(i, 10) / 128.0f);
  }
  const float marginTop = GetMargin(true);
  const float marginBottom = GetMargin(false);
  for (int i = 0; i < count; ++i) {
    // With ascent 12 and top margin 3, a glyph reaching 18 up gives t = 1.2 and a fit of 0.83.
    float v = (RecordField(i, 10) / 128.0f) / (mDescent + marginBottom);
    float t = (-RecordField(i, 8) / 128.0f) / (mAscent + marginTop);
    mFits[i] = (v > 1 || t > 1) ? 1.0f / std::max(v, t) : 1.0f;
  }
}

// Steps from opcode to opcode over the operands; opcode 4 moves on by 5 bytes. Just an end opcode
// inside the image counts as success.
bool TMvecFont::ProgramFits(uint32_t offset) const {
  size_t at = offset;
  while (at < mSize) {
    uint8_t op = mData[at];
    if (op < 1 || op > 8) return false;
    if (op == 8) return true;
    at += 1 + kOperandBytes[op];
  }
  return false;
}

// Does no range check; the index must already be valid.
int16_t TMvecFont::RecordField(int index, int offset) const {
  return Read16(mData + kHeaderSize + index * kRecordSize + offset);
}

int TMvecFont::FindGlyph(uint32_t code) const {
  int low = 0, high = mCount - 1;
  while (low <= high) {
    int mid = (low + high) / 2;
    if (mCodes[mid] == code) return mid;
    if (code < mCodes[mid])
      high = mid - 1;
    else
      low = mid + 1;
  }
  return -1;
}

float TMvecFont::GetGlyphLeft(int index) const {
  return index >= 0 && index < mCount ? RecordField(index, 4) / 128.0f : 0.0f;
}
float TMvecFont::GetGlyphRight(int index) const {
  return index >= 0 && index < mCount ? RecordField(index, 6) / 128.0f : 0.0f;
}
float TMvecFont::GetGlyphTop(int index) const {
  return index >= 0 && index < mCount ? RecordField(index, 8) / 128.0f : 0.0f;
}
float TMvecFont::GetGlyphBottom(int index) const {
  return index >= 0 && index < mCount ? RecordField(index, 10) / 128.0f : 0.0f;
}
float TMvecFont::GetGlyphAdvance(int index) const {
  return index >= 0 && index < mCount ? RecordField(index, 12) / 128.0f : 0.0f;
}
float TMvecFont::GetGlyphFit(int index) const { return index >= 0 && index < mCount ? mFits[index] : 1.0f; }

const uint8_t* TMvecFont::GetGlyphOutline(int index) const {
  if (index < 0 || index >= mCount || !mValid[index]) return nullptr;
  return mData + Read32(mData + kHeaderSize + index * kRecordSize + 14);
}

float TMvecFont::GetMargin(bool top) const {
  // Ascent 12 and descent 4 give margins of 3 and 1, so the line box is 20, and 16 is 0.8 of it.
  return (mAscent + mDescent) * (top ? 0.15f : 0.05f) / GetBodyFraction();
}
