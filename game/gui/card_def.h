#pragma once
// Deck definitions: what a scene's clue-card objects give the clue system.
// The scene builds them; the clue system keeps them for its lifetime.

#include <memory>
#include <vector>

#include "core/base/str.h"

struct cdb_Card {
  LS50::str name;
  LS50::str item;
  int type = 0;  // 0 blue, 1 green, 2 red, 3 yellow
  bool open = false;
  bool visible = true;
  bool stacked = false;
};

struct cdb_CardDeck {
  LS50::str name;
  std::vector<std::unique_ptr<cdb_Card>> cards;
};
