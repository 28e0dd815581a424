/*
 * Passes the arguments to GameMain and returns its result.
 */
#include "app/game_main.h"

int main(int argc, char** argv) { return GameMain(argc, argv); }
