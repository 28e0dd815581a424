#pragma once
// Attribute helpers of the game's description and saved-game readers: a
// missing attribute reads as the empty text (so as 0 and false).

#include <tinyxml.h>

#include <algorithm>
#include <cmath>

#include "core/base/str.h"

inline LS50::str XmlText(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? LS50::str(value) : LS50::str();
}
// Flags are saved as "1" or "0" and read as true only for "1".
inline bool XmlIsOne(const TiXmlElement* element, const char* name) { return XmlText(element, name) == "1"; }
inline const char* XmlFlag(bool on) { return on ? "1" : "0"; }
inline int XmlInt(const TiXmlElement* element, const char* name) { return XmlText(element, name).ToInt(); }
// An infinite or not-a-number value reads as 0: no position, scale or timer
// the game keeps can take one, and later sums would carry it everywhere.
inline float XmlFloat(const TiXmlElement* element, const char* name) {
  const float value = XmlText(element, name).ToFloat();
  return std::isfinite(value) ? value : 0.0f;
}
// Bounds of saved coordinates and counts: far past any the game makes, far
// from int's ends, so that sums and increments of them cannot wrap.
constexpr int kSavedCoordinateLimit = 1 << 20;
constexpr int kSavedCountLimit = 1 << 20;
// A number a file may hold anything in, kept within [low, high].
inline int XmlIntWithin(const TiXmlElement* element, const char* name, int low, int high) {
  return std::clamp(XmlInt(element, name), low, high);
}
