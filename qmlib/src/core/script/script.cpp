#include "core/script/script.h"

#include "core/files/file.h"
#include "core/script/lua_bind.h"
#include "core/script/lua_thread.h"
#include "core/script/lua_value.h"
#include "core/script/script_code.h"
#include "core/script/script_files.h"
#include "core/services/settings_access.h"
#include "core/base/thread_id.h"

#include <lua.hpp>

#include <cstdio>
#include <cstdlib>

namespace LS50 {

namespace {

// The support chunks every script state runs at set-up.
const char kDumpTableChunk[] = R"lua(
function _Internal_DumpEntry(key, value, indent)
  local pad = string.rep(" ", indent)
  if type(value) == "table" then
    if indent > 10 then
      return pad .. "...\n"
    end
    return pad .. tostring(key) .. " -> {\n" .. _Internal_DumpTable(value, indent + 2) .. pad .. "}\n"
  end
  return pad .. tostring(key) .. " -> " .. tostring(value) .. "\n"
end

function _Internal_DumpTable(t, indent)
  local text = ""
  table.foreach(t, function(key, value)
    text = text .. _Internal_DumpEntry(key, value, indent)
  end)
  return text
end

function DumpTable(t)
  DebugOut("Dump Table: \n" .. _Internal_DumpTable(t, 2))
end
Dumptable = DumpTable
)lua";

const char kGetClosureChunk[] = R"lua(
function GetClosure(f, ...)
  local count = select("#", ...)
  local args = { ... }
  return function()
    return f(unpack(args, 1, count))
  end
end
)lua";

str ValueText(lua_State* L, int index) {
  int type = lua_type(L, index);
  if (type == LUA_TSTRING || type == LUA_TNUMBER) {
    size_t length = 0;
    const char* bytes = lua_tolstring(L, index, &length);
    return str(bytes, static_cast<int>(length));
  }
  if (type == LUA_TBOOLEAN) return str(lua_toboolean(L, index) ? "true" : "false");
  return str(lua_typename(L, type));
}

str sLastError;  // main thread only

void LogError(const str& text) {
  sLastError = text;
  Trace(str("Lua error: ") + text);
}

// The error handler of protected calls: logs and returns nothing.
int Alert(lua_State* L) {
  // A coroutine being ended unwinds through an error of its own: no script fault to log.
  if (TLuaThread::IsEnding(L)) return 0;
  LogError(ValueText(L, 1));
  return 0;
}

void DebugOut(str) {}

// Counts up to the largest integer key, so that holes come out as nil
// whichever border the length operator picks.
int ToParams(lua_State* L) {
  if (!lua_istable(L, 1)) return 0;
  int count = static_cast<int>(lua_objlen(L, 1));
  lua_pushnil(L);
  while (lua_next(L, 1)) {
    lua_pop(L, 1);
    if (lua_type(L, -1) == LUA_TNUMBER) {
      double key = lua_tonumber(L, -1);
      if (key > count && key == static_cast<int>(key)) count = static_cast<int>(key);
    }
  }
  luaL_checkstack(L, count, "toparams");
  for (int i = 1; i <= count; ++i) lua_rawgeti(L, 1, i);
  return count;
}

void RunChunk(lua_State* L, const char* text, const char* name) {
  if (luaL_loadbuffer(L, text, std::strlen(text), name) != 0) {
    lua_pop(L, 1);
    return;
  }
  if (lua_pcall(L, 0, 0, 0) != 0) lua_pop(L, 1);
}

void SwitchJitOff(lua_State* L) {
  lua_getglobal(L, "jit");
  bool haveLibrary = lua_istable(L, -1);
  lua_pop(L, 1);
  if (haveLibrary) {
    RunChunk(L, "jit.off()", "Disabling LuaJIT because I don't trust it");
    return;
  }
  luaJIT_setmode(L, 0, LUAJIT_MODE_ENGINE | LUAJIT_MODE_OFF);
}

// Plain coroutines (the "nojit" mode) yield directly; with native stacks a
// Lua function splits the wait so that a wait in Lua code leaves its stack.
void InstallYield(lua_State* L, bool plain) {
  static const char kSplitYield[] =
      "local wait, after = ...\n"
      "return function(...) return after(wait(...)) end";
  lua_getglobal(L, "coroutine");
  if (plain || luaL_loadbuffer(L, kSplitYield, sizeof(kSplitYield) - 1, "=yield") != 0) {
    if (!plain) lua_pop(L, 1);
    lua_pushcfunction(L, &TLuaThread::Yield);
  } else {
    lua_pushcfunction(L, &TLuaThread::YieldInLua);
    lua_pushcfunction(L, &TLuaThread::AfterYield);
    lua_call(L, 2, 1);
    // Never compiled: a trace through the wait is left and entered again on
    // every resume, in machine code of each state's own (a cold page per
    // waiting script), which cost four times what interpreting it does. A
    // loop that waits stays with the interpreter, as one over a plain
    // yield does.
    luaJIT_setmode(L, -1, LUAJIT_MODE_FUNC | LUAJIT_MODE_OFF);
  }
  lua_setfield(L, -2, "yield");
  lua_pop(L, 1);
}

