/*
 * Registers the GUI, puzzle and cutscene task types, in that order, in one call.
 */
#include "play/game_task_types.h"

#include "cutscenes/cutscene_task_types.h"
#include "gui/gui_task_types.h"
#include "puzzles/puzzle_task_types.h"

void InstallGameTaskTypes() {
  AddGameTaskTypes(GuiTaskTypes());
  AddGameTaskTypes(PuzzleTaskTypes());
  AddGameTaskTypes(CutsceneTaskTypes());
}
