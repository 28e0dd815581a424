/*
 * Plays effects, music and ambience at volumes built from a catalogue read once, and records what
 * is playing. Each effect gets an entry under a number, and its notifier erases the entry by that
 * number when the engine reports an event. Music and the ambience track change through a
 * cross-fade task, which holds the new track until it finishes and then hands it over with
 * TakeMusic or TakeAmbience. Looped sounds are also listed by name; that list and the wanted music
 * are what Save writes and Load plays again.
 */
#include "media/sound_system.h"

#include <algorithm>

#include "base/settings.h"
#include "audio/sound.h"
#include "core/services/prefs_db.h"
#include "core/files/xml_document.h"
#include "media/sound_fade_tasks.h"
#include "media/resource_manager.h"

using LS50::str;
using LS50::TSound;
using LS50::TSoundInstance;

namespace {

TSoundSystem* sSoundSystem = nullptr;

float GroupVolume(int group) {
  LS50::TSoundManager* manager = LS50::TSoundManager::GetInstance();
  return manager ? manager->GetGroupVolume(group) : 1.0f;
}

str Attribute(const TiXmlElement* element, const char* name) {
  const char* value = element->Attribute(name);
  return str(value ? value : "");
}

// Missing or empty gives the default.
float FloatAttribute(const TiXmlElement* element, const char* name, float defaultValue) {
  const str text = Attribute(element, name);
  return text.ByteLength() == 0 ? defaultValue : text.ToFloat();
}

// LoopedKey(1, "Name") gives "mLoopedListElement_1_Name". Save and Load share this format, so
// changing it loses the loops of existing saves.
str LoopedKey(int k, const char* part) { return str::Printf("mLoopedListElement_%d_%s", k, part); }

}  // namespace

// Any event counts as the end, since the code is not looked at. OnSoundDead deletes this notifier,
// so no member may be touched after that call.
void TSoundDeadNotifier::OnSoundEvent(boost::shared_ptr<TSoundInstance>, int) {
  if (sSoundSystem) sSoundSystem->OnSoundDead(mKey);
}

TSoundSystem* TSoundSystem::Instance() {
  if (!sSoundSystem) {
    sSoundSystem = new TSoundSystem;
    // A failed read leaves the catalogue empty: sounds still play, at catalogue volume 1, but no
    // music name finds an asset.
    sSoundSystem->ReadCatalogue("sound.xml");
  }
  return sSoundSystem;
}

TSoundSystem* TSoundSystem::GetExisting() { return sSoundSystem; }

void TSoundSystem::Destroy() {
  if (!sSoundSystem) return;
  if (sSoundSystem->mMusicSound) sSoundSystem->mMusicSound->Stop();
  // The destructor frees only the catalogue entries, so the notifiers have to go here first.
  sSoundSystem->KillAllPlayingSound();
  // A running task must not reach a deleted system: it ends at its next step.
  if (sSoundSystem->mMusicFadeTask) sSoundSystem->mMusicFadeTask->RequestStop();
  if (sSoundSystem->mAmbienceFadeTask) sSoundSystem->mAmbienceFadeTask->RequestStop();
  if (sSoundSystem->mMusicDownTask) sSoundSystem->mMusicDownTask->remaining = 0.0f;
  delete sSoundSystem;
  sSoundSystem = nullptr;
}

TSoundSystem::TSoundSystem() = default;

TSoundSystem::~TSoundSystem() {
  for (auto& entry : mSounds) delete entry.second;
  for (auto& entry : mMusic) delete entry.second;
}

