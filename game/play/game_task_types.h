#pragma once
// Adds the task types of every layer above the tasks (display, puzzles,
// comics and effects) to the game's table, once; before it only the picture
// tasks of the tasks layer are known by name.

void InstallGameTaskTypes();
