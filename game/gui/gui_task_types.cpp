/*
 * Ties each task type name to the MakeTask instance for its class and bundles those rows with the
 * display's direct-action registrar into one table. Callers reach it only through the accessor at
 * the end, since the array and the table are local to this file.
 */
#include "gui/gui_task_types.h"

#include "gui/card_deck_move.h"
#include "gui/hint_sparks_task.h"
#include "gui/note_text_task.h"
#include "gui/pickup_window.h"
#include "gui/popup_tutorial.h"
#include "gui/scene_fade_tasks.h"
#include "gui/scene_transition.h"
#include "gui/sprite_drag.h"
#include "gui/tutorial_enable_dialog.h"
#include "gui/wide_fx_task.h"

// The display's direct actions (task_hud_actions_lua.cpp).
void RegisterHudActions(lua_State* L, TTaskLauncher* launcher);

namespace {

// The name is spelled separately from the class, so the two may differ: "Wide_FX" makes a
// TWide_FX_Task. Renaming a class leaves its string as it was.
const TTaskType kTypes[] = {
    {"FadeAndSetScene", false, MakeTask<TFadeAndSetSceneTask>},
    {"NewSceneAlphaAppear", false, MakeTask<TNewSceneAlphaAppearTask>},
    {"ScaleAndAlphaSetScene", false, MakeTask<TScaleAndAlphaSetSceneTask>},
    {"PickUpWindow", false, MakeTask<TPickUpWindow>},
    {"PopUpTutorial", false, MakeTask<TPopUpTutorial>},
    {"Wide_FX", false, MakeTask<TWide_FX_Task>},
    {"ScaleAndMoveScene", false, MakeTask<TScaleAndMoveScene>},
    {"HintSparksTask", false, MakeTask<THintSparksTask>},
    {"PopUpTutorial2", false, MakeTask<TPopUpTutorial2>},
    {"PlayRandomWritingSound", false, MakeTask<TPlayRandomWritingSound>},
    {"CardDeckMove", false, MakeTask<TCardDeckMove>},
    {"TutorialEnableDialog", false, MakeTask<TTutorialEnableDialog>},
    {"SceneScale", false, MakeTask<TSceneScale>},
    {"SetNoteText", false, MakeTask<TSetNoteText>},
    {"SpriteDrag", false, MakeTask<TSpriteDrag>},
};

// The row count is taken from the array, so a row added above is included without another edit.
const TTaskTypeTable kTable = {kTypes, sizeof kTypes / sizeof kTypes[0], &RegisterHudActions};

}  // namespace

const TTaskTypeTable& GuiTaskTypes() { return kTable; }
