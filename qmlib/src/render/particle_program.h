#pragma once
// A particle program compiled for its stack layout. Every value's size and
// stack offset follow from the instruction list alone, so the common
// instructions become steps on fixed offsets: no size or offset bookkeeping,
// no bounds checks and no virtual call per particle. The steps write the
// same floats to the same stack places as the interpreter, so the rest
// (random draws, cycles, colours) calls the instructions themselves on a
// stack laid out as the interpreter would have it, and a result of a size
// other than foreseen hands the rest of the run back to the interpreter.

#include <cstdint>
#include <vector>

#include "render/particle_system.h"

namespace LS50 {

class TCompiledParticleProgram {
 public:
  // False (nothing to run) when an instruction may depend on more than the
  // layout (named functions, indexing that may reach them): such programs
  // stay with the interpreter.
  bool Compile(const TLuaParticleSystem::TProgram& program, int recordFloats);
  bool IsCompiled() const { return mCompiled; }
  void Clear();

  // The result of TLuaParticleSystem::RunProgram on the same record.
  bool Run(TLuaParticleSystem* system, TParticleRecord& record, TParticleValues& stackValues,
           uint32_t elapsed) const;

  struct TStep {
    uint8_t op = 0;
    uint8_t n = 0;       // floats of the value worked on (calls: of the result)
    uint8_t argc = 0;    // arguments (fade, calls)
    uint8_t base = 0;    // stack index of the first argument (calls)
    bool pushes = false; // calls: whether a result is foreseen
    bool handOver = false;  // calls: the interpreter goes on after it
    uint16_t at = 0;     // float offset of the first argument and the result
    uint16_t from = 0;   // float offset of an operand, or a record offset
    uint32_t index = 0;  // calls: the instruction
    uint32_t layout = 0; // calls: start of its stack layout
    float k[4] = {};
  };

 private:
  std::vector<TStep> mSteps;
  // Per call: the stack sizes and offsets the interpreter would have, one
  // run after the other.
  std::vector<uint8_t> mLayoutSizes;
  std::vector<int32_t> mLayoutOffsets;
  TLuaParticleSystem::TProgram mProgram;
  bool mCompiled = false;
};

}  // namespace LS50
