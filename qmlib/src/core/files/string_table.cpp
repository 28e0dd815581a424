/*
 * Reads spreadsheet-style XML rows into a table of label and text, and answers lookups with the
 * percent escapes filled in. Loading runs from the file's text through a row scan that takes the
 * first two data cells of each row and decodes their entities. A lookup finds the raw text, splits
 * off a tail with an unclosed percent sign, fills the rest and, in test mode, masks the result.
 * The start-up load must begin with the main file, because that step empties the table and the
 * later ones merge into it.
 */
#include "core/files/string_table.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <cstdio>
#include <cstring>

#include "core/files/file.h"
#include "core/services/settings_access.h"
#include "core/base/str_format.h"
#include "core/base/utf8.h"
#include "core/files/zxml.h"

namespace LS50 {

namespace {

// -1 until read from the setting; then 0 or 1.
std::atomic<int> gTestMode{-1};

bool TestMode() {
  int mode = gTestMode.load();
  if (mode < 0) {
    int read = GetBoolSetting("stringtest") ? 1 : 0;
    // Stores only while the value is still -1, so a mode set meanwhile by SetTestMode wins; the
    // reload then fetches whichever value stands.
    gTestMode.compare_exchange_strong(mode, read);
    mode = gTestMode.load();
  }
  return mode == 1;
}

// XML character data: the five entities and numeric references, one pass;
// any other "&" stays.
std::string DecodeCell(const char* begin, const char* end) {
  static const struct {
    const char* name;
    char value;
  } kEntities[] = {{"amp;", '&'}, {"lt;", '<'}, {"gt;", '>'}, {"quot;", '"'}, {"apos;", '\''}};
  std::string out;
  for (const char* p = begin; p < end; ++p) {
    if (*p != '&') {
      out += *p;
      continue;
    }
    bool done = false;
    for (const auto& entity : kEntities) {
      size_t n = std::strlen(entity.name);
      if (static_cast<size_t>(end - p - 1) >= n && std::strncmp(p + 1, entity.name, n) == 0) {
        out += entity.value;
        // Leaves p on the entity's ";" and the loop's own step moves past it: for "&lt;" n is 3.
        // Decoded text is not scanned again, so "&amp;lt;" becomes "&lt;".
        p += n;
        done = true;
        break;
      }
    }
    if (!done && p + 2 < end && p[1] == '#') {
      const bool hex = p[2] == 'x';  // XML writes the hexadecimal reference with a small x only
      const char* digits = p + (hex ? 3 : 2);
      const char* q = digits;
      unsigned long code = 0;
      while (q < end && (hex ? std::isxdigit(static_cast<unsigned char>(*q)) : std::isdigit(static_cast<unsigned char>(*q)))) {
        code = code * (hex ? 16 : 10) + static_cast<unsigned long>(std::isdigit(static_cast<unsigned char>(*q)) ? *q - '0' : (std::tolower(static_cast<unsigned char>(*q)) - 'a' + 10));
        // Clamping after each digit also keeps a long run of digits from wrapping round to a valid
        // code.
        if (code > 0x10FFFF) code = 0x110000;  // stays refused by the encoder
        ++q;
      }
      // A reference without digits or without its ";" falls through, and its "&" is copied as
      // plain text.
      if (q > digits && q < end && *q == ';') {
        char bytes[4];
        int n = EncodeUTF8(static_cast<unsigned int>(code), bytes);
        out.append(bytes, static_cast<size_t>(n));
        p = q;
        done = true;
      }
    }
    if (!done) out += '&';
  }
  return out;
}

void MissingString(str label) {
  Trace(qmStrFormat::Format(" ##### : Missing string for label '%s'", label));
}

}  // namespace

void TStringTable::SetTestMode(bool on) { gTestMode.store(on ? 1 : 0); }

const char* TStringTable::ReadCell(const char* start, const char* limit, std::string* text) {
  const char* data = std::strstr(start, "<Data");
  // The limit is the start of the next row, so a row short of cells cannot take its neighbour's.
  if (!data || (limit && data >= limit)) return nullptr;
  const char* open = std::strchr(data, '>');
  if (!open) return nullptr;
  const char* close = std::strchr(open + 1, '<');
  if (!close) return nullptr;
  *text = DecodeCell(open + 1, close);
  return close + 1;
}

void TStringTable::AddText(const std::string& text) {
  const char* row = std::strstr(text.c_str(), "<Row");
  while (row) {
    const char* next = std::strstr(row + 1, "<Row");
    std::string label, value;
    // The text cell is sought from one byte after the label's closing "<", not two: when that "<" ends the
    // file, two would start the search past the text's NUL (a read beyond the buffer).
    if (const char* after = ReadCell(row + 1, next, &label)) {
      // A row with a label but no text cell still enters the label, with an empty text. A later
      // row with the same label replaces the earlier one, so files loaded later win.
      if (!ReadCell(after, next, &value)) value.clear();
      mTable[str(label.data(), static_cast<int>(label.size()))] = str(value.data(), static_cast<int>(value.size()));
    }
    row = next;
  }
}

bool TStringTable::Load(str fileName) {
  mTable.clear();
  return AddFile(fileName);
}

bool TStringTable::AddFile(str fileName) {
  TFile file;
  if (!file.Open(fileName, kFileRead)) return false;
  std::string text;
  // A damaged container adds no rows; it answers as a file that cannot be read, so a damaged "strings.xml" is seen.
  if (ReadZxmlOrPlain(file, fileName, &text) == kZxmlDamaged) return false;
  AddText(text);
  return true;
}

bool TStringTable::LoadStartupFiles() {
  const bool loaded = Load(str("strings.xml"));
  for (const char* prefix : {"user:", "common:"}) {
    const size_t prefixLength = std::strlen(prefix);
    str name;
    while (TFile::FindNextFile(str(prefix), name, false)) {
      // The name found last is passed back in to continue the walk, so it must stay unchanged
      // inside the loop. Map keys are lower-case, which makes the lower-case comparisons enough. A
      // string file that fails to load does not affect the result.
      const std::string key = name.c_str();
      if (key.compare(prefixLength, 6, "string") == 0 && key.find(".xml") != std::string::npos) {
        AddFile(name);
      }
    }
  }
  return loaded;
}

str TStringTable::GetString(str label, str p1, str p2, str p3, str p4, str p5) {
  const str params[5] = {p1, p2, p3, p4, p5};
  return Lookup(label, 5, params);
}

bool TStringTable::Fill(std::string_view text, unsigned count, const str* params, std::string* out) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      *out += text[i];
      continue;
    }
    const size_t close = text.find('%', i + 1);
    if (close == std::string_view::npos) return false;  // Lookup cuts unclosed ones off
    const std::string_view name = text.substr(i + 1, close - i - 1);
    // Moves to the closing "%", which the loop then steps over: in "%1%" at 0, close is 2 and the
    // name is "1".
    i = close;
    if (name.empty()) {
      *out += '%';
      continue;
    }
    if (name.find_first_not_of("0123456789") == std::string_view::npos) {
      // Leading zeros count for nothing; a number too long for any parameter saturates instead of wrapping.
      unsigned long n = 0;
      for (char digit : name) n = std::min(n * 10 + static_cast<unsigned long>(digit - '0'), 1000ul);
      // Parameters count from 1, so "%0%" fails, as does "%6%" when five are given.
      if (n < 1 || n > count) return false;
      const std::string param = params[n - 1].c_str();
      // A parameter may itself name a label: "%abc%" inserts the text stored under "abc", and "%%"
      // a single percent sign. Other parameters that begin with "%" fail the whole lookup, while
      // "50%" is copied as it is.
      if (param.empty() || param[0] != '%') {
        *out += param;
      } else if (param == "%%") {
        *out += '%';
      } else if (param.size() > 2 && param.back() == '%') {
        auto it = mTable.find(str(param.data() + 1, static_cast<int>(param.size()) - 2));
        if (it == mTable.end()) return false;
        out->append(it->second.c_str(), static_cast<size_t>(it->second.ByteLength()));
      } else {
        return false;
      }
      continue;
    }
    auto it = mTable.find(str(name.data(), static_cast<int>(name.size())));
    if (it == mTable.end()) return false;
    // The other label's text goes in raw, without filling its own escapes, so labels that name
    // each other cannot loop.
    out->append(it->second.c_str(), static_cast<size_t>(it->second.ByteLength()));
  }
  return true;
}

