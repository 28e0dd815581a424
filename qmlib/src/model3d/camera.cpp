/*
 * Turns a camera message into a camera and back; the name and the matrix are all that passes
 * either way, and a new camera gets its matrix after it is made.
 */
#include "model3d/camera.h"

#include "camera.pb.h"
#include "model3d/p3d_convert.h"

namespace LS50 {

TCameraPtr TCamera::Create(const str& name) { return TCameraPtr(new TCameraImpl(name)); }

TCameraPtr TCameraImpl::CreateFromMessage(const str& /*base*/, const LsProtoBuf::Camera& message) {
  TMat4 matrix;
  ReadMat4FromProto(message.matrix(), matrix);
  TCameraPtr camera = Create(str(message.name().c_str()));
  camera->SetMatrix(matrix);
  return camera;
}

void TCameraImpl::WriteToMessage(LsProtoBuf::Camera* message) const {
  message->set_name(GetName().c_str());
  WriteMat4ToProto(mMatrix, *message->mutable_matrix());
}

}  // namespace LS50
