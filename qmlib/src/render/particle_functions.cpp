/*
 * Runs the built-in operators and effects of particle programs on the evaluation stack. An
 * Evaluate reads its arguments upward from stack.base, and a result it pushes lands at that same
 * base, over the arguments. Returning false stops the particle's program. ResultSize tells the
 * compiler the float count from the argument sizes, so it has to be kept in step with what
 * Evaluate pushes. Lasting effects go to the particle's record, its alive flag, a cycle's counter
 * or the shared random source.
 */
#include "render/particle_functions.h"

#include <cmath>
#include <cstring>

#include "core/base/colour.h"
#include "core/base/random.h"
#include "render/particle_system.h"

namespace LS50 {

namespace {

// Sizes are stored in a byte, so a value has at most 255 floats and fits a local buffer of this
// length.
constexpr int kMaxValue = 256;

// A random fraction from one 32-bit output: [0, 1] in single precision.
float NextFraction() {
  TRandom* random = TLuaParticleSystem::GetSharedRandom();
  // The product is made in double and then rounded to float, which is why 1 can occur: 4294967295
  // / 4294967296 rounds up to 1.0f. Without a shared generator the fraction is 0.
  return random ? float(double(random->GetUInt()) * (1.0 / 4294967296.0)) : 0.0f;
}

// An index key: the first float as an unsigned 32-bit number, minus one.
uint32_t KeyIndex(float key) {
  uint32_t k;
  if (!(key > 0)) k = 0;  // below 0 and NaN
  else if (key >= 4294967296.0f) k = 4294967295u;
  else k = uint32_t(key);
  // Keys count from 1: key 1 gives 0 and 2.9 gives 1. Key 0 wraps to 4294967295, which the range
  // checks of the callers turn down.
  return k - 1u;
}

// A record offset from a float: truncated, NaN and negatives give 0, mod 256.
uint32_t RecordOffset(float b) {
  // Infinity is caught here because fmod of it is NaN, which has no defined conversion to an
  // integer.
  if (!(b > 0) || std::isinf(b)) return 0;
  // 300.7 truncates to 300 and gives 44.
  return uint32_t(std::fmod(std::trunc(b), 256.0f));
}

// Writes floats into the particle's record; false beyond its end.
bool WriteRecord(TParticleRecord& particle, int64_t first, const float* values, int n) {
  // first is 64-bit, so an offset near 4294967295 plus n can't overflow before the comparison. A
  // write that doesn't fit is refused whole, not clipped.
  if (first < 0 || first + n > particle.FloatCount()) return false;
  float* out = particle.Data() + first;
  for (int i = 0; i < n; ++i) out[i] = values[i];
  return true;
}

// A missing argument or a null size array counts as size 0. FIndex asks named functions for their
// size with no arguments, so this case does occur.
uint8_t SizeOf(const uint8_t* sizes, uint8_t argCount, int k) { return sizes && k < argCount ? sizes[k] : 0; }

}  // namespace

// The floats are copied into the new object, so values need not outlive the call. The caller takes
// ownership of the result.
TParticleFunction* NewPushFunction(const float* values, int n) {
  switch (n) {
    case 1: return new FPush<float>(values);
    case 2: return new FPush<TVec2>(values);
    case 3: return new FPush<TVec3>(values);
    case 4: return new FPush<TVec4>(values);
    default: return nullptr;
  }
}

bool FGetParticleParam::Evaluate(TParticleRecord& particle, TParticleValueStack& stack) {
  const int offset = ParticleMemberOffset(mMember);
  if (offset >= 0) {
    // The same reduction as in TCompiledParticleProgram::Compile, and the two must agree: offset
    // 260 reads from float 4, and a size of 257 counts as 1.
    const int first = offset % 256, size = ParticleMemberSize(mMember) & 0xff;
    // A handle from another description may reach past this record.
    if (first + size > particle.FloatCount()) return false;
    return stack.Push(particle.Data() + first, size);
  }
  // The named function runs on this same stack from the current base, so what it pushes takes the
  // place of a member's floats. An unknown number stops the program.
  TParticleFunction* named = stack.system ? stack.system->GetNamedFunction(-offset) : nullptr;
  return named && named->Evaluate(particle, stack);
}

uint8_t FAssign::ResultSize(uint8_t, const uint8_t*) { return 0; }
bool FAssign::Evaluate(TParticleRecord& particle, TParticleValueStack& stack) {
  if (stack.argCount != 3) return false;
  // Argument 1 is the record offset. The number of floats written comes from the value itself,
  // argument 0, and the third argument is merely counted.
  const float k = std::trunc(stack.ArgF(stack.ArgOffset(1)));
  // NaN fails as well: it has no defined conversion to a record offset.
  if (!(k >= 0)) return false;
  // Clamping to 1e9 keeps the integer conversion defined, and WriteRecord then refuses an offset
  // past the record. Offset 2 with a value of 3 floats writes record floats 2 to 4. Nothing is
  // pushed.
  return WriteRecord(particle, int64_t(std::fmin(k, 1e9f)), stack.Arg(0), stack.ArgSize(0));
}

uint8_t FTimeScale::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 0); }
bool FTimeScale::Evaluate(TParticleRecord& particle, TParticleValueStack& stack) {
  if (stack.argCount != 1) return false;
  float out[kMaxValue];
  const int n = stack.ArgSize(0);
  const float ms = float(particle.elapsed);
  // Elapsed time is in milliseconds, so the argument acts as a rate per second: 50 at 200 ms gives
  // 200 * 50 / 1000 = 10. The compiled kTimeScale step keeps this order of operations, as another
  // order could round differently.
  for (int i = 0; i < n; ++i) out[i] = (ms * stack.ArgF(i)) / 1000.0f;
  return stack.Push(out, n);
}

