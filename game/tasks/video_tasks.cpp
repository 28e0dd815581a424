/*
 * Plays movies for scripts in two ways. TPlayingVideo reads a catalogue entry in Start and opens
 * its movie window on the first Animate. From then on the window drives the task through the owner
 * calls for subtitles, voices and breaks, until OnWindowClosed clears mRunning and the next
 * Animate ends the task. The subtitle, voice and break lists belong to the catalogue, so the marks
 * set on them here are shared state. TPlayMovie instead waits behind a fade and letterbox, opens a
 * modal window filled by a Lua file, and lasts while that window is on the modal stack.
 */
#include "tasks/video_tasks.h"

#include <string>

#include "widgets/overlay_cursor.h"
#include "core/script/window_script.h"
#include "media/movie_window.h"
#include "media/sound_system.h"
#include "scene/game_screen.h"
#include "base/lua_table_wrapper.h"
#include "tasks/task_launcher.h"
#include "tasks/task_manager.h"
#include "ui/modal_window.h"
#include "ui/text_graphic.h"
#include "ui/window_manager.h"

using LS50::str;

namespace {

// The answer can be null, so callers test it before use.
gamescreen* GameScreen() { return TGameElements::Instance()->mGameScreen; }

// The text as the inside of a single-quoted Lua string: a parameter cannot
// end the string and run code of its own.
std::string LuaQuoted(const str& text) {
  std::string out;
  for (const char* p = text.c_str(); *p; ++p) {
    // A backslash goes in front of a quote or another backslash, so it's becomes it\'s and the
    // string stays open.
    if (*p == '\\' || *p == '\'') out += '\\';
    if (*p == '\n') {
      // A raw line break may not stand inside a single-quoted Lua string. It is written as the
      // two-character escape, and the continue keeps the raw one from being copied as well.
      out += "\\n";
      continue;
    }
    out += *p;
  }
  return out;
}

// Searches by id, not by pointer: TPlayMovie keeps the id after the window may have been closed
// and deleted, when a stored pointer would dangle.
bool IsModalOpen(const LS50::TWindowManager& manager, const str& id) {
  for (const LS50::TModalWindow* modal : manager.GetModalStack())
    if (modal->GetHexId() == id) return true;
  return false;
}

}  // namespace

// ---- TPlayingVideo ------------------------------------------------------------

TPlayingVideo::~TPlayingVideo() {
  // A task killed in mid-movie never gets OnWindowClosed, so its voices are silenced here too.
  StopVoices();
  // A window still open must not call back into a deleted task.
  if (mWindow) mWindow->mOwnerTask = nullptr;
  // With type 1 mWindow stays null, so the window has to be found through the game screen. The
  // owner is compared first because another task may have taken that window over since.
  if (mType == 1 && GameScreen())
    if (TMovieWindow* movie = GameScreen()->FindMovieWindow())
      if (movie->mOwnerTask == this) movie->mOwnerTask = nullptr;
}

void TPlayingVideo::StopVoices() {
  if (!mVoices) return;
  // UpdateVoices starts a voice under its own name, which is why the name is enough to stop it.
  for (const CVoice& voice : *mVoices) TSoundSystem::Instance()->KillPlayingSoundByName(voice.name, 0.0f);
}

void TPlayingVideo::Start() {
  TMovieCatalogue* catalogue = TMovieCatalogue::Instance();
  mMovieName = mParams ? mParams->GetStr("name") : str();
  mFile = catalogue->GetFile(mMovieName);
  mVoices = catalogue->GetVoices(mMovieName);
  mType = mParams ? mParams->GetInt("type", 0) : 0;
  mSubtitles = catalogue->GetSubtitles(mMovieName);
  mBreaks = catalogue->GetBreaks(mMovieName);
  // The subtitles live in the catalogue and outlast the task. A mark left from an earlier play
  // would make UpdateSubtitles skip the text, so the marks are reset at each start.
  if (mSubtitles)
    for (CSub& sub : *mSubtitles) sub.shown = false;
  mCoefficient = catalogue->GetCoefficient(mMovieName);
  mRunning = true;
  mOpened = false;
  mWindow = nullptr;
  if (OverlayCursor* cursor = OverlayCursor::GetExisting()) cursor->ForgetClickZone();
  // Only the exact value 1 switches these on. A missing "slow" counts as 1 and a missing "skip" as
  // 0.
  mSlow = (mParams ? mParams->GetInt("slow", 1) : 1) == 1;
  mSkip = (mParams ? mParams->GetInt("skip", 0) : 0) == 1;
}

bool TPlayingVideo::Animate() {
  if (!mOpened) {
    mOpened = true;
    OpenWindow();
  }
  return mRunning;
}

void TPlayingVideo::OpenWindow() {
  // Paired with SetActive(true) in OnWindowClosed; the game screen stays inactive for as long as
  // the movie runs.
  if (gamescreen* screen = GameScreen()) screen->SetActive(false);
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (mType == 0 && manager) {
    LS50::TModalWindow* modal = new LS50::TModalWindow;
    modal->SetName(mFile + "_from_TGamewindow");
    TMovieWindow* window = new TMovieWindow;
    modal->AddChild(window, true);
    manager->PushModal(modal);
    // The owner is set before Start, so a callback made while the movie starts would already reach
    // this task.
    window->mOwnerTask = this;
    window->mBarsOn = true;
    window->mCoefficient = mCoefficient;
    window->Start(mFile);
    window->mPaced = mSkip;
    window->SetTimed(mSkip);
    window->mSkippable = mSkip;
    window->mSlow = mSlow;
    mWindow = window;
    if (LS50::TModalWindow* top = manager->GetTopModal()) top->SetDefaultFocus(window);
  } else if (mType == 1) {
    if (gamescreen* screen = GameScreen()) {
      TMovieWindow* window = screen->GetMovieWindow();
      // mWindow is left unset for this type. UpdateSubtitles therefore returns at once and breaks
      // do not hold the movie, while voices still play.
      window->mOwnerTask = this;
      window->Start(mFile);
    }
  }
}

