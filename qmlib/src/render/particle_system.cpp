/*
 * Runs particle systems whose behaviour is described in Lua. Load runs a description; instructions
 * gather in a pending list and are moved to the creation or the update program, while Allocate
 * lays out the record and SetNumParticles makes the pool. CreateParticles runs the creation
 * program on new records, Animate runs the update program on live ones and removes those that
 * expire, and Render hands the rest to the renderer. Both programs run through compiled steps
 * where possible and otherwise through the interpreter, on one record view and one value stack per
 * system. The random generator, and in shared mode the Lua script, are common to several systems
 * and go with the last of them.
 */
#include "render/particle_system.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "core/services/platform.h"
#include "core/base/random.h"
#include "core/script/script.h"
#include "core/script/script_code.h"
#include "core/script/script_files.h"
#include "core/services/settings_access.h"
#include "render/particle_collection.h"
#include "render/particle_functions.h"
#include "render/particle_program.h"
#include "render/particle_renderer.h"
#include "render/texture.h"

namespace LS50 {

TRandom* TLuaParticleSystem::sRandom = nullptr;
int TLuaParticleSystem::sLiveSystems = 0;
// The shared script lives as long as sSharedUsers is above zero; the destructor of its last user
// deletes it and clears both system pointers below.
TScript* TLuaParticleSystem::sSharedScript = nullptr;
int TLuaParticleSystem::sSharedUsers = 0;
int TLuaParticleSystem::sNextScriptIndex = 0;
TLuaParticleSystem* TLuaParticleSystem::sBoundSystem = nullptr;
TLuaParticleSystem* TLuaParticleSystem::sEmissionSystem = nullptr;

// A renderer passed in stays the caller's and must outlive the system's use of it; only one made
// here is deleted by the destructor.
TLuaParticleSystem::TLuaParticleSystem(TParticleRenderer* renderer)
    : mRenderer(renderer),
      mCompiledCreation(new TCompiledParticleProgram),
      mCompiledUpdate(new TCompiledParticleProgram) {
  if (!mRenderer) {
    mRenderer = new T2dParticleRenderer;
    mOwnsRenderer = true;
  }
  mParticles = new TParticleCollection;
  mStackValues.data = mStackStorage->data;
  mStackValues.sizes = mStackStorage->sizes;
  mStackValues.capacity = TParticleStackStorage::kValues;
  // The first live system creates and seeds the generator; later ones draw from the same sequence.
  if (!sRandom) {
    sRandom = new TRandom;
    uint32_t words[4];
    TPlatform::GetSeedWords(words);
    sRandom->SeedByArray(words, 4);
  }
  ++sLiveSystems;
  mSharedMode = GetBoolSetting("lpsonescript");
  // The index gives the system its own global name in the shared script, such as Update3.
  if (mSharedMode) mScriptIndex = sNextScriptIndex++;
  InitScript();
}

TLuaParticleSystem::~TLuaParticleSystem() {
  if (--sLiveSystems == 0) {
    delete sRandom;
    sRandom = nullptr;
  }
  if (mUsesSharedScript && sSharedScript) {
    if (--sSharedUsers == 0) {
      delete sSharedScript;
      sSharedScript = nullptr;
      sBoundSystem = sEmissionSystem = nullptr;
    } else {
      // Other systems still use the script, so this one is detached and its Update function set to
      // nil. Without that the global would keep the function, and what it refers to, from being
      // collected.
      UnbindFromSharedState();
      sSharedScript->DoLuaString(str::Printf("Update%d=nil", mScriptIndex));
      sSharedScript->DoLuaString("collectgarbage('collect')");
    }
  } else if (!mUsesSharedScript) {
    delete mScript;
  }
  mScript = nullptr;
  // The collection is emptied before the storage goes, because its records point into that array.
  mParticles->Clear();
  delete[] mStorage;
  delete mParticles;
  if (mOwnsRenderer) delete mRenderer;
}

// Puts the system back to having no programs, members or pool before the Lua side is set up. The
// records are dropped before the array they lie in is deleted.
void TLuaParticleSystem::InitScript() {
  mPending.clear();
  mUpdate.clear();
  mCreation.clear();
  mNamedFunctions.clear();
  mMemberSizes.clear();
  mParticles->Clear();
  delete[] mStorage;
  mStorage = nullptr;
  mRecordFloats = 0;
  mCompiledStale = true;
  InitLua();
}

namespace {

bool IsDescriptionName(const std::string& text) {
  // The length test comes first so that size() - 4 cannot wrap, and it asks for something before
  // the extension: ".lua" alone is no description.
  return text.size() > 4 && text.compare(text.size() - 4, 4, ".lua") == 0 && IsAssetScriptName(text.c_str());
}

}  // namespace

bool TLuaParticleSystem::IsDescriptionFile(const str& name) {
  return IsDescriptionName(std::string(name.c_str(), size_t(name.ByteLength()))) && TFile::Exists(name);
}

// Text without ".lua" in it is run as Lua source; anything else is taken as a file name. A
// refused, missing or uncompilable file returns false before any of its code runs, though the
// emission credit is already reset.
bool TLuaParticleSystem::Load(str name) {
  mCredit = 0;
  const std::string text(name.c_str(), size_t(name.ByteLength()));
  if (text.find(".lua") == std::string::npos) {
    mScript->DoLuaString(name);
  } else {
    // Unsafe input: a path outside the assets is refused, with its line.
    if (!IsDescriptionName(text)) {
      Trace(str::Printf("Particle description %s is refused: descriptions load from the assets only", name.c_str()));
      return false;
    }
    // A missing description gets one line: silently, an effect just vanished.
    if (!TFile::Exists(name)) {
      Trace(str::Printf("Particle description %s is missing", name.c_str()));
      return false;
    }
    const size_t slash = text.rfind('/');
    // The slash is kept: "fx/rain/drop.lua" gives the folder "fx/rain/" and the search path
    // "fx/rain/?;fx/?". A name without a slash gives an empty folder.
    mFolder = slash != std::string::npos ? str(text.c_str(), int(slash + 1)) : str();
    // The description's modules come from its own folder, then from "fx/".
    const str path = mFolder + "?;fx/?";
    str error;
    mCode = TScriptCode::Compile(name, path, &error);
    if (!mCode) {
      // The compiler's error would be lost without this line.
      Trace(str::Printf("Particle description %s does not compile: %s", name.c_str(), error.c_str()));
      return false;
    }
    // The script gets the same search path the description was compiled with.
    mScript->SetPackagePath(path);
    RunCode(name);
  }
  // In a shared script the next description would replace the global Update, so this one is kept
  // under the system's own name, which Update calls.
  if (mUsesSharedScript) mScript->DoLuaString(str::Printf("Update%d=Update", mScriptIndex));
  mDone = false;
  return true;
}

// Lua gets seconds and the programs get milliseconds: 16 is passed on as 0.016 and as 16. The
// script runs first, so particles it emits are already animated in the same call.
void TLuaParticleSystem::Update(int milliseconds) {
  const float seconds = float(milliseconds) / 1000.0f;
  if (!mUsesSharedScript) {
    mScript->CallGlobal("Update", seconds);
  } else {
    // The script serves several systems, so this one is bound before its function runs.
    BindEmission();
    char name[32];
    std::snprintf(name, sizeof(name), "Update%d", mScriptIndex);
    mScript->CallGlobal(name, seconds);
  }
  Animate(milliseconds);
}

void TLuaParticleSystem::Render(const TVec3& origin) {
  if (mParticles->GetCount() > 0)
    mRenderer->Render(origin, mAlphaFactor, &mParticles->GetLive(), mParticles->GetCapacity());
}

unsigned int TLuaParticleSystem::GetParticleCount() const { return unsigned(mParticles->GetCount()); }

// Handles are negative so that they differ from member offsets, which start at 0. The first
// function gets -1, and GetNamedFunction(1) finds it.
int TLuaParticleSystem::AddFunction(str name, TParticleFunction* function) {
  // No handle for a null function: every program reading it would crash.
  if (!function) return 0;
  mNamedFunctions.push_back(function);
  const int n = int(mNamedFunctions.size());
  function->SetName(name);
  PushMemberGlobal(name, MakeParticleMember(-n, function->ResultSize(0, nullptr)));
  return -n;
}

TParticleFunction* TLuaParticleSystem::GetNamedFunction(int n) const {
  return n >= 1 && n <= int(mNamedFunctions.size()) ? mNamedFunctions[size_t(n - 1)] : nullptr;
}

void TLuaParticleSystem::SetRendererOption(str name, float a, float b, float c, float d) {
  const float values[4] = {a, b, c, d};
  mRenderer->SetOption(name, values);
}

// Fixes the record length for the pool, so the members should be allocated before this call. The
// product is taken in 64 bits so that it cannot overflow before the test; with 10 floats per
// particle the largest pool is 6710886.
void TLuaParticleSystem::SetNumParticles(int n) {
  // A description must not take the memory down with it: negative counts
  // and pools beyond 256 MiB of records make an empty pool.
  constexpr int64_t kMaxPoolFloats = int64_t(1) << 26;
  if (n < 0 || int64_t(n) * mFloatsPerParticle > kMaxPoolFloats) {
    Trace(str::Printf("SetNumParticles: no pool of %d particles of %d floats", n, int(mFloatsPerParticle)));
    n = 0;
  }
  delete[] mStorage;
  mRecordFloats = mFloatsPerParticle;
  // The programs are compiled for a given record length, so a new one makes them stale.
  mCompiledStale = true;
  // The extra float keeps the array from being empty when n is 0, and the parentheses set all
  // floats to zero.
  mStorage = new float[size_t(n) * size_t(mRecordFloats) + 1]();
  mParticles->Init(n, mRecordFloats, mStorage);
}

void TLuaParticleSystem::SetTexture(str name) {
  TAssetManager* assets = TAssetManager::GetInstance();
  if (!assets) return;
  const str candidates[2] = {name, mFolder + name};
  TAssetPtr found;
  // Passes 0 and 1 look for an asset already known, first by the plain name and then in the
  // description's folder; passes 2 and 3 load it in the same order. A failed asset does not end
  // the search.
  for (int pass = 0; pass < 4 && !found; ++pass) {
    const str& candidate = candidates[pass % 2];
    TAssetPtr asset = pass < 2 ? assets->FindAsset(candidate) : assets->LoadAsset(candidate, false, true);
    if (!asset || asset->GetLoadState() == TAsset::kFailed) continue;
    if (asset->GetLoadState() == TAsset::kNotLoaded) asset->ForceLoad();
    found = asset;
  }
  // When nothing is found, or the asset is no texture, the renderer keeps the texture it had.
  if (TTexturePtr texture = AssetCast<TTexture>(found)) mRenderer->SetTexture(texture);
}

// Returns the offset where the member starts and moves the end past it: with 10 floats in use,
// Allocate(3) gives offset 10 and the next member starts at 13. Sizes and offsets are held in 8
// bits, so the members of a particle must stay within 255 floats together.
ParticleMember TLuaParticleSystem::Allocate(int n) {
  const uint8_t size = uint8_t(n);
  const ParticleMember member = MakeParticleMember(mFloatsPerParticle, size);
  mFloatsPerParticle = uint8_t(mFloatsPerParticle + size);
  mMemberSizes.push_back(size);
  return member;
}

// Appends the pending instructions behind those already there, so several streams run in the order
// they were added. Emptying the list keeps them out of the next stream.
void TLuaParticleSystem::AccumulateInitStream() {
  mCreation.insert(mCreation.end(), mPending.begin(), mPending.end());
  mPending.clear();
  mCompiledStale = true;
}

void TLuaParticleSystem::AccumulateAnimStream() {
  mUpdate.insert(mUpdate.end(), mPending.begin(), mPending.end());
  mPending.clear();
  mCompiledStale = true;
}

// An unknown name is reported through the script and gives a null pointer, for which AddPending
// adds nothing and returns size 0.
boost::shared_ptr<TParticleFunction> TLuaParticleSystem::CreateFunction(str command) {
  for (const TParticleCommand& entry : ParticleCommands())
    if (command == entry.name) return boost::shared_ptr<TParticleFunction>(entry.create());
  mScript->DoLuaString(str::Printf("_ALERT('Type not found: %s');", command.c_str()));
  return boost::shared_ptr<TParticleFunction>();
}

uint8_t TLuaParticleSystem::AddPending(const boost::shared_ptr<TParticleFunction>& function, uint8_t argCount,
                                       const std::vector<uint8_t>& argSizes) {
  if (!function) return 0;
  PInstruction instruction;
  instruction.function = function;
  instruction.argCount = argCount;
  instruction.argSizes = argSizes;
  // ResultSize is told of argCount sizes, so a shorter list is filled up with zeros before its
  // data is passed.
  instruction.argSizes.resize(argCount, 0);
  const uint8_t size = function->ResultSize(argCount, instruction.argSizes.data());
  mPending.push_back(std::move(instruction));
  return size;
}

// Emission keeps a fractional credit between calls. With n = 0.4 the first call makes a particle
// and leaves -0.6, the second reaches -0.2 and makes none, and the third reaches 0.2 and makes
// another.
void TLuaParticleSystem::CreateParticles(float n) {
  if (mParticles->GetCapacity() == 0) return;
  // A NaN count would stop emission for good.
  if (n != n) return;
  mCredit += n;
  if (mCredit <= 0) return;
  PrepareRecord();
  const float* defaults = mRenderer->GetDefaults();
  // A record shorter than the renderer's defaults is not written past.
  const int defaultCount = std::min(mRenderer->GetDefaultCount(), mRecordFloats);
  const TCompiledParticleProgram* compiled = Compiled(false);
  while (mCredit > 0) {
    mCredit -= 1;
    float* record = mParticles->Allocate();
    if (!record) {
      // When the pool is full the remaining credit is dropped; otherwise it would pile up and
      // burst out once records are free again.
      mCredit = 0;
      break;
    }
    // A record may hold the values of an earlier particle, so it is cleared before the renderer's
    // defaults go in front.
    std::fill(record, record + mRecordFloats, 0.0f);
    std::copy(defaults, defaults + defaultCount, record);
    Run(mCreation, compiled, record, 0);
    mParticles->AddLive(record);
  }
}

// Sets up what is the same for every record, so a run only has to change the data pointer. It is
// repeated before each batch because mMemberSizes may have moved its data when members were added.
void TLuaParticleSystem::PrepareRecord() {
  const int members = int(std::min<size_t>(mMemberSizes.size(), 255));
  mRecord.values.sizes = mMemberSizes.data();
  mRecord.values.offsets[0] = 0;
  mRecord.values.Reserve(0, mMemberSizes.data(), members);
  mRecord.values.capacity = members;
  // Members allocated after the pool was sized lie outside its records.
  mRecord.floatCount = mRecordFloats;
}

bool TLuaParticleSystem::RunProgram(const TProgram& program, float* record, uint32_t elapsed) {
  // The stack storage is the system's own: a run allocates and clears nothing.
  TParticleValueStack stack(this, &mStackValues);
  mRecord.values.data = record;
  // Every run starts with the record alive; it expires when an instruction clears this flag.
  mRecord.alive = true;
  mRecord.elapsed = elapsed;
  return RunInstructions(program, 0, mRecord, stack);
}

// Interprets the program from instruction first on, so a compiled run can hand over midway with
// its stack. Each function finds its arguments at stack.base, and the base it leaves behind
// becomes the new top.
bool TLuaParticleSystem::RunInstructions(const TProgram& program, size_t first, TParticleRecord& record,
                                         TParticleValueStack& stack) {
  // Iterators: the calls below are virtual, so a size read would be
  // repeated every instruction.
  for (auto it = program.begin() + std::ptrdiff_t(first), end = program.end(); it != end; ++it) {
    const PInstruction& instruction = *it;
    // Too few values for the arguments (a parameter compiled to nothing):
    // mends a wrong result, the function would take an earlier
    // instruction's values as its arguments, so the program stops here.
    if (instruction.argCount > stack.top) break;
    // With three values on the stack and two arguments, base is 1 and the function works on values
    // 1 and 2.
    stack.base = uint8_t(stack.top - instruction.argCount);
    stack.argCount = instruction.argCount;
    // A false result ends the program but does not expire the record by itself; the return value
    // depends on record.alive alone.
    if (!instruction.function->Evaluate(record, stack)) break;
    stack.top = stack.base;
  }
  return record.alive;
}

// Compiles both programs on first use after a change, so a description that adds many streams
// costs one compilation. Null tells the caller to use the interpreter.
const TCompiledParticleProgram* TLuaParticleSystem::Compiled(bool update) {
  if (!mUseCompiled) return nullptr;
  if (mCompiledStale) {
    mCompiledCreation->Compile(mCreation, mRecordFloats);
    mCompiledUpdate->Compile(mUpdate, mRecordFloats);
    mCompiledStale = false;
  }
  const TCompiledParticleProgram* compiled = update ? mCompiledUpdate.get() : mCompiledCreation.get();
  return compiled->IsCompiled() ? compiled : nullptr;
}

// RunProgram sets data, alive and elapsed itself; the compiled path needs only the data pointer
// set here and takes elapsed as an argument.
bool TLuaParticleSystem::Run(const TProgram& program, const TCompiledParticleProgram* compiled, float* record,
                             uint32_t elapsed) {
  if (!compiled) return RunProgram(program, record, elapsed);
  mRecord.values.data = record;
  return compiled->Run(this, mRecord, mStackValues, elapsed);
}

namespace {
// Runs the update on every live record and frees the records it expired.
template <class TUpdate>
void UpdateLive(TParticleCollection& particles, TUpdate update) {
  TParticleCollection::TRecordList& live = particles.GetLive();
  TParticleCollection::TRecordList::iterator it = live.Begin();
  const TParticleCollection::TRecordList::iterator end = live.End();
  while (it != end) {
    // The program does not touch the list, so the step past the record can
    // wait until it is known whether the record goes.
    if (update(*it)) {
      ++it;
    } else {
      // The iterator moves on before the removal, since it could not be advanced from an element
      // that is no longer in the list.
      TParticleCollection::TRecordList::iterator expired = it;
      ++it;
      particles.Remove(expired);
    }
  }
}
}  // namespace

// The time is converted to unsigned, so it must not be negative: -1 would become 4294967295.
void TLuaParticleSystem::Animate(int milliseconds) {
  if (mParticles->GetCount() == 0) return;
  // Both paths below read the member sizes and offsets set here, so this must come before the
  // loop.
  PrepareRecord();
  const uint32_t elapsed = uint32_t(milliseconds);
  // The choice of path is made once, outside the loop over the records.
  if (const TCompiledParticleProgram* compiled = Compiled(true)) {
    UpdateLive(*mParticles, [&](float* record) {
      mRecord.values.data = record;
      return compiled->Run(this, mRecord, mStackValues, elapsed);
    });
  } else {
    UpdateLive(*mParticles, [&](float* record) { return RunProgram(mUpdate, record, elapsed); });
  }
}

}  // namespace LS50
