#pragma once
// The order of play as data: "gamemap.xml" (and "gamemap_bonus.xml") list the
// game's elements (chapters, comics, Flash movies) with their resource groups
// and levels, and a level map gives the order in which they are played.
// Main thread only.

#include <memory>
#include <vector>

#include "core/base/str.h"

namespace LS50 {
class TiXmlDocument;
}  // namespace LS50

struct tRes {
  LS50::str mName;
  bool bUnload = true;  // unless "unload" is exactly "0"
  bool bLoad = false;   // only when "load" is exactly "1"
};

struct tLevel {
  LS50::str mName;
  LS50::str mFile;
  bool bLoad = false;
};

struct tElement {
  LS50::str mName;
  LS50::str mFile;
  LS50::str mType;   // "chapter", "comics" or "flash"
  LS50::str mStart;  // chapters: the level to begin with
  std::vector<tRes> mResources;
  std::vector<tLevel> mLevels;
};

class TGameMapReader {
 public:
  TGameMapReader();
  // Releases the document read last.
  ~TGameMapReader();
  TGameMapReader(const TGameMapReader&) = delete;
  TGameMapReader& operator=(const TGameMapReader&) = delete;

  // Appends the file's elements (new, owned by the caller from then on) and
  // its play order (pointers into the elements; null for a name the map does
  // not define). An unreadable file adds nothing and logs one line; false then.
  bool Load(const LS50::str& fileName, std::vector<tElement*>& elements, std::vector<tElement*>& order);
  // The first element read so far with that name, or null.
  tElement* FindElement(const LS50::str& name) const;

 private:
  std::unique_ptr<LS50::TiXmlDocument> mDocument;
  std::vector<tElement*>* mElements = nullptr;  // the caller's
  std::vector<tElement*>* mOrder = nullptr;     // the caller's
};
