#pragma once
// A particle system described in Lua: the description (a file in the
// particle language) declares the members of a particle, the programs that
// run when a particle is born and at every update, the texture, the blend
// mode, the pool size and an Update function deciding how many particles to
// emit. The system compiles what the description builds into instructions
// of a small stack machine, runs them over the records of its pool and
// forwards drawing to its renderer.
//
// Main thread only. The process-wide counters, the shared random generator
// and (with the setting "lpsonescript") the shared Lua state take no lock.
// The Lua side lives in particle_system_lua.cpp; this header stays free of it.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/particle_function.h"

namespace LS50 {

class TCompiledParticleProgram;
class TParticleCollection;
class TParticleRenderer;
class TRandom;
class TScript;
class TScriptCode;

class TLuaParticleSystem {
 public:
  // One instruction: its function, its argument count and the argument
  // sizes the compiler saw (used only while compiling).
  struct PInstruction {
    boost::shared_ptr<TParticleFunction> function;
    uint8_t argCount = 0;
    std::vector<uint8_t> argSizes;
  };
  typedef std::vector<PInstruction> TProgram;

  // Null makes the system create and own a T2dParticleRenderer; a given
  // renderer stays the caller's and must outlive the system.
  explicit TLuaParticleSystem(TParticleRenderer* renderer = nullptr);
  virtual ~TLuaParticleSystem();
  TLuaParticleSystem(const TLuaParticleSystem&) = delete;
  TLuaParticleSystem& operator=(const TLuaParticleSystem&) = delete;

  // Runs a description file of the assets (a name with ".lua"), or the name
  // itself as Lua text. False, with one log line, when the name is not one of
  // the assets, the file is missing or it does not compile.
  virtual bool Load(str name);
  // A name that selects a description file of the assets: the only kind
  // of name to take from data (a saved game, a player's file), never text.
  static bool IsDescriptionFile(const str& name);
  // One simulation step: the description's Update, then the programs.
  virtual void Update(int milliseconds);
  void Render(const TVec3& origin);
  bool IsDone() const { return mDone; }
  // Registers a function that descriptions read like a member under name;
  // the caller keeps it alive while the system uses it. Returns -n for the
  // n-th named function.
  int AddFunction(str name, TParticleFunction* function);
  // Prepares the Lua state again (forgets programs, members, named
  // functions and the pool).
  void InitScript();
  unsigned int GetParticleCount() const;

  // The operations behind the description's globals.
  void SetRendererOption(str name, float a, float b, float c, float d);
  void SetNumParticles(int n);
  void SetTexture(str name);
  void CreateParticles(float n);
  ParticleMember Allocate(int n);
  void AccumulateInitStream();
  void AccumulateAnimStream();
  void Done() { mDone = true; }

  // The compiler's side: a new function for a command name (null, with an
  // alert in the Lua state, for an unknown one) and the instruction list it
  // appends to.
  boost::shared_ptr<TParticleFunction> CreateFunction(str command);
  // Appends an instruction to the pending ones; returns its result size.
  uint8_t AddPending(const boost::shared_ptr<TParticleFunction>& function, uint8_t argCount,
                     const std::vector<uint8_t>& argSizes);
  // The n-th named function (1-based), or null.
  TParticleFunction* GetNamedFunction(int n) const;

  // Runs a program on one record through the interpreter; false when it
  // expired the particle.
  bool RunProgram(const TProgram& program, float* record, uint32_t elapsed);
  // The interpreter from instruction first on, with the stack as it is.
  static bool RunInstructions(const TProgram& program, size_t first, TParticleRecord& record,
                              TParticleValueStack& stack);
  // Off: the pool runs through the interpreter alone, for comparisons with
  // the compiled programs.
  void SetCompiledPrograms(bool on) { mUseCompiled = on; }
  // Runs the update program over the live particles and frees the expired.
  void Animate(int milliseconds);

  const TProgram& GetCreationProgram() const { return mCreation; }
  const TProgram& GetUpdateProgram() const { return mUpdate; }
  const TProgram& GetPendingProgram() const { return mPending; }
  int GetFloatsPerParticle() const { return mFloatsPerParticle; }
  const std::vector<uint8_t>& GetMemberSizes() const { return mMemberSizes; }
  float GetEmissionCredit() const { return mCredit; }
  TParticleCollection* GetParticles() const { return mParticles; }
  TParticleRenderer* GetRenderer() const { return mRenderer; }
  TScript* GetScript() const { return mScript; }
  const str& GetFolder() const { return mFolder; }
  int GetScriptIndex() const { return mScriptIndex; }

  // The generator every system and particle function draws from; null when
  // no system lives.
  static TRandom* GetSharedRandom() { return sRandom; }

 private:
  friend struct TParticleSystemLua;

  // The Lua half of InitScript (particle_system_lua.cpp): state, globals,
  // language chunk, renderer members.
  void InitLua();
  // Binds "CreateParticles" and "Done" to this system in the shared state.
  void BindEmission();
  // In a shared state that outlives this system: the globals still bound
  // to it become functions that do nothing (else a later description's
  // call would reach the deleted system).
  void UnbindFromSharedState();
  // Prepares the record view for runs over the pool.
  void PrepareRecord();
  // The compiled form of mCreation or mUpdate, null when it has none (or
  // compiled programs are off). Compiles again after any change.
  const TCompiledParticleProgram* Compiled(bool update);
  // Runs the creation or update program on one record.
  bool Run(const TProgram& program, const TCompiledParticleProgram* compiled, float* record, uint32_t elapsed);
  // Runs the compiled description in the state (its errors are reported).
  void RunCode(const str& name);
  // Stores a member handle in a Lua global.
  void PushMemberGlobal(const str& name, ParticleMember member);
  unsigned int GetParticleCountForScript() { return GetParticleCount(); }

  bool mOwnsRenderer = false;
  TParticleRenderer* mRenderer;
  TParticleCollection* mParticles;
  TScript* mScript = nullptr;
  bool mSharedMode = false;  // the setting "lpsonescript"
  bool mUsesSharedScript = false;
  int32_t mScriptIndex = 0;
  boost::shared_ptr<TScriptCode> mCode;
  str mFolder;
  float* mStorage = nullptr;
  uint8_t mFloatsPerParticle = 0;
  int mRecordFloats = 0;  // floats per record of the pool
  std::vector<uint8_t> mMemberSizes;
  std::vector<TParticleFunction*> mNamedFunctions;
  TProgram mCreation, mUpdate, mPending;
  float mAlphaFactor = 1.0f;
  bool mDone = false;
  float mCredit = 0.0f;
  TParticleRecord mRecord;
  std::unique_ptr<TParticleStackStorage> mStackStorage{new TParticleStackStorage};
  TParticleValues mStackValues;
  std::unique_ptr<TCompiledParticleProgram> mCompiledCreation, mCompiledUpdate;
  bool mCompiledStale = true;
  bool mUseCompiled = true;

  static TRandom* sRandom;
  static int sLiveSystems;
  static TScript* sSharedScript;
  static int sSharedUsers;
  static int sNextScriptIndex;
  // The systems the shared state's globals call (null: none).
  static TLuaParticleSystem* sBoundSystem;
  static TLuaParticleSystem* sEmissionSystem;
};

}  // namespace LS50
