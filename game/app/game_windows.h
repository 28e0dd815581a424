#pragma once
// The game's window classes and script globals, installed on the window
// manager and its main window script at start-up.

namespace LS50 {
class TWindowManager;
}

// Registers the game's window classes (among them the gameplay window
// "TGamewindow" and the in-game "PauseMenu", "PauseGlow", "TScalingText",
// "TextButton" and "WelcomeButton"), the demo's ("ColorWindow",
// "AnimationWindow", "FxWindow", "ChoiceWindow", "ZoneWindow"), and binds
// Trace (one text, written as a log line) in the main window script.
void InstallGameWindows(LS50::TWindowManager* manager);
