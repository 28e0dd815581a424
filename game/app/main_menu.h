#pragma once
// The title screen (window class "MainMenu"): a small scene of pictures,
// scripted objects and click zones read from "mainmenu/mainmenu.xml" once
// its resource group "mmenu" is loaded, with a scripts manager, a task
// manager, an effect scene and a global-state store of its own. Its phased
// scripts get the menu's Lua functions (main_menu_lua.cpp); click zones post
// "MouseEvent"/"Scene" messages that come back to the named objects. Main
// thread only; the game manager (or the destructor) releases the scene.

#include <memory>
#include <vector>

#include "base/level_window.h"
#include "base/texture_refresh_task.h"
#include "core/base/str.h"
#include "render/sprite.h"
#include "tasks/mm_task_manager.h"
#include "ui/button.h"
#include "ui/window.h"

class TClickZone;
class TFXScene;
class TGlobalStates;
class TObject;
class TPic;
class TScriptsManager;

class TMainMenu : public LS50::TWindow, public TTextureRefreshListenerInterface, public TMMTaskMenuHost, public TReleasableScene {
 public:
  TMainMenu();
  ~TMainMenu() override;

  LS50::str GetClassName() const override { return "TMainMenu"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnMessage(LS50::TMessage* message) override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  // A layer opened over the menu took the pointer: the hovered button runs
  // its leave scripts here at once (posted, they would go to the layer on
  // top), and their fades end at once, since nothing under a layer moves.
  bool OnMouseLeave() override;
  bool OnChar(LS50::str) override { return false; }
  bool OnKeyDown(int key, int modifiers) override;
  // Leaving the screen releases the scene at once, before what follows is
  // built: its zones, tasks and scripts must not outlive it by a frame.
  void OnModalPopped() override {
    if (!mReleased) ReleaseScene();
  }
  void RefreshTextures() override {}

  static void* Create() { return static_cast<LS50::TWindow*>(new TMainMenu); }
  static LS50::TClassId ClassId() { return &Create; }

  // Scene container; the menu owns what is added.
  bool AddObject(TObject* object);
  bool AddPic(TPic* pic);
  bool AddClickZone(TClickZone* zone);
  TObject* FindObject(const LS50::str& name) const;
  TPic* FindPic(const LS50::str& name) const override;
  LS50::TSpritePtr GetRootSprite() const override { return mRoot; }
  LS50::str GetPicKey(const LS50::str& name) const;
  void ReleaseScene() override;
  // One timer step over elapsed seconds (the timer passes the clock's).
  void Step(float seconds);

  // Script operations.
  void SetClickZone(const LS50::str& name, bool active);
  void RunScript(const LS50::str& file);
  void RunScript_Over(const LS50::str& file);
  void SetGlobalState(const LS50::str& key, const LS50::str& value);
  LS50::str GetGlobalState(const LS50::str& key, const LS50::str& defaultValue) const override;
  void FlushGlobalState(const LS50::str& key);
  void FlushGlobalStates();
  bool IsGameFinishedBefore();
  bool IsWinScreenNotViewed() { return NotViewedOnce("isgamefinished", "win_viewed"); }
  bool IsWinScreenNotViewed2() { return NotViewedOnce("isgamefinished2", "win_viewed2"); }
  bool CurrentUserHasSave();
  // Scripts' GetGlobalState (the script binding takes no const members).
  LS50::str GetGlobalStateForScript(const LS50::str& key, const LS50::str& defaultValue) {
    return GetGlobalState(key, defaultValue);
  }
  // The "init.script" object enters the state; false without one.
  bool RunInitScript(const LS50::str& state);

  // What the menu's tasks and their Lua functions use: its pictures, its
  // global states and its effect scene.
  boost::shared_ptr<LS50::TSprite> FindPicSprite(const LS50::str& name) override;
  void PlayPic(const LS50::str& name, const LS50::str& animation) override;
  void CreateParticle(const LS50::str& name, const LS50::str& file, float x, float y, int layer) override;
  TFXScene* GetMenuFxScene() override { return mFxScene; }
  void AddMenuPic(TPic* pic) override { AddPic(pic); }

  bool IsScenePending() const { return mScenePending; }
  bool IsReleased() const override { return mReleased; }
  size_t GetClickZoneCount() const { return mZones.size(); }
  TClickZone* GetClickZone(size_t index) const { return mZones[index]; }
  size_t GetObjectCount() const { return mObjects.size(); }
  TObject* GetObject(size_t index) const { return mObjects[index]; }
  size_t GetPicCount() const { return mPics.size(); }
  TScriptsManager* GetScriptsManager() const { return mScriptsManager; }
  TMMTaskManager* GetTaskManager() const { return mTaskManager; }

 private:
  void LoadScene();
  bool NotViewedOnce(const char* finishedKey, const char* viewedKey);
  void SyncMoonView();
  // main_menu_lua.cpp
  void RegisterLuaFunctions();

  bool mReleased = false;
  TTextureRefreshTask* mRefreshTask = nullptr;
  unsigned mLastClock = 0;
  LS50::TSpritePtr mRoot;
  std::vector<TObject*> mObjects;
  std::vector<TPic*> mPics;
  std::vector<TClickZone*> mZones;
  TMMTaskManager* mTaskManager = nullptr;
  TScriptsManager* mScriptsManager = nullptr;
  TGlobalStates* mGlobalStates = nullptr;
  TFXScene* mFxScene = nullptr;
  bool mScenePending = true;
  int mMoonView = 0;
};

// The small button of the menu screens (window class "MainMenuButton"):
// its "image1" picture sits one pixel lower.
class TMainMenu_Button : public LS50::TButton {
 public:
  LS50::str GetClassName() const override { return "TMainMenu_Button"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TButton::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TMainMenu_Button); }
  static LS50::TClassId ClassId() { return &Create; }
};
