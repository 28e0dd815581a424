// The particle functions on a hand-built evaluation stack: one table of
// cases (command, arguments, elapsed time, expected result and record).
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "render/particle_collection.h"
#include "render/particle_functions.h"
#include "render/particle_system.h"

namespace LS50 {
namespace {

// Runs single particle functions on arguments, a stack and a record built by hand, so no Lua
// description or compiler takes part. Evaluate sets up the memory, makes one call and copies out
// what changed; the table drives it through ParticleFunctionCases, and the separate tests call it
// where a function keeps state between calls, ends the particle or writes to the log. The
// remaining tests look at class ids, at the limit of the value stack and at the record pool, which
// hands out raw float blocks.
const float kNaN = std::numeric_limits<float>::quiet_NaN();

// Copies of all that a call can change, because the stack memory is gone once Evaluate returns.
// The result stays empty when nothing was pushed.
struct TEvaluation {
  bool ok = false;
  bool pushed = false;
  std::vector<float> result;
  bool alive = true;
  std::vector<float> record;
};

// Runs one function on the given arguments the way a program run does.
TEvaluation Evaluate(TParticleFunction& function, const std::vector<std::vector<float>>& args, uint32_t elapsed,
                     std::vector<float> record, TLuaParticleSystem* system = nullptr) {
  auto storage = std::make_unique<TParticleStackStorage>();
  TParticleValues values;
  values.data = storage->data;
  values.sizes = storage->sizes;
  values.capacity = TParticleStackStorage::kValues;
  TParticleValueStack stack(system, &values);
  // The arguments are pushed first and fill the entries from 0 on; base and argCount then mark
  // them as the arguments of the call that follows.
  for (const auto& arg : args) EXPECT_TRUE(stack.Push(arg.data(), int(arg.size())));
  stack.base = 0;
  stack.argCount = uint8_t(args.size());

  // Each float of the record is laid out as a member of its own with size 1, so offsets in the
  // cases count plain floats.
  std::vector<uint8_t> memberSizes(record.size(), 1);
  TParticleRecord particle;
  particle.values.sizes = memberSizes.data();
  particle.values.Reserve(0, memberSizes.data(), int(memberSizes.size()));
  // Points at the by-value parameter: a function that writes members changes this copy and not the
  // caller's kRecord.
  particle.values.data = record.data();
  particle.floatCount = int(record.size());
  particle.elapsed = elapsed;

  TEvaluation out;
  out.ok = function.Evaluate(particle, stack);
  // A pushed result takes the place of the arguments at entry 0 and moves base from 0 to 1, so
  // base tells whether anything was pushed and the result is read from the start of the data.
  out.pushed = stack.base == 1;
  if (out.pushed) out.result.assign(values.data, values.data + values.sizes[0]);
  out.alive = particle.alive;
  out.record = record;
  return out;
}

// Looks a command up by its exact name and creates a new function object, which the caller owns.
// An unknown name gives nullptr.
TParticleFunction* Make(const char* command) {
  for (const TParticleCommand& entry : ParticleCommands())
    if (std::string(command) == entry.name) return entry.create();
  return nullptr;
}

// One row of the table. Where ok is false, expected and record are not read: the test then demands
// that nothing was pushed and that the record is unchanged.
struct TCase {
  const char* what;
  const char* command;
  std::vector<std::vector<float>> args;
  uint32_t elapsed;
  bool ok;
  std::vector<float> expected;  // the pushed value (empty: nothing pushed)
  std::vector<float> record;    // the record afterwards (empty: unchanged)
};

// Five different values, so that a result shows which float was read: index with base 2 and key 1
// reads float 2 + 1 - 1 = 2, which is 12.
const std::vector<float> kRecord = {10, 11, 12, 13, 14};

// The rows also fix the argument order. fTimeScale gives value * elapsed / 1000, so {2, 4} at 500
// is {1, 2}. fFade takes the time, then keys with durations between them: at 1.5 the first
// duration of 1 is used up, and half of the second lies between 2 and 4, which gives 3. assign
// takes value, offset and size, so {7, 8}, 1, 2 overwrites floats 1 and 2. Keys of vindex, index
// and newindex count from 1, while offsets into the record count from 0.
const TCase kCases[] = {
    {"time scale in the creation program", "fTimeScale", {{2, 4}}, 0, true, {0, 0}, {}},
    {"time scale in an update", "fTimeScale", {{2, 4}}, 500, true, {1, 2}, {}},
    {"time scale of two arguments", "fTimeScale", {{2}, {4}}, 500, false, {}, {}},
    {"expire of zero", "fExpire", {{0}}, 0, true, {0}, {}},
    {"expire of a vector", "fExpire", {{1, 1}}, 0, false, {}, {}},
    {"age is the step's milliseconds", "fAge", {}, 12, true, {12}, {}},
    {"vec of three numbers", "fVec", {{1}, {2}, {3}}, 0, true, {1, 2, 3}, {}},
    {"vec of two vectors keeps the first", "fVec", {{1, 2}, {3, 4}}, 0, true, {1, 2}, {}},
    {"vec of nothing", "fVec", {}, 0, false, {}, {}},
    {"vec of five", "fVec", {{1}, {2}, {3}, {4}, {5}}, 0, false, {}, {}},
    {"add pairs components", "add", {{1, 2}, {3, 4}}, 0, true, {4, 6}, {}},
    {"sub pairs components", "sub", {{1, 2}, {3, 5}}, 0, true, {-2, -3}, {}},
    {"vector times scalar", "mul", {{1, 2}, {3}}, 0, true, {3, 6}, {}},
    {"scalar times vector", "mul", {{3}, {1, 2}}, 0, false, {}, {}},
    {"vector by scalar", "div", {{3, 6}, {3}}, 0, true, {1, 2}, {}},
    {"negation", "unm", {{1, -2}}, 0, true, {-1, 2}, {}},
    {"negation of two operands", "unm", {{1}, {1}}, 0, false, {}, {}},
    {"less", "lt", {{1}, {2}}, 0, true, {1}, {}},
    {"not less", "lt", {{2}, {1}}, 0, true, {0}, {}},
    {"less with NaN", "fLess", {{kNaN}, {1}}, 0, true, {0}, {}},
    {"less of vectors", "lt", {{1, 1}, {2, 2}}, 0, false, {}, {}},
    {"less or equal", "fLessEqual", {{2}, {2}}, 0, true, {1}, {}},
    {"hsl of pure red", "fHsl", {{0, 1, 0.5f, 0.25f}}, 0, true, {1, 0, 0, 0.25f}, {}},
    {"hsl of three floats", "fHsl", {{0, 1, 0.5f}}, 0, false, {}, {}},
    {"distance", "fDistance", {{0, 0}, {3, 4}}, 0, true, {5}, {}},
    {"alpha of a colour", "fAlpha", {{1, 0.5f, 0.25f, 1}, {0.5f}}, 0, true, {1, 0.5f, 0.25f, 0.5f}, {}},
    {"alpha of a three-float value", "fAlpha", {{1, 2, 3}, {0.5f}}, 0, true, {1, 2, 3, 0.5f}, {}},
    {"alpha of two floats", "fAlpha", {{1, 2}, {0.5f}}, 0, false, {}, {}},
    {"vindex from 1", "vindex", {{5, 6, 7}, {2}}, 0, true, {6}, {}},
    {"vindex 0", "vindex", {{5, 6, 7}, {0}}, 0, false, {}, {}},
    {"vindex past the end", "vindex", {{5, 6, 7}, {4}}, 0, false, {}, {}},
    {"select 0 gives the first", "fSelect", {{0}, {1, 2}, {3, 4}}, 0, true, {1, 2}, {}},
    {"select 1 gives the second", "fSelect", {{1}, {1, 2}, {3, 4}}, 0, true, {3, 4}, {}},
    {"select past the last", "fSelect", {{5}, {1, 2}, {3, 4}}, 0, false, {}, {}},
    {"fade between keys", "fFade", {{0.25f}, {0, 0}, {1}, {4, 8}}, 0, true, {1, 2}, {}},
    {"fade past the last key", "fFade", {{3}, {0, 0}, {1}, {4, 8}}, 0, true, {4, 8}, {}},
    {"fade before the first key", "fFade", {{-1}, {0, 0}, {1}, {4, 8}}, 0, true, {0, 0}, {}},
    {"fade over two durations", "fFade", {{1.5f}, {0}, {1}, {2}, {1}, {4}}, 0, true, {3}, {}},
    {"range of equal ends", "fRange", {{2, 3}, {2, 3}}, 0, true, {2, 3}, {}},
    {"range of unequal sizes", "fRange", {{2, 3}, {2}}, 0, false, {}, {}},
    {"rotation of 0", "f2dRotation", {{0}}, 0, true, {1, 0}, {}},
    {"radius 0", "f2dRadius", {{0}}, 0, true, {0, 0}, {}},
    {"radius with a one-float second argument", "f2dRadius", {{1}, {1}}, 0, false, {}, {}},
    {"pick of one", "fPick", {{7, 8}}, 0, true, {7, 8}, {}},
    {"pick of none", "fPick", {}, 0, false, {}, {}},
    {"assign writes the member", "assign", {{7, 8}, {1}, {2}}, 0, true, {}, {10, 7, 8, 13, 14}},
    {"assign at a negative offset", "assign", {{7}, {-1}, {1}}, 0, false, {}, {}},
    {"assign past the record", "assign", {{7, 8}, {4}, {2}}, 0, false, {}, {}},
    {"index reads a float", "index", {{2}, {1}}, 0, true, {12}, {}},
    {"index reads into the next member", "index", {{3}, {2}}, 0, true, {14}, {}},
    {"index past the record", "index", {{3}, {3}}, 0, false, {}, {}},
    {"newindex writes and pushes", "newindex", {{1}, {2}, {9}}, 0, true, {9}, {10, 11, 9, 13, 14}},
    {"newindex with key 0", "newindex", {{1}, {0}, {9}}, 0, false, {}, {}},
    {"newindex at a negative base", "newindex", {{-1}, {1}, {9}}, 0, false, {}, {}},
    {"debug pushes nothing", "fDebug", {{1, 2}, {3}}, 0, true, {}, {}},
};

// Makes one test of each table row. The system is created once before the first row and shared by
// them all, so a row must not depend on the random numbers it draws.
class ParticleFunctionCases : public ::testing::TestWithParam<TCase> {
 protected:
  // The random functions draw from the generator the systems share.
  static void SetUpTestSuite() { sSystem = new TLuaParticleSystem(); }
  static void TearDownTestSuite() {
    delete sSystem;
    sSystem = nullptr;
  }
  // Null outside the run of the suite; the rows only borrow the pointer.
  static inline TLuaParticleSystem* sSystem = nullptr;
};

TEST_P(ParticleFunctionCases, Evaluates) {
  const TCase& c = GetParam();
  std::unique_ptr<TParticleFunction> function(Make(c.command));
  // Stops at a command missing from the factory table, before the null pointer would be
  // dereferenced.
  ASSERT_TRUE(function) << c.command;
  // Keeps the reports of refused calls out of the test output. The capture has to be ended before
  // the next one starts, since googletest allows one at a time; the texts themselves are checked
  // in a separate test.
  testing::internal::CaptureStderr();
  const TEvaluation out = Evaluate(*function, c.args, c.elapsed, kRecord, sSystem);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(out.ok, c.ok) << c.what;
  // The contract of a refused call: it returns false, pushes no value and leaves the record as it
  // was, even for the functions that write to it.
  if (!c.ok) {
    EXPECT_FALSE(out.pushed) << c.what;
    EXPECT_EQ(out.record, kRecord) << c.what;
    return;
  }
  // The sizes must agree before the loop indexes both vectors, hence the ASSERT.
  ASSERT_EQ(out.result.size(), c.expected.size()) << c.what;
  for (size_t i = 0; i < c.expected.size(); ++i) EXPECT_NEAR(out.result[i], c.expected[i], 1e-6f) << c.what << " " << i;
  EXPECT_EQ(out.record, c.record.empty() ? kRecord : c.record) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, ParticleFunctionCases, ::testing::ValuesIn(kCases));

// Ending the particle is not a failure: the call returns true and pushes 1, and only the alive
// flag changes. NaN counts as non-zero, and a negative value ends the particle just as a positive
// one does.
TEST(ParticleFunctions, ExpireOfNonZeroOrNaNEndsTheParticle) {
  for (float value : {3.0f, -1.0f, kNaN}) {
    FExpire expire;
    const TEvaluation out = Evaluate(expire, {{value}}, 0, kRecord);
    EXPECT_TRUE(out.ok);
    EXPECT_EQ(out.result, std::vector<float>{1});
    EXPECT_FALSE(out.alive) << value;
  }
  FExpire expire;
  EXPECT_TRUE(Evaluate(expire, {{0}}, 0, kRecord).alive);
}

// The cycle position lives in the function object, so one object is evaluated again and again
// while stack and record are rebuilt each time. An open cycle of n steps yields i / n and wraps
// before it reaches the end: with 4 steps it gives 0, 0.25, 0.5, 0.75, 0. A closed one yields i /
// (n - 1) and includes the end: 0, 1/3, 2/3, 1, 0.
TEST(ParticleFunctions, CyclesStepOncePerEvaluation) {
  struct {
    TParticleFunction* function;
    float steps;
    std::vector<float> expected;
  } cases[] = {
      {new FOpenCycle, 3, {0, 1 / 3.0f, 2 / 3.0f, 0, 1 / 3.0f, 2 / 3.0f}},
      {new FOpenCycle, 4, {0, 0.25f, 0.5f, 0.75f, 0}},
      {new FClosedCycle, 4, {0, 1 / 3.0f, 2 / 3.0f, 1, 0}},
  };
  for (auto& c : cases) {
    // Takes over the object created in the table, so it is freed even when an ASSERT leaves the
    // loop early.
    std::unique_ptr<TParticleFunction> owner(c.function);
    for (size_t i = 0; i < c.expected.size(); ++i) {
      // Only the first component moves, from a0[0] to a1[0].
      const TEvaluation out = Evaluate(*c.function, {{10, 5}, {20, 5}, {c.steps}}, 0, kRecord);
      ASSERT_TRUE(out.ok);
      ASSERT_EQ(out.result.size(), 1u);
      EXPECT_NEAR(out.result[0], 10 + 10 * c.expected[i], 1e-5f) << c.function->GetClassName() << " " << i;
    }
  }
}

// Checks the wording only and ignores the results. The texts are searched for inside the log, so
// whatever the logger puts around them does not matter. No system is passed to these calls.
TEST(ParticleFunctions, ReportsGoToTheLogWithTheirText) {
  struct {
    const char* command;
    std::vector<std::vector<float>> args;
    const char* text;
  } cases[] = {
      {"fDebug", {{1, 2}, {3}}, "Particle Values: (1.000000,2.000000) (3.000000) \n"},
      {"fHsl", {{0, 1, 0.5f, 1}, {1}}, "fHsl: Wrong number of parameters. Expecting 1, found 2"},
      {"fHsl", {{0, 1, 0.5f}}, "fHsl: Parameter not a Color() value"},
      {"index", {{3}, {3}}, "Out of range parameter index [3]"},
  };
  for (auto& c : cases) {
    std::unique_ptr<TParticleFunction> function(Make(c.command));
    testing::internal::CaptureStderr();
    Evaluate(*function, c.args, 0, kRecord);
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.text), std::string::npos) << log;
  }
}

