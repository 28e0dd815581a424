// Model files through the container factory and the asset manager: load
// states, sub-asset names, meshes, models, cameras, proxies and instances.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/assets/asset_manager.h"
#include "core/assets/loader.h"
#include "core/base/thread_id.h"
#include "model_files_fixture.h"
#include "core/files/file.h"
#include "mesh.pb.h"
#include "model3d/container_file.h"
#include "model3d/effect_3d.h"
#include "model.pb.h"
#include "model3d/animation_3d.h"
#include "model3d/model_instance.h"
#include "model3d/skin_mesh.h"
#include "model3d/skinned_model.h"
#include "model3d/proxy_animation.h"
#include "render/texture.h"

namespace LS50 {
namespace {

// The main thread is thread 0, as in the game: unregistered it would share
// id 0 with the loader thread, which then counts it as itself and loads
// the same container beside it.
const bool gMainRegistered = (RegisterThreadId(), true);

class Models : public ModelFiles {};

// A container comes back even for a broken or missing file; the failure shows in its load state,
// not in a null pointer. An empty model file is no failure: it loads, with no meshes. The class is
// TP3dFile even where there is no file to read, so it cannot depend on the contents.
TEST_F(Models, LoadStatesOfGoodAndBrokenFiles) {
  struct Case {
    const char* name;
    int state;
    size_t meshes;
  };
  const Case cases[] = {
      {"models/lantern.p3d", TAsset::kLoaded, 2},  {"models/empty.p3d", TAsset::kLoaded, 0},
      {"models/truncated.p3d", TAsset::kFailed, 0}, {"models/garbage.p3d", TAsset::kFailed, 0},
      {"models/gone.p3d", TAsset::kFailed, 0},
  };
  for (const Case& c : cases) {
    TContainerFilePtr file = TContainerFile::Get(c.name, true);
    ASSERT_TRUE(file) << c.name;
    EXPECT_EQ(file->GetLoadState(), c.state) << c.name;
    EXPECT_EQ(Names(file->GetMeshes()).size(), c.meshes) << c.name;
    EXPECT_STREQ(file->GetClassName(), "TP3dFile");
  }
}

TEST_F(Models, BackgroundLoadAndSameContainerForOneName) {
  TContainerFilePtr file = TContainerFile::Get("models/lantern.p3d", false);
  ASSERT_TRUE(file);
  // The second lookup gives the same container whether or not the loader is done with it, so one
  // file is not loaded twice.
  EXPECT_EQ(TContainerFile::Get("models/lantern.p3d", false), file);
  EXPECT_EQ(Names(file->GetModels()), std::vector<std::string>{"Lantern"});  // waits for the loader
  // Certain only because GetModels waited; straight after a lookup that does not wait, the state
  // would depend on the loader thread.
  EXPECT_EQ(file->GetLoadState(), TAsset::kLoaded);
  EXPECT_EQ(Names(file->GetCameras()), (std::vector<std::string>{"Front", "Top"}));
  const TMat4 front = file->GetCamera("Front")->GetMatrix();
  EXPECT_TRUE(front == TMat4(1, 0, 0, 5, 0, 1, 0, 6, 0, 0, 1, 7, 0, 0, 0, 1));
}

TEST_F(Models, SubAssetsAreCachedUnderTheBaseName) {
  TContainerFilePtr file = TContainerFile::Get("models/lantern.p3d?group=2", true);
  ASSERT_TRUE(file);
  // Both the ending and the options after the question mark are dropped. The names of the
  // sub-assets are built on what is left.
  EXPECT_EQ(static_cast<TContainerFileImpl&>(*file).GetBaseName(), str("models/lantern"));
  EXPECT_EQ(manager->FindAsset("models/lantern<body>"), file->GetMesh("body"));
  EXPECT_EQ(manager->FindAsset("models/lantern<Lantern>"), file->GetModel("Lantern"));
  // Cameras only through their container.
  EXPECT_FALSE(manager->FindAsset("models/lantern<Front>"));
  // The generic load hands "file.p3d<name>" to the container.
  TAssetPtr roof = manager->LoadAsset("models/lantern.p3d<roof>", true, false);
  ASSERT_TRUE(roof);
  EXPECT_TRUE(roof->IsKindOf(&TMesh::ClassId));
  // The file is loaded but holds nothing of that name: the answer is null, not the container.
  EXPECT_FALSE(manager->LoadAsset("models/lantern.p3d<nothing>", true, false));
}

TEST_F(Models, MeshesAndModelsFromTheFile) {
  TContainerFilePtr file = TContainerFile::Get("models/lantern.p3d", true);
  TMeshPtr body = file->GetMesh("body");
  ASSERT_TRUE(body);
  // The list search is a global template that any list of assets can use.
  EXPECT_EQ(::SearchListForAsset(file->GetMeshes(), str("body")), body);
  // Letter case counts in the search.
  EXPECT_FALSE(::SearchListForAsset(file->GetMeshes(), str("Body")));
  EXPECT_STREQ(body->GetClassName(), "TMesh");
  // A mesh has one of two vertex layouts, and the getter of the other returns null, so the pointer
  // tells which one it is.
  ASSERT_TRUE(body->GetVertices());
  EXPECT_FALSE(body->GetLitVertices());
  EXPECT_EQ(body->GetVertexCount(), 16);
  EXPECT_EQ(body->GetIndexCount(), 48);
  // Generated normals of the prism's sides point away from its axis.
  const TVert& v = body->GetVertices()[0];
  // The dot product of normal and position in the x-z plane. Only its sign matters: positive is
  // outward, whatever the lengths.
  EXPECT_GT(v.normal.x * v.position.x + v.normal.z * v.position.z, 0.0f);

  TModelPtr model = file->GetModel("Lantern");
  ASSERT_TRUE(model);
  EXPECT_TRUE(model->IsType(&TModelImpl::ClassId));
  EXPECT_TRUE(model->IsType(&TModel::ClassId));
  const TModel::TMeshDataList& entries = model->GetMeshDataList();
  ASSERT_EQ(entries.Size(), 2);
  EXPECT_EQ(entries.Begin()->mesh, body);  // the very mesh of the file
  ASSERT_TRUE(entries.Begin()->effect);
  EXPECT_STREQ(entries.Begin()->effect->GetClassName(), "T3dEffect");
  // The inking effect is no mesh entry of its own; it hangs behind the 3D effect as the next in
  // its chain.
  ASSERT_TRUE(entries.Begin()->effect->GetNextEffect());
  EXPECT_STREQ(entries.Begin()->effect->GetNextEffect()->GetClassName(), "TInkingEffect");
  EXPECT_TRUE(model->FindMeshData("roof"));
  EXPECT_FALSE(model->FindMeshData("Roof"));
}

TEST_F(Models, OddElementsAreLeftOutAndTheLoadGoesOn) {
  TContainerFilePtr file = TContainerFile::Get("models/mixed.p3d", true);
  // Dropped elements do not turn the load into a failure, so a caller sees shorter lists and no
  // error. The model "Partial" likewise stays, with the one entry that could be used.
  ASSERT_EQ(file->GetLoadState(), TAsset::kLoaded);
  EXPECT_EQ(Names(file->GetMeshes()), (std::vector<std::string>{"first", "Shared"}));
  // A camera and a mesh of one name: the camera first.
  EXPECT_TRUE(file->GetAsset("Shared")->IsKindOf(&TCamera::ClassId));
  TModelPtr partial = file->GetModel("Partial");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->GetMeshDataList().Size(), 1);
}

TEST_F(Models, EffectTexturesBesideTheFileThenByNameAlone) {
  TModelPtr model = TModel::Get("models/textured.p3d<Textured>", true);
  ASSERT_TRUE(model);
  std::vector<std::string> names;
  const TModel::TMeshDataList& entries = model->GetMeshDataList();
  for (auto it = entries.Begin(), end = entries.End(); it != end; ++it) {
    ASSERT_TRUE(it->effect && it->effect->GetTexture());
    names.push_back(it->effect->GetTexture()->GetName().c_str());
  }
  // The first texture was found in the folder of the model file and carries that folder in its
  // name; the second was not, and was looked up by its bare name.
  EXPECT_EQ(names, (std::vector<std::string>{"models/near.png", "skin.png"}));
}

TEST_F(Models, ModelLookupByFileAndName) {
  struct Case {
    const char* name;
    bool found;
  };
  // The ending may be left out, but letter case counts and the brackets must stand in the right
  // order. A wrong name, no name and a missing file all end in a null model.
  const Case cases[] = {
      {"models/cube.p3d<Cube>", true}, {"models/cube<Cube>", true},   {"models/cube.p3d<cube>", false},
      {"models/cube.p3d", false},      {"models/cube.p3d>x<", false}, {"models/none.p3d<Cube>", false},
  };
  for (const Case& c : cases) EXPECT_EQ(static_cast<bool>(TModel::Get(c.name, true)), c.found) << c.name;
}

// What a lookup that does not wait answers depends on how far the loader
// thread got; a test makes that certain: the loader held, the file is still
// loading; or the file loaded before the lookup.
class TLoaderHeld {
 public:
  explicit TLoaderHeld(TAssetManager* manager) : mLoader(manager->EnsureLoader()) { mLoader->HoldQueue(true); }
  // Letting go in the destructor matters because a failed ASSERT returns from the middle of a
  // test; a loader left on hold would stall the tests after it.
  ~TLoaderHeld() { mLoader->HoldQueue(false); }

