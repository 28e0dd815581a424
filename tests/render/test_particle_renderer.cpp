// The 2D particle renderers without a context: shared buffers, the quad of
// one record, options and defaults.
#include <gtest/gtest.h>

#include <memory>

#include "render/particle_renderer.h"

namespace LS50 {
namespace {

// Checks the processor side of the 2D renderers, from buffer sizes to finished vertices, with no
// drawing. Instances of one renderer class share a set of buffers that lives until the last of
// them goes, and EnsureBuffers grows it or rebuilds it for the other vertex layout. BuildQuad
// turns a record of ten floats into four corners, whose order has to fit the preset indices and
// texture coordinates. The member script declares the same ten floats to Lua, so record layout,
// defaults and script must change together.
TEST(ParticleRenderer, BuffersGrowToTwiceThePoolAndAreShared) {
  auto first = std::make_unique<T2dParticleRenderer>();
  const TParticleBuffers& buffers = first->GetBuffers();
  struct {
    int pool;
    int vertices;
    size_t indices;
  } steps[] = {{10, 80, 120}, {30, 240, 360}, {20, 240, 360}, {10000, 80000, size_t(TParticleBuffers::kMaxQuadsPerDraw) * 6}};
  for (auto& s : steps) {
    // Room is made for twice the pool, with 4 vertices and 6 indices a quad: a pool of 10 gives 80
    // and 120. A smaller pool later keeps the larger buffers, and the indices stop growing at
    // kMaxQuadsPerDraw quads.
    const_cast<TParticleBuffers&>(buffers).EnsureBuffers(s.pool, false);
    EXPECT_EQ(buffers.vertexCapacity, s.vertices) << s.pool;
    EXPECT_EQ(buffers.vertices.size(), size_t(s.vertices)) << s.pool;
    EXPECT_EQ(buffers.indices.size(), s.indices) << s.pool;
  }
  // Indices of quad q: b, b+1, b+2, b+1, b+3, b+2 with b = 4q, and the
  // texture coordinates preset per corner.
  EXPECT_EQ(std::vector<uint16_t>(buffers.indices.begin() + 6, buffers.indices.begin() + 12),
            (std::vector<uint16_t>{4, 5, 6, 5, 7, 6}));
  EXPECT_EQ(buffers.indices.back(), 4 * (TParticleBuffers::kMaxQuadsPerDraw - 1) + 2);
  EXPECT_EQ(buffers.vertices[7].uv, TVec2(1, 1));
  EXPECT_EQ(buffers.vertices[5].uv, TVec2(1, 0));

  auto second = std::make_unique<T2dParticleRenderer>();
  EXPECT_EQ(&second->GetBuffers(), &buffers);
  T2dParticleRenderer2 other;
  EXPECT_NE(&other.GetBuffers(), &buffers);
  first.reset();
  EXPECT_EQ(buffers.vertexCapacity, 80000);
  second.reset();  // the last instance frees them
  EXPECT_EQ(buffers.vertexCapacity, 0);
  EXPECT_TRUE(buffers.vertices.empty());

  TParticleBuffers broken;
  // With true the quads are written as two separate triangles without indices: 2 * 2 * 6 = 24
  // vertices. The corners follow the index order 0, 1, 2, 1, 3, 2, so vertex 3 is corner 1 and
  // vertex 11 is corner 2 of the second quad.
  broken.EnsureBuffers(2, true);
  EXPECT_EQ(broken.vertexCapacity, 24);
  EXPECT_TRUE(broken.indices.empty());
  EXPECT_EQ(broken.vertices[3].uv, TVec2(1, 0));
  EXPECT_EQ(broken.vertices[11].uv, TVec2(0, 1));
  broken.EnsureBuffers(2, false);  // a renderer of the other layout rebuilds them
  EXPECT_EQ(broken.vertexCapacity, 16);
  EXPECT_EQ(broken.indices.size(), 24u);
}

// Only the first of the four floats counts. It is cut to a whole number and clamped to the range
// of uint32_t: 2.9 gives 2, -3 gives 0. The row with the other name relies on the 0 left by the
// row before it.
TEST(ParticleRenderer, BlendOptionClampsAndOtherNamesAreIgnored) {
  T2dParticleRenderer renderer;
  struct {
    const char* name;
    float value;
    uint32_t mode;
  } cases[] = {{"blendmode", 2.9f, 2}, {"blendmode", -3, 0}, {"other", 4, 0}, {"blendmode", 5e9f, 4294967295u}};
  for (auto& c : cases) {
    const float values[4] = {c.value, 0, 0, 0};
    renderer.SetOption(c.name, values);
    EXPECT_EQ(renderer.GetBlendMode(), c.mode) << c.name << " " << c.value;
  }
  EXPECT_EQ(renderer.GetDefaultCount(), 10);
  // In record order: position (0, 0), up (0, -1), scale 1, colour of four ones, frame 0.
  const float expected[10] = {0, 0, 0, -1, 1, 1, 1, 1, 1, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(renderer.GetDefaults()[i], expected[i]) << i;
  EXPECT_EQ(renderer.GetTextureSize(), TVec2(1, 1));
}

// The corners are listed in the order of the texture coordinates (0,0), (1,0), (0,1), (1,1), and
// the colour is packed as alpha, red, green, blue from the top byte down.
struct TQuadCase {
  const char* what;
  float record[10];
  TVec2 textureSize;
  float alphaFactor;
  T2dParticleRendererBase::TPlacement placement;
  TVec2 corners[4];
  uint32_t color;
};

const T2dParticleRendererBase::TPlacement kPlain;
// Builds a placement that scales by kx and ky about the point t and multiplies alpha.
T2dParticleRendererBase::TPlacement Placed(float kx, float ky, TVec2 t, float alpha) {
  T2dParticleRendererBase::TPlacement p;
  p.kx = kx, p.ky = ky, p.t = t, p.alpha = alpha;
  return p;
}

// Half the texture size times the scale is laid out along the up direction: 4 x 2 at (10, 20)
// spans x 8 to 12 and y 19 to 21. Colours are clamped to 0..1 and cut, not rounded: alpha 0.5 *
// 0.5 * 255 = 63.75 becomes 0x3F. In the placed row the centre moves to 4 + (10 - 4) * 2 = 16 and
// the half width doubles to 2, so x runs from 14 to 18.
const TQuadCase kQuads[] = {
    {"upright", {10, 20, 0, -1, 1, 1, 0, 0, 1, 0}, {4, 2}, 1, kPlain,
     {{8, 19}, {12, 19}, {8, 21}, {12, 21}}, 0xFFFF0000u},
    {"up pointing down: corners in strip order", {100, 50, 0, 1, 1, 1, 0, 0, 0.5f, 0}, {8, 4}, 0.5f, kPlain,
     {{104, 52}, {96, 52}, {104, 48}, {96, 48}}, 0x3FFF0000u},
    {"scaled, alpha factor", {10, 20, 0, -1, 2, 0, 1, 0, 1, 0}, {4, 2}, 0.5f, kPlain,
     {{6, 18}, {14, 18}, {6, 22}, {14, 22}}, 0x7F00FF00u},
    {"turned a quarter: up points right", {0, 0, 1, 0, 1, 1, 1, 1, 1, 0}, {4, 2}, 1, kPlain,
     {{1, -2}, {1, 2}, {-1, -2}, {-1, 2}}, 0xFFFFFFFFu},
    {"colour out of range", {0, 0, 0, -1, 1, -1, 2, 0.5f, 1, 0}, {2, 2}, 1, kPlain,
     {{-1, -1}, {1, -1}, {-1, 1}, {1, 1}}, 0xFF00FF7Fu},
    {"scaled about the draw spec position", {10, 0, 0, -1, 1, 1, 1, 1, 1, 0}, {2, 2}, 1, Placed(2, 3, {4, 0}, 0.5f),
     {{14, -3}, {18, -3}, {14, 3}, {18, 3}}, 0x7FFFFFFFu},
};

class ParticleQuads : public ::testing::TestWithParam<TQuadCase> {};

TEST_P(ParticleQuads, CornersColourAndTextureCoordinates) {
  const TQuadCase& c = GetParam();
  TLitVert out[4];
  T2dParticleRendererBase::BuildQuad(out, TVec3(0, 0, 0.25f), c.record, c.textureSize, c.alphaFactor, c.placement);
  // The same for each row: turning the quad moves its corners, while the texture coordinates stay
  // with them.
  const TVec2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(out[i].position.x, c.corners[i].x, 1e-5f) << c.what << " corner " << i;
    EXPECT_NEAR(out[i].position.y, c.corners[i].y, 1e-5f) << c.what << " corner " << i;
    EXPECT_EQ(out[i].position.z, 0.25f);
    EXPECT_EQ(out[i].uv, uv[i]);
    EXPECT_EQ(out[i].color.value, c.color) << c.what << std::hex << " " << out[i].color.value;
  }
}

INSTANTIATE_TEST_SUITE_P(Table, ParticleQuads, ::testing::ValuesIn(kQuads));

TEST(ParticleRenderer, MemberScriptOfBothRenderers) {
  T2dParticleRenderer one;
  T2dParticleRenderer2 two;
  const str expected("pPosition = Allocate(2);\npUp = Allocate(2);\npScale = Allocate(1);\npColor = Allocate(4);\n"
                     "pFrame = Allocate(1);\n");
  EXPECT_EQ(one.GetMemberScript(), expected);
  EXPECT_EQ(two.GetMemberScript(), expected);
}

}  // namespace
}  // namespace LS50
