/*
 * Turns UTF-8 text into code points and picks the tags out of them. DecodeText makes the array
 * that ReadTextTag indexes; ReadTextTag normalises what stands between '<' and '>' into one string
 * and finds its kind. Attribute values are not parsed at that point: Attribute and ColorAttribute
 * search the stored string each time they are asked.
 */
#include "ui/text_markup.h"

#include <cstring>

namespace LS50 {

namespace {

// Tried in this order; the first name the tag starts with wins.
const struct {
  // A name that begins with another must stand before it: with "b" ahead of "br", a "br" tag would
  // be read as kTagB.
  const char* name;
  ETextTag kind;
} kTagNames[] = {
    {"br", kTagBr},         {"/p", kTagEndP},         {"a", kTagA},           {"/a", kTagEndA},
    {"b", kTagB},           {"/b", kTagEndB},         {"i", kTagI},           {"/i", kTagEndI},
    {"u", kTagU},           {"/u", kTagEndU},         {"cursor", kTagCursor}, {"center", kTagCenter},
    {"left", kTagLeft},     {"right", kTagRight},     {"/center", kTagEndCenter}, {"/left", kTagEndLeft},
    {"/right", kTagEndRight}, {"font", kTagFont},     {"/font", kTagEndFont}, {"outline", kTagOutline},
    {"/outline", kTagEndOutline}, {"tab", kTagTab},
};

int HexDigit(uint32_t c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

}  // namespace

void DecodeText(const str& text, std::vector<uint32_t>* chars) {
  chars->clear();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text.c_str());
  while (*p) {
    uint32_t c = *p++;
    int more = 0;
    // The lead byte gives the number of bytes to follow and keeps only its payload bits: E2 82 AC
    // starts as 2 with two more, becomes 0x82, then 0x20AC.
    if (c >= 0xF0) {
      c &= 0x07;
      more = 3;
    } else if (c >= 0xE0) {
      c &= 0x0F;
      more = 2;
    } else if (c >= 0xC0) {
      c &= 0x1F;
      more = 1;
    }
    // Stops at the first byte that is no continuation byte, the closing zero included, so a
    // sequence cut short cannot run past the end of the string.
    for (; more > 0 && (*p & 0xC0) == 0x80; --more) c = c << 6 | (*p++ & 0x3F);
    chars->push_back(c);
  }
}

bool ReadTextTag(const std::vector<uint32_t>& chars, int at, TTextTag* tag, int* end) {
  const int n = static_cast<int>(chars.size());
  str text;
  uint32_t quote = 0;
  bool afterEquals = false;
  int read = 0;
  int i = at + 1;
  for (; i < n && chars[i] != '>'; ++i) {
    if (++read > 128) continue;  // the rest is skipped up to '>'
    uint32_t c = chars[i];
    if (quote) {
      // Kept as written, blanks and all: a face is a file name, and Linux
      // file names are case-sensitive.
      if (c == quote) quote = 0;
      text.AppendChar(c);
      continue;
    }
    if (c == '"' || c == '\'') {
      quote = c;
      text.AppendChar(c);
      continue;
    }
    // Blanks go, so name and attributes run together: <FONT Color="FF0000"> is kept as
    // fontcolor="FF0000". A blank also ends an unquoted value, and lower-casing resumes.
    if (c == ' ' || c == '\t') {
      afterEquals = false;
      continue;
    }
    if (c == '=') afterEquals = true;
    if (!afterEquals && c >= 'A' && c <= 'Z') c += 'a' - 'A';
    text.AppendChar(c);
  }
  // On failure neither tag nor end has been written.
  if (i >= n) return false;
  *end = i;
  tag->text = text;
  tag->kind = kTagNone;
  for (const auto& entry : kTagNames) {
    // Only the start is compared, because the attributes follow the name without a gap.
    if (std::strncmp(text.c_str(), entry.name, std::strlen(entry.name)) == 0) {
      tag->kind = entry.kind;
      break;
    }
  }
  return true;
}

bool TTextTag::Attribute(const char* name, str* value) const {
  const char* t = text.c_str();
  const char* found = std::strstr(t, name);
  if (!found) return false;
  const char* after = found + std::strlen(name);
  const char* open = std::strchr(after, '"');
  if (!open) open = std::strchr(after, '\'');
  if (!open) return false;
  // The closing mark must be of the same kind as the opening one, so the other kind may appear
  // inside the value.
  const char* close = std::strchr(open + 1, *open);
  if (!close) return false;
  *value = str(open + 1, static_cast<int>(close - open - 1));
  return true;
}

bool TTextTag::ColorAttribute(const char* name, bool allowAlpha, TColor* color) const {
  str value;
  if (!Attribute(name, &value)) return false;
  const char* v = value.c_str();
  if (*v == '#') ++v;
  const size_t len = std::strlen(v);
  if (len != 6 && !(allowAlpha && len == 8)) return false;
  // Six digits fill three entries and leave alpha at 255; the colour is written only after each
  // digit has proved valid.
  int bytes[4] = {0, 0, 0, 255};
  for (size_t k = 0; k < len / 2; ++k) {
    int hi = HexDigit(static_cast<unsigned char>(v[2 * k])), lo = HexDigit(static_cast<unsigned char>(v[2 * k + 1]));
    if (hi < 0 || lo < 0) return false;
    bytes[k] = hi * 16 + lo;
  }
  color->FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
  return true;
}

}  // namespace LS50
