// The asset loader's Lua side: a private state per description file with the
// loader's functions and the support chunk "assetloadersupport.lua".
#include <lua.hpp>

#include "core/assets/asset_loader.h"
#include "core/script/lua_bind.h"
#include "core/script/script.h"

namespace LS50 {

extern const char kAssetLoaderSupportLua[];
extern const unsigned kAssetLoaderSupportLuaLength;

bool TAssetLoader::LoadScript(str file, str table) {
  TScript script;
  lua_State* L = script.GetState();
  LPCD::Register(L, "_AddFiles", this, &TAssetLoader::_AddFiles);
  LPCD::Register(L, "SetFlags", this, &TAssetLoader::SetFlags);
  LPCD::Register(L, "Start", this, &TAssetLoader::StartFromScript);
  LPCD::Register(L, "GetNextFile", this, &TAssetLoader::GetNextFile);
  LPCD::Register(L, "_StartAtlas", this, &TAssetLoader::_StartAtlas);
  LPCD::Register(L, "_EndAtlas", this, &TAssetLoader::_EndAtlas);

  const int top = lua_gettop(L);
  if (luaL_loadbuffer(L, kAssetLoaderSupportLua, kAssetLoaderSupportLuaLength, "assetloadersupport.lua") == 0)
    lua_pcall(L, 0, 0, 0);
  lua_settop(L, top);

  // A description that does not run is bad input: one line says which.
  if (!script.RunScript(file)) {
    Trace(str::Printf("TAssetLoader: could not run the asset description %s", file.c_str()));
    return false;
  }
  if (table.ByteLength() == 0) return true;
  lua_getglobal(L, "_ALERT");
  lua_getglobal(L, "Load");
  lua_getglobal(L, table.c_str());
  bool ran = false;
  if (lua_istable(L, -1)) {
    lua_pcall(L, 1, 0, top + 1);
    ran = true;
  } else {
    // Bad input as well: a missing table loaded nothing without a word.
    Trace(str::Printf("TAssetLoader: %s has no table %s", file.c_str(), table.c_str()));
  }
  lua_settop(L, top);
  return ran;
}

}  // namespace LS50
