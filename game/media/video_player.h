#pragma once
// A Theora movie played into a texture that its owner draws where it likes
// (scene pictures, comic panels, puzzles, video tasks). The owner writes the
// playing time before each Update, which decodes at most the one frame that
// is due; the player has no clock and never loops by itself. Optional chroma
// key: one colour channel becomes transparency. Main thread only; the
// texture lock is held while a frame is written.

#include <cstdint>
#include <memory>

#include "audio/video_decoder.h"
#include "core/base/str.h"
#include "render/texture.h"

class TVideoPlayer {
 public:
  TVideoPlayer();
  ~TVideoPlayer();
  TVideoPlayer(const TVideoPlayer&) = delete;
  TVideoPlayer& operator=(const TVideoPlayer&) = delete;

  void StartVideo(const LS50::str& name, bool loop);
  void Play(const LS50::str& name);
  // "r", "g" or "b"; anything else is no channel. The switch is mChromaKey.
  void SetAlphaChannel(const LS50::str& channel);
  // False when the movie has ended or there is no texture.
  bool Update();
  void Stop() {}

  // The key applied to one A<<24|R<<16|G<<8|B pixel (channel 1..3).
  static uint32_t ChromaKey(uint32_t pixel, int channel);

  LS50::str mMovieName;
  bool mLoop = false;
  bool mFrameReady = false;
  bool mFinished = true;
  LS50::TTexturePtr mTexture;

 private:
  std::unique_ptr<LS50::TVideoDecoder> mDecoder;

 public:
  float mFps = 25.0f;
  int mFrameCounter = 0;
  float mTime = 0.0f;  // seconds, written by the owner
  bool mDropLateFrames = false;
  bool mChromaKey = false;
  int mChromaChannel = 0;  // 0 none, 1 red, 2 green, 3 blue
};
