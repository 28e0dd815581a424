#pragma once
// The window language's movie functions for Ogg Theora movies: a movie file
// ending in ".ogv" plays in a TVideoWindow over the top modal window; other
// files go on to the movie functions registered before (the Flash host).

struct lua_State;

namespace LS50 {

// Wraps the globals _StartMovie, _IsMoviePlaying, IsMovieReady and StopMovie
// of a window script state; call after they are registered.
void RegisterMovieNatives(lua_State* L);

}  // namespace LS50
