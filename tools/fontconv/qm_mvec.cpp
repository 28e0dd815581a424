// Converts the glyph outlines of a TrueType font into the engine's ".mvec"
// vector-font format, or into a C++ source that compiles such an image into
// the program (the built-in font).
//
//   qm_mvec FONT.ttf OUT.mvec
//   qm_mvec --cpp FONT.ttf OUT.cpp
//
// Units: 1/128 pixel at scale 1, y downwards, baseline at 0. The em is drawn
// kEmPixels tall, so every extent of the fonts we convert fits 16 bits.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "ui/character_ranges.h"

namespace {

const double kEmPixels = 176.0;

// One converted character: its box and advance in the output units, with top above bottom and so
// numerically smaller, plus the drawing program as opcodes followed by 16-bit coordinates.
struct TGlyph {
  uint32_t code;
  int16_t left, right, top, bottom, advance;
  std::vector<uint8_t> program;
};

// State handed to the FreeType outline callbacks through their user pointer. A new one is made for
// each glyph, so filled starts false every time.
struct TOutlineWriter {
  std::vector<uint8_t>* out;
  double scale;
  bool filled = false;
};

// Rounds to the nearest integer and saturates instead of wrapping: 40000 becomes 32767.
int16_t Clamp16(double v) {
  long r = std::lround(v);
  if (r > 32767) r = 32767;
  if (r < -32768) r = -32768;
  return static_cast<int16_t>(r);
}

// Low byte first, whatever the host's byte order: -2 is stored as FE FF.
void Put16(std::vector<uint8_t>& out, int16_t v) {
  out.push_back(static_cast<uint8_t>(v & 0xff));
  out.push_back(static_cast<uint8_t>((static_cast<uint16_t>(v) >> 8) & 0xff));
}

// FreeType's y axis points up and the output's points down, hence the minus. At scale 11 the point
// (100, 700) is stored as (1100, -7700).
void PutPoint(TOutlineWriter* w, const FT_Vector* p) {
  Put16(*w->out, Clamp16(p->x * w->scale));
  Put16(*w->out, Clamp16(-p->y * w->scale));
}

// Starts a contour with opcode 4 and its point. The colour opcode follows only the first move of a
// glyph; later contours add just the move. Returning 0 lets FreeType carry on with the outline.
int MoveTo(const FT_Vector* to, void* user) {
  TOutlineWriter* w = static_cast<TOutlineWriter*>(user);
  w->out->push_back(4);
  PutPoint(w, to);
  if (!w->filled) {
    // Every contour paints in colour 1, the ink.
    w->out->push_back(2);
    w->out->push_back(1);
    w->filled = true;
  }
  return 0;
}

int LineTo(const FT_Vector* to, void* user) {
  TOutlineWriter* w = static_cast<TOutlineWriter*>(user);
  w->out->push_back(5);
  PutPoint(w, to);
  return 0;
}

// Opcode 6 takes the control point first and then the end point, nine bytes in all.
int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user) {
  TOutlineWriter* w = static_cast<TOutlineWriter*>(user);
  w->out->push_back(6);
  PutPoint(w, control);
  PutPoint(w, to);
  return 0;
}

// TrueType outlines hold no cubics; one from another format becomes a line.
int CubicTo(const FT_Vector*, const FT_Vector*, const FT_Vector* to, void* user) { return LineTo(to, user); }

// Accepts 208 codes: 95 of ASCII, 96 of Latin-1 and 17 punctuation marks, skipping the control
// codes 127 to 159. The highest is 0x2122, where the loop in Convert also stops, so a higher code
// added here needs that bound raised too.
bool WantedCode(uint32_t c) {
  if (c >= 32 && c <= 126) return true;
  if (c >= 160 && c <= 255) return true;
  static const uint32_t kPunctuation[] = {0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
                                          0x2020, 0x2021, 0x2022, 0x2026, 0x2030, 0x2039, 0x203A, 0x20AC,
                                          0x2122};
  for (uint32_t p : kPunctuation)
    if (p == c) return true;
  return false;
}

