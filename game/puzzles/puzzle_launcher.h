#pragma once
// Opens puzzles by name for the scripts of a running game ("Puzzle" with
// {name, large, appear}). One puzzle at a time: it creates the puzzle, a
// host on a black dimming image over the game screen, and switches the game
// screen, room buttons and hints off until the host tells it the puzzle has
// gone. Main thread only; lives as long as the gameplay window.

#include <functional>

#include "core/base/str.h"
#include "core/base/vec.h"

namespace LS50 {
class TLuaObjectWrapper;
class TLuaTable;
class TWindow;
}  // namespace LS50
class TChapter;
class TFX_Screen;
class TPuzzle;
class TPuzzle_base;
class TGui;
class gamescreen;

class TPuzzleLauncher {
 public:
  // What the "Puzzle" table asks for.
  struct TRequest {
    LS50::str name;
    bool large = false;
    bool hasAppear = false;
    LS50::TVec2 appear;
  };

  TPuzzleLauncher() = default;
  ~TPuzzleLauncher();
  TPuzzleLauncher(const TPuzzleLauncher&) = delete;
  TPuzzleLauncher& operator=(const TPuzzleLauncher&) = delete;

  static TRequest ReadRequest(const LS50::TLuaObjectWrapper& table);
  // A new puzzle of that name, or null for a name that opens none.
  static TPuzzle* CreatePuzzle(const LS50::str& name);

  bool OpenPuzzle(LS50::TLuaTable* table);
  bool Open(const TRequest& request);
  // Opens a puzzle already made (taken; deleted when refused).
  bool OpenWith(TPuzzle* puzzle, const TRequest& request);
  void PuzzleClosed();
  void SaveOpenPuzzle();

  void SetGameScreen(gamescreen* screen) { mGameScreen = screen; }
  void SetGui(TGui* gui) { mGui = gui; }
  void SetChapter(TChapter* chapter) { mChapter = chapter; }
  void SetGameWindow(TFX_Screen* fxGameScreen, TFX_Screen* fxGui, LS50::TWindow* window) {
    mFxGameScreen = fxGameScreen;
    mFxGui = fxGui;
    mGameWindow = window;
  }
  TPuzzle_base* GetOpenHost() const { return mHost; }
  // Set when the gameplay window closes; then nothing is switched back on.
  void SetClosing() { bClosing = true; }

 private:
  gamescreen* mGameScreen = nullptr;
  TGui* mGui = nullptr;
  TChapter* mChapter = nullptr;
  // Kept for the gameplay window's lifetime; the launcher does not use them.
  TFX_Screen* mFxGameScreen = nullptr;
  TFX_Screen* mFxGui = nullptr;
  LS50::TWindow* mGameWindow = nullptr;
  TPuzzle_base* mHost = nullptr;
  bool bClosing = false;
};
