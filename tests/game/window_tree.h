#pragma once
// Reading the window-tree descriptions a run of the real program wrote for
// its "tree" events: the description at a point of the log and the parts
// or windows of it, with their screen rectangles.

#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace game_run {

// The description the run wrote for its first "tree" event at or after
// the log position.
inline std::string TreeAt(const std::string& log, size_t from) {
  const size_t at = log.find("qmtest: tree at ", from);
  if (at == std::string::npos) return std::string();
  const size_t end = log.find("qmtest:", at + 16);
  return log.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

struct TBox {
  int x = 0, y = 0, w = 0, h = 0;
  bool Meets(const TBox& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
  bool Inside(const TBox& o) const { return x >= o.x && y >= o.y && x + w <= o.x + o.w && y + h <= o.y + o.h; }
};

// The lines of a description of that kind ("part", "window") whose names
// start with the prefix, in order.
inline std::vector<std::pair<std::string, TBox>> Lines(const std::string& tree, const std::string& kind,
                                                       const std::string& prefix) {
  std::vector<std::pair<std::string, TBox>> found;
  const std::regex line(kind + " (" + prefix + "[^ ]*) (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)");
  for (auto it = std::sregex_iterator(tree.begin(), tree.end(), line); it != std::sregex_iterator(); ++it) {
    const std::smatch& m = *it;
    found.push_back({m[1], TBox{std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])}});
  }
  return found;
}

// The parts of a description whose names start with the prefix.
inline std::vector<std::pair<std::string, TBox>> Parts(const std::string& tree, const std::string& prefix) {
  return Lines(tree, "part", prefix);
}

// The laid-out lines of the text window of that name (its "text" part, the
// line after the window's), found: false when it shows no text.
inline bool TextOf(const std::string& tree, const std::string& window, TBox* box) {
  const std::regex line("window " + window + " [^\\n]*\\n *part text (-?[0-9]+),(-?[0-9]+) ([0-9]+)x([0-9]+)");
  std::smatch m;
  if (!std::regex_search(tree, m, line)) return false;
  *box = TBox{std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4])};
  return true;
}

}  // namespace game_run