uint8_t FExpire::ResultSize(uint8_t, const uint8_t*) { return 1; }
bool FExpire::Evaluate(TParticleRecord& particle, TParticleValueStack& stack) {
  if (stack.argCount != 1 || stack.ArgSize(0) != 1) return false;
  float result = 0.0f;
  if (stack.ArgF(0) != 0.0f) {
    result = 1.0f;
    // The function still returns true, so the instructions after it run for this particle too. NaN
    // compares unequal to 0 and expires it as well.
    particle.alive = false;
  }
  return stack.Push(&result, 1);
}

uint8_t FAge::ResultSize(uint8_t, const uint8_t*) { return 1; }
bool FAge::Evaluate(TParticleRecord& particle, TParticleValueStack& stack) {
  if (stack.argCount != 0) return false;
  const float age = float(particle.elapsed);
  return stack.Push(&age, 1);
}

// Mends: an answer of 1 left the compiled sizes short of the floats pushed,
// misplacing every value after an fVec of two or more.
uint8_t FVec::ResultSize(uint8_t n, const uint8_t*) { return n; }
bool FVec::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  const int n = stack.argCount;
  if (n < 1 || n > 4) return false;
  float out[4];
  // Takes the first argCount floats from the start of argument 0. With one float per argument,
  // fVec(1, 2, 3) becomes the single value (1, 2, 3).
  for (int i = 0; i < n; ++i) out[i] = stack.ArgF(i);
  return stack.Push(out, n);
}

