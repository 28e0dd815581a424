/*
 * Plays a movie frame by frame into a texture. StartVideo opens the decoder and creates the
 * texture; Update then compares the frame counter with the playing time, decodes when a frame is
 * due and converts it into the locked texture, keyed if asked. The texture doubles as the playing
 * flag: StartVideo refuses to run while it exists, and reaching the end releases it.
 */
#include "media/video_player.h"

#include <algorithm>

#include "core/base/str.h"
#include "ui/window_manager.h"

using LS50::str;

TVideoPlayer::TVideoPlayer() : mDecoder(new LS50::TVideoDecoder(true)) {}

TVideoPlayer::~TVideoPlayer() = default;

void TVideoPlayer::StartVideo(const str& name, bool loop) {
  if (mTexture) {
    LS50::Trace("Called StartVideo on video window that is already playing.");
    return;
  }
  mMovieName = name;
  // A movie played before left its decoder closed; a fresh one reads anew.
  mDecoder.reset(new LS50::TVideoDecoder(true));
  const float fps = mDecoder->Open(name);
  if (fps == 0.0f) {
    LS50::Trace(str::Printf("Failed to initialize movie: %s", name.c_str()));
    return;
  }
  // Stored only after the zero check, because Update divides by it.
  mFps = fps;
  const LS50::TVideoFormat& format = mDecoder->GetFormat();
  mTexture = LS50::TTexture::Create(format.frameWidth, format.frameHeight, true, 2);
  if (!mTexture) {
    LS50::Trace("Unable to create texture for video window.  Video will not play.");
    return;
  }
  mLoop = loop;
  mFinished = false;
}

void TVideoPlayer::Play(const str& name) {
  if (name.ByteLength() != 0) StartVideo(name, false);
}

void TVideoPlayer::SetAlphaChannel(const str& channel) {
  mChromaChannel = channel == "r" ? 1 : channel == "g" ? 2 : channel == "b" ? 3 : 0;
}

// The further the key channel exceeds the mean of the other two, the lower the alpha. With channel
// 1, pure red 0xFFFF0000 gets 255 - 255 + 0 = 0, while grey 0xFF808080 gets 255 - 128 + 64 + 64 =
// 255 and stays opaque. The incoming alpha is ignored.
uint32_t TVideoPlayer::ChromaKey(uint32_t pixel, int channel) {
  int r = (pixel >> 16) & 0xff, g = (pixel >> 8) & 0xff, b = pixel & 0xff;
  int alpha = 255;
  switch (channel) {
    case 1:
      alpha = std::min(255, 255 - r + g / 2 + b / 2);
      r = (g + b) / 2;
      break;
    case 2:
      alpha = std::min(255, 255 - g + r / 2 + b / 2);
      g = (r + b) / 2;
      break;
    case 3:
      alpha = std::min(255, 255 - b + r / 2 + g / 2);
      b = (b + g) / 2;
      break;
    default:
      break;
  }
  return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(r) << 16 | static_cast<uint32_t>(g) << 8 |
         static_cast<uint32_t>(b);
}

bool TVideoPlayer::Update() {
  // At 25 fps with 10 frames counted, nothing is decoded until mTime reaches 0.4.
  if (static_cast<float>(mFrameCounter) / mFps > mTime) return true;
  if (!mTexture) return false;
  bool repeated = false;
  const LS50::TVideoPicture* picture = &mDecoder->NextFrame(&repeated);
  if (repeated) picture = &mDecoder->NextFrame(&repeated);
  // The end is looked at before the missing picture: a movie with no frame
  // that decodes would otherwise never end, and its owner would wait for ever.
  if (picture->ended) {
    mTexture.reset();
    mFrameReady = false;
    mFinished = true;
    LS50::Trace("Theora playback complete.");
    mDecoder.reset(new LS50::TVideoDecoder(true));
    return false;
  }
  if (!picture->y) return true;
  ++mFrameCounter;
  // A late frame is still decoded and counted, only its conversion is saved: at 25 fps and mTime
  // 1.0, frame 11 is dropped since 25 > 11.
  if (mDropLateFrames && mTime * mFps > static_cast<float>(mFrameCounter)) return true;
  uint32_t* pixels = nullptr;
  int pitch = 0;
  // A refused lock gives no pixels to write into: the frame is skipped, not written through null.
  if (!mTexture->Lock(&pixels, &pitch, LS50::TTexture::kLockWrite)) return true;
  const LS50::TVideoFormat& format = mDecoder->GetFormat();
  if (!mChromaKey) {
    LS50::ConvertPicture(*picture, format, pixels, pitch);
  } else if (mChromaChannel != 0) {
    LS50::ConvertPicture(*picture, format, pixels, pitch);
    // Keying rewrites the converted pixels in place; pitch counts pixels here, not bytes.
    for (int y = 0; y < format.frameHeight; ++y)
      for (int x = 0; x < format.frameWidth; ++x) pixels[y * pitch + x] = ChromaKey(pixels[y * pitch + x], mChromaChannel);
  }
  mTexture->Unlock();
  mFrameReady = true;
  if (LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance()) manager->Invalidate();
  return true;
}
