#pragma once
// Pieces of the event scripts (QM_TEST_EVENTS) of runs of the real program:
// an event at a moment of the virtual clock, a click (the pointer moved
// there first, as a player's hand would) and a saved frame.

#include <string>

namespace game_run {

inline std::string At(unsigned ms, const std::string& event) { return std::to_string(ms) + ":" + event + ";"; }
inline std::string Click(unsigned ms, int x, int y) {
  const std::string p = std::to_string(x) + "," + std::to_string(y);
  return At(ms, "move:" + p) + At(ms + 10, "down:" + p) + At(ms + 30, "up:" + p);
}
inline std::string Snap(unsigned ms, const std::string& file) { return At(ms, "snap:" + file); }

}  // namespace game_run
