#pragma once

#include "core/base/str.h"

struct TBootstrapper;

namespace LS50 {

// Runs the application loop until the application terminates: wakes the
// game window, view, input view and frame timer, launches the engine
// through the delegate, then pumps input and fires the frame timer. Answers
// the exit code. Main thread only.
int RunApplicationLoop(int argc, char** argv);

// Asks the application to end; the loop grants it only when the platform's
// quit flag is set (or before the platform exists).
void RequestApplicationTerminate();
// Whether a request is pending; reading it clears it.
bool TakeTerminateRequest();

// A message box over the game when there is a screen to show it on and no
// test drives the run; false when none was shown.
bool ShowPlayerMessage(const str& title, const str& text);

// Ends the program at the next tick with a message the player sees: one
// log line, a message box when there is a screen to show it on and no test
// drives the run, and the status as the program's exit status.
void EndWithError(const str& message, int status = 1);
// What RunApplicationLoop answers: 0 unless EndWithError said otherwise.
int GetExitStatus();

}  // namespace LS50

// The application's delegate: builds the engine when the application has
// launched, follows activation, tears the engine down at the end.
class NsApplicationDelegate {
 public:
  NsApplicationDelegate() = default;
  ~NsApplicationDelegate();
  NsApplicationDelegate(const NsApplicationDelegate&) = delete;
  NsApplicationDelegate& operator=(const NsApplicationDelegate&) = delete;

  void awakeFromNib();
  void applicationDidFinishLaunching();
  void applicationWillTerminate();
  bool applicationShouldTerminate();
  bool applicationShouldTerminateAfterLastWindowClosed() { return true; }
  void applicationDidBecomeActive();
  void applicationDidResignActive();
  void applicationDidChangeScreenParameters();
  // No hide/unhide handlers: Linux desktops have no application-wide hide (a minimised window loses focus).

  bool DidFinishLaunching() const { return mDidApplicationFinishLaunching; }

 private:
  TBootstrapper* mBootstrapper = nullptr;
  bool mDidApplicationFinishLaunching = false;
  bool mApplicationActive = false;
};
