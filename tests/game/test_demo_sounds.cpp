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

// The demo's assets, a null sound manager and fresh resource groups and
// sound catalogue for one test; the assets folder goes back afterwards.
struct TDemoSoundBed {
  TDemoSoundBed() {
    LS50::TOggDataSourceBuilder::Register();
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str(QM_ASSETS_DIR));
    LS50::TFile::BuildResourceMap();
    TResourceManager::Destroy();
    TSoundSystem::Destroy();
  }
  ~TDemoSoundBed() {
    TSoundSystem::Destroy();
    TResourceManager::Destroy();
    LS50::TFile::ClearResourceMap();
    LS50::TFile::SetAssetsFolder(LS50::str("assets"));
  }
  LS50::TSoundManager manager{false};
};

TEST(DemoSounds, ThePianosKeysAndThePensScratchesPlay) {
  LS50::TAssetManager assets;
  TDemoSoundBed bed;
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
}

// A sound fetched by its key is only found, not read: the loader reads it
// ahead, or its first play does (here, with no loader, the play).
TEST(DemoSounds, AKeysSoundIsReadByItsFirstPlayNotByTheFetch) {
  TDemoSoundBed bed;
  boost::shared_ptr<LS50::TSound> sound = TResourceManager::Instance()->GetSound("note1");
  ASSERT_TRUE(sound);
  EXPECT_EQ(LS50::TAsset::kNotLoaded, sound->GetLoadState());
  EXPECT_TRUE(sound->Play(false, 0.0f));
  EXPECT_EQ(LS50::TAsset::kLoaded, sound->GetLoadState());
  sound->Stop();
}

}  // namespace
