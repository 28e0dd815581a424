#pragma once
// What the puzzles of the second group share beyond TPuzzle: their global
// states (first run, numbers, range-checked indices), the item-in-hand
// pattern, handing out an item found inside a puzzle, hint messages and the
// cursor kinds. Free functions over a puzzle so that each puzzle still
// derives from TPuzzle alone. Main thread only.

#include <initializer_list>

#include "core/base/random.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"

class TPuzzle;

namespace PuzzleKit {

// The chapter's global states through the puzzle's host (defaults when the
// puzzle has no host or chapter). Set runs the scene's triggers; SetSilent
// is for progress that only the puzzle reads back.
LS50::str GetState(const TPuzzle& puzzle, const LS50::str& key, const LS50::str& def);
void SetState(const TPuzzle& puzzle, const LS50::str& key, const LS50::str& value);
void SetSilent(const TPuzzle& puzzle, const LS50::str& key, const LS50::str& value);
// The leading decimal number of the state (0 when there is none).
int GetInt(const TPuzzle& puzzle, const LS50::str& key, int def);
void SetIntSilent(const TPuzzle& puzzle, const LS50::str& key, int value);
bool IsTrue(const TPuzzle& puzzle, const LS50::str& key, bool def);

// "<prefix>.first_run.state": answers whether the puzzle was never opened
// and marks it opened.
bool TakeFirstRun(const TPuzzle& puzzle, const LS50::str& prefix);
// Saved indices read as numbers; every one must lie in [0, count). False
// (with one log line naming the puzzle) when one does not, so the caller
// starts from its first-run layout.
bool ReadIndices(const TPuzzle& puzzle, const LS50::str& what, const LS50::str* keys, int n, int count, int* out);
// value mod count into [0, count), the way rings and dials turn.
int Wrap(int value, int count);
// A generator seeded from the platform timer, for first-run deals.
LS50::TRandom FreshRandom();

// A sprite of the texture under parent. anchored: the texture's point
// `centre` (from its top-left corner) stands at `at` and is the pivot of its
// rotation (draw flag 8); else the texture is centred on `at`.
LS50::TSpritePtr AddSprite(const LS50::TSpritePtr& parent, int layer, const LS50::str& textureKey,
                           const LS50::TVec2& at, const LS50::TVec2& centre = LS50::TVec2(0, 0), bool anchored = true);
// Rotation (radians, clockwise on screen) about the sprite's anchor at `at`.
void Pose(const LS50::TSpritePtr& sprite, const LS50::TVec2& at, float angle = 0);
// Half the texture's width and height (0, 0 for a missing texture).
LS50::TVec2 HalfSize(const LS50::str& textureKey);

// A click on the display's own controls (skip, close, help) that the
// puzzle must leave to them: puzzles that answer every click check this
// first and return false. Mends a puzzle that consumes every click locking
// the player out of skip and close (the controls lie over the puzzle).
bool LeaveToDisplay(LS50::TPoint p);

// Help record and skip, on the frame and the display.
void SetHelpAndSkip(const TPuzzle& puzzle, const LS50::str& helpName, bool skipEnabled);
// The line a refused skip shows (the item the puzzle waits for).
void SetSkipRefusal(const TPuzzle& puzzle, const LS50::str& label);

// A click while the cursor holds an item is spent on it.
enum class EHeld {
  kEmptyHand,  // nothing held: the click is for play
  kWrongItem,  // "universal.wrong" shown; the item stays in the hand
  kTaken,      // an accepted item: hand cleared, removed from the inventory
};
struct TItemUse {
  EHeld held = EHeld::kEmptyHand;
  int index = -1;  // which accepted item was taken
};
TItemUse UseHeldItem(std::initializer_list<const char*> accepted);
inline TItemUse UseHeldItem(const char* accepted) { return UseHeldItem({accepted}); }

// An item found inside a puzzle: "GreenObjectClicked1" with the table the
// scene scripts fly it into the inventory with, then "<item>.grobj" =
// "found". at is the item's place on the screen; textureKey its picture.
void HandOutItem(const TPuzzle& puzzle, const LS50::str& item, const LS50::str& textureKey, const LS50::TVec2& at);
LS50::str FoundKey(const LS50::str& item);
bool IsFound(const TPuzzle& puzzle, const LS50::str& item);

// Cursor kinds over a puzzle: kTake over what can be grabbed, pressed or
// taken, kPuzzle over the play area while an item is missing (both held
// against the cursor's own reset), kNormal else. Answers whether a held
// kind was set (what OnMouseMove returns).
enum class ECursor { kNormal, kTake, kPuzzle };
bool SetCursor(ECursor kind);

}  // namespace PuzzleKit
