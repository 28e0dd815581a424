#include "core/script/script_files.h"

#include "core/files/file.h"

#include <lua.hpp>

#include <cerrno>
#include <cstring>

namespace LS50 {

namespace {

const int kFileError = LUA_ERRERR + 1;  // the runtime's "file" error code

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

int LoadScriptFile(lua_State* L, const char* name) {
  if (!name) {
    lua_pushstring(L, "can't open NULL filename");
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
  if (start < bytes.size() && bytes[start] == LUA_SIGNATURE[0])
    return luaL_loadbuffer(L, bytes.data() + start, bytes.size() - start, chunkName.c_str());
  if (skippedLine) {
    // Keeps the line numbers of messages counting from the file's first line.
    bytes[--start] = '\n';
  }
  return luaL_loadbuffer(L, bytes.data() + start, bytes.size() - start, chunkName.c_str());
}

void InstallScriptFileLoading(lua_State* L) {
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
