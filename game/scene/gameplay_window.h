#pragma once
// What the gameplay window offers the tasks, display parts and effects that
// run inside it: its running game's parts and its save. The window lives at
// the top of the game and implements this. Main thread only.

class TBlockSystem;
class TChapter;
class TFX_Screen;
class TGui;
class TTaskManager;
class gamescreen;

class TGameplayWindow {
 public:
  virtual ~TGameplayWindow() = default;
  virtual TChapter* GetChapter() const = 0;
  virtual gamescreen* GetGameScreen() const = 0;
  virtual TGui* GetGui() const = 0;
  virtual TTaskManager* GetTaskManager() const = 0;
  virtual TBlockSystem* GetBlockSystem() const = 0;
  virtual TFX_Screen* GetFxGameScreen() const = 0;
  // Writes the game in progress to the current player's saved game; false
  // when it could not be stored.
  virtual bool Save() = 0;
};
