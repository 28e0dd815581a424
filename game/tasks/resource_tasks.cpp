#include "tasks/resource_tasks.h"

#include "scene/fx_screen.h"
#include "tasks/mm_task_manager.h"
#include "scene/chapter.h"
#include "base/game_elements.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/pic.h"
#include "scene/scene.h"
#include "tasks/task_chapter.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {
str NameParam(const TLuaTableWrapper* params) {
  if (!params) return str();
  str name = params->GetStr("res");
  return name.ByteLength() > 0 ? name : params->GetStr("1");
}
}  // namespace

bool TLoadResGroup::Animate() {
  mRes = NameParam(mParams);
  TResourceManager* resources = TResourceManager::Instance();
  if (mParams && mParams->GetInt("comics", 0) == 1) {
    resources->LoadGroup(mRes);
    return false;
  }
  mChapter = TaskChapter(*this);
  if (!mChapter) return false;  // mends a crash when launched where no chapter runs (a comic, the title)
  const bool again = mParams && mParams->GetInt("scene", 0) == 1;
  if (mChapter->HasScene(mRes)) {
    // Asked to load again ("scene" = 1), a scene the chapter holds is not
    // loaded a second time: a second scene of one name would never be
    // found, yet drawn and saved twice. Its pictures come back instead.
    if (again) {
      if (TScene* scene = mChapter->FindScene(mRes)) scene->bPicsInUse = true;
      resources->LoadGroup(mRes);
    } else if (!mChapter->HasScenePics(mRes)) {
      resources->LoadGroup(mRes);
    }
  } else {
    if (!again) resources->LoadGroup(mRes);
    mChapter->LoadScene(mRes, str());
  }
  if (TFX_Screen* fx = TGameElements::Instance()->mFxGui) fx->Remove("autosave");
  return false;
}

void TUnloadResGroup::Start() {
  const str name = NameParam(mParams);
  const bool onlyPics = mParams && mParams->GetInt("onlypics", 0) == 1;
  // A comic's task too: a scene left loaded without its group would draw
  // pictures whose textures are gone.
  mChapter = TaskChapter(*this);
  if (mChapter && mChapter->HasScene(name)) {
    if (onlyPics) {
      mChapter->UnloadScene(name, true);
    } else {
      // A comic's task has no game owner: the game's own tasks of that
      // scene are the chapter's task manager's.
      TTaskManager* tasks = mOwner ? mOwner : TGameElements::Instance()->mTaskManager;
      if (tasks) tasks->KillLocationTasks(name);
      mChapter->UnloadScene(name, false);
    }
  }
  TResourceManager::Instance()->UnloadGroup(name);
}

void TPlayVideo::Setup() {
  mPicName = mParams ? mParams->GetStr("pic") : str();
  if (mMenuOwner && mMenuOwner->mMenu)
    mPic = mMenuOwner->mMenu->FindPic(mPicName);
  else if (TChapter* chapter = TaskChapter(*this))
    mPic = chapter->FindPic(mPicName);
  else
    mPic = nullptr;
  const int loop = mParams ? mParams->GetInt("loop", 2) : 2;
  const bool noHide = mParams && mParams->GetInt("nohide", 0) == 1;
  bMissing = mPic == nullptr;
  if (bMissing) {
    // A script that names no picture is a content fault: one line says so
    // instead of the task ending unseen.
    LS50::Trace(str::Printf("PlayVideo: no picture '%s' to play; the task ends", mPicName.c_str()));
    return;
  }
  mPic->Replay();
  mPic->bKeepShown = noHide;
  if (loop != 2) mPic->bLoop = loop == 1;
  // A looping movie belongs to its scene: the task goes when the scene does.
  SetSuspend(mPic->bLoop);
}

bool TPlayVideo::Animate() { return !bMissing && mPic->GetMovieState() == TPic::kPlaying; }
