#include "tasks/task_launcher.h"

#include "media/video_tasks.h"

#include <cstring>

#include "cutscenes/autosave_task.h"
#include "cutscenes/comics_on_task.h"
#include "cutscenes/amulet_door_move.h"
#include "cutscenes/birds_task.h"
#include "cutscenes/blur_board_tasks.h"
#include "cutscenes/darkness_tasks.h"
#include "cutscenes/fonarik_task.h"
#include "cutscenes/ghost_tasks.h"
#include "cutscenes/credits_task.h"
#include "cutscenes/keypressed_task.h"
#include "cutscenes/laser_task.h"
#include "cutscenes/logo_task.h"
#include "cutscenes/message_task.h"
#include "cutscenes/small_effect_tasks.h"
#include "tasks/ambient_tasks.h"
#include "cutscenes/moon_task.h"
#include "puzzles/bg51_darkfield.h"
#include "puzzles/bg51_signs.h"
#include "tasks/camera_task.h"
#include "tasks/clouds_task.h"
#include "tasks/model_move.h"
#include "tasks/rune_disappear.h"
#include "tasks/scene_fade_tasks.h"
#include "tasks/scene_transition.h"
#include "gui/card_deck_move.h"
#include "gui/popup_tutorial.h"
#include "gui/tutorial_enable_dialog.h"
#include "gui/wide_fx_task.h"
#include "tasks/wait_task.h"
#include "tasks/resource_tasks.h"
#include "tasks/sprite_move.h"
#include "tasks/sprite_look.h"
#include "tasks/sprite_scale.h"
#include "tasks/sprite_rotate.h"
#include "tasks/sprite_oscillate.h"
#include "tasks/sprite_frames.h"
#include "tasks/sprite_scale_fade.h"
#include "tasks/sprite_shear.h"
#include "tasks/sprite_wind.h"
#include "tasks/sprite_pulse.h"
#include "tasks/sprite_speed_move.h"
#include "tasks/sprite_move_extended.h"
#include "tasks/sprite_pickup_move.h"
#include "gui/note_text_task.h"
#include "tasks/hint_sparks_task.h"
#include "gui/pickup_window.h"
#include "gui/sprite_drag.h"
#include "tasks/sprite_scale_curves.h"
#include "tasks/sprite_spiral_move.h"
#include "tasks/task_row.h"

