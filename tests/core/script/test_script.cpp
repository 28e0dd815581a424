/*
 * Drives Lua scripts through a TScript frame by frame and checks what they leave behind: globals,
 * logged errors, stack height and native frames. A test hands text to DoLuaString or a file to
 * RunScript; a function returned by that chunk becomes a coroutine, runs to its first wait and
 * goes on when the task list or Animate runs. THost supplies bound functions that enter Lua again
 * from C++, with a TProbe on the frame to show whether it lived through a wait and was unwound.
 * Closures hold the host's address, so a script must be deleted before its host goes.
 */
#include "core/script/lua_bind.h"
#include "core/script/lua_thread.h"
#include "core/script/script.h"
#include "core/script/script_code.h"
#include "core/base/task_list.h"
#include "core/script/script_test_util.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

using LS50::str;
using LS50::TLuaThread;
using LS50::TScript;
using LS50::TTaskList;
using qmtest::TProbe;
using qmtest::TScratchFile;

// The tests compare these counters with THost::calls. CallBack puts one probe on its frame, so
// once its calls have ended sAlive must be 0 and sDestroyed must equal the number of calls.
int TProbe::sAlive = 0;
int TProbe::sDestroyed = 0;

namespace {

// Engine code that scripts call and that runs Lua again while it is active.
struct THost {
  // Not owned. It must be pointed at the new script whenever a test replaces the old one, because
  // CallBack reaches Lua through it.
  TScript* script = nullptr;
  // SetUp does not clear this; a test that compares it with the probe counters over several cases
  // has to zero it itself.
  int calls = 0;
  // Call depth seen on entry to each CallBack, with that call itself counted, so an outermost call
  // records 1.
  std::vector<int> depths;
  // Calls the global function name; the Lua code may wait inside.
  int CallBack(str name) {
    // Lives on this native frame across any wait inside RunFunction, so its destructor shows that
    // the frame was really left.
    TProbe probe;
    ++calls;
    depths.push_back(script->GetCallDepth());
    lua_State* L = script->GetState();
    lua_getglobal(L, name.c_str());
    // Height below the function just pushed. With one argument on the stack, lua_gettop gives 2
    // after the push and top is 1, which is where a failed call is cut back to.
    int top = lua_gettop(L) - 1;
    // No arguments and one result. A nonzero return means that the Lua code raised an error, which
    // is also how the end of a waiting script arrives here.
    if (script->RunFunction(0, 1) != 0) {
      lua_settop(L, top);
      return -1;
    }
    return static_cast<int>(script->PopNumber());
  }
  void Note(str text) { notes.push_back(text.c_str()); }
  // Starts another coroutine, which replaces the one that runs this.
  void Restart(str text) { script->DoLuaString(text); }
  // Belongs to the host and not to the script, so text noted while a script is being deleted can
  // still be read afterwards.
  std::vector<std::string> notes;
};

// Owns one script wired to one host. The task list holds the script's pointer too, so the script
// is taken out of the list before it is deleted, and both happen while the host still exists,
// since unwinding may run bound calls.
class ScriptTest : public ::testing::Test {
protected:
  // Also run by Replace, so it must work on a fixture already in use. It leaves host.notes,
  // host.calls and host.depths as they are.
  void SetUp() override {
    TProbe::Reset();
    script = new TScript();
    host.script = script;
    // Binds the address of host together with the method; lua_setglobal then pops the closure, so
    // the wiring leaves the stack empty.
    lua_pushdirectclosure(script->GetState(), &host, &THost::CallBack);
    lua_setglobal(script->GetState(), "CallBack");
    lua_pushdirectclosure(script->GetState(), &host, &THost::Note);
    lua_setglobal(script->GetState(), "Note");
    lua_pushdirectclosure(script->GetState(), &host, &THost::Restart);
    lua_setglobal(script->GetState(), "Restart");
    tasks.AddTask(script);
  }
  // Deletes the script and starts a fresh one wired the same way.
  void Replace() {
    // Removed first so that the list does not keep a pointer to a deleted script. The delete may
    // still call Note, whose text survives because SetUp keeps the notes.
    tasks.RemoveTask(script);
    delete script;
    SetUp();
  }
  void TearDown() override {
    tasks.RemoveTask(script);
    // One test deletes the script itself and leaves a null pointer here, on which delete does
    // nothing.
    delete script;
  }
  // The global is pushed and PopNumber takes it off again, so tests can check the stack height
  // after reading values.
  double Number(const char* global) {
    lua_State* L = script->GetState();
    lua_getglobal(L, global);
    return script->PopNumber();
  }
  // Runs frames until the script has no coroutine left (at most max).
  int RunFrames(int max) {
    // The frame in which the coroutine finishes counts as well. A script with two waits reaches
    // the first while it is started, the second in frame 1 and its end in frame 2, so the result
    // equals the number of waits.
    int frames = 0;
    // The bound on frames keeps a script that waits forever from hanging the test.
    while (script->GetRunningChild() && frames < max) {
      tasks.DoAll(0);
      ++frames;
    }
    return frames;
  }