void TSoundSystem::ReadCatalogue(const char* fileName) {
  LS50::TiXmlDocument document;
  if (!document.LoadFile(fileName)) return;
  for (TiXmlElement* group = document.FirstChildElement("SoundAndMusic"); group;
       group = group->NextSiblingElement("SoundAndMusic")) {
    for (TiXmlElement* e = group->FirstChildElement(); e; e = e->NextSiblingElement()) {
      const str kind(e->Value());
      if (kind == "Sound" || kind == "Voice") {
        TSoundWrapper* sound = new TSoundWrapper;
        // Voices share the map with sounds, keyed by their "dialog" attribute, so equal ids across
        // the two kinds collide.
        sound->id = Attribute(e, kind == "Sound" ? "id" : "dialog");
        sound->volume = FloatAttribute(e, "volume", 1.0f);
        sound->music_down = FloatAttribute(e, "music_down", -1.0f);
        sound->md_duration = FloatAttribute(e, "md_duration", -1.0f);
        sound->file = Attribute(e, "file");
        // The slot is a reference into the map, null for a new id. A repeated id frees the earlier
        // entry and the later one wins.
        TSoundWrapper*& slot = mSounds[sound->id];
        delete slot;
        slot = sound;
      } else if (kind == "Music") {
        TMusicWrapper* music = new TMusicWrapper;
        music->id = Attribute(e, "id");
        music->file = Attribute(e, "file") + str::Printf("?group=%d", int(kMusicGroup));
        music->volume = FloatAttribute(e, "volume", 1.0f);
        // Only the exact text "false" turns looping off; a missing attribute loops.
        music->loop = Attribute(e, "loop") != "false";
        TMusicWrapper*& slot = mMusic[music->id];
        delete slot;
        slot = music;
      }
    }
  }
}

const TMusicWrapper* TSoundSystem::GetMusic(const str& name) const {
  auto found = mMusic.find(name);
  return found == mMusic.end() ? nullptr : found->second;
}

const TSoundWrapper* TSoundSystem::GetSound(const str& id) const {
  auto found = mSounds.find(id);
  return found == mSounds.end() ? nullptr : found->second;
}

// An id the catalogue lacks plays at full catalogue volume.
float TSoundSystem::CatalogueVolume(const str& id) const {
  const TSoundWrapper* sound = GetSound(id);
  return sound ? sound->volume : 1.0f;
}

float TSoundSystem::MusicVolume(const str& name) const {
  const TMusicWrapper* music = GetMusic(name);
  return music ? music->volume : 1.0f;
}

// Catalogue 0.8, group 0.5 and factor 0.5 give 0.2. The factor belongs to this one playing entry,
// the catalogue volume to every sound with its id.
void TSoundSystem::ApplyVolume(sNamedSound& entry, int group) {
  if (entry.instance) entry.instance->SetVolume(CatalogueVolume(entry.id) * GroupVolume(group) * entry.factor);
}

// ---- sounds -----------------------------------------------------------------

boost::shared_ptr<TSoundInstance> TSoundSystem::PlaySound(const str& id, bool loop) {
  return StartSound(str(), id, loop, false);
}

boost::shared_ptr<TSoundInstance> TSoundSystem::PlaySoundIfFound(const str& id, bool loop) {
  return StartSound(str(), id, loop, true);
}

boost::shared_ptr<TSoundInstance> TSoundSystem::StartNamedSound(const str& name, const str& id, bool loop) {
  return StartSound(name, id, loop, false);
}

// A sound that the resource manager lacks or that fails to load starts
// nothing: no entry, no ducking, an empty result.
boost::shared_ptr<TSoundInstance> TSoundSystem::StartSound(const str& name, const str& id, bool loop, bool) {
  boost::shared_ptr<TSound> sound = TResourceManager::Instance()->GetSound(id);
  if (!sound) return {};
  boost::shared_ptr<TSoundInstance> instance = sound->Play(loop, 0.0f);
  if (!instance) return {};
  instance->SetVolume(GroupVolume(kSoundGroup) * CatalogueVolume(id));
  DuckFor(id, sound);
  Register(id, name, false, instance);
  return instance;
}

