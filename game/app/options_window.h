#pragma once
// The options dialog ("Options"): shows the current profile's volumes and
// choices, applies slider moves to the sound groups at once (the music
// volume glides at 1.0 per second), plays a check sound on a slider's
// release, saves the volumes on request and offers the script the
// full-screen switch. It takes the custom-cursor option out of the dialog.
// Its script functions live in options_window_lua.cpp. Main thread only.

#include <boost/shared_ptr.hpp>

#include "widgets/fading_dialog.h"
#include "gui/volume_levels.h"

namespace LS50 {
class TSound;
}

class TOptions : public TFadingDialog {
 public:
  TOptions();
  ~TOptions() override;

  LS50::str GetClassName() const override { return "TOptions"; }
  bool IsKindOf(LS50::TClassId id) const override { return id == ClassId() || TFadingDialog::IsKindOf(id); }
  bool IsType(LS50::TClassId id) const override { return IsKindOf(id); }
  void Init(LS50::TWindowStyle& style) override;
  void PostChildrenInit(LS50::TWindowStyle& style) override;
  bool OnMessage(LS50::TMessage* message) override;
  bool OnTimer() override;

  static void* Create() { return static_cast<LS50::TWindow*>(new TOptions); }
  static LS50::TClassId ClassId() { return &Create; }

  // Writes the three slider values (x 1000) into the current profile.
  void SaveVolumes();
  // The sound system re-applies the stored volumes.
  void RestoreVolumes();
  int ToggleFullScreen();
  // One tick of the music glide over elapsed seconds.
  void StepMusic(float elapsed);
  float GetMusicVolume() const { return mMusic.GetLevel(); }
  bool IsMusicGliding() const { return mMusic.IsGliding(); }

 private:
  // Removes and deletes the named descendant; false when there is none.
  bool DeleteChild(const char* name);

  boost::shared_ptr<LS50::TSound> mCheckSound;
  TMusicGlide mMusic;
};

// Binds "ChangeOptionsAlpha", "CloseMe", "ToggleFullScreen", "SaveVolumes"
// and "RestoreVolumes", and "Close_<name>" once the window has its name.
void RegisterOptionsLua(TOptions* options);
void RegisterOptionsCloseLua(TOptions* options);
