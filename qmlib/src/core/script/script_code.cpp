/*
 * Turns a Lua file into bytecode in a throwaway state and hands the result to the asset manager,
 * so that script states can load bytes instead of parsing source. Compile tries the cache first,
 * then loads the file through LoadScriptFile and dumps the chunk. The registered factory leads
 * back to the same Compile.
 */
#include "core/script/script_code.h"

#include "core/assets/asset_manager.h"
#include "core/script/script.h"
#include "core/script/script_files.h"

#include <lua.hpp>

#include <string>

namespace LS50 {


boost::shared_ptr<TScriptCode> TScriptCode::Compile(str fileName, str packagePath, str* errorText) {
  boost::shared_ptr<TScriptCode> code;
  if (fileName.ByteLength() == 0) return code;
  TAssetManager* assets = TAssetManager::GetInstance();
  if (assets) {
    TAssetPtr cached = assets->FindAsset(fileName);
    if (cached && cached->IsKindOf(&TScriptCode::ClassId)) return boost::static_pointer_cast<TScriptCode>(cached);
  }
  // With "a.lua?x" the mark is at 5, which leaves "a.lua" as the file to open.
  int options = fileName.FindChar('?');
  if (options >= 0) fileName = fileName.Substr(0, options);

  lua_State* L = luaL_newstate();
  lua_pushcfunction(L, luaopen_package);
  lua_pushstring(L, "package");
  lua_call(L, 1, 0);
  // Set as a field, not run as a snippet: a quote in the path cannot run as code.
  lua_getglobal(L, "package");
  const str& path = packagePath.ByteLength() ? packagePath : TScript::DefaultPackagePath();
  lua_pushstring(L, path.c_str());
  lua_setfield(L, -2, "path");
  lua_pop(L, 1);

  // Leaves either the chunk, compiled but not run, or the error message on top.
  if (LoadScriptFile(L, fileName.c_str()) != 0) {
    if (errorText) *errorText = str(lua_tostring(L, -1));
  } else {
    // Dumped with its line information: mends error lines that named no line
    // of the faulty script.
    std::string bytes;
    // This state never goes through InstallScriptFileLoading, which would remove string.dump.
    lua_pushcfunction(L, luaopen_string);
    lua_pushstring(L, "string");
    lua_call(L, 1, 0);
    lua_getglobal(L, "string");
    lua_getfield(L, -1, "dump");
    // The stack holds chunk, string table, dump: -3 is the chunk.
    lua_pushvalue(L, -3);
    lua_pushboolean(L, 0);
    if (lua_pcall(L, 2, 1, 0) == 0) {
      size_t length = 0;
      const char* dumped = lua_tolstring(L, -1, &length);
      // Copied before lua_close frees the Lua string behind the pointer.
      bytes.assign(dumped, length);
      code.reset(new TScriptCode(str(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size())));
    } else if (errorText) {
      *errorText = str(lua_tostring(L, -1));
    }
  }
  lua_close(L);
  if (assets) assets->AddAsset(fileName, code, false);
  return code;
}

namespace {
TAssetPtr MakeScriptAsset(str name) { return TScriptCode::Compile(name, str(), nullptr); }
} // namespace

void TScriptCode::RegisterAssetType() {
  static bool registered = false;
  // Every TScript constructor calls this; only the first call registers.
  if (registered) return;
  registered = true;
  TAssetManager::RegisterFactory("lua", &MakeScriptAsset);
}

} // namespace LS50
