#pragma once
// Model files (p3d protobuf, Collada) load through the container-file cache
// by extension; every part of a loaded one is listed.
#include <cstddef>
#include <cstdint>

#include "model3d/container_file.h"
#include "fuzz_support.h"

namespace qmfuzz {

inline void ReadModelFile(const char* extension, const uint8_t* data, size_t size) {
  Setup();
  TMemoryInput input("fuzz", extension, data, size);
  LS50::TContainerFilePtr file = LS50::TContainerFile::Get(LS50::str(input.Name().c_str()), true);
  if (file && file->GetLoadState() == LS50::TAsset::kLoaded) {
    file->GetCameras();
    file->GetMeshes();
    file->GetModels();
    file->GetAnimations();
  }
}

}  // namespace qmfuzz
