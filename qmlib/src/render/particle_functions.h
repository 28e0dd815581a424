#pragma once
// The built-in particle functions: constant pushers, the member reader and
// the operators and effects that particle descriptions call by name.
// Every factory call makes a new object, so each instruction has its own
// (the cycle functions keep a counter).

#include <vector>

#include "core/base/vec.h"
#include "render/particle_function.h"

namespace LS50 {

typedef TParticleFunction* (*TParticleFunctionFactory)();

// A command name of the particle programs and its factory; wrapped commands
// also get a Lua function of that name that builds the command's value.
struct TParticleCommand {
  const char* name;
  TParticleFunctionFactory create;
  bool luaWrapper;
};
const std::vector<TParticleCommand>& ParticleCommands();

// Declares a function class whose id is its own factory.
#define QM_PARTICLE_FUNCTION(Name)                                                                \
  class Name : public TParticleFunction {                                                         \
   public:                                                                                        \
    static TParticleFunction* Create() { return new Name; }                                       \
    static TClassId ClassId() { return reinterpret_cast<TClassId>(&Create); }                     \
    const char* GetClassName() const override { return #Name; }                                   \
    bool IsKindOf(TClassId id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); } \
    bool IsType(TClassId id) const override { return IsKindOf(id); }                              \
    uint8_t ResultSize(uint8_t argCount, const uint8_t* argSizes) override;                        \
    bool Evaluate(TParticleRecord& particle, TParticleValueStack& stack) override;                 \
  };

QM_PARTICLE_FUNCTION(FAssign)
QM_PARTICLE_FUNCTION(FTimeScale)
QM_PARTICLE_FUNCTION(FExpire)
QM_PARTICLE_FUNCTION(FAge)
QM_PARTICLE_FUNCTION(FVec)
QM_PARTICLE_FUNCTION(FAdd)
QM_PARTICLE_FUNCTION(FSub)
QM_PARTICLE_FUNCTION(FMul)
QM_PARTICLE_FUNCTION(FDiv)
QM_PARTICLE_FUNCTION(FUnm)
QM_PARTICLE_FUNCTION(FLt)
QM_PARTICLE_FUNCTION(FLe)
QM_PARTICLE_FUNCTION(FHSL)
QM_PARTICLE_FUNCTION(FDistance)
QM_PARTICLE_FUNCTION(FDebug)
QM_PARTICLE_FUNCTION(FAlpha)
QM_PARTICLE_FUNCTION(FVIndex)
QM_PARTICLE_FUNCTION(FIndex)
QM_PARTICLE_FUNCTION(FNewIndex)
QM_PARTICLE_FUNCTION(FRange)
QM_PARTICLE_FUNCTION(FPick)
QM_PARTICLE_FUNCTION(FSelect)
QM_PARTICLE_FUNCTION(FFade)
QM_PARTICLE_FUNCTION(F2dRadius)
QM_PARTICLE_FUNCTION(F2dRotation)

#undef QM_PARTICLE_FUNCTION

// The two cycles share their counter rule; closed cycles reach the end value.
class FCycle : public TParticleFunction {
 public:
  uint8_t ResultSize(uint8_t, const uint8_t*) override { return 1; }
  bool Evaluate(TParticleRecord& particle, TParticleValueStack& stack) override;

 protected:
  explicit FCycle(bool closed) : mClosed(closed) {}

 private:
  bool mClosed;
  uint32_t mCounter = 0;
};

class FOpenCycle : public FCycle {
 public:
  FOpenCycle() : FCycle(false) {}
  static TParticleFunction* Create() { return new FOpenCycle; }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&Create); }
  const char* GetClassName() const override { return "FOpenCycle"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
};

class FClosedCycle : public FCycle {
 public:
  FClosedCycle() : FCycle(true) {}
  static TParticleFunction* Create() { return new FClosedCycle; }
  static TClassId ClassId() { return reinterpret_cast<TClassId>(&Create); }
  const char* GetClassName() const override { return "FClosedCycle"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TParticleFunction::IsKindOf(id); }
};

// Pushes a constant: a float or a vector of 2 to 4 floats.
template <class T>
class FPush : public TParticleFunction {
  static constexpr int N = int(sizeof(T) / sizeof(float));
  static_assert(N >= 1 && N <= 4 && sizeof(T) == N * sizeof(float), "a float or a vector of floats");

 public:
  explicit FPush(const float* values) {
    for (int i = 0; i < N; ++i) mValue[i] = values[i];
  }
  uint8_t ResultSize(uint8_t, const uint8_t*) override { return N; }
  bool Evaluate(TParticleRecord&, TParticleValueStack& stack) override { return stack.Push(mValue, N); }
  const float* Values() const { return mValue; }

 private:
  float mValue[N];
};
// The pusher of n floats (1 to 4), else null.
TParticleFunction* NewPushFunction(const float* values, int n);

// Reads a member of the particle, or evaluates a named function.
class FGetParticleParam : public TParticleFunction {
 public:
  explicit FGetParticleParam(ParticleMember member) : mMember(member) {}
  uint8_t ResultSize(uint8_t, const uint8_t*) override { return uint8_t(ParticleMemberSize(mMember)); }
  bool Evaluate(TParticleRecord& particle, TParticleValueStack& stack) override;
  ParticleMember Member() const { return mMember; }

 private:
  ParticleMember mMember;
};

}  // namespace LS50
