#pragma once

namespace LS50 {
class TAssetManager;
class TPlatform;
class TPlatformData;
class TSoundManager;
class TStringTable;
class TWindowManager;
}  // namespace LS50

// The engine's six singletons, built when the application has launched and
// torn down when it terminates. Main thread only.
struct TBootstrapper {
  LS50::TWindowManager* windowManager = nullptr;
  LS50::TAssetManager* assetManager = nullptr;
  LS50::TStringTable* stringTable = nullptr;
  LS50::TPlatformData* platformData = nullptr;
  LS50::TPlatform* platform = nullptr;
  LS50::TSoundManager* soundManager = nullptr;

  static void Startup(TBootstrapper* record);
  static void Shutdown(TBootstrapper* record);
};
