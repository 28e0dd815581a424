/*
 * Converts skeletal animations between protobuf messages and per-target key lists, samples them by
 * time, and folds a playing instance's elapsed time into the animation's length. Create reads the
 * channels, and the constructor evens out their lists, which both Sample and WriteToMessage index
 * by the rotation count. Keys carry no times of their own: they are spread evenly by a rate taken
 * from the key count and the duration.
 */
#include "model3d/animation_3d.h"

#include <algorithm>
#include <cmath>

#include "core/assets/asset_manager.h"
#include "model3d/p3d_convert.h"
#include "model3d/skeleton.h"
#include "skeletalanimation.pb.h"

namespace LS50 {

const T3dAnimation* As3dAnimation(const TAnimationPtr& animation) {
  TAnimationPtr current = animation;
  // A stand-in never stands for itself; the bound only guards odd chains.
  for (int depth = 0; current && depth < 8; ++depth) {
    if (current->IsType(&T3dAnimation::ClassId)) return static_cast<const T3dAnimation*>(current.get());
    current = current->GetTarget();
  }
  return nullptr;
}

// The rotations set the key count. Each list is sized by its own message count, so the lists may
// still differ in length here.
void ReadChannelFromProto(const LsProtoBuf::SkeletalAnimation_AnimationChannel& message, TAnimationChannel& out) {
  out.name = str(message.target().c_str());
  out.rotations.assign(static_cast<size_t>(message.rotations_size()), TQuat());
  out.translations.assign(static_cast<size_t>(message.translations_size()), TVec3());
  out.scales.assign(static_cast<size_t>(message.scales_size()), TVec3());
  for (int i = 0; i < message.rotations_size(); ++i) {
    ReadQuatFromProto(message.rotations(i), out.rotations[size_t(i)]);
    // Mends: a damaged file with fewer translations or scales than rotations was read past its lists.
    if (i < message.translations_size()) ReadVec3FromProto(message.translations(i), out.translations[size_t(i)]);
    if (i < message.scales_size()) ReadVec3FromProto(message.scales(i), out.scales[size_t(i)]);
  }
}

// Needs at least as many translations and scales as rotations; the TSkeletalAnimation constructor
// ensures this for its own channels.
void WriteChannelToProto(const TAnimationChannel& channel, LsProtoBuf::SkeletalAnimation_AnimationChannel& message) {
  message.set_target(channel.name.c_str());
  for (size_t i = 0; i < channel.rotations.size(); ++i) {
    WriteQuatToProto(channel.rotations[i], *message.add_rotations());
    WriteVec3ToProto(channel.translations[i], *message.add_translations());
    WriteVec3ToProto(channel.scales[i], *message.add_scales());
  }
}

TSkeletalAnimation::TSkeletalAnimation(const str& name, const std::vector<TAnimationChannel>& channels,
                                       float duration)
    : T3dAnimation(name), mDuration(duration) {
  for (const TAnimationChannel& channel : channels) {
    // Sample reads key 0 even from a one-key channel, so a channel without keys must not be
    // stored.
    if (channel.rotations.empty()) continue;
    mChannels.push_back(channel);
    TAnimationChannel& own = mChannels.back();
    // Cuts or pads to the rotation count: with 10 rotations and 4 scales, scales 4 to 9 become 1,
    // which leaves the size unchanged.
    own.translations.resize(own.rotations.size(), TVec3());
    own.scales.resize(own.rotations.size(), TVec3(1, 1, 1));
  }
  SetLoadState(kLoaded);
}

TAnimationPtr TSkeletalAnimation::Create(const str& base, const LsProtoBuf::SkeletalAnimation& message) {
  std::vector<TAnimationChannel> channels(static_cast<size_t>(message.channels_size()));
  for (int i = 0; i < message.channels_size(); ++i) ReadChannelFromProto(message.channels(i), channels[size_t(i)]);
  const str name(message.name().c_str());
  TAnimationPtr animation(new TSkeletalAnimation(name, channels, message.duration()));
  // Registered under base<name>, the same form of name that TAnimation::Get takes apart.
  if (TAssetManager* manager = TAssetManager::GetInstance())
    manager->AddAsset(base + "<" + name + ">", animation, false);
  return animation;
}

void TSkeletalAnimation::WriteToMessage(LsProtoBuf::SkeletalAnimation* message) const {
  message->set_name(GetName().c_str());
  message->set_duration(GetLength());
  for (const TAnimationChannel& channel : mChannels) WriteChannelToProto(channel, *message->add_channels());
}

// The first channel with more than one key speaks for all of them; one-key channels are constant
// and tell nothing about the rate.
int TSkeletalAnimation::GetKeyCount() const {
  for (const TAnimationChannel& channel : mChannels) {
    if (channel.rotations.size() > 1) return static_cast<int>(channel.rotations.size());
  }
  return 0;
}

float TSkeletalAnimation::GetKeyRate() const {
  // A zero duration would give an infinite rate: every time then samples
  // the last key, as it does for any time past the end.
  return mDuration > 0 ? float(GetKeyCount()) / mDuration : 0.0f;
}

// Leaves the outputs untouched when no channel has the name. With 30 keys over 2 seconds the rate
// is 15, so time 1.5 gives 22.5 and blends keys 22 and 23 half and half; from key 29 on, the last
// key is held.
bool TSkeletalAnimation::Sample(const str& name, float time, TQuat& rotation, TVec3& translation,
                                TVec3& scale) const {
  time = std::max(std::min(time, mDuration), 0.0f);
  const TAnimationChannel* channel = nullptr;
  for (const TAnimationChannel& candidate : mChannels) {
    if (candidate.name == name) {
      channel = &candidate;
      break;
    }
  }
  if (!channel) return false;
  const size_t n = channel->rotations.size();
  size_t i = 0, j = 0;
  float u = 0;
  if (n >= 2) {
    const float rate = GetKeyRate();
    const float f = std::max(rate * time, 0.0f);
    i = std::min(static_cast<size_t>(f), n - 1);
    j = std::min(i + 1, n - 1);
    u = rate * time - float(i);
    // The rate is 0 here, which would otherwise pick key 0.
    if (mDuration <= 0) i = j = n - 1;
  }
  if (i == j) {
    rotation = channel->rotations[i];
    translation = channel->translations[i];
    scale = channel->scales[i];
    return true;
  }
  rotation = Slerp(channel->rotations[i], channel->rotations[j], u);
  translation = channel->translations[i] * (1 - u) + channel->translations[j] * u;
  scale = channel->scales[i] * (1 - u) + channel->scales[j] * u;
  return true;
}

T3dAnimationInstance::T3dAnimationInstance(const str& animationName, int playMode, float startTime, float weight,
                                           const TClockPtr& clock)
    : TAnimationInstance(TAnimation::Get(animationName, true), clock), mWeight(weight), mPlayMode(playMode) {
  // Moves the start mark back so that play begins at startTime; a negative one counts as 0.
  SetTime(startTime);
}

T3dAnimationInstancePtr T3dAnimationInstance::Create(const str& animationName, int playMode, float startTime,
                                                     float weight, const TClockPtr& clock) {
  return T3dAnimationInstancePtr(new T3dAnimationInstance(animationName, playMode, startTime, weight, clock));
}

float T3dAnimationInstance::GetTime() {
  // Without an animation (never found, or stopped) there is nothing to fold.
  if (!mAnimation) return 0;
  const float t = GetElapsedTime();
  const float d = mAnimation->GetLength();
  if (t >= 0 && t <= d) return t;
  if (d <= 0) return 0;  // no length to fold by: fmod by 0 would give NaN
  // With a length of 2, time 5 folds to 1 and time -0.5 to 1.5.
  if (mPlayMode == kLoop) return t >= 0 ? std::fmod(t, d) : t + d * std::ceil(-t / d);
  if (mPlayMode == kHold) return TAnimationInstance::GetTime();
  // Other modes play back and forth, odd passes running backwards: with a length of 2, time 3.5 is
  // in pass 1 with remainder 1.5 and gives 0.5.
  const float a = std::fabs(t);
  const float r = std::fmod(a, d);
  return (static_cast<long long>(a / d) % 2) != 0 ? d - r : r;
}

}  // namespace LS50