  TScript* script = nullptr;
  THost host;
  TTaskList tasks;
};

// Starting the script makes steps 1, the next two frames make it 2 and 3, and the third frame
// leaves the loop and sets 100.
TEST_F(ScriptTest, ChunkReturningAFunctionRunsAsCoroutineResumedEveryFrame) {
  script->DoLuaString(
      "steps = 0\n"
      "return function()\n"
      "  for i = 1, 3 do steps = steps + 1; coroutine.yield() end\n"
      "  steps = 100\n"
      "end\n");
  ASSERT_NE(nullptr, script->GetRunningChild());
  EXPECT_TRUE(script->GetRunningChild()->HasNativeStack());
  EXPECT_TRUE(script->IsYielded());
  EXPECT_EQ(1, Number("steps"));  // ran at once up to its first wait
  tasks.DoAll(0);
  EXPECT_EQ(2, Number("steps"));
  tasks.DoAll(0);
  EXPECT_EQ(3, Number("steps"));
  tasks.DoAll(0);
  EXPECT_EQ(100, Number("steps"));
  EXPECT_EQ(nullptr, script->GetRunningChild());
  EXPECT_FALSE(script->IsArmed());  // a finished coroutine stops the task
}

// A call made in every frame goes without compiling its text, and does what
// the text would: the number as "%f" writes it, no result kept (a function
// returned starts no coroutine), the stack as it was; errors and a name that
// is no function are told as the text's.
TEST_F(ScriptTest, CallGlobalDoesWhatItsTextDoes) {
  script->DoLuaString(
      "function Step(s) got = s; return function() coroutine.yield() end end\n"
      "function Fails(s) error('broken ' .. s) end\n"
      "NotAFunction = 3");
  const struct {
    // Passed to CallGlobal as a float, while the expected value is a double compared exactly. 1/60
    // must arrive as 0.016667 and 1e-7 as 0, because "%f" keeps six decimals; handing over the
    // float unrounded would fail.
    float number;
    double text;  // what Lua reads from "%f"
  } cases[] = {{1.0f / 60, 0.016667}, {0.016f, 0.016}, {2.5f, 2.5}, {0.0f, 0.0}, {1e-7f, 0.0}, {-0.25f, -0.25}};
  for (const auto& c : cases) {
    script->CallGlobal("Step", c.number);
    EXPECT_EQ(c.text, Number("got")) << c.number;
    // Step returns a function, which DoLuaString would have started as a coroutine.
    EXPECT_EQ(nullptr, script->GetRunningChild());
    EXPECT_EQ(0, lua_gettop(script->GetState()));
  }
  script->CallGlobal("Fails", 0.5f);
  EXPECT_NE(std::string::npos, std::string(TScript::GetLastError().c_str()).find("broken 0.5"));
  // Starts the next call from an empty stack, whatever the failed one left on it.
  lua_settop(script->GetState(), 0);
  script->DoLuaString("NotAFunction(0.500000);");
  const std::string asText = TScript::GetLastError().c_str();
  EXPECT_NE(std::string::npos, asText.find("NotAFunction")) << asText;
  // Without this the last error would still be the one from the text call, and the comparison
  // below would pass even if CallGlobal reported nothing.
  script->CallGlobal("Fails", 0.25f);  // another last error first
  script->CallGlobal("NotAFunction", 0.5f);
  EXPECT_EQ(asText, std::string(TScript::GetLastError().c_str()));
  lua_settop(script->GetState(), 0);
}

TEST_F(ScriptTest, ChunkReturningNothingLeavesNoCoroutine) {
  script->DoLuaString("ran = 1");
  EXPECT_EQ(nullptr, script->GetRunningChild());
  EXPECT_EQ(1, Number("ran"));
  EXPECT_EQ(0, lua_gettop(script->GetState()));
}

// A script waits where stock Lua cannot yield; the native frames below the
// wait survive until it is resumed, and a C++ object on them dies once.
TEST_F(ScriptTest, WaitsInsideNativeCallsAndResumesWithFramesIntact) {
  // The waits are in the file's main chunk, so they happen below the native dofile call. The hash
  // line must be skipped for the file to parse.
  TScratchFile dialog("dialog.lua",
                      "#!shebang line\n"
                      "dialogSteps = 0\n"
                      "for i = 1, 2 do dialogSteps = dialogSteps + 1; coroutine.yield() end\n"
                      "return 7\n");
  // Each body leaves its outcome in the global named by result. The waits field is the number of
  // coroutine.yield calls made on the way, which RunFrames must match.
  struct TCase {
    const char* name;
    std::string body;
    const char* result;
    double expected;
    int waits;
  } cases[] = {
      {"bound function calling back into Lua",
       "function inner() coroutine.yield(); coroutine.yield(); return 42 end\n"
       "return function() result = CallBack('inner') end",
       "result", 42, 2},
      {"dofile", "return function() result = dofile('" + dialog.Name() + "') end", "result", 7, 2},
      {"protected call",
       "return function()\n"
       "  local ok, v = pcall(function() coroutine.yield(); return 5 end)\n"
       "  result = ok and v\n"
       "end",
       "result", 5, 1},
      {"bound call inside a protected call",
       "function inner() for i = 1, 3 do coroutine.yield() end return 9 end\n"
       "return function() local ok, v = pcall(CallBack, 'inner'); result = v end",
       "result", 9, 3},
      // Library functions that run Lua again are no bound calls of ours.
      {"library function calling back",
       "return function()\n"
       "  local n = 0\n"
       "  table.foreach({1, 2}, function(k, v) coroutine.yield(); n = n + v end)\n"
       "  result = n + #string.gsub('ab', '%a', function(c) coroutine.yield(); return c .. c end)\n"
       "end",
       "result", 7, 4},
      {"waits in Lua code and inside bound calls in turn",
       "function inner() coroutine.yield(); return 2 end\n"
       "return function()\n"
       "  local n = 0\n"
       "  for i = 1, 2 do coroutine.yield(); n = n + CallBack('inner'); coroutine.yield() end\n"
       "  result = n\n"
       "end",
       "result", 4, 6},
  };
  // In the library case table.foreach waits twice and adds 1 + 2, then gsub waits twice and yields
  // 'aabb' of length 4, giving 7 after 4 waits. In the last case both rounds wait before, inside
  // and after CallBack, giving 2 + 2 = 4 after 6 waits.
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TProbe::Reset();
    script->DoLuaString(c.body.c_str());
    ASSERT_TRUE(script->IsYielded());
    int frames = RunFrames(100);
    EXPECT_EQ(c.waits, frames);
    EXPECT_EQ(c.expected, Number(c.result));
    EXPECT_EQ(0, TProbe::sAlive);
    // Holds for cases without a bound call too, where both sides are 0. More destructions than
    // calls would mean that a frame was unwound twice.
    EXPECT_EQ(host.calls, TProbe::sDestroyed);
    // TProbe::Reset clears the probes but not this count, so both must start from 0 for the next
    // case.
    host.calls = 0;
  }
}

