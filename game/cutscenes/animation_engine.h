#pragma once
// A script-driven comic cut-scene: a full-screen window with a Lua script
// of its own that builds the comic out of named objects (the registry) and
// animates them with tasks launched by type name (the comic task manager).
// The engine adds the skip button that fades in after four seconds, the
// click-to-continue hint of waiting speech dialogs, the letterbox, an
// optional fade to black, a queue of scene scripts and a delayed pause.
// Started by the game manager as a level element or embedded in a chapter
// by the ComicsOn task. Main thread only.

#include <list>
#include <memory>

#include <boost/shared_ptr.hpp>

#include "base/level_window.h"
#include "ui/window.h"

class TATaskManager;
class TComicsObjectRegistry;
class TComicsOn;
class TComics_dialog;
class TSpriteButton;
namespace LS50 {
class TScript;
class TSprite;
class TTextGraphic;
}  // namespace LS50

class TAnimationEngine : public LS50::TWindow, public TGameElementInterface {
 public:
  TAnimationEngine();
  ~TAnimationEngine() override;

  LS50::str GetClassName() const override { return "TAnimationEngine"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || LS50::TWindow::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  static void* Create() { return static_cast<LS50::TWindow*>(new TAnimationEngine); }
  static LS50::TClassId ClassId() { return &Create; }

  void Init(LS50::TWindowStyle& style) override;
  void Draw() override;
  bool OnMessage(LS50::TMessage* message) override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnExtendedMouseEvent(LS50::TPoint, int) override { return true; }
  bool OnMouseUp(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint point) override;

  void AddResGroup(ResGroup*) override {}
  void SetLevelName(const LS50::str& name) override { mLevelName = name; }
  void CInit() override {}
  void Start() override;
  void SendString(LS50::str text) override { mScriptName = text; }

  void SetPendingPause(bool pause, bool delayed);
  void AddDialog(TComics_dialog* dialog);
  void RemoveDialog(TComics_dialog* dialog);

  // The script's functions.
  void Comics_Finish();
  void Comics_StartScenes() { bScenesMode = true; }
  // Only a bare relative name of a script under "scripts/" is queued.
  void Comics_PushScene(LS50::str name);

  int GetScriptId() const { return mScriptId; }
  TComicsObjectRegistry* GetRegistry() const { return mRegistry; }
  TATaskManager* GetTaskManager() const { return mTaskManager; }
  LS50::TScript* GetScript() const { return mScript; }
  const LS50::str& GetScriptName() const { return mScriptName; }
  bool IsEnding() const { return bEnding; }
  bool IsPausePending() const { return bPausePending; }
  bool IsClickShown() const { return bClickShown; }
  bool IsSkipShown() const { return bSkipShown; }
  bool IsScenesMode() const { return bScenesMode; }
  const std::list<LS50::str>& GetSceneQueue() const { return mSceneQueue; }
  TSpriteButton* GetSkipButton() const { return mSkipButton; }
  size_t GetDialogCount() const { return mDialogs.size(); }

 private:
  void RunSceneScript(const LS50::str& name);
  void NewScript();
  void NextScene();
  void Finish();
  void StopScript();
  unsigned ClockNow();

  bool bPausePending = false;
  bool bPauseDelayed = false;
  float mPauseDelay = 0.5f;
  float mPauseTime = 0;
  bool bScenesMode = false;
  bool bNextScene = false;
  int mScriptId = 0;
  LS50::str mLevelName;
  TComicsObjectRegistry* mRegistry = nullptr;  // owned
  TATaskManager* mTaskManager = nullptr;       // owned
  unsigned mLastTime = 0;
  boost::shared_ptr<LS50::TSprite> mBlackBg;
  bool bEnding = false;
  float mSkipFadeOut = 1.0f;
  LS50::str mScriptName = "nocomics.lua";

 public:
  bool bEmbedded = false;

 private:
  bool bSkipEnabled = true;
  TSpriteButton* mSkipButton = nullptr;  // owned
  std::list<TComics_dialog*> mDialogs;   // not owned
  LS50::TScript* mScript = nullptr;      // owned

 public:
  TComicsOn* mComicsOn = nullptr;  // not owned; cleared by the task when it goes first

 private:
  LS50::TTextGraphic* mClickText = nullptr;  // owned
  bool bClickShown = false;
  float mBlinkAlpha = 1.0f;
  bool bBlinkRising = false;
  std::list<LS50::str> mSceneQueue;

 public:
  bool bFadeToBlack = false;
  bool bBarsShown = false;

 private:
  float mShowTime = 0;
  bool bSkipShown = false;
  // Mends a second pop: a skip click and the ending's last tick could both
  // finish the comic and pop a modal window that is not the comic's.
  bool bFinished = false;
  bool bPressUsed = false;  // the last press went to the skip button or a speech line
};

// Whether a scene script name from a comic script or a saved game is a bare
// relative name under "scripts/" (no prefix, no "..", no absolute path).
bool IsSafeComicScriptName(const LS50::str& name);