// Counts of characters by range, told once per range.
class TRangeCounts {
 public:
  void Add(uint32_t code) {
    const LS50::TCharacterRange range = LS50::CharacterRangeOf(code);
    // Entries are keyed by the range's first code, so codes of one range share a count; the first
    // code added supplies the range and the example shown.
    TEntry& entry = mRanges[range.first];
    if (entry.count++ == 0) {
      entry.range = range;
      entry.example = code;
    }
  }
  // One line per range.
  void TellEach(const char* path, const char* what) const {
    for (const auto& item : mRanges) {
      const TEntry& e = item.second;
      std::fprintf(stderr, "qm_mvec: %s: %s %d characters of %s (e.g. U+%04X)\n", path, what, e.count,
                   e.range.Describe().c_str(), unsigned(e.example));
    }
  }
  // One line naming every range.
  void TellAll(const char* path, const char* what) const {
    if (mRanges.empty()) return;
    std::string list;
    int total = 0;
    for (const auto& item : mRanges) {
      list += (list.empty() ? "" : ", ") + item.second.range.Describe() + " " + std::to_string(item.second.count);
      total += item.second.count;
    }
    std::fprintf(stderr, "qm_mvec: %s: %s %d characters: %s\n", path, what, total, list.c_str());
  }

 private:
  struct TEntry {
    LS50::TCharacterRange range{0, 0, nullptr};
    uint32_t example = 0;
    int count = 0;
  };
  std::map<uint32_t, TEntry> mRanges;
};

// Reads the first face of the font, turns each wanted character into a TGlyph, and only then lays
// out the image, since offsets depend on the glyph count and program sizes. On failure it returns
// false before touching image.
bool Convert(const char* path, std::vector<uint8_t>& image) {
  FT_Library lib;
  if (FT_Init_FreeType(&lib)) return false;
  FT_Face face;
  if (FT_New_Face(lib, path, 0, &face)) {
    std::fprintf(stderr, "qm_mvec: cannot open %s: no TrueType font that can be read\n", path);
    FT_Done_FreeType(lib);
    return false;
  }
  // Font units to 1/128 pixel: an em of 2048 units gives 176 * 128 / 2048 = 11. A face that
  // reports no em size is taken as 2048.
  const double scale = kEmPixels * 128.0 / (face->units_per_EM ? face->units_per_EM : 2048);
  std::vector<TGlyph> glyphs;
  TRangeCounts missing, dropped;
  int unreadable = 0, letters = 0;
  FT_UInt index = 0;
  // Walks the font's own character map just to count what will be left out; FreeType signals the
  // end with glyph index 0.
  for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index))
    if (!WantedCode(uint32_t(code))) dropped.Add(uint32_t(code));
  for (uint32_t code = 32; code <= 0x2122; ++code) {
    if (!WantedCode(code)) continue;
    const FT_UInt glyph = FT_Get_Char_Index(face, code);
    if (glyph == 0 && code != 32) {
      missing.Add(code);
      continue;
    }
    // Unscaled loading keeps coordinates in font units, so scale is applied exactly once.
    if (FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING)) {
      ++unreadable;
      continue;
    }
    FT_GlyphSlot slot = face->glyph;
    TGlyph g;
    g.code = code;
    g.advance = Clamp16(slot->advance.x * scale);
    // A glyph with nothing to draw, such as a usual space, keeps its advance and gets a program
    // holding only the end opcode 8.
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) {
      g.left = g.right = g.top = g.bottom = 0;
      g.program.push_back(8);
    } else {
      FT_BBox box;
      // The control box also encloses off-curve points, so it can be larger than the visible shape
      // but never cuts it.
      FT_Outline_Get_CBox(&slot->outline, &box);
      g.left = Clamp16(box.xMin * scale);
      g.right = Clamp16(box.xMax * scale);
      // Negating y swaps the extremes: at scale 11, yMax 1400 and yMin -400 give top -15400 and
      // bottom 4400.
      g.top = Clamp16(-box.yMax * scale);
      g.bottom = Clamp16(-box.yMin * scale);
      TOutlineWriter writer{&g.program, scale};
      FT_Outline_Funcs funcs = {MoveTo, LineTo, ConicTo, CubicTo, 0, 0};
      if (FT_Outline_Decompose(&slot->outline, &funcs, &writer)) {
        ++unreadable;
        continue;
      }
      g.program.push_back(8);
      if ((code >= 'A' && code <= 'Z') || (code >= 'a' && code <= 'z')) ++letters;
    }
    // Codes are visited in ascending order, so the glyph table comes out sorted by code.
    glyphs.push_back(g);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(lib);
  missing.TellEach(path, "the font lacks");
  dropped.TellAll(path, "left out (the engine's fonts keep Latin-1 and common punctuation)");
  // A damaged file can still open: glyphs that cannot be read, or no
  // outline for the Latin letters, make a font that draws nothing.
  if (unreadable > 0 || letters == 0) {
    std::fprintf(stderr, "qm_mvec: %s is damaged: %d glyphs cannot be read, %d Latin letters have an outline\n", path,
                 unreadable, letters);
    return false;
  }

  const uint32_t count = static_cast<uint32_t>(glyphs.size());
  // The header is 12 bytes: four of signature, a 16-bit glyph count, and zeros for the rest.
  image.assign({'M', 'V', 'C', '4'});
  image.push_back(count & 0xff);
  image.push_back((count >> 8) & 0xff);
  image.resize(12, 0);
  // Each table record is 18 bytes: code 4, five metrics of 2, offset 4. Offsets count from the
  // start of the image, so with two glyphs the first program lies at 12 + 36 = 48.
  uint32_t offset = 12 + 18 * count;
  for (const TGlyph& g : glyphs) {
    for (int i = 0; i < 4; ++i) image.push_back((g.code >> (8 * i)) & 0xff);
    Put16(image, g.left);
    Put16(image, g.right);
    Put16(image, g.top);
    Put16(image, g.bottom);
    Put16(image, g.advance);
    for (int i = 0; i < 4; ++i) image.push_back((offset >> (8 * i)) & 0xff);
    offset += static_cast<uint32_t>(g.program.size());
  }
  // Programs must follow in the same order as the records, because the offsets were summed in that
  // order.
  for (const TGlyph& g : glyphs) image.insert(image.end(), g.program.begin(), g.program.end());
  return true;
}

