#pragma once
// Script functions that game dialogs bind to themselves in the window
// manager's main script state. A dialog's globals outlive it in the script,
// so each closed dialog clears every global still bound to it (and only
// those: a name rebound by a later window stays): a later call finds nil
// instead of a deleted window. Main thread only.

#include <map>
#include <string>

#include "core/script/lua_bind.h"

struct lua_State;

// The main script's state; null without a window manager or script.
lua_State* DialogLuaState();
// Global name -> the dialog it is bound to now.
std::map<std::string, const void*>& DialogBoundGlobals();

template <class... BindArgs>
void BindDialogGlobal(const void* owner, const char* name, BindArgs... bind) {
  lua_State* L = DialogLuaState();
  if (!L) return;
  LPCD::Register(L, name, bind...);
  DialogBoundGlobals()[name] = owner;
}

// Sets every global still bound to dialog to nil.
void ReleaseDialogLua(const void* dialog);
