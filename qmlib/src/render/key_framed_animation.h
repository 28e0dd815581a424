#pragma once
// The named timelines of an animated texture: lists of key frames that show
// a texture frame for a time, pause, jump, switch timeline or run Lua text.
// Built by the description readers (animated_texture_files.cpp), kept by the
// texture by name, stepped by T2dAnimationInstance. Never changed after
// reading except through SetDefaultFrameTime. Main thread once built.

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include "core/base/qm_vector_list.h"
#include "core/base/str.h"
#include "model3d/animation.h"

namespace LS50 {

class TAnimatedTexture;
class TKeyFramedAnimation;
typedef boost::shared_ptr<TKeyFramedAnimation> TKeyFramedAnimationPtr;

struct T2dKeyFrame {
  enum EType { kFrame = 0, kJumpTo = 1, kSwitchToTimeline = 2, kLua = 3, kPlain = 4, kComment = 5 };
  enum { kPause = -1, kDefaultTime = -2 };

  // Milliseconds; kDefaultTime or kPause.
  int time = kPause;
  // Texture frame, 0-based.
  int frame = 0;
  int type = kPlain;
  str name;
  // Jump target, target timeline, Lua text or comment by the type.
  str parameter;

  // The key frame read when an index lies outside the list.
  static const T2dKeyFrame& Empty();
};

class T2dAnimation : public TAnimation {
 public:
  QM_SELF_CLASS_ID

  explicit T2dAnimation(str name) : TAnimation(name) {}
  const char* GetClassName() const override { return "T2dAnimation"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TAnimation::IsKindOf(id); }
  bool IsType(TClassId id) const override { return id == &ClassId || TAnimation::IsType(id); }

  virtual TQmVectorList<T2dKeyFrame>& GetKeyFrames() = 0;
  virtual int FindKeyFrame(str name) const = 0;
  virtual int GetDefaultFrameTime() const = 0;
  virtual void SetDefaultFrameTime(int ms) = 0;
  virtual boost::shared_ptr<TAnimatedTexture> GetTexture() const = 0;

  // The timeline of that name of an animated texture; empty when the texture
  // or the timeline is missing.
  static TKeyFramedAnimationPtr Get(str file, str timeline, bool loadNow);
};

class TKeyFramedAnimation : public T2dAnimation {
 public:
  QM_SELF_CLASS_ID

  TKeyFramedAnimation(str name, int defaultFrameTime) : T2dAnimation(name), mDefaultFrameTime(defaultFrameTime) {}

  const char* GetClassName() const override { return "TKeyFramedAnimation"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || T2dAnimation::IsKindOf(id); }
  bool IsType(TClassId id) const override { return id == &ClassId || T2dAnimation::IsType(id); }
  float GetLength() const override { return mLength; }

  TQmVectorList<T2dKeyFrame>& GetKeyFrames() override { return mKeyFrames; }
  const TQmVectorList<T2dKeyFrame>& GetKeyFrames() const { return mKeyFrames; }
  // Index of the first key frame of that name (exact match), or -1.
  int FindKeyFrame(str name) const override;
  int GetDefaultFrameTime() const override { return mDefaultFrameTime; }
  void SetDefaultFrameTime(int ms) override;
  boost::shared_ptr<TAnimatedTexture> GetTexture() const override { return mTexture.lock(); }
  void SetTexture(const boost::shared_ptr<TAnimatedTexture>& texture) { mTexture = texture; }

  // After the last key frame is appended: jump targets by name become
  // "index;name" (an unknown name logs and jumps to 0), and the length is
  // computed.
  void ResolveJumpTargets();
  void ComputeLength();

  // Milliseconds of a time value: a pause is 0; the default time is the
  // instance's default when it has one (not -2), else the timeline's.
  int GetDuration(int time, int instanceDefault) const;
  // Commands (jumpto, switch, lua) take no time.
  int GetKeyFrameDuration(const T2dKeyFrame& keyFrame, int instanceDefault) const;

  // The animation as a key-framed timeline, following GetTarget; empty when
  // it is none. Takes the shared pointer: one made anew from a raw pointer
  // would delete the animation a second time.
  static TKeyFramedAnimationPtr FromAnimation(const TAnimationPtr& animation);

 private:
  TQmVectorList<T2dKeyFrame> mKeyFrames;
  float mLength = 0;
  int mDefaultFrameTime;
  boost::weak_ptr<TAnimatedTexture> mTexture;
};

// fx/sparkle.xml<burst>: "fx/sparkle.xml" and "burst". The container is the
// whole name without a "<"; the sub-asset is then empty.
str GetContainerFileName(str name);
str GetSubAssetName(str name);

}  // namespace LS50