// The pointer to a command's create function, cast to TClassId, serves as the id of the class it
// makes. A new create function must therefore keep matching the id its class reports, or IsKindOf
// fails here.
TEST(ParticleFunctions, ClassNamesAndIdsFollowTheFactories) {
  for (const TParticleCommand& entry : ParticleCommands()) {
    std::unique_ptr<TParticleFunction> function(entry.create());
    EXPECT_TRUE(function->IsKindOf(reinterpret_cast<TClassId>(entry.create))) << entry.name;
    EXPECT_TRUE(function->IsKindOf(&TParticleFunction::ClassId)) << entry.name;
    EXPECT_EQ(std::string(function->GetClassName()).substr(0, 1), "F") << entry.name;
  }
  // Two commands may share one class: the operator name and the function name both make an FLt,
  // which is still not a kind of its sibling FLe.
  std::unique_ptr<TParticleFunction> lt(Make("lt")), less(Make("fLess"));
  EXPECT_STREQ(lt->GetClassName(), "FLt");
  EXPECT_STREQ(less->GetClassName(), "FLt");
  EXPECT_FALSE(lt->IsKindOf(FLe::ClassId()));
}

TEST(ParticleFunctions, StackRefusesToOverflow) {
  auto storage = std::make_unique<TParticleStackStorage>();
  TParticleValues values;
  values.data = storage->data;
  values.sizes = storage->sizes;
  TParticleValueStack stack(nullptr, &values);
  const float four[4] = {1, 2, 3, 4};
  for (int i = 0; i < 255; ++i) ASSERT_TRUE(stack.Push(four, 4)) << i;
  // One more value is refused although it holds a single float, and the refused push leaves top
  // where it was.
  EXPECT_FALSE(stack.Push(four, 1));
  EXPECT_EQ(stack.top, 255);
  // The offset after the last value is the sum of all sizes: 255 * 4 = 1020.
  EXPECT_EQ(values.offsets[255], 1020);
}