TEST_F(ScriptTest, CallDepthCountsBoundCallsOnTheCoroutinesOwnStack) {
  script->DoLuaString(
      "function inner() coroutine.yield(); return CallBack('leaf') end\n"
      "function leaf() return 0 end\n"
      "return function() CallBack('inner') end");
  ASSERT_TRUE(script->IsYielded());
  // The count belongs to the parked coroutine, so it can be read from outside while nothing is
  // running.
  EXPECT_EQ(1, script->GetCallDepth());  // parked inside one bound call
  RunFrames(5);
  // CallBack('inner') records 1 before the wait. After the resume, inner calls CallBack('leaf')
  // from within that same call, which records 2.
  EXPECT_EQ((std::vector<int>{1, 2}), host.depths);
  EXPECT_EQ(0, script->GetCallDepth());
}

// A script parked inside CallBack is deleted, and the probe on that frame must be destroyed by the
// time delete returns.
TEST_F(ScriptTest, DeletingAWaitingScriptEndsItAndUnwindsItsNativeFrames) {
  const char* bodies[] = {
      "return function() CallBack('inner'); after = 1; coroutine.yield(); never = 1 end",
      // Engine code keeps calling back while the script is being ended.
      "return function() while true do CallBack('inner') end end",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    TProbe::Reset();
    // Defined in a chunk of its own that returns nothing, so the body run next is what becomes the
    // coroutine.
    script->DoLuaString("function inner() while true do coroutine.yield() end end");
    script->DoLuaString(body);
    tasks.DoAll(0);
    ASSERT_TRUE(script->IsYielded());
    // The CallBack frame is parked in inner, so its probe is still alive.
    EXPECT_EQ(1, TProbe::sAlive);
    testing::internal::CaptureStderr();
    tasks.RemoveTask(script);
    delete script;
    EXPECT_EQ("", testing::internal::GetCapturedStderr());  // ending is no error
    EXPECT_EQ(0, TProbe::sAlive);
    // The looping body may enter CallBack again while it is being ended, so the exact number of
    // destroyed probes is left open; that none stays alive is what matters.
    EXPECT_GE(TProbe::sDestroyed, 1);
    // The next body and TearDown both need a live script. CallBack is the one bound function these
    // bodies use, so the others are not bound again.
    script = new TScript();
    host.script = script;
    lua_pushdirectclosure(script->GetState(), &host, &THost::CallBack);
    lua_setglobal(script->GetState(), "CallBack");
    tasks.AddTask(script);
  }
}

