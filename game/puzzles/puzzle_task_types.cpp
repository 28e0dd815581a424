/*
 * Pairs two task names with their MakeTask functions in a constant table whose entry count follows
 * the array's size.
 */
#include "puzzles/puzzle_task_types.h"

#include "puzzles/bg51_darkfield.h"
#include "puzzles/bg51_signs.h"

namespace {

const TTaskType kTypes[] = {
    {"Bg51Signs", false, MakeTask<TBg51Signs>},
    {"Bg51Darkfield", false, MakeTask<TBg51Darkfield>},
};

const TTaskTypeTable kTable = {kTypes, sizeof kTypes / sizeof kTypes[0], nullptr};

}  // namespace

const TTaskTypeTable& PuzzleTaskTypes() { return kTable; }
