// The Lua side of the particle systems: the state, the globals that
// descriptions call, the compiler of their expression trees and the
// particle language chunk ("particles.lua", compiled into the program).
#include <cstring>
#include <vector>

#include <lua.hpp>

#include "core/script/lua_bind.h"
#include "core/base/random.h"
#include "core/script/script.h"
#include "core/script/script_code.h"
#include "render/particle_functions.h"
#include "render/particle_renderer.h"
#include "render/particle_system.h"

namespace LS50 {

// Declared outside the unnamed namespace below, where the names would get internal linkage and no
// longer refer to the definition in another source file. The length travels along because
// luaL_loadbuffer takes a size rather than looking for a terminating zero.
extern const char kParticlesLua[];
extern const unsigned kParticlesLuaLength;

namespace {

// With no shared generator, the lower bound is returned, so a script still gets a value from its
// own range.
int RandomRange(int a, int b) {
  TRandom* random = TLuaParticleSystem::GetSharedRandom();
  return random ? random->RandRange(a, b) : a;
}

// Scales a 32-bit draw by 2^32: 2147483648 gives 0.5. Narrowing to float rounds the very largest
// draws up, 4294967295 to exactly 1.0, so scripts must accept both ends of 0 to 1.
double RandomFloat() {
  TRandom* random = TLuaParticleSystem::GetSharedRandom();
  return random ? double(float(double(random->GetUInt()) / 4294967296.0)) : 0.0;
}

// Loads and runs a chunk; its failures are dropped without a report.
void RunQuietly(lua_State* L, const char* text, size_t length, const char* name) {
  const int top = lua_gettop(L);
  if (luaL_loadbuffer(L, text, length, name) == 0) lua_pcall(L, 0, 0, 0);
  // Drops an error message left by either step, so the caller's stack is unchanged on success and
  // on failure.
  lua_settop(L, top);
}

// Leaves a handle on the stack as a full userdata holding a copy of the member. Lua's collector
// owns the block; Compile later tells a member from a number or an expression table by this
// userdata type.
void PushMember(lua_State* L, ParticleMember member) {
  void* block = lua_newuserdata(L, sizeof(ParticleMember));
  std::memcpy(block, &member, sizeof(member));
  lua_getglobal(L, "ParticleMemberMT");
  lua_setmetatable(L, -2);
}

}  // namespace

// The natives that read their own arguments, bound to one system.
struct TParticleSystemLua {
  // The system pointer travels as the closure's first upvalue, put there by Bind. It keeps nothing
  // alive, so the closure must not be called once the system is gone.
  static TLuaParticleSystem* Self(lua_State* L) {
    return static_cast<TLuaParticleSystem*>(lua_touserdata(L, lua_upvalueindex(1)));
  }

  static void Bind(lua_State* L, const char* name, TLuaParticleSystem* system, lua_CFunction function) {
    lua_pushlightuserdata(L, system);
    lua_pushcclosure(L, function, 1);
    lua_setglobal(L, name);
  }

  static int Allocate(lua_State* L) {
    // The mask keeps the requested count within 0 to 255 before it reaches the system.
    PushMember(L, Self(L)->Allocate(int(LPCD::ToWord(lua_tonumber(L, 1)) & 0xffu)));
    return 1;
  }

  static int GetParticleMemberParts(lua_State* L) {
    // An argument that is no userdata, or one too small for a handle, leaves the member at 0; the
    // script then gets the offset and size of that zero handle instead of an error.
    ParticleMember member = 0;
    if (lua_type(L, 1) == LUA_TUSERDATA && lua_objlen(L, 1) >= sizeof(member))
      std::memcpy(&member, lua_touserdata(L, 1), sizeof(member));
    lua_pushnumber(L, ParticleMemberOffset(member));
    lua_pushnumber(L, ParticleMemberSize(member));
    return 2;
  }

  // Compiles the value at index 1; a Lua error of a nested compilation is
  // left on top of the stack with *failed set.
  static int Compile(TLuaParticleSystem* system, lua_State* L, bool* failed) {
    switch (lua_type(L, 1)) {
      case LUA_TNUMBER: {
        const float value = float(lua_tonumber(L, 1));
        return PushSize(L, system->AddPending(boost::shared_ptr<TParticleFunction>(NewPushFunction(&value, 1)), 0, {}));
      }
      case LUA_TUSERDATA: {
        ParticleMember member = 0;
        if (lua_objlen(L, 1) >= sizeof(member)) std::memcpy(&member, lua_touserdata(L, 1), sizeof(member));
        return PushSize(L, system->AddPending(boost::shared_ptr<TParticleFunction>(new FGetParticleParam(member)), 0, {}));
      }
      case LUA_TTABLE:
        return CompileTable(system, L, failed);
      default:
        // Nil, strings and other types add no instruction and report a size of 0.
        lua_pushnumber(L, 0);
        return 1;
    }
  }

