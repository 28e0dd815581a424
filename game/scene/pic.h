#pragma once
// A named picture of a scene or zoom view: a still, frame-animated or movie
// sprite with the state that survives a save (visibility, layer, how it is
// drawn, the animation played, the movie's state). A changed flag
// keeps pictures that still match their description out of the save.
// Owned by its scene or zoom; shares its sprite with their sprite tree.
// Main thread only.

#include <memory>

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

class TiXmlElement;
class TVideoPlayer;
namespace LS50 {
class TAnimatedSprite;
class TSprite;
class TTexture;
}  // namespace LS50

class TPic {
 public:
  enum EMovieState { kIdle = 0, kPlaying = 1, kDropped = 2, kSaved = 3, kEnded = 4, kSuspended = 5 };

  TPic(const LS50::str& name, const boost::shared_ptr<LS50::TSprite>& sprite, bool visible);
  TPic(const LS50::str& name, const boost::shared_ptr<LS50::TAnimatedSprite>& sprite, bool visible);
  ~TPic();
  TPic(const TPic&) = delete;
  TPic& operator=(const TPic&) = delete;

  const LS50::str& GetName() const { return mName; }
  // Marks the picture changed: the caller may alter the sprite.
  const boost::shared_ptr<LS50::TSprite>& GetSprite();
  // The sprite without marking anything.
  const boost::shared_ptr<LS50::TSprite>& PeekSprite() const { return mSprite; }
  void Show();
  void Hide();
  void SetLayer(int layer);
  // Animated pictures: records the name and starts it unless "noplayed".
  void Play(const LS50::str& animation);
  void AttachMovie(const LS50::str& file, bool play, bool loop, const LS50::str& chroma, bool skipFrames);
  // Plays on; a movie that once ended starts over at every replay.
  void Replay();
  // Stops the movie as if it had played to its end, back at its start, and
  // clears the picture; the next Replay starts it again.
  // More than dropping the texture: a movie stopped mid-way otherwise played on unseen at its next replay.
  void StopMovie();
  void ClearImage();
  // The movie's texture, else the resource texture of the key.
  boost::shared_ptr<LS50::TTexture> GetTexture();
  // False once a movie that does not loop has ended.
  bool UpdateVideo(float seconds);
  void Suspend();
  void Resume();
  // Null for an unchanged still picture.
  TiXmlElement* Save(TiXmlElement* parent) const;
  void Load(const TiXmlElement* element);

  void ClearChanged() { bChanged = false; }
  bool IsChanged() const { return bChanged; }
  bool IsAnimated() const { return bAnimated; }
  bool HasMovie() const { return bHasMovie; }
  int GetMovieState() const { return mMovieState; }

 private:
  void RestartMovie();

  LS50::str mName;
  boost::shared_ptr<LS50::TSprite> mSprite;

 public:
  LS50::str mTextureKey;

 private:
  bool bChanged = false;

 public:
  LS50::str mLastPlayed = "noplayed";

 private:
  bool bAnimated = false;

 public:
  LS50::str mMovieName;

 private:
  bool bHasMovie = false;
  std::unique_ptr<TVideoPlayer> mPlayer;

 public:
  float mMovieTime = 0;
  int mMovieFrame = 0;
  float mFrameRate = 25.0f;
  float mPicTimer = 0;

 private:
  int mMovieState = kIdle;

 public:
  bool bLoop = false;
  bool bKeepShown = false;
  bool bFrozen = false;
  bool bEnded = false;
};
