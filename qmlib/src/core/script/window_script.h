#pragma once
// The Lua state in which the engine's window and dialog scripts run: a
// script with the native functions of the window language, the constructors
// of the window classes, the message metatable and the window language chunk
// ("ScreenInit.lua"). It keeps the window-context stack on which the window
// functions act, and hands messages, commands and deferred calls to the
// coroutine that waits in HandleGetMessage.
//
// One main instance, made at start-up and held by the window manager. Main
// thread only. The natives are in window_script_natives.cpp; this header
// does not include Lua.

#include <map>
#include <vector>

#include "core/base/class_id.h"
#include "core/script/script.h"
#include "core/base/str.h"

struct lua_State;

namespace LS50 {

class TAssetLoader;
class TFlashMovie;
class TLuaFunction;
class TMessage;
class TWindow;
class TWindowManager;
class TWindowStyle;

class TWindowScript : public TScript {
 public:
  // Wait states of the script's coroutine.
  enum { kEnded = 0, kNew = 1, kResumed = 2, kWaiting = 3 };

  // L null makes a new state.
  explicit TWindowScript(lua_State* L = nullptr);
  ~TWindowScript() override;

  // The window-context stack; its last entry is the current window.
  void PushWindow(TWindow* window) { mWindowStack.push_back(window); }
  void SetWindow(TWindow* window);
  // Never removes the last entry; answers the new number of entries, or 0
  // when only one is left.
  int PopWindow();
  TWindow* GetCurrentWindow() const {
    return mWindowStack.empty() ? nullptr : mWindowStack.back();
  }

  // Takes the message and the command (either may be null).
  bool PostMessageToScript(TMessage* message, TLuaFunction* command);
  void RegisterWindowClass(const str& typeName, TClassId classId);
  TClassId FindWindowClass(const str& typeName) const;
  bool SetTranslateLabels(bool on);
  bool GetTranslateLabels() const { return mTranslateLabels; }
  // Adds a new window under the current window and makes it current; the
  // description table is on top of the stack.
  bool AddWindow(TWindow* window);
  bool AddWindow(TWindow* window, lua_State* L);
  // Creates the window that the table on top of L's stack describes.
  void GenericCreate(lua_State* L);
  // Binds the manager's functions in this state (SetTopModalOnly).
  void BindWindowManager(TWindowManager* manager);

  // Globals that hold closures over a window: cleared when that window is
  // destroyed, so a later call from a script does nothing harmful.
  void RegisterWindowGlobal(TWindow* owner, const str& globalName);
  void ForgetWindow(TWindow* window);
  void SetGlobalNil(const char* globalName);

  int GetWaitState() const { return mWaitState; }

  bool InjectFunction() override;
  int ResumeThread(int nargs) override;

  // Called when the script's coroutine (the game's main script) ends on an
  // error; the game decides what follows. Null: nothing more than the log.
  typedef void (*TFailureHandler)(TWindowScript* script);
  static void SetFailureHandler(TFailureHandler handler);

  // Called after each window the script creates; never set by the engine.
  class TCreateHook {
   public:
    virtual ~TCreateHook() {}
    virtual void OnCreate(TWindow* window, TWindowStyle& style) = 0;
  };
  void SetCreateHook(TCreateHook* hook) { mCreateHook = hook; }

  // The natives reach these (window_script_natives.cpp).
  int HandleGetMessage(lua_State* L);

  // Asset descriptions (window_script_loader.cpp): one loader per
  // description file and table name, kept until unloaded or until the
  // script is deleted, so its assets stay referenced.
  void LoadAssets(str spec, str tag);
  void UnloadAssets(str spec, str tag);
  // Forgets the loaders started so far; they stay loaded.
  void ResetLoaders() { mLoaderList.clear(); }
  int GetLoaderCount() const { return static_cast<int>(mLoaders.size()); }

  // The movie the script shows (window_script_loader.cpp).
  bool StartMovie(str file, bool translate, bool allowInput);
  TFlashMovie* GetMovie() const { return mMovie; }
  // Stops and deletes the movie, if any.
  void CloseMovie();

 protected:
  void OnCoroutineFailed() override;

 private:
  void RegisterNatives();
  void RunWindowLanguage();
  void PushMessage(lua_State* L, TMessage* message);

  void DeleteLoaders();

  std::vector<TWindow*> mWindowStack;
  // Loaders started since the last LoaderReset; owned by mLoaders.
  std::vector<TAssetLoader*> mLoaderList;
  // spec + ":" + tag -> loader, owned.
  std::map<str, TAssetLoader*> mLoaders;
  std::map<str, TClassId> mClassMap;
  int mWaitState = kNew;
  // The native-call depth at the last yield or resume.
  int mCallDepth = -1;
  TCreateHook* mCreateHook = nullptr;
  bool mTranslateLabels = false;
  TFlashMovie* mMovie = nullptr;
  // Window -> registry references of the closures held by named globals.
  std::multimap<TWindow*, std::pair<str, int>> mWindowGlobals;
};

}  // namespace LS50