bool WriteFile(const char* path, const void* data, size_t size) {
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  bool ok = std::fwrite(data, 1, size, f) == size;
  // The close comes first in the test so that the file is closed even after a short write.
  return std::fclose(f) == 0 && ok;
}

bool WriteSource(const char* path, const std::vector<uint8_t>& image) {
  std::string text =
      "// Generated by qm_mvec at build time: the font compiled into the program.\n"
      "#include <cstddef>\n\nnamespace LS50 {\n\nextern const unsigned char kBuiltinFontImage[] = {\n";
  // The longest entry, "255,", needs five bytes with its terminator.
  char buffer[8];
  for (size_t i = 0; i < image.size(); ++i) {
    std::snprintf(buffer, sizeof(buffer), "%u,", image[i]);
    text += buffer;
    if (i % 24 == 23) text += "\n";
  }
  // The extern matters because a const at namespace scope is otherwise local to its own source in
  // C++, and other sources could not link to it.
  text += "};\nextern const size_t kBuiltinFontSize = sizeof(kBuiltinFontImage);\n\n}  // namespace LS50\n";
  return WriteFile(path, text.data(), text.size());
}

}  // namespace

int main(int argc, char** argv) {
  // The option counts only with exactly four arguments; with three, both are taken as paths.
  bool source = argc == 4 && std::strcmp(argv[1], "--cpp") == 0;
  if (argc != 3 && !source) {
    std::fprintf(stderr, "usage: qm_mvec [--cpp] FONT.ttf OUT\n");
    return 2;
  }
  const char* in = argv[source ? 2 : 1];
  const char* out = argv[source ? 3 : 2];
  std::vector<uint8_t> image;
  if (!Convert(in, image)) return 1;
  bool ok = source ? WriteSource(out, image) : WriteFile(out, image.data(), image.size());
  if (!ok) {
    std::fprintf(stderr, "qm_mvec: cannot write %s\n", out);
    return 1;
  }
  return 0;
}
