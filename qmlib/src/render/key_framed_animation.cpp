/*
 * Looks up, times and links the key frames of timelines, and splits asset names at their last
 * opening bracket. Once a list is filled, ResolveJumpTargets turns jump names into indexes and
 * then has ComputeLength store the length. SetDefaultFrameTime computes the length again, since
 * key frames with the default time depend on it. Both paths end in GetDuration, which turns the
 * special time values into milliseconds.
 */
#include "render/key_framed_animation.h"

#include <cstring>
#include <string>

#include "render/animated_texture.h"

namespace LS50 {

const T2dKeyFrame& T2dKeyFrame::Empty() {
  static const T2dKeyFrame empty;
  return empty;
}

TKeyFramedAnimationPtr T2dAnimation::Get(str file, str timeline, bool loadNow) {
  TAnimatedTexturePtr texture = TAnimatedTexture::Get(file, loadNow);
  return texture ? texture->GetAnimation(timeline) : TKeyFramedAnimationPtr();
}

int TKeyFramedAnimation::FindKeyFrame(str name) const {
  for (int i = 0, n = mKeyFrames.Size(); i < n; ++i)
    if (mKeyFrames[i].name == name) return i;
  return -1;
}

void TKeyFramedAnimation::SetDefaultFrameTime(int ms) {
  mDefaultFrameTime = ms;
  ComputeLength();
}

int TKeyFramedAnimation::GetDuration(int time, int instanceDefault) const {
  if (time == T2dKeyFrame::kPause) return 0;
  if (time == T2dKeyFrame::kDefaultTime) return instanceDefault != -2 ? instanceDefault : mDefaultFrameTime;
  return time;
}

int TKeyFramedAnimation::GetKeyFrameDuration(const T2dKeyFrame& keyFrame, int instanceDefault) const {
  switch (keyFrame.type) {
    case T2dKeyFrame::kJumpTo:
    case T2dKeyFrame::kSwitchToTimeline:
    case T2dKeyFrame::kLua:
      return 0;
    default:
      return GetDuration(keyFrame.time, instanceDefault);
  }
}

void TKeyFramedAnimation::ComputeLength() {
  float length = 0;
  for (int i = 0, n = mKeyFrames.Size(); i < n; ++i) {
    const T2dKeyFrame& k = mKeyFrames[i];
    // The -2 leaves instance defaults out. With a timeline default of 100, the times kDefaultTime,
    // 250 and kPause add 100 + 250 + 0 ms, so 0.35 seconds.
    if (k.type == T2dKeyFrame::kFrame || k.type == T2dKeyFrame::kPlain)
      length += float(GetKeyFrameDuration(k, -2)) / 1000.0f;
  }
  mLength = length;
}

void TKeyFramedAnimation::ResolveJumpTargets() {
  for (int i = 0, n = mKeyFrames.Size(); i < n; ++i) {
    T2dKeyFrame& k = mKeyFrames[i];
    if (k.type != T2dKeyFrame::kJumpTo) continue;
    const unsigned first = k.parameter.GetChar(0);
    // A leading digit means the parameter already starts with an index, so a second run leaves
    // "3;loop" as it is.
    if (first >= '0' && first <= '9') continue;
    int index = FindKeyFrame(k.parameter);
    if (index == -1) {
      Trace(str::Printf("Frame name not found: %s", k.parameter.c_str()));
      index = 0;
    }
    // With the target at index 3, "loop" becomes "3;loop".
    k.parameter = str::Printf("%d;%s", index, k.parameter.c_str());
  }
  ComputeLength();
}

TKeyFramedAnimationPtr TKeyFramedAnimation::FromAnimation(const TAnimationPtr& animation) {
  TAnimationPtr current = animation;
  // A chain of stand-ins ends; a cycle of them must not hang.
  for (int hops = 0; current && hops < 64; ++hops) {
    // Tested with the key-framed id, not the 2D one: any other 2D class would be cast wrongly.
    if (current->IsType(&TKeyFramedAnimation::ClassId)) return boost::static_pointer_cast<TKeyFramedAnimation>(current);
    // After 64 steps without a key-framed timeline the result is empty, just as at the end of a
    // chain.
    current = current->GetTarget();
  }
  return TKeyFramedAnimationPtr();
}

str GetContainerFileName(str name) {
  const char* text = name.c_str();
  const char* open = std::strrchr(text, '<');
  return open ? str(text, int(open - text)) : name;
}

str GetSubAssetName(str name) {
  const std::string text = name.c_str();
  const size_t open = text.rfind('<');
  if (open == std::string::npos) return str();
  const size_t close = text.rfind('>');
  // Without a closing bracket after the last opening one, the rest of the name counts: "a<b" gives
  // "b".
  if (close == std::string::npos || close < open) return str(text.substr(open + 1).c_str());
  return str(text.substr(open + 1, close - open - 1).c_str());
}

}  // namespace LS50
