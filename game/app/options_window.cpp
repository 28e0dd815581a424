#include "app/options_window.h"

#include <cmath>

#include "app/game_version.h"
#include "app/settings.h"
#include "audio/sound.h"
#include "audio/sound_manager.h"
#include "core/script/message.h"
#include "core/services/prefs_db.h"
#include "media/sound_system.h"
#include "ui/button.h"
#include "ui/slider.h"
#include "ui/text_window.h"
#include "ui/window_style.h"

namespace {

const char* const kSliders[3] = {"sfxlevelslider", "musiclevelslider", "ambientlevelslider"};
const char* const kLevels[3] = {"soundlevel", "musiclevel", "ambientlevel"};
const int kLevelDefaults[3] = {750, 810, 750};

LS50::TPrefsDB* Prefs() {
  TSettings* settings = TSettings::Instance();
  return settings ? settings->GetPrefs() : nullptr;
}

int CurrentUser(LS50::TPrefsDB* prefs) { return prefs->GetInt("curuser", -1, LS50::TPrefsDB::kGlobal); }

void SetGroupVolume(int group, float volume) {
  if (LS50::TSoundManager* sound = LS50::TSoundManager::GetInstance()) sound->SetGroupVolume(group, volume);
}

}  // namespace

TOptions::TOptions() : TFadingDialog(LS50::TTexture::Get("images/gui/menu/menu_1")) {
  mCheckSound = LS50::TSound::Get("audio/sfx/gui/volume_check.ogg", false);
  RegisterOptionsLua(this);
}

TOptions::~TOptions() {
  ReleaseDialogLua(this);
  mCheckSound.reset();
}

void TOptions::Init(LS50::TWindowStyle& style) {
  SetName(style.GetString("name", ""));
  RegisterOptionsCloseLua(this);
  TFadingDialog::Init(style);
}

void TOptions::PostChildrenInit(LS50::TWindowStyle& style) {
  TFadingDialog::PostChildrenInit(style);
  if (auto* full = LS50::WindowCast<LS50::TButton>(FindChildWindow("fullscreen")))
    full->SetToggleState(TSettings::IsFullScreen());
  LS50::TPrefsDB* prefs = Prefs();
  const int user = prefs ? CurrentUser(prefs) : -1;
  if (auto* mute = LS50::WindowCast<LS50::TButton>(FindChildWindow("muteall")))
    mute->SetToggleState(prefs && prefs->GetInt("soundoff", 0, user) == 1);
  // The custom cursor cannot be chosen here.
  if (DeleteChild("customcursor")) DeleteChild("cutsomspritetext");
  for (int i = 0; i < 3; ++i) {
    auto* slider = LS50::WindowCast<LS50::TSlider>(FindChildWindow(kSliders[i]));
    if (!slider) continue;
    const int level = prefs ? prefs->GetInt(kLevels[i], kLevelDefaults[i], user) : kLevelDefaults[i];
    slider->SetValue(float(level) / 1000.0f, true);
    if (i == 1) mMusicVolume = mMusicTarget = slider->GetValue();
  }
  if (auto* version = LS50::WindowCast<LS50::TText>(FindChildWindow("versiontext")))
    version->SetText(LS50::str("Version ") + kGameVersion);
}

bool TOptions::DeleteChild(const char* name) {
  LS50::TWindow* child = FindChildWindow(name);
  if (!child) return false;
  if (LS50::TWindow* parent = child->GetParent()) parent->RemoveChild(child);
  delete child;
  return true;
}

void TOptions::ApplyVolumeUpdates() {
  if (TSoundSystem* sound = TSoundSystem::Instance()) {
    sound->UpdateSoundVolumes();
    sound->UpdateMusicVolume();
  }
}

void TOptions::RestoreVolumes() { ApplyVolumeUpdates(); }

int TOptions::ToggleFullScreen() {
  TSettings* settings = TSettings::Instance();
  return settings ? settings->ToggleFullScreen() : 1;
}

void TOptions::SaveVolumes() {
  LS50::TPrefsDB* prefs = Prefs();
  if (!prefs) return;
  for (int i = 0; i < 3; ++i) {
    auto* slider = LS50::WindowCast<LS50::TSlider>(FindChildWindow(kSliders[i]));
    if (!slider) continue;
    prefs->SetInt(kLevels[i], int(slider->GetValue() * 1000.0f), CurrentUser(prefs), true);
    TSettings::SaveAndSign();
  }
}

bool TOptions::OnMessage(LS50::TMessage* message) {
  const LS50::str& name = message->mName;
  if (message->mType == LS50::TMessage::kButtonPress && name == "fullscreen") {
    if (auto* full = LS50::WindowCast<LS50::TButton>(FindChildWindow("fullscreen")))
      full->SetToggleState(TSettings::IsFullScreen());
    return true;
  }
  int index = -1;
  for (int i = 0; i < 3; ++i) {
    if (name == kSliders[i]) index = i;
  }
  if (index < 0) return false;
  auto* slider = LS50::WindowCast<LS50::TSlider>(FindChildWindow(kSliders[index]));
  if (!slider) return false;
  if (message->mType == LS50::TMessage::kSliderValChanged) {
    const float value = slider->GetValue();
    if (index == 0) {
      SetGroupVolume(3, value);
      SetGroupVolume(0, value);
      ApplyVolumeUpdates();
    } else if (index == 1) {
      mMusicTarget = value;
      mMusicGliding = true;
    } else {
      SetGroupVolume(4, value);
      ApplyVolumeUpdates();
    }
    return true;
  }
  if (message->mType == LS50::TMessage::kSliderMouseUp) {
    LS50::TPrefsDB* prefs = Prefs();
    const bool muted = !prefs || prefs->GetInt("soundoff", 0, CurrentUser(prefs)) != 0;
    if (FindChildWindow("muteall") && !muted && mCheckSound) {
      if (boost::shared_ptr<LS50::TSoundInstance> instance = mCheckSound->Play(false, 0))
        instance->SetVolume(slider->GetValue());
    }
    return true;
  }
  return false;
}

bool TOptions::OnTimer() {
  const float elapsed = TakeElapsed();
  StepFade(elapsed);
  StepMusic(elapsed);
  return true;
}

void TOptions::StepMusic(float elapsed) {
  if (!mMusicGliding) return;
  const float distance = mMusicTarget - mMusicVolume;
  if (std::fabs(distance) <= elapsed) {
    mMusicVolume = mMusicTarget;
    mMusicGliding = false;
  } else {
    mMusicVolume += distance > 0 ? elapsed : -elapsed;
  }
  SetGroupVolume(2, mMusicVolume);
  ApplyVolumeUpdates();
}
