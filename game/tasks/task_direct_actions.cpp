// Direct actions of the task launcher that act on tasks and sprites.
#include <vector>

#include "core/base/matrix.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "scene/pic.h"
#include "render/animated_sprite.h"
#include "tasks/task_base.h"
#include "tasks/task_launcher.h"
#include "tasks/task_manager.h"
#include "ui/modal_window.h"

using LS50::str;

int TTaskLauncher::MapBlendMode(int value) {
  static const int kModes[7] = {0, 2, 4, 3, 1, 5, 6};
  // Values outside 0 to 6 fall back to mode 0; inside that range the table reorders them, so 1
  // gives 2 and 4 gives 1.
  return value >= 0 && value <= 6 ? kModes[value] : 0;
}

bool TTaskLauncher::CancelledTask(const str& type, const str& spriteName) {
  // Collected first, because ending a task removes it from the manager's tasks, which must not
  // change while they are walked.
  std::vector<TTask_base*> candidates;
  for (const auto& entry : mManager->GetTasks()) {
    TTask_base* task = entry.second;
    if (task->mTypeName == type && task->GetParams() && task->GetParams()->GetStr("name") == spriteName)
      candidates.push_back(task);
  }
  for (TTask_base* task : candidates) {
    LS50::TModalWindow* owner = mManager->mTaskListOwner;
    // A task is deleted once the window's list has let it go, so that the list keeps no pointer to
    // it. One that ignores cancelling or is not in the list is passed over for the next match.
    if (task->IgnoresCancel() || !owner || !owner->RemoveTask(task)) continue;
    // Copied now, since the task is gone by the time the manager is told.
    unsigned id = task->mTaskId;
    task->bKeepRunning = false;
    delete task;  // not silent: the owner forgets it and its script resumes
    mManager->RemoveTask(id);
    return true;
  }
  return false;
}

void TTaskLauncher::SpriteSetXY(const TLuaTableWrapper* target, float x, float y) {
  LS50::TSpritePtr sprite = mManager->ResolveSprite(target);
  if (!sprite) return;
  sprite->mSpec.matrix.row[2] = LS50::TVec3(x, y, 1);
}

void TTaskLauncher::SpriteBlendMode(const TLuaTableWrapper* target, int blendMode) {
  LS50::TSpritePtr sprite = mManager->ResolveSprite(target);
  if (sprite) sprite->mSpec.blendMode = MapBlendMode(blendMode);
}

void TTaskLauncher::SpriteParams(const TLuaTableWrapper* params) {
  LS50::TSpritePtr sprite = mManager->ResolveSprite(params);
  if (!sprite) return;
  LS50::TDrawSpec& spec = sprite->mSpec;
  // Missing values default to the sprite's present ones, read here before the matrix is changed.
  float x = params->GetReal("x", spec.matrix(2, 0));
  float y = params->GetReal("y", spec.matrix(2, 1));
  float alpha = params->GetReal("alpha", spec.alpha);
  float centreX = params->GetReal("centerx", spec.centre.x);
  float centreY = params->GetReal("centery", spec.centre.y);
  // Zero means not given for these four, so a call with angle 0 does not turn the sprite back
  // upright.
  float angle = params->GetReal("angle", 0), scale = params->GetReal("scale", 0);
  float scaleX = params->GetReal("scalex", 0), scaleY = params->GetReal("scaley", 0);
  float tint = params->GetReal("tint", 0);
  int blend = params->GetInt("blendmode", 0);
  int visible = params->GetInt("visible", -1);
  if (angle != 0) {
    LS50::TVec3 position = spec.matrix.row[2];
    spec.matrix = LS50::RotationMatrix(angle);
    spec.matrix.row[2] = position;
  } else {
    if (scaleX != 0) spec.matrix(0, 0) = scaleX;
    if (scaleY != 0) spec.matrix(1, 1) = scaleY;
  }
  // Comes after the per-axis values and replaces both: scalex 2 with scale 3 ends at 3.
  if (scale != 0) spec.matrix(0, 0) = spec.matrix(1, 1) = scale;
  spec.matrix.row[2] = LS50::TVec3(x, y, 1);
  spec.alpha = alpha;
  spec.centre = LS50::TVec2(centreX, centreY);
  // Unlike alpha and centre, a missing "blendmode" does not keep the sprite's mode but sets mode
  // 0.
  spec.blendMode = MapBlendMode(blend);
  if (tint == 1)
    spec.color = LS50::TColor(params->GetReal("tintr", 0), params->GetReal("tintg", 0), params->GetReal("tintb", 0), 1);
  // The scene picture of that name keeps the layer and the show state, so
  // that a saved game restores them.
  TChapter* chapter = TGameElements::Instance()->mChapter;
  if (!chapter) return;
  const str name = params->GetStr("name");
  if (TPic* pic = chapter->FindPic(name)) pic->SetLayer(sprite->GetLayer());
  // -1 stands for a missing "visible" and leaves the show state alone; 0 hides the picture and
  // other values show it.
  if (visible == -1) return;
  if (visible != 0)
    chapter->ShowPic(name);
  else
    chapter->HidePic(name);
}

void TTaskLauncher::SpritePlay(const str& parent, const str& name, const str& play) {
  if (!(parent == "scene")) return;
  // The picture keeps what it plays, so that a saved game plays it again.
  TChapter* chapter = TGameElements::Instance()->mChapter;
  if (TPic* pic = chapter ? chapter->FindPic(name) : nullptr) return pic->Play(play);
  // Reached when there is no chapter or it has no such picture; the sprite is then played
  // directly, and nothing remembers the animation for a save here.
  LS50::TAnimatedSpritePtr sprite = LS50::TAnimatedSprite::FromSprite(mManager->GetPicSprite(name));
  if (sprite) sprite->PlayAnimation(play);
}
