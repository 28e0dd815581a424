#pragma once
// Attribute helpers of the game's description and saved-game readers: a
// missing attribute reads as the empty text (so as 0 and false).

#include <tinyxml.h>

#include "core/base/str.h"

inline LS50::str XmlText(const TiXmlElement* element, const char* name) {
  const char* value = element ? element->Attribute(name) : nullptr;
  return value ? LS50::str(value) : LS50::str();
}
// Flags are saved as "1" or "0" and read as true only for "1".
inline bool XmlIsOne(const TiXmlElement* element, const char* name) { return XmlText(element, name) == "1"; }
inline const char* XmlFlag(bool on) { return on ? "1" : "0"; }
inline int XmlInt(const TiXmlElement* element, const char* name) { return XmlText(element, name).ToInt(); }
inline float XmlFloat(const TiXmlElement* element, const char* name) { return XmlText(element, name).ToFloat(); }
