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

// A digit of seven bars in the box (x, y, w, h).
void Digit(Painter& p, int d, float x, float y, float w, float h, Rgba c) {
  static const int kBars[10] = {0x3f, 0x06, 0x5b, 0x4f, 0x66, 0x6d, 0x7d, 0x07, 0x7f, 0x6f};
  const float t = w * 0.18f;
  const Pt a{x, y}, b{x + w, y}, cc{x, y + h / 2}, dd{x + w, y + h / 2}, e{x, y + h}, f{x + w, y + h};
  const Pt ends[7][2] = {{a, b}, {b, dd}, {dd, f}, {e, f}, {cc, e}, {a, cc}, {cc, dd}};
  for (int i = 0; i < 7; ++i)
    if (kBars[d] & (1 << i)) p.Line(ends[i][0], ends[i][1], t, c);
}
void Number(Painter& p, int n, float x, float y, float w, float h, Rgba c) {
  if (n >= 10) {
    Digit(p, n / 10, x, y, w, h, c);
    x += w * 1.6f;
  }
  Digit(p, n % 10, x, y, w, h, c);
}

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


// The gear board: a dark panel with the shelves of the loose gears at the
// left, the right and the bottom; the axles are drawn by the game.
void GearsBoard(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("3a2e22"), Hex("1a140e")));
  p.OutlinedRect(330, 40, 880, 700, VGrad(Hex("5a4a38"), Hex("3a2e20")), kInk, 4, 10);
  for (float y = 70; y < 690; y += 40) p.Line({340, y}, {870, y}, 1, Hex("4a3c2c"));
  p.OutlinedRect(200, 0, 372, 600, VGrad(Hex("4a3a2a"), Hex("2a2016")), kInk, 3, 6);
  p.OutlinedRect(838, 0, 962, 680, VGrad(Hex("4a3a2a"), Hex("2a2016")), kInk, 3, 6);
  p.OutlinedRect(360, 660, 620, 768, VGrad(Hex("4a3a2a"), Hex("2a2016")), kInk, 3, 6);
}
void GearsCover(Painter& p, float W, float H) {
  p.Ring(W / 2, H / 2, W / 2 - 12, H / 2 - 12, 18, Flat(Rgba{200, 150, 58, 90}));
}
void GearsStick(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.3f, H * 0.1f, W * 0.7f, H * 0.6f, HGrad(Hex("c0c0c8"), Hex("606068")), kInk, 1, 3);
  p.OutlinedEllipse(W / 2, H * 0.6f, W * 0.45f, W * 0.3f, Ball(Hex("8a8a92")), kInk, 1);
}
void GearLarge(Painter& p, float W, float H) { GearShape(p, W, H, Hex("9a8a6a")); }
void GearSmallLoose(Painter& p, float W, float H) { GearShape(p, W, H, Hex("b07a40")); }
void GearMotor(Painter& p, float W, float H) { GearShape(p, W, H, Hex("c04a30")); }
void GearCorner(Painter& p, float W, float H) { GearShape(p, W, H, Hex("6a7a9a")); }