// Merges this sound's ducking into the task that lowers the music. Without "music_down" the
// sound's length serves as the level: 0.4 s gives 0.4, while 1 s or more is capped at 1 and lowers
// nothing.
void TSoundSystem::DuckFor(const str& id, const boost::shared_ptr<TSound>& sound) {
  const TSoundWrapper* entry = GetSound(id);
  float md = entry ? entry->music_down : -1.0f;
  const float duration = entry ? entry->md_duration : -1.0f;
  if (md == -1.0f) md = sound->GetLength();
  if (!(md >= 0.0f)) return;  // below 0, or not a number
  const float level = std::min(1.0f, md);
  // The lower level and the longer time win: 0.5 for 3 s joined by 0.3 for 1 s gives 0.3 for 3 s.
  if (mMusicDownTask) {
    mMusicDownTask->level = std::min(mMusicDownTask->level, level);
    mMusicDownTask->remaining = std::max(mMusicDownTask->remaining, duration);
  } else {
    mMusicDownTask = new TMusicDownTask;
    mMusicDownTask->level = level;
    mMusicDownTask->remaining = duration;
  }
  // Takes effect now rather than at the next step. For a new task without "md_duration" the time
  // is -1, so Apply puts the level back to 1 and the music keeps its volume.
  mMusicDownTask->Apply();
}

unsigned TSoundSystem::Register(const str& id, const str& name, bool ambience,
                                const boost::shared_ptr<TSoundInstance>& instance) {
  // Takes the lowest free number: with 0, 1 and 3 in use the new key is 2. Numbers are reused, so
  // removing an entry has to remove its notifier too, or a late notice would erase the newcomer.
  unsigned key = 0;
  while (mPlayingSounds.count(key)) ++key;
  sNamedSound& entry = mPlayingSounds[key];
  entry.id = id;
  entry.name = name;
  entry.ambience = ambience;
  entry.instance = instance;
  entry.notifier = new TSoundDeadNotifier(key);
  instance->SetCallBack(entry.notifier);
  return key;
}

void TSoundSystem::PlayNamedSound(const str& name, const str& id, bool loop) {
  // A listed name blocks a second start until KillPlayingSoundByName or KillAllPlayingSound
  // removes it. Sounds that do not loop may share a name.
  if (loop) {
    for (const sLoopedSound& looped : mLoopedSounds)
      if (looped.unique == name) return;
    mLoopedSounds.push_back(sLoopedSound{name, id, false});
  }
  StartNamedSound(name, id, loop);
}

void TSoundSystem::PlaySingleAmbient(const str& id) {
  boost::shared_ptr<TSound> sound = TResourceManager::Instance()->GetSound(id);
  if (!sound) return;
  boost::shared_ptr<TSoundInstance> instance = sound->Play(false, 0.0f);
  if (!instance) return;
  instance->SetVolume(GroupVolume(kAmbienceGroup) * CatalogueVolume(id));
  Register(id, str(), true, instance);
}

void TSoundSystem::OnSoundDead(unsigned key) {
  auto found = mPlayingSounds.find(key);
  if (found == mPlayingSounds.end()) return;
  // The notifier is the caller: it is deleted after it returns to the
  // engine, which touches it no more.
  TSoundDeadNotifier* notifier = found->second.notifier;
  mPlayingSounds.erase(found);
  delete notifier;
}

void TSoundSystem::KillPlayingSoundByName(const str& name, float fadeSeconds) {
  // Unnamed sounds are all stored under the empty name, so it cannot pick one out.
  if (name == str()) return;
  for (auto it = mPlayingSounds.begin(); it != mPlayingSounds.end(); ++it) {
    if (it->second.name != name) continue;
    if (it->second.instance) it->second.instance->Stop(fadeSeconds);
    delete it->second.notifier;
    mPlayingSounds.erase(it);
    break;
  }
  // Runs even when nothing was playing under the name; a loop left listed would be saved, and its
  // next PlayNamedSound refused.
  for (auto it = mLoopedSounds.begin(); it != mLoopedSounds.end(); ++it) {
    if (it->unique == name) {
      mLoopedSounds.erase(it);
      break;
    }
  }
}

void TSoundSystem::KillAllPlayingSound() {
  for (auto& entry : mPlayingSounds) {
    delete entry.second.notifier;
    entry.second.notifier = nullptr;
    if (entry.second.instance) entry.second.instance->Stop(0.0f);
  }
  mPlayingSounds.clear();
  mLoopedSounds.clear();
}

