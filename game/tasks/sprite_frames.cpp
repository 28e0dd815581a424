#include "tasks/sprite_frames.h"

#include "base/lua_table_wrapper.h"
#include "scene/task_hosts.h"
#include "tasks/task_manager.h"

using LS50::str;

namespace {

// A picture by name: a comic's tasks find it in the comic's object registry,
// a game's in the chapter's scenes; empty under the main menu or when no
// picture has the name.
LS50::TSpritePtr ComicPicture(const TTask_base& task, const str& name) {
  return task.mComicOwner ? task.mComicOwner->GetStageSprite(name) : LS50::TSpritePtr();
}

LS50::TSpritePtr GamePicture(const TTask_base& task, const str& name) {
  return task.mOwner ? task.mOwner->GetPicSprite(name) : LS50::TSpritePtr();
}

// The frames of a game's animation are pictures of the scene shown, not of
// another loaded scene with a picture of the same name.
LS50::TSpritePtr SceneFrame(const TTask_base& task, const str& name) {
  return task.mOwner && task.mOwner->mChapter ? task.mOwner->mChapter->FindCurrentScenePic(name) : LS50::TSpritePtr();
}

}  // namespace

void TSpriteAnimation::Read(bool) {
  mPrevTime = 0;
  mAccumulator = 0;
  mFps = mParams->GetReal("fps", 1);
  bLoop = mParams->GetInt("loop", 0) == 1;
  bHide = mParams->GetInt("hide", 1) == 1;
  float startAlpha = mParams->GetReal("startalpha", -1);
  SetSuspend(bLoop);
  mCurrent = 0;
  mFrames.clear();
  for (int n = 1;; ++n) {
    str name = mParams->GetStr(str::Printf("spr%d", n));
    if (name.ByteLength() == 0) break;
    LS50::TSpritePtr frame = mComicOwner ? ComicPicture(*this, name) : SceneFrame(*this, name);
    if (!frame) {
      // A missing picture is left out of the animation.
      LS50::Trace(str::Printf("SpriteAnimation: no picture '%s'", name.c_str()));
      continue;
    }
    frame->SetVisible(mFrames.empty());
    if (startAlpha >= 0) frame->mSpec.alpha = startAlpha;
    mFrames.push_back(frame);
  }
  mCount = static_cast<int>(mFrames.size());
}

bool TSpriteAnimation::Animate() {
  unsigned now = GetTime();
  if (mPrevTime == 0) mPrevTime = now;
  mAccumulator += static_cast<float>(now - mPrevTime) * 0.001f;
  mPrevTime = now;
  float interval = 1.0f / mFps;
  if (!(mAccumulator > interval)) return true;
  mAccumulator -= interval;
  for (int i = 0; i < mCount; ++i) {
    if (i == mCurrent)
      mFrames[i]->SetVisible(true);
    else if (bHide)
      mFrames[i]->SetVisible(false);
  }
  ++mCurrent;
  if (mCurrent >= mCount) {
    if (!bLoop) return false;
    mCurrent = 0;
  }
  return true;
}

str TSpritePlayAlt::ZoomState() const {
  return mOwner && mOwner->mChapter ? mOwner->mChapter->GetGlobalState("isanyzoomopen.state", "close") : str("close");
}

void TSpritePlayAlt::Bind() {
  mAnimation = mParams->GetStr("play");
  if (mAnimation.ByteLength() == 0) mAnimation = "main";
  str name = mParams->GetStr("name");
  mSprite = LS50::TAnimatedSprite::FromSprite(mOwner ? GamePicture(*this, name) : ComicPicture(*this, name));
  if (!mSprite) LS50::Trace(str::Printf("SpritePlayAlt: no animated picture '%s'", name.c_str()));
  if (mSprite) mFrame = mSprite->GetFrame();
}

void TSpritePlayAlt::Start() {
  bZoomWasOpen = ZoomState() == "open";
  Bind();
  if (mSprite) mSprite->PlayAnimation(mAnimation);
}

void TSpritePlayAlt::Resume() {
  Bind();
  mFrame = mParams->GetInt("frame", 0);
  if (!mSprite) return;
  mSprite->SetFrame(mFrame);
  mSprite->PlayAnimation(mAnimation);
}

void TSpritePlayAlt::SaveProgress() { mParams->SetInt("frame", mFrame); }

bool TSpritePlayAlt::Animate() {
  // Without its picture there is nothing to wait for.
  if (!mSprite) return false;
  mFrame = mSprite->GetFrame();
  if (!mSprite->IsAnimating(-1)) return false;
  if (bZoomWasOpen && ZoomState() == "close") return false;
  return true;
}
