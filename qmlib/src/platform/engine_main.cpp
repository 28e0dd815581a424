/*
 * Fills the one process-wide callback record, command line included, and only then runs the
 * application loop, whose exit code it passes on.
 */
#include <cstring>

#include "core/services/platform.h"
#include "platform/application.h"
#include "platform/game_callbacks.h"

namespace LS50 {

// Built on the first call, so static initialisers elsewhere can use it too.
TGameCallbacks& GetGameCallbacks() {
  static TGameCallbacks callbacks;
  return callbacks;
}

str JoinCommandLine(int argc, char** argv) {
  str line;
  for (int i = 0; i < argc; ++i) {
    if (!argv[i]) continue;  // mends a crash on a null argument from an embedding caller
    if (i > 0) line += " ";
    line += argv[i];
    const char* cheat = std::strstr(argv[i], "--cheat");
    if (cheat) {
      // The code starts after "--cheat" and one separator character.
      const size_t rest = std::strlen(cheat);
      // "--cheat" is 7 characters: "--cheat=abc" has length 11 and gives "abc", while "--cheat" or
      // "--cheat=" sets an empty code.
      TPlatform::SetSetting("cheatcode", rest > 8 ? str(cheat + 8) : str());
    }
  }
  return line;
}

int EngineMain(int argc, char** argv, TGameCallbacks::TInit init, TGameCallbacks::TEventHandler event,
               TGameCallbacks::TDraw draw, TGameCallbacks::TUpdate update, TGameCallbacks::TShutdown shutdown,
               int flags) {
  TGameCallbacks& callbacks = GetGameCallbacks();
  callbacks.init = init;
  callbacks.event = event;
  callbacks.draw = draw;
  callbacks.update = update;
  callbacks.shutdown = shutdown;
  callbacks.flags = flags;
  callbacks.commandLine = JoinCommandLine(argc, argv);
  try {
    // An exception leaving the loop ends here as -1 and does not reach the caller.
    return RunApplicationLoop(argc, argv);
  } catch (...) {
    Trace("Larkspin threw an unhandled exception.  Terminating.");
    return -1;
  }
}

}  // namespace LS50
