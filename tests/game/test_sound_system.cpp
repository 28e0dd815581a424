// The game's sound system on the null OpenAL back end: the catalogue, named
// and looped sounds, ducking, music cross-fades and the saved element. The
// fade tasks run in a list of the test's own on a manual clock.
#include <gtest/gtest.h>

#include <cmath>

#include "audio/ogg_data_source.h"
#include "audio/sound.h"
#include "audio/sound_manager.h"
#include "core/assets/asset_manager.h"
#include "core/files/file_test_folder.h"
#include "core/base/task_list.h"
#include "core/base/time_source.h"
#include "core/files/xml_document.h"
#include "media/sound_fade_tasks.h"
#include "media/sound_lua.h"
#include "media/sound_system.h"

#include <lua.hpp>
#include "play/game_manager.h"
#include "../audio/sound_test_util.h"

using LS50::str;

namespace {

const char* kCatalogue = R"(<?xml version="1.0"?>
<SoundAndMusic>
  <Sound id="click" volume="0.5"/>
  <Sound id="both" volume="0.2"/>
  <Voice dialog="both" volume="0.7" music_down="0.3" md_duration="4"/>
  <Sound id="duck" music_down="0" md_duration="2"/>
  <Sound id="duck_short" music_down="0" md_duration="1"/>
  <Sound id="duck_half" music_down="0.5" md_duration="0.5"/>
  <Sound id="empty" volume="" music_down=""/>
  <Music id="theme" file="music/a.ogg" volume="0.8"/>
  <Music id="other" file="music/b.ogg" loop="False"/>
  <Music id="once" file="music/b.ogg" loop="false"/>
</SoundAndMusic>
<SoundAndMusic><Sound volume="0.1"/><Other id="click"/></SoundAndMusic>
)";

class SoundSystemTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { LS50::TOggDataSourceBuilder::Register(); }
  void SetUp() override {
    folders.Write("assets/sound.xml", kCatalogue);
    folders.Write("assets/music/.keep", "");
    folders.Write("assets/sfx/.keep", "");
    soundtest::WriteTone(folders.Path("assets/music/a.ogg"), 22050, {440}, 3.0);
    soundtest::WriteTone(folders.Path("assets/music/b.ogg"), 22050, {660}, 3.0);
    soundtest::WriteTone(folders.Path("assets/sfx/tone.ogg"), 22050, {880}, 3.0);
    for (const char* id : {"click", "both", "duck", "duck_short", "duck_half", "empty", "loop"})
      TResourceManager::Instance()->AddSound(id, "sfx/tone.ogg");
    LS50::TFile::BuildResourceMap();
    SetSoundTaskList(&tasks);
    LS50::SetTimeSource(&clock);
  }
  void TearDown() override {
    TSoundSystem::Destroy();
    tasks.Clear();
    TResourceManager::Destroy();
    SetSoundTaskList(nullptr);
    LS50::SetTimeSource(nullptr);
  }
  // Advances the clock in 13 ms steps, running the tasks after each.
  void Run(int ms) {
    for (int t = 0; t < ms; t += 13) {
      clock.Advance(13);
      tasks.DoAll(0);
    }
  }
  TSoundSystem* Sounds() { return TSoundSystem::Instance(); }
  int CountNamed(const char* name) {
    int n = 0;
    for (const auto& entry : Sounds()->GetPlayingSounds()) n += entry.second.name == name;
    return n;
  }

  qmtest::TTestFolders folders;
  LS50::TAssetManager assets;
  LS50::TSoundManager manager{false};
  LS50::TTaskList tasks;
  LS50::TManualTimeSource clock{1000};
};

TEST_F(SoundSystemTest, CatalogueEntriesTheirDefaultsAndReplacements) {
  struct {
    const char* id;
    float volume, musicDown, duration;
  } sounds[] = {
      {"click", 0.5f, -1, -1},
      {"both", 0.7f, 0.3f, 4},  // the voice replaces the sound of the same id
      {"empty", 1.0f, -1, -1},  // empty attributes read as missing
      {"", 0.1f, -1, -1},       // no key attribute: the empty key
  };
  for (const auto& c : sounds) {
    SCOPED_TRACE(c.id);
    const TSoundWrapper* sound = Sounds()->GetSound(c.id);
    ASSERT_NE(nullptr, sound);
    EXPECT_FLOAT_EQ(c.volume, sound->volume);
    EXPECT_FLOAT_EQ(c.musicDown, sound->music_down);
    EXPECT_FLOAT_EQ(c.duration, sound->md_duration);
  }
  struct {
    const char* id;
    const char* file;
    float volume;
    bool loop;
  } music[] = {
      {"theme", "music/a.ogg?group=2", 0.8f, true},
      {"other", "music/b.ogg?group=2", 1.0f, true},  // only "false" exactly stops looping
      {"once", "music/b.ogg?group=2", 1.0f, false},
  };
  for (const auto& c : music) {
    SCOPED_TRACE(c.id);
    const TMusicWrapper* entry = Sounds()->GetMusic(c.id);
    ASSERT_NE(nullptr, entry);
    EXPECT_STREQ(c.file, entry->file.c_str());
    EXPECT_FLOAT_EQ(c.volume, entry->volume);
    EXPECT_EQ(c.loop, entry->loop);
  }
  EXPECT_EQ(nullptr, Sounds()->GetMusic("click"));
}

