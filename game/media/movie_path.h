#pragma once
// The file of a movie named by game data or a script: "movies/" + name.
// A name that could leave the movies folder (a "..", a ":" or a leading
// "/" or "\") gives the empty path, which plays nothing, and one log line.

#include "core/base/str.h"

LS50::str MoviePath(const LS50::str& name);
