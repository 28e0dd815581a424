// The window language's movie functions over the video window. A Theora
// movie plays in one window named "moviewindow" that covers the top modal
// window, the picture centred at its size; it is found again by name, so a
// layer popped with its movie leaves nothing dangling. Each wrapper keeps the
// function it replaces as its upvalue and hands it what is not a Theora movie.
#include "audio/video_window_lua.h"

#include <lua.hpp>

#include "audio/video_window.h"
#include "core/script/lua_bind.h"
#include "ui/modal_window.h"
#include "ui/window_manager.h"

namespace LS50 {

namespace {

const char kMovieWindowName[] = "moviewindow";

TModalWindow* TopModal() {
  TWindowManager* manager = TWindowManager::GetInstance();
  return manager ? manager->GetTopModal() : nullptr;
}

TVideoWindow* FindMovieWindow() {
  for (TWindow* w = TopModal(); w; w = w->GetParent()) {
    if (TVideoWindow* movie = WindowCast<TVideoWindow>(w->FindChildWindow(kMovieWindowName, -1))) return movie;
  }
  return nullptr;
}

void DestroyMovieWindow(TVideoWindow* movie) {
  if (!movie) return;
  if (TWindow* parent = movie->GetParent()) parent->RemoveChild(movie);
  TWindowManager::GetInstance()->SafeDestroyWindow(movie);
}

bool IsTheoraMovie(const str& name) {
  const int n = name.ByteLength();
  return n > 4 && str(name.c_str() + n - 4).ToLower() == str(".ogv");
}

// Calls the wrapped function with this call's arguments; its results.
int CallWrapped(lua_State* L) {
  const int args = lua_gettop(L);
  lua_pushvalue(L, lua_upvalueindex(1));
  if (!lua_isfunction(L, -1)) {
    lua_pop(L, 1);
    return 0;
  }
  lua_insert(L, 1);
  lua_call(L, args, LUA_MULTRET);
  return lua_gettop(L);
}

// _StartMovie(movie, translate, allowinput): true when the movie plays. The
// translation and input switches belong to the hosted movies and change
// nothing for a Theora movie.
int StartMovie(lua_State* L) {
  const str name = LPCD::Get(LPCD::TypeWrapper<str>(), L, 1);
  if (!IsTheoraMovie(name)) return CallWrapped(L);
  TModalWindow* top = TopModal();
  DestroyMovieWindow(FindMovieWindow());
  if (!top) {
    lua_pushboolean(L, false);
    return 1;
  }
  TVideoWindow* movie = new TVideoWindow;
  movie->SetName(kMovieWindowName);
  top->AddChild(movie, false);
  movie->SetPosition(0, 0);
  movie->SetSize(top->GetWidth(), top->GetHeight());
  movie->Open(name, false);
  const bool playing = movie->HasMovie();
  if (!playing) DestroyMovieWindow(movie);
  lua_pushboolean(L, playing);
  return 1;
}

// _IsMoviePlaying and IsMovieReady: a Theora movie is ready while it plays.
int IsMoviePlaying(lua_State* L) {
  TVideoWindow* movie = FindMovieWindow();
  if (!movie) return CallWrapped(L);
  lua_pushboolean(L, movie->HasMovie());
  return 1;
}

int StopMovie(lua_State* L) {
  DestroyMovieWindow(FindMovieWindow());
  return CallWrapped(L);
}

void Wrap(lua_State* L, const char* name, lua_CFunction function) {
  lua_getglobal(L, name);
  lua_pushcclosure(L, function, 1);
  lua_setglobal(L, name);
}

}  // namespace

void RegisterMovieNatives(lua_State* L) {
  Wrap(L, "_StartMovie", StartMovie);
  Wrap(L, "_IsMoviePlaying", IsMoviePlaying);
  Wrap(L, "IsMovieReady", IsMoviePlaying);
  Wrap(L, "StopMovie", StopMovie);
}

}  // namespace LS50
