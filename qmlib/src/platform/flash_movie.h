#pragma once
// The Flash movie host. A movie plays in the web engine's page (the Flash
// player written for web pages, from the assets' "flashplayer/" folder)
// over the game's window. A wrapper movie loads the real one and answers
// the page's IsPlaying, GetVariable and SetVariable. Without a display or
// a web engine a movie is never shown: Start answers false with one log
// line and callers go on to whatever they show instead. Main thread only.

#include <boost/shared_ptr.hpp>

#include "core/base/str.h"

struct TCursorImage;

namespace LS50 {

namespace web {
class TPage;
}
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
  // Milliseconds from Start to the movie's first frame; -1 until seen.
  double FirstFrameMs() const;

  // Makes the one page the player runs in, so that its compile (seconds)
  // is done before a movie is due. False without a web engine. Start does
  // it when nobody did.
  static bool Prepare();
  // Whether a movie is shown.
  static bool AnyShown();
  // Whether a shown movie has not shown its first frame yet.
  static bool AnyLoading();
  // On a test run's virtual clock: how far the game's clock may go while a
  // movie plays, so that the game keeps the movie's own pace however slowly
  // a loaded machine plays it. False when no playing movie sets the pace.
  static bool PaceLimitMs(double* engineMs);
  // Each frame: the shown movies' questions to the page go on.
  static void Update();
  // The shown movies stand while the game is paused (the player went to
  // another application) and go on when it comes back.
  static void SetPaused(bool paused);
  // The string table's Flash labels as FlashVars text.
  static str FlashVars();
  // The page movies are shown in (null before Prepare).
  static web::TPage* GetPlayerPage();

  // The lowest player major version Start accepts: 6 with string-table
  // variables, else 4, or the setting "flashmajorversion" when higher.
  static int RequiredMajorVersion(bool stringTableVariables);
  // The installed player's major version; 0 when there is none.
  static int InstalledMajorVersion();

 private:
  void Ask();

  str mText;
  TFlashMovieData* mData;
};

// The texture's pixels as a cursor image (B, G, R, A bytes, rows top
// first); false when the texture cannot be read.
bool TextureToImage(const boost::shared_ptr<TTexture>& texture, ::TCursorImage* image);

}  // namespace LS50
