// The comic factory: the task types a comic script can launch.
#include <cstring>

#include "core/base/str.h"
#include "cutscenes/black_bars_task.h"
#include "cutscenes/car_task.h"
#include "cutscenes/comic_motion_tasks.h"
#include "cutscenes/comic_task_manager.h"
#include "cutscenes/comics_dialog.h"
#include "cutscenes/keypressed_task.h"
#include "tasks/camera_task.h"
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
#include "tasks/wait_task.h"

using LS50::str;

namespace {

template <class T>
TTask_base* Make() {
  return new T;
}

struct TComicRow {
  const char* type;
  TTask_base* (*create)();  // null: the class is not built yet
};

// In lookup order.
const TComicRow kRows[] = {
    {"SpriteMoveBySpeed", Make<TSpriteMoveBySpeed>},
    {"SpriteScaleXY", Make<TSpriteScaleXY>},
    {"SpriteScrew", Make<TSpriteScrew>},
    {"SpriteBrakeScaleXY", Make<TSpriteBrakeScaleXY>},
    {"WaitTask", Make<TWaitTask>},
    {"SpriteMove", Make<TSpriteMove>},
    {"SpriteTwoPointOscillation", Make<TSpriteTwoPointOscillation>},
    {"SpriteAlpha", Make<TSpriteAlpha>},
    {"SpriteAlphaOscillation", Make<TSpriteAlphaOscillation>},
    {"SpriteScale", Make<TSpriteScale>},
    {"SpriteTremor", Make<TSpriteTremor>},
    {"SpriteScale_relative", Make<TSpriteScale_relative>},
    {"SpriteTint", Make<TSpriteTint>},
    {"SpriteRotate", Make<TSpriteRotate>},
    {"SpriteRotateBySpeed", Make<TSpriteRotateBySpeed>},
    {"SpriteRotateExtended", Make<TSpriteRotateExtended>},
    {"SpriteOscillation_forward", Make<TSpriteOscillation_forward>},
    {"SpriteHolderOscillation", Make<TSpriteHolderOscillation>},
    {"KeyPressed", Make<TKeypressedTask>},
    {"SpriteProjectileMove", Make<TSpriteProjectileMove>},
    {"SpriteScaleX", Make<TSpriteScaleX>},
    {"SpriteCloneScaleX", Make<TSpriteCenterScaleX>},
    {"SpriteMoveWithBraking", Make<TSpriteMoveWithBraking>},
    {"SpriteBrakeMove", Make<TSpriteBrakeMove>},
    {"SpriteAccelerateMove", Make<TSpriteAccelerateMove>},
    {"CarTask", Make<TCarTask>},
    {"PhoneTask", nullptr},
    {"SnowFlake", nullptr},
    {"CarComics6", Make<TCarComics6>},
    {"BgCycleComics6", Make<TBgCycleComics6>},
    {"BCHouseTask", Make<TBCHouseTask>},
    {"GhostRotation", nullptr},
    {"GhostSprite", nullptr},
    {"GhostSpot", nullptr},
    {"DialogCreate", Make<TComics_dialog>},
    {"DialogWaitEnd", Make<TComics_dialogWaitEnd>},
    {"TCreditsTask", nullptr},
    {"BlackBarsAlpha", Make<TBlackBarsTask>},
    {"CameraTask", Make<TCameraTask>},
    {"ForestTask", nullptr},
    {"SpriteAnimation", Make<TSpriteAnimation>},
    {"UnloadResGroup", nullptr},
    {"LoadResGroup", nullptr},
    {"SpriteMoveExtended", Make<TSpriteMoveExtended>},
    {"SpriteRotateByDur", Make<TSpriteRotateByDur>},
    {"SpriteScaleAndRotate", Make<TSpriteScaleAndRotate>},
    {"SpriteMoveAndScale", Make<TSpriteMoveAndScale>},
    {"SpriteScaleAndAlpha", Make<TSpriteScaleAndAlpha>},
    {"SpriteRotateByWind", Make<TSpriteRotateByWind>},
    {"SpriteScaleAlt", Make<TSpriteScaleAlt>},
    {"BlurSprite", nullptr},
    {"PlayVideo", nullptr},
    {"VideoTextScale", nullptr},
};

}  // namespace

TTask_base* TATaskLauncher::CreateTask(const str& type) const {
  for (const TComicRow& row : kRows) {
    if (std::strcmp(row.type, type.c_str()) != 0) continue;
    if (!row.create) return nullptr;
    TTask_base* task = row.create();
    task->mTypeName = type;
    return task;
  }
  return nullptr;
}
