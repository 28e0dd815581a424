#pragma once

#include <cstdint>
#include <string>

#include "core/files/file_data.h"
#include "core/base/str.h"

namespace LS50 {

// A handle on one open file, reached by a virtual file name:
//   images/bg.png         a name of the resource map (assets, packs)
//   user:x, common:x, desktop:x   a file of the per-user, all-users or
//                         desktop folder (no ".." and no absolute path)
//   ::/native/path        a native path used as it is
//   assets/x              the same as x
//   buffer:               a growable buffer in memory
// Names are case-insensitive: the resource map's keys are lower-case.
// A handle is used by one thread at a time; the name operations (static) may
// be called from any thread.
class TFile {
 public:
  TFile();
  ~TFile();
  TFile(const TFile&) = delete;
  TFile& operator=(const TFile&) = delete;

  bool Open(str name, int mode);
  void Close();
  bool IsOpen() const { return mData != nullptr; }
  // 64-bit: a file of 2 GiB or more keeps its size and positions.
  int64_t Size();
  int64_t Tell();
  void Seek(int64_t offset, int mode);
  int Read(void* buffer, int n);
  int Write(const void* data, int n);
  void Unget();
  bool Eof();
  void WriteString(str text);
  const void* GetBuffer();

  // The location behind a virtual name, or "" when it has none. With check,
  // ignored names are refused and a user/common/desktop file must exist.
  static str ResolvePath(str name, bool check);
  static bool Exists(str name);
  static bool Delete(str name);
  // Walks the resource map in name order; feed the last name back in.
  static bool FindNextFile(str prefix, str& name, bool descend);
  // A null address forgets the name.
  static void RegisterMemoryFile(str name, const void* address, unsigned size);
  static void ScanFolder(str path, str prefix);
  // Scans the assets folder, then (unless the setting "activex" is "1") the
  // user and common folders; packs are mounted as their folders are scanned.
  static void BuildResourceMap();
  static bool SetIgnoredFiles(const char* text, bool add);
  static bool IsNotIgnored(str name);
  static void ClearResourceMap();
  static bool AccessOk(str path, int mode);
  static str GetCurrentDir();

  // Set by the platform's start-up before the resource map is built;
  // absolute paths without a trailing slash.
  static void SetFileFolders(str user, str common, str desktop);
  static str GetUserFolder();
  static str GetCommonFolder();
  // The assets folder that BuildResourceMap scans ("assets" by default).
  static void SetAssetsFolder(str folder);
  // With metrics on, the ignored list is "quickglance.txt" instead of
  // "final.txt".
  static void SetMetricsEnabled(bool on);

 private:
  TFileData* mData;
};

// Makes the two file-layer mutexes when they do not exist yet.
void CheckMutexes();

// How a read of a whole file ended.
enum class TWholeFile { kRead, kNotOpened, kTooLarge };
// Reads a whole file by its virtual name when it holds at most maxBytes;
// its size is given whenever it was opened.
TWholeFile ReadWholeFile(str name, int64_t maxBytes, std::string* contents, int64_t* size = nullptr);
// The same up to the largest file one string holds here (2 GiB less a
// byte); false when it cannot be opened or is larger.
bool ReadWholeFile(str name, std::string* contents);

// The stdio-style set on heap handles.
TFile* FileOpenStr(str name, int mode);
TFile* FileOpen(const char* name, int mode);
void FileClose(TFile* file);
int FileRead(TFile* file, void* buffer, int n);
int FileWrite(TFile* file, const void* data, int n);
void FileSeek(TFile* file, int64_t offset, int mode);
int64_t FileTell(TFile* file);
void FileUnget(TFile* file);
int FileGetc(TFile* file);
bool FileEof(TFile* file);
bool FileError(TFile* file);
bool FileExists(const char* name);

// Reads sizeof(T) bytes in the machine's (little-endian) order.
template <typename T>
void ReadBinary(TFile* file, T* value) {
  // File fields are 4 bytes; a long is 8 on Linux and would read past its field.
  static_assert(sizeof(T) == 4, "ReadBinary reads 4-byte fields");
  FileRead(file, value, static_cast<int>(sizeof(T)));
}

}  // namespace LS50
