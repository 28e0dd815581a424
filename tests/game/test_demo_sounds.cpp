// The demo's sounds through its own resource groups and sound catalogue, on
// the null OpenAL back end: the pianos' seven keys ("note1" to "note7", each
// a note of its own) and the pen's three scratches ("writing1" to
// "writing3") each start a sound.
#include <gtest/gtest.h>

#include <set>

#include "audio/ogg_data_source.h"
#include "audio/sound.h"
#include "audio/sound_manager.h"
#include "core/assets/asset_manager.h"
#include "core/files/file.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"

namespace {

TEST(DemoSounds, ThePianosKeysAndThePensScratchesPlay) {
  LS50::TOggDataSourceBuilder::Register();
  LS50::TAssetManager assets;
  LS50::TSoundManager manager(false);
  LS50::TFile::ClearResourceMap();
  LS50::TFile::SetAssetsFolder(LS50::str(QM_ASSETS_DIR));
  LS50::TFile::BuildResourceMap();
  TResourceManager::Destroy();
  TSoundSystem::Destroy();
  std::set<std::string> files;
  for (const char* format : {"note%d", "writing%d"}) {
    for (int n = 1; n <= (format[0] == 'n' ? 7 : 3); ++n) {
      const LS50::str id = LS50::str::Printf(format, n);
      const TSoundWrapper* entry = TSoundSystem::Instance()->GetSound(id);
      ASSERT_NE(nullptr, entry) << id.c_str();
      files.insert(entry->file.c_str());
      EXPECT_TRUE(TResourceManager::Instance()->GetSound(id)) << id.c_str();
      EXPECT_TRUE(TSoundSystem::Instance()->PlaySound(id, false)) << id.c_str();
      bool registered = false;
      for (const auto& playing : TSoundSystem::Instance()->GetPlayingSounds()) registered |= playing.second.id == id;
      EXPECT_TRUE(registered) << id.c_str();
    }
  }
  EXPECT_EQ(10u, files.size());  // a file of its own for each
  TSoundSystem::Instance()->KillAllPlayingSound();
  TSoundSystem::Destroy();
  TResourceManager::Destroy();
  LS50::TFile::ClearResourceMap();
  LS50::TFile::SetAssetsFolder(LS50::str("assets"));
}

}  // namespace