namespace {
// The element-wise binary operators: a0 paired with the floats after it.
template <class Op>
bool PairWise(TParticleValueStack& stack, Op op) {
  if (stack.argCount != 2) return false;
  float out[kMaxValue];
  const int n = stack.ArgSize(0);
  // The second argument is taken to have the size of the first: with n = 3, float 0 pairs with
  // float 3. Arguments of different sizes would not line up.
  for (int i = 0; i < n; ++i) out[i] = op(stack.ArgF(i), stack.ArgF(n + i));
  return stack.Push(out, n);
}
// A vector by the scalar second argument.
template <class Op>
bool ByScalar(TParticleValueStack& stack, Op op) {
  if (stack.argCount != 2 || stack.ArgSize(1) != 1) return false;
  float out[kMaxValue];
  const int n = stack.ArgSize(0);
  const float s = stack.ArgF(stack.ArgOffset(1));
  // (2, 4) with s = 2 gives (4, 8) for FMul and (1, 2) for FDiv.
  for (int i = 0; i < n; ++i) out[i] = op(stack.ArgF(i), s);
  return stack.Push(out, n);
}
// Takes single floats and answers 1 or 0 as a float, the one type the stack holds. With NaN on
// either side both FLt and FLe give 0.
template <class Op>
bool Compare(TParticleValueStack& stack, Op op) {
  if (stack.argCount != 2 || stack.ArgSize(0) != 1 || stack.ArgSize(1) != 1) return false;
  const float result = op(stack.ArgF(0), stack.ArgF(1)) ? 1.0f : 0.0f;
  return stack.Push(&result, 1);
}
}  // namespace

uint8_t FAdd::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 0); }
bool FAdd::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  return PairWise(stack, [](float a, float b) { return a + b; });
}
uint8_t FSub::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 0); }
bool FSub::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  return PairWise(stack, [](float a, float b) { return a - b; });
}
uint8_t FMul::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 0); }
bool FMul::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  return ByScalar(stack, [](float a, float b) { return a * b; });
}
uint8_t FDiv::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 0); }
bool FDiv::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  return ByScalar(stack, [](float a, float b) { return a / b; });
}

uint8_t FUnm::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 0); }
bool FUnm::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  if (stack.argCount != 1) return false;
  float out[kMaxValue];
  const int n = stack.ArgSize(0);
  for (int i = 0; i < n; ++i) out[i] = -stack.ArgF(i);
  return stack.Push(out, n);
}

uint8_t FLt::ResultSize(uint8_t, const uint8_t*) { return 1; }
bool FLt::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  return Compare(stack, [](float a, float b) { return a < b; });
}
uint8_t FLe::ResultSize(uint8_t, const uint8_t*) { return 1; }
bool FLe::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  return Compare(stack, [](float a, float b) { return a <= b; });
}

uint8_t FHSL::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 0); }
bool FHSL::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  // Unlike the arithmetic functions, which fail silently, this one logs the reason before it stops
  // the program.
  if (stack.argCount != 1) {
    TFailure::Get().Fail(str::Printf("fHsl: Wrong number of parameters. Expecting 1, found %d", stack.argCount),
                         __LINE__, __FILE__);
    return false;
  }
  if (stack.ArgSize(0) != 4) {
    TFailure::Get().Fail("fHsl: Parameter not a Color() value", __LINE__, __FILE__);
    return false;
  }
  const TColor c = HSLToColor(stack.ArgF(0), stack.ArgF(1), stack.ArgF(2), stack.ArgF(3));
  const float out[4] = {c.r, c.g, c.b, c.a};
  return stack.Push(out, 4);
}

uint8_t FDistance::ResultSize(uint8_t, const uint8_t*) { return 1; }
bool FDistance::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  if (stack.argCount != 2) return false;
  const int n = stack.ArgSize(0);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    const float d = stack.ArgF(i) - stack.ArgF(n + i);
    // Each square is rounded to float and the sum kept in double. From (0, 0) to (3, 4) it is 9 +
    // 16 = 25, so the result is 5.
    sum += double(d * d);
  }
  const float result = float(std::sqrt(sum));
  return stack.Push(&result, 1);
}

bool FCycle::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  if (stack.argCount != 3 || stack.ArgSize(0) != stack.ArgSize(1)) return false;
  const int n = stack.ArgSize(0);
  const float steps = stack.ArgF(2 * n);
  // With 4 steps an open cycle gives t = 0, 0.25, 0.5, 0.75; a closed one divides by 3 and gives
  // 0, 1/3, 2/3, 1. Then both start again. The step count lies after the two end values, at float
  // 2 * n.
  const float t = mClosed ? float(mCounter) / (steps - 1.0f) : float(mCounter) / steps;
  // The counter belongs to the function object and not to a particle, so particles run one after
  // another take successive steps of the cycle.
  ++mCounter;
  if (float(mCounter) >= steps) mCounter = 0;
  // The first floats of the two ends are blended, in line with the declared result size of 1.
  const float a = stack.ArgF(0), b = stack.ArgF(n);
  const float result = a + t * (b - a);
  return stack.Push(&result, 1);
}

