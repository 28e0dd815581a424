// Compiled particle programs against the interpreter: the same description
// run both ways from the same random seed leaves bit-identical records after
// every update, including where a run stops early or leaves the layout the
// compiler foresaw.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/base/random.h"
#include "core/files/file.h"
#include "core/script/script.h"
#include "render/particle_collection.h"
#include "render/particle_program.h"
#include "render/particle_system.h"

namespace LS50 {
namespace {

// A named function as the game registers them: a constant two-float value.
class TPlace : public TParticleFunction {
 public:
  TPlace(float x, float y) : mValue{x, y} {}
  uint8_t ResultSize(uint8_t, const uint8_t*) override { return 2; }
  bool Evaluate(TParticleRecord&, TParticleValueStack& stack) override { return stack.Push(mValue, 2); }

 private:
  float mValue[2];
};

struct TRun {
  std::vector<std::vector<float>> frames;  // the live records after each update
  bool updateCompiles = false;
};

TRun Run(const char* description, bool compiled, int updates) {
  TPlace place(320, 240), up(0.5f, 0);
  TLuaParticleSystem system;
  system.AddFunction("dLocus", &place);
  system.AddFunction("dUp", &up);
  system.SetCompiledPrograms(compiled);
  const uint32_t seed[4] = {7, 11, 13, 17};
  TLuaParticleSystem::GetSharedRandom()->SeedByArray(seed, 4);
  TRun run;
  if (!system.Load(description)) return run;
  const int stride = system.GetParticles()->GetStride() / 4;
  TCompiledParticleProgram program;
  run.updateCompiles = program.Compile(system.GetUpdateProgram(), stride);
  // Uneven steps: the time scale sees more than one elapsed time.
  const int steps[] = {12, 16, 33, 7};
  for (int i = 0; i < updates; ++i) {
    // The demo's switched emitters: on, and bursts again now and then.
    if (i % 40 == 0) system.GetScript()->DoLuaString("gActive = 1");
    system.Update(steps[i % 4]);
    std::vector<float> frame;
    TParticleCollection::TRecordList& live = system.GetParticles()->GetLive();
    for (auto it = live.Begin(), end = live.End(); it != end; ++it) frame.insert(frame.end(), *it, *it + stride);
    run.frames.push_back(std::move(frame));
  }
  return run;
}

// Bit for bit, NaNs and signed zeros included.
void ExpectSameRuns(const char* description, int updates, bool compiles) {
  const TRun interpreted = Run(description, false, updates);
  const TRun compiled = Run(description, true, updates);
  EXPECT_EQ(compiled.updateCompiles, compiles) << description;
  ASSERT_EQ(compiled.frames.size(), interpreted.frames.size()) << description;
  size_t particles = 0;
  for (size_t i = 0; i < compiled.frames.size(); ++i) {
    const std::vector<float>& a = compiled.frames[i];
    const std::vector<float>& b = interpreted.frames[i];
    particles = std::max(particles, a.size());
    ASSERT_EQ(a.size(), b.size()) << description << " update " << i;
    // An update may leave no particle alive (and empty vectors no storage).
    ASSERT_TRUE(a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0)
        << description << " update " << i;
  }
  EXPECT_GT(particles, 0u) << description;
}

TEST(ParticleProgram, DemoDescriptionsMatchTheInterpreter) {
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str(QM_ASSETS_DIR));
  TFile::BuildResourceMap();
  const char* const files[] = {
      "bg51_darkfield", "darkness",     "darkness2",       "darkness_fx",    "dusty",
      "fx_sparks",      "glow",         "hint_spark_trace", "lantern_sparks", "laser",
      "pincers_shine",  "shine_big",    "shine_big_end",   "sign_destroyer", "sparks",
      "tutorial_shine"};
  testing::internal::CaptureStderr();
  for (const char* name : files) {
    const std::string path = std::string("images/particles/") + name + ".lua";
    ExpectSameRuns(path.c_str(), 250, true);
  }
  testing::internal::GetCapturedStderr();
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str("assets"));
}

// Descriptions with the language's corners: operators on mismatched sizes,
// results whose size the compiler cannot foresee, runs that stop half way
// and programs left to the interpreter.
// The hint spark's trail takes its fade from its sprite's up direction:
// upright (0, -1) keeps the motes whole, (f, 0) scales their alpha by f.
TEST(ParticleProgram, HintTrailMotesTakeTheFadeOfTheirUpDirection) {
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str(QM_ASSETS_DIR));
  TFile::BuildResourceMap();
  struct Case { float x, y, fade; } cases[] = {{0, -1, 1}, {0.25f, 0, 0.25f}, {0, 0, 0}};
  for (const Case& c : cases) {
    TPlace place(320, 240), up(c.x, c.y);
    TLuaParticleSystem system;
    system.AddFunction("dLocus", &place);
    system.AddFunction("dUp", &up);
    ASSERT_TRUE(system.Load("images/particles/hint_spark_trace.lua"));
    system.GetScript()->DoLuaString("gActive = false");
    system.CreateParticles(3);
    system.Update(12);
    TParticleCollection::TRecordList& live = system.GetParticles()->GetLive();
    int count = 0;
    for (auto it = live.Begin(), end = live.End(); it != end; ++it, ++count) {
      const float alpha = (*it)[8];  // pColor's fourth float
      EXPECT_LE(alpha, c.fade) << c.x;
      EXPECT_GE(alpha, 0.9f * c.fade) << c.x;
    }
    EXPECT_EQ(count, 3) << c.x;
  }
  TFile::ClearResourceMap();
  TFile::SetAssetsFolder(str("assets"));
}

