// Collada materials bound to meshes, skin weights, node animations and the
// visual scenes that become skinned models.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "dae_fixture.h"
#include "model3d/effect_3d.h"
#include "model3d/skin_mesh.h"
#include "model3d/skinned_model.h"
#include "render/texture.h"
#include "skin.pb.h"

namespace LS50 {
namespace {

using namespace dae_test;

// Five positions, of which the one triangle uses 0, 1 and 2. The material argument is the symbol
// written on the triangles, which a node's instance_material has to repeat to bind anything; it is
// not a material's id.
std::string TriangleGeometry(const std::string& id = "tri", const std::string& material = "paint") {
  return Geometry(id, Source(id + "-p", {0, 0, 0, 1, 0, 0, 0, 1, 0, 2, 2, 0, 3, 3, 0}, "X Y Z"),
                  Triangles(id, "", 1, "0 1 2", material));
}

// Takes the shading element alone. An effect with a texture also needs newparam elements beside
// the technique, so the tests with samplers write theirs out in full.
std::string Effect(const std::string& id, const std::string& technique) {
  return "<effect id=\"" + id + "\"><profile_COMMON><technique>" + technique +
         "</technique></profile_COMMON></effect>";
}

// An empty sid leaves the attribute out altogether, which is how the tests make a node that has an
// id but no joint name.
std::string Node(const std::string& id, const std::string& inner, const std::string& sid = "") {
  return "<node id=\"" + id + "\"" + (sid.empty() ? "" : " sid=\"" + sid + "\"") + ">" + inner + "</node>";
}

// Binds the material with the id target to those triangles of the geometry that carry the given
// symbol.
std::string GeometryInstance(const std::string& url, const std::string& symbol, const std::string& target) {
  return "<instance_geometry url=\"#" + url + "\"><bind_material><technique_common><instance_material symbol=\"" +
         symbol + "\" target=\"#" + target + "\"/></technique_common></bind_material></instance_geometry>";
}

// Also writes the closing scene element that instances the visual scene, so the result goes last
// in a document.
std::string Scene(const std::string& id, const std::string& nodes) {
  return "<library_visual_scenes><visual_scene id=\"" + id + "\">" + nodes +
         "</visual_scene></library_visual_scenes><scene><instance_visual_scene url=\"#" + id + "\"/></scene>";
}

class DaeScenes : public DaeReader {
 protected:
  // Copies the list into a vector so that a test can pick entries by index, in the model's order.
  std::vector<TModel::TModelMeshData> Entries(const TModelPtr& model) {
    std::vector<TModel::TModelMeshData> out;
    const TModel::TMeshDataList& list = model->GetMeshDataList();
    for (auto it = list.Begin(), end = list.End(); it != end; ++it) out.push_back(*it);
    return out;
  }
};

TEST_F(DaeScenes, MaterialsBindEffectsToTheNodesMeshes) {
  // The ambient colour of "red-fx" has a line break between two of its numbers, so the reader has
  // to take any white space as a separator. "none-fx" holds a shading element of no known kind.
  const std::string effects =
      "<library_effects>" +
      Effect("red-fx", "<phong><diffuse><color>1 0 0 1</color></diffuse><ambient><color>0.2\n0.1 0 1</color></ambient>"
                       "<shininess><float>12</float></shininess></phong>") +
      Effect("flat-fx", "<constant><emission><color>0 1 0 1</color></emission></constant>") +
      Effect("none-fx", "<unknown/>") + "</library_effects>";
  // "red" and "crimson" are two materials on the one effect "red-fx"; the check further down that
  // entries 0 and 1 share an effect rests on this.
  const std::string materials =
      "<library_materials><material id=\"red\"><instance_effect url=\"#red-fx\"/></material>"
      "<material id=\"crimson\"><instance_effect url=\"#red-fx\"/></material>"
      "<material id=\"flat\"><instance_effect url=\"#flat-fx\"/></material>"
      "<material id=\"plain\"><instance_effect url=\"#none-fx\"/></material></library_materials>";
  // One geometry instanced by three nodes, each binding its own material.
  const std::string nodes = Node("a", GeometryInstance("tri", "paint", "red")) +
                            Node("b", GeometryInstance("tri", "paint", "crimson")) +
                            Node("c", GeometryInstance("tri", "paint", "flat") + Node("d", GeometryInstance("tri", "other", "plain")));
  Read(Collada(effects + materials + "<library_geometries>" + TriangleGeometry() + "</library_geometries>" +
               Scene("Room", nodes)));
  ASSERT_TRUE(parser->Succeeded()) << log;
  const std::vector<TModelPtr> models = All(parser->GetModels());
  ASSERT_EQ(models.size(), 1u);
  EXPECT_EQ(models[0]->GetName(), str("Room"));
  const std::vector<TModel::TModelMeshData> entries = Entries(models[0]);
  // Node "d" sits inside "c" and counts like the other three: each node that instances a geometry
  // adds one entry, a parent before its child.
  ASSERT_EQ(entries.size(), 4u);
  const char* nodeIds[] = {"a", "b", "c", "d"};
  for (size_t k = 0; k < 4; ++k) {
    // An entry is tied to its node by the node's id. All four point to the same mesh object, so
    // instancing a geometry again does not build it again.
    EXPECT_EQ(entries[k].boneName, str(nodeIds[k]));
    EXPECT_EQ(entries[k].mesh, entries[0].mesh);
  }
  auto* red = dynamic_cast<T3dEffect*>(entries[0].effect.get());
  ASSERT_TRUE(red);
  EXPECT_EQ(entries[1].effect, entries[0].effect) << "two materials of one effect share it";
  EXPECT_EQ(red->GetMaterial().diffuse.r, 1);
  // This is the number that stands after the line break in the colour.
  EXPECT_FLOAT_EQ(red->GetMaterial().ambient.g, 0.1f);
  EXPECT_EQ(red->GetMaterial().shininess, 12);
  // The shade model comes from the name of the shading element: 2 for phong here, 1 for constant
  // below.
  EXPECT_EQ(red->GetShadeModel(), 2);
  EXPECT_EQ(red->GetCullMode(), 1);
  auto* flat = dynamic_cast<T3dEffect*>(entries[2].effect.get());
  ASSERT_TRUE(flat);
  EXPECT_EQ(flat->GetShadeModel(), 1);
  EXPECT_EQ(flat->GetMaterial().emission.g, 1);
  EXPECT_FALSE(entries[3].effect) << "the symbol 'other' binds nothing of the mesh's 'paint'";
}

TEST_F(DaeScenes, SamplerNamesGiveFilterAndWrapModes) {
  // For the mipmap names the last part decides: NEAREST_MIPMAP_LINEAR gives 1 although it begins
  // with NEAREST. An empty or unknown name gives 1, the same as LINEAR.
  const std::pair<const char*, int> filters[] = {{"NONE", 0}, {"NEAREST", 0}, {"LINEAR", 1},
                                                 {"NEAREST_MIPMAP_NEAREST", 0}, {"NEAREST_MIPMAP_LINEAR", 1},
                                                 {"", 1}, {"odd", 1}};
  for (const auto& f : filters) EXPECT_EQ(TDAEModelParser::FilterModeFromName(f.first), f.second) << f.first;
  // An empty name gives the value of WRAP, while NONE and BORDER give that of CLAMP, so leaving a
  // mode out and writing NONE are different things.
  const std::pair<const char*, int> wraps[] = {{"WRAP", 1}, {"MIRROR", 2}, {"CLAMP", 0}, {"BORDER", 0},
                                               {"NONE", 0}, {"", 1}};
  for (const auto& w : wraps) EXPECT_EQ(TDAEModelParser::MapModeFromName(w.first), w.second) << w.first;

  // The sampler sets magfilter and wrap_s and leaves wrap_t out, to show both a given mode and the
  // default. Its source "none" names no surface in the document, so the modes have to be read
  // without a picture.
  const std::string effect =
      "<library_effects><effect id=\"fx\"><profile_COMMON><newparam sid=\"smp\"><sampler2D><source>none</source>"
      "<magfilter>NEAREST</magfilter><wrap_s>CLAMP</wrap_s></sampler2D></newparam><technique><lambert><diffuse>"
      "<texture texture=\"smp\" texcoord=\"uv\"/></diffuse></lambert></technique></profile_COMMON></effect>"
      "</library_effects><library_materials><material id=\"m\"><instance_effect url=\"#fx\"/></material>"
      "</library_materials>";
  Read(Collada(effect + "<library_geometries>" + TriangleGeometry() + "</library_geometries>" +
               Scene("S", Node("n", GeometryInstance("tri", "paint", "m")))));
  const std::vector<TModelPtr> models = All(parser->GetModels());
  ASSERT_EQ(models.size(), 1u);
  auto* lambert = dynamic_cast<T3dEffect*>(Entries(models[0])[0].effect.get());
  ASSERT_TRUE(lambert);
  EXPECT_EQ(lambert->GetFilteringMode(), 0);
  EXPECT_EQ(lambert->GetTextureModeS(), 0);
  // No wrap_t was written, so T falls back to 1, the same as WRAP, while S keeps the 0 of its
  // CLAMP.
  EXPECT_EQ(lambert->GetTextureModeT(), 1);
  // The material holds white because the diffuse element contains a texture and no colour of its
  // own.
  EXPECT_EQ(lambert->GetMaterial().diffuse.g, 1) << "a textured diffuse is white";
}

// A skin over the five positions of the triangle geometry (3 used).
std::string Skin(const std::string& vcount, const std::string& v, const std::string& weights,
                 const std::string& joints = "hip knee") {
  // Only the default text counts as two joints. Whatever else is passed is written as one joint,
  // so pass a single name.
  const size_t jointCount = joints == "hip knee" ? 2 : 1;
  std::vector<float> binds;
  for (size_t j = 0; j < jointCount; ++j) {
    // Row by row, with the translation as each row's last value. Joint 0 gets the identity and
    // joint 1 a move of -1 along y, so a test can tell the two bind matrices apart.
    const float m[16] = {1, 0, 0, 0, 0, 1, 0, -float(j), 0, 0, 1, 0, 0, 0, 0, 1};
    binds.insert(binds.end(), m, m + 16);
  }
  // The weight count is taken from the blanks in the text plus one: "0.1 0.4 0.2 0.2 0.1 0" has
  // five blanks and gives 6. Weights must therefore be parted by single blanks, with none at
  // either end. The count of vertex weights is fixed at 3, so vcount needs three numbers.
  return "<library_controllers><controller id=\"skin\"><skin source=\"#tri\">"
         "<source id=\"j\"><Name_array id=\"ja\" count=\"" + std::to_string(jointCount) + "\">" + joints +
         "</Name_array><technique_common><accessor source=\"#ja\" count=\"" + std::to_string(jointCount) +
         "\"><param name=\"JOINT\" type=\"name\"/></accessor></technique_common></source>" +
         MatrixSource("b", binds) + "<source id=\"w\"><float_array id=\"wa\" count=\"" +
         std::to_string(std::count(weights.begin(), weights.end(), ' ') + 1) + "\">" + weights +
         "</float_array><technique_common><accessor source=\"#wa\" count=\"" +
         std::to_string(std::count(weights.begin(), weights.end(), ' ') + 1) +
         "\"><param name=\"WEIGHT\" type=\"float\"/></accessor></technique_common></source>"
         "<joints><input semantic=\"JOINT\" source=\"#j\"/><input semantic=\"INV_BIND_MATRIX\" source=\"#b\"/></joints>"
         "<vertex_weights count=\"3\"><input semantic=\"JOINT\" source=\"#j\" offset=\"1\"/>"
         "<input semantic=\"WEIGHT\" source=\"#w\" offset=\"0\"/><vcount>" + vcount + "</vcount><v>" + v +
         "</v></vertex_weights></skin></controller></library_controllers>";
}

// The sids "hip" and "knee" are the joint names that Skin writes, while the instance refers to the
// skeleton by the node id "Hip". The letter case keeps the two kinds of name apart.
std::string SkinScene() {
  return Scene("Body", Node("Hip", Node("Knee", "", "knee"), "hip") +
                           Node("Mesh", "<instance_controller url=\"#skin\"><skeleton>#Hip</skeleton>"
                                        "</instance_controller>"));
}

TEST_F(DaeScenes, SkinWeightsKeepTheFourLargestAndFollowTheirBones) {
  // Vertex 0: five influences; vertex 1: none; vertex 2: weights summing to
  // 0. The JOINT input comes first: joints are the even values of "v".
  const std::string v = "0 0 1 1 0 2 1 3 1 4   1 5 0 5";
  // The counts 5, 0 and 2 split the list into seven pairs of joint and weight index. Vertex 0 gets
  // hip 0.1, knee 0.4, hip 0.2, knee 0.2 and knee 0.1; vertex 2 gets knee and hip, both with
  // weight number 5, which is 0.
  Read(Collada("<library_geometries>" + TriangleGeometry() + "</library_geometries>" +
               Skin("5 0 2", v, "0.1 0.4 0.2 0.2 0.1 0") + SkinScene()));
  ASSERT_TRUE(parser->Succeeded()) << log;
  const std::vector<TMeshPtr> meshes = All(parser->GetMeshes());
  // The base mesh comes first and the skin over it second; the other tests here rely on the same
  // order when they take index 1.
  ASSERT_EQ(meshes.size(), 2u);
  ASSERT_TRUE(meshes[1]->IsKindOf(&TSkinMesh::ClassId));
  const TSkinMesh& skin = static_cast<const TSkinMesh&>(*meshes[1]);
  EXPECT_EQ(skin.GetName(), str("skin"));
  LsProtoBuf::Skin message;
  skin.WriteSkinToMessage(&message);
  ASSERT_EQ(message.vertex_skin_data_size(), 3);
  const LsProtoBuf::Skin_VertexSkinData& first = message.vertex_skin_data(0);
  // Of five influences four are kept, and they are scaled to sum to 1 again: 0.4 + 0.2 + 0.2 + 0.1
  // = 0.9, hence the division by 0.9 in the checks that follow.
  ASSERT_EQ(first.weights_size(), 4);
  // 0.4 (knee), 0.2 (knee), 0.2 (hip), then of the two 0.1 the larger bone.
  EXPECT_NEAR(first.weights(0), 0.4f / 0.9f, 1e-6f);
  EXPECT_NEAR(first.weights(3), 0.1f / 0.9f, 1e-6f);
  EXPECT_EQ(first.bone_indices(0), 1u);
  EXPECT_EQ(first.bone_indices(1), 1u);
  EXPECT_EQ(first.bone_indices(2), 0u);
  EXPECT_EQ(first.bone_indices(3), 1u);
  EXPECT_EQ(message.bone_names(1), "knee");
  // No influence, and all-zero weights: the vertex follows no bone.
  for (int k : {1, 2}) {
    // Such a vertex still has one entry, whose bone index 0xffff stands for no bone. Code that
    // walks the weights must not use that value to index the bones.
    ASSERT_EQ(message.vertex_skin_data(k).weights_size(), 1) << k;
    EXPECT_EQ(message.vertex_skin_data(k).bone_indices(0), 0xffffu) << k;
  }
  const std::vector<TModelPtr> models = All(parser->GetModels());
  ASSERT_EQ(models.size(), 1u);
  ASSERT_TRUE(models[0]->IsKindOf(&TSkinnedModel::ClassId));
  const TSkeletonPtr& skeleton = static_cast<TSkinnedModel&>(*models[0]).GetSkeleton();
  ASSERT_TRUE(skeleton);
  ASSERT_EQ(skeleton->GetBones().size(), 2u);
  EXPECT_EQ(skeleton->GetBones()[1].GetJointName(), str("knee"));
  // Parents are given as indices into the same list: 0 is the hip, the node that encloses the
  // knee.
  EXPECT_EQ(skeleton->GetBones()[1].GetParent(), 0);

  // Posed at bind, vertex 1 (no influence) stays where the base has it.
  static_cast<TSkinMesh&>(*meshes[1]).Skin(skeleton);
  // Position 1 of the geometry is (1, 0, 0). A vertex without a bone must keep it; summing over no
  // weights would pull it to the origin.
  EXPECT_EQ(meshes[1]->GetVertices()[1].position.x, 1);
}

TEST_F(DaeScenes, BindMatricesFollowTheUnitAndPicturesTheTextureFolder) {
  // The knee's bind matrix moves by -1 (its inverse by +1): at 0.01 metres
  // per unit the inverse moves by 0.01.
  Read(Collada("<asset><unit meter=\"0.01\"/></asset><library_geometries>" + TriangleGeometry() +
               "</library_geometries>" + Skin("1 1 1", "1 0 1 0 1 0", "1") + SkinScene()));
  const std::vector<TMeshPtr> meshes = All(parser->GetMeshes());
  ASSERT_EQ(meshes.size(), 2u) << log;
  LsProtoBuf::Skin message;
  static_cast<const TSkinMesh&>(*meshes[1]).WriteSkinToMessage(&message);
  ASSERT_EQ(message.bone_matrices_size(), 2);
  // The second row's last value is the move along y: -1 unit times 0.01 metres gives -0.01.
  EXPECT_NEAR(message.bone_matrices(1).row1().w(), -0.01f, 1e-6f);

  // Only the picture's own name counts, looked up in the texture folder; a
  // missing picture still gives the effect a 4 by 4 texture under its name,
  // queued to load (and failing then).
  for (const char* from : {"art\\stone.png", "stone.png"}) {
    // The picture is reached through a chain of names: the texture names the sampler "smp", that
    // names the surface "surf", and that names the image "stone", which holds the file name. A
    // break at any link would leave the effect without its texture.
    const std::string document =
        std::string("<library_images><image id=\"stone\"><init_from>") + from +
        "</init_from></image></library_images><library_effects><effect id=\"fx\"><profile_COMMON>"
        "<newparam sid=\"surf\"><surface type=\"2D\"><init_from>stone</init_from></surface></newparam>"
        "<newparam sid=\"smp\"><sampler2D><source>surf</source></sampler2D></newparam><technique><lambert>"
        "<diffuse><texture texture=\"smp\"/></diffuse></lambert></technique></profile_COMMON></effect>"
        "</library_effects><library_materials><material id=\"m\"><instance_effect url=\"#fx\"/></material>"
        "</library_materials><library_geometries>" +
        TriangleGeometry() + "</library_geometries>" + Scene("S", Node("n", GeometryInstance("tri", "paint", "m")));
    Read(Collada(document));
    EXPECT_TRUE(parser->Succeeded()) << "a missing picture does not fail the model";
    const std::vector<TModelPtr> pictured = All(parser->GetModels());
    ASSERT_EQ(pictured.size(), 1u) << from;
    auto* effect = dynamic_cast<T3dEffect*>(Entries(pictured[0])[0].effect.get());
    ASSERT_TRUE(effect) << from;
    const TTexturePtr texture = effect->GetTexture();
    ASSERT_TRUE(texture) << from;
    // Both spellings end at the same name, so the backslash has to count as a folder separator on
    // every platform, and the folder "art" is dropped.
    EXPECT_EQ(texture->GetName(), str("models/textures/stone.png")) << from;
    // The load is forced here because the missing file comes to light only now; the document
    // itself was read with success.
    EXPECT_FALSE(texture->EnsureLoaded()) << from;
    EXPECT_EQ(texture->GetLoadState(), TAsset::kFailed) << from;
  }
}

TEST_F(DaeScenes, SkeletonRootIsTheDeepestNodeHoldingEverySkeleton) {
  // Two instances of one skin in the same node, each naming a different hand as its skeleton, so
  // neither hand alone can be the root.
  const std::string instances =
      "<instance_controller url=\"#skin\"><skeleton>#LeftHand</skeleton></instance_controller>"
      "<instance_controller url=\"#skin\"><skeleton>#RightHand</skeleton></instance_controller>";
  // Root and Spine both hold the two hands, and Spine is the deeper one. Tail hangs beside Spine
  // and so must not become a bone.
  const std::string tree =
      Node("Root", Node("Spine", Node("LeftHand", "", "l") + Node("RightHand", "", "r") + "<node sid=\"x\"/>", "spine") +
                       Node("Tail", "", ""),
           "root");
  Read(Collada("<library_geometries>" + TriangleGeometry() + "</library_geometries>" +
               Skin("1 1 1", "0 0 0 0 0 0", "1", "hip") + Scene("S", tree + Node("Mesh", instances))));
  const std::vector<TModelPtr> models = All(parser->GetModels());
  ASSERT_EQ(models.size(), 1u) << log;
  // One entry for each controller instance, although both are in one node and use one skin.
  EXPECT_EQ(Entries(models[0]).size(), 2u);
  const TSkeletonPtr& skeleton = static_cast<TSkinnedModel&>(*models[0]).GetSkeleton();
  ASSERT_TRUE(skeleton);
  // Spine, LeftHand, RightHand; the node without an id adds no bone.
  ASSERT_EQ(skeleton->GetBones().size(), 3u);
  EXPECT_EQ(skeleton->GetBones()[0].GetNodeId(), str("Spine"));
  // The skeleton is named after the sid of its root node, "spine", while the bone's node id keeps
  // the capital letter of the id.
  EXPECT_EQ(skeleton->GetName(), str("spine"));

  // The same kind of scene with nodes that have ids but no sids.
  Read(Collada("<library_geometries>" + TriangleGeometry() + "</library_geometries>" +
               Skin("1 1 1", "0 0 0 0 0 0", "1", "hip") +
               Scene("S", Node("Hip", Node("Knee", "")) + Node("Mesh", "<instance_controller url=\"#skin\">"
                                                                       "<skeleton>#Hip</skeleton></instance_controller>"))));
  const std::vector<TModelPtr> again = All(parser->GetModels());
  ASSERT_EQ(again.size(), 1u);
  const TSkeletonPtr& bones = static_cast<TSkinnedModel&>(*again[0]).GetSkeleton();
  ASSERT_TRUE(bones);
  // Without a sid the node still becomes a bone, under this fixed joint name. Several bones may
  // therefore share it, and it cannot be used to look up one of them.
  EXPECT_EQ(bones->GetBones()[0].GetJointName(), str("NOT_A_BONE"));
}

TEST_F(DaeScenes, BrokenSkinsLogOneLineAndBuildNoSkin) {
  struct Case {
    const char* name;
    const char* vcount;
    const char* v;
    const char* line;
  };
  // The skin has one joint and one weight, so 0 is the only valid index of either kind. For
  // "counts past the list" the vertices ask for 3 + 1 + 1 = 5 influences of two indices each,
  // which makes 10, and the list has 6.
  const Case cases[] = {
      {"joint past the joints", "1 1 1", "5 0 0 0 0 0", "the joint 5"},
      {"weight past the weights", "1 1 1", "0 9 0 0 0 0", "weight 9"},
      {"counts past the list", "3 1 1", "0 0 0 0 0 0", "needs 10 joint and weight indices of its 6"},
      {"negative count", "-1 1 1", "0 0 0 0 0 0", "negative influence count"},
  };
  for (const Case& c : cases) {
    Read(Collada("<library_geometries>" + TriangleGeometry() + "</library_geometries>" +
                 Skin(c.vcount, c.v, "1", "hip") + SkinScene()));
    // The count has to be 1 in every round, so the log must start afresh with each Read.
    EXPECT_EQ(LogLines(), 1u) << c.name << ": " << log;
    EXPECT_NE(log.find(c.line), std::string::npos) << c.name << ": " << log;
    // The fault costs the skin and the model that would show it, but not the geometry, which was
    // read before it and is sound by itself.
    EXPECT_EQ(All(parser->GetMeshes()).size(), 1u) << c.name << ": the base mesh only";
    EXPECT_TRUE(All(parser->GetModels()).empty()) << c.name;
    EXPECT_FALSE(parser->Succeeded()) << c.name;
  }
}

// A bind shape matrix cut short stands as the identity: the skin is still
// built, after one line.
TEST_F(DaeScenes, AShortBindShapeMatrixCountsAsTheIdentity) {
  std::string skin = Skin("1 1 1", "0 0 0 0 0 0", "1", "hip");
  // Has to match, letter for letter, the opening tag that Skin writes: if find came back
  // empty-handed, the matrix would be put somewhere else in the text.
  const std::string head = "<skin source=\"#tri\">";
  skin.insert(skin.find(head) + head.size(), "<bind_shape_matrix>1 0 0 5</bind_shape_matrix>");
  Read(Collada("<library_geometries>" + TriangleGeometry() + "</library_geometries>" + skin + SkinScene()));
  EXPECT_EQ(LogLines(), 1u) << log;
  EXPECT_NE(log.find("short bind shape matrix"), std::string::npos) << log;
  const std::vector<TMeshPtr> meshes = All(parser->GetMeshes());
  ASSERT_EQ(meshes.size(), 2u) << log;
  LsProtoBuf::Skin message;
  static_cast<const TSkinMesh&>(*meshes[1]).WriteSkinToMessage(&message);
  ASSERT_EQ(message.bone_matrices_size(), 1);
  // The four values given would be a first row with a move of 5 along x. A 0 here shows that the
  // piece was dropped as a whole and not filled up with identity values.
  EXPECT_EQ(message.bone_matrices(0).row0().w(), 0) << "the bind matrix times the identity";
  EXPECT_EQ(All(parser->GetModels()).size(), 1u);
}

// A turn about z with an even scale on all three axes, written row by row with the translation in
// the last column. Angle 0, scale 1 and t = (0, 1, 0) give the identity with a move of 1 along y.
std::vector<float> KeyMatrix(float angle, float scale, const TVec3& t) {
  const float c = std::cos(angle) * scale, s = std::sin(angle) * scale;
  return {c, -s, 0, t.x, s, c, 0, t.y, 0, 0, scale, t.z, 0, 0, 0, 1};
}

// Each time needs a matrix of 16 values, but nothing here checks that; the last case of the test
// below passes too few on purpose.
std::string Animation(const std::string& id, const std::string& target, const std::vector<float>& times,
                      const std::vector<float>& matrices) {
  return "<animation id=\"" + id + "\">" + Source(id + "-t", times, "TIME") + MatrixSource(id + "-m", matrices) +
         "<sampler id=\"" + id + "-s\"><input semantic=\"INPUT\" source=\"#" + id + "-t\"/>"
         "<input semantic=\"OUTPUT\" source=\"#" + id + "-m\"/></sampler><channel source=\"#" + id +
         "-s\" target=\"" + target + "\"/></animation>";
}

TEST_F(DaeScenes, NodeAnimationsBecomeChannelsOfOneAnimation) {
  std::vector<float> hip = KeyMatrix(0, 1, TVec3(0, 1, 0));
  // This second key differs from the first in turn, scale and translation at once, so the reader
  // has to take all three apart again.
  const std::vector<float> hipEnd = KeyMatrix(0.5f, 2, TVec3(1, 2, 3));
  hip.insert(hip.end(), hipEnd.begin(), hipEnd.end());
  // The second key is the same turn with the opposite quaternion sign.
  std::vector<float> knee = KeyMatrix(3.0f, 1, TVec3());
  // Turns of 3.0 and 3.2 lie on either side of half a circle. Half the angle is 1.5 and then 1.6,
  // and the cosine of that, the quaternion's w, goes from about 0.07 to about -0.03.
  const std::vector<float> kneeEnd = KeyMatrix(3.2f, 1, TVec3());
  knee.insert(knee.end(), kneeEnd.begin(), kneeEnd.end());
  // Only targets that name a whole matrix count. "a3" aims at a single matrix element and "a4" at
  // a translation; both have a key at 9, so the length checked below would be 9 if either were
  // taken in.
  const std::string library = "<library_animations>" + Animation("a1", "hip/transform", {0, 2}, hip) +
                              Animation("a2", "knee/matrix", {0, 3.5f}, knee) +
                              Animation("a3", "hip/transform(3)(0)", {0, 9}, hip) +
                              Animation("a4", "hip/translate", {0, 9}, hip) + "</library_animations>";
  Read(Collada(library));
  ASSERT_TRUE(parser->Succeeded()) << log;
  const std::vector<TAnimationPtr> animations = All(parser->GetAnimations());
  ASSERT_EQ(animations.size(), 1u);
  EXPECT_EQ(animations[0]->GetName(), str("animation"));
  // The length is the latest key of all channels: 2 for the hip, 3.5 for the knee.
  EXPECT_FLOAT_EQ(animations[0]->GetLength(), 3.5f);
  const auto& channels = static_cast<TSkeletalAnimation&>(*animations[0]).GetChannels();
  ASSERT_EQ(channels.size(), 2u);
  // A channel takes its name from the part of the target before the slash; what follows,
  // "transform" or "matrix", is the sid of the matrix in the node.
  EXPECT_EQ(channels[0].name, str("hip"));
  EXPECT_EQ(channels[1].name, str("knee"));
  const TVec3 scale = channels[0].scales[1], t = channels[0].translations[1];
  EXPECT_NEAR(scale.x, 2, 1e-5f);
  EXPECT_NEAR(scale.z, 2, 1e-5f);
  EXPECT_EQ(t.z, 3);
  const TQuat r = channels[0].rotations[1];
  // A turn of 0.5 about z has sin(0.25), about 0.247, as its z. The absolute value is taken
  // because a quaternion and its negative are the same turn. The scale of 2 has to be divided out
  // before the turn is read, or this value would be off.
  EXPECT_NEAR(std::fabs(r.z), std::sin(0.25f), 1e-4f);
  const TQuat k0 = channels[1].rotations[0], k1 = channels[1].rotations[1];
  // If both keys had a positive w, their z values would have opposite signs and the dot product
  // would be near -1. Blending such keys would swing the knee almost a full circle instead of
  // through 0.2.
  EXPECT_GT(k0.x * k1.x + k0.y * k1.y + k0.z * k1.z + k0.w * k1.w, 0) << "keys turn the short way";

  // Three keys but two matrices: the channel is left out, in one line.
  Read(Collada("<library_animations>" + Animation("a1", "hip/transform", {0, 1, 2}, hip) + "</library_animations>"));
  // hip holds 32 values, which is two matrices, against three times. As it was the only channel,
  // no animation is built at all, not even an empty one.
  EXPECT_TRUE(All(parser->GetAnimations()).empty());
  EXPECT_EQ(LogLines(), 1u) << log;
  EXPECT_NE(log.find("has 2 matrices for 3 keys"), std::string::npos) << log;
}

}  // namespace
}  // namespace LS50
