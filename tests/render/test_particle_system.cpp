// Particle systems through their Lua side: the language, the compiler,
// emission, the programs over the pool and the shared-script mode.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <algorithm>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/files/file.h"
#include "core/script/script.h"
#include "core/services/settings_access.h"
#include "render/particle_collection.h"
#include "render/particle_functions.h"
#include "render/particle_renderer.h"
#include "render/particle_system.h"

namespace LS50 {
namespace {

// Drives whole particle systems by Lua text and reads back either Lua values, through Eval, or the
// raw floats of the live records, through Live. Loading a description compiles its Init and Anim
// statements into a creation and an update program; CreateParticles runs the first on new records
// and Update runs the second over the pool. SetNumParticles fixes the record width, so members
// have to be allocated before it. Eval pops one number from the Lua stack, so its expression must
// yield one.
double Eval(TLuaParticleSystem& system, const char* expression) {
  system.GetScript()->DoLuaString(str("return ") + expression, -1, 1);
  return system.GetScript()->PopNumber();
}

// The records in use, newest first.
std::vector<float*> Live(TLuaParticleSystem& system) {
  // These are pointers into the pool and not copies, so the tests fetch them again after an update
  // that may add or remove records.
  std::vector<float*> out;
  TParticleCollection::TRecordList& live = system.GetParticles()->GetLive();
  for (auto it = live.Begin(), end = live.End(); it != end; ++it) out.push_back(*it);
  return out;
}

TEST(ParticleSystem, RendererMembersComeFirst) {
  TLuaParticleSystem system;
  EXPECT_EQ(system.GetFloatsPerParticle(), 10);
  EXPECT_EQ(system.GetMemberSizes(), (std::vector<uint8_t>{2, 2, 1, 4, 1}));
  const char* names[] = {"pPosition", "pUp", "pScale", "pColor", "pFrame"};
  // Each offset is the sum of the sizes before it: 2, 2, 1, 4, 1 give 0, 2, 4, 5, 9 and a width of
  // 10.
  const int offsets[] = {0, 2, 4, 5, 9};
  for (int i = 0; i < 5; ++i) {
    system.GetScript()->DoLuaString(str("a, b = GetParticleMemberParts(") + names[i] + ")");
    EXPECT_EQ(Eval(system, "a"), offsets[i]) << names[i];
  }
  system.Load("pVelocity = Allocate(2); SetNumParticles(4)");
  // The first member of a description follows the renderer's ten floats.
  EXPECT_EQ(Eval(system, "select(1, GetParticleMemberParts(pVelocity))"), 10);
  EXPECT_EQ(system.GetFloatsPerParticle(), 12);
}

TEST(ParticleSystem, EmissionOwesFractionsAndForgivesAFullPool) {
  TLuaParticleSystem system;
  system.CreateParticles(5);  // no pool yet: nothing is owed
  EXPECT_EQ(system.GetParticleCount(), 0u);
  EXPECT_EQ(system.GetEmissionCredit(), 0.0f);

  system.Load("SetNumParticles(4)");
  // The credit grows by the amount asked for, and a particle is made while it is above zero, each
  // costing 1. The first 0.5 makes one and leaves -0.5, the second brings it to 0 and makes none,
  // the third makes one again.
  system.CreateParticles(0.5f);
  EXPECT_EQ(system.GetParticleCount(), 1u);
  system.CreateParticles(0.5f);
  EXPECT_EQ(system.GetParticleCount(), 1u);
  system.CreateParticles(0.5f);
  EXPECT_EQ(system.GetParticleCount(), 2u);
  system.CreateParticles(0.5f);

  TLuaParticleSystem other;
  other.Load("SetNumParticles(10)");
  // 2.3 makes three particles and leaves 2.3 - 3 = -0.7, which later calls have to make up for
  // first. A negative amount adds to that debt.
  other.CreateParticles(2.3f);
  EXPECT_EQ(other.GetParticleCount(), 3u);
  EXPECT_NEAR(other.GetEmissionCredit(), -0.7f, 1e-6f);
  other.CreateParticles(-1);
  EXPECT_NEAR(other.GetEmissionCredit(), -1.7f, 1e-6f);

  system.CreateParticles(10);  // two fit; the rest is dropped
  EXPECT_EQ(system.GetParticleCount(), 4u);
  EXPECT_EQ(system.GetEmissionCredit(), 0.0f);
  // NaN must not enter the credit, since no later sum could get rid of it.
  system.CreateParticles(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(system.GetEmissionCredit(), 0.0f);

  // A negative or huge size is reported and leaves the system without a pool; the four particles
  // of the old one are gone too, and emission does nothing.
  for (const char* size : {"-5", "2000000000"}) {
    testing::internal::CaptureStderr();
    system.Load(str("SetNumParticles(") + size + ")");
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find("SetNumParticles: no pool"), std::string::npos) << size;
    system.CreateParticles(1);
    EXPECT_EQ(system.GetParticleCount(), 0u) << size;
  }
}

TEST(ParticleSystem, NewRecordsStartFromTheRendererDefaults) {
  TLuaParticleSystem system;
  // The creation program runs over a record already filled with the defaults, so only the members
  // it names differ: scale, float 4, becomes 2, and the new pAge, float 10, becomes 7.
  system.Load("pAge = Allocate(1); SetNumParticles(2); pAge:Init(7); pScale:Init(2)");
  system.CreateParticles(1);
  std::vector<float*> live = Live(system);
  ASSERT_EQ(live.size(), 1u);
  const std::vector<float> record(live[0], live[0] + 11);
  EXPECT_EQ(record, (std::vector<float>{0, 0, 0, -1, 2, 1, 1, 1, 1, 0, 7}));
}

TEST(ParticleSystem, ProgramsMoveAndExpireParticles) {
  TLuaParticleSystem system;
  ASSERT_TRUE(system.Load(R"(
    pAge = Allocate(1)
    RequireVelocity()
    SetNumParticles(8)
    pVelocity:Init(Vec2(100, 0))
    pPosition:Anim(pPosition + fTimeScale(pVelocity))
    pAge:Anim(pAge + fAge())
    Anim(fExpire(fGreaterEqual(pAge, 250)))
    function Update(seconds) CreateParticles(1) end
  )"));
  // Update calls the Lua function before it runs the update program, so the new particle already
  // moves: 100 * 100 / 1000 = 10.
  system.Update(100);  // created in this step and moved in it
  std::vector<float*> live = Live(system);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_FLOAT_EQ(live[0][0], 10.0f);
  system.Update(100);
  system.Update(100);  // the first one reaches 300 ms and goes
  live = Live(system);
  // The first particle was removed at age 300, past the limit of 250. The newest comes first in
  // the list, with one step of movement, followed by the one with two.
  ASSERT_EQ(live.size(), 2u);
  EXPECT_FLOAT_EQ(live[0][0], 10.0f);
  EXPECT_FLOAT_EQ(live[1][0], 20.0f);
  EXPECT_EQ(system.GetParticles()->GetCount(), 2);
}

TEST(ParticleSystem, GravityAndNestedCallsCompileInnerValuesFirst) {
  TLuaParticleSystem system;
  system.Load(R"(
    SetUpGravity(1000)
    SetNumParticles(2)
    Anim(fExpire(fLess(fAge(), 5)))
  )");
  // Arguments come before the function that uses them, as a value stack needs it. The two plain
  // entries before FAssign are the offset and size of the member it writes.
  const TLuaParticleSystem::TProgram& update = system.GetUpdateProgram();
  // velocity read, gravity vector, time scale, add, assign, then age, 5, less, expire
  std::vector<std::string> names;
  for (const auto& instruction : update) names.push_back(instruction.function->GetClassName());
  EXPECT_EQ(names, (std::vector<std::string>{"TParticleFunction", "TParticleFunction", "FTimeScale", "FAdd",
                                             "TParticleFunction", "TParticleFunction", "FAssign", "FAge",
                                             "TParticleFunction", "FLt", "FExpire"}));
  system.CreateParticles(1);
  system.Update(500);  // fAge() is 500, not below 5: the particle stays
  std::vector<float*> live = Live(system);
  ASSERT_EQ(live.size(), 1u);
  // Float 11 is the vertical velocity, which SetUpGravity allocated itself: 1000 * 500 / 1000 =
  // 500.
  EXPECT_FLOAT_EQ(live[0][11], 500.0f);
  // fAge gives the milliseconds of the current step and not a running age, so a short step of 4 is
  // below 5 and ends the particle.
  system.Update(4);
  EXPECT_EQ(system.GetParticleCount(), 0u);
}

TEST(ParticleSystem, MembersAllocatedAfterThePoolAreNotReachedThroughIt) {
  TLuaParticleSystem system;
  // The pool has records of 10 floats when pLate is given floats 10 and 11. Without a range check
  // the write would land on the position of the next record.
  system.Load("SetNumParticles(2); pLate = Allocate(2); pLate:Init(Vec2(1, 2)); pScale:Init(3)");
  system.CreateParticles(2);
  std::vector<float*> live = Live(system);
  ASSERT_EQ(live.size(), 2u);
  // The write stopped the creation program before the next statement; the
  // neighbour record stays untouched.
  EXPECT_EQ(live[0][4], 1.0f);
  EXPECT_EQ(live[1][0], 0.0f);
  EXPECT_EQ(live[1][1], 0.0f);
}

// Checks what CompileParam returns as the size of a value and how many instructions it adds. A
// constant vector of up to four numbers is a single instruction, while a call costs one for each
// simple argument and one for itself: fVec(1, 2, 3) takes 4. An indexed member takes three, for
// offset, key and read.
TEST(ParticleSystem, CompilerSizesAndConstants) {
  TLuaParticleSystem system;
  struct {
    const char* value;
    double size;  // -1: no result
    size_t instructions;
  } cases[] = {
      {"5", 1, 1},         {"{1, 2, 3}", 3, 1},       {"{7}", 1, 1},           {"{}", -1, 0},
      {"{1, 2, 3, 4, 5}", -1, 0}, {"'text'", 0, 0},   {"pColor", 4, 1},        {"Vec2(1, 2) * 3", 2, 3},
      {"fVec(1, 2, 3)", 3, 4}, {"{cmd = '', 1, Vec2(1, 2)}", 2, 3}, {"pPosition[2]", 1, 3},
  };
  for (auto& c : cases) {
    // Empties the pending program, so that each row counts its own instructions only.
    system.InitScript();
    // The fallback to -1 turns a missing result into a number that Eval can pop.
    system.GetScript()->DoLuaString(str("size = CompileParam(") + c.value + ") or -1");
    EXPECT_EQ(Eval(system, "size"), c.size) << c.value;
    EXPECT_EQ(system.GetPendingProgram().size(), c.instructions) << c.value;
  }
  // Indexing a constant vector is settled in Lua itself and yields a plain number at once.
  EXPECT_EQ(Eval(system, "Vec2(1, 2)[1]"), 1);
}

TEST(ParticleSystem, UnknownCommandsAreReportedInsideTheState) {
  TLuaParticleSystem system;
  testing::internal::CaptureStderr();
  // The argument is compiled before the command name is looked up, so its instruction is already
  // pending when the lookup fails and no size comes back.
  system.GetScript()->DoLuaString("size = CompileParam(CreateValue('fNoSuch', {1})) or -1");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Type not found: fNoSuch"), std::string::npos) << log;
  EXPECT_EQ(Eval(system, "size"), -1);
  EXPECT_EQ(system.GetPendingProgram().size(), 1u);  // the argument only
}

// Each expression is read back through pVelocity, floats 10 and 11 of the record. In the third row
// fSelect(1, 5, 6) picks 6, and the sum (4, 5) indexed with 2 gives 5. The fourth reads the
// defaults of the new record: alpha 1 and up -1.
TEST(ParticleSystem, ExpressionsAsValues) {
  TLuaParticleSystem system;
  struct {
    const char* statement;
    std::vector<float> velocity;
  } cases[] = {
      {"pVelocity:Init(Vec2(1, 2) * 3)", {3, 6}},
      {"pVelocity:Init(-Vec2(1, 2))", {-1, -2}},
      {"pVelocity:Init(Vec2(fSelect(1, 5, 6), (Vec2(3, 4) + Vec2(1, 1))[2]))", {6, 5}},
      {"pVelocity:Init(Vec2(pColor[4], pUp[2]))", {1, -1}},
      {"pVelocity:Init(Vec2(fFade(0.5, 0, 1, 10), fHsl(Color(0, 1, 0.5, 1))[1]))", {5, 1}},
  };
  for (auto& c : cases) {
    system.InitScript();
    system.Load("pVelocity = Allocate(2); SetNumParticles(1)");
    // A second load adds to the programs of the first, so the pool and the member made there are
    // still in place.
    system.Load(c.statement);
    system.CreateParticles(1);
    std::vector<float*> live = Live(system);
    ASSERT_EQ(live.size(), 1u) << c.statement;
    EXPECT_EQ(std::vector<float>(live[0] + 10, live[0] + 12), c.velocity) << c.statement;
  }
}

// A named function: pushes (7, 8) and counts its evaluations.
class TLocus : public TParticleFunction {
 public:
  // The compiler asks for the size before anything runs, so it has to match what Evaluate pushes.
  uint8_t ResultSize(uint8_t, const uint8_t*) override { return 2; }
  bool Evaluate(TParticleRecord&, TParticleValueStack& stack) override {
    ++calls;
    const float v[2] = {7, 8};
    return stack.Push(v, 2);
  }
  // Shows how often the program really ran the function.
  int calls = 0;
};

TEST(ParticleSystem, NamedFunctionsReadLikeMembers) {
  TLuaParticleSystem system;
  TLocus locus, up;
  // Named functions get negative numbers, counted down from -1, which sets them apart from the
  // members, whose offsets start at 0. The objects are locals of this test, so the system must not
  // delete them.
  EXPECT_EQ(system.AddFunction("dLocus", &locus), -1);
  EXPECT_EQ(system.AddFunction("dUp", &up), -2);
  EXPECT_EQ(locus.GetName(), str("dLocus"));
  system.Load("SetNumParticles(2); pPosition:Init(dLocus); pScale:Init(dUp[2])");
  system.CreateParticles(1);
  std::vector<float*> live = Live(system);
  ASSERT_EQ(live.size(), 1u);
  EXPECT_EQ(live[0][0], 7);
  EXPECT_EQ(live[0][1], 8);
  EXPECT_EQ(live[0][4], 8);
  // One particle was created and dUp is mentioned once, so it was evaluated once.
  EXPECT_EQ(up.calls, 1);

  testing::internal::CaptureStderr();
  // The statement joins the creation program and compiles; the key past the two floats is only
  // noticed, and reported with the function's name, when a particle is created.
  system.Load("pScale:Init(dUp[3])");
  system.CreateParticles(1);
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(log.find("Out of range parameter index [3] when indexing dUp"), std::string::npos) << log;

  // InitScript forgets the named functions, and the numbering starts again at -1.
  system.InitScript();
  EXPECT_EQ(system.GetNamedFunction(1), nullptr);
  EXPECT_EQ(system.AddFunction("dUp", &up), -1);
}

TEST(ParticleSystem, LanguageCountersAndTimeouts) {
  TLuaParticleSystem system;
  system.GetScript()->DoLuaString(R"(
    local gen = NewParticleGenerator()
    counts = {}
    for i = 1, 10 do counts[i] = gen(10, 12) end
    local timeout = NewTimeout(1)
    fired = {}
    for i = 1, 4 do fired[i] = timeout(0.5) and 1 or 0 end
    none = ParticlesPerSecond(0, 12) + ParticlesPerSecond(10, 12)
  )");
  // 10 a second over steps of 12 ms is 0.12 of a particle a step: eight steps add up to 0.96, and
  // the ninth reaches 1.08 and gives one.
  for (int i = 1; i <= 10; ++i)
    EXPECT_EQ(Eval(system, str::Printf("counts[%d]", i).c_str()), i == 9 ? 1 : 0) << i;
  for (int i = 1; i <= 4; ++i) EXPECT_EQ(Eval(system, str::Printf("fired[%d]", i).c_str()), i == 4 ? 1 : 0) << i;
  // A rate of 0 gives nothing, and one step at 10 a second gives only 0.12 of a particle.
  EXPECT_EQ(Eval(system, "none"), 0);
  EXPECT_EQ(Eval(system, "kBlendAdditiveAlpha"), 2);
  EXPECT_EQ(Eval(system, "select(2, GUI_ColorPick(1, 2, 3, 4))"), 2);
}

TEST(ParticleSystem, SpawnWithoutCreateStillEmits) {
  TLuaParticleSystem system;
  system.Load("SetNumParticles(4)");
  testing::internal::CaptureStderr();
  // The description defines no Create function. That is reported, yet both particles are still
  // made.
  system.Load("Spawn(2)");
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(system.GetParticleCount(), 2u);
  EXPECT_NE(log.find("Create"), std::string::npos) << log;
}

TEST(ParticleSystem, DoneAndBlendOptionReachTheirOwners) {
  TLuaParticleSystem system;
  EXPECT_FALSE(system.IsDone());
  // Both calls leave the script: the blend mode goes to the renderer and Done sets a flag on the
  // system, here not before the first Update runs.
  system.Load("SetBlendMode(kBlendAdditiveAlpha); function Update(s) Done() end");
  system.Update(12);
  EXPECT_TRUE(system.IsDone());
  auto* renderer = static_cast<T2dParticleRenderer*>(system.GetRenderer());
  EXPECT_EQ(renderer->GetBlendMode(), 2u);
  system.Load("x = 1");  // a load clears the flag
  EXPECT_FALSE(system.IsDone());
}

// Descriptions are files of the assets, read through the file layer; a
// description's modules come from its own folder. Every load that fails
// says why in one line.
TEST(ParticleSystem, DescriptionFiles) {
  // Builds a small assets folder of its own. The files are written before BuildResourceMap runs,
  // so that the map can list them.
  const std::string assets = testing::TempDir() + "qm_particles_test";
  std::filesystem::create_directories(assets + "/effects");
  std::ofstream(assets + "/effects/helper") << "helperLoaded = 42\n";
  std::ofstream(assets + "/effects/effect.lua") << "require('helper')\nSetNumParticles(3)\n"
                                                  "function Update(s) CreateParticles(1) end\n";
  std::ofstream(assets + "/effects/broken.lua") << "this is not lua(\n";
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str(assets.c_str()));
  TFile::BuildResourceMap();

  TLuaParticleSystem system;
  // A missing file, one that does not compile, and three names that are turned down for their
  // form: a path marked with ::, one with the user: prefix and one that climbs through "..". The
  // last would lead to an existing file and is refused all the same.
  const struct {
    std::string name, line;
  } refused[] = {
      {"effects/missing.lua", "Particle description effects/missing.lua is missing"},
      {"effects/broken.lua", "Particle description effects/broken.lua does not compile"},
      {"::" + assets + "/effects/effect.lua", "Particle description ::" + assets +
                                                  "/effects/effect.lua is refused: descriptions load from the assets only"},
      {"user:effect.lua", "Particle description user:effect.lua is refused"},
      {"effects/../effects/effect.lua", "Particle description effects/../effects/effect.lua is refused"},
  };
  for (const auto& c : refused) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(system.Load(str(c.name.c_str()))) << c.name;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(log.find(c.line), std::string::npos) << log;
    // One newline means one report; a second message for the same failure would break this.
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  }