int sJitDisabled = -1;

bool ReadNoJitSetting() { return GetBoolSetting("nojit"); }

} // namespace

const str& TScript::DefaultPackagePath() {
  // Made on first use: a global made before main could be read by another file's start-up code before it exists.
  static const str path("?.lua;scripts/?.lua;../?.lua;../../?.lua");
  return path;
}

bool TScript::IsJitDisabled() {
  if (sJitDisabled < 0) sJitDisabled = ReadNoJitSetting() ? 1 : 0;
  return sJitDisabled != 0;
}

void TScript::SetJitDisabled(bool disabled) { sJitDisabled = disabled ? 1 : 0; }

TScript::TScript(lua_State* L)
    : TAnimTask(TClockPtr()), mLuaState(L), mOwnerThreadId(GetThreadId()), mAlive(new bool(true)) {
  Stop();  // not ready until a coroutine arms the timer
  TScriptCode::RegisterAssetType();
  if (!mLuaState) {
    mLuaState = luaL_newstate();
    lua_pushlightuserdata(mLuaState, this);
    lua_setglobal(mLuaState, "_SCRIPT");
    if (IsJitDisabled()) SwitchJitOff(mLuaState);
  }
  OpenLibraries();
}

void TScript::OpenLibraries() {
  lua_State* L = mLuaState;
  static const struct {
    const char* name;
    lua_CFunction open;
  } kLibraries[] = {
      {"", luaopen_base}, {"package", luaopen_package}, {"table", luaopen_table},
      {"string", luaopen_string}, {"jit", luaopen_jit},
  };
  const bool noJit = IsJitDisabled();
  for (const auto& library : kLibraries) {
    if (noJit && std::strcmp(library.name, "jit") == 0) continue;
    lua_pushcfunction(L, library.open);
    lua_pushstring(L, library.name);
    lua_call(L, 1, 0);
  }
  if (noJit) {
    SwitchJitOff(mLuaState);
    SwitchJitOff(GetState());
  }
  InstallScriptFileLoading(L);
  InstallYield(L, noJit);

  lua_pushcfunction(L, Alert);
  lua_setglobal(L, "_ALERT");
  LPCD::Register(L, "DebugOut", &DebugOut);
  LPCD::RegisterStateFunction(L, "toparams", &ToParams);
  RunChunk(L, kDumpTableChunk, "DumpTable");
  RunChunk(L, kGetClosureChunk, "GetClosure");
  SetPackagePath(DefaultPackagePath());
}

TScript::~TScript() {
  *mAlive = false;
  DeleteRunningChild();
  DeleteRegisteredObjects();
  if (mLuaState) {
    lua_gc(mLuaState, LUA_GCCOLLECT, 0);
    lua_close(mLuaState);
  }
}

TScript* TScript::Innermost() {
  TScript* script = this;
  while (script->mRunningChild) script = script->mRunningChild;
  return script;
}

lua_State* TScript::GetState() { return Innermost()->mLuaState; }

bool TScript::IsYielded() {
  TScript* script = Innermost();
  if (script->IsThread()) return static_cast<TLuaThread*>(script)->IsSuspended();
  return lua_status(script->mLuaState) == LUA_YIELD;
}

int TScript::GetCallDepth() {
  TScript* script = Innermost();
  if (script->IsThread()) return static_cast<TLuaThread*>(script)->GetNativeCallDepth();
  return *LPCD::CallDepthCounter();
}

void TScript::SetPackagePath(str path) {
  if (path == mPackagePath) return;
  mPackagePath = path;
  // Set as a field, not run as "package.path='...'": mends a quote in the
  // path that ended the text and ran the rest as code.
  lua_getglobal(mLuaState, "package");
  if (lua_istable(mLuaState, -1)) {
    LPCD::Push(mLuaState, path);
    lua_setfield(mLuaState, -2, "path");
  }
  lua_pop(mLuaState, 1);
  if (mRunningChild) mRunningChild->SetPackagePath(path);
}

