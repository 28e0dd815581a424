#include "core/files/pack.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <mutex>
#include <set>

namespace LS50 {

namespace {

// A mounted pack: its native path, and the descriptor its members read
// through by offset (opened on first use, kept to process exit).
struct TMountedPack {
  std::string path;
  int fd = -1;
};

// Packs by number, in mount order; only grows.
std::vector<TMountedPack>& PackList() {
  static auto* list = new std::vector<TMountedPack>;
  return *list;
}

TMutex& PackMutex() {
  static TMutex* mutex = new TMutex;  // lives to process exit
  return *mutex;
}

bool ReadU32(TFile& file, uint32_t* value) {
  unsigned char bytes[4];
  if (file.Read(bytes, 4) != 4) return false;
  *value = uint32_t(bytes[0]) | (uint32_t(bytes[1]) << 8) | (uint32_t(bytes[2]) << 16) |
           (uint32_t(bytes[3]) << 24);
  return true;
}

void AppendU32(std::string& out, uint32_t value) {
  for (int i = 0; i < 4; ++i) out += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// A skipped pack is named: silently, its members were just missing assets
// with nothing to say why. One line per bad pack: the resource map is built
// more than once. A pack replaced by another of a new size is another pack.
void ReportBadPack(const str& packPath, long size, const char* what) {
  static std::set<std::string> reported;  // under the pack mutex
  if (!reported.insert(std::string(packPath.c_str()) + "#" + std::to_string(size)).second) return;
  Trace(str::Printf("TFlatFile::MountPack: pack %s %s; nothing of it is mounted", packPath.c_str(), what));
}

struct TDirectoryEntry {
  std::string name;
  uint32_t offset, size;
};

}  // namespace

TFlatFile::~TFlatFile() { Close(); }

void TFlatFile::MountPacks(str folder, TResourceMap& map) {
  const std::string path = folder.c_str();
  std::vector<std::string> names;
  for (const TFolderEntry& entry : ListFolder(path)) {
    if (!entry.isFolder && entry.name.find(".qmp") != std::string::npos) names.push_back(entry.name);
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return std::strcmp(a.c_str(), b.c_str()) < 0;
  });
  // Read where it lies: looked for at the top of the assets folder, a pack in
  // a sub-folder would be missed and its members never found.
  for (const std::string& name : names) MountPack(map, str(("::" + path + "/" + name).c_str()));
}

bool TFlatFile::MountPack(TResourceMap& map, str packPath) {
  TMutexLock lock(PackMutex());
  TFile pack;
  if (!pack.Open(packPath, kFileRead)) return false;
  char magic[4] = {'X', 'X', 'X', 'X'};
  const int got = pack.Read(magic, 4);
  if (got != 4 || std::memcmp(magic, "QMPK", 4) != 0) {
    ReportBadPack(packPath, static_cast<long>(pack.Size()), got <= 0 ? "is empty" : "is no pack (it does not begin with \"QMPK\")");
    return false;
  }

  // Offsets are 32-bit: nothing past 4 GiB can be a member.
  const uint32_t fileSize = static_cast<uint32_t>(std::min<int64_t>(pack.Size(), UINT32_MAX));
  uint32_t count = 0;
  bool intact = ReadU32(pack, &count) && static_cast<int32_t>(count) >= 0;
  std::vector<TDirectoryEntry> entries;
  for (uint32_t i = 0; intact && i < count; ++i) {
    unsigned char length = 0;
    TDirectoryEntry entry;
    entry.name.resize(0);
    intact = pack.Read(&length, 1) == 1;
    if (intact) {
      entry.name.resize(length);
      intact = length == 0 || pack.Read(&entry.name[0], length) == length;
    }
    intact = intact && ReadU32(pack, &entry.offset) && ReadU32(pack, &entry.size) &&
             uint64_t(entry.offset) + entry.size <= fileSize;
    if (intact) entries.push_back(std::move(entry));
  }
  // A damaged directory mounts nothing: its members would read past the file.
  if (!intact) {
    ReportBadPack(packPath, static_cast<long>(fileSize), "is truncated or damaged");
    return false;
  }
  // Members open the pack by its native path, without resolving it again.
  const std::string native = TFile::ResolvePath(packPath, true).c_str();
  if (native.empty() || native[0] == '@' || native[0] == '&') {
    Trace(str::Printf("TFlatFile::MountPack: pack %s is not a file of its own; nothing of it is mounted",
                      packPath.c_str()));
    return false;
  }
  const int number = static_cast<int>(PackList().size());
  PackList().push_back(TMountedPack{native, -1});
  for (const TDirectoryEntry& entry : entries) {
    std::string& location = map[LowerCase(entry.name)];
    // A loose file of the same name, wherever the pack lies, wins: a pack in a
    // sub-folder is mounted after the loose files above it and would hide them.
    if (!location.empty() && location[0] != '@') continue;
    char text[64];
    std::snprintf(text, sizeof text, "@%d:%ld,%ld", number, static_cast<long>(static_cast<int32_t>(entry.offset)),
                  static_cast<long>(static_cast<int32_t>(entry.size)));
    location = text;
  }
  return true;
}

int TFlatFile::GetPackCount() {
  TMutexLock lock(PackMutex());
  return static_cast<int>(PackList().size());
}

void TFlatFile::UnmountAll() {
  TMutexLock lock(PackMutex());
  for (TMountedPack& pack : PackList())
    if (pack.fd >= 0) ::close(pack.fd);
  PackList().clear();
}

bool TFlatFile::Open(str location, int mode) {
  Close();
  const char* text = location.c_str();
  if (*text != '@') return false;
  const char* colon = std::strchr(text, ':');
  const char* comma = colon ? std::strchr(colon, ',') : nullptr;
  if (!colon || !comma) return false;
  const long number = std::strtol(text + 1, nullptr, 10);
  {
    // Opening a member costs no open of the pack: every member reads the
    // one descriptor by offset, which needs no lock and no shared position.
    // Kept open from its first member on, not reopened by path: a pack replaced
    // on disk while the game runs would be read at the old directory's offsets.
    TMutexLock lock(PackMutex());
    if (number < 0 || number >= static_cast<long>(PackList().size())) return false;
    TMountedPack& pack = PackList()[static_cast<size_t>(number)];
    if (pack.fd < 0) pack.fd = ::open(pack.path.c_str(), O_RDONLY | O_CLOEXEC);
    mFd = pack.fd;
  }
  if (mFd < 0) return false;
  mMode = mode;
  mBase = static_cast<uint32_t>(std::strtoul(colon + 1, nullptr, 10));
  mSize = static_cast<uint32_t>(std::strtoul(comma + 1, nullptr, 10));
  mEof = false;
  mPosition = 0;
  return true;
}

void TFlatFile::Close() {
  mSize = 0;
  mPosition = 0;
  mFd = -1;
  mBufferStart = mBufferEnd = 0;
  mEof = true;
}

int TFlatFile::Read(void* buffer, int n) {
  if (n <= 0 || mFd < 0) return 0;
  if (mSize < mPosition + static_cast<uint32_t>(n)) {
    mEof = true;
    n = static_cast<int>(mSize - mPosition);
  }
  if (n <= 0) return 0;
  uint8_t* out = static_cast<uint8_t*>(buffer);
  int got = 0;
  // Small reads (parsers reading a few bytes at a time) come from a window
  // of the member read ahead; large ones go straight to the caller.
  while (got < n) {
    if (mPosition >= mBufferStart && mPosition < mBufferEnd) {
      const int take = static_cast<int>(std::min<uint32_t>(mBufferEnd - mPosition, static_cast<uint32_t>(n - got)));
      std::memcpy(out + got, mBuffer + (mPosition - mBufferStart), static_cast<size_t>(take));
      got += take;
      mPosition += static_cast<uint32_t>(take);
      continue;
    }
    const uint32_t rest = static_cast<uint32_t>(n - got);
    if (rest >= sizeof mBuffer) {
      const ssize_t r = ::pread(mFd, out + got, rest, static_cast<off_t>(mBase) + mPosition);
      if (r <= 0) break;
      got += static_cast<int>(r);
      mPosition += static_cast<uint32_t>(r);
      continue;
    }
    const uint32_t window = std::min<uint32_t>(sizeof mBuffer, mSize - mPosition);
    const ssize_t r = ::pread(mFd, mBuffer, window, static_cast<off_t>(mBase) + mPosition);
    if (r <= 0) break;
    mBufferStart = mPosition;
    mBufferEnd = mPosition + static_cast<uint32_t>(r);
  }
  return got;
}

void TFlatFile::Seek(int64_t offset, int mode) {
  int64_t target = mPosition;
  if (mode == kSeekStart) target = offset;
  else if (mode == kSeekEnd) target = int64_t(mSize) + offset;
  else if (mode == kSeekCurrent) target = int64_t(mPosition) + offset;
  if (target < 0 || target > int64_t(mSize)) {
    target = mSize;
  } else {
    mEof = false;
  }
  mPosition = static_cast<uint32_t>(target);
}

void TFlatFile::Unget() {
  if (mPosition == 0) return;
  --mPosition;
  mEof = false;
}

bool WritePack(str fileName, const std::vector<TPackMember>& members) {
  std::string directory;
  uint32_t offset = 8;
  for (const TPackMember& member : members) {
    if (member.name.size() > 255) {
      Trace(str::Printf("WritePack: member name too long: %s", member.name.c_str()));
      return false;
    }
    offset += 1 + static_cast<uint32_t>(member.name.size()) + 8;
  }
  for (const TPackMember& member : members) {
    directory += static_cast<char>(member.name.size());
    directory += member.name;
    AppendU32(directory, offset);
    AppendU32(directory, static_cast<uint32_t>(member.data.size()));
    offset += static_cast<uint32_t>(member.data.size());
  }
  std::string header = "QMPK";
  AppendU32(header, static_cast<uint32_t>(members.size()));
  TFile file;
  if (!file.Open(fileName, kFileWrite)) return false;
  bool ok = file.Write(header.data(), 8) == 8 &&
            file.Write(directory.data(), static_cast<int>(directory.size())) == static_cast<int>(directory.size());
  for (const TPackMember& member : members) {
    int n = static_cast<int>(member.data.size());
    ok = ok && file.Write(member.data.data(), n) == n;
  }
  return ok;
}

}  // namespace LS50
