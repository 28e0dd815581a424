#pragma once

#include "core/base/str.h"

namespace LS50 {

struct TEvent;

// The game's five entry points and the command line, filled by EngineMain
// and called by the platform data with the view's OpenGL context current.
// Main thread only.
struct TGameCallbacks {
  typedef bool (*TInit)(const char* commandLine);
  typedef bool (*TEventHandler)(TEvent& event);
  typedef void (*TDraw)();
  typedef void (*TUpdate)(float seconds);
  typedef void (*TShutdown)();

  str commandLine;
  TInit init = nullptr;          // false ends the application
  TEventHandler event = nullptr;
  TDraw draw = nullptr;
  TUpdate update = nullptr;
  TShutdown shutdown = nullptr;
  int flags = 0;  // stored only
};

TGameCallbacks& GetGameCallbacks();

// All arguments, the program path included, joined with single blanks. An
// argument that contains "--cheat" also sets "cheatcode" to its text from
// eight characters after the start of "--cheat".
str JoinCommandLine(int argc, char** argv);

// The engine's main entry: stores the callbacks and the command line and
// runs the application loop. An exception that escapes ends the program
// with a log line and -1.
int EngineMain(int argc, char** argv, TGameCallbacks::TInit init, TGameCallbacks::TEventHandler event,
               TGameCallbacks::TDraw draw, TGameCallbacks::TUpdate update, TGameCallbacks::TShutdown shutdown,
               int flags);

}  // namespace LS50