// The hospital lock: a steel door plate with a golden index line at
// x = 612; six ring bands over it, each a sheet of fifteen frames (five
// columns, three rows) in which its one sign moves a fifteenth further
// round; at frame 0 the sign stands under the index line.
void HospitalBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("2e3438"), Hex("14181a")));
  p.OutlinedRect(400, 30, 830, 720, VGrad(Hex("6a7278"), Hex("3a4044")), kInk, 5, 16);
  for (Pt c : {Pt{425, 55}, Pt{805, 55}, Pt{425, 695}, Pt{805, 695}}) p.OutlinedEllipse(c.x, c.y, 9, 9, Ball(Hex("b0b8c0")), kInk, 2);
  p.Rect(608, 50, 617, 700, Flat(Hex("e0b040")));
  p.OutlinedRect(120, 250, 300, 500, VGrad(Hex("e8e8e0"), Hex("b0b0a8")), kInk, 3, 8);  // the hospital's sign
  p.Rect(195, 290, 225, 460, Flat(Hex("c02020")));
  p.Rect(135, 360, 285, 390, Flat(Hex("c02020")));
}
void HospitalChip(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Ball(Hex("d8c070")), kInk, 2);
  p.Ring(W / 2, H / 2, W * 0.3f, H * 0.3f, 2, Flat(Hex("8a6a20")));
}
void HospitalPiece(Painter& p, float W, float H) {
  p.OutlinedRect(4, H * 0.2f, W - 4, H * 0.8f, VGrad(Shade(Hex("8a6a2a"), 1.4f), Shade(Hex("8a6a2a"), 0.6f)), kInk, 2, 8);
  p.OutlinedPolygon({{W / 2, H * 0.28f}, {W / 2 + 10, H / 2}, {W / 2, H * 0.72f}, {W / 2 - 10, H / 2}}, Ball(Hex("f0e0a0")), kInk, 2);
}
template <int Ring>
void HospitalRing(Painter& p, float W, float H) {
  static const char* const colours[6] = {"8a3a3a", "3a6a8a", "4a8a4a", "8a6a2a", "6a4a8a", "2a7a7a"};
  const float fw = W / 5, fh = H / 3;
  for (int f = 0; f < 15; ++f) {
    const float x0 = (f % 5) * fw, y0 = (f / 5) * fh;
    p.OutlinedRect(x0 + 2, y0 + fh * 0.15f, x0 + fw - 2, y0 + fh * 0.85f, VGrad(Shade(Hex(colours[Ring]), 1.4f), Shade(Hex(colours[Ring]), 0.6f)), kInk, 2, 10);
    for (float gx = x0 + 12; gx < x0 + fw - 8; gx += 21) p.Line({gx, y0 + fh * 0.2f}, {gx, y0 + fh * 0.8f}, 1, Shade(Hex(colours[Ring]), 0.5f));
    // The sign: a diamond at the index line for frame 0, a fifteenth of
    // the band further right each frame, wrapping.
    float sx = fw / 2 + f * fw / 15;
    if (sx > fw - 14) sx -= fw;
    if (sx < 14) sx += 14;
    const float cy = y0 + fh / 2, r = fh * 0.28f;
    p.OutlinedPolygon({{x0 + sx, cy - r}, {x0 + sx + r * 0.8f, cy}, {x0 + sx, cy + r}, {x0 + sx - r * 0.8f, cy}}, Ball(Hex("f0e0a0")), kInk, 2);
  }
}


// The magic square: a board with the three by three grid (cell centres
// 544/625/701 across, 340/416/494 down), a lamp and its target sum at the
// head of each column and the end of each row, the tiles' shelf at the
// right; tiles with seven-bar numbers.
void MagicBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("3a2a1e"), Hex("1a120c")));
  p.OutlinedRect(470, 200, 880, 620, VGrad(Hex("c8a878"), Hex("9a7a4a")), kInk, 4, 12);
  p.OutlinedRect(826, 170, 882, 590, VGrad(Hex("6a4a2a"), Hex("4a321a")), kInk, 3, 6);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) {
      const float cx = (c == 0 ? 544.f : c == 1 ? 625.f : 701.f), cy = (r == 0 ? 340.f : r == 1 ? 416.f : 494.f);
      p.OutlinedRect(cx - 34, cy - 34, cx + 34, cy + 34, Flat(Hex("5a3e22")), kInk, 2, 4);
    }
  // Target sums: columns above their lamps, rows right of theirs.
  const struct { int sum; float x, y; } sums[6] = {{9, 534, 214}, {13, 790, 400}, {14, 790, 325},
                                                    {15, 682, 214}, {18, 790, 479}, {21, 607, 214}};
  for (const auto& s : sums) Number(p, s.sum, s.x, s.y, 10, 20, Hex("2a1a0a"));
  (void)W;
  (void)H;
}
void MagicTile(Painter& p, float W, float H, int n) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("f4ecd8"), Hex("c8b890")), kInk, 2, 6);
  Digit(p, n, W * 0.33f, H * 0.2f, W * 0.34f, H * 0.6f, Hex("3a1a0a"));
}
template <int N>
void MagicNumber(Painter& p, float W, float H) { MagicTile(p, W, H, N); }
void MagicLamp(Painter& p, float W, float H) {
  p.Ellipse(W / 2, H / 2, W * 0.48f, H * 0.48f, Flat(Rgba{255, 220, 120, 110}));
  p.OutlinedEllipse(W / 2, H / 2, W * 0.3f, H * 0.3f, Ball(Hex("ffe080")), kInk, 1);
}
void MagicCover(Painter& p, float W, float H) {
  // A brass rim round the grid (the grid starts 138, -15 from the corner).
  p.Ring(255, 99, 130, 130, 6, Flat(Rgba{200, 150, 58, 160}));
  (void)W;
  (void)H;
}
void Pincers(Painter& p, float W, float H) {
  p.Line({W * 0.1f, H * 0.3f}, {W * 0.75f, H * 0.55f}, 7, Hex("6a6a72"));
  p.Line({W * 0.1f, H * 0.8f}, {W * 0.75f, H * 0.45f}, 7, Hex("7a7a82"));
  p.OutlinedEllipse(W * 0.6f, H * 0.5f, 6, 6, Ball(Hex("b0b0b8")), kInk, 1);
  p.Line({W * 0.75f, H * 0.5f}, {W * 0.95f, H * 0.5f}, 5, Hex("4a4a52"));
}


