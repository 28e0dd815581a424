/*
 * Copies values field by field between the protobuf messages and the engine's structs. Larger
 * values are built from the smaller converters: quaternions and matrices go through the four-float
 * pair, materials through the float colour pair, vertices through the vector and packed colour
 * pairs. Vectors and quaternions are copied as they are, without normalising. Writers reach nested
 * messages through the mutable_ accessors, which create the nested message and mark it present.
 */
#include "model3d/p3d_convert.h"

#include "material.pb.h"
#include "mat.pb.h"
#include "quat.pb.h"
#include "vertex.pb.h"

namespace LS50 {

void ReadVec3FromProto(const LsProtoBuf::Vec3& message, TVec3& out) {
  out.x = message.x();
  out.y = message.y();
  out.z = message.z();
}

void WriteVec3ToProto(const TVec3& value, LsProtoBuf::Vec3& out) {
  out.set_x(value.x);
  out.set_y(value.y);
  out.set_z(value.z);
}

namespace {

template <typename T>
void ReadFour(const LsProtoBuf::Vec4& message, T& out) {
  out.x = message.x();
  out.y = message.y();
  out.z = message.z();
  out.w = message.w();
}

template <typename T>
void WriteFour(const T& value, LsProtoBuf::Vec4& out) {
  out.set_x(value.x);
  out.set_y(value.y);
  out.set_z(value.z);
  out.set_w(value.w);
}

}  // namespace

void ReadVec4FromProto(const LsProtoBuf::Vec4& message, TVec4& out) { ReadFour(message, out); }
void ReadVec4FromProto(const LsProtoBuf::Vec4& message, TQuat& out) { ReadFour(message, out); }
void WriteVec4ToProto(const TVec4& value, LsProtoBuf::Vec4& out) { WriteFour(value, out); }
void WriteVec4ToProto(const TQuat& value, LsProtoBuf::Vec4& out) { WriteFour(value, out); }

// The message wraps a four-float message, so an absent one reads as four zeros, not as the
// identity rotation 0, 0, 0, 1.
void ReadQuatFromProto(const LsProtoBuf::Quat& message, TQuat& out) { ReadVec4FromProto(message.xyzw(), out); }
void WriteQuatToProto(const TQuat& value, LsProtoBuf::Quat& out) { WriteVec4ToProto(value, *out.mutable_xyzw()); }

void ReadMat4FromProto(const LsProtoBuf::Mat4& message, TMat4& out) {
  // An absent matrix (a model transform or camera the writer left out)
  // means no transform, not a collapse of everything to the origin.
  if (!message.has_row0() && !message.has_row1() && !message.has_row2() && !message.has_row3()) {
    out = TMat4();
    return;
  }
  // With at least one row present the matrix is taken as given: a row left out reads as four
  // zeros, so a message holding only row3 gives zeros in rows 0 to 2.
  ReadVec4FromProto(message.row0(), out.row[0]);
  ReadVec4FromProto(message.row1(), out.row[1]);
  ReadVec4FromProto(message.row2(), out.row[2]);
  ReadVec4FromProto(message.row3(), out.row[3]);
}

// Touches all four rows, so even an identity matrix is written in full and reads back row by row,
// not through the absent-matrix case.
void WriteMat4ToProto(const TMat4& value, LsProtoBuf::Mat4& out) {
  WriteVec4ToProto(value.row[0], *out.mutable_row0());
  WriteVec4ToProto(value.row[1], *out.mutable_row1());
  WriteVec4ToProto(value.row[2], *out.mutable_row2());
  WriteVec4ToProto(value.row[3], *out.mutable_row3());
}

// Copies the packed value whole, so this pair loses nothing, unlike the float colour pair below.
void ReadColor32FromProto(const LsProtoBuf::Color& message, TColor32& out) { out.value = message.argb(); }
void WriteColor32ToProto(const TColor32& value, LsProtoBuf::Color& out) { out.set_argb(value.value); }

void ReadColorFromProto(const LsProtoBuf::Color& message, TColor& out) {
  out = TColor::FromColor32(TColor32(message.argb()));
}

void WriteColorToProto(const TColor& value, LsProtoBuf::Color& out) { out.set_argb(TColor32(value).value); }

void ReadMaterialFromProto(const LsProtoBuf::Material& message, TMaterial& out) {
  ReadColorFromProto(message.diffuse(), out.diffuse);
  ReadColorFromProto(message.ambient(), out.ambient);
  ReadColorFromProto(message.specular(), out.specular);
  ReadColorFromProto(message.emission(), out.emission);
  out.shininess = message.shininess();
}

void WriteMaterialToProto(const TMaterial& value, LsProtoBuf::Material& out) {
  WriteColorToProto(value.diffuse, *out.mutable_diffuse());
  WriteColorToProto(value.ambient, *out.mutable_ambient());
  WriteColorToProto(value.specular, *out.mutable_specular());
  WriteColorToProto(value.emission, *out.mutable_emission());
  out.set_shininess(value.shininess);
}

// PrimitiveTypeToProto undoes this for values 1 to 6: 1 becomes 4 and goes back to 1. An unknown
// value does not survive the trip: 9 becomes 6, which is written as 2. The two switches must
// change together.
int PrimitiveTypeFromProto(int value) {
  switch (value) {
    case 1: return 4;
    case 2: return 6;
    case 3: return 5;
    case 4: return 2;
    case 5: return 3;
    case 6: return 1;
    default: return 6;
  }
}

int PrimitiveTypeToProto(int kind) {
  switch (kind) {
    case 1: return 6;
    case 2: return 4;
    case 3: return 5;
    case 4: return 1;
    case 5: return 3;
    default: return 2;
  }
}

void ReadVertFromProto(const LsProtoBuf::Vertex& message, TVert& out) {
  ReadVec3FromProto(message.position(), out.position);
  ReadVec3FromProto(message.normal(), out.normal);
  out.uv = TVec2(message.tex_coord().x(), message.tex_coord().y());
}

// This layout has a colour in place of the normal; a normal in the message is ignored, as
// ReadVertFromProto ignores a colour.
void ReadLitVertFromProto(const LsProtoBuf::Vertex& message, TLitVert& out) {
  ReadVec3FromProto(message.position(), out.position);
  ReadColor32FromProto(message.color(), out.color);
  out.uv = TVec2(message.tex_coord().x(), message.tex_coord().y());
}

void WriteVertToProto(const TVert& value, LsProtoBuf::Vertex& out) {
  WriteVec3ToProto(value.position, *out.mutable_position());
  WriteVec3ToProto(value.normal, *out.mutable_normal());
  out.mutable_tex_coord()->set_x(value.uv.x);
  out.mutable_tex_coord()->set_y(value.uv.y);
}

void WriteLitVertToProto(const TLitVert& value, LsProtoBuf::Vertex& out) {
  WriteVec3ToProto(value.position, *out.mutable_position());
  WriteColor32ToProto(value.color, *out.mutable_color());
  out.mutable_tex_coord()->set_x(value.uv.x);
  out.mutable_tex_coord()->set_y(value.uv.y);
}

}  // namespace LS50