TEST_F(SoundSystemTest, NamedAndLoopedSoundsKeysAndPauses) {
  Sounds()->PlayNamedSound("loop", "loop", true);
  Sounds()->PlayNamedSound("loop", "loop", true);
  EXPECT_EQ(1, CountNamed("loop"));
  EXPECT_EQ(1u, Sounds()->GetLoopedSounds().size());

  Sounds()->PlayNamedSound("twice", "click", false);
  Sounds()->PlayNamedSound("twice", "click", false);
  EXPECT_EQ(2, CountNamed("twice"));
  EXPECT_EQ(1u, Sounds()->GetLoopedSounds().size());
  Sounds()->SetPlayingSoundVolume("twice", 0.25f);
  for (const auto& entry : Sounds()->GetPlayingSounds())
    EXPECT_FLOAT_EQ(entry.second.name == "twice" ? 0.25f : 1.0f, entry.second.factor);
  // Only the one with the lower key stops; its key is the next one given.
  Sounds()->KillPlayingSoundByName("twice", 0.0f);
  EXPECT_EQ(1, CountNamed("twice"));
  EXPECT_EQ(0u, Sounds()->GetPlayingSounds().count(1));
  Sounds()->PlaySound("click", false);
  EXPECT_EQ("", Sounds()->GetPlayingSounds().at(1).name);

  // A sound paused by itself stays paused when everything resumes.
  Sounds()->PauseSound("loop", true);
  Sounds()->PauseAll(true);
  Sounds()->PauseAll(false);
  const auto& looped = Sounds()->GetPlayingSounds().at(0);
  EXPECT_TRUE(looped.paused);
  EXPECT_TRUE(looped.instance->IsPaused());
  EXPECT_FALSE(Sounds()->GetPlayingSounds().at(2).instance->IsPaused());
  EXPECT_TRUE(Sounds()->GetLoopedSounds().front().paused);

  // The end notice frees the entry and its key.
  Sounds()->OnSoundDead(1);
  EXPECT_EQ(0u, Sounds()->GetPlayingSounds().count(1));
  Sounds()->KillAllPlayingSound();
  EXPECT_TRUE(Sounds()->GetPlayingSounds().empty());
  EXPECT_TRUE(Sounds()->GetLoopedSounds().empty());
  // Unknown sounds start nothing.
  EXPECT_FALSE(Sounds()->PlaySound("nothing", false));
  EXPECT_FALSE(Sounds()->PlaySoundIfFound("nothing", false));
  EXPECT_TRUE(Sounds()->GetPlayingSounds().empty());
}

TEST_F(SoundSystemTest, DuckingIsNeitherRaisedNorShortenedByLaterSounds) {
  Sounds()->PlaySound("click", false);  // level = its length, no time: no ducking
  EXPECT_FLOAT_EQ(1.0f, Sounds()->GetMusicFactor());
  Run(30);
  Sounds()->PlaySound("duck", false);
  EXPECT_FLOAT_EQ(0.0f, Sounds()->GetMusicFactor());
  Run(500);
  Sounds()->PlaySound("duck_short", false);
  Sounds()->PlaySound("duck_half", false);
  EXPECT_FLOAT_EQ(0.0f, Sounds()->GetMusicFactor());
  Run(1300);
  EXPECT_FLOAT_EQ(0.0f, Sounds()->GetMusicFactor());
  EXPECT_NE(nullptr, Sounds()->GetMusicDownTask());
  Run(300);
  EXPECT_FLOAT_EQ(1.0f, Sounds()->GetMusicFactor());
  EXPECT_EQ(nullptr, Sounds()->GetMusicDownTask());
  EXPECT_TRUE(tasks.IsEmpty());
}