uint8_t FDebug::ResultSize(uint8_t, const uint8_t*) { return 0; }
bool FDebug::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  str text;
  // The arguments (1, 2) and 3 come out as "(1.000000,2.000000) (3.000000) ".
  for (int k = 0; k < stack.argCount; ++k) {
    text = text + "(";
    const int first = stack.ArgOffset(k);
    for (int i = 0; i < stack.ArgSize(k); ++i) text = text + (i ? "," : "") + str::Printf("%f", stack.ArgF(first + i));
    text = text + ") ";
  }
  TFailure::Get().Message(str("Particle Values: ") + text);
  return true;
}

uint8_t FAlpha::ResultSize(uint8_t, const uint8_t*) { return 4; }
bool FAlpha::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  const int n = stack.ArgSize(0);
  if (n <= 2) return false;
  // Float n is the first one after the colour, so it replaces the alpha: (r, g, b, a) followed by
  // 0.5 gives (r, g, b, 0.5).
  const float out[4] = {stack.ArgF(0), stack.ArgF(1), stack.ArgF(2), stack.ArgF(n)};
  return stack.Push(out, 4);
}

uint8_t FVIndex::ResultSize(uint8_t, const uint8_t*) { return 1; }
bool FVIndex::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  if (stack.argCount != 2) return false;
  // The key lies after the whole vector, so it is found through ArgOffset. Key 1 picks the first
  // float.
  const uint32_t i = KeyIndex(stack.ArgF(stack.ArgOffset(1)));
  if (i >= uint32_t(stack.ArgSize(0))) return false;
  const float value = stack.ArgF(int(i));
  return stack.Push(&value, 1);
}

uint8_t FIndex::ResultSize(uint8_t, const uint8_t*) { return 1; }
bool FIndex::Evaluate(TParticleRecord& particle, TParticleValueStack& stack) {
  if (stack.argCount != 2 || stack.ArgSize(0) != 1 || stack.ArgSize(1) != 1) return false;
  const float b = stack.ArgF(0), key = stack.ArgF(1);
  const uint32_t i = KeyIndex(key);
  // The first argument is a handle held in a float: below 0 it names a function by its negated
  // number, otherwise it is a record offset. Handle 4 with key 2 reads record float 4 + 1 = 5.
  if (!(b < 0)) {
    const uint32_t k = RecordOffset(b);
    // The sum is 64-bit because key 0 makes i 4294967295, and in 32 bits the sum could wrap back
    // into the record.
    if (uint64_t(k) + i >= uint64_t(particle.FloatCount())) {
      TFailure::Get().Fail(str::Printf("Out of range parameter index [%d]", int(i + 1u)), __LINE__, __FILE__);
      return false;
    }
    const float value = particle.Data()[k + i];
    return stack.Push(&value, 1);
  }
  // The clamp comes before the conversion so that a huge negative handle stays in integer range.
  // -3.7 truncates to -3 and gives function 3.
  const int number = int(-std::fmax(std::trunc(b), -65536.0f));
  TParticleFunction* named = stack.system ? stack.system->GetNamedFunction(number) : nullptr;
  // A stale handle (a function forgotten by InitScript) names nothing to call.
  if (!named) return false;
  // The key is checked against the declared size first, so a bad one stops the program before the
  // function has run.
  if (i >= named->ResultSize(0, nullptr)) {
    TFailure::Get().Fail(str::Printf("Out of range parameter index [%d] when indexing %s", int(i + 1u),
                                     named->GetName().c_str()),
                         __LINE__, __FILE__);
    return false;
  }
  stack.top = stack.base;
  // Stays 0 when the named function fails or pushes fewer floats than the index needs, and the
  // program carries on with that 0.
  float value = 0.0f;
  if (named->Evaluate(particle, stack)) {
    if (stack.top > 0) {
      // The push left base and top just past the result. Stepping back by one makes that result
      // argument 0, so ArgSize and ArgF can read it.
      stack.base = uint8_t(stack.top - 1);
      stack.argCount = 1;
      value = i < uint32_t(stack.ArgSize(0)) ? stack.ArgF(int(i)) : 0.0f;
    }
  }
  stack.top = stack.base;
  stack.Push(&value, 1);
  return true;
}