 private:
  // Not owned: the manager must outlive this object.
  TLoader* mLoader;
};

TEST_F(Models, ProxyResolvesOnFirstUse) {
  const str lantern("models/lantern.p3d<Lantern>"), nobody("models/lantern.p3d<Nobody>");
  TModelPtr proxy, missing;  // they keep their file
  {
    TLoaderHeld held(manager);
    proxy = TModel::Get(lantern, false);
    // With the file unread nobody can know that this name is missing, so it gets a proxy just like
    // the good one.
    missing = TModel::Get(nobody, false);
    ASSERT_TRUE(proxy && missing);
    for (const TModelPtr& p : {proxy, missing}) {
      EXPECT_TRUE(p->IsKindOf(&TProxyModel::ClassId)) << p->GetName().c_str();
      EXPECT_EQ(p->GetLoadState(), TAsset::kNotLoaded) << p->GetName().c_str();
    }
    // Asking for the proxies' class and state was no use of them: the file is still unread.
    EXPECT_EQ(TContainerFile::Get("models/lantern.p3d", false)->GetLoadState(), TAsset::kNotLoaded);
    // The first use loads the file, the loader still held.
    EXPECT_EQ(proxy->GetMeshDataList().Size(), 2);
    // Once resolved, the proxy answers class questions as the real model, so the same pointer
    // passes for TModelImpl from here on. Code that looks for proxies by class finds only
    // unresolved or failed ones.
    EXPECT_TRUE(proxy->IsKindOf(&TModelImpl::ClassId));
    EXPECT_EQ(proxy->GetLoadState(), TAsset::kLoaded);
    // A proxy whose model does not exist stays usable: it gives an empty list and a failed state,
    // and the caller's pointer stays valid.
    EXPECT_TRUE(missing->GetMeshDataList().IsEmpty());
    EXPECT_FALSE(missing->IsKindOf(&TModelImpl::ClassId));
    EXPECT_EQ(missing->GetLoadState(), TAsset::kFailed);
  }
  // The file loaded already: the real answers at once, no proxies.
  TModelPtr model = TModel::Get(lantern, false);
  ASSERT_TRUE(model);
  EXPECT_FALSE(model->IsKindOf(&TProxyModel::ClassId));
  EXPECT_EQ(model->GetMeshDataList().Size(), 2);
  // Null here, where the same call gave a proxy above. A caller that does not wait must cope with
  // both answers.
  EXPECT_FALSE(TModel::Get(nobody, false)) << "no model of that name in the file";
}

TEST_F(Models, AnimationsOfModelFilesAndTheirProxies) {
  // The generated files hold no animations.
  EXPECT_FALSE(TAnimation::Get("models/cube.p3d<Spin>", true));
  EXPECT_FALSE(TAnimation::Get("models/gone.p3d<Spin>", true));
  std::vector<TAnimationPtr> proxies;  // they keep their files
  {
    TLoaderHeld held(manager);
    for (const char* name : {"models/lantern.p3d<Swing>", "models/gone.p3d<Swing>"}) {
      proxies.push_back(TAnimation::Get(name, false));
      const TAnimationPtr& proxy = proxies.back();
      ASSERT_TRUE(proxy && proxy->IsKindOf(&TProxyAnimation::ClassId)) << name;
      // Neither animation can be found, yet the proxy can still be asked: its length is 0 and its
      // state failed.
      EXPECT_FLOAT_EQ(proxy->GetLength(), 0.0f);
      EXPECT_EQ(proxy->GetLoadState(), TAsset::kFailed);
    }
  }
  // Once the file is loaded a lookup answers at once.
  EXPECT_FALSE(TAnimation::Get("models/lantern.p3d<Swing>", false));
}

TEST_F(Models, InstancesOwnTheirEntriesAndEffects) {
  TModelPtr model = TModel::Get("models/lantern.p3d<Lantern>", true);
  ASSERT_TRUE(model);
  TModelInstancePtr a = TModelInstance::CreateForModel(model), b = TModelInstance::CreateForModel(model);
  TModel::TModelMeshData* entry = a->FindMeshData("body");
  ASSERT_TRUE(entry && entry->effect);
  // The instance has copied the whole chain, not just its first effect: the next effect below
  // differs from the model's too. That is what lets one instance be recoloured without touching
  // the model or other instances.
  EXPECT_NE(entry->effect, model->FindMeshData("body")->effect);
  ASSERT_TRUE(entry->effect->GetNextEffect());
  EXPECT_NE(entry->effect->GetNextEffect(), model->FindMeshData("body")->effect->GetNextEffect());
  entry->effect.reset();
  EXPECT_TRUE(b->FindMeshData("body")->effect);
  // An entry whose mesh name is already in the list is refused, so "roof" has to be removed before
  // it can be added again. Removing it twice is no error, just false.
  EXPECT_FALSE(a->AddMeshData(*b->FindMeshData("roof")));
  EXPECT_TRUE(a->RemoveMeshData("roof"));
  EXPECT_FALSE(a->RemoveMeshData("roof"));
  EXPECT_TRUE(a->AddMeshData(*b->FindMeshData("roof")));
  // Neither the removal nor the lost effect reached the model, which still has both entries.
  EXPECT_EQ(model->GetMeshDataList().Size(), 2);
  EXPECT_EQ(a->GetName(), str("Lantern"));

  // Unlike TModel::Get, this gives an instance even when the model does not exist. It has no
  // entries, and drawing it must simply do nothing.
  TModelInstancePtr none = TModelInstance::Create("models/lantern.p3d<Nobody>", true);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->GetMeshDataList().IsEmpty());
  none->Draw();
}

