#pragma once
// Deck definitions: what a scene's clue-card objects give the clue system.
// The scene builds them; the clue system keeps them for its lifetime.

#include <memory>
#include <vector>

#include "core/base/str.h"

// One object a card lists: its name, "gray" or "green", and the list fields
// of the scene description that group it.
struct cdb_Element {
  LS50::str name;
  LS50::str kind;
  LS50::str listGroup;  // blue cards: one line per group
  LS50::str listPartN;  // red cards: one element per part
  // What the card face shows: the localised list name (blue), the
  // silhouette's resource key (green, yellow) and the part's (red).
  LS50::str displayName;
  LS50::str silhouetteKey;
  LS50::str partKey;
};

struct cdb_Card {
  LS50::str name;
  LS50::str item;
  int type = 0;  // 0 blue, 1 green, 2 red, 3 yellow
  bool open = false;
  bool visible = true;
  bool stacked = false;
  std::vector<cdb_Element> elements;
};

struct cdb_CardDeck {
  LS50::str name;
  std::vector<std::unique_ptr<cdb_Card>> cards;
};
