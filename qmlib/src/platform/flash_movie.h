#pragma once
// The Flash movie host. This platform has no Flash player and no web engine:
// a movie is never shown, Start answers false with one log line, and the
// queries answer as for a movie that is not shown. Callers (window scripts,
// the game's comic window) go on to whatever they show instead.
// Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

struct TCursorImage;

namespace LS50 {

class TTexture;
struct TFlashMovieData;

class TFlashMovie {
 public:
  // The engine path of the movie file; valid only when the file exists.
  explicit TFlashMovie(str file);
  ~TFlashMovie();
  TFlashMovie(const TFlashMovie&) = delete;
  TFlashMovie& operator=(const TFlashMovie&) = delete;

  // Shows the movie over the game when the installed player is recent
  // enough; false when it is not shown.
  bool Start(bool loop, bool stringTableVariables, bool keyboardToMovie);
  // Harmless when not shown.
  void Stop();
  bool IsPlaying();
  bool IsReady();
  // The fallback when the movie is not shown or the variable is undefined.
  str GetVariable(str name, str fallback);
  void SetVariable(str name, str value);

  bool IsValid() const;
  bool IsShown() const;

  // The lowest player major version Start accepts: 6 with string-table
  // variables, else 4, or the setting "flashmajorversion" when higher.
  static int RequiredMajorVersion(bool stringTableVariables);
  // The installed player's major version; 0 when there is none.
  static int InstalledMajorVersion();

 private:
  str mText;
  TFlashMovieData* mData;
};

// The texture's pixels as a cursor image (B, G, R, A bytes, rows top
// first); false when the texture cannot be read.
bool TextureToImage(const boost::shared_ptr<TTexture>& texture, ::TCursorImage* image);

}  // namespace LS50
