/*
 * Turns a task's type name into a new task object. FindGameTaskType looks through this layer's own
 * table and then through those added by AddGameTaskTypes; IsKnownType and CreateTask both rest on
 * that lookup. An added table may also bring a function that registers script actions, which
 * RegisterGameTaskActions calls for the tables added by then, so tables have to be added before
 * that call.
 */
#include "tasks/task_types.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "tasks/ambient_tasks.h"
#include "tasks/camera_task.h"
#include "tasks/clouds_task.h"
#include "tasks/model_move.h"
#include "tasks/resource_tasks.h"
#include "tasks/rune_disappear.h"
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
#include "tasks/sprite_spiral_move.h"
#include "tasks/sprite_wind.h"
#include "tasks/video_tasks.h"
#include "tasks/wait_task.h"
#include "tasks/task_launcher.h"

namespace {

// This layer's types, in lookup order.
const TTaskType kTaskTypes[] = {
    {"SpriteMoveBySpeed", false, MakeTask<TSpriteMoveBySpeed>},
    {"SpriteScaleAlphaLoop", false, MakeTask<TSpriteScaleAlphaLoop>},
    {"SpriteScaleOscillation", false, MakeTask<TSpriteScaleOscillation>},
    {"SpriteCenterMove", true, MakeTask<TSpriteCenterMove>},
    {"SpriteSpiralMove", false, MakeTask<TSpriteSpiralMove>},
    {"SpriteScaleXY", false, MakeTask<TSpriteScaleXY>},
    {"SpriteScaleAndRotate", false, MakeTask<TSpriteScaleAndRotate>},
    {"WaitTask", false, MakeTask<TWaitTask>},
    {"SpriteMove", false, MakeTask<TSpriteMove>},
    {"SpriteTwoPointOscillation", false, MakeTask<TSpriteTwoPointOscillation>},
    {"SpriteAlpha", false, MakeTask<TSpriteAlpha>},
    {"SpriteAlphaOscillation", true, MakeTask<TSpriteAlphaOscillation>},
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
    {"SpriteProjectileMove", false, MakeTask<TSpriteProjectileMove>},
    {"SpriteAccelerateMove", false, MakeTask<TSpriteAccelerateMove>},
    {"SpritePickUpMove", false, MakeTask<TSpritePickUpMove>},
    {"SpritePickUpMove2", false, MakeTask<TSpritePickUpMove2>},
    {"SpritePickUpDust", false, MakeTask<TSpritePickUpDust>},
    {"SpriteScaleX", false, MakeTask<TSpriteScaleX>},
    {"SpriteCloneScaleX", false, MakeTask<TSpriteCenterScaleX>},
    {"SpriteMoveAndOscillationY", false, MakeTask<TSpriteMoveAndOscillationY>},
    {"TaskLoading", false, MakeTask<TTaskLoading>},
    {"SpriteMoveWithBraking", false, MakeTask<TSpriteMoveWithBraking>},
    {"SpritePlayAlt", false, MakeTask<TSpritePlayAlt>},
    {"Clouds", false, MakeTask<TClouds>},
    {"RuneDisappearTask", false, MakeTask<TRuneDisappearTask>},
    {"RandomMove", true, MakeTask<TRandomMove>},
    {"StarFallTask", true, MakeTask<TStarFallTask>},
    {"LoadResGroup", false, MakeTask<TLoadResGroup>},
    {"UnloadResGroup", false, MakeTask<TUnloadResGroup>},
    {"SpriteShake", false, MakeTask<TSpriteShake>},
    {"PlayMovie", false, MakeTask<TPlayMovie>},
    {"CameraTask", true, MakeTask<TCameraTask>},
    {"SpriteRotateByWind", true, MakeTask<TSpriteRotateByWind>},
    {"WitchTask", true, MakeTask<TWitchTask>},
    {"SpriteRotateByDur", true, MakeTask<TSpriteRotateByDur>},
    {"PlayingVideo", false, MakeTask<TPlayingVideo>},
    {"ModelMove", true, MakeTask<TModelMove>},
    {"PlayVideo", false, MakeTask<TPlayVideo>},
    {"SpriteScaleAlt", false, MakeTask<TSpriteScaleAlt>},
    {"SpriteMoveExtended", false, MakeTask<TSpriteMoveExtended>},
    {"SpriteAnimation", false, MakeTask<TSpriteAnimation>},
    {"SpriteRotateLooped", false, MakeTask<TSpriteRotateLooped>},
    {"SpriteMoveBezier", false, MakeTask<TSpriteMoveBezier>},
    {"SpriteScaleAndAlpha", false, MakeTask<TSpriteScaleAndAlpha>},
};

// A local static is built on first use, so a table can be added even from another file's static
// initialiser. The list holds pointers, so an added table must live as long as lookups go on.
std::vector<const TTaskTypeTable*>& AddedTables() {
  static std::vector<const TTaskTypeTable*> tables;
  return tables;
}

const TTaskType* FindIn(const TTaskType* types, std::size_t count, const LS50::str& type) {
  // The comparison is exact and case-sensitive, the first match wins, and the result points into
  // the table rather than to a copy.
  for (std::size_t i = 0; i < count; ++i)
    if (std::strcmp(types[i].type, type.c_str()) == 0) return &types[i];
  return nullptr;
}

}  // namespace

void AddGameTaskTypes(const TTaskTypeTable& table) {
  std::vector<const TTaskTypeTable*>& tables = AddedTables();
  // Compares addresses and not contents, so adding the same table again has no effect and its
  // actions are not registered twice by one call.
  if (std::find(tables.begin(), tables.end(), &table) == tables.end()) tables.push_back(&table);
}

const TTaskType* FindGameTaskType(const LS50::str& type) {
  // This layer's table comes first, so an added table cannot replace a type named here; among
  // added tables the earlier one wins. The key is the string and not the class:
  // "SpriteCloneScaleX" finds the row that makes a TSpriteCenterScaleX.
  if (const TTaskType* row = FindIn(kTaskTypes, sizeof kTaskTypes / sizeof kTaskTypes[0], type)) return row;
  for (const TTaskTypeTable* table : AddedTables())
    if (const TTaskType* row = FindIn(table->types, table->count, type)) return row;
  return nullptr;
}

void RegisterGameTaskActions(lua_State* L, TTaskLauncher* launcher) {
  // Runs in the order the tables were added; a table without an action function is skipped.
  for (const TTaskTypeTable* table : AddedTables())
    if (table->registerActions) table->registerActions(L, launcher);
}

// A row without a create function still counts as known here, although CreateTask answers null for
// it.
bool TTaskLauncher::IsKnownType(const LS50::str& type) { return FindGameTaskType(type) != nullptr; }

// Sets just the suspend flag and the type name; the id, owner and parameters are left to the
// caller, who must supply them before Start, since reading the parameters and finding the sprite
// depend on them.
TTask_base* TTaskLauncher::CreateTask(const LS50::str& type) const {
  const TTaskType* row = FindGameTaskType(type);
  if (!row || !row->create) return nullptr;
  TTask_base* task = row->create();
  // A row with false leaves the flag as the task's constructor set it.
  if (row->suspend) task->SetSuspend(true);
  // Save writes this name as the "type" attribute and CancelledTask compares it, so it has to be
  // the lookup name and not the class name.
  task->mTypeName = type;
  return task;
}