// Whether it waits in Lua code or inside engine code, a deleted script
// learns of its end as an error raised by its wait.
TEST_F(ScriptTest, DeletingAWaitingScriptRaisesItsEndInsideTheWait) {
  const char kEnded[] = "script ended while waiting";
  const struct {
    const char* body;
    std::string note;
  } cases[] = {
      {"return function() coroutine.yield(); local ok, e = pcall(coroutine.yield); Note(e) end", kEnded},
      {"function inner() local ok, e = pcall(coroutine.yield); Note(e) end\n"
       "return function() coroutine.yield(); CallBack('inner') end",
       kEnded},
      // Called by the script's own code, the error tells where it waited.
      {"return function() coroutine.yield()\n"
       "local ok, e = pcall(function() coroutine.yield() end); Note(e) end",
       std::string("[string \"return function() coroutine.yield()...\"]:2: ") + kEnded},
      {"function inner() local ok, e = pcall(function()\n coroutine.yield() end); Note(e) end\n"
       "return function() coroutine.yield(); CallBack('inner') end",
       std::string("[string \"function inner() local ok, e = pcall(function...\"]:2: ") + kEnded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.body);
    host.notes.clear();
    script->DoLuaString(c.body);
    // One frame carries the script past its first plain wait and into the one guarded by pcall.
    RunFrames(1);
    ASSERT_TRUE(script->IsYielded());
    testing::internal::CaptureStderr();
    // Deleting the old script raises the error in the wait; pcall catches it and the script passes
    // it to Note before the delete is over.
    Replace();
    EXPECT_EQ("", testing::internal::GetCapturedStderr());
    EXPECT_EQ((std::vector<std::string>{c.note}), host.notes);
  }
}

// Only a wait inside native frames holds a native stack of its own.
TEST_F(ScriptTest, ScriptsWaitingInLuaCodeHoldNoNativeStack) {
  const int kScripts = 40;
  for (bool insideBoundCall : {false, true}) {
    SCOPED_TRACE(insideBoundCall);
    std::vector<TScript*> scripts;
    // Sized once before the loop, because the closures keep pointers to the elements and a vector
    // that grew would move them.
    std::vector<THost> hosts(kScripts);
    for (int i = 0; i < kScripts; ++i) {
      scripts.push_back(new TScript());
      hosts[i].script = scripts.back();
      lua_pushdirectclosure(scripts.back()->GetState(), &hosts[i], &THost::CallBack);
      lua_setglobal(scripts.back()->GetState(), "CallBack");
      scripts.back()->DoLuaString(insideBoundCall
                                      ? "function inner() while true do coroutine.yield() end end\n"
                                        "return function() CallBack('inner') end"
                                      : "return function() while true do coroutine.yield() end end");
      ASSERT_TRUE(scripts.back()->IsYielded());
    }
    // These scripts are in no task list, so they are advanced by hand. This checks the count after
    // a resume and a second wait, not just after the start.
    for (TScript* s : scripts) s->Animate();
    EXPECT_EQ(insideBoundCall ? kScripts : 0, TLuaThread::CountHeldNativeStacks());
    // The scripts go while hosts still exists, since their parked frames belong to calls on those
    // hosts.
    for (TScript* s : scripts) delete s;
    EXPECT_EQ(0, TLuaThread::CountHeldNativeStacks());
  }
}

