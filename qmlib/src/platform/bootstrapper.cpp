#include "platform/bootstrapper.h"

#include "audio/sound_manager.h"
#include "core/platform.h"
#include "platform/platform_data.h"

void TBootstrapper::Startup(TBootstrapper* record) {
  // The window manager, asset manager and string table are made here once
  // their subsystems exist; until then the platform runs without them.
  record->platformData = new LS50::TPlatformData(record->windowManager, record->assetManager, record->stringTable);
  record->platform = new LS50::TPlatform(record->platformData);
  // The game-state store learns "commondatadir" and "userdatadir" here once
  // game states exist.
  record->soundManager = new LS50::TSoundManager();
  // The renderer singleton is asked for here once the renderer exists.
}

void TBootstrapper::Shutdown(TBootstrapper* record) {
  // The window manager's own shutdown and the game-state singleton's end
  // come first here once those subsystems exist.
  // The platform's shutdown deletes the managers and the platform data.
  delete record->platform;
  *record = TBootstrapper();
}
