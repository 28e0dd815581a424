// File handles and the stdio-style set over them.
#include "core/files/file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "core/files/pack.h"
#include "core/files/resource_map.h"

namespace LS50 {

namespace {

// The slash test keeps out neighbours that merely share a prefix: "/home/user/x" is not below
// "/home/u".
bool IsBelow(const std::string& path, const std::string& folder) {
  return !folder.empty() && path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 &&
         path[folder.size()] == '/';
}

// Makes the missing folders of a path that is about to be written. Mends
// unsafe folders: made 0777, any local user could change a player's saves.
void MakeFolders(const std::string& path) {
  const std::string user = TFile::GetUserFolder().c_str();
  const std::string common = TFile::GetCommonFolder().c_str();
  std::string folder, rest = path;
  mode_t permissions = 0755;
  if (IsBelow(path, user)) {
    folder = user;
    // Only the part below the folder is walked, so the user folder itself is never created here;
    // it has to exist already.
    rest = path.substr(user.size() + 1);
    permissions = 0700;
  } else if (IsBelow(path, common)) {
    folder = common;
    rest = path.substr(common.size() + 1);
  }
  const std::string base = folder.empty() ? std::string() : folder + "/";
  // Goes from left to right because mkdir makes one level at a time. For "a/b/c.txt" it makes "a"
  // and then "a/b"; the file name has no slash after it and is left out.
  for (size_t slash = rest.find('/'); slash != std::string::npos; slash = rest.find('/', slash + 1)) {
    if (slash == 0) continue;  // the root of an absolute path
    const std::string parent = base + rest.substr(0, slash);
    if (access(parent.c_str(), R_OK | W_OK) != 0) mkdir(parent.c_str(), permissions);
  }
}

}  // namespace

TFile::TFile() : mData(nullptr) { CheckMutexes(); }

TFile::~TFile() { delete mData; }

// Picks the kind of storage from the name and hands it the open. Whatever the handle held before
// is closed first, so a failed open leaves it closed rather than on the old file.
bool TFile::Open(str name, int mode) {
  Close();
  // Compared whole and before any lookup, as a buffer has no location to resolve.
  if (std::string(name.c_str()) == "buffer:") {
    mData = new TStringFileData;
    mData->Open(name, mode);
    return true;
  }
  // Only reading asks for the existence check; the other modes may be about to create the file.
  std::string location = ResolvePath(name, mode == kFileRead).c_str();
  if (location.empty()) return false;
  // The first character of the location names the storage: '@' for a flat file, '&' for a block of
  // memory, anything else for a path on disk.
  if (location[0] == '@' || location[0] == '&') {
    if (location[0] == '@') mData = new TFlatFile;
    else mData = new TMemoryFile;
    // Mends a handle that reported itself open after its open failed.
    if (!mData->Open(str(location.c_str()), mode)) {
      Close();
      return false;
    }
    return true;
  }
  // Reading must not leave new folders behind, so only the modes that can write make them.
  if (mode >= kFileWrite && mode <= kFileUpdate) MakeFolders(location);
  mData = new TDiskFileData;
  if (!mData->Open(str(location.c_str()), mode)) {
    Close();
    return false;
  }
  return true;
}

// May be called on a closed handle, since deleting null does nothing. The null pointer is what
// IsOpen tests.
void TFile::Close() {
  delete mData;
  mData = nullptr;
}

// A closed handle acts like an empty file: size 0, position -1, nothing read or written, and Eof
// true.
int64_t TFile::Size() { return mData ? mData->Size() : 0; }
int64_t TFile::Tell() { return mData ? mData->Tell() : -1; }
void TFile::Seek(int64_t offset, int mode) {
  if (mData) mData->Seek(offset, mode);
}
int TFile::Read(void* buffer, int n) { return mData ? mData->Read(buffer, n) : 0; }
int TFile::Write(const void* data, int n) { return mData ? mData->Write(data, n) : 0; }
void TFile::Unget() {
  if (mData) mData->Unget();
}
bool TFile::Eof() { return !mData || mData->Eof(); }
// Writes the bytes of the text without its closing NUL, so a reader needs another way to find the
// end.
void TFile::WriteString(str text) { Write(text.c_str(), text.ByteLength()); }
const void* TFile::GetBuffer() { return mData ? mData->GetBuffer() : nullptr; }

// The contents are cleared first and stay empty unless the result is kRead. A 250-byte file with a
// limit of 100 gives kTooLarge and a size of 250, so the caller can report it.
TWholeFile ReadWholeFile(str name, int64_t maxBytes, std::string* contents, int64_t* size) {
  contents->clear();
  TFile file;
  if (!file.Open(name, kFileRead)) return TWholeFile::kNotOpened;
  const int64_t bytes = file.Size();
  if (size) *size = bytes;
  // The second limit holds whatever the caller allows, because Read takes its count as an int.
  if (bytes > maxBytes || bytes > INT_MAX - 1) return TWholeFile::kTooLarge;
  contents->assign(static_cast<size_t>(bytes), '\0');
  const int got = bytes > 0 ? file.Read(&(*contents)[0], static_cast<int>(bytes)) : 0;
  // Cuts the string to what was really read; a short read still ends as kRead, so compare with the
  // size where it matters.
  contents->resize(static_cast<size_t>(got));
  return TWholeFile::kRead;
}

bool ReadWholeFile(str name, std::string* contents) {
  return ReadWholeFile(name, INT_MAX - 1, contents) == TWholeFile::kRead;
}

// The caller owns the handle and gives it back through FileClose. Null means the open failed, and
// the functions below accept null.
TFile* FileOpenStr(str name, int mode) {
  TFile* file = new TFile;
  if (!file->Open(name, mode)) {
    delete file;
    return nullptr;
  }
  return file;
}

TFile* FileOpen(const char* name, int mode) { return FileOpenStr(str(name), mode); }
void FileClose(TFile* file) { delete file; }
int FileRead(TFile* file, void* buffer, int n) { return file ? file->Read(buffer, n) : 0; }
int FileWrite(TFile* file, const void* data, int n) { return file ? file->Write(data, n) : 0; }
void FileSeek(TFile* file, int64_t offset, int mode) {
  if (file) file->Seek(offset, mode);
}
int64_t FileTell(TFile* file) { return file ? file->Tell() : -1; }
void FileUnget(TFile* file) {
  if (file) file->Unget();
}
// The byte is unsigned, so 0xFF comes back as 255 and cannot be mistaken for the -1 of a failed
// read.
int FileGetc(TFile* file) {
  unsigned char byte;
  if (!file || !file->IsOpen() || file->Read(&byte, 1) != 1) return -1;
  return byte;
}
// True for null, so a loop that reads until the end also stops when the open failed.
bool FileEof(TFile* file) { return !file || file->Eof(); }
// Tells only whether the handle is open, not how earlier reads or writes went.
bool FileError(TFile* file) { return !file || !file->IsOpen(); }

}  // namespace LS50