// Corners 0, 1, 2 lie at (0, 0), (1, 0), (0, 1), and the cross product of (1, 0, 0) and (0, 1, 0)
// is (0, 0, 1). The strip uses corner 0 in its first triangle only. The fan uses it in both, which
// face the same way, so the sum still comes out at length 1.
TEST(MeshNormals, GeneratedForTrianglesOnly) {
  struct Case {
    int drawType;
    std::vector<uint16_t> indices;
    TVec3 normal0;
  };
  const Case cases[] = {
      {4, {0, 1, 2}, TVec3(0, 0, 1)},
      {5, {0, 1, 2, 3}, TVec3(0, 0, 1)},
      {6, {0, 1, 2, 3}, TVec3(0, 0, 1)},
      {2, {0, 1, 2}, TVec3()},
      {4, {0, 1}, TVec3()},
      {4, {0, 1, 9}, TVec3()},  // an index past the vertices adds nothing
  };
  for (const Case& c : cases) {
    // New vertices for each case: normals that are already set are left alone, so results of the
    // case before would stay.
    TVert v[4];
    v[1].position = TVec3(1, 0, 0);
    v[2].position = TVec3(0, 1, 0);
    v[3].position = TVec3(-1, 1, 0);
    TMeshImpl::GenerateNormals(4, v, c.indices, c.drawType);
    EXPECT_TRUE(v[0].normal == c.normal0) << c.drawType << " " << c.indices.size();
  }
  TVert own[3];
  // Corner 0 brings its own normal and keeps it, while corner 2 has none and gets the triangle's.
  own[0].normal = TVec3(1, 0, 0);
  own[1].position = TVec3(1, 0, 0);
  own[2].position = TVec3(0, 1, 0);
  TMeshImpl::GenerateNormals(3, own, {0, 1, 2}, 4);
  EXPECT_TRUE(own[0].normal == TVec3(1, 0, 0));
  EXPECT_TRUE(own[2].normal == TVec3(0, 0, 1));
}

