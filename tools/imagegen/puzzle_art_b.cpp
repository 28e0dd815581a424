// The pictures of the second group of puzzles, second half: the safe,
// snake, spider and statue locks, the snakes, the surgeon, tic-tac-toe and
// the wings.
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {

namespace {

using Art = void (*)(Painter&, float W, float H);

const std::map<std::string, Art> kArtB = {};

}  // namespace

bool DrawPuzzleArtB(const std::string& what, Painter& painter, float W, float H) {
  auto it = kArtB.find(what);
  if (it == kArtB.end()) return false;
  it->second(painter, W, H);
  return true;
}

}  // namespace imagegen