void TSoundSystem::PauseSound(const str& name, bool paused) {
  for (auto& entry : mPlayingSounds) {
    sNamedSound& sound = entry.second;
    if (sound.name != name) continue;
    // Copied to the loop list because Save reads the pause state there.
    for (sLoopedSound& looped : mLoopedSounds)
      if (looped.unique == name) looped.paused = paused;
    sound.paused = paused;
    if (sound.instance) sound.instance->Pause(paused, 0.0f);
    ApplyVolume(sound, kSoundGroup);
  }
}

void TSoundSystem::SetPlayingSoundVolume(const str& name, float factor) {
  for (auto& entry : mPlayingSounds) {
    if (entry.second.name != name) continue;
    entry.second.factor = factor;
    ApplyVolume(entry.second, kSoundGroup);
  }
}

void TSoundSystem::SetSoundVolume(const str& id, float volume) {
  auto found = mSounds.find(id);
  // Changes the catalogue, not what is playing: a running sound takes the new volume at its next
  // ApplyVolume.
  if (found != mSounds.end()) found->second->volume = volume;
}

void TSoundSystem::UpdateSoundVolumes() {
  for (auto& entry : mPlayingSounds)
    ApplyVolume(entry.second, entry.second.ambience ? kAmbienceGroup : kSoundGroup);
}

void TSoundSystem::PauseAll(bool paused) {
  for (auto& entry : mPlayingSounds) {
    sNamedSound& sound = entry.second;
    // A sound paused by PauseSound is passed over both ways, so resuming everything does not wake
    // it. PauseAll itself leaves the flag as it is.
    if (sound.paused) continue;
    if (sound.instance) sound.instance->Pause(paused, 0.0f);
    ApplyVolume(sound, kSoundGroup);
  }
  PauseMusic(paused);
}

// ---- music ------------------------------------------------------------------

// A name the catalogue lacks gives no asset: the cross-fade then fades the
// old music out into silence.
boost::shared_ptr<TSound> TSoundSystem::MusicAsset(const str& name) const {
  const TMusicWrapper* music = GetMusic(name);
  return music ? TSound::Get(music->file, true) : boost::shared_ptr<TSound>();
}

void TSoundSystem::PlayMusic(const str& name) {
  // Compares with the wanted name, not the playing one, so asking again in mid-fade does not
  // restart the fade.
  if (name == mCurrentMusicName) return;
  mCurrentMusicName = name;
  boost::shared_ptr<TSound> asset = MusicAsset(name);
  if (mMusicFadeTask) {
    mMusicFadeTask->Retarget(name, asset, 1.0f, 1.0f);
    return;
  }
  mMusicFadeTask = new TFadeAndChangeMusic;
  mMusicFadeTask->Start(name, asset, 1.0f, 1.0f);
  // In thousandths: 810 gives a group volume of 0.81. It stands when there are no settings, no
  // prefs or no stored value for the user.
  int level = 810;
  if (TSettings* settings = TSettings::Instance()) {
    if (LS50::TPrefsDB* prefs = settings->GetPrefs()) {
      const int user = prefs->GetInt("curuser", -1, -1);
      level = prefs->GetInt("musiclevel", 810, user);
    }
  }
  if (LS50::TSoundManager* manager = LS50::TSoundManager::GetInstance())
    manager->SetGroupVolume(kMusicGroup, level * 0.001f);
  UpdateSoundVolumes();
  UpdateMusicVolume();
}

void TSoundSystem::StopMusic() {
  if (mMusicFadeTask) {
    // The task lives on until its next step, so it is told to stop before it is forgotten;
    // otherwise it would still hand over its track.
    mMusicFadeTask->RequestStop();
    mMusicFadeTask = nullptr;
  }
  if (mMusicSound) mMusicSound->Stop();
  mMusicInstance.reset();
  mPlayingMusicName = str();
  mCurrentMusicName = str();
}

void TSoundSystem::PauseMusic(bool paused) {
  if (!mMusicSound) return;
  mMusicSound->Pause(paused);
  UpdateMusicVolume();
}

