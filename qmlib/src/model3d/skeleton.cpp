/*
 * Turns weighted animation samples into one world matrix per bone, in two steps: Animate stores a
 * local pose in each bone, then UpdateBones multiplies the poses down the parent chain. Skinning
 * and mesh placement read those world matrices, so UpdateBones must run after a pose changes and
 * before a draw. Bones go by two names: GetBoneIndex looks up joint names, while animations are
 * sampled by node id. The proto functions carry the bind matrix as a quaternion and a translation,
 * and leave the animated pose out.
 */
#include "model3d/skeleton.h"

#include <cmath>

#include "model3d/animation_3d.h"
#include "model3d/p3d_convert.h"
#include "skeleton.pb.h"

namespace LS50 {

// A 90 degree turn about z, q = (0, 0, 0.707, 0.707), gives m(0, 1) = 1 and m(1, 0) = -1, so the x
// axis goes to -y; the differences in QuatFromMatrix depend on these signs. An all-zero quaternion
// gives the identity.
TMat4 QuatToMatrix(const TQuat& q) {
  const float x = q.x, y = q.y, z = q.z, w = q.w;
  return TMat4(1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * z * w, 2 * x * z - 2 * y * w, 0,
               2 * x * y - 2 * z * w, 1 - 2 * x * x - 2 * z * z, 2 * y * z + 2 * x * w, 0,
               2 * x * z + 2 * y * w, 2 * y * z - 2 * x * w, 1 - 2 * x * x - 2 * y * y, 0,
               0, 0, 0, 1);
}

TQuat QuatFromMatrix(const TMat4& matrix) {
  TMat4 m(matrix);
  m(0, 3) = m(1, 3) = m(2, 3) = 0;
  if (std::fabs(m.Determinant() - 1.0f) > 0.01f) {
    // Row 0 keeps its direction, row 2 is made perpendicular to rows 0 and 1, and row 1 is rebuilt
    // from those two. A mirrored matrix (determinant -1) thus comes out as a proper rotation.
    TVec3 r0(m(0, 0), m(0, 1), m(0, 2));
    const TVec3 row1(m(1, 0), m(1, 1), m(1, 2));
    r0.Normalize();
    TVec3 r2 = Cross(r0, row1);
    r2.Normalize();
    const TVec3 r1 = Cross(r2, r0);
    const TVec3 rows[3] = {r0, r1, r2};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m(i, j) = rows[i][j];
  }
  TQuat q;
  // Each branch divides by four times the component it takes from the diagonal, chosen so that it
  // is not near zero. A half turn about x has diagonal 1, -1, -1 and w = 0: the trace is -1, so
  // the second branch runs with s = 4 and x = 1.
  const float trace = m(0, 0) + m(1, 1) + m(2, 2);
  if (trace > 0) {
    const float s = 2 * std::sqrt(trace + 1);
    q = TQuat((m(1, 2) - m(2, 1)) / s, (m(2, 0) - m(0, 2)) / s, (m(0, 1) - m(1, 0)) / s, s / 4);
  } else if (m(0, 0) > m(1, 1) && m(0, 0) > m(2, 2)) {
    const float s = 2 * std::sqrt(1 + m(0, 0) - m(1, 1) - m(2, 2));
    q = TQuat(s / 4, (m(1, 0) + m(0, 1)) / s, (m(2, 0) + m(0, 2)) / s, (m(1, 2) - m(2, 1)) / s);
  } else if (m(1, 1) > m(2, 2)) {
    const float s = 2 * std::sqrt(1 + m(1, 1) - m(0, 0) - m(2, 2));
    q = TQuat((m(1, 0) + m(0, 1)) / s, s / 4, (m(2, 1) + m(1, 2)) / s, (m(2, 0) - m(0, 2)) / s);
  } else {
    const float s = 2 * std::sqrt(1 + m(2, 2) - m(0, 0) - m(1, 1));
    q = TQuat((m(2, 0) + m(0, 2)) / s, (m(2, 1) + m(1, 2)) / s, s / 4, (m(0, 1) - m(1, 0)) / s);
  }
  return q;
}

TQuat Slerp(const TQuat& q1, const TQuat& q2, float t) {
  float c = q1.x * q2.x + q1.y * q2.y + q1.z * q2.z + q1.w * q2.w;
  float sign = 1;
  bool linear = false;
  // Rounding can push the dot product of unit quaternions past 1 or -1, where acos has no value. A
  // negative product means the long way round, so q2 is negated through sign: c = -0.5 becomes
  // 0.5, theta is 60 degrees, and t = 0.5 gives weights 0.577 and -0.577.
  if (c < -1) {
    sign = -1;
    linear = true;
  } else if (c > 1) {
    linear = true;
  } else if (c < 0) {
    c = -c;
    sign = -1;
  }
  // As c nears 1, sin(theta) nears 0 and the divisions below would break down.
  if (linear || c >= 0.99f || std::isnan(c)) {
    const float a = 1 - t, b = sign * t;
    TQuat q(a * q1.x + b * q2.x, a * q1.y + b * q2.y, a * q1.z + b * q2.z, a * q1.w + b * q2.w);
    return q.Normalize();
  }
  const float theta = std::acos(c), s = std::sin(theta);
  const float a = std::sin((1 - t) * theta) / s, b = sign * std::sin(t * theta) / s;
  return TQuat(a * q1.x + b * q2.x, a * q1.y + b * q2.y, a * q1.z + b * q2.z, a * q1.w + b * q2.w);
}

TBone::TBone(const str& jointName, const str& nodeId, int parent, const TMat4& bind)
    : mRotation(0, 0, 0, 0), mBind(bind), mJointName(jointName), mNodeId(nodeId), mParent(parent) {
  ResetPose();
}

void TBone::ResetPose() {
  // IsPoseSet compares the translation's x alone with this exact value, so all three parts are set
  // and reset together.
  mRotation = TQuat(kUnset, kUnset, kUnset, kUnset);
  mTranslation = TVec3(kUnset, kUnset, kUnset);
  mScale = mTranslation;
}

// The parent's world matrix must already be current. The bind matrix is relative to the parent and
// takes the place of an unset local pose.
void TBone::UpdateWorldMatrix(const TBone* parent) {
  if (!IsPoseSet()) {
    mWorld = parent ? parent->mWorld * mBind : mBind;
    return;
  }
  TMat4 local = QuatToMatrix(mRotation);
  if (parent) {
    // Scaling the columns applies the scale along the bone's own axes, before its rotation. A
    // root's own scale is not applied.
    for (int i = 0; i < 3; ++i) {
      local(i, 0) *= mScale.x;
      local(i, 1) *= mScale.y;
      local(i, 2) *= mScale.z;
    }
  }
  local(0, 3) = mTranslation.x;
  local(1, 3) = mTranslation.y;
  local(2, 3) = mTranslation.z;
  mWorld = parent ? parent->mWorld * local : local;
}

TBone ReadBoneFromProto(const LsProtoBuf::Skeleton_Bone& message) {
  // A missing rotation stays all zero, which QuatToMatrix turns into the identity.
  TQuat q(0, 0, 0, 0);
  if (message.has_rotation()) ReadQuatFromProto(message.rotation(), q);
  TVec3 t;
  if (message.has_translation()) ReadVec3FromProto(message.translation(), t);
  TMat4 bind = QuatToMatrix(q);
  bind(0, 3) = t.x;
  bind(1, 3) = t.y;
  bind(2, 3) = t.z;
  return TBone(str(message.joint_name().c_str()), str(message.node_id().c_str()), message.parent_index(), bind);
}

void WriteBoneToProto(const TBone& bone, LsProtoBuf::Skeleton_Bone& message) {
  message.set_joint_name(bone.GetJointName().c_str());
  message.set_node_id(bone.GetNodeId().c_str());
  // Index 0 is left out, so reading it back relies on the field defaulting to 0; a root's -1 is
  // written.
  if (bone.GetParent() != 0) message.set_parent_index(bone.GetParent());
  const TMat4& bind = bone.GetBindMatrix();
  WriteQuatToProto(QuatFromMatrix(bind), *message.mutable_rotation());
  WriteVec3ToProto(TVec3(bind(0, 3), bind(1, 3), bind(2, 3)), *message.mutable_translation());
}

TSkeleton::TSkeleton(const str& name, const std::vector<TBone>& bones) : mName(name) {
  mBones.reserve(bones.size());
  for (const TBone& bone : bones) {
    // A first bone with parent 0 becomes a root, since 0 >= 0; the rebuilt bone also starts with
    // its pose unset.
    const int index = static_cast<int>(mBones.size());
    // A parent at or after its child would be read before this pass updates it (a stale or
    // self-compounding matrix), one past the list out of bounds: such a bone becomes a root.
    if (bone.GetParent() >= index || bone.GetParent() < -1) {
      mBones.emplace_back(bone.GetJointName(), bone.GetNodeId(), -1, bone.GetBindMatrix());
    } else {
      mBones.push_back(bone);
    }
    // When names repeat, the last bone wins the lookup; the earlier ones stay in the list.
    mJointNames[bone.GetJointName()] = static_cast<unsigned>(index);
    mNodeIds[bone.GetNodeId()] = static_cast<unsigned>(index);
  }
  UpdateBones();
}

TSkeleton::TSkeleton(const TSkeleton& other)
    : boost::enable_shared_from_this<TSkeleton>(),
      mName(other.mName),
      mBones(other.mBones),
      mJointNames(other.mJointNames),
      mNodeIds(other.mNodeIds) {}

TSkeletonPtr TSkeleton::Create(const str& /*base*/, const LsProtoBuf::Skeleton& message) {
  std::vector<TBone> bones;
  bones.reserve(static_cast<size_t>(message.bones_size()));
  for (const LsProtoBuf::Skeleton_Bone& bone : message.bones()) bones.push_back(ReadBoneFromProto(bone));
  return TSkeletonPtr(new TSkeleton(str(message.name().c_str()), bones));
}

void TSkeleton::WriteToMessage(LsProtoBuf::Skeleton* message) const {
  message->set_name(mName.c_str());
  for (const TBone& bone : mBones) WriteBoneToProto(bone, *message->add_bones());
}

void TSkeleton::UpdateBones() {
  // One forward pass is enough because the constructor leaves no bone with a parent at or after
  // its own index.
  for (TBone& bone : mBones) {
    const int parent = bone.GetParent();
    bone.UpdateWorldMatrix(parent >= 0 ? &mBones[static_cast<size_t>(parent)] : nullptr);
  }
}

int TSkeleton::GetBoneIndex(const str& jointName) const {
  auto found = mJointNames.find(jointName);
  return found == mJointNames.end() ? -1 : static_cast<int>(found->second);
}

void TSkeleton::Animate(const TQmList<T3dAnimationInstancePtr>& instances) {
  // Instances advance once, before the bone loop, so that every bone samples the same moment.
  for (auto it = instances.Begin(), end = instances.End(); it != end; ++it) {
    if (*it && (*it)->GetWeight() != 0) (*it)->Update();
  }
  for (TBone& bone : mBones) {
    TQuat rotationSum(0, 0, 0, 0);
    TVec3 translationSum, scaleSum;
    float total = 0;
    for (auto it = instances.Begin(), end = instances.End(); it != end; ++it) {
      const T3dAnimationInstancePtr& instance = *it;
      if (!instance || instance->GetWeight() == 0) continue;
      const T3dAnimation* animation = As3dAnimation(instance->GetAnimation());
      if (!animation) continue;
      TQuat r(0, 0, 0, 0);
      TVec3 t, s;
      // An instance that does not animate this bone adds nothing to total, so the others keep
      // their full share. With weights 1 and 3 and x at 4 and 8, x is 28 / 4 = 7; without the
      // second it is 4.
      if (!animation->Sample(bone.GetNodeId(), instance->GetTime(), r, t, s)) continue;
      const float w = instance->GetWeight();
      // q and -q are one rotation: blend each on the side of the sum so far.
      // Mends: summed as they came, opposite keys cancelled out (a bone
      // collapsed to a wrong pose) instead of meeting half way.
      if (rotationSum.x * r.x + rotationSum.y * r.y + rotationSum.z * r.z + rotationSum.w * r.w < 0)
        r = TQuat(-r.x, -r.y, -r.z, -r.w);
      total += w;
      rotationSum = TQuat(rotationSum.x + w * r.x, rotationSum.y + w * r.y, rotationSum.z + w * r.z,
                          rotationSum.w + w * r.w);
      translationSum += t * w;
      scaleSum += s * w;
    }
    // Poses last from one call to the next, so a bone that nothing animates any more must be reset
    // here.
    if (total != 0)
      bone.SetPose(rotationSum.Normalize(), translationSum / total, scaleSum / total);
    else
      bone.ResetPose();
  }
}

}  // namespace LS50
