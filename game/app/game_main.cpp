#include "app/game_main.h"

#include <cstdio>

#include "core/engine_version.h"

int GameMain(int argc, char** argv) {
  (void)argc;
  (void)argv;
  std::fprintf(stderr, "%s engine %s\n", LS50::kEngineName, LS50::EngineVersion());
  std::fprintf(stderr, "INIT\n");
  return 0;
}
