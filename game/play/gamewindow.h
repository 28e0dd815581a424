#pragma once
// The window in which one chapter of the story is played. The game manager
// opens it for a "chapter" element inside a modal window named after the
// element and drives it through CInit, New, Start and QuitToMainMenu. It owns
// the running game's objects: the chapter, task manager, script manager,
// puzzle launcher and block system (deleted with it), and the game screen
// and GUI (child windows, each with its effect screen). It routes the game's
// messages, binds the chapter's Lua functions, runs the timed pause and
// opens the pause menu on Escape. Main thread only.

#include <vector>

#include "core/base/str.h"
#include "play/game_manager.h"
#include "scene/gameplay_window.h"
#include "ui/window.h"
#include "ui/window_parts.h"

class TBlockSystem;
class TChapter;
class TFX_Screen;
class TGui;
class TPuzzleLauncher;
class TScriptsManager;
class TTaskManager;
class TiXmlDocument;
class TiXmlElement;
class TiXmlNode;
class gamescreen;
namespace LS50 {
class TLuaTable;
}

// The current player's saved game under key in the preferences (signed),
// and its copy "user:savedgame.xml" written aside and renamed; false when
// it did not reach the preferences file. The stored text ("no" when none).
// Main thread only.
// Without writeCopy the copy is left as it is.
bool StoreSavedGame(const LS50::str& key, const LS50::str& text, bool writeCopy = true);
LS50::str ReadStoredSavedGame(const LS50::str& key);

class TGamewindow : public LS50::TWindow, public TGameElementInterface, public LS50::TWindowParts, public TGameplayWindow {
 public:
  TGamewindow();
  ~TGamewindow() override;

  // The current scene's active click zones ("zone <scene>.<object>").
  void DescribeParts(std::vector<TPart>* parts) const override;

  void Draw() override;
  void PostDraw() override;
  bool OnMessage(LS50::TMessage* message) override;
  bool OnTimer() override;
  bool OnChar(LS50::str) override { return false; }
  bool OnKeyDown(int key, int modifiers) override;
  bool OnKeyUp(int key) override;

  // The level-window operations.
  void SendChapterData(tElement* element, std::list<tElement*> elements) override;
  void CInit() override;
  void New() override;
  void Start() override;
  void QuitToMainMenu() override;

  void NewGame(tElement* element);
  void LoadGame(tElement* element, TiXmlElement* saved);

  // The saved game (gamewindow_save.cpp).
  TiXmlElement* CreateSaveDocument(TiXmlNode* parent);
  bool Save() override;
  void StoreSavedLevel(const LS50::str& name);
  // The player's document for this element, or null; the caller owns it.
  TiXmlDocument* ReadSaveDocument();
  void ClearSave();
  // Restores the player's saved game, or, when it cannot be played, its
  // whole copy "user:savedgame.xml" (the player is told); false (the game
  // torn down again when neither could be played) when a new game must
  // start.
  bool RestoreOrStartNew();
  void SetTimedPause(bool pause, bool delayed);
  void Level_Complete();
  void RegisterLuaFunctions();

  // Lua handlers of the window itself.
  void SetItemInHand(LS50::str item);
  int GetRandomRange(int first, int last);
  void StopAnimation();
  void StartAnimation();
  void Cheat(LS50::str command);
  LS50::str GetInventoryNameByObjectName(LS50::str object);
  void Puzzle(LS50::TLuaTable* table);
  bool CompareStr(LS50::str a, LS50::str b) { return a == b; }
  bool CompareInt(int a, int b) { return a == b; }
  void PickUpGreenObject(int count, LS50::str item);
  void PauseAllSound(bool pause);
  LS50::str GetThisString(LS50::str label);

  TChapter* GetChapter() const override { return mChapter; }
  gamescreen* GetGameScreen() const override { return mGameScreen; }
  TGui* GetGui() const override { return mGui; }
  TTaskManager* GetTaskManager() const override { return mTaskManager; }
  TScriptsManager* GetScriptsManager() const { return mScriptsManager; }
  TPuzzleLauncher* GetPuzzleLauncher() const { return mPuzzleLauncher; }
  TBlockSystem* GetBlockSystem() const override { return mBlockSystem; }
  TFX_Screen* GetFxGameScreen() const override { return mFxGameScreen; }
  TFX_Screen* GetFxGui() const { return mFxGui; }
  tElement* GetElement() const { return mElement; }
  bool IsPausePending() const { return bPausePending; }

  // Made by class name; the class-identity operations stay TWindow's.
  static void* Create() { return static_cast<LS50::TWindow*>(new TGamewindow); }
  static LS50::TClassId ClassId() { return &Create; }

 private:
  // The display is hidden in the opening scenes ("bg1", "bo1").
  void ShowGuiOutsideIntroScenes();
  // Steps shared by a new and a loaded game: the objects and their wiring.
  void BuildGame();
  void DestroyGame();
  // DestroyGame, and the game screen and display windows taken away too.
  void TearDownGame();
  void OpenPauseMenu();
  bool PauseBlocked() const;
  void SetUserKey(const char* key, const LS50::str& value);
  LS50::str SaveKey() const;
  // The children the chapter does not read: tasks, scripts, ambience, sound.
  void RestoreSavedParts(TiXmlElement* saved);
  // Loads the saved game; false, with what the load built taken down, when
  // it names no scene of the chapter.
  bool RestorePlayable(TiXmlElement* saved, const char* from);
  unsigned ClockNow();

  bool bPausePending = false;
  bool bPauseDelayed = false;
  bool bClockStarted = false;
  bool bNoSave = true;
  bool bEscapeLatch = false;
  float mPauseDelay = 1.0f;
  float mPauseElapsed = 0.0f;
  unsigned mLastClock = 0;
  TChapter* mChapter = nullptr;
  gamescreen* mGameScreen = nullptr;
  TGui* mGui = nullptr;
  TTaskManager* mTaskManager = nullptr;
  TPuzzleLauncher* mPuzzleLauncher = nullptr;
  TScriptsManager* mScriptsManager = nullptr;
  TFX_Screen* mFxGameScreen = nullptr;
  TFX_Screen* mFxGui = nullptr;
  tElement* mElement = nullptr;
  std::vector<tElement*> mElements;
  TBlockSystem* mBlockSystem;
  bool bNotifyGameManager = true;
  // The copy holds a whole saved game that this fresh start did not use:
  // the fresh start's saves leave it as it is.
  bool bKeepCopy = false;
};
