#pragma once
// The game's window classes and script globals, installed on the window
// manager and its main window script at start-up.

namespace LS50 {
class TWindowManager;
}

// Adds the game's task types (InstallGameTaskTypes), registers the game's
// 26 window classes by name (screens still to come as plain windows), then
// the demo's own ("ColorWindow", "AnimationWindow", "FxWindow",
// "ModelWindow", "ChoiceWindow", "ZoneWindow", "TaskStageWindow"), and binds
// Trace (one text, written as a log line) in the main window script.
void InstallGameWindows(LS50::TWindowManager* manager);
