// Quaternion helpers, bones and skeletons, skeletal animations and their
// instances, pose blending and CPU skinning.
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/time_source.h"
#include "model3d/animation_3d.h"
#include "model3d/skeleton.h"
#include "model3d/skin_mesh.h"
#include "skeletalanimation.pb.h"
#include "skeleton.pb.h"
#include "skin.pb.h"

namespace LS50 {
namespace {

const float kHalf = std::sqrt(0.5f);

void ExpectQuatNear(const TQuat& a, const TQuat& b, float eps = 1e-5f) {
  // q and -q are the same rotation.
  const float sign = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w < 0 ? -1.0f : 1.0f;
  EXPECT_NEAR(a.x, sign * b.x, eps);
  EXPECT_NEAR(a.y, sign * b.y, eps);
  EXPECT_NEAR(a.z, sign * b.z, eps);
  EXPECT_NEAR(a.w, sign * b.w, eps);
}

void ExpectVecNear(const TVec3& a, const TVec3& b, float eps = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TMat4 Translation(float x, float y, float z) { return TMat4(1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, z, 0, 0, 0, 1); }

TEST(Quaternions, MatrixOfQuaternion) {
  EXPECT_TRUE(QuatToMatrix(TQuat(0, 0, 0, 1)) == TMat4());
  const TMat4 m = QuatToMatrix(TQuat(0, 0, kHalf, kHalf));
  EXPECT_NEAR(m(0, 1), 1, 1e-6f);
  EXPECT_NEAR(m(1, 0), -1, 1e-6f);
  EXPECT_NEAR(m(0, 0), 0, 1e-6f);
}

TEST(Quaternions, QuaternionOfMatrixRoundTrips) {
  // One case for each branch of the reading (trace positive, x, y, z largest).
  const TQuat cases[] = {TQuat(0.1f, 0.2f, 0.3f, 0.927362f), TQuat(0.9f, 0.1f, 0.1f, 0.412311f),
                         TQuat(0.1f, 0.95f, 0.1f, 0.2783882f), TQuat(0.05f, 0.1f, 0.99f, 0.0866025f)};
  for (TQuat q : cases) {
    q.Normalize();
    TMat4 m = QuatToMatrix(q);
    m(0, 3) = 7;  // Translation is left out.
    ExpectQuatNear(QuatFromMatrix(m), q, 1e-4f);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m(i, j) *= 2;
    ExpectQuatNear(QuatFromMatrix(m), q, 1e-4f);
  }
}

TEST(Quaternions, Slerp) {
  const TQuat q(0, 0, kHalf, kHalf), r(kHalf, 0, 0, kHalf);
  for (float t : {0.0f, 0.3f, 1.0f}) ExpectQuatNear(Slerp(q, TQuat(-q.x, -q.y, -q.z, -q.w), t), q);
  ExpectQuatNear(Slerp(q, r, 0), q);
  ExpectQuatNear(Slerp(q, r, 1), r);
  // Halfway between a quarter turn about z and none: an eighth turn.
  ExpectQuatNear(Slerp(TQuat(0, 0, 0, 1), q, 0.5f), TQuat(0, 0, std::sin(0.3926991f), std::cos(0.3926991f)));
  // Dot product 0.995: the normalised linear blend.
  const TQuat a(0, 0, 0, 1), b(0, 0, std::sqrt(1 - 0.995f * 0.995f), 0.995f);
  TQuat lin(0, 0, 0.5f * b.z, 0.5f + 0.5f * b.w);
  ExpectQuatNear(Slerp(a, b, 0.5f), lin.Normalize(), 1e-6f);
}

TEST(Bones, WorldMatrixFromPoseOrBind) {
  TBone root("r", "R", -1, Translation(0, 5, 0));
  EXPECT_FALSE(root.IsPoseSet());
  root.UpdateWorldMatrix(nullptr);
  EXPECT_TRUE(root.GetWorldMatrix() == Translation(0, 5, 0));
  // A root's pose scale is ignored; a child's scales its columns.
  root.SetPose(TQuat(0, 0, 0, 1), TVec3(1, 2, 3), TVec3(2, 2, 2));
  root.UpdateWorldMatrix(nullptr);
  EXPECT_TRUE(root.GetWorldMatrix() == Translation(1, 2, 3));
  TBone child("c", "C", 0, Translation(0, 1, 0));
  child.UpdateWorldMatrix(&root);
  EXPECT_TRUE(child.GetWorldMatrix() == Translation(1, 3, 3));
  child.SetPose(TQuat(0, 0, 0, 1), TVec3(1, 2, 3), TVec3(2, 2, 2));
  child.UpdateWorldMatrix(&root);
  EXPECT_TRUE(child.GetWorldMatrix() == TMat4(2, 0, 0, 2, 0, 2, 0, 4, 0, 0, 2, 6, 0, 0, 0, 1));
  child.ResetPose();
  EXPECT_FALSE(child.IsPoseSet());
}

TEST(Skeletons, MessagesAndLookups) {
  LsProtoBuf::Skeleton message;
  message.set_name("S");
  struct BoneCase {
    const char* joint;
    const char* node;
    int parent;
  };
  // The last bone names a parent after it: it is kept as a root.
  const BoneCase bones[] = {{"a", "A", -1}, {"b", "B", 0}, {"c", "C", 1}, {"d", "D", 7}};
  for (const BoneCase& b : bones) {
    LsProtoBuf::Skeleton_Bone* bone = message.add_bones();
    bone->set_joint_name(b.joint);
    bone->set_node_id(b.node);
    bone->set_parent_index(b.parent);
    bone->mutable_translation()->set_y(1);
    if (b.parent == 0) bone->clear_parent_index();
  }
  TSkeletonPtr skeleton = TSkeleton::Create("base", message);
  ASSERT_EQ(skeleton->GetBones().size(), 4u);
  EXPECT_EQ(skeleton->GetBoneIndex("c"), 2);
  EXPECT_EQ(skeleton->GetBoneIndex("C"), -1);
  EXPECT_EQ(skeleton->GetBones()[3].GetParent(), -1);
  // Absent rotation: the zero quaternion gives the identity rotation.
  EXPECT_TRUE(skeleton->GetBones()[2].GetWorldMatrix() == Translation(0, 3, 0));

  LsProtoBuf::Skeleton written;
  skeleton->WriteToMessage(&written);
  EXPECT_EQ(written.name(), "S");
  EXPECT_FALSE(written.bones(1).has_parent_index());
  EXPECT_EQ(written.bones(0).parent_index(), -1);
  EXPECT_FLOAT_EQ(written.bones(1).translation().y(), 1);
  TSkeletonPtr again = TSkeleton::Create("base", written);
  EXPECT_TRUE(again->GetBones()[2].GetWorldMatrix() == Translation(0, 3, 0));
  EXPECT_EQ(again->GetBones()[1].GetParent(), 0);
}

// Duration 2, five keys on "Arm" (translation x = key index), one key on "Leg".
boost::shared_ptr<TSkeletalAnimation> FiveKeys() {
  TAnimationChannel arm, leg;
  arm.name = "Arm";
  for (int i = 0; i < 5; ++i) {
    arm.rotations.push_back(TQuat(0, 0, 0, 1));
    arm.translations.push_back(TVec3(float(i), 0, 0));
    arm.scales.push_back(TVec3(1, 1, 1));
  }
  leg.name = "Leg";
  leg.rotations = {TQuat(0, 0, 0, 1)};
  leg.translations = {TVec3(9, 9, 9)};
  return boost::shared_ptr<TSkeletalAnimation>(new TSkeletalAnimation("Walk", {leg, arm}, 2.0f));
}

TEST(SkeletalAnimations, SamplesKeysAtTheKeyRate) {
  boost::shared_ptr<TSkeletalAnimation> walk = FiveKeys();
  EXPECT_EQ(walk->GetKeyCount(), 5);
  EXPECT_FLOAT_EQ(walk->GetKeyRate(), 2.5f);
  struct Case {
    const char* channel;
    float time;
    float x;
  };
  const Case cases[] = {{"Arm", 0.4f, 1}, {"Arm", 0.6f, 1.5f}, {"Arm", 1.8f, 4}, {"Arm", 9, 4},
                        {"Arm", -1, 0},   {"Leg", 1.0f, 9},    {"Leg", 7, 9}};
  for (const Case& c : cases) {
    TQuat r;
    TVec3 t, s;
    ASSERT_TRUE(walk->Sample(c.channel, c.time, r, t, s)) << c.channel << " " << c.time;
    EXPECT_NEAR(t.x, c.x, 1e-5f) << c.channel << " " << c.time;
  }
  // The one-key channel had no scale: padded to unit scale.
  TQuat r;
  TVec3 t, s(5, 5, 5);
  ASSERT_TRUE(walk->Sample("Leg", 0, r, t, s));
  ExpectVecNear(s, TVec3(1, 1, 1));
  s = TVec3(5, 5, 5);
  EXPECT_FALSE(walk->Sample("arm", 0, r, t, s));
  EXPECT_FLOAT_EQ(s.x, 5);

  TSkeletalAnimation single("One", {FiveKeys()->GetChannels()[0]}, 2.0f);
  EXPECT_EQ(single.GetKeyCount(), 0);
  EXPECT_FLOAT_EQ(single.GetKeyRate(), 0);
  ASSERT_TRUE(single.Sample("Leg", 1, r, t, s));
  EXPECT_FLOAT_EQ(t.x, 9);
}

TEST(SkeletalAnimations, MessagesRoundTrip) {
  LsProtoBuf::SkeletalAnimation message;
  FiveKeys()->WriteToMessage(&message);
  EXPECT_EQ(message.channels_size(), 2);
  EXPECT_EQ(message.channels(1).translations_size(), 5);
  TAnimationPtr read = TSkeletalAnimation::Create("base", message);
  ASSERT_TRUE(read->IsKindOf(&T3dAnimation::ClassId));
  EXPECT_FLOAT_EQ(read->GetLength(), 2);
  TQuat r;
  TVec3 t, s;
  ASSERT_TRUE(static_cast<TSkeletalAnimation*>(read.get())->Sample("Arm", 0.6f, r, t, s));
  EXPECT_NEAR(t.x, 1.5f, 1e-5f);
}

// An instance playing an animation it was handed, on a clock the test sets.
class Playing : public T3dAnimationInstance {
 public:
  Playing(const TAnimationPtr& animation, int mode, float weight, const TClockPtr& clock)
      : T3dAnimationInstance("none", mode, 0, weight, clock) {
    SetAnimation(animation);
  }
};

TEST(AnimationInstances, PlayModesFoldTheTime) {
  struct Case {
    int mode;
    float elapsed;
    float time;
  };
  const Case cases[] = {{0, 1.5f, 1.5f}, {0, 5, 1},      {1, 5, 2},      {2, 2.5f, 1.5f},
                        {2, 3, 1},       {2, 4.5f, 0.5f}, {2, 5.5f, 1.5f}};
  // A running clock on the manual time source: no real millisecond passes.
  TManualTimeSource time(1000);
  TScopedTimeSource scope(&time);
  TClockPtr clock = TClock::Create();
  clock->Resume();
  for (const Case& c : cases) {
    Playing instance(FiveKeys(), c.mode, 1, clock);
    instance.SetTime(c.elapsed);
    EXPECT_NEAR(instance.GetTime(), c.time, 1e-3f) << c.mode << " " << c.elapsed;
  }
  // Without an animation the time is 0 whatever the clock says.
  Playing none(TAnimationPtr(), 0, 1, clock);
  none.SetTime(3);
  EXPECT_EQ(none.GetTime(), 0);
}

TEST(AnimationInstances, SkeletonBlendsByWeight) {
  TSkeletonPtr skeleton(new TSkeleton("S", {TBone("arm", "Arm", -1, Translation(0, 7, 0)),
                                            TBone("other", "Other", 0, Translation(0, 1, 0))}));
  // A running clock on the manual time source: no real millisecond passes.
  TManualTimeSource time(1000);
  TScopedTimeSource scope(&time);
  TClockPtr clock = TClock::Create();
  clock->Resume();
  // Two instances at keys 0 and 4 (translations 0 and 4): weights 1 and 3.
  boost::shared_ptr<Playing> first(new Playing(FiveKeys(), 1, 1, clock));
  boost::shared_ptr<Playing> second(new Playing(FiveKeys(), 1, 3, clock));
  second->SetTime(2);
  TQmLinkList<T3dAnimationInstancePtr> instances;
  instances.PushBack(first);
  instances.PushBack(second);
  skeleton->Animate(instances);
  skeleton->UpdateBones();
  ExpectVecNear(skeleton->GetBones()[0].GetTranslation(), TVec3(3, 0, 0));
  EXPECT_FALSE(skeleton->GetBones()[1].IsPoseSet());
  EXPECT_TRUE(skeleton->GetBones()[1].GetWorldMatrix() == Translation(3, 1, 0));
  // Weight 0 everywhere, or no instance: back to the bind pose.
  first->SetWeight(0);
  second->SetWeight(0);
  skeleton->Animate(instances);
  EXPECT_FALSE(skeleton->GetBones()[0].IsPoseSet());
  skeleton->UpdateBones();
  EXPECT_TRUE(skeleton->GetBones()[0].GetWorldMatrix() == Translation(0, 7, 0));
}

// One turn held by two animations with opposite quaternion signs: blended
// half and half it stays that turn instead of cancelling out.
TEST(AnimationInstances, BlendedQuaternionsAreSignAligned) {
  const float s = std::sin(0.4f), c = std::cos(0.4f);
  TAnimationChannel plus, minus;
  plus.name = minus.name = "Hip";
  plus.rotations = {TQuat(0, 0, s, c)};
  minus.rotations = {TQuat(0, 0, -s, -c)};
  TSkeletonPtr skeleton(new TSkeleton("S", {TBone("hip", "Hip", -1, TMat4())}));
  TClockPtr clock = TClock::Create();
  TQmLinkList<T3dAnimationInstancePtr> instances;
  for (const TAnimationChannel& channel : {plus, minus}) {
    TAnimationPtr animation(new TSkeletalAnimation("Turn", {channel}, 1));
    instances.PushBack(boost::shared_ptr<Playing>(new Playing(animation, 1, 1, clock)));
  }
  skeleton->Animate(instances);
  const TQuat r = skeleton->GetBones()[0].GetRotation();
  EXPECT_NEAR(std::fabs(r.z), s, 1e-5f);
  EXPECT_NEAR(std::fabs(r.w), c, 1e-5f);
  EXPECT_GT(r.z * r.w, 0) << "the same turn, not its reverse";
}

// Two skin bones that translate by (2, 0, 0) and (0, 2, 0).
struct SkinFixture {
  TSkeletonPtr skeleton{new TSkeleton("S", {TBone("a", "A", -1, Translation(2, 0, 0)),
                                            TBone("b", "B", -1, Translation(0, 2, 0))})};
  static TMeshPtr Base() {
    TVert* v = new TVert[3];
    for (int i = 0; i < 3; ++i) {
      v[i].position = TVec3(float(i), 1, 0);
      v[i].normal = TVec3(0, 0, 1);
      v[i].uv = TVec2(0.25f * float(i), 0.5f);
    }
    return TMeshPtr(new TMeshImpl("tri", v, 3, {0, 1, 2}, 4));
  }
  static TSkinMesh::TVertexSkinInfo Info(uint16_t b0, float w0, uint16_t b1, float w1) {
    TSkinMesh::TVertexSkinInfo info;
    info.bones[0] = b0;
    info.weights[0] = w0;
    info.bones[1] = b1;
    info.weights[1] = w1;
    info.weights[2] = info.weights[3] = 0;
    return info;
  }
};

TEST(SkinMeshes, BlendsInfluencesAndStopsAtZeroWeight) {
  SkinFixture f;
  // Vertex 0: half and half. Vertex 1: first weight 0 (collapses to the
  // origin). Vertex 2: a slot past the skin's bones (keeps its place).
  boost::shared_ptr<TSkinMesh> skin(new TSkinMesh(
      "skin", SkinFixture::Base(),
      {SkinFixture::Info(0, 0.5f, 1, 0.5f), SkinFixture::Info(0, 0, 1, 1), SkinFixture::Info(9, 1, 0, 0)},
      {TMat4(), TMat4()}, {"a", "b"}));
  // Before the first skinning: an unposed copy.
  ExpectVecNear(skin->GetVertices()[0].position, TVec3(0, 1, 0));
  skin->Skin(f.skeleton);
  const TVert* v = skin->GetVertices();
  ExpectVecNear(v[0].position, TVec3(1, 2, 0));
  ExpectVecNear(v[0].normal, TVec3(0, 0, 1));
  EXPECT_FLOAT_EQ(v[0].uv.x, 0);
  ExpectVecNear(v[1].position, TVec3(0, 0, 0));
  ExpectVecNear(v[1].normal, TVec3(0, 0, 0));
  ExpectVecNear(v[2].position, TVec3(2, 1, 0));
}

TEST(SkinMeshes, BindPoseGivesTheBaseMesh) {
  SkinFixture f;
  std::vector<TMat4> offsets;
  for (const TBone& bone : f.skeleton->GetBones()) offsets.push_back(bone.GetWorldMatrix().Inverse());
  // Skin bones named in another order than the skeleton's: the table maps them.
  boost::shared_ptr<TSkinMesh> shared(new TSkinMesh("skin", SkinFixture::Base(),
                                                    {SkinFixture::Info(0, 0.25f, 1, 0.75f),
                                                     SkinFixture::Info(1, 1, 0, 0), SkinFixture::Info(0, 1, 0, 0)},
                                                    {offsets[1], offsets[0]}, {"b", "a"}));
  shared->Skin(f.skeleton);
  const TVert* base = shared->GetBaseMesh()->GetVertices();
  for (int i = 0; i < 3; ++i) {
    ExpectVecNear(shared->GetVertices()[i].position, base[i].position);
    ExpectVecNear(shared->GetVertices()[i].normal, base[i].normal);
  }
  // A later skeleton of the same name reuses the first one's table.
  TSkeletonPtr renamed(
      new TSkeleton("S", {TBone("b", "B", -1, Translation(0, 0, 5)), TBone("a", "A", -1, Translation(0, 0, 9))}));
  shared->Skin(renamed);
  ExpectVecNear(shared->GetVertices()[1].position, TVec3(-1, 1, 5));
}

TEST(SkinMeshes, MessagesWriteInfluencesUpToTheFirstZeroWeight) {
  LsProtoBuf::Skin message;
  TSkinMesh("skin", SkinFixture::Base(),
            {SkinFixture::Info(0, 0.5f, 1, 0.5f), SkinFixture::Info(1, 1, 0, 0), SkinFixture::Info(0, 0, 1, 1)},
            {TMat4(), Translation(1, 0, 0)}, {"a", "b"})
      .WriteSkinToMessage(&message);
  ASSERT_EQ(message.vertex_skin_data_size(), 3);
  EXPECT_EQ(message.vertex_skin_data(0).weights_size(), 2);
  EXPECT_EQ(message.vertex_skin_data(1).bone_indices_size(), 1);
  EXPECT_EQ(message.vertex_skin_data(2).weights_size(), 0);
  EXPECT_EQ(message.mesh().vertices_size(), 3);
  EXPECT_EQ(message.bone_names(1), "b");
  TMeshPtr read = TSkinMesh::Create("base", message);
  ASSERT_TRUE(read && read->IsKindOf(&TSkinMesh::ClassId));
  EXPECT_EQ(read->GetVertexCount(), 3);
  // Skin data for fewer vertices than the mesh has: refused.
  message.mutable_vertex_skin_data()->RemoveLast();
  EXPECT_FALSE(TSkinMesh::Create("base", message));
}

// Skin records past the vertices and bone names past (or short of) the
// offset matrices are kept for writing back; skinning reads only what it
// can use.
TEST(SkinMeshes, ReadThenWrittenKeepsSurplusRecordsAndNames) {
  struct Case {
    int records;
    std::vector<std::string> names;
  } cases[] = {{5, {"a", "b", "c"}}, {3, {"a"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names.size());
    LsProtoBuf::Skin written;
    TSkinMesh("skin", SkinFixture::Base(), {SkinFixture::Info(0, 1, 0, 0)}, {TMat4(), TMat4()}, {"a", "b"})
        .WriteSkinToMessage(&written);
    written.clear_vertex_skin_data();
    for (int i = 0; i < c.records; ++i) {
      LsProtoBuf::Skin_VertexSkinData* data = written.add_vertex_skin_data();
      data->add_bone_indices(uint32_t(i % 2));
      data->add_weights(1);
    }
    written.clear_bone_names();
    for (const std::string& name : c.names) written.add_bone_names(name);
    TMeshPtr read = TSkinMesh::Create("surplus", written);
    ASSERT_TRUE(read);
    TSkinMesh& skin = static_cast<TSkinMesh&>(*read);
    SkinFixture f;
    skin.Skin(f.skeleton);
    ExpectVecNear(skin.GetVertices()[0].position, TVec3(2, 1, 0));
    // A skin bone without a name follows no skeleton bone.
    ExpectVecNear(skin.GetVertices()[1].position, c.names.size() > 1 ? TVec3(1, 3, 0) : TVec3(1, 1, 0));
    LsProtoBuf::Skin again;
    skin.WriteSkinToMessage(&again);
    EXPECT_EQ(again.vertex_skin_data_size(), c.records);
    ASSERT_EQ(again.bone_names_size(), int(c.names.size()));
    EXPECT_EQ(again.bone_names(int(c.names.size()) - 1), c.names.back());
    EXPECT_EQ(again.bone_matrices_size(), 2);
  }
}

}  // namespace
}  // namespace LS50
