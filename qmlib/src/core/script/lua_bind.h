#pragma once
// Binding glue: exposes engine functions and member functions to Lua with
// typed argument and result conversion. Only binding files include this
// (it includes Lua); engine headers stay free of it.
//
// A bound closure carries one userdata (its first upvalue, no metatable)
// holding the object's address and the member-function pointer, or the
// free function's address. The bound object is not owned and must outlive
// the closure. Conversions never raise Lua errors: wrong types give 0, ""
// or false; missing arguments read as nil; extra arguments are ignored.
#include "core/script/lua_value.h"
#include "core/script/message.h"
#include "core/base/str.h"

#include <lua.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <new>
#include <tuple>
#include <type_traits>
#include <utility>

namespace LPCD {

template <class T>
struct TypeWrapper {};

// Arguments, from Lua stack positions 1, 2, ...
inline LS50::str Get(TypeWrapper<LS50::str>, lua_State* L, int index) {
  int type = lua_type(L, index);
  if (type != LUA_TSTRING && type != LUA_TNUMBER) return LS50::str();
  size_t length = 0;
  const char* bytes = lua_tolstring(L, index, &length);
  return LS50::str(bytes, static_cast<int>(length));
}

// Truncates toward zero to 32 bits; NaN and numbers out of any range give 0
// (mends a cast of those, which is undefined).
inline std::uint32_t ToWord(double value) {
  if (!(std::fabs(value) < 9.2e18)) return 0;
  return static_cast<std::uint32_t>(static_cast<std::int64_t>(value));
}

inline int Get(TypeWrapper<int>, lua_State* L, int index) {
  return static_cast<int>(ToWord(lua_tonumber(L, index)));
}
inline unsigned int Get(TypeWrapper<unsigned int>, lua_State* L, int index) {
  return ToWord(lua_tonumber(L, index));
}
inline float Get(TypeWrapper<float>, lua_State* L, int index) {
  return static_cast<float>(lua_tonumber(L, index));
}
inline double Get(TypeWrapper<double>, lua_State* L, int index) { return lua_tonumber(L, index); }
inline bool Get(TypeWrapper<bool>, lua_State* L, int index) { return lua_toboolean(L, index) != 0; }
// A handle on the argument (any type), deleted at the running script's next
// resume or call: the bound function must not keep it.
inline LS50::TLuaTable* Get(TypeWrapper<LS50::TLuaTable*>, lua_State* L, int index) {
  lua_pushvalue(L, index);
  auto* table = new LS50::TLuaTable(L);
  table->RegisterWithScript();
  return table;
}

// Results.
inline void Push(lua_State* L, const LS50::str& value) {
  lua_pushlstring(L, value.c_str(), static_cast<size_t>(value.ByteLength()));
}
inline void Push(lua_State* L, int value) { lua_pushnumber(L, value); }
inline void Push(lua_State* L, unsigned int value) { lua_pushnumber(L, value); }
inline void Push(lua_State* L, float value) { lua_pushnumber(L, value); }
inline void Push(lua_State* L, double value) { lua_pushnumber(L, value); }
inline void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
inline void Push(lua_State* L, LS50::TMessage* value) { LS50::TMessage::PushToLua(L, value); }

template <class T>
using Bare = std::remove_cv_t<std::remove_reference_t<T>>;

// A coroutine being ended keeps ending when the engine function it waited
// in returns normally (for instance one that caught the error of a call
// back into Lua): the error is raised again past that function.
bool IsEndingScript(lua_State* L);
// Our own count of nested native calls on the running native stack (the
// runtime keeps none that it shows): bound calls count themselves.
int* CallDepthCounter();
struct TCallDepthGuard {
  TCallDepthGuard() : counter(CallDepthCounter()) { ++*counter; }
  ~TCallDepthGuard() { --*counter; }
  TCallDepthGuard(const TCallDepthGuard&) = delete;
  TCallDepthGuard& operator=(const TCallDepthGuard&) = delete;
  int* counter;
};

inline int Finish(lua_State* L, int results) {
  if (IsEndingScript(L)) return luaL_error(L, "script ended while waiting");
  return results;
}

// Calls f with the converted arguments and pushes its result, if any.
template <class R, class... Args, class F, std::size_t... I>
int CallWithArgs(lua_State* L, F&& f, std::index_sequence<I...>) {
  // Converted from the last argument to the first.
  using TArgs = std::tuple<Bare<Args>...>;
  constexpr std::size_t kCount = sizeof...(Args);
  TArgs args;
  ((std::get<kCount - 1 - I>(args) = Get(TypeWrapper<std::tuple_element_t<kCount - 1 - I, TArgs>>(), L,
                                           static_cast<int>(kCount - I))),
   ...);
  if constexpr (std::is_void_v<R>) {
    f(std::get<I>(args)...);
    return 0;
  } else {
    Push(L, f(std::get<I>(args)...));
    return 1;
  }
}

template <class Callee, class Method>
struct TMemberBinding {
  Callee* object;
  Method method;
};

template <class Callee, class R, class... Args>
struct TMember {
  using Method = R (Callee::*)(Args...);
  static int Dispatch(lua_State* L) {
    auto* binding = static_cast<TMemberBinding<Callee, Method>*>(lua_touserdata(L, lua_upvalueindex(1)));
    Callee* object = binding->object;
    Method method = binding->method;
    int results;
    {
      TCallDepthGuard depth;
      results = CallWithArgs<R, Args...>(
          L, [object, method](auto&&... a) -> R { return (object->*method)(std::forward<decltype(a)>(a)...); },
          std::index_sequence_for<Args...>());
    }
    return Finish(L, results);
  }
};

template <class R, class... Args>
struct TFree {
  using Function = R (*)(Args...);
  static int Dispatch(lua_State* L) {
    Function function = *static_cast<Function*>(lua_touserdata(L, lua_upvalueindex(1)));
    int results;
    {
      TCallDepthGuard depth;
      results = CallWithArgs<R, Args...>(L, function, std::index_sequence_for<Args...>());
    }
    return Finish(L, results);
  }
};

template <class Callee>
struct TStateMember {
  using Method = int (Callee::*)(lua_State*);
  static int Dispatch(lua_State* L) {
    auto* binding = static_cast<TMemberBinding<Callee, Method>*>(lua_touserdata(L, lua_upvalueindex(1)));
    int results;
    {
      TCallDepthGuard depth;
      results = (binding->object->*binding->method)(L);
    }
    return Finish(L, results);
  }
};

// Reads the free function from the first upvalue and returns its answer.
inline int lua_StateFunctionDispatcher(lua_State* L) {
  auto function = *static_cast<lua_CFunction*>(lua_touserdata(L, lua_upvalueindex(1)));
  int results;
  {
    TCallDepthGuard depth;
    results = function(L);
  }
  return Finish(L, results);
}

// Pushes a closure over dispatch whose first upvalue is a copy of payload;
// the extra upvalues already on the stack follow it.
template <class Payload>
void PushClosure(lua_State* L, lua_CFunction dispatch, const Payload& payload, unsigned int extra) {
  static_assert(std::is_trivially_copyable_v<Payload>, "closure payloads are plain words");
  void* block = lua_newuserdata(L, sizeof(Payload));
  new (block) Payload(payload);
  lua_insert(L, -static_cast<int>(extra) - 1);
  lua_pushcclosure(L, dispatch, static_cast<int>(extra) + 1);
}

} // namespace LPCD

