// The hidden-object scene that the engine's scene benchmark and its LÖVE
// mirror (bench/love_scene/main.lua) both draw: its pictures, where they go
// and its texts. Both programs take the layout from here or from the same
// numbers in Lua, so a change here must be made there too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace hidden_object_scene {

enum { W = 1024, H = 768, kPanelTop = 608, kPanelHeight = 160, kParticlePicture = 32 };

// One object picture: its size, where it is drawn (top-left) and its colour.
struct Object {
  int w, h, x, y;
  uint32_t rgb;
};

// The same 32-bit LCG as the sprite yardstick, drawn in a fixed order per
// object: width, height, x, y, colour.
inline std::vector<Object> MakeObjects(int n) {
  uint32_t state = 24681u;
  auto next = [&state](int range) {
    state = state * 1664525u + 1013904223u;
    return static_cast<int>(static_cast<double>(state) / 4294967296.0 * range);
  };
  std::vector<Object> objects(static_cast<size_t>(n));
  for (Object& o : objects) {
    o.w = 24 + next(97);
    o.h = 24 + next(97);
    o.x = next(W - o.w);
    o.y = next(kPanelTop - o.h);
    o.rgb = static_cast<uint32_t>(next(1 << 24));
  }
  return objects;
}

// File names under the scene folder.
inline std::string ObjectFile(int i) { return "images/objects/obj" + std::to_string(i) + ".png"; }
const char* const kBackgroundFile = "images/background.png";
const char* const kPanelFile = "images/panel.png";
const char* const kParticleFile = "images/particle.png";

// The five text windows: font ("serif" or "sans"), size, colour, box, text.
struct Paragraph {
  const char* font;
  int size;
  uint32_t rgb;
  int x, y, w, h;
  const char* text;
};

const Paragraph kParagraphs[5] = {
    {"serif", 30, 0xffd860, 40, 20, 560, 44, "The Clockmaker's Attic"},
    {"sans", 16, 0xf0e8d8, 620, 70, 370, 200,
     "Dust lies thick on the workbench where the old clockmaker left his tools. Somewhere in this attic he hid "
     "the pieces of the great clock, and the townsfolk say the hands will turn again only when every piece is "
     "found. Look under the cloth, behind the jars, inside the drawers that still open."},
    {"sans", 16, 0xf0e8d8, 620, 290, 370, 200,
     "A candle burns on the windowsill, though nobody has climbed the stairs in years. Its light falls across a "
     "shelf of broken music boxes and a map of the river with one bend circled twice in red ink. The floorboards "
     "creak; something small moves behind the trunk."},
    {"serif", 18, 0xffe8b0, 40, 620, 620, 140,
     "Brass key, pocket watch, spool of thread, magnifying glass, silver thimble, torn letter, green feather, "
     "porcelain bird, iron gear, tin soldier, compass, hourglass, music box, candle snuffer, oil can, pair of "
     "spectacles"},
    {"sans", 14, 0xc8e0ff, 700, 630, 300, 120,
     "Hint: the pocket watch is never where the clock says it is. Look for what ticks, then look again where it "
     "is quiet."}};

}  // namespace hidden_object_scene
