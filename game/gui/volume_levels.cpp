/*
 * Moves volume levels between sliders, the current profile's preferences and the sound system, and
 * glides the music level towards a target. Levels are stored as whole thousandths. A group volume
 * is set first and then reapplied to sounds and music.
 */
#include "gui/volume_levels.h"

#include <cmath>

#include "base/settings.h"
#include "audio/sound_manager.h"
#include "core/services/prefs_db.h"
#include "media/sound_system.h"
#include "ui/button.h"
#include "ui/slider.h"
#include "ui/window.h"

LS50::TPrefsDB* ProfilePrefs() {
  TSettings* settings = TSettings::Instance();
  return settings ? settings->GetPrefs() : nullptr;
}

// Gives -1 when no user is stored; prefs must not be null.
int CurrentProfile(LS50::TPrefsDB* prefs) { return prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal); }

void SetSoundGroupVolume(int group, float volume) {
  if (LS50::TSoundManager* sound = LS50::TSoundManager::GetInstance()) sound->SetGroupVolume(group, volume);
}

void ReapplySoundVolumes() {
  if (TSoundSystem* sound = TSoundSystem::Instance()) {
    sound->UpdateSoundVolumes();
    sound->UpdateMusicVolume();
  }
}

// The two arrays run in pairs, sliders[i] to levels[i], and both need count entries. A missing
// slider keeps its stored level. The cast drops the fraction: 0.2507 is stored as 250.
void SaveSliderLevels(LS50::TWindow* window, const char* const sliders[], const char* const levels[], int count) {
  LS50::TPrefsDB* prefs = ProfilePrefs();
  if (!prefs) return;
  for (int i = 0; i < count; ++i) {
    auto* slider = LS50::WindowCast<LS50::TSlider>(window->FindChildWindow(sliders[i]));
    if (!slider) continue;
    prefs->SetInt(levels[i], int(slider->GetValue() * 1000.0f), CurrentProfile(prefs), true);
    TSettings::SaveAndSign();
  }
}

void ShowProfileToggles(LS50::TWindow* window) {
  if (auto* full = LS50::WindowCast<LS50::TButton>(window->FindChildWindow("fullscreen")))
    full->SetToggleState(TSettings::IsFullScreen());
  LS50::TPrefsDB* prefs = ProfilePrefs();
  if (auto* mute = LS50::WindowCast<LS50::TButton>(window->FindChildWindow("muteall")))
    mute->SetToggleState(prefs && prefs->GetInt("soundoff", 0, CurrentProfile(prefs)) == 1);
}

void TMusicGlide::Step(float dt) {
  if (!mGliding) return;
  // Moves first, then lands on the target once it is no more than one
  // step away.
  mLevel += mTarget > mLevel ? dt : (mTarget < mLevel ? -dt : 0.0f);
  // Also catches an overshoot: 0.54 towards 0.55 with dt 0.03 moves to 0.57, is 0.02 away and
  // lands on 0.55.
  if (std::fabs(mTarget - mLevel) <= dt) {
    mLevel = mTarget;
    mGliding = false;
  }
  // The landing step comes through here too, so the exact target is applied.
  SetSoundGroupVolume(kMusicGroup, mLevel);
  ReapplySoundVolumes();
}
