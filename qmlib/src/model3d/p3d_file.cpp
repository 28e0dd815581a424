// Loading of ".p3d" model files. The reader builds meshes, skeletons and
// models, so it lives with them: the core folder, which holds the schema,
// may not reach up into model3d.
#include <google/protobuf/io/coded_stream.h>

#include <vector>

#include "core/files/file.h"
#include "model3d/animation_3d.h"
#include "model3d/container_file.h"
#include "model3d/skin_mesh.h"
#include "model3d/skinned_model.h"
#include "p3dfile.pb.h"

namespace LS50 {

namespace {

// Limits of the format: nesting (effect chains nest one level per link) and
// the size of a file. Mends: a damaged file nesting without end overflowed
// the loader's stack, and a size read from a broken file allocated at will.
const int kNestingLimit = 64;
const int kSizeLimit = 64 << 20;

}  // namespace

bool TP3dFile::Read() {
  if (mFileName.ByteLength() == 0) return false;
  std::vector<uint8_t> buffer;
  {
    TFile file;
    if (!file.Open(mFileName, 0)) {
      SetLoadState(kFailed);
      return false;
    }
    const int64_t bytes = file.Size();
    if (bytes < 0 || bytes > kSizeLimit) {
      SetLoadState(kFailed);
      return false;
    }
    const int size = static_cast<int>(bytes);
    buffer.resize(static_cast<size_t>(size) + 1);
    if (file.Read(buffer.data(), size) != size) {
      SetLoadState(kFailed);
      return false;
    }
    buffer.resize(static_cast<size_t>(size));
  }
  // Checked against the protobuf release the build links (protoc writes its
  // own version into the generated code), under the reader's source name.
  google::protobuf::internal::VerifyVersion(GOOGLE_PROTOBUF_VERSION, GOOGLE_PROTOBUF_MIN_LIBRARY_VERSION,
                                            "qmlib/src/core/p3dfile");
  LsProtoBuf::P3dFile message;
  google::protobuf::io::CodedInputStream input(buffer.data(), static_cast<int>(buffer.size()));
  input.SetRecursionLimit(kNestingLimit);
  if (!message.ParseFromCodedStream(&input) || !input.ConsumedEntireMessage()) {
    SetLoadState(kFailed);
    return false;
  }
  // Cameras are not cached: they are found through the container only.
  // Meshes before models: a model finds its meshes by sub-asset name in the
  // asset manager's cache.
  for (const LsProtoBuf::SkeletalAnimation& animation : message.skeletal_animations()) {
    if (TAnimationPtr built = TSkeletalAnimation::Create(GetBaseName(), animation)) mAnimations.PushBack(built);
  }
  for (const LsProtoBuf::Camera& camera : message.cameras()) {
    if (TCameraPtr built = TCameraImpl::CreateFromMessage(GetBaseName(), camera)) mCameras.PushBack(built);
  }
  for (const LsProtoBuf::Mesh& mesh : message.meshes()) {
    if (TMeshPtr built = TMeshImpl::Create(GetBaseName(), mesh)) mMeshes.PushBack(built);
  }
  for (const LsProtoBuf::Skin& skin : message.skins()) {
    if (TMeshPtr built = TSkinMesh::Create(GetBaseName(), skin)) mMeshes.PushBack(built);
  }
  for (const LsProtoBuf::Model& model : message.models()) {
    TModelPtr built = model.has_skeleton() ? TSkinnedModel::Create(GetBaseName(), model)
                                           : TModelImpl::CreateFromMessage(GetBaseName(), model);
    if (built) mModels.PushBack(built);
  }
  std::vector<uint8_t>().swap(buffer);
  SetLoadState(kLoaded);
  return true;
}

}  // namespace LS50
