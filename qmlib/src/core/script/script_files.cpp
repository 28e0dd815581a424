#include "core/script/script_files.h"

#include "core/files/file.h"

#include <lua.hpp>

#include <cerrno>
#include <cstring>

namespace LS50 {

namespace {

const int kFileError = LUA_ERRERR + 1;  // the runtime's "file" error code

// load and loadstring on text only: precompiled code (which the VM runs
// unchecked) is refused whatever mode the script asks for.
int LuaLoadText(lua_State* L) {
  if (lua_type(L, 1) == LUA_TSTRING) {
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    const char* name = luaL_optstring(L, 2, text);
    const int env = lua_gettop(L) >= 4 && !lua_isnil(L, 4) ? 4 : 0;
    if (luaL_loadbufferx(L, text, length, name, "t") != 0) {
      lua_pushnil(L);
      lua_insert(L, -2);
      return 2;
    }
    if (env) {
      lua_pushvalue(L, env);
      lua_setfenv(L, -2);
    }
    return 1;
  }
  // A reader function: the runtime's own load, told the mode.
  const int given = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_pushvalue(L, 1);
  if (given >= 2) lua_pushvalue(L, 2);
  else lua_pushnil(L);
  lua_pushliteral(L, "t");
  if (given >= 4) lua_pushvalue(L, 4);
  lua_call(L, given >= 4 ? 4 : 3, 2);
  return 2;
}

int LuaLoadFile(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  if (LoadScriptFile(L, name) == 0) return 1;
  lua_pushnil(L);
  lua_insert(L, -2);
  return 2;
}

// Runs the file with an ordinary call, so a script run with dofile can wait
// while the coroutine that called dofile sits on its own native stack.
int LuaDoFile(lua_State* L) {
  const char* name = luaL_optstring(L, 1, nullptr);
  int base = lua_gettop(L);
  if (LoadScriptFile(L, name) != 0) return lua_error(L);
  lua_call(L, 0, LUA_MULTRET);
  return lua_gettop(L) - base;
}

// require's search over package.path; null with the misses on the stack.
const char* FindModuleFile(lua_State* L, const char* name) {
  lua_getfield(L, LUA_ENVIRONINDEX, "path");
  const char* path = lua_tostring(L, -1);
  if (!path) luaL_error(L, "'package.%s' must be a string", "path");
  std::string module(name);
  for (char& c : module)
    if (c == '.') c = '/';
  luaL_Buffer misses;
  luaL_buffinit(L, &misses);
  const char* templ = path;
  while (*templ) {
    const char* end = std::strchr(templ, ';');
    if (!end) end = templ + std::strlen(templ);
    std::string candidate(templ, end);
    templ = *end ? end + 1 : end;
    if (candidate.empty()) continue;
    for (size_t at = candidate.find('?'); at != std::string::npos; at = candidate.find('?', at + module.size()))
      candidate.replace(at, 1, module);
    if (ScriptFileExists(str(candidate.c_str()))) {
      luaL_pushresult(&misses);
      lua_pop(L, 2);
      lua_pushstring(L, candidate.c_str());
      return lua_tostring(L, -1);
    }
    lua_pushfstring(L, "\n\tno file '%s'", candidate.c_str());
    luaL_addvalue(&misses);
  }
  luaL_pushresult(&misses);
  lua_remove(L, -2);
  return nullptr;
}

int LuaModuleLoader(lua_State* L) {
  const char* name = luaL_checkstring(L, 1);
  const char* file = FindModuleFile(L, name);
  if (!file) return 1;  // the misses, for require's message
  if (LoadScriptFile(L, file) != 0)
    luaL_error(L, "error loading module '%s' from file '%s':\n\t%s", lua_tostring(L, 1), file, lua_tostring(L, -1));
  return 1;
}

} // namespace

bool ReadScriptFile(const str& name, std::string& bytes, str& error) {
  errno = 0;
  TFile* file = FileOpen(name.c_str(), kFileRead);
  if (FileError(file)) {
    FileClose(file);
    error = str(std::strerror(errno ? errno : ENOENT));
    return false;
  }
  // The runtime's reader takes blocks of this size.
  char block[1024];
  bytes.clear();
  for (int n; (n = FileRead(file, block, sizeof block)) > 0;) bytes.append(block, static_cast<size_t>(n));
  FileClose(file);
  return true;
}

bool ScriptFileExists(const str& name) { return FileExists(name.c_str()); }

bool IsAssetScriptName(const char* name) {
  // Every other root of the file layer (user:, common:, desktop:, buffer:,
  // ::native) has a colon; a parent step leaves the assets.
  return name && *name && !std::strchr(name, ':') && !std::strstr(name, "..") && name[0] != '/' && name[0] != '\\';
}

int LoadScriptFile(lua_State* L, const char* name) {
  if (!name) {
    lua_pushstring(L, "can't open NULL filename");
    return kFileError;
  }
  // Mends unsafe input: a script named from the player's folders or outside the assets would run
  // code that anyone who can write there put in.
  if (!IsAssetScriptName(name)) {
    lua_pushfstring(L, "cannot open %s: scripts load from the assets only", name);
    return kFileError;
  }
  std::string bytes;
  str error;
  if (!ReadScriptFile(str(name), bytes, error)) {
    lua_pushfstring(L, "cannot %s %s: %s", "open", name, error.c_str());
    return kFileError;
  }
  size_t start = 0;
  bool skippedLine = false;
  if (!bytes.empty() && bytes[0] == '#') {
    size_t eol = bytes.find('\n');
    start = eol == std::string::npos ? bytes.size() : eol + 1;
    skippedLine = true;
  }
  std::string chunkName = std::string("@") + name;
  // Mends unsafe input: precompiled code runs unchecked in the VM, so a file of it is refused.
  if (start < bytes.size() && bytes[start] == LUA_SIGNATURE[0]) {
    lua_pushfstring(L, "cannot load %s: precompiled code is refused", name);
    return LUA_ERRSYNTAX;
  }
  if (skippedLine) {
    // Keeps the line numbers of messages counting from the file's first line.
    bytes[--start] = '\n';
  }
  return luaL_loadbufferx(L, bytes.data() + start, bytes.size() - start, chunkName.c_str(), "t");
}

void InstallScriptFileLoading(lua_State* L) {
  lua_getglobal(L, "load");
  if (lua_isfunction(L, -1)) {
    lua_pushcclosure(L, LuaLoadText, 1);
    lua_pushvalue(L, -1);
    lua_setglobal(L, "load");
    lua_setglobal(L, "loadstring");
  } else {
    lua_pop(L, 1);
  }
  // string.dump would hand a script precompiled code to build on.
  lua_getglobal(L, "string");
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    lua_setfield(L, -2, "dump");
  }
  lua_pop(L, 1);
  lua_pushcfunction(L, LuaLoadFile);
  lua_setglobal(L, "loadfile");
  lua_pushcfunction(L, LuaDoFile);
  lua_setglobal(L, "dofile");

  lua_getglobal(L, "package");
  if (lua_istable(L, -1)) {
    lua_pushnil(L);
    lua_setfield(L, -2, "loadlib");
    lua_getfield(L, -1, "loaders");
    if (lua_istable(L, -1)) {
      // Keeps the preload searcher; the file searcher reads package.path
      // from its environment, as the runtime's own does.
      lua_pushvalue(L, -2);
      lua_pushcclosure(L, LuaModuleLoader, 0);
      lua_insert(L, -2);
      lua_setfenv(L, -2);
      lua_rawseti(L, -2, 2);
      lua_pushnil(L);
      lua_rawseti(L, -2, 4);
      lua_pushnil(L);
      lua_rawseti(L, -2, 3);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

} // namespace LS50
