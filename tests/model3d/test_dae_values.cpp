// Collada number lists, sources and accessors, and the geometry reader:
// index tuples folded into engine vertices.
#include <gtest/gtest.h>

#include "dae_fixture.h"
#include "model3d/skin_mesh.h"

namespace LS50 {
namespace {

using namespace dae_test;

// ParseFloats is asked for a fixed number of values and returns how many the text held. The list
// comes out at the asked length all the same, with zeros for the rest: "0 1" asked for 3 gives {0,
// 1, 0} and returns 2. A caller that cares about a short list must look at the returned number,
// not at the size.
TEST(DaeValues, ListsReadAcrossAnyWhiteSpace) {
  struct Case {
    const char* text;
    size_t count;
    std::vector<float> values;
    size_t read;
  };
  const Case cases[] = {
      {"0 1 2", 3, {0, 1, 2}, 3},
      {"0 1\n2 3", 3, {0, 1, 2}, 3},  // mends the value lost after a line break (exporters break lines)
      {"\t0\t1\r\n\t2", 3, {0, 1, 2}, 3},
      {"0 1", 3, {0, 1, 0}, 2},
      {"1  2 3", 3, {1, 2, 3}, 3},
      {"-1.5e2 .25", 2, {-150, 0.25f}, 2},
      {"", 2, {0, 0}, 0},
  };
  for (const Case& c : cases) {
    std::vector<float> out;
    EXPECT_EQ(ParseFloats(c.text, c.count, out), c.read) << c.text;
    EXPECT_EQ(out, c.values) << c.text;
  }
  // No count is asked for here, so the length of the list is the only sign of how many numbers
  // there were; an extra 0 would pass for a real index.
  EXPECT_EQ(ParseInts("1 2 3 "), (std::vector<int>{1, 2, 3}));  // mends the made-up 0 after a trailing space
  EXPECT_EQ(ParseInts(" 4\n5\t-6"), (std::vector<int>{4, 5, -6}));
  std::vector<str> names;
  EXPECT_TRUE(ParseNames("hip\n  knee\tfoot", 3, names));
  EXPECT_EQ(names, (std::vector<str>{"hip", "knee", "foot"}));
  // Two names for three asked: a short name list is told by false, not padded. What the list holds
  // afterwards is not checked.
  EXPECT_FALSE(ParseNames("hip knee", 3, names));
}

TEST(DaeValues, MatricesAndParamWidths) {
  TMat4 m;
  // The text runs row by row, so the translation is the last number of the first three rows. The
  // scale touches those alone: 0.5 turns 5, 6, 7 into 2.5, 3, 3.5, and the ones on the diagonal
  // stay 1.
  ASSERT_TRUE(ParseMatrix("1 0 0 5\n0 1 0 6\n0 0 1 7\n0 0 0 1", 0.5f, m));
  EXPECT_TRUE(m == TMat4(1, 0, 0, 2.5f, 0, 1, 0, 3, 0, 0, 1, 3.5f, 0, 0, 0, 1));
  // A short matrix is no transform at all, never a half-read one.
  EXPECT_FALSE(ParseMatrix("1 2 3", 1, m));
  // m still held the good matrix from above, so a failed parse must reset its output to the
  // default matrix.
  EXPECT_TRUE(m == TMat4());
  // Letter case is ignored, a trailing number is the width, and a matrix has rows times columns:
  // float4x4 is 4 * 4 = 16. A type without a number counts as one value, known or not.
  const std::pair<const char*, unsigned> widths[] = {{"float", 1}, {"FLOAT3", 3}, {"float4x4", 16}, {"float7", 7},
                                                     {"int3x3", 9}, {"name", 1},   {"unknown", 1},   {"bool2", 2}};
  for (const auto& w : widths) EXPECT_EQ(ParamTypeWidth(w.first), w.second) << w.first;
}

class DaeSources : public DaeReader {};

// Param j of item i is read at offset + i * stride + params[j], where params lists the places of
// the named params only. The sources vary the parts of that sum, then the way an accessor finds
// its array.
TEST_F(DaeSources, AccessorsReadItemsByStrideOffsetAndNamedParams) {
  const std::string sources =
      "<source id=\"xyz\"><float_array id=\"a\" count=\"12\">0 1 2 3 4 5 6 7 8 9 10 11</float_array>"
      "<technique_common><accessor source=\"#a\" count=\"4\" stride=\"3\"><param name=\"X\" type=\"float\"/>"
      "<param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor></technique_common></source>"
      "<source id=\"gap\"><float_array id=\"b\" count=\"8\">0 1 2 3 4 5 6 7</float_array>"
      "<technique_common><accessor source=\"#b\" count=\"2\" stride=\"4\"><param name=\"X\" type=\"float\"/>"
      "<param type=\"float\"/><param name=\"Y\" type=\"float\"/><param name=\"Z\" type=\"float\"/></accessor>"
      "</technique_common></source>"
      "<source id=\"shifted\"><float_array id=\"c\" count=\"5\">9 9 1 2 3</float_array>"
      "<technique_common><accessor source=\"#c\" count=\"3\" offset=\"2\"><param name=\"V\" type=\"float\"/>"
      "</accessor></technique_common></source>"
      "<source id=\"none\"><float_array id=\"d\" count=\"2\">1 2</float_array>"
      "<technique_common><accessor source=\"#d\" count=\"0\"><param name=\"V\" type=\"float\"/></accessor>"
      "</technique_common></source>"
      // A second array of an id that is taken: the first one's values count.
      "<source id=\"again\"><float_array id=\"a\" count=\"2\">50 60</float_array>"
      "<technique_common><accessor source=\"#a\" count=\"2\"><param name=\"V\" type=\"float\"/></accessor>"
      "</technique_common></source>"
      // An accessor naming its own source reads the array read last.
      "<source id=\"self\"><int_array id=\"e\" count=\"2\">7 8</int_array>"
      "<technique_common><accessor source=\"#self\" count=\"2\"><param name=\"V\" type=\"int\"/></accessor>"
      "</technique_common></source>";
  Read(Collada("<library_geometries><geometry id=\"g\"><mesh>" + sources + "</mesh></geometry></library_geometries>"));
  const TDAEModelParser::StateMaps& maps = parser->GetStateMaps();
  const TDAEModelParser::ArrayAccessor<float>& xyz = maps.floatSources.at("xyz");
  // 2 * 3 + 1 = 7; the values equal their own positions, so the answer shows which position was
  // read.
  EXPECT_EQ(xyz(2, 1), 7);
  EXPECT_EQ(xyz(9, 0), 0) << "past the array: the zero element";
  const TDAEModelParser::ArrayAccessor<float>& gap = maps.floatSources.at("gap");
  // The nameless param takes up room in the stride but gets no number, so param 1 is the third
  // value of an item: 1 * 4 + 2 = 6.
  EXPECT_EQ(gap.params, (std::vector<unsigned>{0, 2, 3}));
  EXPECT_EQ(gap(1, 1), 6);
  // Without a stride, items lie one apart: 2 + 1 = 3, and value 3 of 9 9 1 2 3 is 2.
  EXPECT_EQ(maps.floatSources.at("shifted")(1, 0), 2);
  // The array does hold values, but the accessor's count of 0 is the limit, so even item 0 gives
  // zero.
  EXPECT_EQ(maps.floatSources.at("none")(0, 0), 0);
  EXPECT_EQ(maps.floatSources.at("again")(1, 0), 1);
  EXPECT_EQ(maps.intSources.at("self")(1, 0), 8);
  EXPECT_EQ(LogLines(), 0u) << log;
}

// A unit that is missing or not a number leaves the scale at 1, and the read still succeeds. The
// texture folder follows from the file name: what comes after the last slash is replaced by
// "textures".
TEST_F(DaeSources, UnitAndTextureFolder) {
  struct Case {
    const char* file;
    const char* unit;
    float scale;
    const char* folder;
  };
  const Case cases[] = {{"models/hero", "<unit meter=\"0.01\"/>", 0.01f, "models/textures"},
                        {"hero", "<unit meter=\"x\"/>", 1, "textures"},
                        {"a/b/hero", "", 1, "a/b/textures"}};
  for (const Case& c : cases) {
    Read(Collada(std::string("<asset>") + c.unit + "</asset>"), c.file);
    EXPECT_FLOAT_EQ(parser->GetUnitScale(), c.scale) << c.file;
    EXPECT_EQ(parser->GetTextureFolder(), c.folder);
    EXPECT_TRUE(parser->Succeeded());
  }
}

// Positions of a unit square, two normals, texture coordinates.
std::string SquareSources(const std::string& id) {
  // kNormalIn and kTexIn refer to these suffixes with the id "sq", so tests using them must pass
  // that id. The corners run (0, 0), (100, 0), (100, 100), (0, 100). The colour list is one number
  // longer than its two RGB colours, red and blue, and that last 0.5 belongs to neither.
  return Source(id + "-p", {0, 0, 0, 100, 0, 0, 100, 100, 0, 0, 100, 0}, "X Y Z") +
         Source(id + "-n", {0, 0, 1, 0, 1, 0}, "X Y Z") + Source(id + "-t", {0.25f, 0.75f, 1, 0}, "S T") +
         Source(id + "-c", {1, 0, 0, 0, 0, 1, 0.5f}, "R G B", 2);
}

// The offsets are places within one index tuple. Place 0 belongs to the vertex input, so an index
// list using both of these needs three numbers for a vertex.
const std::string kNormalIn = "<input semantic=\"NORMAL\" source=\"#sq-n\" offset=\"1\"/>";
const std::string kTexIn = "<input semantic=\"TEXCOORD\" source=\"#sq-t\" offset=\"2\" set=\"0\"/>";

TEST_F(DaeSources, TrianglesFoldEqualIndexTuplesIntoOneVertex) {
  // Two triangles over four corners; corner 0 once with normal 0 and once
  // with normal 1.
  const std::string p = "0 0 0  1 0 1  2 0 0   0 1 0  2 0 0  3 1 1";
  Read(Collada("<asset><unit meter=\"0.01\"/></asset><library_geometries>" +
               Geometry("sq", SquareSources("sq"), Triangles("sq", kNormalIn + kTexIn, 2, p)) +
               "</library_geometries>"));
  ASSERT_TRUE(parser->Succeeded()) << log;
  const std::vector<TMeshPtr> meshes = All(parser->GetMeshes());
  ASSERT_EQ(meshes.size(), 1u);
  const TMesh& mesh = *meshes[0];
  // Six tuples, five of them different, numbered by first appearance: 0 0 0, 1 0 1, 2 0 0, 0 1 0,
  // 3 1 1. The fifth tuple repeats 2 0 0 and reuses index 2, while corner 0 needs two vertices
  // because its normals differ.
  EXPECT_EQ(mesh.GetVertexCount(), 5);
  ASSERT_EQ(mesh.GetIndexCount(), 6);
  EXPECT_EQ(std::vector<uint16_t>(mesh.GetIndices(), mesh.GetIndices() + 6),
            (std::vector<uint16_t>{0, 1, 2, 3, 2, 4}));
  const TVert* v = mesh.GetVertices();
  ASSERT_TRUE(v);
  EXPECT_EQ(v[2].position.x, 1);  // unit 0.01
  EXPECT_EQ(v[2].position.y, 1);
  // Texture coordinate 0 is (0.25, 0.75), and 1 - 0.75 = 0.25.
  EXPECT_EQ(v[0].uv.x, 0.25f);
  EXPECT_EQ(v[0].uv.y, 0.25f);  // v flipped
  // Vertex 3 is corner 0 again, now with normal 1, which is (0, 1, 0).
  EXPECT_EQ(v[3].normal.y, 1);
  EXPECT_EQ(v[3].position.x, 0);
  EXPECT_EQ(mesh.GetName(), str("sq"));
  EXPECT_TRUE(manager->FindAsset("sq"));
}

// The count means triangles for the triangle kinds and line pieces for the line kinds, which gives
// the index numbers: 3 * 1 for triangles, 1 + 2 for a strip or fan, 2 * 2 for lines, 1 + 1 for a
// line strip. The strip and fan cases list more than that and are cut.
TEST_F(DaeSources, PrimitiveKindsAndIgnoredElements) {
  struct Case {
    const char* element;
    size_t count;
    const char* p;
    int kind;  // 0: no mesh
    int indices;
  };
  const Case cases[] = {{"triangles", 1, "0 1 2", 4, 3},   {"trifans", 1, "0 1 2 3 0", 6, 3},
                        {"tristrips", 1, "0 1 3 2", 5, 3}, {"lines", 2, "0 1 1 2", 2, 4},
                        {"linestrips", 1, "0 1", 3, 2},    {"polylist", 1, "0 1 2 3", 0, 0},
                        {"polygons", 1, "0 1 2 3", 0, 0}};
  for (const Case& c : cases) {
    // All elements get a vcount, though it has a meaning only for the polylist; the others must
    // read past it.
    const std::string element = std::string("<") + c.element + " count=\"" + std::to_string(c.count) +
                                "\"><input semantic=\"VERTEX\" source=\"#sq-v\" offset=\"0\"/><vcount>4</vcount><p>" +
                                c.p + "</p></" + c.element + ">";
    Read(Collada("<library_geometries>" + Geometry("sq", SquareSources("sq"), element) + "</library_geometries>"));
    EXPECT_TRUE(parser->Succeeded()) << c.element << log;
    const std::vector<TMeshPtr> meshes = All(parser->GetMeshes());
    ASSERT_EQ(meshes.size(), c.kind ? 1u : 0u) << c.element;
    if (!c.kind) continue;
    EXPECT_EQ(meshes[0]->GetDrawType(), c.kind) << c.element;
    EXPECT_EQ(meshes[0]->GetIndexCount(), c.indices) << c.element;
  }
}

// What the reader does not take is named in one line with the file: the
// polygon elements, a skin over a geometry that built no mesh, the strips
// after the first. Polygons and surplus strips leave the result alone.
TEST_F(DaeSources, SkippedPartsAreNamedInOneLineWithTheFile) {
  const std::string vertex = "<input semantic=\"VERTEX\" source=\"#sq-v\" offset=\"0\"/>";
  const std::string polygons = "<polylist count=\"1\">" + vertex + "<vcount>4</vcount><p>0 1 2 3</p></polylist>" +
                               "<polygons count=\"1\">" + vertex + "<p>0 1 2 3</p></polygons>";
  const std::string skin =
      "<library_controllers><controller id=\"rig\"><skin source=\"#sq\"/></controller></library_controllers>"
      "<library_visual_scenes><visual_scene id=\"S\"><node id=\"n\"><instance_controller url=\"#rig\">"
      "<skeleton>#n</skeleton></instance_controller></node></visual_scene></library_visual_scenes>";
  Read(Collada("<library_geometries>" + Geometry("sq", SquareSources("sq"), polygons) + "</library_geometries>"),
       "models/boat");
  EXPECT_TRUE(parser->Succeeded()) << log;
  EXPECT_TRUE(All(parser->GetMeshes()).empty());
  EXPECT_EQ(LogLines(), 1u) << log;
  EXPECT_NE(log.find("Collada file models/boat: not read: the polylist of geometry 'sq'; the polygons of geometry "
                     "'sq'"),
            std::string::npos)
      << log;
  // The polygons leave "sq" without a mesh, so the skin that names it has nothing to bind and
  // joins the same line. The log covers this read alone: together with the line of the read
  // before, it would be two.
  Read(Collada("<library_geometries>" + Geometry("sq", SquareSources("sq"), polygons) + "</library_geometries>" + skin),
       "models/rigged");
  EXPECT_EQ(LogLines(), 1u) << log;
  EXPECT_NE(log.find("the skin of controller 'rig', whose geometry 'sq' built no mesh"), std::string::npos) << log;

  // Strips in several "p" lists: the first is read (cut to the count's
  // length, or whole when shorter), the others are named.
  struct {
    const char* element;
    size_t count;
    const char* lists;
    // A strip of n triangles has n + 2 indices, one of n line pieces n + 1. Count 2 cuts the
    // six-index list to 4. Count 3 would want 5, but the first list has only 4; later lists are
    // not used to fill the gap.
    int indices;
  } strips[] = {{"tristrips", 2, "<p>0 1 3 2</p><p>1 2 0</p>", 4},
                {"tristrips", 2, "<p>0 1 3 2 0 1</p><p>1 2 0</p>", 4},
                {"tristrips", 3, "<p>0 1 3 2</p><p>1 2 0</p><p>2 3 0</p>", 4},
                {"trifans", 2, "<p>0 1 2 3</p><p>1 2 3</p>", 4},
                {"linestrips", 3, "<p>0 1</p><p>1 2</p><p>2 3</p>", 2}};
  for (const auto& c : strips) {
    const std::string element = std::string("<") + c.element + " count=\"" + std::to_string(c.count) + "\">" +
                                vertex + c.lists + "</" + c.element + ">";
    Read(Collada("<library_geometries>" + Geometry("sq", SquareSources("sq"), element) + "</library_geometries>"));
    EXPECT_TRUE(parser->Succeeded()) << c.element << c.lists << log;
    const std::vector<TMeshPtr> meshes = All(parser->GetMeshes());
    ASSERT_EQ(meshes.size(), 1u) << c.element << c.lists;
    EXPECT_EQ(meshes[0]->GetIndexCount(), c.indices) << c.element << c.lists;
    EXPECT_EQ(LogLines(), 1u) << log;
    EXPECT_NE(log.find(std::string("geometry 'sq' ") + c.element + ": all but its first strip"), std::string::npos)
        << log;
  }
}

TEST_F(DaeSources, ColoursAreOpaqueAndSecondNormalSetsIgnored) {
  const std::string colours = "<input semantic=\"COLOR\" source=\"#sq-c\" offset=\"1\"/>";
  Read(Collada("<library_geometries>" +
               Geometry("sq", SquareSources("sq"), Triangles("sq", colours, 1, "0 0 1 1 2 0")) +
               "</library_geometries>"));
  const std::vector<TMeshPtr> meshes = All(parser->GetMeshes());
  ASSERT_EQ(meshes.size(), 1u);
  // A colour input makes the vertices lit ones. Their colours are packed as alpha, red, green,
  // blue from the top byte down, and a source without an A param gets full alpha.
  const TLitVert* v = meshes[0]->GetLitVertices();
  ASSERT_TRUE(v);
  EXPECT_EQ(v[0].color.value, 0xffff0000u);  // alpha 1: not cut away by the alpha test
  EXPECT_EQ(v[1].color.value, 0xff0000ffu);
  // Fractions pack as every float colour does: times 255, truncated.
  Read(Collada("<library_geometries>" +
               Geometry("sq", SquareSources("sq") + Source("sq-h", {0.5f, 0.25f, 1, 0.5f}, "R G B A"),
                        Triangles("sq", "<input semantic=\"COLOR\" source=\"#sq-h\" offset=\"1\"/>", 1,
                                  "0 0 1 0 2 0")) +
               "</library_geometries>"));
  ASSERT_EQ(All(parser->GetMeshes()).size(), 1u);
  ASSERT_TRUE(All(parser->GetMeshes())[0]->GetLitVertices());
  // Alpha and red: 0.5 * 255 = 127.5, cut to 7f. Green: 0.25 * 255 = 63.75, cut to 3f. Rounding
  // would give 80 and 40.
  EXPECT_EQ(All(parser->GetMeshes())[0]->GetLitVertices()[0].color.value, 0x7f7f3fffu);

  // VERTEX, NORMAL, NORMAL set 1, TEXCOORD: stride 4, the second set unread.
  const std::string inputs = kNormalIn + "<input semantic=\"NORMAL\" source=\"#nowhere\" offset=\"2\" set=\"1\"/>" +
                             "<input semantic=\"TEXCOORD\" source=\"#sq-t\" offset=\"3\"/>";
  // The second normal set names a source that is not there, with index 9, so reading it would
  // show. Its column still counts in the tuple's width, or the texture index, the fourth number,
  // would be taken from the wrong place.
  Read(Collada("<library_geometries>" +
               Geometry("sq", SquareSources("sq"), Triangles("sq", inputs, 1, "0 1 9 1  1 1 9 0  2 0 9 1")) +
               "</library_geometries>"));
  EXPECT_TRUE(parser->Succeeded()) << log;
  ASSERT_EQ(All(parser->GetMeshes()).size(), 1u);
  EXPECT_EQ(All(parser->GetMeshes())[0]->GetVertices()[0].uv.x, 1);
}

// The same geometry is read three times. A new mesh finds the names of the earlier ones still
// taken and adds underscores until one is free.
TEST_F(DaeSources, MeshesOfTakenNamesAreCachedWithUnderscores) {
  const std::string geometry = Geometry("sq", SquareSources("sq"), Triangles("sq", "", 1, "0 1 2"));
  std::vector<TMeshPtr> kept;  // the cache holds only weak entries
  for (int k = 0; k < 3; ++k) {
    Read(Collada("<library_geometries>" + geometry + "</library_geometries>"));
    // Without these strong pointers an earlier mesh could be gone by the next read and its name
    // free again. at(0) throws if a read built no mesh.
    kept.push_back(All(parser->GetMeshes()).at(0));
  }
  EXPECT_TRUE(manager->FindAsset("sq"));
  EXPECT_TRUE(manager->FindAsset("sq_"));
  EXPECT_TRUE(manager->FindAsset("sq__"));
}

}  // namespace
}  // namespace LS50
