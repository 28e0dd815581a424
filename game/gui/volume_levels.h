#pragma once
// The profile's volume levels as the volume sliders of the options and
// pause dialogs show them: levels in thousandths in the preferences, the
// engine's sound groups they drive, and the music glide that follows the
// music slider at 1.0 per second. Main thread only.

namespace LS50 {
class TPrefsDB;
class TWindow;
}  // namespace LS50

// The settings store's preferences; null before the store exists.
LS50::TPrefsDB* ProfilePrefs();
// "curuser" of the global part, -1 when unset.
int CurrentProfile(LS50::TPrefsDB* prefs);
void SetSoundGroupVolume(int group, float volume);
// The game's sound system re-applies its sound and music volumes.
void ReapplySoundVolumes();
// For each named slider found under window: the level key := the slider's
// value x 1000 (truncated), committed, and the preferences saved and signed.
void SaveSliderLevels(LS50::TWindow* window, const char* const sliders[], const char* const levels[], int count);

// The "fullscreen" and "muteall" buttons found under window show the
// settings' full-screen flag and the profile's "soundoff".
void ShowProfileToggles(LS50::TWindow* window);

// Engine group 2 follows the music slider smoothly.
class TMusicGlide {
 public:
  static constexpr int kMusicGroup = 2;

  void Reset(float level) { mLevel = mTarget = level, mGliding = false; }
  void SetTarget(float target) { mTarget = target, mGliding = true; }
  // One tick of dt seconds; applies the level while gliding.
  void Step(float dt);
  float GetLevel() const { return mLevel; }
  bool IsGliding() const { return mGliding; }

 private:
  float mTarget = 0;
  float mLevel = 0;
  bool mGliding = false;
};