uint8_t FNewIndex::ResultSize(uint8_t, const uint8_t*) { return 1; }
bool FNewIndex::Evaluate(TParticleRecord& particle, TParticleValueStack& stack) {
  if (stack.argCount != 3 || stack.ArgSize(0) != 1 || stack.ArgSize(1) != 1 || stack.ArgSize(2) != 1) return false;
  const float b = stack.ArgF(0);
  // A handle below 0 names a function, which can't be written to.
  if (b < 0) return false;
  const uint32_t i = KeyIndex(stack.ArgF(1));
  const float value = stack.ArgF(2);
  // Handle 4 with key 2 writes record float 5. Key 0 makes i 4294967295, and the 64-bit sum stays
  // far past the record for WriteRecord to refuse.
  const int64_t first = int64_t(RecordOffset(b)) + int64_t(i);
  if (!WriteRecord(particle, first, &value, 1)) return false;
  return stack.Push(&value, 1);
}

uint8_t FRange::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 0); }
bool FRange::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  if (stack.argCount != 2 || stack.ArgSize(0) != stack.ArgSize(1)) return false;
  float out[kMaxValue];
  const int n = stack.ArgSize(0);
  for (int i = 0; i < n; ++i) {
    const float a = stack.ArgF(i), b = stack.ArgF(n + i);
    // Every float draws its own fraction, so a range between two vectors picks from a box and not
    // from the line between them. From 2 to 6, a fraction of 0.25 gives 3.
    out[i] = a + NextFraction() * (b - a);
  }
  return stack.Push(out, n);
}

namespace {
// Pushes argument k whole; false when there is no such argument.
bool PushArgument(TParticleValueStack& stack, int k) {
  if (k < 0 || k >= stack.argCount) return false;
  float out[kMaxValue];
  const int n = stack.ArgSize(k), first = stack.ArgOffset(k);
  for (int i = 0; i < n; ++i) out[i] = stack.ArgF(first + i);
  return stack.Push(out, n);
}
}  // namespace

// The choice isn't known in advance, so the first argument's size stands for it. Picking another
// size makes a compiled program hand over to the interpreter.
uint8_t FPick::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 0); }
bool FPick::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  TRandom* random = TLuaParticleSystem::GetSharedRandom();
  const double r = random ? random->RandomDouble() : 0.0;
  // Each argument gets an equal share of r: with 3 arguments, r = 0.7 gives 2.1 and picks argument
  // 2. With no arguments PushArgument returns false.
  return PushArgument(stack, int(((stack.argCount - 1) + 1.0) * r));
}

uint8_t FSelect::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 0); }
bool FSelect::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  if (stack.argCount < 1) return false;
  const float a0 = std::trunc(stack.ArgF(0));
  // Mends: a NaN or huge selector made an undefined float-to-int conversion.
  if (!(std::fabs(a0) < 1e9f)) return false;
  // Skips the selector itself: 0 picks argument 1, and 1.9 truncates to 1 and picks argument 2.
  // With two choices, selector 2 asks for argument 3 and is refused.
  return PushArgument(stack, uint8_t(int(a0) + 1));
}

