#pragma once
// A vector font held in memory: the image of an ".mvec" file (header "MVC4",
// 16-bit glyph count, six reserved bytes, 18-byte glyph records sorted by
// code, outline programs), with the font's ascent and descent and each
// glyph's vertical fit factor worked out at load. Units in the file are
// 1/128 pixel at scale 1, y downwards, baseline at 0. A font never changes
// after loading. Main thread only.

#include <cstddef>
#include <cstdint>

class TMvecFont {
 public:
  // Takes ownership of the image (allocated with new[]); size is its length
  // in bytes, so that a damaged image is never read past its end. A null
  // image gives an empty font.
  TMvecFont(uint8_t* data, size_t size);
  ~TMvecFont();
  TMvecFont(const TMvecFont&) = delete;
  TMvecFont& operator=(const TMvecFont&) = delete;

  int GetGlyphCount() const { return mCount; }
  // False for an image without the magic, cut short, or with a glyph
  // program that runs off its end or holds an unknown step.
  bool IsIntact() const { return mIntact; }
  // A font of its own over a copy of the same image.
  TMvecFont* Copy() const;
  // Index of the glyph with this code, or -1.
  int FindGlyph(uint32_t code) const;
  float GetAscent() const { return mAscent; }
  float GetDescent() const { return mDescent; }
  // Extents in pixels at scale 1; 0 for an index outside the table.
  float GetGlyphLeft(int index) const;
  float GetGlyphRight(int index) const;
  float GetGlyphTop(int index) const;
  float GetGlyphBottom(int index) const;
  float GetGlyphAdvance(int index) const;
  // Vertical squeeze that keeps the glyph inside the line box; 1 outside.
  float GetGlyphFit(int index) const;
  // The glyph's outline program, or null (index outside, or a program that
  // is not whole inside the image).
  const uint8_t* GetGlyphOutline(int index) const;

  // Share of a line taken by ascent plus descent.
  static float GetBodyFraction() { return 0.8f; }
  // The line box's top margin (true) or bottom margin (false).
  float GetMargin(bool top) const;

 private:
  void Load();
  int16_t RecordField(int index, int offset) const;
  bool ProgramFits(uint32_t offset) const;

  uint8_t* mData = nullptr;
  size_t mSize = 0;
  int mCount = 0;
  bool mIntact = false;
  uint32_t* mCodes = nullptr;
  float* mFits = nullptr;
  // Per glyph: whether its outline program lies whole in the image.
  bool* mValid = nullptr;
  float mAscent = 0;
  float mDescent = 0;
};

namespace LS50 {
// The font compiled into the program (generated at build time).
extern const unsigned char kBuiltinFontImage[];
extern const size_t kBuiltinFontSize;
}  // namespace LS50
