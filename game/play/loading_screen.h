#pragma once
// The screen shown in its own modal layer "Loading Modal" while a level
// element's resource groups are gone through: it fades in from black, steps
// through the groups (two frames for a group not yet loaded, one for a
// loaded one), fades out and hands over to the game manager, which starts
// the element's window. Three looks: 0 a picture with the title, the
// "loading" caption and a progress bar; 1 a single picture; 2 an animated
// card that waits for a click once the work is done. Main thread only.

#include <list>
#include <map>

#include "base/level_window.h"
#include "render/sprite.h"
#include "ui/window.h"

class ResGroup;

class TLoadingScreen : public LS50::TWindow, public TGameElementInterface {
 public:
  explicit TLoadingScreen(int mode);
  ~TLoadingScreen() override;

  void Init(LS50::TWindowStyle&) override {}
  void Draw() override;
  bool OnTimer() override;
  bool OnMouseDown(LS50::TPoint point) override;
  bool OnMouseMove(LS50::TPoint) override { return false; }

  // Null groups (names the resource manager does not have) are skipped:
  // stepping through one would crash.
  void AddResGroup(ResGroup* group) override;
  void CInit() override {}
  void Start() override;
  void SetLevelName(const LS50::str&) override {}
  void SendString(LS50::str) override {}

  // Pushes a new "Loading Modal" layer holding a loading screen of the
  // mode and answers the screen (null without a window manager).
  static TLoadingScreen* Show(int mode);

  int GetMode() const { return mMode; }
  int GetProgress() const { return mProgress; }
  int GetTotal() const { return mTotal; }
  float GetFade() const { return mFade; }
  bool IsWorking() const { return bWorking; }
  bool IsFadingOut() const { return bFadingOut; }
  bool IsClickArmed() const { return bClickArmed; }
  bool IsWorkFinished() const { return bWorkFinished; }
  // Mode 2: the alpha of the word's most visible letter and of the prompt.
  float GetWordAlpha() const;
  float GetPromptAlpha() const { return mPrompt ? mPrompt->mSpec.alpha : 0; }
  // The drawn width of the progress bar (mode 0).
  unsigned GetBarWidth() const;

 private:
  void BuildPlain(int mode);
  void BuildAnimated();
  void StepWork(unsigned now);
  // The mode-2 letters, prompt and figures, dt seconds on.
  void Animate(float dt);

  int mMode;
  LS50::TSpritePtr mProgressBar;
  LS50::TSpritePtr mFader;
  std::list<ResGroup*> mGroups;
  int mProgress = 0;
  int mTotal = 1;
  bool bWorking = false;
  bool bGroupDone = false;
  bool bHandOver = false;
  bool bFadingOut = false;
  bool bStarted = false;
  bool bFadingIn = false;
  std::map<LS50::str, LS50::str>::const_iterator mEntry;
  unsigned mLastTime = 0;
  float mFade = 1.0f;
  bool bClickArmed = false;
  bool bWorkFinished = false;

  // The decorative sprites, drawn under the fader from this root.
  LS50::TSpritePtr mRoot;
  LS50::TSpritePtr mPrompt;
  LS50::TSpritePtr mLetters[7];
  std::vector<LS50::TSpritePtr> mFigures;
  float mAnimTime = 0;
  float mPromptAlpha = 0;
  bool bFlashPlayed = false;
};
