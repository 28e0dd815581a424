#pragma once
// Windows that play the picture of an Ogg Theora movie: one decoding step per
// tick of the window timer, each picture converted into a 32-bit texture
// drawn centred at its size or stretched over the window. At the movie's end
// the texture is released and OnMovieEnd runs; the game's movie windows
// derive from these and override it. The windows play no sound. Neither class
// is registered with the window manager by name.
// Style keys: "moviename" (virtual file name; empty: no movie) and "size"
// (160000 stretches, anything else centres).
// Main thread only: Init, Open, Draw and the timer ticks. The texture lock
// holds the renderer's render mutex while a picture is converted.

#include <memory>

#include "audio/video_decoder.h"
#include "core/base/str.h"
#include "render/texture.h"
#include "ui/window.h"

namespace LS50 {

// What both video windows hold and do: the movie, its frame texture and its
// decoder (owned).
class TVideoPlayback {
 public:
  explicit TVideoPlayback(bool checked) : mDecoder(new TVideoDecoder(checked)) {}

  // Opens the movie and makes the frame texture; frames per second, 0 when
  // there is no movie (one log line). Nothing while a movie plays.
  float Open(const str& name, bool stretched);
  // Converts a picture into the texture; false when the lock was refused.
  bool Show(const TVideoPicture& picture);
  // Releases the texture (the movie's end).
  void Release() { mTexture.reset(); }
  void Draw(const TWindow& window);

  str mName;
  bool mStretched = false;
  TTexturePtr mTexture;
  std::unique_ptr<TVideoDecoder> mDecoder;
};

class TVideoWindow : public TWindow {
 public:
  TVideoWindow() : mPlayback(false) {}
  ~TVideoWindow() override = default;

  str GetClassName() const override { return "TVideoWindow"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
  void Init(TWindowStyle& style) override;
  void Draw() override;
  // False when there is no movie or it has just ended (the timer stops).
  bool OnTimer() override;
  virtual void OnMovieEnd() {}

  static void* Create();
  static TClassId ClassId() { return &Create; }

  void Open(const str& name, bool stretched);
  bool HasMovie() const { return mPlayback.mTexture.get() != nullptr; }
  const TTexturePtr& GetFrameTexture() const { return mPlayback.mTexture; }
  const str& GetMovieName() const { return mPlayback.mName; }
  bool IsStretched() const { return mPlayback.mStretched; }
  const TVideoFormat& GetFormat() const { return mPlayback.mDecoder->GetFormat(); }

 private:
  TVideoPlayback mPlayback;
};

// The sibling with progress: counts the pictures it shows, keeps the frame
// rate, and in timed mode ticks twice per picture and skips the conversion
// of pictures that are late against the playback time a subclass writes
// before each tick. A picture that repeats the previous one is stepped over.
class TVideoWindow2 : public TWindow {
 public:
  TVideoWindow2() : mPlayback(true) {}
  ~TVideoWindow2() override = default;

  str GetClassName() const override { return "TVideoWindow2"; }
  bool IsKindOf(TClassId id) const override { return id == ClassId() || TWindow::IsKindOf(id); }
  void Init(TWindowStyle& style) override;
  void Draw() override;
  bool OnTimer() override;
  virtual void OnMovieEnd() {}

  static void* Create();
  static TClassId ClassId() { return &Create; }

  void Open(const str& name, bool stretched);
  bool HasMovie() const { return mPlayback.mTexture.get() != nullptr; }
  const TTexturePtr& GetFrameTexture() const { return mPlayback.mTexture; }
  const TVideoFormat& GetFormat() const { return mPlayback.mDecoder->GetFormat(); }
  float GetFramesPerSecond() const { return mFramesPerSecond; }
  int GetPicturesShown() const { return mPicturesShown; }
  void SetPlaybackTime(float seconds) { mPlaybackTime = seconds; }
  float GetPlaybackTime() const { return mPlaybackTime; }
  void SetTimed(bool on) { mTimed = on; }
  bool IsTimed() const { return mTimed; }

 private:
  TVideoPlayback mPlayback;
  float mFramesPerSecond = 25.0f;
  int mPicturesShown = 0;
  float mPlaybackTime = 0.0f;
  bool mTimed = false;
};

}  // namespace LS50
