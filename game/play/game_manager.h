#pragma once
// The story as a fixed sequence of level elements read from the game map:
// the manager opens each element in turn, loads and unloads its resource
// groups around it and keeps the player's progress keys in the preferences.
// Process-wide singleton; main thread only.
//
// An element's window is made by the opener hook (by default it logs that
// nothing can show it); a chapter with resource groups then waits behind
// the loading screen, which starts it. When the map is played to its end
// the main script gets the user message kMapFinishedMessage and returns to
// its title screen.

#include <functional>
#include <vector>

#include "core/base/str.h"
#include "base/level_window.h"
#include "base/game_elements.h"
#include "base/game_map_reader.h"
#include "media/resource_manager.h"

namespace LS50 {
class TWindowManager;
}

class TGameManager : public TLevelSequence {
 public:
  static constexpr const char* kMapFinishedMessage = "GameMapFinished";

  static TGameManager* Instance();
  // Clears the map, removes the Lua functions and deletes the manager.
  static void Destroy();

  // Appends the file's definitions and play order; logs how many it read.
  void LoadGameMap(const LS50::str& file);
  void ClearMap();
  // Next index := the named entry's place; an unknown name resets the
  // player's saved level and starts from the first element.
  void SeekLevel(const LS50::str& name);
  void StartNextElement(bool bonus, bool loadAll);
  void StartElementWindow();
  // Pushes "Loading Modal" with a loading screen through the groups (the
  // plain picture when fresh, else the progress bar), which then starts the
  // element's window. The groups must not be empty: an empty list would
  // leave the screen up for good.
  void ShowLoadingScreen(const std::vector<ResGroup*>& groups, bool fresh);
  void OnElementFinished() override;
  void ForgetElement();
  // Lets the current element close, then pops every modal window above the
  // root screen.
  void CloseAllWindows(bool releaseMainMenu);
  // Only a chapter's window has global states; under any other element the
  // call does nothing.
  void SetFinishedState(const LS50::str& name) override;
  // True pauses the running game element, false resumes it: a chapter (or a
  // comic still behind its loading screen) takes its timed pause (delayed
  // once a loading screen was shown); a running comic is covered by a quiet
  // pause layer at once; without an element (or under a Flash movie) the
  // quiet layer too, except over the splash, a loading screen and the main
  // menu.
  void SetAppPaused(bool pause);
  void PauseForDeactivation(bool pause) { SetAppPaused(pause); }

  // The main menu's functions, in the main window script's state.
  void RegisterLuaFunctions();
  void ClearLuaFunctions();
  void NewGame();
  void LoadGame(LS50::str name);
  bool CurrentUserHasSave();
  LS50::str GetCurrentUserSavedLevel();
  // "startednewgame": a story was begun and not played to its end.
  bool CurrentUserStartedNewGame();
  // The current player's story of the main map starts afresh: the saved
  // game of every element of "gamemap.xml" is dropped, "savedlevel" and
  // "startednewgame" are reset, and the preferences are signed. The bonus
  // chapter's save stays.
  void ForgetCurrentUserStory();
  void QuitToMainMenu() { CloseAllWindows(false); }
  void NewBonusGame();
  void LoadBonusGame(LS50::str name);
  bool CurrentUserHasBonusSave();
  LS50::str GetCurrentUserSavedBonusLevel();
  bool IsGameFinishedBefore();
  void LoadLevel(LS50::str name);

  // Opens the element's window with the groups to load (none: start at
  // once) and answers its interface, or null. Stand-in for the windows.
  using TOpener = std::function<TGameElementInterface*(tElement& element, bool bonus, std::vector<ResGroup*>& groups)>;
  void SetOpener(TOpener opener) { mOpener = std::move(opener); }

  const std::vector<tElement*>& GetDefinitions() const { return mDefinitions; }
  const std::vector<tElement*>& GetSequence() const { return mSequence; }
  tElement* GetCurrentElement() const override { return mCurrentElement; }
  // Whether a level window (a chapter, a comic) plays the current element.
  bool HasElementWindow() const override { return mCurrentWindow != nullptr; }
  unsigned GetNextIndex() const { return mNextIndex; }
  bool WasLoadingShown() const { return mLoadingShown; }

 private:
  TGameManager() = default;
  ~TGameManager();
  void Restart(const char* file);
  void AnnounceMapFinished();
  void UnloadFinishedGroups();
  void PushQuietPause(LS50::TWindowManager* manager);
  LS50::str GetUserStr(const char* key, const char* defaultValue);
  void SetUserStr(const char* key, const char* value);

  std::vector<tElement*> mDefinitions;  // owned
  tElement* mCurrentElement = nullptr;
  std::vector<tElement*> mSequence;  // into mDefinitions; null for unknown names
  TGameElementInterface* mCurrentWindow = nullptr;
  bool mLoadingShown = false;
  unsigned mNextIndex = 0;
  TOpener mOpener;
};
