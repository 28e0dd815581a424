#pragma once
// The game's one entry point for sound effects, voices, music and the menu's
// ambience track, over the catalogue "sound.xml". Main thread only: game
// code, Lua calls, the fade tasks and the engine's end-of-sound notices all
// come here on the main thread, so nothing is locked.

#include <list>
#include <map>

#include <boost/shared_ptr.hpp>

#include "audio/sound_manager.h"
#include "core/base/str.h"

class TiXmlElement;

namespace LS50 {
class TSound;
class TSoundInstance;
}  // namespace LS50

class TFadeAndChangeMusic;
class TFadeAndChangeAmbient;
class TMusicDownTask;

// One "Sound" or "Voice" entry of the catalogue.
struct TSoundWrapper {
  LS50::str id;
  float volume = 1.0f;
  float music_down = -1.0f;  // music level while it plays; -1: its length
  float md_duration = -1.0f;
  LS50::str file;  // what "res_sound" resource entries stand for; may be empty
};

// One "Music" entry; the file carries the music volume group.
struct TMusicWrapper {
  LS50::str id;
  LS50::str file;
  float volume = 1.0f;
  bool loop = true;
};

// Erases its playing-sound entry when the engine reports the sound's end.
class TSoundDeadNotifier : public LS50::TSoundCallBack {
 public:
  explicit TSoundDeadNotifier(unsigned key) : mKey(key) {}
  void OnSoundEvent(boost::shared_ptr<LS50::TSoundInstance> instance, int code) override;

 private:
  unsigned mKey;
};

class TSoundSystem {
 public:
  // Engine volume groups.
  enum { kMusicGroup = 2, kSoundGroup = 3, kAmbienceGroup = 4 };

  struct sNamedSound {
    LS50::str id;
    LS50::str name;
    bool paused = false;
    bool ambience = false;
    float factor = 1.0f;
    boost::shared_ptr<LS50::TSoundInstance> instance;
    TSoundDeadNotifier* notifier = nullptr;  // owned by the entry
  };
  struct sLoopedSound {
    LS50::str unique;
    LS50::str name;
    bool paused = false;
  };

  static TSoundSystem* Instance();
  // The singleton when it exists; null after Destroy (shutdown order).
  static TSoundSystem* GetExisting();
  static void Destroy();

  boost::shared_ptr<LS50::TSoundInstance> PlaySound(const LS50::str& id, bool loop);
  // Once, not looping; the instance is not kept.
  void PlaySoundOnce(const LS50::str& id) { PlaySound(id, false); }
  boost::shared_ptr<LS50::TSoundInstance> PlaySoundIfFound(const LS50::str& id, bool loop);
  boost::shared_ptr<LS50::TSoundInstance> StartNamedSound(const LS50::str& name, const LS50::str& id, bool loop);
  void PlayNamedSound(const LS50::str& name, const LS50::str& id, bool loop);
  void PlaySingleAmbient(const LS50::str& id);
  void KillPlayingSoundByName(const LS50::str& name, float fadeSeconds);
  void KillAllPlayingSound();
  void PauseSound(const LS50::str& name, bool paused);
  void SetPlayingSoundVolume(const LS50::str& name, float factor);
  void SetSoundVolume(const LS50::str& id, float volume);
  void UpdateSoundVolumes();
  void PauseAll(bool paused);

  void PlayMusic(const LS50::str& name);
  void StopMusic();
  void PauseMusic(bool paused);
  void SetMusicVolume(const LS50::str& name, float volume);
  void UpdateMusicVolume();

  void PlayAmbient(const LS50::str& name);
  void StopAmbient();
  void PauseAmbient(bool paused);

  // The saved game's child "SoundSystem".
  TiXmlElement* Save(TiXmlElement* parent);
  void Load(TiXmlElement* element);

