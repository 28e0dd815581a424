#pragma once
// One line of comic speech on the comic's dialogue panel: an avatar on the
// left and a text typed out letter by letter with its voice. A click shows
// the whole text, a second click dismisses it; a timed dialog goes by
// itself, a "noclick" one ignores clicks. While the whole text waits for a
// click the engine shows its click-to-continue hint. TComics_dialogWaitEnd
// waits until no task of a special name is left. Main thread only.

#include <vector>

#include <boost/shared_ptr.hpp>

#include "base/texture_refresh_task.h"
#include "core/base/rect.h"
#include "tasks/task_base.h"
#include "ui/window.h"

class TAnimationEngine;
namespace LS50 {
class TSoundInstance;
class TSprite;
class TTextSprite;
class TTexture;
}  // namespace LS50

// The window part is never in the window tree: the comic engine hands each
// press to OnMouseDown itself.
class TComics_dialog : public TTask_base_listener, public LS50::TWindow, public TTextureRefreshListenerInterface {
 public:
  enum EState { kStart, kTyping, kStanding, kFinish, kStartNoClick, kTypingNoClick, kStandingNoClick };

  TComics_dialog();
  ~TComics_dialog() override;

  void OnStart() override { SetUp(); }
  void Resume() override { SetUp(); }
  bool Animate() override;
  // Never reports the press handled: every dialog sees it.
  bool OnMouseDown(const LS50::TPoint& point);
  void RefreshTextures() override {}

  int GetState() const { return mState; }
  const std::vector<unsigned>& GetBreaks() const { return mBreaks; }
  const LS50::str& GetDisplayedText() const { return mDisplayed; }
  // The text the text sprite shows now.
  LS50::str GetVisibleText() const;

 private:
  void SetUp();
  void BuildDisplay();
  void FindBreaks();
  // False once everything is typed.
  bool Type(float seconds);
  void Finish();
  float Step();

  unsigned mNow = 0, mLast = 0;
  boost::shared_ptr<LS50::TSprite> mTarget;
  float mDuration = 0;
  float mElapsed = 0;
  bool bTimed = false;
  boost::shared_ptr<LS50::TTexture> mAvatarTexture;
  boost::shared_ptr<LS50::TSprite> mAvatar;
  unsigned mTotal = 0;
  std::vector<unsigned> mBreaks;
  unsigned mSpeed = 50;
  unsigned mShown = 0;
  int mLineCount = 0;
  LS50::str mDisplayed;
  LS50::str mLabel;
  float mTyped = 0;
  int mState = kStart;
  float mLeft = 10, mWidth = 1024, mHeight = 125;
  float mFontSize = 24;
  TAnimationEngine* mEngine = nullptr;  // not owned
  TTextureRefreshTask* mRefreshTask;  // owned, on the platform's list
  boost::shared_ptr<LS50::TSoundInstance> mVoice;
  boost::shared_ptr<LS50::TTextSprite> mText;
  bool bNoClick = false;
};

class TComics_dialogWaitEnd : public TTask_base {
 public:
  void Start() override;
  void Resume() override { Start(); }
  bool Animate() override;

 private:
  LS50::str mAwaited;
};
