// Hand-made ".mvec" images for the text tests.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace LS50 {
namespace test {

struct TTestGlyph {
  uint32_t code;
  int16_t left, right, top, bottom, advance;  // 1/128 pixel
  std::vector<uint8_t> program;
};

inline void Put16(std::vector<uint8_t>& out, int v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((v >> 8) & 0xff));
}

// A filled rectangle from (x0, y0) to (x1, y1) in whole pixels, colour 1.
inline std::vector<uint8_t> RectProgram(int x0, int y0, int x1, int y1) {
  std::vector<uint8_t> p;
  auto point = [&](int op, int x, int y) {
    p.push_back(static_cast<uint8_t>(op));
    Put16(p, x * 128);
    Put16(p, y * 128);
  };
  point(4, x0, y0);
  p.push_back(2);
  p.push_back(1);
  point(5, x1, y0);
  point(5, x1, y1);
  point(5, x0, y1);
  point(5, x0, y0);
  p.push_back(8);
  return p;
}

// A glyph whose ink is the box (x0, y0)-(x1, y1) in pixels.
inline TTestGlyph BoxGlyph(uint32_t code, int x0, int y0, int x1, int y1, int advance) {
  return TTestGlyph{code,
                    static_cast<int16_t>(x0 * 128),
                    static_cast<int16_t>(x1 * 128),
                    static_cast<int16_t>(y0 * 128),
                    static_cast<int16_t>(y1 * 128),
                    static_cast<int16_t>(advance * 128),
                    RectProgram(x0, y0, x1, y1)};
}

inline TTestGlyph Blank(uint32_t code, int advance) {
  return TTestGlyph{code, 0, 0, 0, 0, static_cast<int16_t>(advance * 128), {8}};
}

// The file image; glyphs must be sorted by code. Caller owns (new[]).
inline uint8_t* MakeFontImage(const std::vector<TTestGlyph>& glyphs, size_t* size) {
  std::vector<uint8_t> image = {'M', 'V', 'C', '4'};
  Put16(image, static_cast<int>(glyphs.size()));
  image.resize(12, 0);
  uint32_t offset = static_cast<uint32_t>(12 + 18 * glyphs.size());
  for (const TTestGlyph& g : glyphs) {
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(g.code >> (8 * i)));
    Put16(image, g.left);
    Put16(image, g.right);
    Put16(image, g.top);
    Put16(image, g.bottom);
    Put16(image, g.advance);
    for (int i = 0; i < 4; ++i) image.push_back(static_cast<uint8_t>(offset >> (8 * i)));
    offset += static_cast<uint32_t>(g.program.size());
  }
  for (const TTestGlyph& g : glyphs) image.insert(image.end(), g.program.begin(), g.program.end());
  uint8_t* data = new uint8_t[image.size()];
  std::memcpy(data, image.data(), image.size());
  *size = image.size();
  return data;
}

}  // namespace test
}  // namespace LS50