  // Read by the fade tasks and tests.
  const TMusicWrapper* GetMusic(const LS50::str& name) const;
  const TSoundWrapper* GetSound(const LS50::str& id) const;
  // The sounds and music tracks the sound list named.
  size_t GetEntryCount() const { return mSounds.size() + mMusic.size(); }
  float GetMusicFactor() const { return mMusicFactor; }
  void SetMusicFactor(float factor) { mMusicFactor = factor; }
  const LS50::str& GetPlayingMusicName() const { return mPlayingMusicName; }
  const LS50::str& GetCurrentMusicName() const { return mCurrentMusicName; }
  const LS50::str& GetAmbienceName() const { return mAmbienceName; }
  const boost::shared_ptr<LS50::TSoundInstance>& GetMusicInstance() const { return mMusicInstance; }
  const boost::shared_ptr<LS50::TSoundInstance>& GetAmbienceInstance() const { return mAmbienceInstance; }
  const std::map<unsigned, sNamedSound>& GetPlayingSounds() const { return mPlayingSounds; }
  const std::list<sLoopedSound>& GetLoopedSounds() const { return mLoopedSounds; }
  TFadeAndChangeMusic* GetMusicFadeTask() const { return mMusicFadeTask; }
  TFadeAndChangeAmbient* GetAmbienceFadeTask() const { return mAmbienceFadeTask; }
  TMusicDownTask* GetMusicDownTask() const { return mMusicDownTask; }

  // The music or the ambience track: what a cross-fade starts from, and
  // what it hands over when it completes.
  struct sTrack {
    LS50::str name;
    boost::shared_ptr<LS50::TSound> sound;
    boost::shared_ptr<LS50::TSoundInstance> instance;
  };
  sTrack GetMusicTrack() const { return sTrack{mPlayingMusicName, mMusicSound, mMusicInstance}; }
  sTrack GetAmbienceTrack() const { return sTrack{mAmbienceName, mAmbienceSound, mAmbienceInstance}; }
  void TakeMusic(const sTrack& track);
  void TakeAmbience(const sTrack& track);
  void ForgetMusicDownTask() { mMusicDownTask = nullptr; }

  // The end notice of the entry under key.
  void OnSoundDead(unsigned key);

 private:
  TSoundSystem();
  ~TSoundSystem();
  void ReadCatalogue(const char* fileName);
  boost::shared_ptr<LS50::TSoundInstance> StartSound(const LS50::str& name, const LS50::str& id, bool loop,
                                                     bool onlyIfFound);
  void DuckFor(const LS50::str& id, const boost::shared_ptr<LS50::TSound>& sound);
  unsigned Register(const LS50::str& id, const LS50::str& name, bool ambience,
                    const boost::shared_ptr<LS50::TSoundInstance>& instance);
  float CatalogueVolume(const LS50::str& id) const;
  float MusicVolume(const LS50::str& name) const;
  void ApplyVolume(sNamedSound& entry, int group);
  boost::shared_ptr<LS50::TSound> MusicAsset(const LS50::str& name) const;

  std::list<sLoopedSound> mLoopedSounds;
  boost::shared_ptr<LS50::TSound> mMusicSound;  // empty until a cross-fade completes
  boost::shared_ptr<LS50::TSoundInstance> mMusicInstance;
  boost::shared_ptr<LS50::TSound> mAmbienceSound;
  boost::shared_ptr<LS50::TSoundInstance> mAmbienceInstance;
  LS50::str mAmbienceName;
  TFadeAndChangeAmbient* mAmbienceFadeTask = nullptr;  // owned by the platform task list
  TFadeAndChangeMusic* mMusicFadeTask = nullptr;        // owned by the platform task list
  TMusicDownTask* mMusicDownTask = nullptr;             // owned by the platform task list
  std::map<LS50::str, TSoundWrapper*> mSounds;          // owned
  std::map<LS50::str, TMusicWrapper*> mMusic;           // owned
  LS50::str mPlayingMusicName;  // the name of the music instance
  LS50::str mCurrentMusicName;  // the last name PlayMusic took: what a save records
  float mMusicFactor = 1.0f;
  std::map<unsigned, sNamedSound> mPlayingSounds;
};