  static int PushSize(lua_State* L, uint8_t size) {
    lua_pushnumber(L, size);
    return 1;
  }

  // Handles three shapes. {1, 2, 3} becomes one push of three floats; a table with a cmd becomes
  // that command applied to its params; a table without one that mixes in members or expressions
  // becomes fVec over its own elements.
  static int CompileTable(TLuaParticleSystem* system, lua_State* L, bool* failed) {
    const int n = int(lua_objlen(L, 1));
    bool allNumbers = true;
    for (int i = 1; i <= n && allNumbers; ++i) {
      lua_rawgeti(L, 1, i);
      allNumbers = lua_type(L, -1) == LUA_TNUMBER;
      lua_pop(L, 1);
    }
    lua_getfield(L, 1, "cmd");
    if (lua_isnil(L, -1) && allNumbers) {
      lua_pop(L, 1);
      // An empty table also counts as all numbers and ends here. No instruction is added and no
      // value returned, so the script sees nil rather than a size.
      if (n < 1 || n > 4) return 0;
      float values[4];
      for (int i = 0; i < n; ++i) {
        lua_rawgeti(L, 1, i + 1);
        values[i] = float(lua_tonumber(L, -1));
        lua_pop(L, 1);
      }
      return PushSize(L, system->AddPending(boost::shared_ptr<TParticleFunction>(NewPushFunction(values, n)), 0, {}));
    }
    str command;
    const int type = lua_type(L, -1);
    if (type == LUA_TSTRING || type == LUA_TNUMBER) command = LPCD::Get(LPCD::TypeWrapper<str>(), L, -1);
    lua_pop(L, 1);
    if (command.ByteLength() == 0) {
      command = "fVec";
      // The table itself serves as the argument list, pushed again so that both branches leave the
      // arguments on top.
      lua_pushvalue(L, 1);
    } else {
      lua_getfield(L, 1, "params");
    }
    const int params = lua_gettop(L);
    const uint8_t argCount = uint8_t(lua_istable(L, params) ? lua_objlen(L, params) : 0);
    lua_getglobal(L, "CompileParameters");
    lua_pushvalue(L, params);
    // Arguments are compiled before their function is appended, as a stack machine needs its
    // operands first: a command over 1 and {2, 3} becomes push 1, push 2 3, then the command with
    // two arguments. The call is protected because a Lua error must not jump past the destructors
    // of live objects such as command.
    if (lua_pcall(L, 1, 1, 0) != 0) {
      *failed = true;
      return 0;
    }
    // Sizes start at 0 and stay so when the helper returns no table.
    std::vector<uint8_t> sizes(argCount, 0);
    if (lua_istable(L, -1)) {
      for (int i = 0; i < argCount; ++i) {
        lua_rawgeti(L, -1, i + 1);
        sizes[size_t(i)] = uint8_t(LPCD::ToWord(lua_tonumber(L, -1)));
        lua_pop(L, 1);
      }
    }
    lua_pop(L, 1);
    boost::shared_ptr<TParticleFunction> function = system->CreateFunction(command);
    // An unknown command was reported; it compiles to nothing.
    if (!function) return 0;
    return PushSize(L, system->AddPending(function, argCount, sizes));
  }

