/*
 * Binds script function names to thin wrappers over the sound system and the ambient streams. The
 * wrappers are plain functions taking strings by value, from whose signatures the binder works out
 * the Lua arguments, and they drop whatever the singleton returns. The host decides which names
 * exist and, for some ambience names, which of the two systems answers.
 */
#include "media/sound_lua.h"

#include "core/script/lua_bind.h"
#include "media/ambient_system.h"
#include "media/sound_system.h"

using LS50::str;

namespace {

// Builds the sound system and reads its catalogue if none exists, so a script call after Destroy
// starts a fresh one.
TSoundSystem* Sounds() { return TSoundSystem::Instance(); }
TAmbientSystem* Streams() { return TAmbientSystem::Instance(); }

void PlayMusic(str name) { Sounds()->PlayMusic(name); }
void StopMusic() { Sounds()->StopMusic(); }
void PauseMusic(bool paused) { Sounds()->PauseMusic(paused); }
void PauseAmbientTrack(bool paused) { Sounds()->PauseAmbient(paused); }
void PlaySound(str id) { Sounds()->PlaySound(id, false); }
void PlaySoundOnce(str id) { Sounds()->PlaySoundOnce(id); }
void SetPlayingSoundVolume(str name, float factor) { Sounds()->SetPlayingSoundVolume(name, factor); }
void SetSoundVolume(str id, float volume) { Sounds()->SetSoundVolume(id, volume); }
void PauseSound(str name, bool paused) { Sounds()->PauseSound(name, paused); }
void PlayNamedSound(str name, str id, bool loop) { Sounds()->PlayNamedSound(name, id, loop); }
void KillPlayingSoundByName(str name, float fade) { Sounds()->KillPlayingSoundByName(name, fade); }
void KillAllPlayingSound() { Sounds()->KillAllPlayingSound(); }
void SetMusicVolume(str name, float volume) { Sounds()->SetMusicVolume(name, volume); }
void PlaySingleAmbient(str id) { Sounds()->PlaySingleAmbient(id); }
void PlayAmbientTrack(str name) { Sounds()->PlayAmbient(name); }
void StopAmbientTrack() { Sounds()->StopAmbient(); }
void PlayAmbientStream(str name) { Streams()->PlayAmbient(name); }
void InitAmbientStream(str name) { Streams()->InitAmbient(name); }
void StopAmbientStreams() { Streams()->StopAmbient(); }
void StopNowAmbientStreams() { Streams()->StopNowAmbient(); }

}  // namespace

void RegisterSoundLuaFunctions(lua_State* L, TSoundLuaHost host) {
  if (!L) return;
  LPCD::Register(L, "PlayMusic", &PlayMusic);
  LPCD::Register(L, "StopMusic", &StopMusic);
  LPCD::Register(L, "PauseMusic", &PauseMusic);
  // Acts on the ambience track for every host, the gameplay window included, whose "PlayAmbient"
  // below starts a stream instead.
  LPCD::Register(L, "PauseAmbient", &PauseAmbientTrack);
  // The comic engine's own functions stand among the shared ones.
  const bool comics = host == TSoundLuaHost::kComics;
  if (comics) LPCD::Register(L, "StopNowAmbient", &StopNowAmbientStreams);
  // Both choices end in the same non-looping PlaySound call of the sound system.
  LPCD::Register(L, "PlaySound", host == TSoundLuaHost::kMainMenu ? &PlaySoundOnce : &PlaySound);
  LPCD::Register(L, "SetPlayingSoundVolume", &SetPlayingSoundVolume);
  if (comics) LPCD::Register(L, "SetSoundVolume", &SetSoundVolume);
  LPCD::Register(L, "PauseSound", &PauseSound);
  LPCD::Register(L, "PlayNamedSound", &PlayNamedSound);
  // The gameplay window binds the same function as "KillPlayingSoundByName"; an empty name kills
  // nothing.
  if (comics) LPCD::Register(L, "KillNamedSound", &KillPlayingSoundByName);
  LPCD::Register(L, "SetMusicVolume", &SetMusicVolume);
  if (comics) LPCD::Register(L, "KillAllPlayingSound", &KillAllPlayingSound);
  if (host == TSoundLuaHost::kGameplay) {
    LPCD::Register(L, "SetSoundVolume", &SetSoundVolume);
    LPCD::Register(L, "KillPlayingSoundByName", &KillPlayingSoundByName);
    LPCD::Register(L, "PlaySingleAmbient", &PlaySingleAmbient);
    // The menu branch gives this same name to the ambience track, so a script moved between hosts
    // changes what it drives.
    LPCD::Register(L, "PlayAmbient", &PlayAmbientStream);
    LPCD::Register(L, "InitAmbient", &InitAmbientStream);
    LPCD::Register(L, "StopAmbient", &StopAmbientStreams);
    LPCD::Register(L, "StopNowAmbient", &StopNowAmbientStreams);
  } else if (host == TSoundLuaHost::kMainMenu) {
    LPCD::Register(L, "PlayAmbient", &PlayAmbientTrack);
    LPCD::Register(L, "StopAmbient", &StopAmbientTrack);
  }
}
