#include "scene/pic.h"

#include <tinyxml.h>

#include "media/movie_path.h"
#include "media/video_player.h"
#include "media/resource_manager.h"
#include "base/xml_attributes.h"
#include "render/animated_sprite.h"

using LS50::str;

namespace {
const char* kMatrixKeys[9] = {"x0", "y0", "z0", "x1", "y1", "z1", "x2", "y2", "z2"};
str Fixed(float value) { return str::Printf("%.2f", value); }
}  // namespace

TPic::TPic(const str& name, const boost::shared_ptr<LS50::TSprite>& sprite, bool visible)
    : mName(name), mSprite(sprite) {
  if (mSprite) mSprite->SetVisible(visible);
}

TPic::TPic(const str& name, const boost::shared_ptr<LS50::TAnimatedSprite>& sprite, bool visible)
    : mName(name), mSprite(sprite), bAnimated(true) {
  if (mSprite) mSprite->SetVisible(visible);
}

TPic::~TPic() = default;

const boost::shared_ptr<LS50::TSprite>& TPic::GetSprite() {
  bChanged = true;
  return mSprite;
}

void TPic::Show() {
  if (mSprite) mSprite->SetVisible(true);
  bChanged = true;
}

void TPic::Hide() {
  if (mSprite) mSprite->SetVisible(false);
  bChanged = true;
}

void TPic::SetLayer(int layer) {
  if (mSprite) mSprite->SetLayer(layer, false);
  bChanged = true;
}

void TPic::Play(const str& animation) {
  if (!bAnimated) return;
  mLastPlayed = animation;
  if (animation == "noplayed") return;
  if (auto sprite = LS50::TAnimatedSprite::FromSprite(mSprite)) sprite->PlayAnimation(animation);
}

void TPic::AttachMovie(const str& file, bool play, bool loop, const str& chroma, bool skipFrames) {
  mMovieName = MoviePath(file);
  bHasMovie = true;
  mPlayer.reset(new TVideoPlayer);
  mPlayer->Play(mMovieName);
  bLoop = loop;
  mFrameRate = mPlayer->mFps;
  mPlayer->mChromaKey = chroma.ByteLength() > 0;
  if (mPlayer->mChromaKey) mPlayer->SetAlphaChannel(chroma);
  mPlayer->mDropLateFrames = skipFrames;
  if (!mPlayer->mTexture) {
    // A movie that does not open would be reopened and reported every frame and its
    // video task would never end: the player said why once, and the picture ends.
    mMovieState = kEnded;
    bEnded = true;
  } else if (play) {
    mMovieState = kPlaying;
  } else {
    mMovieState = kIdle;
    mPlayer->Update();
  }
}

void TPic::RestartMovie() {
  if (!mPlayer) return;
  // A movie stopped part-way still holds its picture: it starts again from
  // its first frame instead of being refused as already playing.
  mPlayer->mTexture.reset();
  mPlayer->mFrameCounter = 0;
  mMovieTime = 0;
  mMovieFrame = 0;
  mPlayer->mTime = 0;
  mPlayer->StartVideo(mMovieName, false);
  if (!mPlayer->mTexture) {
    // The movie no longer opens: the player said so once, and it ends rather than
    // being reopened and reported every frame with its video task waiting for good.
    mMovieState = kEnded;
    bEnded = true;
    return;
  }
  mPlayer->Update();
  if (mSprite) mSprite->SetTexture(mPlayer->mTexture);
}

void TPic::Replay() {
  mMovieState = kPlaying;
  if (bEnded) RestartMovie();
}

void TPic::StopMovie() {
  mMovieState = kEnded;
  // Ended and changed too: else a replay went on from the old time, and a save forgot the stop.
  bEnded = true;
  if (mPlayer) mPlayer->mTime = 0;
  ClearImage();
  bChanged = true;
}

void TPic::ClearImage() {
  if (mSprite) mSprite->SetTexture(LS50::TTexturePtr());
  if (mMovieState == kPlaying) mMovieState = kDropped;
}

boost::shared_ptr<LS50::TTexture> TPic::GetTexture() {
  if (bHasMovie) return mPlayer ? mPlayer->mTexture : LS50::TTexturePtr();
  if (mTextureKey.ByteLength() == 0) return LS50::TTexturePtr();
  return TResourceManager::Instance()->GetTexture(mTextureKey);
}

bool TPic::UpdateVideo(float seconds) {
  // A saved "playing" state loaded onto a picture that has no movie has no player to advance.
  if (mMovieState != kPlaying || !mPlayer) return true;
  mMovieTime += seconds;
  mPlayer->mTime = mMovieTime;
  if (mPlayer->Update()) return true;
  if (!bLoop) {
    if (!bKeepShown) ClearImage();
    mMovieState = kEnded;
    bEnded = true;
    return false;
  }
  RestartMovie();
  return mMovieState == kPlaying;
}

void TPic::Suspend() {
  auto animated = bAnimated ? LS50::TAnimatedSprite::FromSprite(mSprite) : LS50::TAnimatedSpritePtr();
  if (animated && animated->IsAnimating(-1)) {
    animated->PauseAnimation(true, -1);
    bFrozen = true;
  } else if (!bAnimated && mSprite) {
    // An animated picture at rest keeps its frame: Resume gives only still pictures their texture back.
    mSprite->SetTexture(LS50::TTexturePtr());
  }
  if (mMovieState == kPlaying) mMovieState = kSuspended;
}

void TPic::Resume() {
  if (!bAnimated) {
    if (mSprite) mSprite->SetTexture(GetTexture());
  } else if (bFrozen) {
    if (auto animated = LS50::TAnimatedSprite::FromSprite(mSprite)) animated->PauseAnimation(false, -1);
  }
  if (mMovieState == kSuspended) mMovieState = kPlaying;
}

