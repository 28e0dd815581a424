#pragma once
// The fade to and from black around a switch into or out of full screen,
// drawn over the game's window (the desktop's own display fades have no
// counterpart here). Fading out draws its frames at once and returns when
// the window is black; fading in is drawn by the frames that follow, on the
// engine clock. Main thread only.

namespace LS50 {

class TScreenFade {
 public:
  static TScreenFade& Get();

  // Draws the frames of a fade to black (30 frames over 0.5 s; at once
  // when a test's clock drives the engine) and leaves the window black.
  void FadeOut();
  // From black to clear over that many seconds of engine time.
  void StartFadeIn(float seconds);
  // The black's opacity for the frame drawn now: 0 clear, 1 black.
  float GetLevel();

 private:
  float mLevel = 0.0f;
  bool mFadingIn = false;
  unsigned mStartMs = 0;
  float mSeconds = 0.0f;
};

}  // namespace LS50
