// Collada files through the container factory: load states, sub-asset
// names, broken files (one log line, nothing built), the generated figure
// read from Collada against the same figure read from p3d, and the factory
// that must not send a name round in a circle.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "dae_fixture.h"
#include "model_files_fixture.h"
#include "model3d/animation_3d.h"
#include "model3d/container_file.h"
#include "model3d/skin_mesh.h"
#include "model3d/skinned_model.h"
#include "skin.pb.h"

namespace LS50 {
namespace {

using namespace dae_test;

// Three corners of a right triangle, so a position index may run from 0 to 2. The short geometries
// in BrokenFiles reuse the id "g-p" for their own positions.
const std::string kGood = Source("g-p", {0, 0, 0, 1, 0, 0, 0, 1, 0}, "X Y Z");

// Puts the given triangles into an otherwise complete document body: a geometry, a node that
// instances it and the scene that names the visual scene. A broken file made this way therefore
// differs from a readable one in its triangles alone. The normal source "g-n" has a single entry,
// so 0 is its one valid index.
std::string GoodGeometry(const std::string& triangles) {
  return "<library_geometries>" + Geometry("g", kGood + Source("g-n", {0, 0, 1}, "X Y Z"), triangles) +
         "</library_geometries><library_visual_scenes><visual_scene id=\"S\"><node id=\"n\">"
         "<instance_geometry url=\"#g\"/></node></visual_scene></library_visual_scenes>"
         "<scene><instance_visual_scene url=\"#S\"/></scene>";
}

// With this second input each corner takes two indices, position then normal. One triangle needs 3
// * 2 = 6 of them: "0 0 1 0 2 0" is the positions 0, 1, 2, each with normal 0.
const std::string kNormal = "<input semantic=\"NORMAL\" source=\"#g-n\" offset=\"1\"/>";

std::string Repeat(const std::string& piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

// Broken documents: each is reported in one line and builds nothing.
struct Broken {
  // Used as the file's stem under models/bad, so it has to be unique in the list and fit for a
  // file name.
  const char* name;
  std::string text;
  const char* line;  // a piece of the one log line
};

// Called twice, once by the suite's set-up to write the files and once by the test to read them
// back. The list has to come out the same each time, or the test would look for files that were
// not written.
std::vector<Broken> BrokenFiles() {
  const std::string good = Collada(GoodGeometry(Triangles("g", kNormal, 1, "0 0 1 0 2 0")));
  // The numbers in the expected lines follow from the inputs. In few_indices two triangles of
  // three corners with two inputs need 12 indices and get 6. In accessor_past_array three elements
  // of X, Y and Z need 9 values of an array of 6. For only_a_comment the piece ends in a full
  // stop, so a line that goes on with a reason in brackets, as the deep nesting's does, would not
  // match.
  return {
      {"truncated", good.substr(0, good.size() / 2), "has no root element"},
      // Cut inside a multi-byte sequence: nothing is read past the text.
      {"cut_in_utf8", "<COLLADA><asset a=\"\xF0", "has no root element"},
      {"nested_60000_deep", "<COLLADA>" + Repeat("<n>", 60000) + Repeat("</n>", 60000) + "</COLLADA>",
       "has no root element (elements nested deeper than 256 levels)"},
      {"only_a_comment", "<?xml version=\"1.0\"?><!-- no model -->", "has no root element."},
      {"lowercase", "<collada>" + GoodGeometry(Triangles("g", "", 1, "0 1 2")) + "</collada>",
       "missing 'COLLADA' element"},
      {"short_array",
       Collada("<library_geometries>" +
               Geometry("g",
                        "<source id=\"g-p\"><float_array id=\"a\" count=\"9\">0 0 0 1 0 0</float_array>"
                        "<technique_common><accessor source=\"#a\" count=\"3\" stride=\"3\"><param name=\"X\" "
                        "type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/>"
                        "</accessor></technique_common></source>",
                        Triangles("g", "", 1, "0 1 2")) +
               "</library_geometries>"),
       "holds 6 of its 9 values"},
      {"accessor_past_array",
       Collada("<library_geometries>" + Geometry("g", Source("g-p", {0, 0, 0, 1, 0, 0}, "X Y Z", 3),
                                                 Triangles("g", "", 1, "0 1 2")) +
               "</library_geometries>"),
       "needs 9 values"},
      {"few_indices", Collada(GoodGeometry(Triangles("g", kNormal, 2, "0 0 1 0 2 0"))), "has 6 of its 12 indices"},
      {"index_out_of_range", Collada(GoodGeometry(Triangles("g", kNormal, 1, "0 0 1 0 3 0"))), "the index 3"},
      {"normal_out_of_range", Collada(GoodGeometry(Triangles("g", kNormal, 1, "0 0 1 1 2 0"))), "the index 1"},
      {"negative_index", Collada(GoodGeometry(Triangles("g", "", 1, "0 -1 2"))), "the index -1"},
      {"missing_source",
       Collada(GoodGeometry(Triangles("g", "<input semantic=\"NORMAL\" source=\"#gone\" offset=\"1\"/>", 1,
                                      "0 0 1 0 2 0"))),
       "missing source 'gone'"},
      {"no_indices", Collada(GoodGeometry(Triangles("g", "", 0, ""))), "has no indices"},
      {"missing_array",
       Collada("<library_geometries>" +
               Geometry("g",
                        "<source id=\"g-p\"><technique_common><accessor source=\"#nothing\" count=\"3\" "
                        "stride=\"3\"/></technique_common></source>",
                        Triangles("g", "", 1, "0 1 2")) +
               "</library_geometries>"),
       "missing array 'nothing'"},
  };
}

// Each test runs in a process of its own, several at once: each writes its
// own temporary file and renames it over the shared one.
// size: the file's length when longer than the text (sparse).
void WriteText(const std::string& path, const std::string& text, uintmax_t size = 0) {
  // The process id keeps tests that run at once from writing into each other's half-finished file.
  const std::string temporary = path + "." + std::to_string(getpid()) + ".part";
  {
    // The inner block closes the stream before the file is resized and renamed. Left open, the
    // buffered text might reach the disk only after both steps.
    std::ofstream out(temporary, std::ios::binary);
    out << text;
  }
  // Only ever lengthens the file: with the default size of 0, or one no larger than the text, the
  // text stays whole.
  if (size > text.size()) std::filesystem::resize_file(temporary, size);
  // Both names are in one folder, so the rename swaps the file in a single step and another
  // process opening the path finds either the old file or the new one, complete.
  std::filesystem::rename(temporary, path);
}

// Writes the broken files beside the generated ones first.
class DaeFiles : public ModelFiles {
 protected:
  // Hides the base fixture's function of the same name, so the base one has to be called by hand.
  // It comes last because it builds the resource map, and the files should be in the folder by
  // then. The tear-down is inherited unchanged.
  static void SetUpTestSuite() {
    const std::string folder = std::string(QM_MODEL_FIXTURES) + "/models/bad";
    std::filesystem::create_directories(folder);
    for (const Broken& b : BrokenFiles()) WriteText(folder + "/" + b.name + ".dae", b.text);
    // The content plays no part: the file is there so that a name with the ending "loopx" exists
    // for the test that registers a factory for it.
    WriteText(folder + "/circle.loopx", "x");
    // Past the size limit; sparse, so the test writes almost nothing.
    WriteText(folder + "/huge.dae", "<COLLADA>", 65u << 20);
    ModelFiles::SetUpTestSuite();
  }
};

TEST_F(DaeFiles, ContainersCacheTheirPartsUnderTheBaseName) {
  TContainerFilePtr crate = TContainerFile::Get("models/crate.dae", true);
  ASSERT_TRUE(crate);
  EXPECT_STREQ(crate->GetClassName(), "TDaeFile");
  EXPECT_EQ(crate->GetLoadState(), TAsset::kLoaded);
  EXPECT_TRUE(Names(crate->GetCameras()).empty());
  EXPECT_EQ(Names(crate->GetMeshes()), std::vector<std::string>{"CrateMesh"});
  EXPECT_EQ(Names(crate->GetModels()), std::vector<std::string>{"Crate"});
  // The cached name drops ".dae" and adds the part's own name in angle brackets. Comparing with
  // GetModel checks that both ways lead to the same object and not to an equal copy.
  EXPECT_EQ(manager->FindAsset("models/crate<Crate>"), crate->GetModel("Crate"));
  EXPECT_EQ(manager->FindAsset("models/crate<CrateMesh>"), crate->GetMesh("CrateMesh"));
  // Through the generic load by a bare name, and a sub-asset through it.
  EXPECT_EQ(TContainerFile::Get("models/crate.dae", false), crate);
  // The sub-asset is asked for before this test has touched its container, and the asset manager
  // is new for each test, so this request has to bring in the scene file by itself.
  EXPECT_TRUE(TModel::Get("models/scene<Yard>", true));
  TContainerFilePtr scene = TContainerFile::Get("models/scene", true);
  ASSERT_TRUE(scene);
  EXPECT_STREQ(scene->GetClassName(), "TDaeFile");
  EXPECT_EQ(Names(scene->GetModels()), (std::vector<std::string>{"Crate", "Yard"}));
  EXPECT_TRUE(Names(scene->GetCameras()).empty()) << "Collada cameras are not read";
  // Here the ending is kept in the sub-asset's name: the figure exists as .dae and as .p3d, and
  // the ending says which of the two is meant.
  EXPECT_TRUE(TAnimation::Get("models/figure.dae<animation>", true));
}

// Reads back each file the set-up wrote. Standard error is captured around the load alone, so the
// line count belongs to that one file.
TEST_F(DaeFiles, BrokenFilesLogOneLineAndBuildNothing) {
  for (const Broken& b : BrokenFiles()) {
    const std::string name = std::string("models/bad/") + b.name + ".dae";
    ::testing::internal::CaptureStderr();
    TContainerFilePtr file = TContainerFile::Get(str(name.c_str()), true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // A file that cannot be read still yields a container object; the failure shows in its load
    // state and its empty lists. Callers have to look at the state and not just at the pointer.
    ASSERT_TRUE(file) << name;
    EXPECT_EQ(file->GetLoadState(), TAsset::kFailed) << name;
    EXPECT_TRUE(file->GetMeshes().IsEmpty()) << name;
    EXPECT_TRUE(file->GetModels().IsEmpty()) << name;
    // Counting line ends proves there is exactly one line, so a second message about the same
    // fault would fail here too.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << name << ": " << log;
    EXPECT_NE(log.find(b.line), std::string::npos) << name << ": " << log;
  }
  ::testing::internal::CaptureStderr();
  // The file is 65 MiB and starts with an unclosed root element. The line must speak of the size,
  // which shows that the length was the reason for refusing it and not the broken text.
  TContainerFilePtr huge = TContainerFile::Get("models/bad/huge.dae", true);
  const std::string hugeLog = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(huge);
  EXPECT_EQ(huge->GetLoadState(), TAsset::kFailed);
  EXPECT_EQ(std::count(hugeLog.begin(), hugeLog.end(), '\n'), 1) << hugeLog;
  EXPECT_NE(hugeLog.find("is larger than"), std::string::npos) << hugeLog;

  ::testing::internal::CaptureStderr();
  // Unlike a broken file, an absent one logs nothing at all, yet it too gives a container in the
  // failed state.
  TContainerFilePtr missing = TContainerFile::Get("models/bad/none.dae", true);
  EXPECT_TRUE(::testing::internal::GetCapturedStderr().empty());
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->GetLoadState(), TAsset::kFailed);
}

// Model file endings are told apart case-sensitively: a ".DAE" is not read
// as a model, and says so in one line naming the file.
TEST_F(DaeFiles, AModelEndingInUpperCaseIsNamedInOneLine) {
  for (const char* name : {"models/crate.DAE", "models/cube.P3D"}) {
    ::testing::internal::CaptureStderr();
    TContainerFilePtr file = TContainerFile::Get(name, true);
    const std::string log = ::testing::internal::GetCapturedStderr();
    // Accepts either no container or one that is not loaded; only a successful load would be
    // wrong.
    EXPECT_FALSE(file && file->GetLoadState() == TAsset::kLoaded) << name;
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << name << ": " << log;
    EXPECT_NE(log.find(std::string("TContainerFile: ") + name + " is not read as a model file"), std::string::npos)
        << log;
  }
}

// Asks the container class for the very name it was called with. As the factory for "loopx" it
// closes the circle: Get asks the factory and the factory asks Get.
TAssetPtr CircleFactory(str name) { return TContainerFile::Get(name, false); }

TEST_F(DaeFiles, AFactoryThatHandsTheNameBackEndsInsteadOfLooping) {
  TAssetManager::RegisterFactory("loopx", CircleFactory);
  ::testing::internal::CaptureStderr();
  // Returning at all is half of the check, since endless recursion would end the process instead
  // of failing an expectation. The other half is the empty result.
  EXPECT_FALSE(TContainerFile::Get("models/bad/circle.loopx", true));
  const std::string log = ::testing::internal::GetCapturedStderr();
  // Registration is a static call and does not belong to the fixture's manager, so the entry is
  // set back to null before the test ends.
  TAssetManager::RegisterFactory("loopx", nullptr);
  EXPECT_NE(log.find("no model file class"), std::string::npos) << log;
}

// The figure as the generator writes it twice, from one set of objects.
TEST_F(DaeFiles, FigureFromColladaMatchesTheFigureFromP3dVertexForVertex) {
  TContainerFilePtr dae = TContainerFile::Get("models/figure.dae", true);
  TContainerFilePtr p3d = TContainerFile::Get("models/figure.p3d", true);
  ASSERT_TRUE(dae && p3d);
  ASSERT_EQ(dae->GetLoadState(), TAsset::kLoaded);
  const TMeshPtr daeSkin = dae->GetMesh("FigureSkin"), p3dSkin = p3d->GetMesh("FigureSkin");
  ASSERT_TRUE(daeSkin && p3dSkin);
  // The base mesh holds the vertices before any bone moves them, so this first part compares what
  // was read and not a pose.
  const TMesh& a = *static_cast<const TSkinMesh&>(*daeSkin).GetBaseMesh();
  const TMesh& b = *static_cast<const TSkinMesh&>(*p3dSkin).GetBaseMesh();
  ASSERT_EQ(a.GetVertexCount(), b.GetVertexCount());
  ASSERT_EQ(a.GetIndexCount(), b.GetIndexCount());
  // Asserted before the loop because GetLitVertices is indexed without further checks; the equal
  // counts above keep both arrays in range.
  ASSERT_TRUE(a.GetLitVertices() && b.GetLitVertices());
  for (int i = 0; i < a.GetVertexCount(); ++i) {
    const TLitVert &u = a.GetLitVertices()[i], &v = b.GetLitVertices()[i];
    EXPECT_EQ(u.position.x, v.position.x) << i;
    EXPECT_EQ(u.position.y, v.position.y) << i;
    EXPECT_EQ(u.position.z, v.position.z) << i;
    EXPECT_EQ(u.color.value, v.color.value) << i;
    EXPECT_NEAR(u.uv.x, v.uv.x, 1e-6f) << i;
    EXPECT_NEAR(u.uv.y, v.uv.y, 1e-6f) << i;
  }
  for (int k = 0; k < a.GetIndexCount(); ++k) EXPECT_EQ(a.GetIndices()[k], b.GetIndices()[k]) << k;
  LsProtoBuf::Skin fromDae, fromP3d;
  static_cast<const TSkinMesh&>(*daeSkin).WriteSkinToMessage(&fromDae);
  static_cast<const TSkinMesh&>(*p3dSkin).WriteSkinToMessage(&fromP3d);
  ASSERT_EQ(fromDae.vertex_skin_data_size(), fromP3d.vertex_skin_data_size());
  // Comparing the serialized bytes covers all fields of a vertex's skin data at once, and exactly,
  // with no tolerance for the weights.
  for (int i = 0; i < fromDae.vertex_skin_data_size(); ++i)
    EXPECT_EQ(fromDae.vertex_skin_data(i).SerializeAsString(), fromP3d.vertex_skin_data(i).SerializeAsString()) << i;

  // Posed by their own animations at one time, the two figures agree.
  TClockPtr clock = TClock::Create();
  clock->SetTime(700);
  // Raw pointers into the vertices of the two skins. daeSkin and p3dSkin keep the meshes alive
  // until the comparison after the loop.
  std::vector<const TLitVert*> posed;
  for (const TContainerFilePtr& file : {dae, p3d}) {
    TModelPtr model = file->GetModel("Figure");
    ASSERT_TRUE(model && model->IsKindOf(&TSkinnedModel::ClassId));
    const TSkeletonPtr& skeleton = static_cast<TSkinnedModel&>(*model).GetSkeleton();
    ASSERT_TRUE(skeleton);
    const str name = file == dae ? "models/figure.dae<animation>" : "models/figure.p3d<animation>";
    T3dAnimationInstancePtr instance = T3dAnimationInstance::Create(name, T3dAnimationInstance::kLoop, 0, 1, clock);
    ASSERT_TRUE(instance->GetAnimation()) << name.c_str();
    instance->SetTime(0.7f);
    TQmLinkList<T3dAnimationInstancePtr> playing;
    playing.PushBack(instance);
    // The order matters: the animation sets the skeleton's pose, UpdateBones brings the bones up
    // to it, and Skin then moves the vertices by those bones. Skinning earlier would use the bones
    // of an older pose.
    skeleton->Animate(playing);
    skeleton->UpdateBones();
    TSkinMesh& skin = static_cast<TSkinMesh&>(*file->GetMesh("FigureSkin"));
    skin.Skin(skeleton);
    posed.push_back(skin.GetLitVertices());
  }
  // The waving arm's outer end (its last box, far corner) has moved up.
  const int tip = a.GetVertexCount() - 24 + 2;
  // Needed besides the comparison below: two figures that both stayed in their rest pose would
  // agree with each other as well.
  EXPECT_GT(posed[0][tip].position.y, a.GetLitVertices()[tip].position.y + 0.3f);
  for (int i = 0; i < a.GetVertexCount(); ++i) {
    // The posed positions went through each file's own skeleton and animation, so they are
    // compared within 1e-4, where the vertices as read had to be equal.
    EXPECT_NEAR(posed[0][i].position.x, posed[1][i].position.x, 1e-4f) << i;
    EXPECT_NEAR(posed[0][i].position.y, posed[1][i].position.y, 1e-4f) << i;
  }
}

}  // namespace
}  // namespace LS50