void TPlayingVideo::SetSubtitleText(const str& text) {
  if (mWindow) mWindow->GetSubtitleText()->SetText(text);
}

void TPlayingVideo::UpdateSubtitles(float t) {
  if (!mWindow || !mSubtitles) return;
  bool active = false;
  for (CSub& sub : *mSubtitles) {
    // Both bounds are exclusive: a subtitle from 2.0 to 4.0 is active at 2.1 but not at 2.0 or
    // 4.0. If two overlap and become active in the same step, the later one in the list sets the
    // text last.
    if (!(sub.start < t && t < sub.end)) continue;
    active = true;
    // Text, size and colour are set once, on the first step inside the interval. The window keeps
    // them until another subtitle replaces them or none is active.
    if (sub.shown) continue;
    SetSubtitleText(sub.text);
    mWindow->GetSubtitleText()->SetFontSize(sub.size);
    mWindow->GetSubtitleText()->SetColor(LS50::TColor(sub.color.r, sub.color.g, sub.color.b, sub.color.a));
    sub.shown = true;
  }
  if (!active) SetSubtitleText(str());
}

void TPlayingVideo::UpdateVoices(float t) {
  if (!mVoices) return;
  for (CVoice& voice : *mVoices) {
    // The start is a threshold, not an exact moment: with a start of 3.0 and steps at 2.9 and 3.2,
    // the voice begins at 3.2. The played mark keeps later steps from starting it again.
    if (t < voice.start || voice.played) continue;
    voice.played = true;
    TSoundSystem::Instance()->StartNamedSound(voice.name, voice.name, false);
  }
}

// A movie without a window of its own (the game screen's) has no break to
// wait at: its breaks pass by.
void TPlayingVideo::UpdateBreaks(float t) {
  if (!mBreaks) return;
  for (sBreak& stop : *mBreaks) {
    // Works like the voices: a break is taken by the first step at or after its time. Several
    // breaks overtaken in one step are all marked and cause a single wait.
    if (t < stop.time || stop.passed) continue;
    stop.passed = true;
    if (mWindow) mWindow->mWaiting = true;
  }
}

// Ends the task from the window's side. Clearing mRunning makes the next Animate answer false,
// after which the task list may delete the task.
void TPlayingVideo::OnWindowClosed() {
  if (gamescreen* screen = GameScreen()) screen->SetActive(true);
  mRunning = false;
  StopVoices();
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  if (mType == 0) {
    // Cleared before the pop below, which may delete the window; the destructor would otherwise
    // write through a dangling pointer.
    mWindow = nullptr;
    // The pop goes by the id of the top modal, so the movie's own modal must be on top when this
    // is called.
    if (manager)
      if (LS50::TModalWindow* top = manager->GetTopModal()) manager->DoPopModal(top->GetHexId());
  } else if (mType == 1) {
    if (gamescreen* screen = GameScreen()) screen->ForgetMovieWindow();
  }
}

// ---- TPlayMovie -----------------------------------------------------------------

void TPlayMovie::Start() {
  mFile = mParams ? mParams->GetStr("file") : str();
  if (mOwner) mOwner->FadeGui(1.0f, 1.0f, false);
  ShowLetterbox(true);
}

// Does nothing when the task has no owner or the owner has no launcher.
void TPlayMovie::ShowLetterbox(bool show) {
  if (TTaskLauncher* launcher = mOwner ? mOwner->GetLauncher() : nullptr) launcher->Wide_FX(show);
}

bool TPlayMovie::Animate() {
  const unsigned now = GetTime();
  // Zero means no step has run yet. The first step then adds no time, instead of everything since
  // the clock began.
  if (mLastTime == 0) mLastTime = now;
  mElapsed += static_cast<float>(now - mLastTime) / 1000.0f;
  mLastTime = now;
  // mElapsed is in seconds. Until it passes 1.1 nothing is opened, which leaves the fade begun in
  // Start time to run.
  if (mElapsed <= 1.1f) return true;
  LS50::TWindowManager* manager = LS50::TWindowManager::GetInstance();
  // Once the window has been opened, each later step ends here, so the opening, the fade back and
  // the letterbox change below happen a single time.
  if (mModalId.ByteLength() > 0) return manager && IsModalOpen(*manager, mModalId);
  LS50::TWindowScript* script = manager ? manager->GetScript() : nullptr;
  if (script) {
    // DoModal waits inside the main script's coroutine, which a task is not
    // in: the window is opened as DoModal opens it, and the task lasts
    // while it is open, so a script waiting on the movie goes on after it.
    auto* modal = new LS50::TModalWindow;
    modal->SetName(mFile);
    manager->PushModal(modal);
    mModalId = modal->GetHexId();
    // ReadFile fills the new window from the file. If it fails, the Lua code reports the error and
    // pops this very modal by its id, so the check at the end of this method can find it gone and
    // the task ends.
    script->DoLuaString(str::Printf("local ok, err = pcall(ReadFile, '%s') if ok then DoFitToChildren() else "
                                    "_ALERT(err) DoPopModal('%s') end",
                                    LuaQuoted(mFile).c_str(), mModalId.c_str()),
                        -1, 0);
  }
  if (mOwner) mOwner->FadeGui(0.0f, 1.0f, false);
  ShowLetterbox(false);
  // Without a manager or a script nothing was opened, the id is still empty, and the task ends on
  // this step.
  return manager && mModalId.ByteLength() > 0 && IsModalOpen(*manager, mModalId);
}
