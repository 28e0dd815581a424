#pragma once
// The title screen (window class "MainMenu"): its pictures and click zones
// come from the scene "mainmenu/mainmenu.xml", read on the first timer tick
// by the menu's scene reader; it keeps a global-state store of its own and
// answers the current player's progress. Main thread only; the game manager
// (or the destructor) releases the scene.
//
// Stand-ins until the scene, scripts and task layers exist: a picture is a
// named sprite, a click zone runs the Lua text of its "lua" attribute in the
// main window script when pressed, and the scene loads without waiting for
// resource groups.

#include <vector>

#include "app/texture_refresh_task.h"
#include "core/base/str.h"
#include "render/sprite.h"
#include "ui/button.h"
#include "ui/window.h"

class TClickZone;
class TFxSprite;
class TGlobalStates;
class TiXmlElement;

class TMainMenu : public LS50::TWindow, public TTextureRefreshListenerInterface {
 public:
  // A picture of the scene.
  struct TPic {
    LS50::str name;
    LS50::str texture;  // the name it was read with
    LS50::TSpritePtr sprite;
  };

  TMainMenu();
  ~TMainMenu() override;

  LS50::str GetClassName() const override { return "TMainMenu"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;
  bool OnChar(LS50::str) override { return false; }
  bool OnKeyDown(int key, int modifiers) override;
  void RefreshTextures() override {}

  static void* Create() { return static_cast<LS50::TWindow*>(new TMainMenu); }
  static LS50::TClassId ClassId() { return &Create; }

  // Scene container; the menu owns what is added.
  bool AddPic(TPic* pic);
  bool AddClickZone(TClickZone* zone, const LS50::str& lua);
  TPic* FindPic(const LS50::str& name) const;
  LS50::str GetPicKey(const LS50::str& name) const;
  // Reads one "mainmenu" element of the scene description.
  void ReadScene(const TiXmlElement* element);
  void LoadScene();
  void ReleaseScene();

  // Script operations.
  void SetClickZone(const LS50::str& name, bool active);
  void RunScript(const LS50::str& file);
  void RunScript_Over(const LS50::str& file);
  void SetGlobalState(const LS50::str& key, const LS50::str& value);
  LS50::str GetGlobalState(const LS50::str& key, const LS50::str& defaultValue) const;
  void FlushGlobalState(const LS50::str& key);
  void FlushGlobalStates();
  bool IsGameFinishedBefore() const;
  bool IsWinScreenNotViewed() { return NotViewedOnce("isgamefinished", "win_viewed"); }
  bool IsWinScreenNotViewed2() { return NotViewedOnce("isgamefinished2", "win_viewed2"); }
  bool CurrentUserHasSave() const;

  bool IsScenePending() const { return mScenePending; }
  bool IsReleased() const { return mReleased; }
  size_t GetClickZoneCount() const { return mZones.size(); }
  TClickZone* GetClickZone(size_t index) const { return mZones[index]; }

 private:
  bool NotViewedOnce(const char* finishedKey, const char* viewedKey);
  void SyncMoonView();

  bool mReleased = false;
  TTextureRefreshTask* mRefreshTask = nullptr;
  unsigned mLastClock = 0;
  LS50::TSpritePtr mRoot;
  std::vector<TPic*> mPics;
  std::vector<boost::shared_ptr<TFxSprite>> mEffects;
  std::vector<TClickZone*> mZones;
  std::vector<LS50::str> mZoneLua;  // beside mZones
  TGlobalStates* mGlobalStates = nullptr;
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
