#pragma once
// Lets the game manager open a chapter element: a modal window named after
// the element with the gameplay window inside. Other element kinds (comics,
// Flash movies) have no window yet and are reported and skipped.

// Sets the game manager's opener. Main thread only.
void InstallGamewindowOpener();
