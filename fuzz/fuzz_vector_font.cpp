// Vector fonts (".mvec"): read, then every glyph's outline and a layout
// of a text with the font.
#include "ui/mvec_font.h"
#include "ui/text_graphic.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::TMemoryInput input("fuzz", ".mvec", data, size);
  LS50::TFontCache cache;
  TMvecFont* font = LS50::TTextGraphic::GetFont(cache, LS50::str(input.Name().c_str()));
  if (font) {
    qmfuzz::Reached();
    for (int i = 0; i < font->GetGlyphCount() && i < 4096; ++i) font->GetGlyphOutline(i);
    for (int c : {int('A'), int('g'), 0x20, 0xE9, 0x2026}) font->FindGlyph(c);
    font->GetAscent();
  }
  LS50::TTextGraphic::ClearFontCache(cache);
  return 0;
}
