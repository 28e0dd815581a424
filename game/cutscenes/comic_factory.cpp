// The comic factory: the task types a comic script can launch.

#include "core/base/str.h"
#include "cutscenes/black_bars_task.h"
#include "cutscenes/blur_board_tasks.h"
#include "cutscenes/car_task.h"
#include "cutscenes/comic_motion_tasks.h"
#include "cutscenes/comic_scene_tasks.h"
#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_dialog.h"
#include "cutscenes/comics_registry.h"
#include "cutscenes/credits_task.h"
#include "cutscenes/ghost_tasks.h"
#include "cutscenes/keypressed_task.h"
#include "tasks/camera_task.h"
#include "tasks/resource_tasks.h"
#include "tasks/snow_flake.h"
#include "tasks/sprite_frames.h"
#include "tasks/sprite_look.h"
#include "tasks/sprite_move.h"
#include "tasks/sprite_move_extended.h"
#include "tasks/sprite_oscillate.h"
#include "tasks/sprite_pickup_move.h"
#include "tasks/sprite_pulse.h"
#include "tasks/sprite_rotate.h"
#include "tasks/sprite_scale.h"
#include "tasks/sprite_scale_curves.h"
#include "tasks/sprite_scale_fade.h"
#include "tasks/sprite_shear.h"
#include "tasks/sprite_speed_move.h"
#include "tasks/sprite_wind.h"
#include "tasks/video_text_scale.h"
#include "tasks/wait_task.h"

#include "tasks/task_row.h"

using LS50::str;

