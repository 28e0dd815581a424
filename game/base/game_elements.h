#pragma once
// The record through which game code reaches the running game's main
// objects. It owns none of them: the gameplay window fills it when a game is
// started or loaded (Set) and empties it when it is destroyed (Clear); users
// read the pointers at the moment of use and keep no copy. Main thread only.

class TChapter;
class gamescreen;
class TGui;
class TTaskManager;
class TFX_Screen;
class TBlockSystem;

class TGameElements {
 public:
  // The single record, created empty on first use.
  static TGameElements* Instance();
  // Deletes the record; the next Instance makes a new, empty one.
  static void Destroy();

  void Set(TChapter* chapter, gamescreen* gameScreen, TGui* gui, TTaskManager* taskManager, TFX_Screen* fxGameScreen,
           TFX_Screen* fxGui, TBlockSystem* blockSystem);
  void Clear() { Set(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr); }

  TChapter* mChapter = nullptr;
  gamescreen* mGameScreen = nullptr;
  TGui* mGui = nullptr;
  TTaskManager* mTaskManager = nullptr;
  TFX_Screen* mFxGameScreen = nullptr;  // "fxgs", a child of the game screen
  TFX_Screen* mFxGui = nullptr;         // "fxgui", a child of the display
  TBlockSystem* mBlockSystem = nullptr;
};
