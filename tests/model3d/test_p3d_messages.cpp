// The p3d schema's encoding and the conversions between messages and engine values.
#include <gtest/gtest.h>

#include <string>

#include "effect.pb.h"
#include "mesh.pb.h"
#include "model.pb.h"
#include "model3d/effect_3d.h"
#include "model3d/p3d_convert.h"
#include "p3dfile.pb.h"
#include "skeleton.pb.h"

namespace LS50 {
namespace {

// Pins the p3d format from two sides: hand-written wire bytes are parsed or compared with
// serialized messages, and engine values are sent through the convert functions and the effect
// classes and compared with what comes back. Bytes builds the wire strings one value per byte, so
// zeros and values above 127 stay in the string instead of ending it. The schema tests use the
// generated messages alone, the convert tests take matrices, colours, materials and vertices
// singly, and the effect tests go through WriteToMessage and TEffect::CreateFromMessage, where the
// parts present in a message decide the class.
std::string Bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

TEST(P3dSchema, EmptyBytesAreAnEmptyFile) {
  // No bytes is a valid parse because P3dFile itself has no required field; the required ones sit
  // in nested messages and count only once such a message is present.
  LsProtoBuf::P3dFile file;
  ASSERT_TRUE(file.ParseFromString(std::string()));
  EXPECT_EQ(file.meshes_size() + file.models_size() + file.cameras_size() + file.skins_size() +
                file.skeletal_animations_size(),
            0);
  EXPECT_EQ(file.GetTypeName(), "LsProtoBuf.P3dFile");
  EXPECT_EQ(LsProtoBuf::Model_MeshData().GetTypeName(), "LsProtoBuf.Model.MeshData");
}

// Messages that miss a required field anywhere in the tree fail whole.
TEST(P3dSchema, MissingRequiredFieldsFailTheParse) {
  struct Case {
    const char* what;
    std::string bytes;
    bool parses;
  };
  // A tag is the field number times 8 plus the wire type, so 26 is field 3, length-delimited. The
  // byte after it counts everything nested: in the last case 17 is 3 bytes of name, 2 of vertex
  // header and 12 of vertex. Changing an inner byte count means correcting every length around it,
  // or the parse fails for the wrong reason.
  const Case cases[] = {
      // meshes (26) holding a mesh without its name
      {"mesh without name", Bytes({26, 0}), false},
      {"mesh with name", Bytes({26, 3, 10, 1, 'a'}), true},
      // mesh 'a' with a vertex (18) whose position is missing
      {"vertex without position", Bytes({26, 5, 10, 1, 'a', 18, 0}), false},
      // vertex position (10) holding only x and y
      {"vec3 without z", Bytes({26, 17, 10, 1, 'a', 18, 12, 10, 10, 13, 0, 0, 0, 0, 21, 0, 0, 0, 0}), false},
  };
  for (const Case& c : cases) {
    LsProtoBuf::P3dFile file;
    EXPECT_EQ(file.ParseFromString(c.bytes), c.parses) << c.what;
  }
}

TEST(P3dSchema, UnknownEnumValuesReadAsDefaults) {
  // mesh 'a', vertex_type 7 (tag 24), primitive_type 0 (tag 40)
  LsProtoBuf::Mesh mesh;
  // The parse succeeds because proto2 sets an unknown enum number aside as an unknown field. The
  // field then counts as unset, and its getter gives the schema default, 1 for both enums here.
  ASSERT_TRUE(mesh.ParseFromString(Bytes({10, 1, 'a', 24, 7, 40, 0})));
  EXPECT_EQ(mesh.vertex_type(), 1);
  EXPECT_EQ(mesh.primitive_type(), 1);
}

TEST(P3dSchema, WritesTagsAndNegativeParentsAsTheFormatSays) {
  LsProtoBuf::Skeleton_Bone bone;
  bone.set_joint_name("j");
  bone.set_node_id("n");
  bone.set_parent_index(-1);
  // A negative int32 is sign-extended to 64 bits before varint coding, so -1 after tag 24 takes
  // ten bytes: nine 0xff and a final 0x01.
  EXPECT_EQ(bone.SerializeAsString(),
            Bytes({10, 1, 'j', 18, 1, 'n', 24, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0xff, 0x01}));
  LsProtoBuf::Mesh mesh;
  mesh.set_name("m");
  mesh.add_indices(1);
  mesh.add_indices(300);
  // The indices are packed: one tag 34 and a byte length of 3 for both values. 300 needs two
  // varint bytes, low seven bits first: 44 with the continuation bit is 0xac, then 2, as 2 * 128 +
  // 44 = 300.
  EXPECT_EQ(mesh.SerializeAsString(), Bytes({10, 1, 'm', 34, 3, 1, 0xac, 0x02}));
}

TEST(P3dConvert, PrimitiveKindsRoundTrip) {
  // Each pair is message value, then engine value; the numberings differ, so neither can be cast
  // to the other.
  const int pairs[][2] = {{1, 4}, {2, 6}, {3, 5}, {4, 2}, {5, 3}, {6, 1}};
  for (const auto& p : pairs) {
    EXPECT_EQ(PrimitiveTypeFromProto(p[0]), p[1]);
    EXPECT_EQ(PrimitiveTypeToProto(p[1]), p[0]);
  }
  // Values outside the table fall back to the same pair in both directions: message 2 and engine
  // 6.
  EXPECT_EQ(PrimitiveTypeFromProto(0), 6);
  EXPECT_EQ(PrimitiveTypeToProto(9), 2);
}

TEST(P3dConvert, MatricesKeepRowsAndBits) {
  // Sixteen different entries expose any swapped row or column, and 0.1f, which has no exact
  // binary form, would show a loss of precision on the way.
  const TMat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 0.1f);
  LsProtoBuf::Mat4 message;
  WriteMat4ToProto(m, message);
  EXPECT_EQ(message.row0().w(), 4);
  TMat4 back;
  ReadMat4FromProto(message, back);
  EXPECT_TRUE(back == m);
  // An absent matrix (a camera or model transform left out) is no
  // transform, not all zeros.
  TMat4 absent{TVec4(), TVec4(), TVec4(), TVec4()};
  // The target starts as all zeros, so the identity compared below can only have been written by
  // the read.
  ReadMat4FromProto(LsProtoBuf::Mat4(), absent);
  EXPECT_TRUE(absent == TMat4());
}

TEST(P3dConvert, ColoursAndMaterials) {
  LsProtoBuf::Color c;
  // The packed colour holds alpha in the top byte, then red, green and blue: 0x80 is 128, read as
  // 128 / 255.
  c.set_argb(0x80ff0000u);
  TColor colour;
  ReadColorFromProto(c, colour);
  EXPECT_FLOAT_EQ(colour.r, 1.0f);
  EXPECT_FLOAT_EQ(colour.g, 0.0f);
  EXPECT_FLOAT_EQ(colour.a, 128 / 255.0f);

  LsProtoBuf::Material m;
  m.mutable_diffuse()->set_argb(0xff102030u);
  TMaterial material;
  ReadMaterialFromProto(m, material);
  EXPECT_FLOAT_EQ(material.diffuse.b, 0x30 / 255.0f);
  // Only diffuse was set; an absent colour reads as zero in alpha too, not as opaque black.
  EXPECT_FLOAT_EQ(material.ambient.a, 0.0f);
  EXPECT_FLOAT_EQ(material.shininess, 0.0f);
  LsProtoBuf::Material written;
  WriteMaterialToProto(material, written);
  EXPECT_EQ(written.diffuse().argb(), 0xff102030u);
  // The writer emits emission even though the message that was read had none, so a rewritten
  // material can hold more fields than its source.
  EXPECT_TRUE(written.has_emission());
}

TEST(P3dConvert, VerticesOfBothLayoutsRoundTrip) {
  TVert v;
  v.position = TVec3(1, 2, 3);
  v.normal = TVec3(0, 0, 1);
  v.uv = TVec2(0.25f, 0.75f);
  LsProtoBuf::Vertex message;
  WriteVertToProto(v, message);
  TVert back;
  ReadVertFromProto(message, back);
  EXPECT_TRUE(back.position == v.position && back.normal == v.normal && back.uv == v.uv);

  TLitVert lit;
  lit.position = TVec3(4, 5, 6);
  lit.color = TColor32(0x11223344u);
  LsProtoBuf::Vertex litMessage;
  WriteLitVertToProto(lit, litMessage);
  // The lit layout carries a colour in place of a normal, and the normal is left out of the
  // message rather than written as zeros.
  EXPECT_FALSE(litMessage.has_normal());
  TLitVert litBack;
  ReadLitVertFromProto(litMessage, litBack);
  EXPECT_EQ(litBack.color.value, 0x11223344u);
  EXPECT_TRUE(litBack.position == lit.position);
}

// Effects written and read back keep their class and fields.
TEST(P3dEffects, RoundTripKeepsClassAndFields) {
  boost::shared_ptr<T3dEffect> lit = T3dEffect::Create();
  TMaterial material;
  material.diffuse = TColor(1, 0, 0, 1);
  lit->SetMaterial(material);
  lit->SetShadeModel(1);
  lit->SetCullMode(2);
  lit->SetBlendMode(TEffect::kBlendReplace);  // no message value
  boost::shared_ptr<TInkingEffect> ink = TInkingEffect::Create();
  ink->SetInk(TColor(0, 0, 1, 1), 2.5f);
  lit->SetNextEffect(ink);

  LsProtoBuf::Effect message;
  lit->WriteToMessage(message);
  boost::shared_ptr<TEffect> back = TEffect::CreateFromMessage("models/hero", message);
  ASSERT_TRUE(back);
  EXPECT_STREQ(back->GetClassName(), "T3dEffect");
  const T3dEffect& read = static_cast<const T3dEffect&>(*back);
  EXPECT_EQ(read.GetShadeModel(), 1);
  EXPECT_EQ(read.GetCullMode(), 2);
  // The blend mode set above is lost in the message, so it comes back as -1 instead of
  // kBlendReplace.
  EXPECT_EQ(read.GetBlendMode(), -1);
  EXPECT_TRUE(read.GetMaterial() == material);
  // The chain is stored inside the message: writing the first effect also writes its next one,
  // which is rebuilt with its own class.
  ASSERT_TRUE(read.GetNextEffect());
  EXPECT_STREQ(read.GetNextEffect()->GetClassName(), "TInkingEffect");
  EXPECT_FLOAT_EQ(static_cast<const TInkingEffect&>(*read.GetNextEffect()).GetInkWidth(), 2.5f);

  LsProtoBuf::Effect flat;
  T2dEffect::Create()->WriteToMessage(flat);
  EXPECT_TRUE(flat.has_effect_2d());
  EXPECT_STREQ(TEffect::CreateFromMessage("", flat)->GetClassName(), "T2dEffect");
}

TEST(P3dEffects, ClassChosenByTheMostDerivedPart) {
  struct Case {
    bool abstract, basic, twoD, threeD, toon, inking;
    const char* className;  // nullptr: no effect
  };
  // Basic alone gives no effect, while abstract alone gives a plain TEffect. Where parts are
  // combined the more derived one wins: basic with 2D makes a T2dEffect, toon with inking a
  // TInkingEffect.
  const Case cases[] = {
      {false, false, false, false, false, false, nullptr},
      {true, false, false, false, false, false, "TEffect"},
      {false, true, false, false, false, false, nullptr},
      {false, true, true, false, false, false, "T2dEffect"},
      {false, false, false, true, false, false, "T3dEffect"},
      {false, false, false, false, true, false, "TToonShadingEffect"},
      {false, false, false, false, true, true, "TInkingEffect"},
  };
  for (const Case& c : cases) {
    LsProtoBuf::Effect m;
    if (c.abstract) m.mutable_abstract_effect();
    if (c.basic) m.mutable_basic_effect();
    if (c.twoD) m.mutable_effect_2d();
    if (c.threeD) m.mutable_effect_3d();
    if (c.toon) m.mutable_toon_shading_effect();
    if (c.inking) m.mutable_inking_effect();
    boost::shared_ptr<TEffect> e = TEffect::CreateFromMessage("", m);
    if (!c.className) {
      EXPECT_FALSE(e);
    } else {
      ASSERT_TRUE(e);
      EXPECT_STREQ(e->GetClassName(), c.className);
    }
  }
}

TEST(P3dEffects, ReadingTheAbstractPartLeavesTheChangedFlag) {
  LsProtoBuf::Effect m;
  LsProtoBuf::AbstractEffect& part = *m.mutable_abstract_effect();
  part.set_depth_write(true);
  part.set_color_write(false);
  part.set_blend_mode(LsProtoBuf::BLEND_ADDITIVE);
  part.set_cull_mode(LsProtoBuf::CULL_NONE);
  boost::shared_ptr<TEffect> e = TEffect::CreateFromMessage("", m);
  ASSERT_TRUE(e);
  // Shows that the part really was read, so the clear flag checked next does not come from an
  // effect left untouched.
  EXPECT_TRUE(e->GetDepthWrite());
  EXPECT_FALSE(e->CheckChanged());
}

TEST(P3dEffects, AbsentPartsReadAsFormatDefaults) {
  LsProtoBuf::Effect m;
  m.mutable_inking_effect();
  boost::shared_ptr<TEffect> e = TEffect::CreateFromMessage("", m);
  const TInkingEffect& ink = static_cast<const TInkingEffect&>(*e);
  // The message has no abstract part, yet its fields are still set, to the schema's defaults,
  // replacing what the constructor chose.
  EXPECT_FALSE(ink.GetColorWrite());  // unlike an effect made in code
  EXPECT_FLOAT_EQ(ink.GetInkWidth(), 0.0f);
  EXPECT_FLOAT_EQ(ink.GetInkColor().a, 0.0f);
}

}  // namespace
}  // namespace LS50
