#pragma once

#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/files/resource_map.h"

namespace LS50 {

// A member of a ".qmp" pack, read by offset through the pack's one shared
// descriptor, so any number of members can be open at once, on any thread.
// Read only.
// Location form: "@<pack number>:<offset>,<size>".
class TFlatFile : public TFileData {
 public:
  ~TFlatFile() override;
  bool Open(str location, int mode) override;
  void Close() override;
  void Unget() override;
  void Seek(int64_t offset, int mode) override;
  int64_t Size() override { return mSize; }
  int64_t Tell() override { return mPosition; }
  int Read(void* buffer, int n) override;
  int Write(const void*, int) override { return 0; }
  bool Eof() override { return mEof; }

  // Mounts every file of the folder whose name holds ".qmp", in name order.
  // Main thread, with ResourceMapMutex held (the start-up scans).
  static void MountPacks(str folder, TResourceMap& map);
  // Enters the pack's members in the map. A damaged pack (bad magic,
  // truncated directory, a member beyond the file's end) mounts nothing.
  static bool MountPack(TResourceMap& map, str packPath);
  // The number of packs mounted so far.
  static int GetPackCount();
  // Forgets every pack and closes its descriptor; locations mapped before,
  // and members still open, are void after. For programs that mount pack
  // after pack (the pack fuzzer); the game keeps its packs to its exit.
  static void UnmountAll();

 private:
  // The pack's shared descriptor (read by offset only), or -1.
  int mFd = -1;
  int mMode = 0;
  uint32_t mBase = 0;
  uint32_t mSize = 0;
  uint32_t mPosition = 0;
  bool mEof = true;
  // Read-ahead window: member bytes [mBufferStart, mBufferEnd).
  uint32_t mBufferStart = 0, mBufferEnd = 0;
  uint8_t mBuffer[4096];
};

inline void MountPacks(str folder, TResourceMap& map) { TFlatFile::MountPacks(folder, map); }

// One member to be written into a pack.
struct TPackMember {
  std::string name;  // relative to the assets folder, "/" between folders
  std::string data;
};

// Writes a ".qmp" pack through the file layer: "QMPK", the count, the
// directory, then the bodies in directory order. False when a name is longer
// than 255 bytes or the file cannot be written.
bool WritePack(str fileName, const std::vector<TPackMember>& members);

}  // namespace LS50