// The mosaic: a tiled floor panel with the pairs' table; its pieces are
// glass gems, dark until clicked.
void MosaicBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("2a3a3a"), Hex("101818")));
  p.OutlinedRect(200, 200, 880, 720, VGrad(Hex("8a7a5a"), Hex("5a4a32")), kInk, 5, 14);
  for (float x = 210; x < 870; x += 34)
    for (float y = 210; y < 710; y += 34) p.Rect(x, y, x + 30, y + 30, Flat(Rgba{255, 240, 200, 24}), 3);
}
template <bool Lit>
void MosaicPiece(Painter& p, float W, float H) {
  const Rgba base = Lit ? Hex("60e0ff") : Hex("20404a");
  p.OutlinedPolygon({{W / 2, 4}, {W - 4, H / 2}, {W / 2, H - 4}, {4, H / 2}}, Ball(base), kInk, 3);
  if (Lit) p.Ellipse(W / 2, H / 2, W * 0.18f, H * 0.18f, Flat(Rgba{255, 255, 255, 180}));
}


// The piano: a dark lacquered body under a lid (the cover, which hides the
// disc until it slides out into the gap below it), seven ivory keys, note
// bubbles in the keys' colours, the demonstrating hand, the stage marker
// and a cockroach of two frames.
const char* const kNoteColours[7] = {"c04040", "d08030", "c0b030", "40a040", "3080c0", "6050c0", "a040a0"};
void PianoBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("2a1a12"), Hex("0e0806")));
  p.OutlinedRect(200, 220, 900, 720, VGrad(Hex("3a2418"), Hex("1a0e08")), kInk, 5, 10);
  p.Rect(230, 370, 880, 690, Flat(Hex("120a06")));
  (void)W;
  (void)H;
}
void PianoCover(Painter& p, float W, float) {
  p.OutlinedRect(0, 0, W, 222, VGrad(Hex("4a2c1c"), Hex("2a160c")), kInk, 4, 6);
  p.Rect(300, 100, 800, 142, Flat(Hex("1a0e08")), 8);
  for (float x : {413.0f, 576.0f, 743.0f}) p.Ring(x, 121, 22, 22, 4, Flat(kBrass));
}
void PianoDisc(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.46f, H * 0.46f, VGrad(Hex("303038"), Hex("101014")), kInk, 3);
  for (float r = 0.15f; r < 0.45f; r += 0.07f) p.Ring(W / 2, H / 2, W * r, H * r, 1, Flat(Hex("50505a")));
  p.OutlinedEllipse(W / 2, H / 2, W * 0.1f, H * 0.1f, Ball(Hex("c03030")), kInk, 2);
}
template <bool Pressed>
void PianoKey(Painter& p, float W, float H) {
  p.OutlinedRect(3, 0, W - 3, H - 4, VGrad(Pressed ? Hex("d8d0b8") : Hex("fbf6e6"), Pressed ? Hex("a89c80") : Hex("d8d0b8")), kInk, 3, 6);
}
template <int Key, int Kind>  // Kind 0 float, 1 bubble, 2 wrong
void NoteBubble(Painter& p, float W, float H) {
  const Rgba c = Kind == 2 ? Hex("e02020") : Hex(kNoteColours[Key]);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.44f, H * 0.44f, Flat(Rgba{255, 255, 255, 200}), c, 3);
  p.Ellipse(W * 0.42f, H * 0.62f, W * 0.14f, H * 0.1f, Flat(c));
  p.Line({W * 0.54f, H * 0.62f}, {W * 0.54f, H * 0.25f}, 3, c);
  if (Kind == 2) {
    p.Line({W * 0.2f, H * 0.2f}, {W * 0.8f, H * 0.8f}, 4, c);
  }
}
void PianoHand(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.3f, H * 0.35f, W * 0.7f, H, VGrad(Hex("f0c8a0"), Hex("d0a070")), kInk, 2, 10);
  p.OutlinedRect(W * 0.42f, 0, W * 0.58f, H * 0.45f, VGrad(Hex("f0c8a0"), Hex("d0a070")), kInk, 2, 8);
}
void PianoMarker(Painter& p, float W, float H) { p.OutlinedEllipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Ball(Hex("e0c040")), kInk, 2); }
void Cockroach(Painter& p, float W, float H) {
  for (int f = 0; f < 2; ++f) {
    const float x0 = f * W / 2, w = W / 2;
    p.OutlinedEllipse(x0 + w * 0.5f, H * 0.5f, w * 0.35f, H * 0.3f, Ball(Hex("5a3010")), kInk, 1);
    for (int l = 0; l < 3; ++l) {
      const float lx = x0 + w * (0.35f + 0.15f * l), swing = (f + l) % 2 ? 4.0f : -4.0f;
      p.Line({lx, H * 0.5f}, {lx + swing, H * 0.1f}, 1.5f, kInk);
      p.Line({lx, H * 0.5f}, {lx - swing, H * 0.9f}, 1.5f, kInk);
    }
  }
}


