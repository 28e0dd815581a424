#pragma once
// Deck definitions: what a scene's clue-card objects give the clue system.
// The scene builds them; the clue system keeps them for its lifetime.

#include <memory>
#include <vector>

#include "core/base/str.h"

// One object a card lists: its name, the list fields of the scene
// description that group it (blue: group label, red: part group) and that the
// card face shows (display name, silhouette and part resource keys), "gray" or
// "green", and whether the player has picked it.
struct cdb_Element {
  LS50::str name;
  LS50::str groupLabel;
  LS50::str silhouetteKey;
  LS50::str partGroup;
  LS50::str displayName;
  LS50::str partKey;
  LS50::str kind;
  bool picked = false;
};

struct cdb_Card {
  LS50::str name;
  LS50::str item;
  int type = 0;  // 0 blue, 1 green, 2 red, 3 yellow
  bool open = false;
  bool further = false;  // never set by the scene; kept for the record's shape
  bool visible = true;
  bool stacked = false;
  std::vector<cdb_Element> elements;
};

struct cdb_CardDeck {
  LS50::str name;
  std::vector<std::unique_ptr<cdb_Card>> cards;
};
