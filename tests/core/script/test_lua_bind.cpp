/*
 * Tests the bridge between C++ and Lua: functions registered with LPCD::Register, TLuaTable
 * handles on script tables, and messages that pass between the two sides. The fixture registers
 * the methods of one target object, then each test runs Lua text and reads the outcome from
 * globals, the target's fields or a handle. Many tests end by checking that the Lua stack is
 * empty, since a helper that leaves a value behind would shift the arguments of later calls.
 */
#include "core/script/lua_bind.h"
#include "core/script/lua_message.h"
#include "core/script/lua_value.h"
#include "core/script/script.h"

#include <gtest/gtest.h>
#include <lua.hpp>

#include <string>
#include <vector>

using LS50::str;
using LS50::TLuaObjectWrapper;
using LS50::TLuaTable;
using LS50::TMessage;
using LS50::TScript;

namespace {

struct TBase {
  virtual ~TBase() = default;
  virtual str Who() { return "base"; }
};

struct TDerived : TBase {
  str Who() override { return "derived"; }
};

struct TTarget {
  std::vector<std::string> log;
  void Pair(str a, str b) { log.push_back(std::string(a.c_str()) + "|" + b.c_str()); }
  int AddInts(int a, unsigned int b) { return a + static_cast<int>(b); }
  float Half(float f) { return f / 2; }
  bool Not(bool b) { return !b; }
  str Six(str a, str b, str c, str d, str e, str f) {
    return a + b + c + d + e + f;
  }
  // Keeps the pointer without deleting it. The binding owns the handle and frees it before the
  // script's next call, so lastTable may be used only until then.
  void TakeTable(TLuaTable* t) {
    lastTable = t;
    lastNumber = t->GetNumber("n", -1);
  }
  // The binding itself takes the first upvalue, so values pushed by the registering code start at
  // index 2.
  int Varargs(lua_State* L) {
    lua_pushnumber(L, lua_gettop(L));
    lua_pushvalue(L, lua_upvalueindex(2));
    return 2;
  }
  TLuaTable* lastTable = nullptr;
  double lastNumber = 0;
};

int sDeletedMessages = 0;
// Counts deletions, so that the tests can tell when Lua's collector releases a message. The
// counter is global and each test that uses it sets it to 0 first.
struct TCountedMessage : TMessage {
  TCountedMessage(int type, str name) : TMessage(type, name) {}
  ~TCountedMessage() override { ++sDeletedMessages; }
};

TMessage* MakeMessage(int type, str name) { return new TCountedMessage(type, name); }
unsigned int Twice(unsigned int v) { return v * 2; }

class BindTest : public ::testing::Test {
protected:
  void SetUp() override {
    L = script.GetState();
    LS50::RegisterMessageMetatable(L);
    LPCD::Register(L, "Pair", &target, &TTarget::Pair);
    LPCD::Register(L, "AddInts", &target, &TTarget::AddInts);
    LPCD::Register(L, "Half", &target, &TTarget::Half);
    LPCD::Register(L, "Not", &target, &TTarget::Not);
    LPCD::Register(L, "Six", &target, &TTarget::Six);
    LPCD::Register(L, "TakeTable", &target, &TTarget::TakeTable);
    // Registers the base class method on a base pointer, so the call has to go through virtual
    // dispatch to reach "derived".
    LPCD::Register(L, "Who", static_cast<TBase*>(&derived), &TBase::Who);
    LPCD::Register(L, "MakeMessage", &MakeMessage);
    LPCD::Register(L, "Twice", &Twice);
    // The extra upvalue has to be on the stack before the closure is made; the last argument, 1,
    // says how many values to take.
    lua_pushstring(L, "extra");
    lua_pushfunctorclosureex(L, &target, &TTarget::Varargs, 1);
    lua_setglobal(L, "Varargs");
  }
  std::string Run(const char* expression) {
    script.DoLuaString((std::string("result = tostring(") + expression + ")").c_str());
    return script.GetGlobalString("result").c_str();
  }

