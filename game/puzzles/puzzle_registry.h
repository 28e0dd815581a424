#pragma once
// The puzzles of the game by their script names.

#include "core/base/str.h"

class TPuzzle;

// A new puzzle, detached from any host, or null when no built puzzle has
// that name (exact, case-sensitive).
TPuzzle* MakePuzzleByName(const LS50::str& name);
