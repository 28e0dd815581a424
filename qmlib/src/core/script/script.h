#pragma once
// The engine's Lua host. A TScript owns a Lua 5.1 state (or runs on a
// thread of another script's state), opens the engine's libraries and
// support globals, runs script text and files, and runs a function that a
// chunk returns as a coroutine that the task list resumes once per frame.
//
// Main thread only: a state is never touched by two threads. The owner
// (window, asset loader, game object) deletes the script; add it to a task
// list to have its coroutine resumed. The header does not include Lua.
#include "core/base/str.h"
#include "core/base/task.h"

#include <boost/shared_ptr.hpp>

#include <vector>

struct lua_State;

namespace LS50 {

class TLuaObjectWrapper;
class TLuaTable;
class TLuaThread;

class TScript : public TAnimTask {
public:
  // L null makes a new state; otherwise the script runs on L (not owned).
  explicit TScript(lua_State* L = nullptr);
  ~TScript() override;

  // The state of the innermost running coroutine, else the script's own.
  lua_State* GetState();
  // True while the current state waits in a yield.
  bool IsYielded();
  // The current state's count of nested native (bound engine) calls: a call
  // that arrives from inside the script's own native frames sees a higher
  // count than the one remembered at its last wait.
  int GetCallDepth();

  void SetPackagePath(str path);
  // Compiles and runs Lua text; results > 0 leaves that many results.
  void DoLuaString(str text, int length = -1, int results = 0);
  // Does what DoLuaString("name(number);") does, number written as "%f"
  // writes it, without compiling a chunk (and leaving it as garbage) at each
  // call: for calls made in every frame.
  void CallGlobal(const char* name, float number);
  // Runs a script file; false (silently) when it does not exist.
  bool RunScript(str fileName);
  // Calls the function below the nargs arguments on the stack; 0 on
  // success, else the Lua error code. A single function result starts as
  // the script's coroutine.
  int RunFunction(int nargs, int nresults);
  // A coroutine on this script's state; the caller owns it. A negative
  // size gives a plain Lua thread without a native stack of its own.
  TLuaThread* NewThread(int nativeStackSize);

  // Offered the argument-less function on top of the stack when a call
  // arrives while the script waits; pops it and answers false here.
  virtual bool InjectFunction();
  // Resumes the coroutine: 0 finished, 1 waiting, above 1 failed.
  virtual int ResumeThread(int nargs);
  virtual bool IsThread();
  // One resume per timer tick; always true.
  bool Animate() override;

  // Stack helpers on the current state.
  str PopString();
  double PopNumber();
  void PopFloat4(float out[4]);

  // Global accessors on the current state; the stack is left as it was.
  str GetGlobalString(str name);
  void SetGlobalString(str name, str value);
  // A new handle the caller deletes, or null when the global is no table.
  TLuaTable* GetGlobalTable(str name);

  // Takes a handle that is deleted before the next resume or call.
  void RegisterObject(TLuaObjectWrapper* object);
  // True until the destructor starts; copies may outlive the script.
  boost::shared_ptr<bool> GetAliveFlag() const { return mAlive; }
  TLuaThread* GetRunningChild() const { return mRunningChild; }
  int GetOwnerThreadId() const { return mOwnerThreadId; }

  // The "nojit" setting, read once: plain coroutines and no jit library.
  static bool IsJitDisabled();
  // Tests and tools set the answer before the first script is made.
  static void SetJitDisabled(bool disabled);

  static const str& DefaultPackagePath();
  // The text of the last script error logged, with its file and line.
  static str GetLastError();

protected:
  // The script's coroutine ended on an error (already logged).
  virtual void OnCoroutineFailed() {}
  void DeleteRegisteredObjects();
  void DeleteRunningChild();
  // Logs the error message on top of L as a script error and pops it.
  static void ReportError(lua_State* L);

  lua_State* mLuaState = nullptr;
  TLuaThread* mRunningChild = nullptr;
  int mOwnerThreadId = 0;
  // Any handle registers itself, not only tables: held as tables, a function handle would be a wrong cast.
  std::vector<TLuaObjectWrapper*> mRegisteredObjects;
  str mPackagePath;
  boost::shared_ptr<bool> mAlive;

private:
  void OpenLibraries();
  // Logs a failed DoLuaString of text (the error value on top of L) and
  // hands it to the script's LuaErrorMessage.
  void ReportDoFailure(lua_State* L, const char* stage, const str& text);
  // The innermost running coroutine, else this script.
  TScript* Innermost();
};

} // namespace LS50
