// The pictures of the second group of puzzles, first half: the gates
// clock, the gear board, the hospital lock, the magic square, the mosaic,
// the pianos and the photographs, and the workshop scene that opens them.
#include <cmath>
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {

namespace {

const Rgba kInk = Hex("1c120a");
const Rgba kBrass = Hex("c8963a");
const float kPi = 3.14159265f;
using Art = void (*)(Painter&, float W, float H);

Pt Polar(Pt c, float r, float a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// The gates clock: a skeleton clock in a stone gate pillar; the pivot of
// its hands is at (589, 361) on the screen.
void ClockBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("4a4640"), Hex("24221e")));
  for (float y = 0; y < H; y += 64)
    for (float x = (int(y / 64) % 2) * 48; x < W; x += 96) p.OutlinedRect(x, y, x + 94, y + 62, Flat(Rgba{0, 0, 0, 0}), Hex("34302a"), 2);
  const Pt c{589, 361};
  p.OutlinedEllipse(c.x, c.y, 262, 262, VGrad(Hex("8a6a3a"), Hex("4a3418")), kInk, 5);
  p.Ellipse(c.x, c.y, 236, 236, VGrad(Hex("f2e8cc"), Hex("cfc09a")));
  p.Ring(c.x, c.y, 214, 214, 3, Flat(Hex("5a4a30")));
  for (int i = 0; i < 60; ++i) {
    const float a = i * kPi / 30;
    const bool hour = i % 5 == 0;
    p.Line(Polar(c, hour ? 186 : 204, a), Polar(c, 222, a), hour ? 7 : 2, Hex("2a1a0a"));
  }
  // Bold studs at the hours, larger ones at twelve, three, six and nine.
  for (int h = 0; h < 12; ++h) {
    const float a = h * kPi / 6;
    const float r = h % 3 == 0 ? 13 : 8;
    p.OutlinedEllipse(Polar(c, 165, a).x, Polar(c, 165, a).y, r, r, Ball(Hex("3a2a5a")), kInk, 2);
  }
}

void ClockGear(Painter& p, float W, float H) { GearShape(p, W, H, Hex("b08848")); }
void ClockGearDark(Painter& p, float W, float H) { GearShape(p, W, H, Hex("8a7a6a")); }

void ClockGearsCover(Painter& p, float, float) {
  // Brass bridges over the gears' axles (the gears stand at these points
  // relative to the cover).
  const Pt axles[4] = {{60, 271}, {102, 167}, {179, 51}, {243, 114}};
  for (int i = 0; i < 3; ++i) p.Line(axles[i], axles[i + 1], 10, Hex("8a6020"));
  for (const Pt a : axles) p.OutlinedEllipse(a.x, a.y, 9, 9, Ball(kBrass), kInk, 2);
}

void HourArrow(Painter& p, float W, float) {
  // Points up; its pivot is at (37, 194).
  const float cx = W / 2;
  p.OutlinedPolygon({{cx, 8}, {cx + 18, 60}, {cx + 7, 70}, {cx + 7, 194}, {cx - 7, 194}, {cx - 7, 70}, {cx - 18, 60}},
                    VGrad(Hex("3a3a4a"), Hex("12121a")), Hex("c8a050"), 2);
  p.OutlinedEllipse(cx, 194, 22, 22, Ball(Hex("2a2a3a")), Hex("c8a050"), 2);
}

void MinuteArrow(Painter& p, float W, float) {
  // Points right; its pivot is at (35, 37).
  p.OutlinedPolygon({{35, 31}, {W - 60, 30}, {W - 58, 20}, {W - 6, 37}, {W - 58, 54}, {W - 60, 44}, {35, 43}},
                    HGrad(Hex("3a3a4a"), Hex("12121a")), Hex("c8a050"), 2);
  p.OutlinedEllipse(35, 37, 18, 18, Ball(Hex("2a2a3a")), Hex("c8a050"), 2);
}

void ClockCap(Painter& p, float W, float H) { p.OutlinedEllipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Ball(kBrass), kInk, 2); }

void HourArrowItem(Painter& p, float W, float H) {
  // The loose hour hand as it lies on the bench and in the bag.
  p.OutlinedPolygon({{W * 0.15f, H * 0.85f}, {W * 0.22f, H * 0.78f}, {W * 0.7f, H * 0.3f}, {W * 0.68f, H * 0.16f},
                     {W * 0.88f, H * 0.12f}, {W * 0.84f, H * 0.32f}, {W * 0.74f, H * 0.34f}, {W * 0.26f, H * 0.82f}},
                    VGrad(Hex("3a3a4a"), Hex("12121a")), Hex("c8a050"), 2);
  p.OutlinedEllipse(W * 0.2f, H * 0.82f, W * 0.1f, H * 0.1f, Ball(Hex("2a2a3a")), Hex("c8a050"), 2);
}

// The clockmaker's workshop: a long bench under shelves, a pendulum clock
// on the back wall, a door at the left back to the hall.
void WorkshopBack(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("5a4430"), Hex("2a1e14")));
  for (float x = 0; x < W; x += 40) p.Line({x, 0}, {x, H * 0.62f}, 2, Hex("4a3624"));
  p.Rect(0, H * 0.62f, W, H, VGrad(Hex("3a2a1a"), Hex("1a120a")));
  // Shelves.
  for (float y : {120.0f, 250.0f}) p.OutlinedRect(220, y, 980, y + 16, VGrad(Hex("8a6038"), Hex("5a3a1a")), kInk, 2);
  // The bench.
  p.OutlinedRect(160, 520, 1000, 560, VGrad(Hex("9a6a3a"), Hex("6a4220")), kInk, 3, 4);
  p.OutlinedRect(190, 560, 220, 740, Flat(Hex("5a3a1a")), kInk, 2);
  p.OutlinedRect(940, 560, 970, 740, Flat(Hex("5a3a1a")), kInk, 2);
  // The door back to the hall.
  p.OutlinedRect(20, 200, 140, 640, VGrad(Hex("6a3a20"), Hex("3a1e10")), kInk, 4, 8);
  p.OutlinedEllipse(120, 430, 8, 8, Ball(kBrass), kInk, 2);
}

const std::map<std::string, Art> kArtA = {
    {"clock_bg", ClockBg},           {"clock_gear", ClockGear},       {"clock_gear_dark", ClockGearDark},
    {"clock_gears_cover", ClockGearsCover}, {"clock_hour", HourArrow}, {"clock_minute", MinuteArrow},
    {"clock_cap", ClockCap},         {"hour_arrow_item", HourArrowItem}, {"workshop_back", WorkshopBack},
};

}  // namespace

bool DrawPuzzleArtA(const std::string& what, Painter& painter, float W, float H) {
  auto it = kArtA.find(what);
  if (it == kArtA.end()) return false;
  it->second(painter, W, H);
  return true;
}

}  // namespace imagegen
