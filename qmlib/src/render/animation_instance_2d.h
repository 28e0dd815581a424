#pragma once
// Plays one timeline of an animated texture for one animated sprite: runs
// the key frames in order on the instance's clock, waits their durations,
// pauses, jumps, switches timeline (also into another texture's file) and
// runs the Lua text of lua key frames in the window manager's script, where
// the table gAnimData["0x<id>"] holds the instance's script state.
// Main thread only. Always held by boost::shared_ptr.

#include "model3d/animation.h"
#include "render/animated_texture.h"
#include "render/key_framed_animation.h"

namespace LS50 {

class T2dAnimationInstance;
typedef boost::shared_ptr<T2dAnimationInstance> T2dAnimationInstancePtr;

// What a lua key frame left in thisAnim; kUnset for numbers not given.
struct TAnimLuaFields {
  static constexpr double kUnset = -100;
  bool isTable = false;
  str jumpTo;
  str switchToTimeline;
  double delay = kUnset;
  double textureFrame = kUnset;
  double defaultTime = kUnset;
};

class T2dAnimationInstance : public TAnimationInstance {
 public:
  static T2dAnimationInstancePtr Create(const TAnimationPtr& animation, const TClockPtr& clock);
  ~T2dAnimationInstance() override;

  // Advances to the clock's time; at most 200 ms per call.
  unsigned Update() override;
  void SetAnimation(const TAnimationPtr& animation) override;
  // Keeps the play time and rewinds (with a message when it was not 0).
  void SetClock(const TClockPtr& clock) override;
  void Pause(bool pause) override;
  // Only a rewind is supported: the playback starts over at the first key
  // frame; any other time logs a message and rewinds.
  void SetTime(float seconds) override;

  // -1 before the first step, else the texture frame to show. A frame told
  // before the first step (a paused sprite set to a frame) is answered too:
  // answering -1 there threw away the frame the sprite was set to.
  int GetTextureFrame() const { return mKeyIndex == -1 && !mFrameTold ? -1 : mTextureFrame; }
  // Shows that frame until the next key frame sets its own.
  void SetTextureFrame(int frame) {
    mTextureFrame = frame;
    mFrameTold = true;
  }
  // The texture of a timeline switched to in another file, once.
  TAnimatedTexturePtr TakeSwitchedTexture();
  bool IsPlaying() const { return mPlaying; }
  const T2dKeyFrame& GetCurrentKeyFrame() const;
  int GetKeyFrameCount() const { return mTimeline ? mTimeline->GetKeyFrames().Size() : 0; }
  int GetKeyFrameIndex() const { return mKeyIndex; }
  const TKeyFramedAnimationPtr& GetTimeline() const { return mTimeline; }
  // "%08x" of the instance: its key in gAnimData.
  str GetId() const;

  // Runs Lua text in the main window script and reads back thisAnim (the
  // fields read are cleared there); false without a script. Lua glue in
  // animation_instance_2d_lua.cpp.
  static bool RunLua(const str& text, TAnimLuaFields* fields);
  static bool RunLuaText(const str& text);

 protected:
  T2dAnimationInstance(const TAnimationPtr& animation, const TClockPtr& clock);

 private:
  void Advance();
  unsigned ElapsedMs();
  int Duration(int time) const;
  int RunSteps();
  int Step();
  int EndCheck();
  int LuaCommand(const T2dKeyFrame& keyFrame);
  bool SwitchTo(const str& target);

  TKeyFramedAnimationPtr mTimeline;
  unsigned mLastUpdate = 0;
  int mBudget = 0;
  int mKeyIndex = -1;
  int mTextureFrame = -1;
  bool mFrameTold = false;
  int mDefaultFrameTime = -2;
  bool mResumePending = false;
  int mResumeIndex = 0;
  bool mPlaying = true;
  bool mLuaData = false;
  bool mRestart = false;
  TAnimatedTexturePtr mSwitchedTexture;
  unsigned mId;
};

}  // namespace LS50