template <class Callee, class Object, class R, class... Args>
void lua_pushdirectclosure(lua_State* L, Object* object, R (Callee::*method)(Args...), unsigned int extra = 0) {
  using Binding = LPCD::TMemberBinding<Callee, R (Callee::*)(Args...)>;
  LPCD::PushClosure(L, &LPCD::TMember<Callee, R, Args...>::Dispatch, Binding{object, method}, extra);
}

template <class R, class... Args>
void lua_pushdirectclosure(lua_State* L, R (*function)(Args...), unsigned int extra = 0) {
  LPCD::PushClosure(L, &LPCD::TFree<R, Args...>::Dispatch, function, extra);
}

template <class Callee, class Object>
void lua_pushfunctorclosureex(lua_State* L, Object* object, int (Callee::*method)(lua_State*), unsigned int extra = 0) {
  using Binding = LPCD::TMemberBinding<Callee, int (Callee::*)(lua_State*)>;
  LPCD::PushClosure(L, &LPCD::TStateMember<Callee>::Dispatch, Binding{object, method}, extra);
}

inline void lua_pushfunctorclosure(lua_State* L, lua_CFunction function, unsigned int extra = 0) {
  LPCD::PushClosure(L, &LPCD::lua_StateFunctionDispatcher, function, extra);
}

namespace LPCD {

// Binds a function under a global name: Register(L, "Name", object, &T::F),
// Register(L, "Name", &F).
template <class... BindArgs>
void Register(lua_State* L, const char* name, BindArgs... bind) {
  lua_pushdirectclosure(L, bind...);
  lua_setglobal(L, name);
}

// Binds a member or free function that reads its own arguments from L and
// returns its result count.
template <class Callee, class Object>
void RegisterStateFunction(lua_State* L, const char* name, Object* object, int (Callee::*method)(lua_State*)) {
  lua_pushfunctorclosureex(L, object, method);
  lua_setglobal(L, name);
}
inline void RegisterStateFunction(lua_State* L, const char* name, lua_CFunction function) {
  lua_pushfunctorclosure(L, function);
  lua_setglobal(L, name);
}

} // namespace LPCD
