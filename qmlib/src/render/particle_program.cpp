/*
 * Turns a particle program into a flat list of steps with fixed stack positions, so that running
 * it needs little stack bookkeeping. Compile walks the instructions once, tracking the sizes and
 * offsets the interpreter's stack would have, and emits inline operations, merged steps or calls
 * to the function itself. Run carries the steps out on the float storage and restores sizes and
 * offsets just for calls. If a call pushes something other than foreseen,
 * TLuaParticleSystem::RunInstructions finishes the program. Compile has to succeed before Run is
 * used.
 */
#include "render/particle_program.h"

#include <cmath>
#include <cstring>

#include "render/particle_functions.h"

namespace LS50 {

namespace {

// Ops on values of n floats come in five: n = 1 to 4, then any n.
enum TOp : uint8_t {
  // Ends the run where an Evaluate would have returned false.
  kStop,
  kUnm,
  kMul,        // by a scalar
  kDiv,
  kAge,
  kLt,
  kLe,
  kExpire,
  kAlpha,
  kFade,       // every value of one size, every duration one float
  kAssign,
  kCall,       // the instruction itself
  kPush,       // n constant floats
  // A sized family takes five numbers in a row, so the next one starts five later; closer
  // together, their cases in Run would collide.
  kLoad = kPush + 5,         // n record floats
  kTimeScale = kLoad + 5,
  kAdd = kTimeScale + 5,     // equal sizes
  kSub = kAdd + 5,
  kAddScaled = kSub + 5,     // a value plus a time scaled one above it
  kStore = kAddScaled + 5,   // an assignment to a constant record offset
};

// A load of 3 floats is kLoad + 2. Sizes 0 and 7 both give kLoad + 4, the case that takes its
// count from step.n.
uint8_t Sized(TOp family, int n) { return uint8_t(family + (n >= 1 && n <= 4 ? n - 1 : 4)); }
bool IsFamily(uint8_t op, TOp family) { return op >= family && op < family + 5; }

template <class T>
bool Is(TParticleFunction* f) {
  // The cast also accepts derived classes, so Is<FCycle> covers open and closed cycles.
  return dynamic_cast<T*>(f) != nullptr;
}

// The floats a constant pusher pushes, and their count.
const float* PushedConstant(TParticleFunction* f, int* n) {
  if (auto* p = dynamic_cast<FPush<float>*>(f)) return *n = 1, p->Values();
  if (auto* p = dynamic_cast<FPush<TVec2>*>(f)) return *n = 2, p->Values();
  if (auto* p = dynamic_cast<FPush<TVec3>*>(f)) return *n = 3, p->Values();
  if (auto* p = dynamic_cast<FPush<TVec4>*>(f)) return *n = 4, p->Values();
  // n is left untouched here, and Compile relies on that: its result stays -1 for a function that
  // is no constant.
  return nullptr;
}

// Instructions that, called on a laid out stack, read no sizes past their
// own arguments and call no named function: the floats they may read past
// their arguments are the interpreter's too.
bool CallableAsIs(TParticleFunction* f, int argc) {
  // FIndex is not listed because it may call a named function, so Compile gives up on a program
  // that uses it. FAlpha reads the size of argument 0 and therefore needs at least one argument.
  return Is<FAssign>(f) || Is<FTimeScale>(f) || Is<FExpire>(f) || Is<FAge>(f) || Is<FVec>(f) || Is<FAdd>(f) ||
         Is<FSub>(f) || Is<FMul>(f) || Is<FDiv>(f) || Is<FUnm>(f) || Is<FLt>(f) || Is<FLe>(f) || Is<FHSL>(f) ||
         Is<FDistance>(f) || Is<FDebug>(f) || Is<FVIndex>(f) || Is<FNewIndex>(f) || Is<FRange>(f) ||
         Is<FPick>(f) || Is<FSelect>(f) || Is<FFade>(f) || Is<F2dRadius>(f) || Is<F2dRotation>(f) ||
         Is<FCycle>(f) || (Is<FAlpha>(f) && argc >= 1);
}

// Every value argument of a fade of one size, every duration of one float:
// then its result always has that size.
bool UniformFade(const uint8_t* sizes, int argc) {
  if (argc < 2) return false;
  for (int j = 1; j < argc; ++j)
    if (sizes[j] != (j % 2 ? sizes[1] : 1)) return false;
  return true;
}

}  // namespace

void TCompiledParticleProgram::Clear() {
  mSteps.clear();
  mLayoutSizes.clear();
  mLayoutOffsets.clear();
  mProgram.clear();
  mCompiled = false;
}

// False, with everything cleared, means that some instruction can't be handled here. A program
// bound to stop early still compiles, and its steps end at that point. recordFloats must not
// exceed the floats of the records given to Run, because loads and constant stores are
// bounds-checked here and not again.
bool TCompiledParticleProgram::Compile(const TLuaParticleSystem::TProgram& program, int recordFloats) {
  Clear();
  // The stack as the interpreter will have it before each instruction.
  uint8_t sizes[256] = {};
  int offsets[257] = {};
  int top = 0;
  for (size_t index = 0; index < program.size(); ++index) {
    const TLuaParticleSystem::PInstruction& instruction = program[index];
    TParticleFunction* f = instruction.function.get();
    const int argc = instruction.argCount;
    TStep step;
    if (argc > top) break;  // as the interpreter: no earlier values taken as arguments
    const int base = top - argc;
    const uint8_t* args = sizes + base;
    // Arguments and result share this start, since a push at base overwrites the arguments.
    const int at = offsets[base];
    step.at = uint16_t(at);
    step.argc = uint8_t(argc);
    step.base = uint8_t(base);
    // -1: the step pushes nothing; else the size it pushes.
    int result = -1;
    if (const float* constant = PushedConstant(f, &result)) {
      step.op = Sized(kPush, result);
      step.n = uint8_t(result);
      std::memcpy(step.k, constant, sizeof(float) * size_t(result));
    } else if (FGetParticleParam* get = dynamic_cast<FGetParticleParam*>(f)) {
      const int offset = ParticleMemberOffset(get->Member());
      // What a named function pushes isn't worked out here, so the whole program is refused.
      if (offset < 0) return Clear(), false;
      const int first = offset % 256, size = ParticleMemberSize(get->Member()) & 0xff;
      if (first + size > recordFloats) {
        // FGetParticleParam would refuse this read for every particle, so the steps end here.
        step.op = kStop;
      } else {
        step.op = Sized(kLoad, size);
        step.n = uint8_t(size);
        step.from = uint16_t(first);
        result = size;
      }
    } else if (Is<FTimeScale>(f) && argc == 1) {
      step.op = Sized(kTimeScale, args[0]), step.n = args[0], result = args[0];
    } else if ((Is<FAdd>(f) || Is<FSub>(f)) && argc == 2 && args[0] == args[1]) {
      step.op = Sized(Is<FAdd>(f) ? kAdd : kSub, args[0]), step.n = args[0], result = args[0];
      step.from = uint16_t(at + args[0]);
      // x + fTimeScale(y): one step.
      if (Is<FAdd>(f) && !mSteps.empty() && IsFamily(mSteps.back().op, kTimeScale) &&
          mSteps.back().at == step.from && mSteps.back().n == step.n) {
        // The step before scaled the second operand in place, so both become one step. With x at
        // float 0 and n = 2, y is at float 2, which is step.from.
        mSteps.pop_back();
        step.op = Sized(kAddScaled, step.n);
      }
    } else if ((Is<FMul>(f) || Is<FDiv>(f)) && argc == 2 && args[1] == 1) {
      step.op = Is<FMul>(f) ? kMul : kDiv, step.n = args[0], result = args[0];
      step.from = uint16_t(at + args[0]);
    } else if (Is<FUnm>(f) && argc == 1) {
      step.op = kUnm, step.n = args[0], result = args[0];
    } else if (Is<FAge>(f) && argc == 0) {
      step.op = kAge, result = 1;
    } else if ((Is<FLt>(f) || Is<FLe>(f)) && argc == 2 && args[0] == 1 && args[1] == 1) {
      step.op = Is<FLt>(f) ? kLt : kLe, result = 1;
    } else if (Is<FExpire>(f) && argc == 1 && args[0] == 1) {
      step.op = kExpire, result = 1;
    } else if (Is<FVec>(f) && argc >= 1 && argc <= 4) {
      // Its result is the floats already there.
      result = argc;
      // A push of no floats, dropped further down. The bookkeeping alone changes: argc values of
      // one float become one value of argc floats.
      step.op = Sized(kPush, 0), step.n = 0;
    } else if (Is<FAlpha>(f) && argc >= 1 && args[0] > 2) {
      step.op = kAlpha, step.n = args[0], result = 4;
    } else if (Is<FFade>(f) && UniformFade(args, argc)) {
      step.op = kFade, step.n = args[1], result = args[1];
      // The size of the time argument, and so the distance from it to the first value.
      step.from = uint16_t(args[0]);
    } else if (Is<FAssign>(f) && argc == 3) {
      step.op = kAssign, step.n = args[0];
      step.from = uint16_t(offsets[base + 1]);
      // member:Anim(x) and member:Init(x): the record offset and size are
      // the two constants pushed just before, the write's bounds known now.
      TStep* constants = mSteps.empty() ? nullptr : &mSteps.back();
      // The last push must end exactly with the offset and size: its end has to be two floats past
      // step.from.
      if (args[1] == 1 && args[2] == 1 && constants && IsFamily(constants->op, kPush) &&
          constants->at <= step.from && constants->at + constants->n == step.from + 2) {
        const int first = step.from - constants->at;
        const float k = std::trunc(constants->k[first]);
        // With the bounds settled now, the kStore case writes unchecked. An offset that doesn't
        // fit stays a kAssign, which tests it and stops at run time.
        if (k >= 0 && int64_t(std::fmin(k, 1e9f)) + args[0] <= recordFloats) {
          step.k[0] = constants->k[first];
          step.k[1] = constants->k[first + 1];
          step.op = Sized(kStore, args[0]);
          step.index = uint32_t(std::fmin(k, 1e9f));
          // A merged push may begin with floats of the value being stored, and those must stay: a
          // push of 4 floats ending in the pair is cut to its first 2.
          constants->n = uint8_t(first);
          constants->op = Sized(kPush, first);
          if (first == 0) mSteps.pop_back();
        }
      }
    } else if (CallableAsIs(f, argc)) {
      step.op = kCall;
      step.index = uint32_t(index);
      step.layout = uint32_t(mLayoutSizes.size());
      // A called function looks up its arguments through sizes and offsets, so the layout up to
      // top is saved for Run. Both arrays grow by top + 1 entries, which lets one start index
      // serve both.
      mLayoutSizes.insert(mLayoutSizes.end(), sizes, sizes + top + 1);
      mLayoutOffsets.insert(mLayoutOffsets.end(), offsets, offsets + top + 1);
      // These two push nothing and leave result at -1. For the others the foreseen size is stored,
      // and Run compares it with what was pushed.
      if (!Is<FAssign>(f) && !Is<FDebug>(f)) {
        // A selection pushes one of the choices after the selector, so the first choice gives the
        // foreseen size.
        result = Is<FSelect>(f) && argc > 1 ? args[1] : f->ResultSize(uint8_t(argc), args);
        step.pushes = true;
        step.n = uint8_t(result);
      }
    } else {
      return Clear(), false;
    }
    if (result >= 0 && (base >= TParticleStackStorage::kValues || at + result > TParticleStackStorage::kFloats)) {
      // The interpreter's push refuses it, for every particle alike; a call
      // may still push less than foreseen and go on.
      if (step.op == kCall) {
        // The call still runs, but if it succeeds the interpreter continues from the next
        // instruction.
        step.handOver = true;
        mSteps.push_back(step);
        break;
      }
      step.op = kStop;
    }
    if (IsFamily(step.op, kPush) && step.n == 0) {
      // Nothing to write.
    } else if (IsFamily(step.op, kPush) && !mSteps.empty() && IsFamily(mSteps.back().op, kPush) &&
               mSteps.back().at + mSteps.back().n == step.at && mSteps.back().n + step.n <= 4) {
      // Constants pushed one after the other: one write.
      TStep& previous = mSteps.back();
      // A push of 1 at float 6 and then of (2, 3) at float 7 becomes one push of 3 floats at 6.
      // More than 4 floats together start a new step.
      std::memcpy(previous.k + previous.n, step.k, sizeof(float) * step.n);
      previous.n = uint8_t(previous.n + step.n);
      previous.op = Sized(kPush, previous.n);
    } else {
      mSteps.push_back(step);
    }
    if (step.op == kStop) break;
    top = base;
    if (result >= 0) {
      // The result takes the place of the arguments: sizes 1, 3, 3 become 1, 3 after an add. A
      // step without a result just drops its arguments.
      sizes[top] = uint8_t(result);
      offsets[top + 1] = offsets[top] + result;
      ++top;
    }
  }
  // Run needs the instructions themselves: calls refer to them by index, and a hand-over resumes
  // among them.
  mProgram = program;
  mCompiled = true;
  return true;
}

// The five cases of a sized op; N is the value's size.
#define QM_SIZE_CASE(op, size, ...) \
  case op: {                        \
    const int N = size;             \
    __VA_ARGS__                     \
  } break;
// In the first four cases N is a constant, so those loops have a fixed length; the fifth reads
// step.n.
#define QM_SIZED(family, ...)                    \
  QM_SIZE_CASE(family, 1, __VA_ARGS__)           \
  QM_SIZE_CASE(family + 1, 2, __VA_ARGS__)       \
  QM_SIZE_CASE(family + 2, 3, __VA_ARGS__)       \
  QM_SIZE_CASE(family + 3, 4, __VA_ARGS__)       \
  QM_SIZE_CASE(family + 4, step.n, __VA_ARGS__)

// Returns whether the particle is still alive, even when the program stops midway; record writes
// made before that remain. stackValues is working space, overwritten from the bottom up. The
// compiled steps are not changed, so one compiled program can serve many particles in turn.
bool TCompiledParticleProgram::Run(TLuaParticleSystem* system, TParticleRecord& record, TParticleValues& stackValues,
                                   uint32_t elapsed) const {
  float* const s = stackValues.data;
  float* const r = record.values.data;
  record.alive = true;
  // Inline steps use the parameter, while functions that are called read the time from the record.
  record.elapsed = elapsed;
  for (const TStep& step : mSteps) {
    float* const a = s + step.at;
    switch (step.op) {
      case kStop:
        return record.alive;
      QM_SIZED(kPush, for (int i = 0; i < N; ++i) a[i] = step.k[i];)
      QM_SIZED(kLoad, for (int i = 0; i < N; ++i) a[i] = r[step.from + i];)
      QM_SIZED(kTimeScale, const float ms = float(elapsed);
               for (int i = 0; i < N; ++i) a[i] = (ms * a[i]) / 1000.0f;)
      QM_SIZED(kAdd, const float* b = s + step.from; for (int i = 0; i < N; ++i) a[i] = a[i] + b[i];)
      QM_SIZED(kSub, const float* b = s + step.from; for (int i = 0; i < N; ++i) a[i] = a[i] - b[i];)
      QM_SIZED(kAddScaled, const float ms = float(elapsed); float* b = s + step.from; for (int i = 0; i < N; ++i) {
        // The scaled operand is written back too, so the floats above the result are the same as
        // after two separate steps.
        b[i] = (ms * b[i]) / 1000.0f;
        a[i] = a[i] + b[i];
      })
      // The constants stay on the stack, as pushed.
      QM_SIZED(kStore, a[N] = step.k[0]; a[N + 1] = step.k[1];
               for (int i = 0; i < N; ++i) r[step.index + i] = a[i];)
#undef QM_SIZED
#undef QM_SIZE_CASE
      case kMul: {
        // The scalar lies just past the n floats of the value, so the loop doesn't overwrite it.
        const float k = s[step.from];
        for (int i = 0; i < step.n; ++i) a[i] = a[i] * k;
        break;
      }
      case kDiv: {
        const float k = s[step.from];
        for (int i = 0; i < step.n; ++i) a[i] = a[i] / k;
        break;
      }
      case kUnm:
        for (int i = 0; i < step.n; ++i) a[i] = -a[i];
        break;
      case kAge:
        a[0] = float(elapsed);
        break;
      case kLt:
        a[0] = a[0] < a[1] ? 1.0f : 0.0f;
        break;
      case kLe:
        a[0] = a[0] <= a[1] ? 1.0f : 0.0f;
        break;
      case kExpire:
        if (a[0] != 0.0f) {
          // Any nonzero argument becomes 1, as FExpire pushes it. The remaining steps still run.
          a[0] = 1.0f;
          record.alive = false;
        } else {
          a[0] = 0.0f;
        }
        break;
      case kAlpha:
        // The first three floats are in place already, so just the alpha moves: for a colour of 4
        // floats, a[4] goes to a[3].
        a[3] = a[step.n];
        break;
      case kFade: {
        // Values at from, from + n + 1, ...; durations just after each.
        const int n = step.n, argc = step.argc;
        float t = std::fmax(0.0f, a[0]);
        const float* v = a + step.from;
        int j = 1;
        float d = 0;
        // The walk of FFade, with v kept at the value of argument j. For n = 3 and durations 2 and
        // 4, a time of 3 moves v on by 4 floats and leaves t = 1.
        while (j + 1 < argc) {
          d = v[n];
          if (d > t) break;
          t -= d;
          j += 2;
          v += n + 1;
        }
        // The list ended in a duration that has passed; FFade returns false here.
        if (j >= argc) return record.alive;
        float out[256];
        if (j + 2 < argc) {
          const float f = t / d;
          for (int i = 0; i < n; ++i) out[i] = v[i] + f * (v[n + 1 + i] - v[i]);
        } else {
          for (int i = 0; i < n; ++i) out[i] = v[i];
        }
        std::memcpy(a, out, sizeof(float) * size_t(n));
        break;
      }
      case kAssign: {
        const float k = std::trunc(s[step.from]);
        // The tests of FAssign and WriteRecord, made for each particle because Compile did not
        // settle the offset. The negated comparison also stops on NaN.
        if (!(k >= 0)) return record.alive;
        const int64_t first = int64_t(std::fmin(k, 1e9f));
        if (first + step.n > record.FloatCount()) return record.alive;
        std::memcpy(r + first, a, sizeof(float) * step.n);
        break;
      }
      case kCall: {
        const int top = step.base + step.argc;
        std::memcpy(stackValues.sizes, mLayoutSizes.data() + step.layout, size_t(top));
        // One entry more than the sizes, because offsets[top] marks the end of the last argument.
        std::memcpy(stackValues.offsets, mLayoutOffsets.data() + step.layout, sizeof(int32_t) * size_t(top + 1));
        TParticleValueStack stack(system, &stackValues);
        stack.base = step.base;
        stack.top = uint8_t(top);
        stack.argCount = step.argc;
        const TLuaParticleSystem::PInstruction& instruction = mProgram[step.index];
        if (!instruction.function->Evaluate(record, stack)) return record.alive;
        // A push leaves base one higher and its size at the old base; without a push base stays
        // put. Later steps have positions computed from the foreseen size, so they are valid only
        // if this holds.
        const bool foreseen = step.pushes ? stack.base == step.base + 1 && stackValues.sizes[step.base] == step.n
                                          : stack.base == step.base;
        if (!foreseen || step.handOver) {
          stack.top = stack.base;
          // The stack now has its true layout, so the interpreter can continue after this call. An
          // fPick between a float and a vector of 3 is foreseen as 1 float, and picking the vector
          // leads here.
          return TLuaParticleSystem::RunInstructions(mProgram, step.index + 1, record, stack);
        }
        break;
      }
    }
  }
  return record.alive;
}

}  // namespace LS50
