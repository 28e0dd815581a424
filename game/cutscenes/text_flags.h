#pragma once
// Flags kept as text in parameter tables and saved elements.

#include "core/base/str.h"

// True for exactly "true", false for exactly "false", else the default.
inline bool StrToBool(const LS50::str& text, bool fallback) {
  return text == "true" ? true : text == "false" ? false : fallback;
}

inline const char* BoolToStr(bool value) { return value ? "true" : "false"; }