  // The refused loads leave the system usable. The helper module is named without a folder and is
  // found next to the description.
  ASSERT_TRUE(system.Load("effects/effect.lua"));
  EXPECT_EQ(system.GetFolder(), str("effects/"));
  EXPECT_EQ(Eval(system, "helperLoaded"), 42);
  system.Update(12);
  EXPECT_EQ(system.GetParticleCount(), 1u);
  // The resource map and the assets folder are global, so they are put back for the tests that
  // follow.
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str("assets"));
}

// The demo game's descriptions run without a Lua error, emit, and the burst
// ends itself.
TEST(ParticleDemo, DescriptionsRunAndEmit) {
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str(QM_ASSETS_DIR));
  TFile::BuildResourceMap();
  struct {
    const char* name;
    int steps;
    bool done;
  } cases[] = {{"images/particles/sparks.lua", 100, false}, {"images/particles/glow.lua", 200, true}};
  for (auto& c : cases) {
    TLuaParticleSystem system;
    testing::internal::CaptureStderr();
    ASSERT_TRUE(system.Load(c.name)) << c.name;
    // Keeps the highest count instead of the last one, because the burst of glow.lua may have died
    // away by the end.
    unsigned most = 0;
    for (int i = 0; i < c.steps; ++i) {
      system.Update(12);
      most = std::max(most, system.GetParticleCount());
    }
    const std::string log = testing::internal::GetCapturedStderr();
    // Lua errors would show up on stderr, so an empty log means that each step ran without one.
    EXPECT_EQ(log, "") << c.name;
    EXPECT_GT(most, 10u) << c.name;
    EXPECT_EQ(system.IsDone(), c.done) << c.name;
  }
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str("assets"));
}

