// TWindowScript: construction, the window-context stack, the class
// registry, and the hand-over of messages, commands and deferred calls to
// the coroutine that waits in HandleGetMessage.
#include "core/script/window_script.h"

#include <lua.hpp>

#include "core/script/lua_bind.h"
#include "core/script/lua_message.h"
#include "core/script/lua_thread.h"
#include "core/script/lua_value.h"
#include "core/script/message.h"
#include "ui/button.h"
#include "ui/image.h"
#include "ui/slider.h"
#include "ui/text_edit.h"
#include "ui/text_window.h"
#include "ui/window.h"
#include "ui/window_style.h"

namespace LS50 {

extern const char kScreenInitLua[];
extern const unsigned kScreenInitLuaLength;

namespace {

// Appends the value on top of L to the global table `queue` (as
// table.insert does) and pops it; a queue that is no table drops it.
// Through the API, not by running Lua text on L: LuaJIT must not run code
// on a coroutine suspended in a Lua yield.
void AppendToQueue(lua_State* L, const char* queue) {
  lua_getglobal(L, queue);
  if (lua_istable(L, -1)) {
    lua_pushvalue(L, -2);
    lua_rawseti(L, -2, static_cast<int>(lua_objlen(L, -2)) + 1);
  }
  lua_pop(L, 2);
}

// Pushes a handle's value onto L (the handle may sit on another thread of
// the same state).
void PushHandle(lua_State* L, const TLuaObjectWrapper& handle) {
  lua_State* home = handle.GetLuaState();
  handle.Push();
  if (home != L) lua_xmove(home, L, 1);
}

}  // namespace

TWindowScript::TWindowScript(lua_State* L) : TScript(L) {
  RegisterNatives();
  static const char* const kTypes[] = {"Slider", "Bitmap", "Button", "Text", "TextEdit", "Window"};
  for (const char* type : kTypes) {
    str name(type);
    TClassId id = TWindow::ClassId();
    if (name == str("Button")) id = TButton::ClassId();
    else if (name == str("Bitmap")) id = TImage::ClassId();
    else if (name == str("Text")) id = TText::ClassId();
    else if (name == str("TextEdit")) id = TTextEdit::ClassId();
    else if (name == str("Slider")) id = TSlider::ClassId();
    RegisterWindowClass(type, id);
  }
  RegisterMessageMetatable(mLuaState);
  RunWindowLanguage();
}

TWindowScript::~TWindowScript() {
  CloseMovie();
  if (mLuaState) lua_gc(mLuaState, LUA_GCCOLLECT, 0);
  DeleteLoaders();
  for (auto& entry : mWindowGlobals) luaL_unref(mLuaState, LUA_REGISTRYINDEX, entry.second.second);
}

void TWindowScript::RunWindowLanguage() {
  lua_State* L = mLuaState;
  int top = lua_gettop(L);
  // Logged, not ignored: a failed window language leaves every dialog dead without a word.
  if (luaL_loadbuffer(L, kScreenInitLua, kScreenInitLuaLength, "gScreenInit") == 0) {
    if (lua_pcall(L, 0, LUA_MULTRET, 0) != 0) {
      Trace(str::Printf("Lua error: %s", lua_tostring(L, -1)));
    }
  } else {
    Trace(str::Printf("Lua error: %s", lua_tostring(L, -1)));
  }
  lua_settop(L, top);
}

void TWindowScript::SetWindow(TWindow* window) {
  mWindowStack.clear();
  mWindowStack.push_back(window);
}

int TWindowScript::PopWindow() {
  if (mWindowStack.size() <= 1) return 0;
  mWindowStack.pop_back();
  return static_cast<int>(mWindowStack.size());
}

bool TWindowScript::SetTranslateLabels(bool on) {
  bool previous = mTranslateLabels;
  mTranslateLabels = on;
  return previous;
}

void TWindowScript::RegisterWindowClass(const str& typeName, TClassId classId) {
  lua_State* L = mLuaState;
  const int top = lua_gettop(L);
  const char* name = typeName.c_str();
  const str text = str::Printf(
      "function %s( table )\tCreating( '%s', table );\ttable.typename='%s';\n\treturn function() DoWindow( table ) "
      "end end;",
      name, name, name);
  // A name that does not compile defines no constructor.
  if (luaL_loadbuffer(L, text.c_str(), static_cast<size_t>(text.ByteLength()), name) == 0) lua_pcall(L, 0, 0, 0);
  lua_settop(L, top);
  mClassMap[typeName] = classId;
}

TClassId TWindowScript::FindWindowClass(const str& typeName) const {
  auto it = mClassMap.find(typeName);
  return it == mClassMap.end() ? nullptr : it->second;
}

bool TWindowScript::AddWindow(TWindow* window) { return AddWindow(window, GetState()); }

bool TWindowScript::AddWindow(TWindow* window, lua_State* L) {
  TWindow* parent = GetCurrentWindow();
  if (parent && parent->AddChild(window, true)) {
    lua_pushvalue(L, -1);
    TLuaTable table(L);
    TWindowStyle style(&table);
    window->Init(style);
    mWindowStack.push_back(window);
    lua_pushnumber(L, window->GetWidth());
    lua_setglobal(L, "gDialogWidth");
    lua_pushnumber(L, window->GetHeight());
    lua_setglobal(L, "gDialogHeight");
    if (mCreateHook) mCreateHook->OnCreate(window, style);
    return true;
  }
  if (!parent) {
    // Mends a crash with no current window: nowhere to put it, and the
    // context stack still grows for PopWindow.
    delete window;
    mWindowStack.push_back(nullptr);
    return false;
  }
  // Refused (and already handed to destruction): a plain window keeps the
  // context stack balanced for the script's PopWindow.
  window->ClearFlags(kWindowInitPending | kWindowPostInitPending);
  TWindow* standIn = new TWindow;
  standIn->AddFlags(kWindowInitPending | kWindowPostInitPending);
  AddWindow(standIn, L);
  return false;
}

void TWindowScript::GenericCreate(lua_State* L) {
  lua_pushvalue(L, -1);
  TLuaTable table(L);
  TWindowStyle style(&table);
  str type = style.GetString("typename", str());
  TClassId id = FindWindowClass(type);
  TWindow* window = id ? TWindow::CreateFromClassId(id) : nullptr;
  if (!window) {
    // Nothing is made, but the description's own PopWindow follows: without
    // an empty entry it would pop the parent and later windows would land in
    // the wrong one.
    mWindowStack.push_back(nullptr);
    return;
  }
  window->AddFlags(kWindowInitPending | kWindowPostInitPending);
  AddWindow(window, L);
}

void TWindowScript::PushMessage(lua_State* L, TMessage* message) {
  if (TLuaMessageWrapper* wrapper = TLuaMessageWrapper::FromMessage(message)) {
    PushHandle(L, wrapper->mLuaMessage);
    delete wrapper;
    return;
  }
  if (!message) message = new TMessage(TMessage::kCommandOnly, str(), nullptr);
  TMessage::PushToLua(L, message);
}

bool TWindowScript::PostMessageToScript(TMessage* message, TLuaFunction* command) {
  lua_State* L = GetState();
  if (mWaitState == kWaiting && IsYielded()) {
    PushMessage(L, message);
    int count = 1;
    if (command) {
      PushHandle(L, *command);
      ++count;
    }
    if (ResumeThread(count) != LUA_YIELD) mWaitState = kEnded;
    return true;
  }
  int top = lua_gettop(L);
  if (message) {
    PushMessage(L, message);
    AppendToQueue(L, "gMessageQueue");
  }
  if (command) {
    PushHandle(L, *command);
    AppendToQueue(L, "gCommandQueue");
  }
  lua_settop(L, top);
  return true;
}

bool TWindowScript::InjectFunction() {
  lua_State* L = GetState();
  // Resumed at once only from the native depth it was left at, so never from
  // inside native frames of its own.
  if (mWaitState == kWaiting && IsYielded() && mCallDepth == GetCallDepth()) {
    lua_pushnil(L);
    lua_insert(L, -2);
    return ResumeThread(2) == LUA_YIELD;
  }
  AppendToQueue(L, "gCommandQueue");
  return true;
}

namespace {
TWindowScript::TFailureHandler sFailureHandler = nullptr;
}

void TWindowScript::SetFailureHandler(TFailureHandler handler) { sFailureHandler = handler; }

void TWindowScript::OnCoroutineFailed() {
  if (sFailureHandler) sFailureHandler(this);
}

int TWindowScript::ResumeThread(int nargs) {
  if (mWaitState != kEnded) mWaitState = kResumed;
  int code = TScript::ResumeThread(nargs);
  mCallDepth = GetCallDepth();
  lua_State* main = mLuaState;
  while (code == LUA_YIELD) {
    lua_getglobal(main, "gDeferredCommand");
    if (!lua_isfunction(main, -1)) {
      lua_pop(main, 1);
      break;
    }
    lua_pushnil(main);
    lua_setglobal(main, "gDeferredCommand");
    int function = lua_gettop(main);
    lua_getglobal(main, "_ALERT");
    lua_insert(main, function);
    // A failure leaves the handler's answer as the one result; pushing nil
    // over it left the error behind on the main stack for every failed call.
    lua_pcall(main, 0, 1, function);
    lua_remove(main, function);
    lua_State* co = GetState();
    if (co != main) lua_xmove(main, co, 1);
    code = TScript::ResumeThread(1);
    mCallDepth = GetCallDepth();
  }
  return code;
}

int TWindowScript::HandleGetMessage(lua_State* L) {
  int nargs = lua_gettop(L);
  if (nargs == 1) SetTimer(static_cast<int>(lua_tonumber(L, 1)), kRelative);
  else if (nargs == 0) Stop();
  mWaitState = kWaiting;
  mCallDepth = GetCallDepth();
  lua_settop(L, 0);
  lua_getglobal(L, "gYieldResult");
  return TLuaThread::Yield(L);
}

void TWindowScript::RegisterWindowGlobal(TWindow* owner, const str& globalName) {
  lua_State* L = mLuaState;
  lua_getglobal(L, globalName.c_str());
  int ref = luaL_ref(L, LUA_REGISTRYINDEX);
  mWindowGlobals.insert(std::make_pair(owner, std::make_pair(globalName, ref)));
}

void TWindowScript::SetGlobalNil(const char* globalName) {
  lua_pushnil(mLuaState);
  lua_setglobal(mLuaState, globalName);
}

void TWindowScript::ForgetWindow(TWindow* window) {
  // A deleted window stays on the context stack as an empty entry.
  for (TWindow*& entry : mWindowStack) {
    if (entry == window) entry = nullptr;
  }
  auto range = mWindowGlobals.equal_range(window);
  if (range.first == range.second) return;
  lua_State* L = mLuaState;
  for (auto it = range.first; it != range.second; ++it) {
    const char* name = it->second.first.c_str();
    lua_getglobal(L, name);
    lua_rawgeti(L, LUA_REGISTRYINDEX, it->second.second);
    bool same = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    if (same) {
      lua_pushnil(L);
      lua_setglobal(L, name);
    }
    luaL_unref(L, LUA_REGISTRYINDEX, it->second.second);
  }
  mWindowGlobals.erase(range.first, range.second);
}

}  // namespace LS50
