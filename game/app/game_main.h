#pragma once

// The game's whole program: engine pre-initialisation, the game's own
// pre-initialisation, then the engine main entry with the five callbacks.
int GameMain(int argc, char** argv);
