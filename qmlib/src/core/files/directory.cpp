/*
 * Steps through a folder with readdir, handing out one entry per call. The open stream is the only
 * progress kept; it is closed at the end of the listing or by the destructor, whichever comes
 * first.
 */
#include "core/files/directory.h"

#include <dirent.h>
#include <sys/stat.h>

#include <cstring>

namespace LS50 {

struct TDirectory::TListing {
  DIR* stream = nullptr;
};

TDirectory::TDirectory(str path) : mListing(new TListing), mPath(path) {
  // Null when the folder cannot be opened, which ends GetNextEntry at once.
  mListing->stream = opendir(path.c_str());
}

TDirectory::~TDirectory() {
  if (mListing->stream) closedir(mListing->stream);
  delete mListing;
}

bool TDirectory::GetNextEntry(str& name, bool* isFolder) {
  while (mListing->stream) {
    const dirent* entry = readdir(mListing->stream);
    if (!entry) {
      closedir(mListing->stream);
      // Null marks the end for later calls and keeps the destructor from closing the stream twice.
      mListing->stream = nullptr;
      return false;
    }
    if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
    bool folder = entry->d_type == DT_DIR;
    if (entry->d_type == DT_UNKNOWN || entry->d_type == DT_LNK) {
      // Some file systems do not fill in the type; links count as what
      // they point to.
      struct stat info;
      str full = mPath + str("/") + str(entry->d_name);
      folder = stat(full.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
    }
    if (!isFolder && folder) continue;
    if (isFolder) *isFolder = folder;
    name = str(entry->d_name);
    return true;
  }
  return false;
}

}  // namespace LS50
