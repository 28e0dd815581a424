#pragma once
// A tree of named values that game code builds and hands to scripts.
// Stand-in until the gameplay layer brings the full tree: text values only,
// enough for the script messages that carry parameters.

#include <map>

#include "core/str.h"

class TLuaTableWrapper {
 public:
  TLuaTableWrapper() = default;
  void SetStr(const LS50::str& key, const LS50::str& value) { mStrings[key] = value; }
  // The value of a key, or the default when it is unset.
  LS50::str GetStr(const LS50::str& key, const LS50::str& defaultValue) const {
    auto it = mStrings.find(key);
    return it == mStrings.end() ? defaultValue : it->second;
  }

 private:
  std::map<LS50::str, LS50::str> mStrings;
};