// The replaced coroutine is ended as its bound call returns, after the new
// one has run up to its first wait.
TEST_F(ScriptTest, CoroutineReplacedWhileItRunsEndsAtItsNextReturnToLua) {
  // The frame below resumes the first coroutine, which calls Restart. The new coroutine sets
  // second to 1 and waits, Restart returns, and the end of the old one surfaces as an error that
  // its own pcall catches and notes.
  script->DoLuaString(
      "return function()\n"
      "  coroutine.yield()\n"
      "  local ok, e = pcall(Restart, 'return function() second = 1; coroutine.yield(); second = 2 end')\n"
      "  Note(e)\n"
      "end");
  testing::internal::CaptureStderr();
  tasks.DoAll(0);
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ((std::vector<std::string>{"script ended while waiting"}), host.notes);
  EXPECT_EQ(1, Number("second"));
  // Lets the replacement run on past its wait, to show that ending the old coroutine did not harm
  // it.
  RunFrames(5);
}

TEST_F(ScriptTest, ScriptThatKeepsCatchingItsEndIsDroppedWithoutUnwinding) {
  // The pcall swallows the error that announces the end and the loop waits again, so raising that
  // error repeatedly would not get the script to finish.
  script->DoLuaString("return function() while true do pcall(coroutine.yield) end end");
  ASSERT_TRUE(script->IsYielded());
  tasks.RemoveTask(script);
  delete script;  // must not hang or crash
  // Keeps TearDown from deleting the same script twice.
  script = nullptr;
}

TEST_F(ScriptTest, ScriptErrorsAreLoggedAndTheProgramGoesOn) {
  struct TCase {
    const char* text;
    // A part of the log, searched for anywhere. The first case spells out its whole line to fix
    // the format, chunk name and line number included.
    const char* expected;
  } cases[] = {
      {"error('plain failure')", "Lua error: [string \"error('plain failure')\"]:1: plain failure\n"},
      {"return function() coroutine.yield(); error('late failure') end", "late failure"},
      {"return function() local x = nil; x.field = 1 end", "Lua error: "},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.text);
    testing::internal::CaptureStderr();
    script->DoLuaString(c.text);
    // Needed for the late failure, which happens after a wait. A case that failed at once has no
    // coroutine left and takes no frames.
    RunFrames(10);
    std::string log = testing::internal::GetCapturedStderr();
    EXPECT_NE(std::string::npos, log.find(c.expected)) << log;
    // The prefix must be put on once, even when the error passes through more than one level on
    // its way to the log.
    EXPECT_EQ(std::string::npos, log.find("Lua error: Lua error")) << log;
    EXPECT_EQ(nullptr, script->GetRunningChild());
  }
  script->DoLuaString("alive = 1");
  EXPECT_EQ(1, Number("alive"));
}

TEST_F(ScriptTest, DoLuaStringSyntaxErrorIsLoggedAndOfferedToLuaErrorMessage) {
  script->DoLuaString("function LuaErrorMessage(m) seen = m end");
  testing::internal::CaptureStderr();
  script->DoLuaString("x = = 1");
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("DoLuaString Lua Error: ")) << log;
  EXPECT_NE(std::string::npos, log.find("\n\twhen parsing x = = 1")) << log;
  lua_State* L = script->GetState();
  lua_settop(L, 0);
  // Position 0 means that the handler gets the message from "Lua Error: " on, while the log line
  // above has "DoLuaString " in front of it.
  EXPECT_EQ(0, script->GetGlobalString("seen").Find("Lua Error: "));
  // A failing handler is logged, not fatal.
  script->DoLuaString("function LuaErrorMessage(m) error('handler broke') end");
  testing::internal::CaptureStderr();
  script->DoLuaString("x = = 1");
  EXPECT_NE(std::string::npos, testing::internal::GetCapturedStderr().find("handler broke"));
}

