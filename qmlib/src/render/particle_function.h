#pragma once
// The stack machine under the particle programs: the function base every
// instruction calls, the evaluation stack, the particle under evaluation and
// the failure reporter. Main thread only.

#include <cstdint>

#include "core/base/class_id.h"
#include "core/base/str.h"

namespace LS50 {

class TLuaParticleSystem;

// A member handle: the low 16 bits a signed float offset into the record
// (negative -n: the n-th named function), the high 16 bits its size.
typedef uint32_t ParticleMember;
inline ParticleMember MakeParticleMember(int offset, int size) {
  return (uint32_t(uint16_t(int16_t(offset)))) | (uint32_t(uint16_t(size)) << 16);
}
inline int ParticleMemberOffset(ParticleMember m) { return int16_t(uint16_t(m & 0xffffu)); }
inline int ParticleMemberSize(ParticleMember m) { return int(m >> 16); }

// A run of values of 1 to 255 floats each, one after the other.
struct TParticleValues {
  float* data = nullptr;
  uint8_t* sizes = nullptr;
  int32_t offsets[256] = {};
  int32_t count = 0;
  int32_t capacity = 0;

  // count = first + n; takes the n sizes at first and recomputes the
  // offsets after it.
  void Reserve(int first, const uint8_t* newSizes, int n);
};

// The particle under evaluation: its record viewed as its members.
struct TParticleRecord {
  TParticleValues values;
  uint32_t elapsed = 0;  // 0 in the creation program
  bool alive = true;
  // Floats of the record (the offset just past the last member, never more
  // than the pool's record size).
  int32_t floatCount = 0;

  int FloatCount() const { return floatCount; }
  float* Data() const { return values.data; }
};

// Stack storage of one program run: 255 values of at most 1,020 floats.
// Reads past the last value stay inside the slack at the end.
struct TParticleStackStorage {
  static constexpr int kValues = 255;
  static constexpr int kFloats = 1020;
  uint8_t sizes[256] = {};
  float data[kFloats + 520] = {};
};

class TParticleValueStack {
 public:
  TParticleValueStack(TLuaParticleSystem* system, TParticleValues* values) : system(system), values(values) {}

  // Pushes n floats as one value at base, which then becomes the top.
  // False (nothing pushed) when the stack storage is full, which mends a
  // write past its end. Inline: every instruction of every particle pushes.
  bool Push(const float* floats, int n) {
    const int start = values->offsets[base];
    if (base >= limit || n < 0 || n > 255 || start + n > TParticleStackStorage::kFloats) return false;
    values->count = base + 1;
    values->sizes[base] = uint8_t(n);
    values->offsets[base + 1] = start + n;
    float* out = values->data + start;
    // A result may overlap its own arguments only from above.
    if (floats < out && floats + n > out) {
      for (int i = n - 1; i >= 0; --i) out[i] = floats[i];
    } else {
      for (int i = 0; i < n; ++i) out[i] = floats[i];
    }
    base = top = uint8_t(base + 1);
    return true;
  }
  // The i-th float counted from the start of the first argument.
  float* Arg(int i) const { return values->data + values->offsets[base] + i; }
  float ArgF(int i) const { return *Arg(i); }
  // Float offset of argument k from the start of the first argument.
  int ArgOffset(int k) const { return values->offsets[base + k] - values->offsets[base]; }
  // Size in floats of argument k.
  int ArgSize(int k) const { return values->sizes[base + k]; }

  TLuaParticleSystem* system;
  TParticleValues* values;
  uint8_t base = 0;
  uint8_t top = 0;
  int32_t limit = TParticleStackStorage::kValues;
  uint8_t argCount = 0;
};

// The base of every particle function. Class identity: see ClassId.
class TParticleFunction {
 public:
  TParticleFunction() = default;
  TParticleFunction(const TParticleFunction&) = delete;
  TParticleFunction& operator=(const TParticleFunction&) = delete;

  QM_SELF_CLASS_ID
  virtual const char* GetClassName() const { return "TParticleFunction"; }
  virtual bool IsKindOf(TClassId id) const { return id == &ClassId; }
  virtual bool IsType(TClassId id) const { return IsKindOf(id); }
  virtual ~TParticleFunction() = default;

  // Floats pushed, for the compiler (named functions: 0 and null).
  virtual uint8_t ResultSize(uint8_t argCount, const uint8_t* argSizes) = 0;
  // Runs on the stack; false stops the particle's program.
  virtual bool Evaluate(TParticleRecord& particle, TParticleValueStack& stack) = 0;

  const str& GetName() const { return mName; }
  void SetName(const str& name) { mName = name; }

 private:
  str mName;
};

// Where particle functions report: one log line each.
class TFailure {
 public:
  virtual ~TFailure() = default;
  // "file(line): message".
  virtual void Fail(const str& message, int line, const char* file);
  virtual void Message(const str& text);

  // The process-wide reporter.
  static TFailure& Get();
};

}  // namespace LS50