  TScript script;
  lua_State* L = nullptr;
  TTarget target;
  TDerived derived;
};

TEST_F(BindTest, ArgumentAndResultConversions) {
  // Arguments are converted rather than refused. For Twice, 4294967295 * 2 is 8589934590, which
  // wraps modulo 2^32 to 4294967294. In Six, the number becomes "3", nil becomes empty text and
  // the seventh argument is dropped.
  struct TCase {
    const char* expression;
    const char* expected;
  } cases[] = {
      {"AddInts(2, 3)", "5"},
      {"AddInts('12', 1)", "13"},         // numeric text converted
      {"AddInts(3.9, 0)", "3"},           // truncated toward zero
      {"AddInts(-3.9, 0)", "-3"},
      {"AddInts('abc', nil)", "0"},       // anything else is 0
      {"AddInts()", "0"},                 // missing arguments read as nil
      {"AddInts(1e300, 0)", "0"},         // out of range: no undefined cast
      {"Twice(4294967295)", "4294967294"},  // unsigned wraps to 32 bits
      {"Half(3)", "1.5"},
      {"Not(nil)", "true"},
      {"Not(0)", "false"},                // only nil and false are false
      {"Six('a', 'b', 3, 'd', nil, 'f', 'ignored')", "ab3df"},
      {"Who()", "derived"},               // virtual through the base pointer
  };
  for (const TCase& c : cases) EXPECT_EQ(c.expected, Run(c.expression)) << c.expression;
}

TEST_F(BindTest, MissingTextArgumentsAreEmptyAndNumbersArriveAsText) {
  script.DoLuaString("Pair('one') Pair(3, {}) Pair(nil, true)");
  EXPECT_EQ((std::vector<std::string>{"one|", "3|", "|"}), target.log);
}

TEST_F(BindTest, StateFunctionsGetTheirExtraUpvaluesAfterTheBinding) {
  script.DoLuaString("count, extra = Varargs(1, 2, 3)");
  EXPECT_EQ("3", std::string(script.GetGlobalString("count").c_str()));
  EXPECT_EQ("extra", std::string(script.GetGlobalString("extra").c_str()));
}

TEST_F(BindTest, TableArgumentsLiveUntilTheScriptsNextCall) {
  script.DoLuaString("TakeTable({ n = 4 })");
  EXPECT_EQ(4, target.lastNumber);
  ASSERT_NE(nullptr, target.lastTable);
  // Still valid here: freed in one sweep before the next call.
  EXPECT_EQ(4, target.lastTable->GetNumber("n", 0));
  script.DoLuaString("x = 1");
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(0, lua_gettop(L));
}

TEST_F(BindTest, HandlesReadFieldsAndKeepTheStack) {
  script.DoLuaString(
      "t = { s = 'text', n = 2.5, ns = '7', b = false, sub = { 1, 2, 3 }, f = function() end, [1] = 'first' }");
  // A missing field and a field of the wrong type are told apart: the first gives the caller's
  // default, the second an empty text or 0. Numbers and numeric text convert both ways, and
  // GetTable gives null for a field that is not a table. Handles fetched here belong to the
  // caller, who deletes them.
  TLuaTable* t = script.GetGlobalTable("t");
  ASSERT_NE(nullptr, t);
  EXPECT_EQ("text", std::string(t->GetString("s", "d").c_str()));
  EXPECT_EQ("2.5", std::string(t->GetString("n", "d").c_str()));
  EXPECT_EQ("", std::string(t->GetString("sub", "d").c_str()));  // wrong type: empty
  EXPECT_EQ("d", std::string(t->GetString("missing", "d").c_str()));
  EXPECT_EQ("first", std::string(t->GetStringAt(1, "d").c_str()));
  EXPECT_EQ(7, t->GetNumber("ns", -1));
  EXPECT_EQ(0, t->GetNumber("s", -1));
  EXPECT_EQ(-1, t->GetNumber("missing", -1));
  EXPECT_FALSE(t->GetBool("b", true));
  EXPECT_TRUE(t->GetBool("missing", true));
  EXPECT_EQ(nullptr, t->GetTable("s"));
  TLuaTable* sub = t->GetTable("sub");
  ASSERT_NE(nullptr, sub);
  EXPECT_EQ(3, sub->GetLength());
  EXPECT_EQ(2, sub->GetNumberAt(2, 0));
  EXPECT_TRUE(t->IsTable());
  EXPECT_EQ(0, lua_gettop(L));
  delete sub;
  delete t;
}

TEST_F(BindTest, ColoursKeepTheDefaultsMissingComponents) {
  script.DoLuaString("t = { rgb = { 0.5, 0.25, 1 }, rgba = { 0, 0, 0, 0.5 }, notable = 3, { 1, 1, 1, 1 } }");
  TLuaTable* t = script.GetGlobalTable("t");
  const LS50::TColor def(0.1f, 0.2f, 0.3f, 0.4f);
  // With three components the alpha comes from the default, here 0.4. A value that is no table
  // gives the whole default.
  EXPECT_EQ(LS50::TColor(0.5f, 0.25f, 1, 0.4f), t->GetColor("rgb", def));
  EXPECT_EQ(LS50::TColor(0, 0, 0, 0.5f), t->GetColor("rgba", def));
  EXPECT_EQ(def, t->GetColor("notable", def));
  EXPECT_EQ(def, t->GetColor("missing", def));
  EXPECT_EQ(LS50::TColor(1, 1, 1, 1), t->GetColorAt(1, def));
  EXPECT_EQ(0, lua_gettop(L));
  delete t;
}

TEST_F(BindTest, NextVisitsEveryEntryOnceThenEndsWithNullInBoth) {
  script.DoLuaString("t = { a = 1, b = 2, 3, 4 }");
  TLuaTable* t = script.GetGlobalTable("t");
  TLuaObjectWrapper* key = nullptr;
  double sum = 0;
  int count = 0;
  // The caller deletes each value, while the key handle is passed back into Next to find the
  // following entry and is null after the last one. The pushed value must be popped, or the stack
  // check below fails.
  while (TLuaObjectWrapper* value = t->Next(&key)) {
    ASSERT_NE(nullptr, key);
    value->Push();
    sum += lua_tonumber(L, -1);
    lua_pop(L, 1);
    delete value;
    ++count;
  }
  EXPECT_EQ(nullptr, key);
  EXPECT_EQ(4, count);
  EXPECT_EQ(10, sum);
  EXPECT_EQ(0, lua_gettop(L));
  delete t;
}

TEST_F(BindTest, CopiesAreIndependentHandles) {
  // Tries both orders of deletion. Once t is nil, only the remaining handle keeps the table from
  // being collected, so a copy that shared the original's reference would fail in one of the
  // orders.
  for (bool originalFirst : {true, false}) {
    script.DoLuaString("t = { v = 1 }");
    auto* original = script.GetGlobalTable("t");
    auto* copy = new TLuaTable(*original);
    script.DoLuaString("t = nil");
    delete (originalFirst ? original : copy);
    lua_gc(L, LUA_GCCOLLECT, 0);
    TLuaTable* left = originalFirst ? copy : original;
    EXPECT_EQ(1, left->GetNumber("v", 0));
    delete left;
  }
}

TEST_F(BindTest, MessagesBelongToLuaOncePushed) {
  sDeletedMessages = 0;
  script.DoLuaString(
      "m = MakeMessage(1001, 'hello')\n"
      "kind, name, other = m.type, m.name, m.data");
  EXPECT_EQ("1001", std::string(script.GetGlobalString("kind").c_str()));
  EXPECT_EQ("hello", std::string(script.GetGlobalString("name").c_str()));
  EXPECT_EQ("", std::string(script.GetGlobalString("other").c_str()));
  EXPECT_EQ(0, sDeletedMessages);
  script.DoLuaString("m = nil");
  lua_gc(L, LUA_GCCOLLECT, 0);
  // The second collection shows that a message is not deleted again after its finalizer has run:
  // the count must be exactly 1.
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(1, sDeletedMessages);
}

TEST_F(BindTest, APostedScriptMessageComesBackAsTheSameObject) {
  sDeletedMessages = 0;
  // The weak table remembers the userdata without keeping it alive, so its identity can be
  // compared later even though posted is cleared.
  script.DoLuaString("posted = MakeMessage(3, 'button'); weak = setmetatable({ posted }, { __mode = 'v' })");
  lua_getglobal(L, "posted");
  auto* wrapper = new LS50::TLuaMessageWrapper(L);
  script.DoLuaString("posted = nil");
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(0, sDeletedMessages);  // the wrapper keeps it alive in the queue
  EXPECT_EQ(3, wrapper->mType);
  EXPECT_EQ("button", std::string(wrapper->mName.c_str()));

  TMessage* queued = wrapper;
  EXPECT_TRUE(queued->IsKindOf(&LS50::TLuaMessageWrapper::ClassId));
  EXPECT_TRUE(queued->IsKindOf(TMessage::ClassId()));
  EXPECT_TRUE(queued->IsType(TMessage::ClassId()));
  // IsType reports a wrapper as a plain TMessage, so only IsKindOf or FromMessage can recognise
  // it.
  EXPECT_FALSE(queued->IsType(&LS50::TLuaMessageWrapper::ClassId));
  ASSERT_EQ(wrapper, LS50::TLuaMessageWrapper::FromMessage(queued));
  TMessage plain;
  EXPECT_EQ(nullptr, LS50::TLuaMessageWrapper::FromMessage(&plain));

  // Delivery back to the script: its own userdata, then the wrapper goes.
  script.DoLuaString("function Receive(m) received = m end");
  lua_getglobal(L, "Receive");
  // The userdata is pushed as the argument before the wrapper is deleted. From then on the stack
  // slot keeps it alive until the call, so the order of these two lines matters.
  wrapper->mLuaMessage.Push();
  delete wrapper;
  script.RunFunction(1, 0);
  // Gives the name only if the received object is the very one posted; otherwise the text would be
  // "false".
  script.DoLuaString("same = tostring(received == weak[1] and received.name)");
  EXPECT_EQ("button", std::string(script.GetGlobalString("same").c_str()));
  script.DoLuaString("received = nil");
  lua_gc(L, LUA_GCCOLLECT, 0);
  EXPECT_EQ(1, sDeletedMessages);
  EXPECT_EQ(1000, TMessage::kUserMessageBase);
}

} // namespace
