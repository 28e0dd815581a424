#pragma once
// Gives scripts one Lua global per task type (and the direct actions) and
// makes tasks by type name. Owned by its task manager. Main thread only.
// The Lua side lives in task_launcher_lua.cpp.

#include "core/base/str.h"

class TLuaTableWrapper;
namespace LS50 {
class TLuaTable;
}
class TTask_base;
class TTaskManager;
namespace LS50 {
class TScript;
}

// Tasks of the layers above that the launcher steers by their type's name:
// tips and overlay messages that a newer one ends at once, and the dialogue
// letterbox that it switches and fills.
class TFastKillable {
 public:
  virtual ~TFastKillable() = default;
  virtual void FastKill() = 0;
};

class TLetterboxTask {
 public:
  virtual ~TLetterboxTask() = default;
  virtual void SetOn(bool on) = 0;
  virtual void SetText(const LS50::str& text, int scriptId, const LS50::str& voiceId, const LS50::str& avatarKey,
                       const LS50::str& time) = 0;
};

class TTaskLauncher {
 public:
  explicit TTaskLauncher(TTaskManager* manager) : mManager(manager) {}

  // Sets the globals in the script's Lua state.
  void RegisterLuaFunctions(LS50::TScript* script);
  // A new task of that type name (exact, case-sensitive), owned by the
  // caller; null when no task class of that name is built.
  TTask_base* CreateTask(const LS50::str& type) const;
  // Whether the factory knows the name at all (built or not).
  static bool IsKnownType(const LS50::str& type);

  TTaskManager* GetManager() const { return mManager; }

  // Direct actions behind the globals of the same names (the Lua side reads
  // the arguments). Tables are only read.
  // Ends the first live task of that type whose "name" parameter is
  // spriteName and that does not ignore cancels; it is notified as ended.
  bool CancelledTask(const LS50::str& type, const LS50::str& spriteName);
  void SpriteSetXY(const TLuaTableWrapper* target, float x, float y);
  void SpriteBlendMode(const TLuaTableWrapper* target, int blendMode);
  void SpriteParams(const TLuaTableWrapper* params);
  void SpritePlay(const LS50::str& parent, const LS50::str& name, const LS50::str& play);
  // Tutorial tips: "PopUpTutorial" shows nothing while the chapter's
  // "istutorialenable" is "false"; either kind makes the running tips of
  // its type fade out at once before it launches the new one.
  void LaunchTip(const LS50::str& type, const LS50::TLuaTable* table, bool resumable);
  // Switches every running letterbox on or off; starts one when none runs.
  // Sends running overlay messages up, then launches a new one.
  void OverlayMessage(const LS50::TLuaTable* table, bool resumable);
  void FastKillMessages();
  void Wide_FX(bool show);
  // The next dialogue line of every running letterbox: the string-table
  // text of label (its voice is the label itself).
  void WideFxResumeText(const LS50::str& label, const LS50::str& avatar, const LS50::str& time);
  // Draw blend mode of a script's "blendmode" number (0..6; else 0).
  static int MapBlendMode(int value);

 private:
  TTaskManager* mManager;  // not owned
};