namespace {

struct TFactoryRow {
  const char* type;
  bool suspend;  // belongs to its scene: not saved, killed on a scene change
  TTask_base* (*create)();  // a fresh task of the type
};

// Every type name a launcher or a saved game may bring, in lookup order.
const TFactoryRow kRows[] = {
    {"SpriteMoveBySpeed", false, MakeTask<TSpriteMoveBySpeed>},
    {"SpriteScaleAlphaLoop", false, MakeTask<TSpriteScaleAlphaLoop>},
    {"SpriteScaleOscillation", false, MakeTask<TSpriteScaleOscillation>},
    {"SpriteCenterMove", true, MakeTask<TSpriteCenterMove>},
    {"SpriteSpiralMove", false, MakeTask<TSpriteSpiralMove>},
    {"FadeAndSetScene", false, MakeTask<TFadeAndSetSceneTask>},
    {"NewSceneAlphaAppear", false, MakeTask<TNewSceneAlphaAppearTask>},
    {"ScaleAndAlphaSetScene", false, MakeTask<TScaleAndAlphaSetSceneTask>},
    {"SpriteScaleXY", false, MakeTask<TSpriteScaleXY>},
    {"SpriteScaleAndRotate", false, MakeTask<TSpriteScaleAndRotate>},
    {"WaitTask", false, MakeTask<TWaitTask>},
    {"SpriteMove", false, MakeTask<TSpriteMove>},
    {"AmuletDoorMove", false, MakeTask<TAmuletDoorMove>},
    {"SpriteTwoPointOscillation", false, MakeTask<TSpriteTwoPointOscillation>},
    {"SpriteAlpha", false, MakeTask<TSpriteAlpha>},
    {"SpriteAlphaOscillation", true, MakeTask<TSpriteAlphaOscillation>},
    {"Scene_Fonarik", false, MakeTask<TFonarikTask>},
    {"SetSpriteProps", false, MakeTask<TSetSpriteProps>},
    {"SpriteScrew", false, MakeTask<TSpriteScrew>},
    {"SpriteScale", false, MakeTask<TSpriteScale>},
    {"SpriteTremor", false, MakeTask<TSpriteTremor>},
    {"SpriteScale_relative", false, MakeTask<TSpriteScale_relative>},
    {"SpriteTint", false, MakeTask<TSpriteTint>},
    {"SpriteRotate", false, MakeTask<TSpriteRotate>},
    {"SpriteRotateBySpeed", false, MakeTask<TSpriteRotateBySpeed>},
    {"SpriteRotateExtended", false, MakeTask<TSpriteRotateExtended>},
    {"SpriteOscillation_forward", true, MakeTask<TSpriteOscillation_forward>},
    {"SpriteHolderOscillation", false, MakeTask<TSpriteHolderOscillation>},
    {"Overlay_Message", false, MakeTask<TMessageTask>},
    {"GhostRotation", false, MakeTask<TGhostRotation>},
    {"GhostSprite", false, MakeTask<TGhostSprite>},
    {"GhostSpot", false, MakeTask<TGhostSpot>},
    {"PickUpWindow", false, MakeTask<TPickUpWindow>},
    {"PopUpTutorial", false, MakeTask<TPopUpTutorial>},
    {"KeyPressed", false, MakeTask<TKeypressedTask>},
    {"SpriteProjectileMove", false, MakeTask<TSpriteProjectileMove>},
    {"SpriteAccelerateMove", false, MakeTask<TSpriteAccelerateMove>},
    {"SpritePickUpMove", false, MakeTask<TSpritePickUpMove>},
    {"SpritePickUpMove2", false, MakeTask<TSpritePickUpMove2>},
    {"SpritePickUpDust", false, MakeTask<TSpritePickUpDust>},
    {"SpriteScaleX", false, MakeTask<TSpriteScaleX>},
    {"SpriteCloneScaleX", false, MakeTask<TSpriteCenterScaleX>},
    {"Wide_FX", false, MakeTask<TWide_FX_Task>},
    {"ScaleAndMoveScene", false, MakeTask<TScaleAndMoveScene>},
    {"SpriteMoveAndOscillationY", false, MakeTask<TSpriteMoveAndOscillationY>},
    {"TaskLoading", false, MakeTask<TTaskLoading>},
    {"ComicsOn", false, MakeTask<TComicsOn>},
    {"SpriteMoveWithBraking", false, MakeTask<TSpriteMoveWithBraking>},
    {"LaserTask", false, MakeTask<TLaserTask>},
    {"BoardTask", false, MakeTask<TBoardTask>},
    {"HintSparksTask", false, MakeTask<THintSparksTask>},
    {"SpritePlayAlt", false, MakeTask<TSpritePlayAlt>},
    {"PopUpTutorial2", false, MakeTask<TPopUpTutorial2>},
    {"PlayRandomWritingSound", false, MakeTask<TPlayRandomWritingSound>},
    {"PlayNamedSound2", false, MakeTask<TPlayNamedSound2>},
    {"CardDeckMove", false, MakeTask<TCardDeckMove>},
    {"LogoTask", false, MakeTask<TLogoTask>},
    {"ShowCredits", false, MakeTask<TCreditsTask>},
    {"Compass", false, MakeTask<TCompass>},
    {"Clouds", true, MakeTask<TClouds>},
    {"MoonTask", false, MakeTask<TMoonTask>},
    {"RuneDisappearTask", false, MakeTask<TRuneDisappearTask>},
    {"RandomMove", true, MakeTask<TRandomMove>},
    {"StarFallTask", true, MakeTask<TStarFallTask>},
    {"LoadResGroup", false, MakeTask<TLoadResGroup>},
    {"UnloadResGroup", false, MakeTask<TUnloadResGroup>},
    {"SpriteShake", false, MakeTask<TSpriteShake>},
    {"Darkness_Destroyer", false, MakeTask<TDarkness_Destroyer>},
    {"Flash_Darkness", false, MakeTask<TFlash_Darkness>},
    {"AutoSave", false, MakeTask<TAutoSave>},
    {"PlayMovie", false, MakeTask<TPlayMovie>},
    {"CameraTask", true, MakeTask<TCameraTask>},
    {"SpriteRotateByWind", true, MakeTask<TSpriteRotateByWind>},
    {"WitchTask", true, MakeTask<TWitchTask>},
    {"SpriteRotateByDur", true, MakeTask<TSpriteRotateByDur>},
    {"PlayingVideo", false, MakeTask<TPlayingVideo>},
    {"FormParticles", false, MakeTask<TFormParticles>},
    {"ModelMove", true, MakeTask<TModelMove>},
    {"BlurSprite", false, MakeTask<TBlurSprite>},
    {"TutorialEnableDialog", false, MakeTask<TTutorialEnableDialog>},
    {"SceneScale", false, MakeTask<TSceneScale>},
    {"PlayVideo", false, MakeTask<TPlayVideo>},
    {"SpriteScaleAlt", false, MakeTask<TSpriteScaleAlt>},
    {"SpriteMoveExtended", false, MakeTask<TSpriteMoveExtended>},
    {"SpriteAnimation", false, MakeTask<TSpriteAnimation>},
    {"SetNoteText", false, MakeTask<TSetNoteText>},
    {"SpriteRotateLooped", false, MakeTask<TSpriteRotateLooped>},
    {"BirdsTask", false, MakeTask<TBirdsTask>},
    {"SpriteMoveBezier", false, MakeTask<TSpriteMoveBezier>},
    {"SpriteDrag", false, MakeTask<TSpriteDrag>},
    {"Bg51Signs", false, MakeTask<TBg51Signs>},
    {"Bg51Darkfield", false, MakeTask<TBg51Darkfield>},
    {"SpriteScaleAndAlpha", false, MakeTask<TSpriteScaleAndAlpha>},
    {"WrongMessage", false, MakeTask<TMessageTask>},
};

const TFactoryRow* FindRow(const LS50::str& type) {
  for (const TFactoryRow& row : kRows)
    if (std::strcmp(row.type, type.c_str()) == 0) return &row;
  return nullptr;
}

}  // namespace

bool TTaskLauncher::IsKnownType(const LS50::str& type) { return FindRow(type) != nullptr; }

TTask_base* TTaskLauncher::CreateTask(const LS50::str& type) const {
  const TFactoryRow* row = FindRow(type);
  if (!row || !row->create) return nullptr;
  TTask_base* task = row->create();
  if (row->suspend) task->SetSuspend(true);
  task->mTypeName = type;
  return task;
}
