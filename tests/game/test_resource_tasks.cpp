// The scene load and unload tasks and the picture-movie task in a running
// chapter of two scenes ("a" loaded at the start, "b" on demand).
#include "game/gamewindow_bed.h"
#include "scene/chapter.h"
#include "base/lua_table_wrapper.h"
#include "media/resource_manager.h"
#include "scene/scene.h"
#include "tasks/task_base.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

// Launches resource and video tasks by name in a game window and checks what they leave behind:
// the chapter's scenes, their pictures, the loaded flag of a group and the task itself. A test
// builds a bed, launches a task, runs one frame and then looks the task up by its id.
const char kScene[] = "<scene name='%s'><objects><gray_objects><gray_object name='lamp_%s'/></gray_objects>"
                      "</objects></scene>";

struct TTasksBed : TGameBed {
  TTasksBed()
      : TGameBed({{"ch/a.xml", str::Printf(kScene, "a", "a").c_str()},
                  {"ch/b.xml", str::Printf(kScene, "b", "b").c_str()},
                  {"resources.xml", "<root><resgroup id='b'><res_alt name='b.tex' file='b.png'/></resgroup></root>"}},
                 ChapterOfTwoScenes()) {
    // The base has already set up the files, so the next Instance() call reads this bed's
    // resources.xml and not an older one.
    TResourceManager::Destroy();
    chapter = window->GetChapter();
  }
  ~TTasksBed() { TResourceManager::Destroy(); }
  // Launches the task with the positional name and the numbers; answers
  // whether it still runs after one frame.
  bool RunTask(const char* type, const char* name, std::initializer_list<std::pair<const char*, int>> numbers = {}) {
    auto* params = new TLuaTableWrapper;
    params->SetStr("1", name);
    for (const auto& n : numbers) params->SetReal(n.first, n.second);
    TTask_base* task = window->GetTaskManager()->LaunchTaskWithParams(type, params, false);
    EXPECT_NE(nullptr, task) << type;
    // The id is copied before the frame runs, because a task that ends may be gone afterwards and
    // its pointer must not be used.
    const unsigned id = task ? task->mTaskId : 0;
    Run(13);
    return window->GetTaskManager()->FindTask(id) != nullptr;
  }
  int ScenesNamed(const char* name) const {
    int count = 0;
    // Entries may be null. Duplicates are counted, so an answer of 1 also proves that the scene
    // was not added twice.
    for (TScene* scene : chapter->GetScenes()) count += scene && scene->mName == str(name);
    return count;
  }
  ResGroup* GroupB() { return TResourceManager::Instance()->FindGroup("b"); }
  TChapter* chapter;
};

TEST(ResourceTasks, LoadResGroupLoadsASceneOnceAndLeavesItToComics) {
  TTasksBed bed;
  EXPECT_FALSE(bed.RunTask("LoadResGroup", "b", {{"comics", 1}}));
  EXPECT_EQ(0, bed.ScenesNamed("b"));  // a comic's group: the chapter is not touched
  EXPECT_FALSE(bed.RunTask("LoadResGroup", "b"));
  EXPECT_EQ(1, bed.ScenesNamed("b"));
  // Loading it again, even when asked to, does not duplicate it; its
  // pictures come back.
  bed.chapter->UnloadScene("b", true);
  // The scene itself is still in the chapter; just its pictures are gone.
  EXPECT_FALSE(bed.chapter->HasScenePics("b"));
  EXPECT_FALSE(bed.RunTask("LoadResGroup", "b", {{"scene", 1}}));
  EXPECT_EQ(1, bed.ScenesNamed("b"));
  EXPECT_TRUE(bed.chapter->HasScenePics("b"));
  EXPECT_FALSE(bed.RunTask("LoadResGroup", "b"));
  EXPECT_EQ(1, bed.ScenesNamed("b"));
}

TEST(ResourceTasks, UnloadResGroupUnloadsTheSceneOrOnlyItsPicturesAndTheGroup) {
  // The last row never loads the scene: the group must be unloaded all the same.
  const struct {
    bool loadScene;
    int onlyPics;
    int scenesLeft;
  } kCases[] = {{true, 0, 0}, {true, 1, 1}, {false, 0, 0}};
  for (const auto& c : kCases) {
    // Gives the rows distinct numbers in a failure message: 2, 3 and 0.
    SCOPED_TRACE(c.onlyPics + 2 * c.loadScene);
    TTasksBed bed;
    if (c.loadScene) bed.RunTask("LoadResGroup", "b");
    // The lookup marks group b as loaded; otherwise the check after the unload would prove
    // nothing.
    TResourceManager::Instance()->GetFileForKey("b.tex");
    ASSERT_TRUE(bed.GroupB()->mLoaded);
    EXPECT_FALSE(bed.RunTask("UnloadResGroup", "b", {{"onlypics", c.onlyPics}}));
    EXPECT_EQ(c.scenesLeft, bed.ScenesNamed("b"));
    EXPECT_FALSE(bed.GroupB()->mLoaded);
    if (c.scenesLeft) {
      EXPECT_FALSE(bed.chapter->HasScenePics("b"));
    }
  }
}

TEST(ResourceTasks, PlayVideoOfAMissingPictureEndsAtOnce) {
  TTasksBed bed;
  auto* params = new TLuaTableWrapper;
  // Nothing in this bed defines that picture, so the task has nothing to play and must not linger.
  params->SetStr("pic", "nowhere");
  TTask_base* task = bed.window->GetTaskManager()->LaunchTaskWithParams("PlayVideo", params, false);
  ASSERT_NE(nullptr, task);
  const unsigned id = task->mTaskId;
  bed.Run(13);
  EXPECT_EQ(nullptr, bed.window->GetTaskManager()->FindTask(id));
}

}  // namespace