// The pool of records.
TEST(ParticleCollection, HandsOutRecordsAsAStack) {
  TParticleCollection pool;
  pool.Init(3, 2, nullptr);
  float* base = pool.GetStorage();
  // The stride is in bytes: two floats of four bytes.
  EXPECT_EQ(pool.GetStride(), 8);
  // The free records are taken from the end of the block: with three records of two floats the
  // order is base + 4, base + 2, base, and then nullptr as the pool is used up.
  EXPECT_EQ(pool.Allocate(), base + 4);
  float* second = pool.Allocate();
  EXPECT_EQ(second, base + 2);
  EXPECT_EQ(pool.Allocate(), base);
  EXPECT_EQ(pool.Allocate(), nullptr);

  // Allocate alone does not make a record live; the count follows AddLive and Remove.
  pool.AddLive(second);
  EXPECT_EQ(pool.GetCount(), 1);
  // Removing goes by list position and puts the record back on top of the free ones, so the next
  // Allocate returns the same address.
  pool.Remove(pool.GetLive().Begin());
  EXPECT_EQ(pool.GetCount(), 0);
  EXPECT_EQ(pool.Allocate(), second);
}

// A block passed to Init stays the caller's, while one made for a null pointer belongs to the
// pool. Each Init starts over with no live records, whichever kind of block came before.
TEST(ParticleCollection, InitAndClearDropRecordsAndKeepExternalBlocks) {
  std::vector<float> block(8, 5.0f);
  TParticleCollection pool;
  pool.Init(4, 2, block.data());
  pool.AddLive(pool.Allocate());
  pool.Init(2, 2, nullptr);  // the external block is not freed (the sanitiser would see it)
  EXPECT_EQ(pool.GetCount(), 0);
  EXPECT_TRUE(pool.GetLive().IsEmpty());
  EXPECT_EQ(pool.GetCapacity(), 2);
  pool.AddLive(pool.Allocate());
  pool.Init(4, 2, block.data());  // the own block is freed
  EXPECT_EQ(pool.GetCount(), 0);
  EXPECT_EQ(pool.GetStorage(), block.data());
  // After Clear the capacity is 0, so Allocate reports a full pool, and the caller's block can
  // still be read.
  pool.Clear();
  EXPECT_EQ(pool.Allocate(), nullptr);
  EXPECT_EQ(pool.GetCapacity(), 0);
  EXPECT_EQ(block[0], 5.0f);
}

}  // namespace
}  // namespace LS50