TiXmlElement* TPic::Save(TiXmlElement* parent) const {
  if (!bChanged && !bAnimated) return nullptr;
  auto* element = new TiXmlElement("pic");
  element->SetAttribute("name", mName.c_str());
  auto* sprite = new TiXmlElement("sprite");
  sprite->SetAttribute("visible", XmlFlag(mSprite && mSprite->IsVisible()));
  sprite->SetAttribute("layer", str::Printf("%d", mSprite ? mSprite->GetLayer() : 0).c_str());
  element->LinkEndChild(sprite);
  if (bAnimated) {
    auto animated = LS50::TAnimatedSprite::FromSprite(mSprite);
    auto* anime = new TiXmlElement("anime");
    anime->SetAttribute("lastplayedfunction", mLastPlayed.c_str());
    anime->SetAttribute("currentframe", str::Printf("%d", animated ? animated->GetFrame() : 0).c_str());
    anime->SetAttribute("freezed", XmlFlag(bFrozen));
    element->LinkEndChild(anime);
  }
  if (mSprite) {
    const LS50::TDrawSpec& spec = mSprite->mSpec;
    auto* draw = new TiXmlElement("drawspec");
    draw->SetAttribute("alpha", Fixed(spec.alpha).c_str());
    draw->SetAttribute("blendmode", str::Printf("%d", spec.blendMode).c_str());
    draw->SetAttribute("centerx", Fixed(spec.centre.x).c_str());
    draw->SetAttribute("centery", Fixed(spec.centre.y).c_str());
    draw->SetAttribute("flags", str::Printf("%d%d%d%d", (spec.flags & 1) ? 1 : 0, (spec.flags & 2) ? 1 : 0,
                                            (spec.flags & 4) ? 1 : 0, (spec.flags & 8) ? 1 : 0)
                                    .c_str());
    for (int i = 0; i < 9; ++i) {
      const LS50::TVec3& row = spec.matrix.row[i / 3];
      const float value = i % 3 == 0 ? row.x : i % 3 == 1 ? row.y : row.z;
      draw->SetAttribute(kMatrixKeys[i], Fixed(value).c_str());
    }
    sprite->LinkEndChild(draw);
  }
  if (bHasMovie) {
    auto* video = new TiXmlElement("video");
    video->SetAttribute("timer", Fixed(mMovieTime).c_str());
    video->SetAttribute("frame", str::Printf("%d", mMovieFrame).c_str());
    video->SetAttribute("pictimer", Fixed(mPicTimer).c_str());
    video->SetAttribute("videoloop", XmlFlag(bLoop));
    video->SetAttribute("nohide", XmlFlag(bKeepShown));
    if (mMovieState >= kIdle && mMovieState <= kSuspended)
      video->SetAttribute("state", str::Printf("%d", mMovieState).c_str());
    element->LinkEndChild(video);
  }
  if (parent) parent->LinkEndChild(element);
  return element;
}

void TPic::Load(const TiXmlElement* element) {
  if (!element) return;
  const TiXmlElement* sprite = element->FirstChildElement("sprite");
  if (sprite && mSprite) {
    mSprite->SetVisible(XmlIsOne(sprite, "visible"));
    mSprite->SetLayer(XmlInt(sprite, "layer"), false);
  }
  if (const TiXmlElement* anime = element->FirstChildElement("anime")) {
    bFrozen = XmlIsOne(anime, "freezed");
    if (auto animated = LS50::TAnimatedSprite::FromSprite(mSprite)) animated->SetFrame(XmlInt(anime, "currentframe"));
    Play(XmlText(anime, "lastplayedfunction"));
  }
  bChanged = true;
  const TiXmlElement* draw = sprite ? sprite->FirstChildElement("drawspec") : nullptr;
  if (draw && mSprite) {
    LS50::TDrawSpec& spec = mSprite->mSpec;
    spec.alpha = XmlFloat(draw, "alpha");
    spec.centre = LS50::TVec2(XmlFloat(draw, "centerx"), XmlFloat(draw, "centery"));
    for (int i = 0; i < 9; ++i) {
      LS50::TVec3& row = spec.matrix.row[i / 3];
      float& value = i % 3 == 0 ? row.x : i % 3 == 1 ? row.y : row.z;
      value = XmlFloat(draw, kMatrixKeys[i]);
    }
    // Every engine blend mode survives a save (modes 5 and 6, lost as "inherit"
    // by a 0-4 range, changed the picture's look on loading); others inherit.
    const int blend = XmlInt(draw, "blendmode");
    spec.blendMode = blend >= 0 && blend <= 6 ? blend : -1;
    int n = XmlInt(draw, "flags");
    int flags = 0;
    if (n / 1000 > 0) flags |= 1, n -= 1000;
    if (n / 100 > 0) flags |= 2, n -= 100;
    if (n / 10 > 0) flags |= 4, n -= 10;
    if (n > 0) flags |= 8;
    // The bits above the four saved ones stay as the description set them: a load would clear them.
    spec.flags = (spec.flags & ~0xF) | flags;
  }
  if (const TiXmlElement* video = element->FirstChildElement("video")) {
    const int value = XmlInt(video, "state");
    if (value >= kIdle && value <= kSuspended) mMovieState = value;
    mMovieTime = XmlFloat(video, "timer");
    mMovieFrame = XmlInt(video, "frame");
    mPicTimer = XmlFloat(video, "pictimer");
    bLoop = XmlIsOne(video, "videoloop");
    bKeepShown = XmlIsOne(video, "nohide");
  }
}
