#pragma once
// Lets the game manager open a chapter element (a modal window named after
// the element with the gameplay window inside) and the comic and Flash
// elements; other kinds are reported and skipped.

// Sets the game manager's opener. Main thread only.
void InstallGamewindowOpener();
