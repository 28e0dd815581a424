#pragma once
// 3D animations (named channels sampled for a rotation, translation and
// scale at a time) and their playing instances, which a skeleton blends into
// its bone poses by weight. Animations are built on the loader thread inside
// their model file's load and read-only afterwards; instances are made,
// sampled and blended on the main thread. No lock.

#include <vector>

#include <boost/shared_ptr.hpp>

#include "core/base/vec.h"
#include "model3d/animation.h"

namespace LsProtoBuf {
class SkeletalAnimation;
class SkeletalAnimation_AnimationChannel;
}  // namespace LsProtoBuf

namespace LS50 {

class T3dAnimation : public TAnimation {
 public:
  QM_SELF_CLASS_ID

  explicit T3dAnimation(const str& name) : TAnimation(name) {}

  const char* GetClassName() const override { return "T3dAnimation"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || TAnimation::IsKindOf(id); }
  bool IsType(TClassId id) const override { return id == &ClassId || TAnimation::IsType(id); }
  // False (outputs untouched) when the animation has no such channel.
  virtual bool Sample(const str& channel, float time, TQuat& rotation, TVec3& translation, TVec3& scale) const = 0;
};

// One animated bone: keys of equal index belong together.
struct TAnimationChannel {
  str name;
  std::vector<TQuat> rotations;
  std::vector<TVec3> translations;
  std::vector<TVec3> scales;
};

void ReadChannelFromProto(const LsProtoBuf::SkeletalAnimation_AnimationChannel& message, TAnimationChannel& out);
void WriteChannelToProto(const TAnimationChannel& channel, LsProtoBuf::SkeletalAnimation_AnimationChannel& message);

class TSkeletalAnimation : public T3dAnimation {
 public:
  QM_SELF_CLASS_ID

  // Channels without keys are dropped; shorter translation and scale lists
  // are padded (zero translation, unit scale) to the rotation count. Loaded.
  TSkeletalAnimation(const str& name, const std::vector<TAnimationChannel>& channels, float duration);

  // Cached under base<name>.
  static TAnimationPtr Create(const str& base, const LsProtoBuf::SkeletalAnimation& message);

  const char* GetClassName() const override { return "TSkeletalAnimation"; }
  bool IsKindOf(TClassId id) const override { return id == &ClassId || T3dAnimation::IsKindOf(id); }
  bool IsType(TClassId id) const override { return IsKindOf(id); }
  bool Load() override { return GetLoadState() == kLoaded; }
  float GetLength() const override { return mDuration; }
  void WriteToMessage(LsProtoBuf::SkeletalAnimation* message) const override;
  bool Sample(const str& channel, float time, TQuat& rotation, TVec3& translation, TVec3& scale) const override;
  // Keys per second of the first channel with more than one key.
  virtual float GetKeyRate() const;
  // Rotation keys of the first channel with more than one; 0 when none has.
  int GetKeyCount() const;

  const std::vector<TAnimationChannel>& GetChannels() const { return mChannels; }

 private:
  std::vector<TAnimationChannel> mChannels;
  float mDuration;
};

class T3dAnimationInstance;
typedef boost::shared_ptr<T3dAnimationInstance> T3dAnimationInstancePtr;

// Play modes fold times past the animation's ends.
class T3dAnimationInstance : public TAnimationInstance {
 public:
  enum { kLoop = 0, kHold = 1, kPingPong = 2 };

  // Loads the animation's model file at once. Without the animation the
  // instance reports time 0 and skeletons leave it out.
  T3dAnimationInstance(const str& animationName, int playMode, float startTime, float weight,
                       const TClockPtr& clock);
  static T3dAnimationInstancePtr Create(const str& animationName, int playMode, float startTime, float weight,
                                        const TClockPtr& clock);

  float GetTime() override;

  float GetWeight() const { return mWeight; }
  void SetWeight(float weight) { mWeight = weight; }
  int GetPlayMode() const { return mPlayMode; }
  void SetPlayMode(int mode) { mPlayMode = mode; }

 private:
  float mWeight;
  int mPlayMode;
};

// The animation itself, or the one a stand-in resolves to, as a 3D
// animation; null when there is none.
const T3dAnimation* As3dAnimation(const TAnimationPtr& animation);

}  // namespace LS50
