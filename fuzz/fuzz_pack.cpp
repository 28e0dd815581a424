// Packs: the directory is mounted, then every member is read whole.
#include <vector>

#include "core/files/pack.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::ClearUserFolder();
  const std::string path = qmfuzz::WriteUserFile("fuzz.qmp", data, size);
  LS50::TResourceMap map;
  if (!LS50::TFlatFile::MountPack(map, LS50::str(("::" + path).c_str()))) return 0;
  // Each input is a pack of its own: without this every input would keep a
  // descriptor, and after the process's limit no member could be opened.
  struct TUnmount {
    ~TUnmount() { LS50::TFlatFile::UnmountAll(); }
  } unmount;
  if (map.begin() != map.end()) qmfuzz::Reached();
  std::vector<char> buffer(4096);
  for (const auto& entry : map) {
    LS50::TFlatFile member;
    if (!member.Open(LS50::str(entry.second.c_str()), LS50::kFileRead)) continue;
    while (member.Read(buffer.data(), int(buffer.size())) > 0) {
    }
    member.Seek(-3, LS50::kSeekEnd);
    member.Read(buffer.data(), 8);
    member.Close();
  }
  return 0;
}
