#pragma once
// Tasks that make a scene's resources ready or free them, and the task that
// lasts while a picture's movie plays. Each ends by returning false from
// Animate; none writes progress into a saved game. Main thread only.

#include "core/base/str.h"
#include "tasks/task_base.h"

class TChapter;
class TPic;

// "LoadResGroup": in its one step loads the resource group and the scene
// of the name ("res", or the first positional value), or only the group
// of a comic ("comics" = 1).
class TLoadResGroup : public TTask_base {
 public:
  bool Animate() override;

 private:
  TChapter* mChapter = nullptr;
  LS50::str mRes;
};

// "UnloadResGroup": unloads the scene of the name (or only marks its
// pictures not loaded, "onlypics" = 1) and the resource group.
class TUnloadResGroup : public TTask_base {
 public:
  void Start() override;
  bool Animate() override { return false; }

 private:
  TChapter* mChapter = nullptr;
};

// "PlayVideo": plays the movie of the picture "pic" of the scene (or of
// the main menu) and lasts while it plays.
class TPlayVideo : public TTask_base {
 public:
  void Start() override { Setup(); }
  void Resume() override { Setup(); }
  bool Animate() override;

 private:
  void Setup();

  LS50::str mPicName;
  TPic* mPic = nullptr;
  bool bMissing = true;
};