  static int CompileParam(lua_State* L) {
    // Guarantees that index 1 exists, nil for a call without arguments, and that nothing lies
    // above it.
    lua_settop(L, 1);
    bool failed = false;
    const int results = Compile(Self(L), L, &failed);
    // Raised here, where no engine object of the compilation is left.
    if (failed) return lua_error(L);
    return results;
  }
};

void TLuaParticleSystem::InitLua() {
  bool fresh = false;
  if (mSharedMode && sSharedScript) {
    // Repeated initialisation of the same system must count it as a user only once.
    if (!mUsesSharedScript) ++sSharedUsers;
    mUsesSharedScript = true;
    mScript = sSharedScript;
  } else {
    // A private state from an earlier initialisation is replaced; a shared one is not this
    // system's to delete.
    if (!mUsesSharedScript) delete mScript;
    mScript = new TScript();
    lua_State* L = mScript->GetState();
    lua_pushcfunction(L, luaopen_math);
    lua_pushstring(L, "math");
    lua_call(L, 1, 0);
    // Must exist before the scripts below run, since PushMember attaches whatever this global
    // holds at that moment.
    lua_newtable(L);
    lua_setglobal(L, "ParticleMemberMT");
    LPCD::Register(L, "RandomRange", &RandomRange);
    LPCD::Register(L, "RandomFloat", &RandomFloat);
    if (mSharedMode) {
      sSharedScript = mScript;
      sSharedUsers = 1;
      mUsesSharedScript = true;
    }
    fresh = true;
  }
  lua_State* L = mScript->GetState();
  for (const TParticleCommand& command : ParticleCommands()) {
    if (!command.luaWrapper) continue;
    // A wrapper only builds a value describing the call. CreateValue is looked up when the wrapper
    // runs, so it may be defined later.
    mScript->DoLuaString(str::Printf("function %s(...) return CreateValue('%s',{...}); end", command.name,
                                     command.name));
  }
  // In a shared state these registrations overwrite those of the previous system, so the globals
  // reach the one initialised last.
  LPCD::Register(L, "SetRendererOption1", this, &TLuaParticleSystem::SetRendererOption);
  LPCD::Register(L, "SetRendererOption2", this, &TLuaParticleSystem::SetRendererOption);
  LPCD::Register(L, "SetRendererOption3", this, &TLuaParticleSystem::SetRendererOption);
  LPCD::Register(L, "SetRendererOption4", this, &TLuaParticleSystem::SetRendererOption);
  LPCD::Register(L, "SetNumParticles", this, &TLuaParticleSystem::SetNumParticles);
  LPCD::Register(L, "_SetTexture", this, &TLuaParticleSystem::SetTexture);
  TParticleSystemLua::Bind(L, "Allocate", this, &TParticleSystemLua::Allocate);
  TParticleSystemLua::Bind(L, "CompileParam", this, &TParticleSystemLua::CompileParam);
  TParticleSystemLua::Bind(L, "GetParticleMemberParts", this, &TParticleSystemLua::GetParticleMemberParts);
  LPCD::Register(L, "GetParticleCount", this, &TLuaParticleSystem::GetParticleCountForScript);
  LPCD::Register(L, "AccumulateInitStream", this, &TLuaParticleSystem::AccumulateInitStream);
  LPCD::Register(L, "AccumulateAnimStream", this, &TLuaParticleSystem::AccumulateAnimStream);
  BindEmission();
  if (mUsesSharedScript) sBoundSystem = this;
  if (fresh) RunQuietly(L, kParticlesLua, kParticlesLuaLength, "particles.lua");
  // Reset before the renderer's script runs, because members that script allocates must stay
  // counted.
  mFloatsPerParticle = 0;
  const str members = mRenderer->GetMemberScript();
  RunQuietly(L, members.c_str(), size_t(members.ByteLength()), "TLuaParticleSystem ParticleRenderer init string");
}

void TLuaParticleSystem::BindEmission() {
  lua_State* L = mScript->GetState();
  LPCD::Register(L, "CreateParticles", this, &TLuaParticleSystem::CreateParticles);
  LPCD::Register(L, "Done", this, &TLuaParticleSystem::Done);
  // Tracked apart from sBoundSystem, since emission can be bound again without touching the other
  // globals.
  if (mUsesSharedScript) sEmissionSystem = this;
}

void TLuaParticleSystem::UnbindFromSharedState() {
  // These names must match what InitLua and BindEmission register; a global missing here would
  // keep its pointer to this system.
  static const char* const kBound[] = {"SetRendererOption1", "SetRendererOption2", "SetRendererOption3",
                                       "SetRendererOption4", "SetNumParticles", "_SetTexture", "Allocate",
                                       "CompileParam", "GetParticleMemberParts", "GetParticleCount",
                                       "AccumulateInitStream", "AccumulateAnimStream"};
  static const char* const kEmission[] = {"CreateParticles", "Done"};
  lua_State* L = mScript->GetState();
  auto stub = [L](const char* name) {
    luaL_dostring(L, "return function() end");
    lua_setglobal(L, name);
  };
  // Only the current owner stubs the globals; if another system has bound them since, its bindings
  // stay.
  if (sBoundSystem == this) {
    for (const char* name : kBound) stub(name);
    sBoundSystem = nullptr;
  }
  if (sEmissionSystem == this) {
    for (const char* name : kEmission) stub(name);
    sEmissionSystem = nullptr;
  }
}

void TLuaParticleSystem::RunCode(const str& name) {
  lua_State* L = mScript->GetState();
  const int top = lua_gettop(L);
  if (luaL_loadbuffer(L, mCode->mBytes.c_str(), size_t(mCode->mLength), name.c_str()) != 0) {
    Trace(str("Particle description ") + name + " does not load: " + LPCD::Get(LPCD::TypeWrapper<str>(), L, -1));
  } else {
    mScript->RunFunction(0, 0);
  }
  // Clears the load error or anything the run left behind.
  lua_settop(L, top);
}

void TLuaParticleSystem::PushMemberGlobal(const str& name, ParticleMember member) {
  lua_State* L = mScript->GetState();
  PushMember(L, member);
  lua_setglobal(L, name.c_str());
}

}  // namespace LS50
