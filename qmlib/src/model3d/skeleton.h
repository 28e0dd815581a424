#pragma once
// Skeletons of skinned models: an ordered bone list (parents before their
// children) with bind matrices, animated poses and model-space world
// matrices; and the quaternion helpers the 3D model code shares. Matrices
// here are m[row][column] with the translation in column 3 and compose as
// parent x child. Built on the loader thread, then posed and drawn on the
// main thread only. No lock.

#include <map>
#include <vector>

#include <boost/enable_shared_from_this.hpp>
#include <boost/shared_ptr.hpp>

#include "core/base/matrix.h"
#include "core/base/qm_link_list.h"
#include "core/base/str.h"
#include "core/base/vec.h"

namespace LsProtoBuf {
class Skeleton;
class Skeleton_Bone;
}  // namespace LsProtoBuf

namespace LS50 {

class TMesh;
class T3dAnimationInstance;

// Used as it is (not normalised).
TMat4 QuatToMatrix(const TQuat& q);
// Scaled or sheared rotations are re-orthonormalised first.
TQuat QuatFromMatrix(const TMat4& m);
// Linear (normalised) for nearly equal or opposite quaternions.
TQuat Slerp(const TQuat& q1, const TQuat& q2, float t);

class TBone : public boost::enable_shared_from_this<TBone> {
 public:
  TBone(const str& jointName, const str& nodeId, int parent, const TMat4& bind);
  virtual ~TBone() = default;
  TBone(const TBone&) = default;
  TBone& operator=(const TBone&) = default;

  // Marks the pose unset: the bone then shows its bind matrix.
  void ResetPose();
  bool IsPoseSet() const { return mTranslation.x != kUnset; }
  // parent: null for a root.
  void UpdateWorldMatrix(const TBone* parent);
  const TMat4& GetWorldMatrix() const { return mWorld; }

  void SetPose(const TQuat& rotation, const TVec3& translation, const TVec3& scale) {
    mRotation = rotation;
    mTranslation = translation;
    mScale = scale;
  }
  const TQuat& GetRotation() const { return mRotation; }
  const TVec3& GetTranslation() const { return mTranslation; }
  const TVec3& GetScale() const { return mScale; }
  const TMat4& GetBindMatrix() const { return mBind; }
  const str& GetJointName() const { return mJointName; }
  const str& GetNodeId() const { return mNodeId; }
  int GetParent() const { return mParent; }

  static constexpr float kUnset = -3.4028235e38f;

 private:
  TMat4 mWorld;
  TQuat mRotation;
  TVec3 mTranslation;
  TVec3 mScale;
  TMat4 mBind;
  str mJointName;
  str mNodeId;
  int mParent;
};

TBone ReadBoneFromProto(const LsProtoBuf::Skeleton_Bone& message);
void WriteBoneToProto(const TBone& bone, LsProtoBuf::Skeleton_Bone& message);

class TSkeleton;
typedef boost::shared_ptr<TSkeleton> TSkeletonPtr;

class TSkeleton : public boost::enable_shared_from_this<TSkeleton> {
 public:
  // Bones whose parent index is not that of an earlier bone become roots
  // (a later parent would be read before it is computed).
  TSkeleton(const str& name, const std::vector<TBone>& bones);
  TSkeleton(const TSkeleton& other);
  virtual ~TSkeleton() = default;
  TSkeleton& operator=(const TSkeleton&) = delete;

  // Not cached: skeletons belong to their models.
  static TSkeletonPtr Create(const str& base, const LsProtoBuf::Skeleton& message);
  void WriteToMessage(LsProtoBuf::Skeleton* message) const;

  void UpdateBones();
  // The index of the bone with that joint name; -1 when none has it.
  int GetBoneIndex(const str& jointName) const;
  // Sets every bone's pose from the instances (weighted blend); bones no
  // instance animates show their bind matrix. World matrices are left for
  // UpdateBones. Main thread.
  void Animate(const TQmList<boost::shared_ptr<T3dAnimationInstance>>& instances);
  // Draws one entry of a skinned model: placed at the bone whose node id is
  // boneName (when there is one), skinned when it is a skinned mesh. The
  // skeleton must be held by a shared pointer.
  void DrawMesh(const boost::shared_ptr<TMesh>& mesh, const str& boneName);

  const str& GetName() const { return mName; }
  const std::vector<TBone>& GetBones() const { return mBones; }
  std::vector<TBone>& GetBones() { return mBones; }

 private:
  str mName;
  std::vector<TBone> mBones;
  std::map<str, unsigned> mJointNames;
  std::map<str, unsigned> mNodeIds;
};

}  // namespace LS50
