#pragma once
// Model files (p3d protobuf, Collada) load through the container-file cache
// by extension; every part of a loaded one is listed.
#include <cstddef>
#include <cstdint>

#include "core/assets/asset_manager.h"
#include "model3d/container_file.h"
#include "fuzz_support.h"

namespace qmfuzz {

inline void ReadModelFile(const char* extension, const uint8_t* data, size_t size) {
  Setup();
  // The model files are assets: without a manager nothing is read at all.
  static LS50::TAssetManager* manager = new LS50::TAssetManager;
  TMemoryInput input("fuzz", extension, data, size);
  LS50::TContainerFilePtr file = LS50::TContainerFile::Get(LS50::str(input.Name().c_str()), true);
  if (file && file->GetLoadState() == LS50::TAsset::kLoaded) {
    Reached();
    file->GetCameras();
    file->GetMeshes();
    file->GetModels();
    file->GetAnimations();
  }
  // Each input's file leaves the cache with the input.
  manager->RemoveAsset(LS50::str(input.Name().c_str()));
}

}  // namespace qmfuzz