void TSoundSystem::SetMusicVolume(const str& name, float volume) {
  if (mCurrentMusicName == str()) return;
  auto found = mMusic.find(name);
  if (found == mMusic.end()) return;
  found->second->volume = volume;
  if (mMusicInstance) mMusicInstance->SetVolume(volume * GroupVolume(kMusicGroup) * mMusicFactor);
}

void TSoundSystem::UpdateMusicVolume() {
  // During a fade the task sets the volumes itself, music factor included; a write here would make
  // the outgoing music jump to its full level.
  if (mMusicFadeTask) return;
  if (mPlayingMusicName == str() || !mMusicInstance) return;
  mMusicInstance->SetVolume(MusicVolume(mPlayingMusicName) * GroupVolume(kMusicGroup) * mMusicFactor);
}

void TSoundSystem::TakeMusic(const sTrack& track) {
  mPlayingMusicName = track.name;
  mMusicSound = track.sound;
  mMusicInstance = track.instance;
  // The caller is the fade task in its last step, about to be deleted. Clearing the pointer lets
  // UpdateMusicVolume work again and makes the next PlayMusic build a new task.
  mMusicFadeTask = nullptr;
}

// ---- ambience track -----------------------------------------------------------

void TSoundSystem::PlayAmbient(const str& name) {
  // Ambience tracks come from the music entries too. Unlike PlayMusic, there is no check for the
  // same name, so repeating it starts another fade.
  boost::shared_ptr<TSound> asset = MusicAsset(name);
  if (mAmbienceFadeTask) {
    mAmbienceFadeTask->Retarget(name, asset, 1.0f, 1.0f);
    return;
  }
  mAmbienceFadeTask = new TFadeAndChangeAmbient;
  mAmbienceFadeTask->Start(name, asset, 1.0f, 1.0f);
}

void TSoundSystem::StopAmbient() {
  if (mAmbienceFadeTask) {
    mAmbienceFadeTask->RequestStop();
    mAmbienceFadeTask = nullptr;
  }
  if (mAmbienceSound) mAmbienceSound->Stop();
  mAmbienceInstance.reset();
  mAmbienceName = str();
}

void TSoundSystem::PauseAmbient(bool paused) {
  if (mAmbienceSound) mAmbienceSound->Pause(paused);
}

void TSoundSystem::TakeAmbience(const sTrack& track) {
  mAmbienceName = track.name;
  mAmbienceSound = track.sound;
  mAmbienceInstance = track.instance;
  mAmbienceFadeTask = nullptr;
}

// ---- saved game ---------------------------------------------------------------

TiXmlElement* TSoundSystem::Save(TiXmlElement* parent) {
  TiXmlElement element("SoundSystem");
  element.SetAttribute("mCurrentMusicName", mCurrentMusicName.c_str());
  int k = 1;
  for (const sLoopedSound& looped : mLoopedSounds) {
    element.SetAttribute(LoopedKey(k, "Paused").c_str(), looped.paused ? "1" : "0");
    element.SetAttribute(LoopedKey(k, "Unique").c_str(), looped.unique.c_str());
    element.SetAttribute(LoopedKey(k, "Name").c_str(), looped.name.c_str());
    ++k;
  }
  // Without a parent the caller owns the heap copy; with one, InsertEndChild adds a copy that the
  // parent owns.
  if (!parent) return new TiXmlElement(element);
  return parent->InsertEndChild(element)->ToElement();
}

void TSoundSystem::Load(TiXmlElement* element) {
  if (!element) return;
  for (int k = 1;; ++k) {
    const str name = Attribute(element, LoopedKey(k, "Name").c_str());
    // The first missing number ends the list, which is why Save numbers the loops from 1 without
    // gaps.
    if (name == str()) break;
    const str unique = Attribute(element, LoopedKey(k, "Unique").c_str());
    PlayNamedSound(unique, name, true);
    // PauseSound only finds playing entries, so it has to follow the start.
    PauseSound(unique, Attribute(element, LoopedKey(k, "Paused").c_str()) == "1");
  }
  const str music = Attribute(element, "mCurrentMusicName");
  if (music != str()) PlayMusic(music);
  PauseAll(Attribute(element, "mPause") == "1");
}
