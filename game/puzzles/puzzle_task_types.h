#pragma once
// The puzzles that scripts launch as tasks.

#include "tasks/task_types.h"

const TTaskTypeTable& PuzzleTaskTypes();
