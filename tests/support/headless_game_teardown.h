#pragma once
// Takes down a gameplay window run in a headless window tree: its modal,
// the window manager and its script, and the game's singletons, so the next
// run in the same process starts clean.
#include "widgets/overlay_cursor.h"
#include "core/script/window_script.h"
#include "media/ambient_system.h"
#include "media/sound_system.h"
#include "base/game_elements.h"
#include "ui/window_manager.h"

inline void TearDownHeadlessGame(LS50::TWindowManager* manager, LS50::TWindowScript* script, const char* modalName) {
  manager->DoPopModal(modalName);
  manager->DestroyPendingWindows();
  delete manager;
  delete script;
  OverlayCursor::Destroy();
  TAmbientSystem::Destroy();
  TSoundSystem::Destroy();
  TGameElements::Destroy();
}