TEST_F(ScriptTest, RunScriptOnFiles) {
  testing::internal::CaptureStderr();
  // A missing file and an empty name are reported by the return value alone; a file that exists
  // but does not parse is logged too.
  EXPECT_FALSE(script->RunScript("no/such/script.lua"));
  EXPECT_FALSE(script->RunScript(""));
  EXPECT_EQ("", testing::internal::GetCapturedStderr());

  TScratchFile broken("broken.lua", "x = = 1\n");
  testing::internal::CaptureStderr();
  EXPECT_FALSE(script->RunScript(broken.Name().c_str()));
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(0u, log.find("Lua error: ")) << log;

  TScratchFile good("good.lua", "fromFile = 3\nreturn function() coroutine.yield(); fromFile = 4 end\n");
  // The chunk sets fromFile to 3 at once, and the function it returns becomes a coroutine that
  // sets 4 after its wait, just as with DoLuaString.
  EXPECT_TRUE(script->RunScript(good.Name().c_str()));
  EXPECT_EQ(3, Number("fromFile"));
  RunFrames(5);
  EXPECT_EQ(4, Number("fromFile"));
  EXPECT_EQ(0, lua_gettop(script->GetState()));
}

TEST_F(ScriptTest, DofileCountsLinesFromTheFirstLineAfterAHashLine) {
  TScratchFile file("lines.lua", "#!/usr/bin/lua\n\nerror('third line')\n");
  script->DoLuaString(("ok, message = pcall(dofile, '" + file.Name() + "')").c_str());
  EXPECT_NE(-1, script->GetGlobalString("message").Find(":3: third line")) << script->GetGlobalString("message").c_str();
}

TEST_F(ScriptTest, ScriptsLoadOnlyThroughTheEngineFiles) {
  TScratchFile module("qmmod.lua", "return { answer = 41 + 1 }");
  // The question mark stands for the module name, so require('qmmod') looks for qm_lua_qmmod.lua,
  // the scratch file made above.
  script->SetPackagePath("qm_lua_?.lua");
  script->DoLuaString(
      "m = require('qmmod').answer\n"
      "loadlib = tostring(package.loadlib)\n"
      "loaders = #package.loaders\n"
      "ok, missing = pcall(require, 'nosuchmodule')\n"
      "f = loadfile('no/such/file.lua')\n"
      "hasIo, hasOs, hasDebug = io ~= nil, os ~= nil, debug ~= nil\n"
      "hasFfi = pcall(require, 'ffi')");
  EXPECT_EQ(42, Number("m"));
  EXPECT_EQ("nil", std::string(script->GetGlobalString("loadlib").c_str()));
  // Stock Lua 5.1 lists four loaders, two of which look for C libraries.
  EXPECT_EQ(2, Number("loaders"));
  EXPECT_NE(-1, script->GetGlobalString("missing").Find("no file '"));
  lua_State* L = script->GetState();
  for (const char* global : {"f", "hasIo", "hasOs", "hasDebug", "hasFfi"}) {
    lua_getglobal(L, global);
    // Nil and false both read as false here, which covers f, left nil by the failed loadfile, as
    // well as the comparisons and the pcall result.
    EXPECT_FALSE(lua_toboolean(L, -1)) << global;
    lua_pop(L, 1);
  }
}

