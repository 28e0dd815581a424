/*
 * Runs the options dialog: its sliders are filled from the current profile's stored levels, and
 * slider messages then change the volumes while the dialog is open. Effects and ambient volumes
 * change at once, whereas music is given a target that the timer moves towards. Moving a slider
 * stores nothing; SaveVolumes does that as a separate step, and RestoreVolumes reapplies the sound
 * volumes.
 */
#include "app/options_window.h"

#include <cmath>

#include "widgets/dialog_lua.h"
#include "base/game_version.h"
#include "base/settings.h"
#include "gui/volume_levels.h"
#include "audio/sound.h"
#include "audio/sound_manager.h"
#include "core/script/message.h"
#include "core/services/prefs_db.h"
#include "media/sound_system.h"
#include "media/resource_manager.h"
#include "ui/button.h"
#include "ui/slider.h"
#include "ui/text_window.h"
#include "ui/window_style.h"

namespace {

const char* const kSliders[3] = {"sfxlevelslider", "musiclevelslider", "ambientlevelslider"};
const char* const kLevels[3] = {"soundlevel", "musiclevel", "ambientlevel"};
// Levels are stored in thousandths of the slider's range, so 750 puts a slider at 0.75. The three
// arrays share one index: effects, music, ambient.
const int kLevelDefaults[3] = {750, 810, 750};

}  // namespace

TOptions::TOptions() : TFadingDialog(TResourceManager::Instance()->GetTexture("menu_1")) {
  mCheckSound = TResourceManager::Instance()->GetSound("volume_check");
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
  RestartClock();
  ShowProfileToggles(this);
  LS50::TPrefsDB* prefs = ProfilePrefs();
  const int user = prefs ? CurrentProfile(prefs) : -1;
  // The custom cursor cannot be chosen here.
  if (DeleteChild("customcursor")) DeleteChild("cutsomspritetext");
  for (int i = 0; i < 3; ++i) {
    auto* slider = LS50::WindowCast<LS50::TSlider>(FindChildWindow(kSliders[i]));
    if (!slider) continue;
    const int level = prefs ? prefs->GetInt(kLevels[i], kLevelDefaults[i], user) : kLevelDefaults[i];
    slider->SetValue(float(level) / 1000.0f, true);
    // Starts the music fade from the slider's own value, so opening the dialog does not itself set
    // off a change.
    if (i == 1) mMusic.Reset(slider->GetValue());
  }
  if (auto* version = LS50::WindowCast<LS50::TText>(FindChildWindow("versiontext")))
    version->SetText(LS50::str("Version ") + kGameVersion);
}

bool TOptions::DeleteChild(const char* name) {
  LS50::TWindow* child = FindChildWindow(name);
  if (!child) return false;
  // Detached from its actual parent, which may be a nested window, before the delete; otherwise
  // that parent would keep a dangling pointer.
  if (LS50::TWindow* parent = child->GetParent()) parent->RemoveChild(child);
  delete child;
  return true;
}

void TOptions::RestoreVolumes() { ReapplySoundVolumes(); }

int TOptions::ToggleFullScreen() {
  TSettings* settings = TSettings::Instance();
  return settings ? settings->ToggleFullScreen() : 1;
}

void TOptions::SaveVolumes() { SaveSliderLevels(this, kSliders, kLevels, 3); }

bool TOptions::OnMessage(LS50::TMessage* message) {
  const LS50::str& name = message->mName;
  if (message->mType == LS50::TMessage::kButtonPress && name == "fullscreen") {
    // The button is set from the real screen state, so it stays right even when a switch did not
    // take effect.
    if (auto* full = LS50::WindowCast<LS50::TButton>(FindChildWindow("fullscreen")))
      full->SetToggleState(TSettings::IsFullScreen());
    return true;
  }
  int index = -1;
  for (int i = 0; i < 3; ++i) {
    // Messages from anything but the three sliders leave index at -1 and are passed back as
    // unhandled.
    if (name == kSliders[i]) index = i;
  }
  if (index < 0) return false;
  auto* slider = LS50::WindowCast<LS50::TSlider>(FindChildWindow(kSliders[index]));
  if (!slider) return false;
  if (message->mType == LS50::TMessage::kSliderValChanged) {
    const float value = slider->GetValue();
    if (index == 0) {
      SetSoundGroupVolume(3, value);
      SetSoundGroupVolume(0, value);
      ReapplySoundVolumes();
    } else if (index == 1) {
      mMusic.SetTarget(value);
    } else {
      SetSoundGroupVolume(4, value);
      ReapplySoundVolumes();
    }
    return true;
  }
  if (message->mType == LS50::TMessage::kSliderMouseUp) {
    LS50::TPrefsDB* prefs = ProfilePrefs();
    const bool muted = prefs && prefs->GetInt("soundoff", 0, CurrentProfile(prefs)) != 0;
    // Releasing any of the three sliders plays the check sound at that slider's value, unless the
    // profile is muted or the layout has no muteall child.
    if (FindChildWindow("muteall") && !muted && mCheckSound) {
      if (boost::shared_ptr<LS50::TSoundInstance> instance = mCheckSound->Play(false, 0))
        instance->SetVolume(slider->GetValue());
    }
    return true;
  }
  return false;
}

bool TOptions::OnTimer() {
  // Taken once per tick and shared, so the dialog's fade and the music advance by the same time.
  const float elapsed = TakeElapsed();
  StepFade(elapsed);
  StepMusic(elapsed);
  return true;
}

void TOptions::StepMusic(float elapsed) { mMusic.Step(elapsed); }
