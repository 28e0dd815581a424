#pragma once

// The game's whole program: engine pre-initialisation, the game's own
// pre-initialisation, then the engine main entry with the five callbacks.
int GameMain(int argc, char** argv);

// Set at start; the main menu plays its first entry once and clears it.
extern bool gFirstMainMenuVisit;

namespace LS50 {
struct TEvent;
}

// The five callbacks and the pre-initialisation (main thread only), open
// for the tests that drive them.
namespace game_main {
bool GameInit(const char* commandLine);
bool GameEvent(LS50::TEvent& event);
void GameDraw();
void GameUpdate(float seconds);
void GameShutdown();
void qmPreInit();
}  // namespace game_main