namespace {

// In lookup order.
const TTaskRow kRows[] = {
    {"SpriteMoveBySpeed", MakeTask<TSpriteMoveBySpeed>},
    {"SpriteScaleXY", MakeTask<TSpriteScaleXY>},
    {"SpriteScrew", MakeTask<TSpriteScrew>},
    {"SpriteBrakeScaleXY", MakeTask<TSpriteBrakeScaleXY>},
    {"WaitTask", MakeTask<TWaitTask>},
    {"SpriteMove", MakeTask<TSpriteMove>},
    {"SpriteTwoPointOscillation", MakeTask<TSpriteTwoPointOscillation>},
    {"SpriteAlpha", MakeTask<TSpriteAlpha>},
    {"SpriteAlphaOscillation", MakeTask<TSpriteAlphaOscillation>},
    {"SpriteScale", MakeTask<TSpriteScale>},
    {"SpriteTremor", MakeTask<TSpriteTremor>},
    {"SpriteScale_relative", MakeTask<TSpriteScale_relative>},
    {"SpriteTint", MakeTask<TSpriteTint>},
    {"SpriteRotate", MakeTask<TSpriteRotate>},
    {"SpriteRotateBySpeed", MakeTask<TSpriteRotateBySpeed>},
    {"SpriteRotateExtended", MakeTask<TSpriteRotateExtended>},
    {"SpriteOscillation_forward", MakeTask<TSpriteOscillation_forward>},
    {"SpriteHolderOscillation", MakeTask<TSpriteHolderOscillation>},
    {"KeyPressed", MakeTask<TKeypressedTask>},
    {"SpriteProjectileMove", MakeTask<TSpriteProjectileMove>},
    {"SpriteScaleX", MakeTask<TSpriteScaleX>},
    {"SpriteCloneScaleX", MakeTask<TSpriteCenterScaleX>},
    {"SpriteMoveWithBraking", MakeTask<TSpriteMoveWithBraking>},
    {"SpriteBrakeMove", MakeTask<TSpriteBrakeMove>},
    {"SpriteAccelerateMove", MakeTask<TSpriteAccelerateMove>},
    {"CarTask", MakeTask<TCarTask>},
    {"PhoneTask", MakeTask<TPhoneTask>},
    {"SnowFlake", MakeTask<TSnowFlake>},
    {"CarComics6", MakeTask<TCarComics6>},
    {"BgCycleComics6", MakeTask<TBgCycleComics6>},
    {"BCHouseTask", MakeTask<TBCHouseTask>},
    {"GhostRotation", MakeTask<TGhostRotation>},
    {"GhostSprite", MakeTask<TGhostSprite>},
    {"GhostSpot", MakeTask<TGhostSpot>},
    {"DialogCreate", MakeTask<TComics_dialog>},
    {"DialogWaitEnd", MakeTask<TComics_dialogWaitEnd>},
    {"TCreditsTask", MakeTask<TCreditsTask>},
    {"BlackBarsAlpha", MakeTask<TBlackBarsTask>},
    {"CameraTask", MakeTask<TCameraTask>},
    {"ForestTask", MakeTask<TForestTask>},
    {"SpriteAnimation", MakeTask<TSpriteAnimation>},
    {"UnloadResGroup", MakeTask<TUnloadResGroup>},
    {"LoadResGroup", MakeTask<TLoadResGroup>},
    {"SpriteMoveExtended", MakeTask<TSpriteMoveExtended>},
    {"SpriteRotateByDur", MakeTask<TSpriteRotateByDur>},
    {"SpriteScaleAndRotate", MakeTask<TSpriteScaleAndRotate>},
    {"SpriteMoveAndScale", MakeTask<TSpriteMoveAndScale>},
    {"SpriteScaleAndAlpha", MakeTask<TSpriteScaleAndAlpha>},
    {"SpriteRotateByWind", MakeTask<TSpriteRotateByWind>},
    {"SpriteScaleAlt", MakeTask<TSpriteScaleAlt>},
    {"BlurSprite", MakeTask<TBlurSprite>},
    {"PlayVideo", MakeTask<TPlayVideo>},
    {"VideoTextScale", MakeTask<TVideoTextScale>},
    // No script type: the layer, centre and particle commands, whose own
    // names no task has, would otherwise launch nothing and change nothing.
    {"SetSpriteProps", MakeTask<TSetSpriteProps>},
};

// The video copies go into the comic's layers, looked up at each call: a
// task that outlives its comic touches nothing.
void HookVideoLayers(TVideoTextScale* task) {
  // The callback holds the task as a bare pointer, so it may be called only while the task exists.
  // Giving it to that same task ties the two together; do not store a copy elsewhere.
  task->SetLayerHook([task](const str& layer, const LS50::TSpritePtr& sprite, bool add) {
    // The owner is read when the callback runs, not when it is installed, because CreateTask has
    // not given the task an owner at that point. A registry pointer kept from creation time could
    // also be null or out of date by the time a copy is added or taken away.
    TComicsObjectRegistry* registry = task->mComicOwner ? task->mComicOwner->GetRegistry() : nullptr;
    if (!registry) return;
    // Adding needs the layer's name, while removal goes by the sprite alone, so the name passed
    // with a removal has no effect.
    if (add)
      registry->AddToLayer(layer, sprite);
    else
      registry->DetachSprite(sprite);
  });
}

}  // namespace

// Makes the task for a type name, or returns null if no row has it. The name is the task's, which
// can differ from the Lua command: "Wait" arrives here as "WaitTask" and "ShowCredits" as
// "TCreditsTask". Commands such as "SpriteSetCenter" have no row at all; Launch swaps in
// "SetSpriteProps" before the request gets this far.
TTask_base* TATaskLauncher::CreateTask(const str& type) const {
  const TTaskRow* row = FindTaskRow(kRows, type);
  // An unknown type must not reach CreateFromRow, which takes a reference to a row. The null goes
  // back to the caller, who has to check for it. The new task is not started here and the launcher
  // keeps no pointer to it.
  TTask_base* task = row ? CreateFromRow(*row) : nullptr;
  // A dynamic_cast of null gives null, so an unknown type passes through here without a test of
  // its own. The hook is installed before the task is handed out, so it is in place by the time
  // the task can start. Another task type that must reach the comic's layers would need its hook
  // set at this same point.
  if (auto* video = dynamic_cast<TVideoTextScale*>(task)) HookVideoLayers(video);
  return task;
}
