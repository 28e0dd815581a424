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

// When the description at the log position was written, in engine ms;
// -1 when there is none.
inline long TreeTime(const std::string& log, size_t from) {
  const size_t at = log.find("qmtest: tree at ", from);
  return at == std::string::npos ? -1 : std::stol(log.substr(at + 16));
}

// The seconds the hint bar takes to fill from empty, read from the next two
// descriptions at or after the log position: its width over the growth of
// its filled part per second between them; -1 when the second does not show
// the bar grown.
inline double HintBarFillSeconds(const std::string& log, size_t from) {
  const size_t first = log.find("qmtest: tree at ", from);
  if (first == std::string::npos) return -1;
  const std::string a = TreeAt(log, first), b = TreeAt(log, first + 1);
  const auto bar = Parts(b, "hint.bar"), before = Parts(a, "hint.fill"), after = Parts(b, "hint.fill");
  const int grown = (after.empty() ? 0 : after[0].second.w) - (before.empty() ? 0 : before[0].second.w);
  if (bar.empty() || grown <= 0) return -1;
  return double(TreeTime(log, first + 1) - TreeTime(log, first)) / 1000.0 * bar[0].second.w / grown;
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