// Argument 0 is the time, so the result has the size of argument 1, the first value.
uint8_t FFade::ResultSize(uint8_t n, const uint8_t* s) { return SizeOf(s, n, 1); }
bool FFade::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  const int argc = stack.argCount;
  if (argc < 2) return false;
  float t = std::fmax(0.0f, stack.ArgF(0));
  const int n = stack.ArgSize(1);
  int j = 1;
  float d = 0;
  // After the time come value, duration, value and so on. Durations that have passed are taken off
  // t: fFade(3, A, 2, B, 4, C) stops at B with t = 1 and d = 4, a quarter of the way to C.
  while (j + 1 < argc) {
    d = stack.ArgF(stack.ArgOffset(j + 1));
    if (d > t) break;
    t -= d;
    j += 2;
  }
  // A list that ends in a duration has no value left once that duration has passed, and the
  // program stops.
  if (j >= argc) return false;
  const int v = stack.ArgOffset(j);
  if (j + 2 < argc) {
    float out[kMaxValue];
    // d is above 0 here: with a further value ahead, the loop can have ended only at the break,
    // where d > t and t is at least 0.
    const float f = t / d;
    // v + n + 1 steps over this value and its one-float duration to the next value.
    for (int i = 0; i < n; ++i) out[i] = stack.ArgF(v + i) + f * (stack.ArgF(v + n + 1 + i) - stack.ArgF(v + i));
    return stack.Push(out, n);
  }
  // The last value has nothing to fade to and is held unchanged.
  return PushArgument(stack, j);
}

uint8_t F2dRadius::ResultSize(uint8_t, const uint8_t*) { return 2; }
bool F2dRadius::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  // Mends: a call without arguments read the size of a stale stack value.
  if (stack.argCount < 1 || stack.ArgSize(0) != 1) return false;
  if (stack.argCount == 2 && stack.ArgSize(1) != 2) return false;
  const float r = stack.ArgF(0);
  const float f = NextFraction();
  // A full turn in radians, so the point lies on the circle of radius r and not inside it. A
  // fraction of 0.25 gives about (0, r).
  const float theta = (f + f) * 3.1415927f;
  const float out[2] = {r * std::cos(theta), r * std::sin(theta)};
  return stack.Push(out, 2);
}

uint8_t F2dRotation::ResultSize(uint8_t, const uint8_t*) { return 2; }
bool F2dRotation::Evaluate(TParticleRecord&, TParticleValueStack& stack) {
  // Mends: a call without arguments read the size of a stale stack value.
  if (stack.argCount < 1 || stack.ArgSize(0) != 1) return false;
  const float a = stack.ArgF(0);
  // The angle is in radians: 0 gives (1, 0).
  const float out[2] = {std::cos(a), std::sin(a)};
  return stack.Push(out, 2);
}

const std::vector<TParticleCommand>& ParticleCommands() {
  // Built at the first call and kept, so the returned reference stays valid. fLess and lt make the
  // same class, as do fLessEqual and le; they differ in whether a Lua function is wanted.
  static const std::vector<TParticleCommand> commands = {
      {"fTimeScale", &FTimeScale::Create, true},   {"fAge", &FAge::Create, true},
      {"fPick", &FPick::Create, true},             {"fSelect", &FSelect::Create, true},
      {"fFade", &FFade::Create, true},             {"fHsl", &FHSL::Create, true},
      {"fOpenCycle", &FOpenCycle::Create, true},   {"fClosedCycle", &FClosedCycle::Create, true},
      {"fAlpha", &FAlpha::Create, true},           {"fDebug", &FDebug::Create, true},
      {"fDistance", &FDistance::Create, true},     {"f2dRadius", &F2dRadius::Create, true},
      {"f2dRotation", &F2dRotation::Create, true}, {"fVec", &FVec::Create, true},
      {"fRange", &FRange::Create, true},           {"fExpire", &FExpire::Create, true},
      {"fLess", &FLt::Create, true},               {"fLessEqual", &FLe::Create, true},
      {"assign", &FAssign::Create, false},         {"lt", &FLt::Create, false},
      {"le", &FLe::Create, false},                 {"add", &FAdd::Create, false},
      {"unm", &FUnm::Create, false},               {"mul", &FMul::Create, false},
      {"div", &FDiv::Create, false},               {"sub", &FSub::Create, false},
      {"index", &FIndex::Create, false},           {"vindex", &FVIndex::Create, false},
      {"newindex", &FNewIndex::Create, false},
  };
  return commands;
}

}  // namespace LS50
