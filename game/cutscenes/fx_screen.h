#pragma once
// A full-screen effect window over the game screen ("fxgs") or the GUI
// ("fxgui"). Stand-in until the scripted effects exist: it holds and draws
// the black fader sprite that transitions and the saved-game fade-in use;
// named effect sprites wait for the effects layer. Main thread only; a child
// window of the screen it covers.

#include "render/sprite.h"
#include "ui/window.h"

class TFX_Screen : public LS50::TWindow {
 public:
  explicit TFX_Screen(const LS50::str& name);

  void Draw() override;
  // Makes the fader: a black picture over the whole screen, transparent.
  void CreateFader();
  const LS50::TSpritePtr& GetFader() const { return mFader; }

 private:
  LS50::TSpritePtr mFader;
};
