#include "platform/bootstrapper.h"

#include "audio/sound_manager.h"
#include "core/assets/asset_manager.h"
#include "core/services/game_state.h"
#include "core/services/platform.h"
#include "core/files/string_table.h"
#include "platform/display.h"
#include "platform/host/test_hooks.h"
#include "platform/platform_data.h"
#include "render/renderer.h"
#include "ui/window_manager.h"
#include "ui/window_renderer.h"

void TBootstrapper::Startup(TBootstrapper* record) {
  record->windowManager = new LS50::TWindowManager();
  record->assetManager = new LS50::TAssetManager();
  record->stringTable = new LS50::TStringTable();
  record->platformData = new LS50::TPlatformData(record->windowManager, record->assetManager, record->stringTable);
  record->platform = new LS50::TPlatform(record->platformData);
  // A run on the virtual clock is exact: its random draws too, so that two
  // runs fed the same input deal the same.
  if (LS50::host::GetTestHooks().virtualClock) record->platformData->GetRandom()->Seed(1);
  if (LS50::TGameState* states = LS50::TGameState::GetInstance()) {
    states->SetState("commondatadir", record->platformData->GetCommonFolder());
    states->SetState("userdatadir", record->platformData->GetUserFolder());
  }
  // A test run that listens steps the sound on its virtual clock: no sound
  // thread then, so that what it hears does not depend on the machine's speed.
  LS50::TSoundDeviceOptions device;
  device.loopback = LS50::host::IsSoundStepped();
  record->soundManager = new LS50::TSoundManager(!device.loopback, device);
  LS50::TViewContextScope context;  // the renderer makes GL objects
  LS50::TRenderer::GetInstance();
  LS50::TWindowRenderer::Install(LS50::GetRendererBridge());
}

void TBootstrapper::Shutdown(TBootstrapper* record) {
  if (record->windowManager) record->windowManager->Shutdown();
  // Its handlers write their last data (the metrics) now.
  LS50::TGameState::Destroy();
  // The platform's shutdown deletes the managers, the renderer and the
  // platform data.
  LS50::TWindowRenderer::Install(nullptr);
  delete record->platform;
  *record = TBootstrapper();
}
