#include "render/animation_instance_2d.h"

namespace LS50 {

namespace {

// Zero-time key frames that jump among themselves would step forever.
constexpr int kMaxStepsPerRun = 10000;
// One update catches up at most this much play time.
constexpr unsigned kMaxCatchUpMs = 200;

// Ids are counted, not taken from the address: "%08x" of a 64-bit address
// keeps its low half only, and two live instances could share one table.
unsigned gNextId = 1;

}  // namespace

T2dAnimationInstancePtr T2dAnimationInstance::Create(const TAnimationPtr& animation, const TClockPtr& clock) {
  return T2dAnimationInstancePtr(new T2dAnimationInstance(animation, clock));
}

T2dAnimationInstance::T2dAnimationInstance(const TAnimationPtr& animation, const TClockPtr& clock)
    : TAnimationInstance(animation, clock), mId(gNextId++) {
  mTimeline = TKeyFramedAnimation::FromAnimation(animation);
  mLastUpdate = ElapsedMs();
}

T2dAnimationInstance::~T2dAnimationInstance() {
  if (mLuaData) RunLuaText(str::Printf("gAnimData[ '0x%s' ]=nil;", GetId().c_str()));
}

str T2dAnimationInstance::GetId() const { return str::Printf("%08x", mId); }

unsigned T2dAnimationInstance::ElapsedMs() {
  const float ms = GetElapsedTime() * 1000.0f;
  return ms > 0 ? unsigned(ms) : 0u;
}

int T2dAnimationInstance::Duration(int time) const {
  return mTimeline ? mTimeline->GetDuration(time, mDefaultFrameTime) : 0;
}

const T2dKeyFrame& T2dAnimationInstance::GetCurrentKeyFrame() const {
  if (mTimeline && mKeyIndex >= 0 && mKeyIndex < mTimeline->GetKeyFrames().Size())
    return mTimeline->GetKeyFrames()[mKeyIndex];
  return T2dKeyFrame::Empty();
}

TAnimatedTexturePtr T2dAnimationInstance::TakeSwitchedTexture() {
  TAnimatedTexturePtr texture;
  texture.swap(mSwitchedTexture);
  return texture;
}

unsigned T2dAnimationInstance::Update() {
  const unsigned clockNow = TAnimationInstance::Update();
  Advance();
  return clockNow;
}

void T2dAnimationInstance::Advance() {
  const unsigned now = ElapsedMs();
  if (now == mLastUpdate && mKeyIndex != -1) return;
  for (;;) {
    if (!mPlaying || IsPaused()) return;
    if (mKeyIndex == -1 || mTextureFrame == -1) {
      if (mKeyIndex == -1) mKeyIndex = 0;
      mTextureFrame = 0;
      mBudget = 0;
      mBudget -= RunSteps();
      if (mRestart) {
        mRestart = false;
        continue;
      }
    }
    unsigned delta = now - mLastUpdate;
    if (delta > kMaxCatchUpMs) delta = kMaxCatchUpMs;
    bool restarted = false;
    while (!restarted) {
      if (!mPlaying || mBudget + int(delta) < 0) {
        mLastUpdate = now;
        mBudget += int(delta);
        return;
      }
      // The current key frame's time is over.
      if (mTimeline && mTimeline->GetKeyFrameDuration(GetCurrentKeyFrame(), mDefaultFrameTime) != 0) {
        if (++mKeyIndex == GetKeyFrameCount()) {
          --mKeyIndex;
          mPlaying = false;
          return;
        }
      }
      delta += unsigned(mBudget);
      mBudget = 0;
      mBudget -= RunSteps();
      if (IsPaused()) {
        // The time up to the pause is spent: kept unspent, it was charged
        // again after the resume and cut the next key frame short.
        mLastUpdate = now;
        mRestart = false;
        return;
      }
      if (mRestart) {
        mRestart = false;
        restarted = true;
      }
    }
  }
}

int T2dAnimationInstance::RunSteps() {
  for (int i = 0; i < kMaxStepsPerRun; ++i) {
    const int result = Step();
    if (result != 0) return result;
  }
  Trace(str::Printf("Animation failure: Timeline %s loops through key frames that take no time; stopped",
                    mTimeline ? mTimeline->GetName().c_str() : ""));
  mPlaying = false;
  return 1;
}

int T2dAnimationInstance::EndCheck() {
  if (mKeyIndex == GetKeyFrameCount()) {
    --mKeyIndex;
    mPlaying = false;
    return 1;
  }
  return 0;
}

int T2dAnimationInstance::Step() {
  // A copy: a switch replaces the timeline that holds the key frame.
  const T2dKeyFrame key = GetCurrentKeyFrame();
  switch (key.type) {
    case T2dKeyFrame::kJumpTo: {
      int index = key.parameter.ToInt();
      if (index < 0 || index >= GetKeyFrameCount()) {
        Trace(str::Printf("Animation failure: Timeline %s has a jumpto command that references an illegal keyframe %d",
                          mTimeline ? mTimeline->GetName().c_str() : "", index));
        index = 0;
      }
      mKeyIndex = index;
      return EndCheck();
    }
    case T2dKeyFrame::kSwitchToTimeline:
      if (SwitchTo(key.parameter)) return 1;
      Trace(str::Printf("Animation switch-to command has invalid target animation %s", key.parameter.c_str()));
      ++mKeyIndex;
      return EndCheck();
    case T2dKeyFrame::kLua:
      return LuaCommand(key);
    case T2dKeyFrame::kComment:
      ++mKeyIndex;
      return EndCheck();
    case T2dKeyFrame::kFrame:
      mTextureFrame = key.frame;
      [[fallthrough]];
    default: {
      if (key.time == T2dKeyFrame::kPause) {
        Pause(true);
        return 1;
      }
      const int duration = mTimeline ? mTimeline->GetKeyFrameDuration(key, mDefaultFrameTime) : 0;
      // A negative time (bad data) would hand time back to the budget.
      return duration > 0 ? duration : 1;
    }
  }
}

int T2dAnimationInstance::LuaCommand(const T2dKeyFrame& key) {
  if (mResumePending) {
    mResumePending = false;
    mKeyIndex = mResumeIndex;
    // A delay on the last key frame ends the timeline when it is over;
    // stepping past the end would pause on the empty key frame for good.
    if (EndCheck()) return 1;
    return Step();
  }
  int next = mKeyIndex + 1;
  if (!mLuaData) {
    RunLuaText(str::Printf("gAnimData[ '0x%s' ] = { defaultframetime = %d; stack={}; }", GetId().c_str(),
                           mDefaultFrameTime));
    mLuaData = true;
  }
  str a = mTimeline ? mTimeline->GetName() : str();
  if (TAnimatedTexturePtr texture = mTimeline ? mTimeline->GetTexture() : TAnimatedTexturePtr())
    a = str::Printf("%s<%s>", texture->GetName().c_str(), a.c_str());
  TAnimLuaFields fields;
  RunLua(str::Printf("thisAnim = gAnimData[ '0x%s' ] ; thisAnim.current={ a='%s', kf=%d }; ", GetId().c_str(),
                     a.c_str(), mKeyIndex) + key.parameter,
         &fields);

  if (fields.defaultTime != TAnimLuaFields::kUnset) mDefaultFrameTime = int(fields.defaultTime);
  int result = 0;
  if (fields.switchToTimeline.ByteLength() != 0) {
    if (SwitchTo(fields.switchToTimeline)) {
      result = 1;
      next = -1;
    } else {
      Trace(str::Printf("Animation Lua command failed: switchtotimeline target timeline [%s] not found.",
                        fields.switchToTimeline.c_str()));
    }
  }
  if (fields.jumpTo.ByteLength() != 0) {
    const int keyCount = GetKeyFrameCount();  // of the timeline switched to, if any
    next = fields.jumpTo.ToInt();
    if (next == 0 && fields.jumpTo.GetChar(0) != '0') {
      next = mTimeline ? mTimeline->FindKeyFrame(fields.jumpTo) : -1;
      if (next == -1) {
        Trace(str::Printf("Frame name not found: %s", fields.jumpTo.c_str()));
        next = 0;
      }
    } else if (next < 0 || next > keyCount) {
      Trace(str::Printf("Animation failure: Timeline %s has a jumpto command that references an illegal keyframe %d",
                        mTimeline ? mTimeline->GetName().c_str() : "", next));
      next = 0;
    }
  }
  if (fields.delay != TAnimLuaFields::kUnset) {
    mResumeIndex = next;
    next = mKeyIndex;
    mResumePending = true;
    if (int(fields.delay) == -1) {
      Pause(true);
      result = 1;
    } else {
      result = Duration(int(fields.delay));
    }
  }
  if (fields.textureFrame != TAnimLuaFields::kUnset) {
    if (!mResumePending) {
      mResumeIndex = next;
      next = mKeyIndex;
      mResumePending = true;
    }
    mTextureFrame = int(fields.textureFrame);
    if (fields.delay == TAnimLuaFields::kUnset) result = Duration(T2dKeyFrame::kDefaultTime);
  }
  mKeyIndex = next;
  if (next == GetKeyFrameCount()) {
    --mKeyIndex;
    mPlaying = false;
    result = 1;
  }
  return result;
}

bool T2dAnimationInstance::SwitchTo(const str& target) {
  TKeyFramedAnimationPtr timeline;
  if (target.FindChar('<') < 0) {
    TAnimatedTexturePtr texture = mTimeline ? mTimeline->GetTexture() : TAnimatedTexturePtr();
    if (!texture) return false;
    timeline = texture->GetAnimation(target);
    if (!timeline) return false;
  } else {
    TAnimatedTexturePtr texture = TAnimatedTexture::Get(GetContainerFileName(target), false);
    if (!texture) return false;
    timeline = texture->GetAnimation(GetSubAssetName(target));
    if (!timeline) return false;
    mSwitchedTexture = texture;
  }
  SetAnimation(timeline);
  mKeyIndex = -1;
  mTextureFrame = -1;
  mRestart = true;
  return true;
}

void T2dAnimationInstance::SetAnimation(const TAnimationPtr& animation) {
  mTimeline = TKeyFramedAnimation::FromAnimation(animation);
  TAnimationInstance::SetAnimation(animation);
}

void T2dAnimationInstance::Pause(bool pause) {
  const bool wasPaused = IsPaused();
  TAnimationInstance::Pause(pause);
  if (!wasPaused || pause || GetCurrentKeyFrame().time != T2dKeyFrame::kPause) return;
  // A lua key frame paused by its delay goes on through its pending resume;
  // stepping past it here left that resume to jump from a later key frame.
  if (GetCurrentKeyFrame().type != T2dKeyFrame::kFrame && GetCurrentKeyFrame().type != T2dKeyFrame::kPlain) return;
  if (++mKeyIndex == GetKeyFrameCount()) {
    --mKeyIndex;
    mPlaying = false;
  } else {
    mBudget -= RunSteps();
  }
}

void T2dAnimationInstance::SetTime(float seconds) {
  TAnimationInstance::SetTime(seconds);
  mPlaying = true;
  // A rewind starts over at the first key frame (which the next update
  // runs), with no delay or switch of the old run pending: index 0 with the
  // old texture frame counted key frame 0 as run and skipped it.
  mKeyIndex = -1;
  mTextureFrame = -1;
  mResumePending = false;
  mRestart = false;
  mBudget = 0;
  mLastUpdate = ElapsedMs();
  if (seconds != 0)
    Trace("Larkspin doesn't support arbitrary time offsets within a keyframed animation; rewinding.");
}

void T2dAnimationInstance::SetClock(const TClockPtr& clock) {
  const float elapsed = GetElapsedTime();
  TAnimationInstance::SetClock(clock);
  SetTime(elapsed);
}

}  // namespace LS50
