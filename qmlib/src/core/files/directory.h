#pragma once

#include "core/base/str.h"

namespace LS50 {

// Lists the entries of one folder, "." and ".." left out. A missing folder
// lists nothing.
class TDirectory {
 public:
  explicit TDirectory(str path);
  ~TDirectory();
  TDirectory(const TDirectory&) = delete;
  TDirectory& operator=(const TDirectory&) = delete;

  // The next entry's name. With isFolder null, folders are skipped; else
  // *isFolder tells whether the entry is one. False at the end (and on
  // every later call).
  bool GetNextEntry(str& name, bool* isFolder);

 private:
  struct TListing;
  TListing* mListing;
  str mPath;
};

}  // namespace LS50