TEST_F(SoundSystemTest, MusicCrossFadesRetargetsAndStops) {
  Sounds()->PlayMusic("theme");
  TFadeAndChangeMusic* fade = Sounds()->GetMusicFadeTask();
  ASSERT_NE(nullptr, fade);
  EXPECT_NEAR(0.81f, manager.GetGroupVolume(2), 1e-6);
  Run(1100);
  EXPECT_EQ(nullptr, Sounds()->GetMusicFadeTask());
  EXPECT_EQ("theme", Sounds()->GetPlayingMusicName());
  ASSERT_TRUE(Sounds()->GetMusicInstance());
  EXPECT_TRUE(Sounds()->GetMusicInstance()->IsLooping());
  Sounds()->PlayMusic("theme");  // the same name: nothing
  EXPECT_EQ(nullptr, Sounds()->GetMusicFadeTask());

  // 0.6 s in, the half-faded target is louder than what fades out: it
  // becomes the outgoing sound.
  Sounds()->PlayMusic("other");
  Run(13 * 47);  // the first step only starts the target: 0.598 s of fading
  fade = Sounds()->GetMusicFadeTask();
  ASSERT_NE(nullptr, fade);
  const float reached = fade->GetTargetLevel();
  EXPECT_NEAR(0.6f, reached, 0.02f);
  Sounds()->PlayMusic("once");
  EXPECT_EQ("other", fade->GetCurrentName());
  EXPECT_FLOAT_EQ(reached, fade->GetCurrentLevel());
  EXPECT_FLOAT_EQ(0.0f, fade->GetTargetLevel());

  // 0.2 s into the next one the target is the quieter: it stops, and the
  // outgoing level goes on falling.
  Run(13 * 16);
  EXPECT_LT(fade->GetTargetLevel(), fade->GetCurrentLevel());
  const float outgoing = fade->GetCurrentLevel();
  Sounds()->PlayMusic("theme");
  EXPECT_EQ("other", fade->GetCurrentName());
  EXPECT_FLOAT_EQ(outgoing, fade->GetCurrentLevel());
  EXPECT_EQ("theme", fade->GetTargetName());
  Run(13 * 3);
  EXPECT_LT(fade->GetCurrentLevel(), outgoing);

  // Stopped during the fade: the task ends without handing anything over.
  Sounds()->StopMusic();
  EXPECT_EQ(nullptr, Sounds()->GetMusicFadeTask());
  Run(26);
  EXPECT_TRUE(tasks.IsEmpty());
  EXPECT_EQ("", Sounds()->GetPlayingMusicName());
  EXPECT_FALSE(Sounds()->GetMusicInstance());
  Sounds()->PlayMusic("theme");  // after StopMusic the same name starts again
  EXPECT_NE(nullptr, Sounds()->GetMusicFadeTask());
}

TEST_F(SoundSystemTest, SavedElementRestoresLoopsUpToTheFirstGapAndTheMusic) {
  Sounds()->PlayNamedSound("a", "loop", true);
  Sounds()->PlayNamedSound("b", "click", true);
  Sounds()->PauseSound("b", true);
  Sounds()->PlayMusic("theme");
  std::unique_ptr<TiXmlElement> saved(Sounds()->Save(nullptr));
  EXPECT_STREQ("SoundSystem", saved->Value());
  EXPECT_STREQ("theme", saved->Attribute("mCurrentMusicName"));
  EXPECT_STREQ("a", saved->Attribute("mLoopedListElement_1_Unique"));
  EXPECT_STREQ("loop", saved->Attribute("mLoopedListElement_1_Name"));
  EXPECT_STREQ("0", saved->Attribute("mLoopedListElement_1_Paused"));
  EXPECT_STREQ("1", saved->Attribute("mLoopedListElement_2_Paused"));
  TSoundSystem::Destroy();
  tasks.Clear();

  saved->SetAttribute("mLoopedListElement_3_Name", "click");
  saved->SetAttribute("mLoopedListElement_3_Unique", "c");
  saved->RemoveAttribute("mLoopedListElement_2_Name");
  Sounds()->Load(saved.get());
  ASSERT_EQ(1u, Sounds()->GetLoopedSounds().size());
  EXPECT_EQ("a", Sounds()->GetLoopedSounds().front().unique);
  EXPECT_EQ(1, CountNamed("a"));
  EXPECT_EQ("theme", Sounds()->GetCurrentMusicName());
  Sounds()->Load(nullptr);
}

}  // namespace

namespace {

// The script functions the gameplay window and the main menu bind reach the
// current sound system; the gameplay set sends ambience names to the
// streams, the menu's to the ambience track.
TEST_F(SoundSystemTest, ScriptFunctionsOfEachHost) {
  lua_State* L = luaL_newstate();
  luaL_openlibs(L);
  RegisterSoundLuaFunctions(L, TSoundLuaHost::kGameplay);
  ASSERT_EQ(0, luaL_dostring(L, "PlayNamedSound('n', 'loop', true); SetPlayingSoundVolume('n', 0.5)"));
  ASSERT_EQ(1, CountNamed("n"));
  EXPECT_FLOAT_EQ(0.5f, Sounds()->GetPlayingSounds().begin()->second.factor);
  ASSERT_EQ(0, luaL_dostring(L, "KillPlayingSoundByName('n', 0); PlayMusic('theme')"));
  EXPECT_EQ(0, CountNamed("n"));
  EXPECT_EQ("theme", Sounds()->GetCurrentMusicName());
  // Neither the comic engine's name nor those the windows put into the main
  // window script themselves.
  for (const char* name : {"KillNamedSound", "PauseAllSound", "MainMenu_PlaySound"}) {
    lua_getglobal(L, name);
    EXPECT_TRUE(lua_isnil(L, -1)) << name;
    lua_pop(L, 1);
  }
  RegisterSoundLuaFunctions(L, TSoundLuaHost::kMainMenu);
  ASSERT_EQ(0, luaL_dostring(L, "PlayAmbient('other')"));
  EXPECT_NE(nullptr, Sounds()->GetAmbienceFadeTask());
  lua_getglobal(L, "MainMenu_PlaySound");
  EXPECT_TRUE(lua_isnil(L, -1));
  lua_pop(L, 1);
  lua_close(L);
}

}  // namespace
