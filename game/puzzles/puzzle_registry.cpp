#include "puzzles/puzzle_registry.h"

#include "core/base/str.h"

TPuzzle* MakePuzzleByName(const LS50::str& name) {
  struct TEntry {
    const char* name;
    TPuzzle* (*make)();
  };
  static const TEntry kPuzzles[] = {
      {"", nullptr},
  };
  for (const TEntry& entry : kPuzzles)
    if (entry.make && name == entry.name) return entry.make();
  return nullptr;
}
