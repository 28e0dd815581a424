// Loading of ".p3d" model files.
#include <google/protobuf/io/coded_stream.h>

#include <vector>

#include "core/file.h"
#include "model3d/container_file.h"
#include "p3dfile.pb.h"

namespace LS50 {

namespace {

// Limits of the format: nesting (effect chains nest one level per link) and
// the size of a file.
const int kNestingLimit = 64;
const int kSizeLimit = 64 << 20;

}  // namespace

bool TP3dFile::Load() {
  if (GetLoadState() != kNotLoaded) return GetLoadState() == kLoaded;
  if (mFileName.ByteLength() == 0) return false;
  std::vector<uint8_t> buffer;
  {
    TFile file;
    if (!file.Open(mFileName, 0)) {
      SetLoadState(kFailed);
      return false;
    }
    const int size = file.Size();
    if (size < 0 || size > kSizeLimit) {
      SetLoadState(kFailed);
      return false;
    }
    buffer.resize(static_cast<size_t>(size) + 1);
    if (file.Read(buffer.data(), size) != size) {
      SetLoadState(kFailed);
      return false;
    }
    buffer.resize(static_cast<size_t>(size));
  }
  GOOGLE_PROTOBUF_VERIFY_VERSION;
  LsProtoBuf::P3dFile message;
  google::protobuf::io::CodedInputStream input(buffer.data(), static_cast<int>(buffer.size()));
  input.SetRecursionLimit(kNestingLimit);
  if (!message.ParseFromCodedStream(&input) || !input.ConsumedEntireMessage()) {
    SetLoadState(kFailed);
    return false;
  }
  buffer.clear();
  // Cameras are not cached: they are found through the container only.
  // Meshes before models: a model finds its meshes by sub-asset name in the
  // asset manager's cache.
  for (const LsProtoBuf::Camera& camera : message.cameras()) {
    if (TCameraPtr built = TCameraImpl::CreateFromMessage(GetBaseName(), camera)) mCameras.PushBack(built);
  }
  for (const LsProtoBuf::Mesh& mesh : message.meshes()) {
    if (TMeshPtr built = TMeshImpl::Create(GetBaseName(), mesh)) mMeshes.PushBack(built);
  }
  for (const LsProtoBuf::Model& model : message.models()) {
    // Skinned models (with a skeleton) are not built yet: such a model is
    // left out like any element its builder refuses.
    if (model.has_skeleton()) continue;
    if (TModelPtr built = TModelImpl::CreateFromMessage(GetBaseName(), model)) mModels.PushBack(built);
  }
  SetLoadState(kLoaded);
  return true;
}

}  // namespace LS50
