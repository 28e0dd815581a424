#pragma once
// Conversions between the p3d messages and the engine's value types. Every
// reader and writer of model files converts through these, so they all agree.
// Reads of unset message fields give zeros (the default instances); writes
// mark every field they fill as set. None fails.

#include "core/base/colour.h"
#include "core/base/matrix.h"
#include "core/base/vec.h"
#include "render/render_types.h"

namespace LsProtoBuf {
class Vec3;
class Vec4;
class Quat;
class Mat4;
class Color;
class Material;
class Vertex;
}  // namespace LsProtoBuf

namespace LS50 {

void ReadVec3FromProto(const LsProtoBuf::Vec3& message, TVec3& out);
void WriteVec3ToProto(const TVec3& value, LsProtoBuf::Vec3& out);
// Four floats x, y, z, w in this order: a vector or a quaternion.
void ReadVec4FromProto(const LsProtoBuf::Vec4& message, TVec4& out);
void ReadVec4FromProto(const LsProtoBuf::Vec4& message, TQuat& out);
void WriteVec4ToProto(const TVec4& value, LsProtoBuf::Vec4& out);
void WriteVec4ToProto(const TQuat& value, LsProtoBuf::Vec4& out);
void ReadQuatFromProto(const LsProtoBuf::Quat& message, TQuat& out);
void WriteQuatToProto(const TQuat& value, LsProtoBuf::Quat& out);
// Row by row, never transposed.
void ReadMat4FromProto(const LsProtoBuf::Mat4& message, TMat4& out);
void WriteMat4ToProto(const TMat4& value, LsProtoBuf::Mat4& out);
void ReadColor32FromProto(const LsProtoBuf::Color& message, TColor32& out);
void WriteColor32ToProto(const TColor32& value, LsProtoBuf::Color& out);
// Quantised to 1/255 steps by the packed form.
void ReadColorFromProto(const LsProtoBuf::Color& message, TColor& out);
void WriteColorToProto(const TColor& value, LsProtoBuf::Color& out);
void ReadMaterialFromProto(const LsProtoBuf::Material& message, TMaterial& out);
void WriteMaterialToProto(const TMaterial& value, LsProtoBuf::Material& out);
// Message primitive values 1-6 to the renderer's kinds (1 points ... 6
// triangle fan); unknown values give 6. Kinds outside 1-6 write as 2.
int PrimitiveTypeFromProto(int value);
int PrimitiveTypeToProto(int kind);

// One vertex of either mesh layout.
void ReadVertFromProto(const LsProtoBuf::Vertex& message, TVert& out);
void ReadLitVertFromProto(const LsProtoBuf::Vertex& message, TLitVert& out);
void WriteVertToProto(const TVert& value, LsProtoBuf::Vertex& out);
void WriteLitVertToProto(const TLitVert& value, LsProtoBuf::Vertex& out);

}  // namespace LS50