TEST(ModelEntries, ListsSortByTheAddressOfTheirMesh) {
  std::vector<TMeshPtr> meshes;
  for (int k = 0; k < 3; ++k) meshes.push_back(TMeshPtr(new TMeshImpl("m", new TVert[1], 1, {0}, 1)));
  // Memory addresses follow no set order, so the meshes are sorted first; then index 0 is known to
  // have the lowest address.
  std::sort(meshes.begin(), meshes.end(), [](const TMeshPtr& a, const TMeshPtr& b) { return a.get() < b.get(); });
  TQmLinkList<TModel::TModelMeshData> entries;
  // Put in out of order, so that the sort has something to do.
  for (int k : {2, 0, 1}) entries.PushBack(TModel::TModelMeshData(meshes[size_t(k)]));
  ASSERT_TRUE(entries.Sort());
  std::vector<TMesh*> order;
  for (auto it = entries.Begin(), end = entries.End(); it != end; ++it) order.push_back(it->mesh.get());
  EXPECT_EQ(order, (std::vector<TMesh*>{meshes[0].get(), meshes[1].get(), meshes[2].get()}));
}

TEST(MeshMessages, BothLayoutsRoundTripAndBadMeshesAreRefused) {
  TVert* vertices = new TVert[3];
  vertices[1].position = TVec3(1, 0, 0);
  vertices[2].position = TVec3(0, 1, 0);
  TMeshImpl mesh("tri", vertices, 3, {0, 1, 2}, 5);
  LsProtoBuf::Mesh message;
  mesh.WriteToMessage(&message);
  EXPECT_EQ(message.vertex_type(), 1);
  // The message has its own numbering of the draw types: a triangle strip is 5 in the mesh and 3
  // in the message, and must come back as 5.
  EXPECT_EQ(message.primitive_type(), 3);
  TMeshPtr back = TMeshImpl::Create("x", message);
  ASSERT_TRUE(back);
  EXPECT_EQ(static_cast<TMeshImpl&>(*back).GetDrawType(), 5);
  // No normal was set above, so this one was generated from the triangle.
  EXPECT_TRUE(back->GetVertices()[2].normal == TVec3(0, 0, 1));

  TLitVert* lit = new TLitVert[1];
  lit[0].color = TColor32(0x80112233u);
  TMeshImpl litMesh("dot", lit, 1, {0}, 1);
  LsProtoBuf::Mesh litMessage;
  litMesh.WriteToMessage(&litMessage);
  TMeshPtr litBack = TMeshImpl::Create("x", litMessage);
  ASSERT_TRUE(litBack && litBack->GetLitVertices());
  // The packed colour comes back bit for bit, its partial alpha of 80 included.
  EXPECT_EQ(litBack->GetLitVertices()[0].color.value, 0x80112233u);

  // The bad messages start as copies of the good one, so a refusal comes from what was changed and
  // not from some other flaw.
  LsProtoBuf::Mesh bad = message;
  bad.set_vertex_type(LsProtoBuf::VERTEX_RESERVED_4);
  EXPECT_FALSE(TMeshImpl::Create("x", bad));
  bad = message;
  bad.add_indices(3);  // past the three vertices
  EXPECT_FALSE(TMeshImpl::Create("x", bad));
  // The indices stay, so they now point into an empty vertex list.
  bad.clear_vertices();
  EXPECT_FALSE(TMeshImpl::Create("x", bad));
}

