#include "platform/bootstrapper.h"

#include "audio/sound_manager.h"
#include "core/asset_manager.h"
#include "core/platform.h"
#include "core/string_table.h"
#include "platform/display.h"
#include "platform/platform_data.h"
#include "render/renderer.h"

void TBootstrapper::Startup(TBootstrapper* record) {
  // The window manager is made first here once windows exist.
  record->assetManager = new LS50::TAssetManager();
  record->stringTable = new LS50::TStringTable();
  record->platformData = new LS50::TPlatformData(record->windowManager, record->assetManager, record->stringTable);
  record->platform = new LS50::TPlatform(record->platformData);
  // The game-state store learns "commondatadir" and "userdatadir" here once
  // game states exist.
  record->soundManager = new LS50::TSoundManager();
  LS50::TViewContextScope context;  // the renderer makes GL objects
  LS50::TRenderer::GetInstance();
}

void TBootstrapper::Shutdown(TBootstrapper* record) {
  // The window manager's own shutdown and the game-state singleton's end
  // come first here once those subsystems exist.
  // The platform's shutdown deletes the managers and the platform data.
  delete record->platform;
  *record = TBootstrapper();
}
