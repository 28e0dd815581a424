#pragma once

#include "core/base/str.h"

// A hook on game-state changes (the usage metrics are one). The registry
// owns its handlers: it calls Shutdown once, then deletes them, when it is
// destroyed. Main thread only.
class TGameStateHandler {
 public:
  TGameStateHandler() {}
  virtual ~TGameStateHandler() {}
  TGameStateHandler(const TGameStateHandler&) = delete;
  TGameStateHandler& operator=(const TGameStateHandler&) = delete;

  // Sees every change; true ends the offer to later handlers (and keeps the
  // registry's own mute handling from seeing it).
  virtual bool OnSetState(const char* key, const char* value) = 0;
  // Filters a value being read; gets what the handler before it returned.
  virtual LS50::str OnGetState(const char* /*key*/, const char* value) { return LS50::str(value); }
  virtual bool QueryRestartMode() { return false; }
  virtual bool QueryJumpToMenu() { return false; }
  virtual bool QueryMuteGame() { return false; }
  virtual bool QuerySpare() { return false; }  // never asked
  virtual void Shutdown() { mShutDown = true; }

  bool IsShutDown() const { return mShutDown; }

 protected:
  bool mShutDown = false;
};

namespace LS50 {

class TGameStateData;

// The named text values the game and its scripts publish about what is
// going on ("mute", "userdatadir", "LastGameHiScore", ...), offered to the
// registered handlers on every change. Scripts reach it through GetState,
// _SetState, QueryMuteGame, QueryRestartMode and QueryJumpToMenu.
// One instance; main thread only.
class TGameState {
 public:
  // Made on the first call once the platform exists (null before); its
  // making registers the Lua functions in the main window script's state.
  static TGameState* GetInstance();
  // The instance if there is one; never makes it.
  static TGameState* GetExisting();
  // Ends the registry: every handler is shut down and deleted in order.
  static void Destroy();
  // The registry takes ownership.
  static void AddHandler(TGameStateHandler* handler);

  virtual ~TGameState();
  TGameState(const TGameState&) = delete;
  TGameState& operator=(const TGameState&) = delete;

  // A missing key reads (and is stored) as "".
  str GetState(str key);
  // "++name" adds one to the state "name", whatever the value.
  void SetState(str key, str value);
  void SetStateInt(str key, int value);
  static void LuaSetState(str key, str value);

  bool QueryMuteGame();
  bool QueryRestartMode();
  bool QueryJumpToMenu();

 private:
  TGameState();
  // Mutes or restores the sound when "mute" changes between 0 and not 0.
  void ApplyMute(int before, int after);

  TGameStateData* mData;
};

}  // namespace LS50
