/*
 * Judges the raw text without resolving it, so even "a/../b", which would stay inside the folder,
 * is refused.
 */
#include "media/movie_path.h"

#include <cstring>

LS50::str MoviePath(const LS50::str& name) {
  const char* text = name.c_str();
  const bool unsafe =
      std::strstr(text, "..") != nullptr || std::strchr(text, ':') != nullptr || text[0] == '/' || text[0] == '\\';
  if (!unsafe) return "movies/" + name;
  LS50::Trace(LS50::str::Printf("Movies: the name '%s' leaves the movies folder; nothing plays", text));
  return LS50::str();
}
