#pragma once
// The letterbox of story dialogue: black bars slide in from the top and
// bottom edges over a second, and lines of text (with an optional speaker
// portrait and voice) fade in one after another in the top bar. A line
// waits for the player's click (which resumes the phased script that
// showed it) or, when sent with a time, goes away by itself. Owned,
// updated and drawn by the heads-up display; switched on and off by the
// "Wide_FX" task. Main thread only.

#include <memory>

#include <boost/shared_ptr.hpp>

#include "core/base/rect.h"
#include "core/base/str.h"
#include "core/base/vec.h"
#include "render/sprite.h"

class TLuaTableWrapper;
class TWide_FX_Task;
class THudInterface;
namespace LS50 {
class TSoundInstance;
class TTextGraphic;
}  // namespace LS50

class TWide_FX_Panel {
 public:
  static constexpr int kScreenHeight = 768;
  static constexpr int kLineHeight = 96;

  TWide_FX_Panel();
  ~TWide_FX_Panel();
  TWide_FX_Panel(const TWide_FX_Panel&) = delete;
  TWide_FX_Panel& operator=(const TWide_FX_Panel&) = delete;

  // The next line; an empty time waits for a click, else it goes after
  // that many seconds.
  void SetText(const LS50::str& text, int scriptId, const LS50::str& voiceId, const LS50::str& avatarKey,
               const LS50::str& time);
  void SetOn(bool on);
  // A press while dialogue mode is on; true when it dismissed the line.
  bool OnClick();
  void Update(float dt);
  void Draw();
  void SaveState(TLuaTableWrapper* table) const;
  void LoadState(const TLuaTableWrapper* table);

  void SetTask(TWide_FX_Task* task) { mTask = task; }
  // The display that owns the panel and steps back for the dialogue.
  void SetHud(THudInterface* hud) { mGui = hud; }
  TWide_FX_Task* GetTask() const { return mTask; }
  const LS50::str& GetState() const { return mState; }
  const LS50::str& GetTextState() const { return mText_State; }
  LS50::str GetShownText() const;
  float GetTextAlpha() const { return mTextAlpha; }
  float GetCurTime() const { return mCurTime; }
  bool IsUp() const { return bUp; }
  bool IsWaitingForClick() const { return bClickWait; }
  const LS50::TSpritePtr& GetTopBar() const { return mTopBar; }
  const LS50::TSpritePtr& GetBottomBar() const { return mBottomBar; }
  const LS50::TPoint& GetTextSize() const { return mTextSize; }
  const boost::shared_ptr<LS50::TSoundInstance>& GetVoice() const { return mVoice; }

 private:
  void Init();
  void DeInit();
  void UpdateText(float dt);
  // Empties the line on show and the waiting one.
  void ResetText();
  // Both bars for the slide fraction d.
  void PlaceBars(float d);
  float TopHeight() const;
  float BottomHeight() const;

  std::unique_ptr<LS50::TTextGraphic> mTextGraphic;
  LS50::TPoint mTextSize;  // layout width and height
  LS50::TVec2 mPosition;
  float mTextAlpha = 0;
  LS50::str mNextText;
  LS50::str mText_State = "NotSeen";
  bool bClickWait = false;
  bool mTextSeenOnce = false;
  int mScriptID = 0;
  THudInterface* mGui = nullptr;  // the owning display
  TWide_FX_Task* mTask = nullptr;
  LS50::str mNextPannelState;
  float mDuration = 1.0f;
  float mCurTime = 0;
  LS50::TSpritePtr mBottomBar, mTopBar;
  LS50::TVec2 mTopStart, mTopEnd, mBottomStart, mBottomEnd;
  float mTopDelta = 0, mBottomDelta = 0;
  LS50::str mState = "OFF_wait";
  bool bUp = false;
  bool mDeactived = false;
  bool bRestored = false;
  boost::shared_ptr<LS50::TSoundInstance> mVoice;
  LS50::str mVoiceName;
  LS50::TSpritePtr mAvatar;
  LS50::str mNextAvatar;
  bool bAutoContinue = false;
  float mAutoTime = 1.0f;
};
