#pragma once
// Text that game code splices into Lua source must stay one string literal
// whatever it holds (a player's name, a saved value).

#include <string>

// Single-quoted Lua string literal; quotes, backslashes and control
// characters are escaped, every other byte (UTF-8 included) kept.
std::string LuaStringLiteral(const char* text);