// The photographs: a wall with six empty frames above a chest of drawers;
// each photograph shows its own picture (sky and ground colours, a sun or
// a house); the open drawer holds the butterfly.
void PhotoBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("6a5a48"), Hex("3a3026")));
  const float places[6][2] = {{521, 52}, {477, 59}, {241, 60}, {254, 58}, {264, 177}, {255, 185}};
  for (const auto& pl : places) p.OutlinedRect(pl[0] - 4, pl[1] - 4, pl[0] + 164, pl[1] + 104, Flat(Rgba{30, 20, 12, 120}), Hex("2a1a0a"), 2, 2);
  p.OutlinedRect(180, 300, 980, 700, VGrad(Hex("8a5a30"), Hex("5a3418")), kInk, 4, 8);
  for (float y : {424.0f, 560.0f}) p.OutlinedRect(200, y, 960, y + 120, VGrad(Hex("9a6a3a"), Hex("6a4420")), kInk, 3, 6);
  for (float y : {484.0f, 620.0f}) p.OutlinedEllipse(580, y, 14, 10, Ball(kBrass), kInk, 2);
  (void)W;
  (void)H;
}
void DrawerOpen(Painter& p, float, float) {
  p.OutlinedRect(200, 0, 960, 180, VGrad(Hex("2a1a0e"), Hex("4a2e18")), kInk, 4, 6);
  p.OutlinedRect(180, 150, 980, 200, VGrad(Hex("9a6a3a"), Hex("6a4420")), kInk, 3, 6);
}
void Butterfly(Painter& p, float W, float H) {
  p.OutlinedEllipse(W * 0.3f, H * 0.4f, W * 0.24f, H * 0.32f, Ball(Hex("3a7ad0")), kInk, 2);
  p.OutlinedEllipse(W * 0.7f, H * 0.4f, W * 0.24f, H * 0.32f, Ball(Hex("3a7ad0")), kInk, 2);
  p.OutlinedEllipse(W * 0.34f, H * 0.78f, W * 0.14f, H * 0.18f, Ball(Hex("e0a030")), kInk, 2);
  p.OutlinedEllipse(W * 0.66f, H * 0.78f, W * 0.14f, H * 0.18f, Ball(Hex("e0a030")), kInk, 2);
  p.Rect(W * 0.47f, H * 0.2f, W * 0.53f, H * 0.9f, Flat(kInk), 2);
}
void PhotoCover(Painter& p, float W, float H) {
  // A vase standing before the chest's top.
  p.OutlinedPolygon({{W * 0.3f, 0}, {W * 0.7f, 0}, {W * 0.62f, H * 0.2f}, {W * 0.9f, H * 0.6f}, {W * 0.7f, H}, {W * 0.3f, H},
                     {W * 0.1f, H * 0.6f}, {W * 0.38f, H * 0.2f}},
                    Cylinder(Hex("4a7a9a")), kInk, 2);
}
void PhotoButton(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.44f, H * 0.44f, Ball(Hex("c0a040")), kInk, 2);
  p.Rect(W * 0.3f, H * 0.46f, W * 0.7f, H * 0.54f, Flat(kInk));
}
template <int I>
void Photo(Painter& p, float W, float H) {
  static const char* const skies[6] = {"80b0e0", "e0a070", "a0c0a0", "303860", "d0d0e0", "f0c080"};
  static const char* const grounds[6] = {"4a8a3a", "8a6a3a", "3a6a5a", "2a2a3a", "8a8a9a", "a05a3a"};
  p.OutlinedRect(2, 2, W - 2, H - 2, Flat(Hex("f4ecd8")), kInk, 2, 2);
  p.Rect(8, 8, W - 8, H * 0.62f, Flat(Hex(skies[I])));
  p.Rect(8, H * 0.62f, W - 8, H - 8, Flat(Hex(grounds[I])));
  if (I % 2 == 0) p.Ellipse(W * (0.25f + 0.1f * I), H * 0.3f, 12, 12, Flat(Hex("fff0a0")));
  else p.OutlinedPolygon({{W * 0.4f, H * 0.62f}, {W * 0.4f, H * 0.4f}, {W * 0.5f, H * 0.28f}, {W * 0.6f, H * 0.4f}, {W * 0.6f, H * 0.62f}},
                         Flat(Hex("c8b090")), kInk, 1);
}

