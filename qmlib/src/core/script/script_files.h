#pragma once
// Lua's own file loading (loadfile, dofile, require's search, script
// compilation) on engine files instead of the C library's. Scripts load
// only through here: the C-library loaders and package.loadlib are
// removed, so no script can load native code.
#include "core/base/str.h"

#include <string>

struct lua_State;

namespace LS50 {

// Reads a whole engine file (a virtual name of the file layer); false with
// the system's error text otherwise.
bool ReadScriptFile(const str& name, std::string& bytes, str& error);
bool ScriptFileExists(const str& name);

// A name of the assets (no other root of the file layer, no parent step).
bool IsAssetScriptName(const char* name);
// As luaL_loadfile on an engine file of the assets, text only: 0 with the
// chunk on the stack, else the error code with the message ("cannot open
// ...", "cannot load ...: precompiled code is refused") on the stack.
int LoadScriptFile(lua_State* L, const char* name);

// Replaces loadfile, dofile and the file loader of package.loaders, and
// removes package.loadlib and the C loaders; load and loadstring take text
// only, and string.dump is removed. After every luaopen_package,
// luaopen_base and luaopen_string.
void InstallScriptFileLoading(lua_State* L);

} // namespace LS50