TEST_F(Models, SkinnedBarBendsWithItsAnimation) {
  TModelPtr model = TModel::Get("models/bar.p3d<Bar>", true);
  ASSERT_TRUE(model && model->IsKindOf(&TSkinnedModel::ClassId));
  TSkinnedModel* bar = static_cast<TSkinnedModel*>(model.get());
  ASSERT_TRUE(bar->GetSkeleton());
  ASSERT_EQ(bar->GetSkeleton()->GetBones().size(), 2u);
  TAnimationPtr bend = TAnimation::Get("models/bar.p3d<Bend>", true);
  ASSERT_TRUE(bend && bend->IsKindOf(&TSkeletalAnimation::ClassId));
  EXPECT_EQ(static_cast<TSkeletalAnimation*>(bend.get())->GetKeyCount(), 5);
  const TModel::TModelMeshData* entry = model->FindMeshData("bar");
  // The skinned mesh keeps what posing needs; a plain mesh in this entry could not follow the
  // bones.
  ASSERT_TRUE(entry && entry->mesh->IsKindOf(&TSkinMesh::ClassId));

  // A stopped clock at 0.4 s: key 1, the upper half turned 0.7 about z.
  TClockPtr clock = TClock::Create();
  TQmLinkList<T3dAnimationInstancePtr> playing;
  playing.PushBack(T3dAnimationInstance::Create("models/bar.p3d<Bend>", T3dAnimationInstance::kLoop, 0.4f, 1, clock));
  TSkeletonPtr skeleton = bar->GetSkeleton();
  // The order matters: Animate sets the bones from the playing animations, UpdateBones works out
  // their matrices from that, and DrawMesh moves the vertices by those matrices. A step left out
  // would show an older pose.
  skeleton->Animate(playing);
  skeleton->UpdateBones();
  skeleton->DrawMesh(entry->mesh, str());
  // Read after DrawMesh, which puts the posed vertices into the mesh itself.
  const TLitVert* posed = entry->mesh->GetLitVertices();
  const int count = entry->mesh->GetVertexCount();
  // Keeps the index count - 4 below within the mesh.
  ASSERT_GT(count, 8);
  // The foot stays; the top corner (-0.3, 2, -0.3) turns about the middle.
  const float c = std::cos(0.7f), s = std::sin(0.7f);
  EXPECT_NEAR(posed[0].position.y, -2, 1e-4f);
  // The corner (-0.3, 2) turns towards positive x: with cos 0.7 = 0.765 and sin 0.7 = 0.644, x is
  // -0.229 + 1.288 = 1.059 and y is 0.193 + 1.530 = 1.723. z lies along the axis and stays.
  EXPECT_NEAR(posed[count - 4].position.x, -0.3f * c + 2 * s, 1e-3f);
  EXPECT_NEAR(posed[count - 4].position.y, 0.3f * s + 2 * c, 1e-3f);
  EXPECT_NEAR(posed[count - 4].position.z, -0.3f, 1e-4f);

  // Written back: the bind transforms, not the pose.
  LsProtoBuf::Model written;
  model->WriteToMessage(&written);
  ASSERT_EQ(written.skeleton().bones_size(), 2);
  EXPECT_FLOAT_EQ(written.skeleton().bones(1).translation().y(), 2);
  // w = 1 means no turn. The pose's turn of 0.7 would give cos 0.35 = 0.939, far outside the
  // tolerance.
  EXPECT_NEAR(written.skeleton().bones(1).rotation().xyzw().w(), 1, 1e-6f);
  // A second model of one file poses apart: it still shows its bind pose.
  TModelPtr other = TSkinnedModel::Create("models/copy", written);
  ASSERT_TRUE(other);
  EXPECT_TRUE(static_cast<TSkinnedModel*>(other.get())->GetSkeleton()->GetBones()[1].GetWorldMatrix() == TMat4());
  written.clear_skeleton();
  // Without bones there is nothing to skin to, so no model is made, not even an unskinned one.
  EXPECT_FALSE(TSkinnedModel::Create("models/copy", written));
}

}  // namespace
}  // namespace LS50
