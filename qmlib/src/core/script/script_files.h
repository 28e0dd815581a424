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

// As luaL_loadfile on an engine file: 0 with the chunk on the stack, else
// the error code with the message ("cannot open ...") on the stack.
int LoadScriptFile(lua_State* L, const char* name);

// Replaces loadfile, dofile and the file loader of package.loaders, and
// removes package.loadlib and the C loaders. After every luaopen_package
// and luaopen_base.
void InstallScriptFileLoading(lua_State* L);

} // namespace LS50
