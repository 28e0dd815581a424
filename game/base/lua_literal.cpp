/*
 * Builds the literal byte by byte; null text gives an empty literal.
 */
#include "base/lua_literal.h"

#include <cstdio>

std::string LuaStringLiteral(const char* text) {
  std::string out = "'";
  for (; text && *text; ++text) {
    const unsigned char c = static_cast<unsigned char>(*text);
    if (c == '\\' || c == '\'') {
      out += '\\';
      out += static_cast<char>(c);
    } else if (c < 32 || c == 127) {
      char code[8];
      // Three digits keep a following digit separate: a newline before "5" becomes \0105.
      std::snprintf(code, sizeof code, "\\%03d", c);
      out += code;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out + "'";
}