TEST(ParticleProgram, CornersMatchTheInterpreter) {
  const std::string emit = "SetNumParticles(300)\nfunction Update() CreateParticles(5) end\n";
  const struct {
    const char* what;
    std::string text;
    bool compiles;
  } cases[] = {
      {"the benchmark's burst",
       "RequireVelocity() pAge = Allocate(1)\n"
       "pPosition:Init(Vec2(128, 128) + f2dRadius(fRange(0, 50)))\n"
       "pVelocity:Init(f2dRadius(fRange(20, 80))) pColor:Init(Color(1, 0.8, 0.3, 1)) pScale:Init(fRange(1, 3))\n"
       "SetUpGravity(60) pPosition:Anim(pPosition + fTimeScale(pVelocity)) pAge:Anim(pAge + fAge())\n"
       "pColor:Anim(fAlpha(pColor, fFade(pAge, 1, 1000000, 0)))\n",
       true},
      {"arithmetic, comparisons and expiry",
       "pAge = Allocate(1) pScale:Init(fRange(-2, 2)) pUp:Init(Vec2(fRange(-1, 1), 0))\n"
       "pPosition:Anim(pPosition - Vec2(1, 2) * 0.5 / fRange(0, 3) + -pUp)\n"
       "pAge:Anim(pAge + fAge()) pFrame:Anim(fLess(pScale, 0) + fLessEqual(pAge, 100) + (pAge < pScale))\n"
       "pScale:Anim(fDistance(pPosition, Vec2(3, 4)) / 100 + (pPosition * 2)[2])\n"
       "pUp:Anim(f2dRotation(pScale)) pColor:Anim(fHsl(Color(fOpenCycle(0, 1, 7), 0.5, fClosedCycle(0, 1, 5), 1)))\n"
       "Anim(fExpire(fGreater(pAge, 400)))\n",
       true},
      {"mismatched sizes read past their operand",
       "pPosition:Init(Vec2(fRange(0, 9), 2)) pPosition:Anim(pPosition + Value(1))\n"
       "pColor:Anim(Color(1, 2, 3, 4) - Vec3(1, 1, 1)) pScale:Anim(-(pScale + 1))\n",
       true},
      {"a sum that reads what an earlier statement left on the stack",
       "pNone = Allocate(0) pScale:Anim(Value(7)) pFrame:Anim(pScale + pNone)\n", true},
      {"results of an unforeseen size",
       "pPosition:Anim(fPick(Vec2(1, 2), Color(3, 4, 5, 6), Value(7)))\n"
       "pScale:Anim(pScale + fAge()) pColor:Anim(fSelect(fRange(0, 3), Value(1), Color(1, 1, 1, 1), Vec2(5, 5)))\n"
       "pUp:Anim(fFade(fAge() * fRange(0, 200), Vec2(1, 2), 500, Value(3), 700, Color(4, 4, 4, 4)))\n",
       true},
      {"fades of every length and at their ends",
       "pAge = Allocate(1) pAge:Anim(pAge + fAge() * fRange(0, 3))\n"
       "pScale:Anim(fFade(pAge - 50, 1, 100, 2, 0, 3, 200, 4))\n"
       "pUp:Anim(fFade(pAge, Vec2(1, 2), 300, Vec2(5, 6))) pFrame:Anim(fFade(pAge, 9))\n"
       "pColor:Anim(fAlpha(Color(1, 1, 1, 1), fFade(pAge, 1, 150)))\n",
       true},
      {"writes that stop the program by value",
       "Anim(CreateValue('assign', {pScale + 1, fRange(-3, 3), 1})) pFrame:Anim(pFrame + 1)\n", true},
      {"a member beyond the pool's records",
       "pLate = Allocate(2) pScale:Anim(pScale + 1) pLate:Anim(Vec2(1, 2)) pFrame:Anim(pFrame + 1)\n", true},
      {"more values than the stack holds",
       "local t = {} for i = 1, 300 do t[i] = Value(i) end\n"
       "pScale:Anim(pScale + 1) Anim(fVec(unpack(t))) pFrame:Anim(pFrame + 1)\n",
       true},
      {"more floats than the stack holds",
       "pBig = Allocate(200) pBig:Init(fVec(fRange(0, 1), 2))\n"
       "pScale:Anim(pScale + 1) Anim(fVec(pBig, pBig, pBig, pBig, pBig, pBig)) pFrame:Anim(pFrame + 1)\n",
       true},
      {"named functions stay with the interpreter",
       "pPosition:Anim(dLocus + pPosition * 0.5) pScale:Anim(pScale + fAge())\n", false},
      {"indexed members stay with the interpreter", "pScale:Anim(pColor[2] + pPosition[1])\n", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A member beyond the pool is allocated after it.
    const std::string text = std::string(c.text).find("pLate") != std::string::npos ? emit + c.text : c.text + emit;
    ExpectSameRuns(text.c_str(), 120, c.compiles);
  }
}

}  // namespace
}  // namespace LS50