const std::map<std::string, Art> kArtA = {
    {"clock_bg", ClockBg},           {"clock_gear", ClockGear},       {"clock_gear_dark", ClockGearDark},
    {"clock_gears_cover", ClockGearsCover}, {"clock_hour", HourArrow}, {"clock_minute", MinuteArrow},
    {"clock_cap", ClockCap},
    {"hospital_bg", HospitalBg}, {"hospital_chip", HospitalChip},
    {"hospital_piece", HospitalPiece}, {"hospital_ring0", HospitalRing<0>},
    {"hospital_ring1", HospitalRing<1>}, {"hospital_ring2", HospitalRing<2>}, {"hospital_ring3", HospitalRing<3>},
    {"hospital_ring4", HospitalRing<4>}, {"hospital_ring5", HospitalRing<5>},
    {"magic_bg", MagicBg}, {"magic_lamp", MagicLamp}, {"magic_cover", MagicCover}, {"pincers", Pincers},
    {"magic_1", MagicNumber<1>}, {"magic_2", MagicNumber<2>}, {"magic_3", MagicNumber<3>}, {"magic_4", MagicNumber<4>},
    {"magic_5", MagicNumber<5>}, {"magic_6", MagicNumber<6>}, {"magic_7", MagicNumber<7>}, {"magic_8", MagicNumber<8>},
    {"magic_9", MagicNumber<9>},
    {"mosaic_bg", MosaicBg}, {"mosaic_piece_off", MosaicPiece<false>}, {"mosaic_piece_on", MosaicPiece<true>},
    {"piano_bg", PianoBg}, {"piano_cover", PianoCover}, {"piano_disc", PianoDisc}, {"piano_key", PianoKey<false>},
    {"piano_key_down", PianoKey<true>}, {"piano_hand", PianoHand}, {"piano_marker", PianoMarker}, {"cockroach", Cockroach},
    {"note1_float", NoteBubble<0, 0>}, {"note1_bubble", NoteBubble<0, 1>}, {"note1_wrong", NoteBubble<0, 2>},
    {"note2_float", NoteBubble<1, 0>}, {"note2_bubble", NoteBubble<1, 1>}, {"note2_wrong", NoteBubble<1, 2>},
    {"note3_float", NoteBubble<2, 0>}, {"note3_bubble", NoteBubble<2, 1>}, {"note3_wrong", NoteBubble<2, 2>},
    {"note4_float", NoteBubble<3, 0>}, {"note4_bubble", NoteBubble<3, 1>}, {"note4_wrong", NoteBubble<3, 2>},
    {"note5_float", NoteBubble<4, 0>}, {"note5_bubble", NoteBubble<4, 1>}, {"note5_wrong", NoteBubble<4, 2>},
    {"note6_float", NoteBubble<5, 0>}, {"note6_bubble", NoteBubble<5, 1>}, {"note6_wrong", NoteBubble<5, 2>},
    {"note7_float", NoteBubble<6, 0>}, {"note7_bubble", NoteBubble<6, 1>}, {"note7_wrong", NoteBubble<6, 2>},
    {"photo_bg", PhotoBg}, {"drawer_open", DrawerOpen}, {"butterfly", Butterfly}, {"photo_cover", PhotoCover},
    {"photo_button", PhotoButton}, {"photo0", Photo<0>}, {"photo1", Photo<1>}, {"photo2", Photo<2>}, {"photo3", Photo<3>},
    {"photo4", Photo<4>}, {"photo5", Photo<5>},
    {"gears_board", GearsBoard}, {"gears_cover", GearsCover}, {"gears_stick", GearsStick}, {"gear_large", GearLarge},
    {"gear_small_loose", GearSmallLoose}, {"gear_motor", GearMotor}, {"gear_corner", GearCorner},         {"hour_arrow_item", HourArrowItem},
};

}  // namespace

bool DrawPuzzleArtA(const std::string& what, Painter& painter, float W, float H) {
  auto it = kArtA.find(what);
  if (it == kArtA.end()) return false;
  it->second(painter, W, H);
  return true;
}

}  // namespace imagegen