// Every loader a script reaches takes text only, and files only from the
// assets: precompiled code (which the VM runs unchecked) and other roots of
// the file layer are refused with a message.
TEST_F(ScriptTest, LoadersTakeTextOfTheAssetsOnly) {
  str error;
  TScratchFile source("bc_source.lua", "return 6 * 7\n");
  auto code = LS50::TScriptCode::Compile(source.Name().c_str(), str(), &error);
  ASSERT_TRUE(code);
  // Built with an explicit length because compiled code can contain zero bytes, at which a plain C
  // string would end. The same holds for lua_pushlstring and for the str handed to DoLuaString
  // below.
  const std::string bytes(code->mBytes.c_str(), static_cast<size_t>(code->mLength));
  TScratchFile binary("binary.lua", bytes);
  TScratchFile module("bcmod.lua", bytes);
  TScratchFile text("text.lua", "return 'text'");
  script->SetPackagePath("qm_lua_?.lua");
  lua_State* L = script->GetState();
  lua_pushlstring(L, bytes.data(), bytes.size());
  lua_setglobal(L, "bc");
  const struct {
    const char* name;
    const char* chunk;  // sets r to the outcome
    const char* expected;
  } cases[] = {
      {"load", "local f, e = load(bc) r = tostring(f) .. ' ' .. tostring(e)", "nil "},
      {"load in binary mode", "local f, e = load(bc, 'x', 'b') r = tostring(f)", "nil"},
      {"load by reader", "local done = false local f = load(function() if done then return nil end done = true "
                         "return bc end) r = tostring(f)", "nil"},
      {"loadstring", "r = tostring(loadstring(bc))", "nil"},
      {"load of text", "r = load('return 5', 'five', 'b')()", "5"},
      {"load of text with a table", "r = load('return v', 'v', 't', { v = 'env' })()", "env"},
      {"loadstring of text", "r = loadstring('return 6')()", "6"},
      {"string.dump", "r = tostring(string.dump)", "nil"},
      {"loadfile", "local f, e = loadfile('qm_lua_binary.lua') r = e", "precompiled code is refused"},
      {"dofile", "local ok, e = pcall(dofile, 'qm_lua_binary.lua') r = e", "precompiled code is refused"},
      {"require", "local ok, e = pcall(require, 'bcmod') r = e", "precompiled code is refused"},
      {"dofile of text", "r = dofile('qm_lua_text.lua')", "text"},
      {"native path", "local f, e = loadfile('::/etc/hostname') r = e", "scripts load from the assets only"},
      {"user folder", "local ok, e = pcall(dofile, 'user:prefs.lua') r = e", "scripts load from the assets only"},
      {"parent step", "local f, e = loadfile('../qm_lua_text.lua') r = e", "scripts load from the assets only"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    script->DoLuaString(c.chunk);
    // Searched for a part of the text, since a refusal may carry more than the expected words,
    // such as a file name.
    const std::string result = script->GetGlobalString("r").c_str();
    EXPECT_NE(std::string::npos, result.find(c.expected)) << result;
    // A chunk that failed before setting r would otherwise be judged by the outcome of the case
    // before it.
    script->DoLuaString("r = nil");
  }
  // The engine's own entry for text does not run precompiled code either.
  testing::internal::CaptureStderr();
  script->DoLuaString(str(bytes.data(), static_cast<int>(bytes.size())));
  const std::string log = testing::internal::GetCapturedStderr();
  EXPECT_NE(std::string::npos, log.find("when parsing")) << log;
}

TEST_F(ScriptTest, SupportGlobals) {
  // The nil in the middle must keep its place, so that c gets 3. GetClosure stores the arguments
  // with the function: f1() gives 1 + 2 = 3 and f2() gives 3 * 4 = 12. DebugOut is redefined
  // before DumpTable so that the dump lands in a global.
  script->DoLuaString(
      "a, b, c = toparams({1, nil, 3})\n"
      "local f1 = GetClosure(function(x, y) return x + y end, 1, 2)\n"
      "local f2 = GetClosure(function(x, y) return x * y end, 3, 4)\n"
      "r1, r2 = f1(), f2()\n"
      "DebugOut('ignored')\n"
      "function DebugOut(t) dumped = t end\n"
      "DumpTable({k = {1}})");
  EXPECT_EQ(1, Number("a"));
  lua_getglobal(script->GetState(), "b");
  EXPECT_TRUE(lua_isnil(script->GetState(), -1));
  lua_pop(script->GetState(), 1);
  EXPECT_EQ(3, Number("c"));
  EXPECT_EQ(3, Number("r1"));
  EXPECT_EQ(12, Number("r2"));
  EXPECT_EQ("Dump Table: \n  k -> {\n    1 -> 1\n  }\n", std::string(script->GetGlobalString("dumped").c_str()));
  testing::internal::CaptureStderr();
  script->DoLuaString("_ALERT('by hand')");
  EXPECT_EQ("Lua error: by hand\n", testing::internal::GetCapturedStderr());
}

TEST_F(ScriptTest, CallFromOutsideWhileWaitingRunsAndLeavesTheWaitIntact) {
  script->DoLuaString("return function() coroutine.yield(); done = 1 end");
  ASSERT_TRUE(script->IsYielded());
  // This chunk returns no function, so it starts no coroutine that would take the place of the
  // waiting one.
  script->DoLuaString("outside = 5");
  EXPECT_EQ(5, Number("outside"));
  RunFrames(5);
  EXPECT_EQ(1, Number("done"));
}

TEST_F(ScriptTest, GlobalAccessorsKeepTheStack) {
  lua_State* L = script->GetState();
  script->SetGlobalString("name", "value");
  EXPECT_EQ("value", std::string(script->GetGlobalString("name").c_str()));
  EXPECT_EQ("", std::string(script->GetGlobalString("missing").c_str()));
  script->DoLuaString("t = {1, 2, 3, 4.5}");
  // The global exists but holds a string, which gives null just as a failed lookup would; a table
  // comes back as an object that the caller deletes.
  EXPECT_EQ(nullptr, script->GetGlobalTable("name"));
  LS50::TLuaTable* t = script->GetGlobalTable("t");
  ASSERT_NE(nullptr, t);
  delete t;
  lua_getglobal(L, "t");
  float values[4];
  script->PopFloat4(values);
  EXPECT_FLOAT_EQ(4.5f, values[3]);
  lua_pushstring(L, "not a table");
  script->PopFloat4(values);
  // A value that is not a table gives 0 instead of the 1 left from the call before, and it is
  // still popped, as the height check below shows.
  EXPECT_EQ(0, values[0]);
  EXPECT_EQ(0, lua_gettop(L));
}

TEST(ScriptJitTest, NoJitGivesPlainCoroutinesAndNoJitLibrary) {
  for (bool noJit : {false, true}) {
    SCOPED_TRACE(noJit);
    // Set before the script is constructed, because the check that follows expects the new state
    // to have the jit library or to lack it.
    TScript::SetJitDisabled(noJit);
    TScript script;
    lua_State* L = script.GetState();
    lua_getglobal(L, "jit");
    EXPECT_EQ(!noJit, lua_istable(L, -1));
    lua_pop(L, 1);
    script.DoLuaString("return function() coroutine.yield(); finished = 1 end");
    ASSERT_NE(nullptr, script.GetRunningChild());
    // Without the JIT the script still waits and finishes, but on a plain coroutine with no native
    // stack of its own.
    EXPECT_EQ(!noJit, script.GetRunningChild()->HasNativeStack());
    EXPECT_TRUE(script.IsYielded());
    script.Animate();
    EXPECT_EQ("1", std::string(script.GetGlobalString("finished").c_str()));
    EXPECT_EQ(nullptr, script.GetRunningChild());
  }
  // The switch is static and outlives this test, so later tests would otherwise run without the
  // JIT.
  TScript::SetJitDisabled(false);
}

TEST(ScriptThreadTest, DeletingAThreadLeavesTheParentUsable) {
  TScript script;
  // Negative, zero, small and large sizes must all give a usable thread, and deleting it must
  // leave the parent state able to run code.
  for (int size : {-1, 0, 1000, 300000}) {
    TLuaThread* thread = script.NewThread(size);
    EXPECT_TRUE(thread->IsThread());
    delete thread;
  }
  script.DoLuaString("still = 'usable'");
  EXPECT_EQ("usable", std::string(script.GetGlobalString("still").c_str()));
}

} // namespace

