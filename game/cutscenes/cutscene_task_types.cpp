/*
 * Binds task names to factories for their classes and hands the table out together with the
 * function that registers the light actions.
 */
#include "cutscenes/cutscene_task_types.h"

#include "cutscenes/amulet_door_move.h"
#include "cutscenes/autosave_task.h"
#include "cutscenes/birds_task.h"
#include "cutscenes/blur_board_tasks.h"
#include "cutscenes/comics_on_task.h"
#include "cutscenes/credits_task.h"
#include "cutscenes/darkness_tasks.h"
#include "cutscenes/fonarik_task.h"
#include "cutscenes/ghost_tasks.h"
#include "cutscenes/keypressed_task.h"
#include "cutscenes/laser_task.h"
#include "cutscenes/logo_task.h"
#include "cutscenes/message_task.h"
#include "cutscenes/moon_task.h"
#include "cutscenes/small_effect_tasks.h"

// The flashlight's and the darkness's direct actions (task_light_actions_lua.cpp).
void RegisterLightActions(lua_State* L, TTaskLauncher* launcher);

namespace {

// Each row pairs a name with a MakeTask instance for one class, so a new task type needs its
// header above and a row here. Two names may share a class: Overlay_Message and WrongMessage both
// make a TMessageTask.
const TTaskType kTypes[] = {
    {"AmuletDoorMove", false, MakeTask<TAmuletDoorMove>},
    {"Scene_Fonarik", false, MakeTask<TFonarikTask>},
    {"Overlay_Message", false, MakeTask<TMessageTask>},
    {"GhostRotation", false, MakeTask<TGhostRotation>},
    {"GhostSprite", false, MakeTask<TGhostSprite>},
    {"GhostSpot", false, MakeTask<TGhostSpot>},
    {"KeyPressed", false, MakeTask<TKeypressedTask>},
    {"ComicsOn", false, MakeTask<TComicsOn>},
    {"LaserTask", false, MakeTask<TLaserTask>},
    {"BoardTask", false, MakeTask<TBoardTask>},
    {"PlayNamedSound2", false, MakeTask<TPlayNamedSound2>},
    {"LogoTask", false, MakeTask<TLogoTask>},
    {"ShowCredits", false, MakeTask<TCreditsTask>},
    {"Compass", false, MakeTask<TCompass>},
    {"MoonTask", false, MakeTask<TMoonTask>},
    {"Darkness_Destroyer", false, MakeTask<TDarkness_Destroyer>},
    {"Flash_Darkness", false, MakeTask<TFlash_Darkness>},
    {"AutoSave", false, MakeTask<TAutoSave>},
    {"FormParticles", false, MakeTask<TFormParticles>},
    {"BlurSprite", false, MakeTask<TBlurSprite>},
    {"BirdsTask", false, MakeTask<TBirdsTask>},
    {"WrongMessage", false, MakeTask<TMessageTask>},
};

// The row count is worked out from the array, so an added row is counted without another edit;
// this needs kTypes to be a true array here, not a pointer.
const TTaskTypeTable kTable = {kTypes, sizeof kTypes / sizeof kTypes[0], &RegisterLightActions};

}  // namespace

// The table has static storage, so the reference stays valid until the program ends.
const TTaskTypeTable& CutsceneTaskTypes() { return kTable; }