void TScript::DoLuaString(str text, int length, int results) {
  lua_State* L = GetState();
  int top = lua_gettop(L);
  if (length == -1) length = text.ByteLength();
  const char* stage = "parsing";
  // Text only: precompiled code runs unchecked in the VM.
  int code = luaL_loadbufferx(L, text.c_str(), static_cast<size_t>(length), text.c_str(), "t");
  if (code == 0) {
    code = RunFunction(0, results == 0 ? 1 : results);
    if (code == 0) {
      // A started coroutine took the one result with it.
      if (results == 0) lua_settop(L, top);
      return;
    }
    stage = "running";
  }
  ReportDoFailure(L, stage, text);
}

void TScript::ReportDoFailure(lua_State* L, const char* stage, const str& text) {
  int type = lua_type(L, -1);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return;
  str message = str("Lua Error: ") + ValueText(L, -1) + "\n\twhen " + stage;
  Trace(str("DoLuaString ") + message + " " + text);
  lua_getglobal(L, "LuaErrorMessage");
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    return;
  }
  // Protected: an error in the script's own handler must not end the program.
  LPCD::Push(L, message);
  if (lua_pcall(L, 1, 0, 0) != 0) ReportError(L);
}

void TScript::CallGlobal(const char* name, float number) {
  char digits[64];
  std::snprintf(digits, sizeof(digits), "%f", number);
  lua_State* L = GetState();
  const int top = lua_gettop(L);
  // A call into a waiting coroutine, and a name that is no function, take
  // the text's road (offered to the coroutine; the text's own error).
  if (!IsYielded()) {
    lua_getglobal(L, name);
    if (lua_isfunction(L, -1)) {
      // The number the text would have been read as.
      lua_pushnumber(L, std::strtod(digits, nullptr));
      // No result kept, as the text's chunk returns none.
      if (RunFunction(1, 0) == 0) {
        lua_settop(L, top);
        return;
      }
      ReportDoFailure(L, "running", str::Printf("%s(%s);", name, digits));
      return;
    }
    lua_settop(L, top);
  }
  DoLuaString(str::Printf("%s(%s);", name, digits));
}

bool TScript::RunScript(str fileName) {
  lua_State* L = GetState();
  int top = lua_gettop(L);
  if (fileName.ByteLength() == 0 || !TFile::Exists(fileName)) return false;
  str error;
  boost::shared_ptr<TScriptCode> code = TScriptCode::Compile(fileName, mPackagePath, &error);
  int loaded = -1;
  if (code) loaded = luaL_loadbuffer(L, code->mBytes.c_str(), static_cast<size_t>(code->mLength), fileName.c_str());
  if (loaded != 0) {
    if (!code) {
      lua_getglobal(L, "_ALERT");
      LPCD::Push(L, error);
      lua_call(L, 1, 0);
    } else {
      lua_getglobal(L, "_ALERT");
      lua_insert(L, -2);
      lua_call(L, 1, 0);
    }
    lua_settop(L, top);  // mends a stack that grew by each failed script
    return false;
  }
  int result = RunFunction(0, 1);
  if (result != 0) {
    Trace(str::Printf("Failed to run script %s: %d", fileName.c_str(), result));
    lua_settop(L, top);  // mends the error value each failed run left on the stack
    return false;
  }
  if (GetState() == L) lua_settop(L, top);
  return true;
}

int TScript::RunFunction(int nargs, int nresults) {
  DeleteRegisteredObjects();
  lua_State* L = GetState();
  if (IsYielded() && nresults <= 1) {
    // A call from outside while the coroutine waits: offer it as a closure
    // to run inside the coroutine, else run it here.
    int function = lua_gettop(L) - nargs;
    lua_getglobal(L, "_ALERT");
    lua_insert(L, function);
    lua_getglobal(L, "GetClosure");
    lua_insert(L, function + 1);
    int code = lua_pcall(L, nargs + 1, 1, function);
    // Taken off again: left there, it grew the stack by one for each call made during a wait.
    lua_remove(L, function);
    if (code != 0) return code;
    auto* closure = new TLuaFunction(L);
    closure->Push();
    if (InjectFunction()) {
      delete closure;
      return 0;
    }
    closure->Push();
    delete closure;
    nargs = 0;
  }
  int function = lua_gettop(L) - nargs;
  lua_getglobal(L, "_ALERT");
  lua_insert(L, function);
  int code = lua_pcall(L, nargs, nresults, function);
  lua_remove(L, function);
  if (code != 0) {
    if (nresults > 1)
      Trace(str::Printf("TScript::RunFunction failure. Too many return results? (%d, FAILURE CODE %d)", nresults, code));
    return code;
  }
  if (!IsYielded() && nresults == 1 && lua_isfunction(L, -1)) {
    if (!IsArmed()) SetTimer(0, kRelative);
    DeleteRunningChild();
    if (!IsThread()) {
      TLuaThread* child = NewThread(IsJitDisabled() ? -1 : TLuaThread::kScriptStackSize);
      // A new thread opens the libraries again, which resets the shared
      // package.path: give it this script's path back.
      child->mPackagePath = str();
      child->SetPackagePath(mPackagePath);
      mRunningChild = child;
      lua_xmove(L, child->mLuaState, 1);
      ResumeThread(0);
    }
  }
  return 0;
}

