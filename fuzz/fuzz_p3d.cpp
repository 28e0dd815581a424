// p3d model files (protobuf): loaded, then every part listed.
#include "model3d/container_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qmfuzz::Setup();
  qmfuzz::TMemoryInput input("fuzz", ".p3d", data, size);
  LS50::TContainerFilePtr file = LS50::TContainerFile::Get(LS50::str(input.Name().c_str()), true);
  if (file && file->GetLoadState() == LS50::TAsset::kLoaded) {
    file->GetCameras();
    file->GetMeshes();
    file->GetModels();
    file->GetAnimations();
  }
  return 0;
}