str TStringTable::Lookup(str label, unsigned count, const str* params) {
  auto it = mTable.find(label);
  if (it == mTable.end()) {
    MissingString(label);
    return str("#####");
  }
  const std::string_view text(it->second.c_str(), static_cast<size_t>(it->second.ByteLength()));
  std::string out;
  // Fill stops early at an unclosed "%"; find out which it was.
  size_t unclosed = std::string::npos;
  {
    // Pairs the percent signs from the left, as Fill does. In "%1% is 5%" the signs at 0 and 2
    // pair up and the one at 8 is left over, so Fill gets "%1% is 5" and the tail "%" is added
    // unchanged.
    size_t i = 0;
    while ((i = text.find('%', i)) != std::string::npos) {
      size_t close = text.find('%', i + 1);
      if (close == std::string_view::npos) {
        unclosed = i;
        break;
      }
      i = close + 1;
    }
  }
  if (unclosed != std::string::npos) {
    if (!Fill(text.substr(0, unclosed), count, params, &out)) {
      MissingString(label);
      return str("#####");
    }
    Trace(qmStrFormat::Format("Non-matched percent (%%) escape found in string %s, '%s'", label, it->second));
    out += text.substr(unclosed);
  } else if (!Fill(text, count, params, &out)) {
    MissingString(label);
    return str("#####");
  }
  if (TestMode()) {
    std::string masked;
    // Steps by whole UTF-8 characters, so each one becomes a single "x" and spaces stay: "ab c"
    // gives "xx x". Parameters are masked too, being filled in already; the "#####" answers have
    // returned before this.
    for (size_t i = 0; i < out.size(); i += static_cast<size_t>(UTF8LeadWidth(static_cast<unsigned char>(out[i])))) {
      masked += out[i] == ' ' ? ' ' : 'x';
    }
    out.swap(masked);
  }
  return str(out.c_str(), static_cast<int>(out.size()));
}

void TStringTable::GetFlashLabels(std::vector<str>* labels) const {
  const size_t before = labels->size();
  for (const auto& entry : mTable) {
    if (std::strncmp(entry.first.c_str(), "FLASH_", 6) == 0) labels->push_back(entry.first);
  }
  // The numbered "flash" labels are a fallback, used only if no "FLASH_" label was added.
  // Comparing with the earlier size ignores labels the caller's list already held.
  if (labels->size() != before) return;
  for (const auto& entry : mTable) {
    int a = 0, b = 0;
    // One number read is enough, so "flash12" matches as well as "flash12_03".
    if (std::sscanf(entry.first.c_str(), "flash%2d_%2d", &a, &b) >= 1) labels->push_back(entry.first);
  }
}

}  // namespace LS50
