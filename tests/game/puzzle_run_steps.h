#pragma once
// Pieces of the event scripts and of the checks that the puzzle runs of the
// real program share: clicks, frames, the saved game's global states and
// pixel checks of saved frames.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/game_run_fixture.h"

namespace game_run {

inline std::string Click(unsigned at, int x, int y) {
  const std::string point = std::to_string(x) + "," + std::to_string(y) + ";";
  return std::to_string(at) + ":down:" + point + std::to_string(at + 20) + ":up:" + point;
}

// A pointer move, then a click there: the buttons that light under the
// pointer take a click only while lit.
inline std::string HoverClick(unsigned at, int x, int y) {
  return std::to_string(at) + ":move:" + std::to_string(x) + "," + std::to_string(y) + ";" + Click(at + 20, x, y);
}

// A frame of the run saved as folder/name.
inline std::string Snap(unsigned at, const std::string& folder, const std::string& name) {
  return std::to_string(at) + ":snap:" + folder + "/" + name + ";";
}

// In the storeroom: the circles' middle ring taken from the floor, held from
// the bag (its fifth cell, after the journal, the cabinet's key and the
// workshop's butterfly and button; pressed on its band, as its hollow takes
// no click), used on the carved
// stone, which opens the circles with the ring in hand, and put in by the
// first click in the puzzle. Frames of the puzzle before and after.
inline std::string CirclesRingEvents(const std::string& folder, unsigned& t) {
  std::string e = Click(t, 286, 644) + Click(t + 1000, 120, 720) + Click(t + 2000, 566, 678);
  e += Click(t + 2500, 685, 605);
  t += 4200;
  e += Snap(t, folder, "circles_ringless.png") + Click(t + 100, 600, 150) + Snap(t + 600, folder, "circles_ring.png");
  t += 800;
  return e;
}

// The value a saved game holds for a global state, or "" when it has none.
inline std::string SavedValue(const std::string& saved, const std::string& key) {
  const std::string head = "<state name=\"" + key + "\" value=\"";
  const size_t at = saved.find(head);
  if (at == std::string::npos) return std::string();
  const size_t from = at + head.size();
  return saved.substr(from, saved.find('"', from) - from);
}

// The saved game the run left (written when the game quits).
inline std::string SavedGameText(const std::string& root) {
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root))
    if (entry.path().filename() == "savedgame.xml") {
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      return text.str();
    }
  return std::string();
}

// A pixel of a saved frame and what it must (or must not) look like.
struct TPixelCheck {
  const char* file;
  int x, y;
  bool (*test)(const uint8_t*);
  bool want;
};

inline void CheckPixels(const std::string& folder, const std::vector<TPixelCheck>& checks) {
  for (const TPixelCheck& c : checks) {
    int w = 0, h = 0;
    uint8_t p[4];
    ASSERT_TRUE(GameRun::ReadPixel(folder + c.file, c.x, c.y, &w, &h, p)) << c.file;
    EXPECT_EQ(c.test(p), c.want) << c.file << " at " << c.x << "," << c.y << ": " << int(p[0]) << "," << int(p[1]) << ","
                                 << int(p[2]);
  }
}

}  // namespace game_run
