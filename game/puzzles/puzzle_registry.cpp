/*
 * Turns a script's puzzle name into a newly allocated puzzle object. MakePuzzleByName searches a
 * constant table that pairs each name with a maker function, and calls only the maker that
 * matches, so no puzzle is constructed until it is asked for. The caller owns the result.
 */
#include "puzzles/puzzle_registry.h"

#include "core/base/str.h"
#include "puzzles/big_clock.h"
#include "puzzles/butcher_gears.h"
#include "puzzles/butcher_lock.h"
#include "puzzles/carriage_puzzle.h"
#include "puzzles/cash_register.h"
#include "puzzles/case_puzzle.h"
#include "puzzles/circles_puzzle.h"
#include "puzzles/dicegame_puzzle.h"
#include "puzzles/dices_puzzle.h"
#include "puzzles/doors_puzzle.h"
#include "puzzles/slot_machine.h"
#include "puzzles/gates_clock.h"
#include "puzzles/gears_puzzle.h"
#include "puzzles/hospital_lock.h"
#include "puzzles/magic_square.h"
#include "puzzles/mosaic_puzzle.h"
#include "puzzles/new_piano.h"
#include "puzzles/old_piano.h"
#include "puzzles/photo_puzzle.h"
#include "puzzles/safelock_puzzle.h"
#include "puzzles/snake_lock.h"
#include "puzzles/snakes_puzzle.h"
#include "puzzles/spider_lock.h"
#include "puzzles/statue_puzzle.h"
#include "puzzles/surgeon_puzzle.h"
#include "puzzles/tictactoes_puzzle.h"
#include "puzzles/wings_puzzle.h"

namespace {

// Gives the different constructors one common function type, so their addresses fit in a single
// table. T must derive from TPuzzle and be constructible without arguments; a puzzle that needs
// arguments gets a maker of its own, as MakeAltarRunes does.
template <class T>
TPuzzle* Make() {
  return new T;
}

// The bonus chapter's altar: its carved stones are the dice game of the
// hall under pictures, states and help of their own.
TPuzzle* MakeAltarRunes() { return new TDices_Puzzle("altar_runes", "altar_runes"); }

}  // namespace

TPuzzle* MakePuzzleByName(const LS50::str& name) {
  struct TEntry {
    const char* name;
    TPuzzle* (*make)();
  };
  // A new puzzle needs its header above and a row here. Names must stay unique, since the first
  // match wins and a later duplicate would never be reached.
  static const TEntry kPuzzles[] = {
      {"newpiano_puzzle", &Make<TNewPiano_Puzzle>},
      {"gears_puzzle", &Make<TGearsPuzzle>},
      {"safelock_puzzle", &Make<TSafeLock_Puzzle>},
      {"cashregister_puzzle", &Make<TCashRegister_Puzzle>},
      {"oldpiano_puzzle", &Make<TOldPiano_Puzzle>},
      {"wings_puzzle", &Make<TWings_Puzzle>},
      {"snakes_puzzle", &Make<TSnakesPuzzle>},
      {"carriage_puzzle", &Make<TCarriagePuzzle>},
      {"snake_lock", &Make<TSnakeLock>},
      {"photo_puzzle", &Make<TPhoto_Puzzle>},
      {"dices_puzzle", &Make<TDices_Puzzle>},
      {"gatesclock_puzzle", &Make<TGatesClock>},
      {"magic_square", &Make<TMagicSquare>},
      {"surgeon_puzzle", &Make<TSurgeonPuzzle>},
      {"mosaic_puzzle", &Make<TMosaic_Puzzle>},
      {"case_puzzle", &Make<TCasePuzzle>},
      {"doors_puzzle", &Make<TDoors_Puzzle_arrow>},
      {"circles_puzzle", &Make<TCircles_Puzzle>},
      {"bigclock_puzzle", &Make<TBigClock>},
      {"tictactoes_puzzle", &Make<TTicTacToes_Puzzle>},
      {"statue_puzzle", &Make<TStatuePuzzle>},
      {"spider_lock", &Make<TSpiderLock>},
      {"butcher_gears", &Make<TButcherGears>},
      {"hospital_lock", &Make<THospital_Lock>},
      {"dicegame_puzzle", &Make<TDiceGame_Puzzle>},
      {"automat_puzzle", &Make<TAvtomat>},
      {"butcherlock_puzzle", &Make<TButcherLock_Puzzle>},
      {"altar_runes", &MakeAltarRunes},
  };
  // A row without a maker is passed over as if its name were unknown. "gears_puzzle" yields a new
  // TGearsPuzzle, whereas "Gears_Puzzle" matches nothing and falls through to null.
  for (const TEntry& entry : kPuzzles)
    if (entry.make && name == entry.name) return entry.make();
  return nullptr;
}