// Makes the systems share one Lua state by answering a single setting with 1. The reader is
// installed before the test creates a system, and other keys get their default.
class SharedScript : public ::testing::Test {
 protected:
  void SetUp() override {
    SetSettingReader([](str key, str def) { return key == str("lpsonescript") ? str("1") : def; });
  }
  // The reader is global; taking it away lets later tests run with a state for each system again.
  void TearDown() override { SetSettingReader(nullptr); }
};

TEST_F(SharedScript, SystemsShareOneStateAndKeepTheirOwnUpdate) {
  // The globals other than the emission ones address the system that last
  // prepared the state, so each system loads right after its preparation.
  auto* first = new TLuaParticleSystem;
  first->Load("RequireVelocity(); SetNumParticles(4); function Update(s) CreateParticles(1) end");
  auto* second = new TLuaParticleSystem;
  second->Load("RequireVelocity(); SetNumParticles(4); function Update(s) CreateParticles(2) end");
  EXPECT_EQ(first->GetScript(), second->GetScript());
  // The index tells the systems apart inside the shared state and becomes part of the global name
  // their Update is kept under.
  EXPECT_EQ(second->GetScriptIndex(), first->GetScriptIndex() + 1);
  EXPECT_EQ(first->GetFloatsPerParticle(), 12);
  // Each description's Update is kept under its system's index.
  first->Update(12);
  second->Update(12);
  EXPECT_EQ(first->GetParticleCount(), 1u);
  EXPECT_EQ(second->GetParticleCount(), 2u);
  // The velocity made for the first description survives into the second:
  // the second allocated nothing.
  EXPECT_EQ(second->GetFloatsPerParticle(), 10);
  // Deleting a system must take its own Update out of the shared state and leave the other's
  // alone. The text below asks for the global of the first system, whose index is one lower.
  delete first;
  const str text = str::Printf("return Update%d == nil and 1 or 0", second->GetScriptIndex() - 1);
  second->GetScript()->DoLuaString(text, -1, 1);
  EXPECT_EQ(second->GetScript()->PopNumber(), 1);
  // Two more particles join the two already there and fill the pool of 4.
  second->Update(12);
  EXPECT_EQ(second->GetParticleCount(), 4u);
  delete second;
}

TEST_F(SharedScript, GlobalsOfADestroyedSystemNoLongerReachIt) {
  auto* first = new TLuaParticleSystem;
  auto* second = new TLuaParticleSystem;  // the globals are bound to this one
  second->Load("SetNumParticles(2)");
  delete second;
  // The first system's description calls globals that addressed the second.
  first->Load("SetNumParticles(4); Spawn(1); pScale:Init(2)");
  // The globals were still bound to the deleted system, so SetNumParticles and Spawn did nothing,
  // and the first system has no pool.
  EXPECT_EQ(first->GetParticleCount(), 0u);
  // An update without a pool has to be harmless as well.
  first->Update(12);
  // InitScript binds the globals to this system, after which the same kind of description takes
  // effect.
  first->InitScript();
  first->Load("SetNumParticles(4); CreateParticles(2)");
  EXPECT_EQ(first->GetParticleCount(), 2u);
  delete first;
}

}  // namespace
}  // namespace LS50