namespace {

TEST(ScriptCodeTest, CompiledCodeIsTheEnginesOwnFromTheFileLayer) {
  TScratchFile source("source.lua", "#!skipped\nreturn 6 * 7\n");
  str error;
  auto code = LS50::TScriptCode::Compile(source.Name().c_str(), str(), &error);
  ASSERT_TRUE(code);
  EXPECT_EQ(27, code->mBytes.c_str()[0]);
  EXPECT_TRUE(code->IsKindOf(&LS50::TScriptCode::ClassId));
  EXPECT_TRUE(code->IsKindOf(&LS50::TAsset::ClassId));
  EXPECT_EQ(LS50::TAsset::kLoaded, code->GetLoadState());
  TScript script;
  script.DoLuaString(("answer = dofile('" + source.Name() + "')").c_str());
  // The number 42 is read through the string accessor, which hands back its text form.
  EXPECT_EQ("42", std::string(script.GetGlobalString("answer").c_str()));

  TScratchFile broken("broken2.lua", "return = 1");
  EXPECT_FALSE(LS50::TScriptCode::Compile(broken.Name().c_str(), str(), &error));
  // The compile error has to name the file and the line, since the caller gets no code object to
  // ask.
  EXPECT_NE(-1, error.Find("broken2.lua:1:")) << error.c_str();
}

} // namespace