TLuaThread* TScript::NewThread(int nativeStackSize) { return new TLuaThread(mLuaState, nativeStackSize); }

int TScript::ResumeThread(int nargs) {
  DeleteRegisteredObjects();
  if (mRunningChild) {
    TLuaThread* child = mRunningChild;
    int code = child->ResumeThread(nargs);
    if (mRunningChild != child) {
      // The coroutine started another one while it ran, which replaced it:
      // deleting the child now would end the new one.
      return mRunningChild && IsYielded() ? LUA_YIELD : code;
    }
    const bool failed = code > LUA_YIELD && child->HasFailed();
    if (code != LUA_YIELD) DeleteRunningChild();
    if (failed) OnCoroutineFailed();
    return code;
  }
  int code = lua_resume(mLuaState, nargs);
  if (code > LUA_YIELD) lua_pop(mLuaState, 1);
  return code;
}

bool TScript::InjectFunction() {
  lua_pop(GetState(), 1);
  return false;
}

bool TScript::IsThread() { return false; }

bool TScript::Animate() {
  if (ResumeThread(0) != LUA_YIELD) {
    Stop();
    DeleteRunningChild();
  }
  if (!IsYielded()) {
    Stop();
    DeleteRunningChild();
  }
  return true;
}

str TScript::PopString() {
  lua_State* L = GetState();
  str text = LPCD::Get(LPCD::TypeWrapper<str>(), L, -1);
  lua_pop(L, 1);
  return text;
}

double TScript::PopNumber() {
  lua_State* L = GetState();
  double value = lua_tonumber(L, -1);
  lua_pop(L, 1);
  return value;
}

void TScript::PopFloat4(float out[4]) {
  lua_State* L = GetState();
  if (!lua_istable(L, -1)) {  // mends a read of a table that is not there
    out[0] = out[1] = out[2] = out[3] = 0;
    lua_pop(L, 1);
    return;
  }
  for (int i = 0; i < 4; ++i) {
    lua_rawgeti(L, -1 - i, i + 1);
    out[i] = static_cast<float>(lua_tonumber(L, -1));
  }
  lua_pop(L, 5);
}

str TScript::GetGlobalString(str name) {
  lua_State* L = GetState();
  lua_getglobal(L, name.c_str());
  return PopString();
}

void TScript::SetGlobalString(str name, str value) {
  lua_State* L = GetState();
  LPCD::Push(L, value);
  lua_setglobal(L, name.c_str());
}

TLuaTable* TScript::GetGlobalTable(str name) {
  lua_State* L = GetState();
  lua_getglobal(L, name.c_str());
  if (!lua_istable(L, -1)) {
    lua_pop(L, 1);
    return nullptr;
  }
  return new TLuaTable(L);
}

void TScript::RegisterObject(TLuaObjectWrapper* object) { mRegisteredObjects.push_back(object); }

void TScript::DeleteRegisteredObjects() {
  if (mRegisteredObjects.empty()) return;
  std::vector<TLuaObjectWrapper*> objects;
  objects.swap(mRegisteredObjects);
  for (TLuaObjectWrapper* object : objects) {
    if (mLuaState) object->Rehome(mLuaState);
    delete object;
  }
}

void TScript::DeleteRunningChild() {
  TLuaThread* child = mRunningChild;
  if (!child || !*child->GetAliveFlag()) return;  // none, or already going
  // Stays the running child while it is deleted: a coroutine ends by
  // running to its end, and engine code it runs meanwhile must still find
  // its state through GetState.
  delete child;
  if (mRunningChild == child) mRunningChild = nullptr;
}

void TScript::ReportError(lua_State* L) {
  LogError(ValueText(L, -1));
  lua_pop(L, 1);
}

str TScript::GetLastError() { return sLastError; }

} // namespace LS50
