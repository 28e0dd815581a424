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

namespace {

template <class T>
TTask_base* Make() {
  return new T;
}

struct TFactoryRow {
  const char* type;
  bool suspend;  // belongs to its scene: not saved, killed on a scene change
  TTask_base* (*create)();  // null: the class is not built yet
};

// Every type name a launcher or a saved game may bring, in lookup order.
const TFactoryRow kRows[] = {
    {"SpriteMoveBySpeed", false, Make<TSpriteMoveBySpeed>},
    {"SpriteScaleAlphaLoop", false, Make<TSpriteScaleAlphaLoop>},
    {"SpriteScaleOscillation", false, Make<TSpriteScaleOscillation>},
    {"SpriteCenterMove", true, Make<TSpriteCenterMove>},
    {"SpriteSpiralMove", false, Make<TSpriteSpiralMove>},
    {"FadeAndSetScene", false, Make<TFadeAndSetSceneTask>},
    {"NewSceneAlphaAppear", false, Make<TNewSceneAlphaAppearTask>},
    {"ScaleAndAlphaSetScene", false, Make<TScaleAndAlphaSetSceneTask>},
    {"SpriteScaleXY", false, Make<TSpriteScaleXY>},
    {"SpriteScaleAndRotate", false, Make<TSpriteScaleAndRotate>},
    {"WaitTask", false, Make<TWaitTask>},
    {"SpriteMove", false, Make<TSpriteMove>},
    {"AmuletDoorMove", false, Make<TAmuletDoorMove>},
    {"SpriteTwoPointOscillation", false, Make<TSpriteTwoPointOscillation>},
    {"SpriteAlpha", false, Make<TSpriteAlpha>},
    {"SpriteAlphaOscillation", true, Make<TSpriteAlphaOscillation>},
    {"Scene_Fonarik", false, Make<TFonarikTask>},
    {"SetSpriteProps", false, Make<TSetSpriteProps>},
    {"SpriteScrew", false, Make<TSpriteScrew>},
    {"SpriteScale", false, Make<TSpriteScale>},
    {"SpriteTremor", false, Make<TSpriteTremor>},
    {"SpriteScale_relative", false, Make<TSpriteScale_relative>},
    {"SpriteTint", false, Make<TSpriteTint>},
    {"SpriteRotate", false, Make<TSpriteRotate>},
    {"SpriteRotateBySpeed", false, Make<TSpriteRotateBySpeed>},
    {"SpriteRotateExtended", false, Make<TSpriteRotateExtended>},
    {"SpriteOscillation_forward", true, Make<TSpriteOscillation_forward>},
    {"SpriteHolderOscillation", false, Make<TSpriteHolderOscillation>},
    {"Overlay_Message", false, Make<TMessageTask>},
    {"GhostRotation", false, Make<TGhostRotation>},
    {"GhostSprite", false, Make<TGhostSprite>},
    {"GhostSpot", false, Make<TGhostSpot>},
    {"PickUpWindow", false, Make<TPickUpWindow>},
    {"PopUpTutorial", false, Make<TPopUpTutorial>},
    {"KeyPressed", false, Make<TKeypressedTask>},
    {"SpriteProjectileMove", false, Make<TSpriteProjectileMove>},
    {"SpriteAccelerateMove", false, Make<TSpriteAccelerateMove>},
    {"SpritePickUpMove", false, Make<TSpritePickUpMove>},
    {"SpritePickUpMove2", false, Make<TSpritePickUpMove2>},
    {"SpritePickUpDust", false, Make<TSpritePickUpDust>},
    {"SpriteScaleX", false, Make<TSpriteScaleX>},
    {"SpriteCloneScaleX", false, Make<TSpriteCenterScaleX>},
    {"Wide_FX", false, Make<TWide_FX_Task>},
    {"ScaleAndMoveScene", false, Make<TScaleAndMoveScene>},
    {"SpriteMoveAndOscillationY", false, Make<TSpriteMoveAndOscillationY>},
    {"TaskLoading", false, Make<TTaskLoading>},
    {"ComicsOn", false, Make<TComicsOn>},
    {"SpriteMoveWithBraking", false, Make<TSpriteMoveWithBraking>},
    {"LaserTask", false, Make<TLaserTask>},
    {"BoardTask", false, Make<TBoardTask>},
    {"HintSparksTask", false, Make<THintSparksTask>},
    {"SpritePlayAlt", false, Make<TSpritePlayAlt>},
    {"PopUpTutorial2", false, Make<TPopUpTutorial2>},
    {"PlayRandomWritingSound", false, Make<TPlayRandomWritingSound>},
    {"PlayNamedSound2", false, Make<TPlayNamedSound2>},
    {"CardDeckMove", false, Make<TCardDeckMove>},
    {"LogoTask", false, Make<TLogoTask>},
    {"ShowCredits", false, Make<TCreditsTask>},
    {"Compass", false, Make<TCompass>},
    {"Clouds", true, Make<TClouds>},
    {"MoonTask", false, Make<TMoonTask>},
    {"RuneDisappearTask", false, Make<TRuneDisappearTask>},
    {"RandomMove", true, Make<TRandomMove>},
    {"StarFallTask", true, Make<TStarFallTask>},
    {"LoadResGroup", false, Make<TLoadResGroup>},
    {"UnloadResGroup", false, Make<TUnloadResGroup>},
    {"SpriteShake", false, Make<TSpriteShake>},
    {"Darkness_Destroyer", false, Make<TDarkness_Destroyer>},
    {"Flash_Darkness", false, Make<TFlash_Darkness>},
    {"AutoSave", false, Make<TAutoSave>},
    {"PlayMovie", false, Make<TPlayMovie>},
    {"CameraTask", true, Make<TCameraTask>},
    {"SpriteRotateByWind", true, Make<TSpriteRotateByWind>},
    {"WitchTask", true, Make<TWitchTask>},
    {"SpriteRotateByDur", true, Make<TSpriteRotateByDur>},
    {"PlayingVideo", false, Make<TPlayingVideo>},
    {"FormParticles", false, Make<TFormParticles>},
    {"ModelMove", true, Make<TModelMove>},
    {"BlurSprite", false, Make<TBlurSprite>},
    {"TutorialEnableDialog", false, Make<TTutorialEnableDialog>},
    {"SceneScale", false, Make<TSceneScale>},
    {"PlayVideo", false, Make<TPlayVideo>},
    {"SpriteScaleAlt", false, Make<TSpriteScaleAlt>},
    {"SpriteMoveExtended", false, Make<TSpriteMoveExtended>},
    {"SpriteAnimation", false, Make<TSpriteAnimation>},
    {"SetNoteText", false, Make<TSetNoteText>},
    {"SpriteRotateLooped", false, Make<TSpriteRotateLooped>},
    {"BirdsTask", false, Make<TBirdsTask>},
    {"SpriteMoveBezier", false, Make<TSpriteMoveBezier>},
    {"SpriteDrag", false, Make<TSpriteDrag>},
    {"Bg51Signs", false, nullptr},
    {"Bg51Darkfield", false, nullptr},
    {"SpriteScaleAndAlpha", false, Make<TSpriteScaleAndAlpha>},
    {"WrongMessage", false, Make<TMessageTask>},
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
