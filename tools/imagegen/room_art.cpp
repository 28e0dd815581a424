// The main chapter's furnished rooms behind the hall (the workshop, the
// vault, the storeroom) and the puzzle machines that stand in them as the
// room's own things: each machine is drawn in its box so that it can stand
// alone as a scene picture or be painted into a room.
#include <algorithm>
#include <cmath>
#include <string>

#include "painter.h"

namespace imagegen {

namespace {

const Rgba kInk = Hex("1c120a");
const Rgba kBrass = Hex("c8963a");
const Rgba kIron = Hex("6a6a72");
const Rgba kCream = Hex("f4ecd4");
const float kPi = 3.14159265f;

struct Box {
  float x, y, w, h;
  float X(float u) const { return x + u * w; }
  float Y(float v) const { return y + v * h; }
};

Pt Polar(Pt c, float r, float a) { return {c.x + r * std::cos(a), c.y + r * std::sin(a)}; }

// A toothed wheel at (cx, cy) with a hub.
void Gear(Painter& p, float cx, float cy, float r, int teeth, Rgba metal) {
  std::vector<Pt> pts;
  for (int i = 0; i < teeth * 4; ++i) {
    const float a = i * kPi * 2 / (teeth * 4);
    pts.push_back(Polar({cx, cy}, (i % 4 < 2) ? r : r * 0.8f, a));
  }
  p.OutlinedPolygon(pts, Ball(metal), kInk, 1.5f);
  p.OutlinedEllipse(cx, cy, r * 0.28f, r * 0.28f, Ball(Shade(metal, 0.7f)), kInk, 1);
}

// Floor boards running away from the viewer towards (vx, top).
void FloorBoards(Painter& p, float top, float W, float H, float vx, Rgba near, Rgba far, Rgba seam) {
  p.Rect(0, top, W, H, VGrad(far, near));
  for (float x = -W; x < 2 * W; x += 90) p.Line({vx + (x - vx) * 0.25f, top}, {x, H}, 2, seam);
  for (float y = top + 30; y < H; y += 22 + (y - top) * 0.25f) p.Line({0, y}, {W, y}, 1, Shade(seam, 1.2f));
}

// A warm pool of light under a hanging lamp.
void HangingLamp(Painter& p, float x, float y) {
  p.Line({x, 0}, {x, y - 18}, 2, kInk);
  for (int i = 6; i > 0; --i) p.Ellipse(x, y + 40, 40.0f * i, 26.0f * i, Flat(Rgba{255, 210, 130, 7}));
  p.OutlinedPolygon({{x - 30, y + 6}, {x - 12, y - 18}, {x + 12, y - 18}, {x + 30, y + 6}}, VGrad(Hex("3a4a3a"), Hex("1a2a1a")), kInk, 2);
  p.Ellipse(x, y + 8, 14, 7, Flat(Hex("fff0b0")));
}

// A door of vertical boards in its frame with iron bands and a ring.
void PlankDoor(Painter& p, float x0, float y0, float x1, float y1, Rgba wood, bool arched) {
  const float w = x1 - x0;
  p.OutlinedRect(x0 - 10, y0 - 10, x1 + 10, y1, Flat(Hex("2a1c10")), kInk, 3, arched ? w / 2 + 10 : 4);
  p.OutlinedRect(x0, y0, x1, y1, VGrad(Shade(wood, 1.15f), Shade(wood, 0.7f)), kInk, 3, arched ? w / 2 : 3);
  for (float x = x0 + w / 4; x < x1 - 4; x += w / 4) p.Line({x, y0 + (arched ? w * 0.15f : 4)}, {x, y1 - 3}, 2, Shade(wood, 0.55f));
  for (float v : {0.3f, 0.78f}) p.Rect(x0 + 3, y0 + (y1 - y0) * v, x1 - 3, y0 + (y1 - y0) * v + 8, Flat(kIron));
  p.Ring(x1 - 20, y0 + (y1 - y0) * 0.55f, 9, 9, 3, Flat(kBrass));
}

// A bench or counter: its top seen from above, its front with drawers, legs.
void Bench(Painter& p, float x0, float x1, float top, float front, float floor, Rgba wood) {
  p.OutlinedRect(x0 + 14, front, x0 + 36, floor, Flat(Shade(wood, 0.5f)), kInk, 2);
  p.OutlinedRect(x1 - 36, front, x1 - 14, floor, Flat(Shade(wood, 0.5f)), kInk, 2);
  p.Ellipse((x0 + x1) / 2, floor, (x1 - x0) / 2, 10, Flat(Rgba{0, 0, 0, 70}));
  p.OutlinedRect(x0, top, x1, front, VGrad(Shade(wood, 1.1f), Shade(wood, 0.95f)), kInk, 2, 3);
  p.OutlinedRect(x0, front, x1, front + 28, VGrad(Shade(wood, 0.8f), Shade(wood, 0.6f)), kInk, 2, 2);
  for (float x = x0 + 40; x + 90 < x1; x += 150) {
    p.OutlinedRect(x, front + 6, x + 80, front + 24, Flat(Shade(wood, 0.7f)), kInk, 1, 2);
    p.Ellipse(x + 40, front + 15, 4, 3, Ball(kBrass));
  }
}

// A shelf board on two brackets.
void Shelf(Painter& p, float x0, float x1, float y, Rgba wood) {
  for (float x : {x0 + 20, x1 - 30}) p.OutlinedPolygon({{x, y + 12}, {x + 10, y + 12}, {x + 10, y + 44}}, Flat(Shade(wood, 0.6f)), kInk, 1.5f);
  p.OutlinedRect(x0, y, x1, y + 12, VGrad(Shade(wood, 1.2f), Shade(wood, 0.8f)), kInk, 2, 2);
}

void Jar(Painter& p, float x, float bottom, float w, float h, Rgba c) {
  p.OutlinedRect(x, bottom - h, x + w, bottom, Cylinder(c), kInk, 1.5f, 4);
  p.OutlinedRect(x - 2, bottom - h - 6, x + w + 2, bottom - h + 2, Flat(Hex("8a6a4a")), kInk, 1.5f, 2);
}

void Books(Painter& p, float x, float bottom, int n) {
  static const char* const kSpines[5] = {"7a2a22", "2a4a6a", "4a6a2a", "8a6a2a", "5a3a5a"};
  for (int i = 0; i < n; ++i) {
    const float h = 42 + (i * 7) % 16, w = 11 + (i * 3) % 5;
    p.OutlinedRect(x, bottom - h, x + w, bottom, VGrad(Hex(kSpines[i % 5]), Shade(Hex(kSpines[i % 5]), 0.6f)), kInk, 1.5f, 1);
    p.Line({x + 2, bottom - h + 8}, {x + w - 2, bottom - h + 8}, 2, kBrass);
    x += w + 1;
  }
}

void Crate(Painter& p, float x0, float y0, float x1, float y1) {
  const Rgba wood = Hex("9a7448");
  p.OutlinedRect(x0, y0, x1, y1, VGrad(wood, Shade(wood, 0.7f)), kInk, 2.5f, 2);
  for (float y = y0 + (y1 - y0) / 3; y < y1 - 4; y += (y1 - y0) / 3) p.Line({x0 + 3, y}, {x1 - 3, y}, 2, Shade(wood, 0.55f));
  p.Line({x0 + 6, y0 + 6}, {x1 - 6, y1 - 6}, 6, Shade(wood, 0.8f));
  p.OutlinedRect(x0, y0, x0 + 10, y1, Flat(Shade(wood, 0.85f)), kInk, 1.5f);
  p.OutlinedRect(x1 - 10, y0, x1, y1, Flat(Shade(wood, 0.85f)), kInk, 1.5f);
}

void Sack(Painter& p, float cx, float bottom, float w, float h) {
  p.OutlinedPolygon({{cx - w * 0.3f, bottom - h}, {cx + w * 0.3f, bottom - h}, {cx + w * 0.5f, bottom - h * 0.3f}, {cx + w * 0.42f, bottom},
                     {cx - w * 0.42f, bottom}, {cx - w * 0.5f, bottom - h * 0.3f}},
                    Ball(Hex("b8a27a")), kInk, 2);
  p.Line({cx - w * 0.28f, bottom - h + 10}, {cx + w * 0.28f, bottom - h + 10}, 4, Hex("6a5030"));
}

// ---- the workshop's machines

// The gate clock: a wall clock in an arched case, its face showing the
// minute hand only (the hour hand lies on the bench).
void GateClock(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.08f), b.Y(0.04f), b.X(0.92f), b.Y(0.97f), VGrad(Hex("8a5a2c"), Hex("4a2a12")), kInk, 3, b.w * 0.2f);
  p.OutlinedPolygon({{b.X(0.2f), b.Y(0.06f)}, {b.X(0.5f), b.Y(-0.0f)}, {b.X(0.8f), b.Y(0.06f)}}, Flat(kBrass), kInk, 1.5f);
  const Pt c{b.X(0.5f), b.Y(0.5f)};
  const float r = b.w * 0.33f;
  p.OutlinedEllipse(c.x, c.y, r + 4, r + 4, Ball(kBrass), kInk, 2);
  p.OutlinedEllipse(c.x, c.y, r, r, VGrad(kCream, Hex("e0d2b0")), kInk, 1.5f);
  for (int h = 0; h < 12; ++h) {
    const float a = h * kPi / 6;
    p.Line(Polar(c, r * 0.92f, a), Polar(c, r * (h % 3 ? 0.8f : 0.7f), a), h % 3 ? 1.5f : 3, kInk);
  }
  p.Line(c, {c.x + r * 0.15f, c.y - r * 0.8f}, 2.5f, kInk);
  p.OutlinedEllipse(c.x, c.y, 4, 4, Ball(kBrass), kInk, 1);
}

// The gear board: a board on the wall with the red motor wheel in the
// middle on its brass axle, brass and iron gears on pegs, one peg bare.
void GearBoard(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.03f), b.Y(0.03f), b.X(0.97f), b.Y(0.97f), VGrad(Hex("b08858"), Hex("7a5a34")), kInk, 2.5f, 4);
  for (float u : {0.1f, 0.9f})
    for (float v : {0.1f, 0.9f}) p.Ellipse(b.X(u), b.Y(v), 2.5f, 2.5f, Ball(kIron));
  Gear(p, b.X(0.26f), b.Y(0.28f), b.w * 0.19f, 9, kBrass);
  Gear(p, b.X(0.73f), b.Y(0.74f), b.w * 0.18f, 9, Hex("9a9aa2"));
  Gear(p, b.X(0.5f), b.Y(0.5f), b.w * 0.2f, 10, Hex("c03028"));
  p.OutlinedEllipse(b.X(0.5f), b.Y(0.5f), b.w * 0.07f, b.w * 0.07f, Ball(kBrass), kInk, 1);
  p.OutlinedEllipse(b.X(0.76f), b.Y(0.24f), 4, 4, Flat(Hex("2a1a0c")), kInk, 1);
}

// The ward door's ring lock: an iron plate with six rings round the
// keyhole, the third one missing.
void RingLock(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.04f), b.Y(0.02f), b.X(0.96f), b.Y(0.98f), VGrad(Hex("9a9aa4"), Hex("5a5a64")), kInk, 3, 8);
  for (float u : {0.14f, 0.86f})
    for (float v : {0.08f, 0.92f}) p.OutlinedEllipse(b.X(u), b.Y(v), 3, 3, Ball(Hex("b0b0b8")), kInk, 1);
  const Pt c{b.X(0.5f), b.Y(0.48f)};
  const float r = b.w * 0.4f;
  for (int i = 0; i < 6; ++i) {
    const float ri = r * (1 - i * 0.14f);
    if (i == 2) {
      p.Ring(c.x, c.y, ri - 2, ri - 2, 4, Flat(Hex("2a2a30")));
      continue;
    }
    p.Ring(c.x, c.y, ri - 2, ri - 2, 5, Flat(i % 2 ? Hex("d0a048") : Hex("c8c8d0")));
    p.Ellipse(Polar(c, ri - 2, i * 1.1f).x, Polar(c, ri - 2, i * 1.1f).y, 3, 3, Flat(kInk));
  }
  p.OutlinedEllipse(c.x, c.y, r * 0.2f, r * 0.2f, Ball(kBrass), kInk, 1.5f);
  p.Rect(c.x - 2, c.y - 3, c.x + 2, c.y + 6, Flat(kInk));
  p.Ellipse(c.x, c.y - 3, 3, 3, Flat(kInk));
}

// The number board: a small framed slate of nine cells, the middle one lit.
void NumberBoard(Painter& p, Box b) {
  p.OutlinedRect(b.x + 1, b.y + 1, b.x + b.w - 1, b.y + b.h - 1, Flat(Hex("7a4a22")), kInk, 2, 3);
  p.Rect(b.x + 6, b.y + 6, b.x + b.w - 6, b.y + b.h - 6, VGrad(Hex("f0e4c4"), Hex("d8c8a0")));
  for (int k = 1; k < 3; ++k) {
    const float f = k / 3.0f;
    p.Line({b.x + 6 + (b.w - 12) * f, b.y + 6}, {b.x + 6 + (b.w - 12) * f, b.y + b.h - 6}, 1.5f, Hex("6a4a2a"));
    p.Line({b.x + 6, b.y + 6 + (b.h - 12) * f}, {b.x + b.w - 6, b.y + 6 + (b.h - 12) * f}, 1.5f, Hex("6a4a2a"));
  }
  const float cx = b.X(0.5f), cy = b.Y(0.5f);
  p.Line({cx - 4, cy - 5}, {cx + 4, cy - 5}, 2, Hex("a02a1a"));  // the seven
  p.Line({cx + 4, cy - 5}, {cx - 1, cy + 6}, 2, Hex("a02a1a"));
  for (float u : {0.22f, 0.78f}) p.Ellipse(b.X(u), b.Y(0.78f), 2, 2, Flat(Hex("6a4a2a")));
}

// The mosaic: a round-topped window of coloured glass over the door.
void MosaicWindow(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.02f), b.Y(0.02f), b.X(0.98f), b.Y(0.98f), Flat(Hex("5a3a1c")), kInk, 3, b.w * 0.45f);
  static const char* const kGlass[6] = {"c03a3a", "3a6ad0", "e0b030", "3aa05a", "9a4ac0", "e07a30"};
  const float x0 = b.X(0.12f), y0 = b.Y(0.14f), cw = b.w * 0.76f / 3, ch = b.h * 0.72f / 3;
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      const float x = x0 + c * cw, y = y0 + r * ch;
      p.OutlinedRect(x + 1, y + 1, x + cw - 1, y + ch - 1, Ball(Hex(kGlass[(r * 3 + c * 4) % 6])), Hex("2a1a0c"), 1.5f, r == 0 ? 6 : 1);
    }
}

// The old piano: a little upright with its score on the stand.
void OldPiano(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.06f), b.Y(0.04f), b.X(0.94f), b.Y(0.96f), VGrad(Hex("6a2a1a"), Hex("3a140a")), kInk, 2, 4);
  p.OutlinedRect(b.X(0.22f), b.Y(0.14f), b.X(0.78f), b.Y(0.52f), Flat(kCream), kInk, 1.5f, 1);
  for (float v : {0.24f, 0.34f, 0.44f}) p.Line({b.X(0.26f), b.Y(v)}, {b.X(0.74f), b.Y(v)}, 1, Hex("6a5a4a"));
  for (float u : {0.36f, 0.56f}) p.Ellipse(b.X(u), b.Y(0.33f), 2.5f, 2, Flat(Hex("c02a1a")));
  p.Rect(b.X(0.1f), b.Y(0.58f), b.X(0.9f), b.Y(0.8f), Flat(Hex("f8f4ea")));
  for (int k = 1; k < 8; ++k) p.Line({b.X(0.1f + 0.1f * k), b.Y(0.58f)}, {b.X(0.1f + 0.1f * k), b.Y(0.8f)}, 1, kInk);
  for (int k : {1, 2, 4, 5, 6}) p.Rect(b.X(0.07f + 0.1f * k), b.Y(0.58f), b.X(0.13f + 0.1f * k), b.Y(0.7f), Flat(kInk));
}

// The player piano: a pianola whose punched roll shows behind glass.
void PlayerPiano(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.04f), b.Y(0.04f), b.X(0.96f), b.Y(0.96f), VGrad(Hex("a07040"), Hex("5a3a1a")), kInk, 2, 3);
  p.OutlinedRect(b.X(0.16f), b.Y(0.12f), b.X(0.84f), b.Y(0.54f), Flat(Hex("f0e8d2")), kInk, 1.5f, 2);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 6; ++c)
      if ((r * 5 + c * 3) % 4) p.Rect(b.X(0.2f + c * 0.1f), b.Y(0.17f + r * 0.09f), b.X(0.24f + c * 0.1f), b.Y(0.2f + r * 0.09f), Flat(Hex("3a5a9a")));
  for (float u : {0.12f, 0.88f}) p.OutlinedEllipse(b.X(u), b.Y(0.33f), 3, 8, Ball(kBrass), kInk, 1);
  p.Rect(b.X(0.1f), b.Y(0.62f), b.X(0.9f), b.Y(0.82f), Flat(Hex("f8f4ea")));
  for (int k = 1; k < 8; ++k) p.Line({b.X(0.1f + 0.1f * k), b.Y(0.62f)}, {b.X(0.1f + 0.1f * k), b.Y(0.82f)}, 1, kInk);
}

// The photographs: three framed pictures standing on the shelf.
void PhotoFrames(Painter& p, Box b) {
  struct Frame {
    float u0, v0, u1, v1;
    const char *sky, *ground;
  } const frames[3] = {{0.02f, 0.3f, 0.3f, 0.98f, "e0a070", "8a6a3a"},
                       {0.33f, 0.02f, 0.67f, 0.98f, "80b0e0", "4a8a3a"},
                       {0.7f, 0.22f, 0.98f, 0.98f, "a0c0a0", "3a6a5a"}};
  for (const Frame& f : frames) {
    const float x0 = b.X(f.u0), y0 = b.Y(f.v0), x1 = b.X(f.u1), y1 = b.Y(f.v1);
    p.OutlinedRect(x0, y0, x1, y1, VGrad(Hex("e0b050"), Hex("8a6020")), kInk, 2, 3);
    const float m = 7, split = y0 + m + (y1 - y0 - 2 * m) * 0.62f;
    p.Rect(x0 + m, y0 + m, x1 - m, split, Flat(Hex(f.sky)));
    p.Rect(x0 + m, split, x1 - m, y1 - m, Flat(Hex(f.ground)));
    p.Ellipse((x0 + x1) / 2 + 6, y0 + m + 10, 5, 5, Flat(Hex("fff0a0")));
  }
}

// ---- the storeroom's machines

// The cash register on its counter: brass case, three rows of keys, the
// marquee on top and the crank at the side.
void CashRegister(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.3f), b.Y(0.03f), b.X(0.7f), b.Y(0.22f), VGrad(Hex("f4ecd0"), Hex("d8c8a0")), kInk, 2, 6);
  p.OutlinedRect(b.X(0.36f), b.Y(0.08f), b.X(0.64f), b.Y(0.17f), Flat(Hex("2a1a10")), kInk, 1, 2);
  p.OutlinedPolygon({{b.X(0.06f), b.Y(0.97f)}, {b.X(0.12f), b.Y(0.22f)}, {b.X(0.88f), b.Y(0.22f)}, {b.X(0.94f), b.Y(0.97f)}},
                    VGrad(Shade(kBrass, 1.25f), Shade(kBrass, 0.6f)), kInk, 3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 5; ++c)
      p.OutlinedEllipse(b.X(0.24f + 0.13f * c), b.Y(0.34f + 0.12f * r), b.w * 0.045f, b.h * 0.04f, Ball(r == 0 ? Hex("f0e8d8") : Hex("8a2a22")), kInk, 1);
  p.OutlinedRect(b.X(0.1f), b.Y(0.74f), b.X(0.9f), b.Y(0.92f), VGrad(Hex("7a5028"), Hex("4a2e14")), kInk, 2, 2);
  p.Ellipse(b.X(0.5f), b.Y(0.83f), 6, 4, Ball(kBrass));
  p.Line({b.X(0.92f), b.Y(0.55f)}, {b.X(0.99f), b.Y(0.3f)}, 5, kIron);
  p.OutlinedEllipse(b.X(0.98f), b.Y(0.28f), 5, 5, Ball(Hex("3a2a1a")), kInk, 1);
}

// The clock of face pieces: a tall wall clock, its face cut in quarters of
// four colours, its pendulum behind glass.
void PieceClock(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.08f), b.Y(0.02f), b.X(0.92f), b.Y(0.98f), VGrad(Hex("7a4a24"), Hex("3a200e")), kInk, 3, 10);
  const Pt c{b.X(0.5f), b.Y(0.3f)};
  const float r = b.w * 0.36f;
  p.OutlinedEllipse(c.x, c.y, r, r, VGrad(kCream, Hex("d8c8a0")), kInk, 3);
  const Rgba quarters[4] = {Hex("c04030"), Hex("3a70b0"), Hex("40a050"), Hex("d0a020")};
  for (int q = 0; q < 4; ++q) {
    const float a = q * kPi / 2 - kPi / 4;
    p.Ellipse(Polar(c, r * 0.55f, a).x, Polar(c, r * 0.55f, a).y, r * 0.16f, r * 0.16f, Ball(quarters[q]));
  }
  p.Line({c.x - r, c.y}, {c.x + r, c.y}, 2, Hex("8a6a3a"));
  p.Line({c.x, c.y - r}, {c.x, c.y + r}, 2, Hex("8a6a3a"));
  p.Line(c, {c.x, c.y - r * 0.75f}, 3, kInk);
  p.Line(c, {c.x + r * 0.45f, c.y + r * 0.1f}, 4, kInk);
  p.OutlinedRect(b.X(0.28f), b.Y(0.6f), b.X(0.72f), b.Y(0.92f), Flat(Hex("2a1a10")), kInk, 2, 4);
  p.Line({b.X(0.5f), b.Y(0.6f)}, {b.X(0.46f), b.Y(0.82f)}, 2, kBrass);
  p.OutlinedEllipse(b.X(0.46f), b.Y(0.84f), 8, 8, Ball(kBrass), kInk, 1);
}

// The slot machine: a red cabinet with three drums, the coin slot and the
// lever at its side.
void SlotMachine(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.04f), b.Y(0.04f), b.X(0.86f), b.Y(0.98f), VGrad(Hex("d03030"), Hex("801818")), kInk, 3, 10);
  p.OutlinedRect(b.X(0.1f), b.Y(0.08f), b.X(0.8f), b.Y(0.2f), VGrad(Hex("f0c040"), Hex("b08020")), kInk, 2, 6);
  for (int i = 0; i < 3; ++i) {
    const float x0 = b.X(0.12f + i * 0.23f);
    p.OutlinedRect(x0, b.Y(0.3f), x0 + b.w * 0.19f, b.Y(0.55f), VGrad(Hex("f8f4ec"), Hex("d8d0c0")), kInk, 2, 3);
    const float cx = x0 + b.w * 0.095f, cy = b.Y(0.425f);
    if (i == 1) {
      p.Line({cx - 6, cy - 8}, {cx + 6, cy - 8}, 3, Hex("c02020"));
      p.Line({cx + 6, cy - 8}, {cx - 2, cy + 9}, 3, Hex("c02020"));
    } else {
      p.Ellipse(cx - 4, cy + 4, 5, 5, Ball(Hex("c02020")));
      p.Ellipse(cx + 4, cy + 5, 5, 5, Ball(Hex("c02020")));
      p.Line({cx - 4, cy}, {cx + 2, cy - 9}, 1.5f, Hex("3a7a2a"));
    }
  }
  p.OutlinedRect(b.X(0.4f), b.Y(0.64f), b.X(0.5f), b.Y(0.72f), Flat(Hex("2a1a10")), kInk, 1.5f, 2);
  p.OutlinedRect(b.X(0.3f), b.Y(0.8f), b.X(0.72f), b.Y(0.9f), Flat(Hex("4a1010")), kInk, 1.5f, 2);
  p.Line({b.X(0.92f), b.Y(0.6f)}, {b.X(0.95f), b.Y(0.14f)}, 5, kIron);
  p.OutlinedRect(b.X(0.86f), b.Y(0.56f), b.X(0.96f), b.Y(0.66f), Flat(kIron), kInk, 1.5f, 2);
  p.OutlinedEllipse(b.X(0.95f), b.Y(0.12f), 7, 7, Ball(Hex("202020")), kInk, 1);
}

// The carved stone of rotating circles, lying by the doorway: grooved
// rings, the middle one empty until its ring is put in.
void CarvedStone(Painter& p, Box b) {
  const Pt c{b.X(0.5f), b.Y(0.54f)};
  p.Ellipse(c.x + 4, c.y + 8, b.w * 0.48f, b.h * 0.4f, Flat(Rgba{0, 0, 0, 90}));
  p.OutlinedEllipse(c.x, c.y, b.w * 0.47f, b.h * 0.4f, Ball(Hex("8a8070")), Hex("2a2018"), 3);
  p.Ring(c.x, c.y, b.w * 0.38f, b.h * 0.32f, 5, Flat(Hex("3a3028")));
  p.Ring(c.x, c.y, b.w * 0.28f, b.h * 0.235f, 12, Flat(Hex("1a1410")));  // the missing ring's bed
  p.Ring(c.x, c.y, b.w * 0.16f, b.h * 0.135f, 5, Flat(Hex("3a3028")));
  p.Ellipse(c.x, c.y, b.w * 0.07f, b.h * 0.06f, Ball(Hex("7a3a9a")));
  for (int i = 0; i < 8; ++i) {
    const Pt a = {c.x + std::cos(i * kPi / 4) * b.w * 0.43f, c.y + std::sin(i * kPi / 4) * b.h * 0.365f};
    p.Ellipse(a.x, a.y, 3, 2.5f, Flat(Hex("3a3028")));
  }
  p.Ellipse(b.X(0.2f), b.Y(0.34f), 10, 5, Flat(Rgba{90, 130, 60, 120}));  // moss
}

// ---- the vault's machines, set in its walls and on its ledge

void Slate(Painter& p, Box b) {
  p.Line({b.X(0.5f), b.Y(0.02f)}, {b.X(0.18f), b.Y(0.16f)}, 2, Hex("a08a60"));
  p.Line({b.X(0.5f), b.Y(0.02f)}, {b.X(0.82f), b.Y(0.16f)}, 2, Hex("a08a60"));
  p.OutlinedEllipse(b.X(0.5f), b.Y(0.02f), 4, 4, Ball(kIron), kInk, 1);
  p.OutlinedRect(b.X(0.08f), b.Y(0.14f), b.X(0.92f), b.Y(0.96f), Flat(Hex("8a5a30")), kInk, 3, 4);
  p.Rect(b.X(0.14f), b.Y(0.2f), b.X(0.86f), b.Y(0.9f), VGrad(Hex("2e3a36"), Hex("202a26")));
  const Rgba chalk = Hex("e8e4d8");
  for (int k = 1; k < 3; ++k) {
    const float x = b.X(0.14f + 0.24f * k), y = b.Y(0.2f + 0.233f * k);
    p.Line({x, b.Y(0.24f)}, {x, b.Y(0.86f)}, 2.5f, chalk);
    p.Line({b.X(0.18f), y}, {b.X(0.82f), y}, 2.5f, chalk);
  }
  const Pt x{b.X(0.26f), b.Y(0.32f)}, o{b.X(0.5f), b.Y(0.55f)};
  p.Line({x.x - 9, x.y - 9}, {x.x + 9, x.y + 9}, 2.5f, chalk);
  p.Line({x.x - 9, x.y + 9}, {x.x + 9, x.y - 9}, 2.5f, chalk);
  p.Ring(o.x, o.y, 10, 10, 2.5f, Flat(chalk));
}

// The wall safe: a steel door in the stone, its dial in the middle.
void WallSafe(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.04f), b.Y(0.04f), b.X(0.96f), b.Y(0.96f), Flat(Hex("6a625a")), kInk, 3, 4);
  p.OutlinedRect(b.X(0.12f), b.Y(0.12f), b.X(0.88f), b.Y(0.88f), VGrad(Hex("8a929c"), Hex("4a5058")), kInk, 3, 6);
  for (float u : {0.18f, 0.82f})
    for (float v : {0.18f, 0.82f}) p.OutlinedEllipse(b.X(u), b.Y(v), 4, 4, Ball(Hex("a0a8b0")), kInk, 1);
  const Pt c{b.X(0.5f), b.Y(0.5f)};
  p.OutlinedEllipse(c.x, c.y, b.w * 0.24f, b.w * 0.24f, Ball(Hex("7a8088")), kInk, 3);
  for (int i = 0; i < 16; ++i) p.Line(Polar(c, b.w * 0.2f, i * kPi / 8), Polar(c, b.w * 0.23f, i * kPi / 8), 1.5f, Hex("20242a"));
  p.OutlinedEllipse(c.x, c.y, b.w * 0.08f, b.w * 0.08f, Ball(Hex("a0a8b4")), kInk, 1.5f);
  p.Rect(b.X(0.8f), b.Y(0.42f), b.X(0.86f), b.Y(0.58f), Flat(Hex("30343a")), 2);
}

// The snake lock: an iron door with a green snake coiled round its keyhole.
void SnakeLock(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.1f), b.Y(0.04f), b.X(0.9f), b.Y(0.96f), VGrad(Hex("5a4a3a"), Hex("2e241a")), kInk, 3, b.w * 0.3f);
  for (float v : {0.3f, 0.75f}) p.Rect(b.X(0.12f), b.Y(v), b.X(0.88f), b.Y(v) + 7, Flat(kIron));
  const Pt c{b.X(0.5f), b.Y(0.6f)};
  p.Ring(c.x, c.y, b.w * 0.22f, b.h * 0.18f, 10, Flat(Hex("4a8a3a")));
  p.Ring(c.x, c.y, b.w * 0.22f, b.h * 0.18f, 3, Flat(Hex("7ab05a")));
  p.OutlinedEllipse(c.x, c.y, 7, 10, Flat(Hex("1a120a")), Hex("c8963a"), 2);
  p.Line({b.X(0.5f), b.Y(0.42f)}, {b.X(0.5f), b.Y(0.32f)}, 8, Hex("4a8a3a"));
  p.OutlinedEllipse(b.X(0.5f), b.Y(0.36f), 20, 14, Ball(Hex("5aa040")), kInk, 2);  // the head
  for (float dx : {-8.0f, 8.0f}) p.Ellipse(b.X(0.5f) + dx, b.Y(0.34f), 3.5f, 2.5f, Flat(Hex("f0e060")));
  p.Line({b.X(0.5f), b.Y(0.44f)}, {b.X(0.5f), b.Y(0.5f)}, 2, Hex("c02838"));
}

// The statue: a bust on its plinth in an arched niche.
void StatueNiche(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.08f), b.Y(0.02f), b.X(0.92f), b.Y(0.98f), VGrad(Hex("1e1a16"), Hex("2e2822")), Hex("6a6056"), 4, b.w * 0.42f);
  p.OutlinedRect(b.X(0.26f), b.Y(0.66f), b.X(0.74f), b.Y(0.96f), VGrad(Hex("d0c4aa"), Hex("9a8e74")), kInk, 2, 2);
  p.OutlinedPolygon({{b.X(0.24f), b.Y(0.68f)}, {b.X(0.32f), b.Y(0.5f)}, {b.X(0.68f), b.Y(0.5f)}, {b.X(0.76f), b.Y(0.68f)}},
                    VGrad(Hex("e0d6c0"), Hex("b0a48c")), kInk, 2);
  p.OutlinedEllipse(b.X(0.5f), b.Y(0.36f), b.w * 0.13f, b.h * 0.16f, Ball(Hex("e6dcc6")), kInk, 2);
  for (float v : {0.78f, 0.86f}) p.Line({b.X(0.3f), b.Y(v)}, {b.X(0.7f), b.Y(v)}, 1.5f, Hex("6a5e48"));
}

// The spider lock: an iron-bound chest with a brass spider for its lock.
void SpiderChest(Painter& p, Box b) {
  p.Ellipse(b.X(0.5f), b.Y(0.97f), b.w * 0.46f, 6, Flat(Rgba{0, 0, 0, 90}));
  p.OutlinedRect(b.X(0.04f), b.Y(0.22f), b.X(0.96f), b.Y(0.42f), VGrad(Hex("8a5a30"), Hex("6a4020")), kInk, 3, 12);
  p.OutlinedRect(b.X(0.04f), b.Y(0.4f), b.X(0.96f), b.Y(0.96f), VGrad(Hex("7a4a24"), Hex("4a2a12")), kInk, 3, 3);
  for (float u : {0.16f, 0.84f}) p.Rect(b.X(u) - 5, b.Y(0.22f), b.X(u) + 5, b.Y(0.96f), Flat(kIron));
  const Pt c{b.X(0.5f), b.Y(0.58f)};
  for (int leg = 0; leg < 8; ++leg) {
    const float a = kPi / 8 + leg * kPi / 4;
    const Pt knee = Polar(c, b.w * 0.16f, a);
    p.Line(c, knee, 3, Hex("8a6020"));
    p.Line(knee, {knee.x + std::cos(a) * 8, knee.y + 10}, 3, Hex("8a6020"));
  }
  p.OutlinedEllipse(c.x, c.y, b.w * 0.1f, b.w * 0.09f, Ball(kBrass), kInk, 2);
  p.OutlinedEllipse(c.x, c.y - b.w * 0.1f, b.w * 0.05f, b.w * 0.045f, Ball(kBrass), kInk, 1.5f);
  for (int chip = 0; chip < 3; ++chip) p.OutlinedRect(b.X(0.3f + chip * 0.14f), b.Y(0.82f), b.X(0.4f + chip * 0.14f), b.Y(0.9f), Flat(Hex("1a1410")), kInk, 1);
}

// The surgeon: a glass cabinet with the automaton's hands and blade.
void SurgeonCabinet(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.06f), b.Y(0.02f), b.X(0.94f), b.Y(0.98f), VGrad(Hex("5a3a24"), Hex("3a2414")), kInk, 3, 4);
  p.Rect(b.X(0.14f), b.Y(0.08f), b.X(0.86f), b.Y(0.82f), Flat(Hex("c8d8d8")));
  p.OutlinedRect(b.X(0.2f), b.Y(0.3f), b.X(0.8f), b.Y(0.56f), VGrad(Hex("b09078"), Hex("806050")), kInk, 2, 12);
  p.OutlinedRect(b.X(0.46f), b.Y(0.1f), b.X(0.54f), b.Y(0.6f), VGrad(Hex("f0f4f8"), Hex("a0a8b0")), kInk, 1.5f);
  p.Rect(b.X(0.14f), b.Y(0.08f), b.X(0.86f), b.Y(0.82f), Flat(Rgba{220, 240, 255, 50}));
  p.Line({b.X(0.2f), b.Y(0.7f)}, {b.X(0.34f), b.Y(0.12f)}, 3, Rgba{255, 255, 255, 110});
  p.OutlinedRect(b.X(0.14f), b.Y(0.86f), b.X(0.86f), b.Y(0.94f), Flat(Hex("4a2e18")), kInk, 1.5f, 2);
  p.Ellipse(b.X(0.5f), b.Y(0.9f), 4, 3, Ball(kBrass));
}

// The snakes: a glass case on the ledge with two snakes among stones.
void SnakeCase(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.04f), b.Y(0.9f), b.X(0.96f), b.Y(0.99f), Flat(Hex("4a2e18")), kInk, 2);
  p.Rect(b.X(0.06f), b.Y(0.72f), b.X(0.94f), b.Y(0.9f), Flat(Hex("8a7a5a")));
  for (float u : {0.25f, 0.55f, 0.8f}) p.OutlinedEllipse(b.X(u), b.Y(0.78f), 12, 8, Ball(Hex("8a8a8a")), kInk, 1.5f);
  p.Ring(b.X(0.36f), b.Y(0.6f), 24, 9, 7, Flat(Hex("6a9a4a")));
  p.OutlinedEllipse(b.X(0.36f) + 24, b.Y(0.56f), 7, 5, Ball(Hex("6a9a4a")), kInk, 1);
  p.Ring(b.X(0.66f), b.Y(0.66f), 20, 8, 7, Flat(Hex("b07a30")));
  p.OutlinedEllipse(b.X(0.66f) - 20, b.Y(0.62f), 7, 5, Ball(Hex("b07a30")), kInk, 1);
  p.Rect(b.X(0.06f), b.Y(0.22f), b.X(0.94f), b.Y(0.9f), Flat(Rgba{200, 230, 255, 50}));
  for (float u : {0.06f, 0.94f}) p.Line({b.X(u), b.Y(0.22f)}, {b.X(u), b.Y(0.9f)}, 4, Hex("6a5030"));
  p.Line({b.X(0.14f), b.Y(0.8f)}, {b.X(0.3f), b.Y(0.3f)}, 3, Rgba{255, 255, 255, 100});
  p.OutlinedRect(b.X(0.02f), b.Y(0.17f), b.X(0.98f), b.Y(0.24f), Flat(Hex("6a5030")), kInk, 2);
}

// The birds: a domed brass cage with two birds on their perch.
void BirdCage(Painter& p, Box b) {
  p.OutlinedRect(b.X(0.12f), b.Y(0.88f), b.X(0.88f), b.Y(0.98f), Flat(Hex("8a6020")), kInk, 2, 2);
  p.Line({b.X(0.2f), b.Y(0.6f)}, {b.X(0.8f), b.Y(0.6f)}, 3, Hex("6a4a1a"));
  p.OutlinedEllipse(b.X(0.38f), b.Y(0.5f), 10, 13, Ball(Hex("c04a3a")), kInk, 1.5f);
  p.OutlinedPolygon({{b.X(0.38f) - 3, b.Y(0.6f)}, {b.X(0.32f), b.Y(0.7f)}, {b.X(0.38f) + 3, b.Y(0.62f)}}, Flat(Hex("3a7ac0")), kInk, 1);
  p.OutlinedEllipse(b.X(0.62f), b.Y(0.5f), 10, 13, Ball(Hex("3aa05a")), kInk, 1.5f);
  p.OutlinedPolygon({{b.X(0.62f) - 3, b.Y(0.6f)}, {b.X(0.68f), b.Y(0.7f)}, {b.X(0.62f) + 3, b.Y(0.62f)}}, Flat(Hex("e0b030")), kInk, 1);
  for (int k = 0; k <= 8; ++k) {
    const float u = 0.16f + 0.085f * k, bend = std::fabs(u - 0.5f);
    p.Line({b.X(u), b.Y(0.88f)}, {b.X(0.5f + (u - 0.5f) * 0.6f), b.Y(0.1f + bend * 0.5f)}, 2, kBrass);
  }
  p.Ring(b.X(0.5f), b.Y(0.08f), 6, 6, 2.5f, Flat(kBrass));
}

// ---- the rooms

// A stone wall in courses of blocks.
void StoneCourses(Painter& p, float x0, float y0, float x1, float y1, Rgba stone, Rgba mortar) {
  p.Rect(x0, y0, x1, y1, Flat(mortar));
  for (float y = y0; y < y1; y += 52)
    for (float x = x0 + (int((y - y0) / 52) % 2) * 40 - 40; x < x1; x += 80) {
      const float shade = 0.85f + 0.1f * float((int(x * 7 + y * 3) / 13) % 3);
      p.Rect(std::max(x + 1, x0), y + 1, std::min(x + 79, x1), std::min(y + 51, y1), VGrad(Shade(stone, shade * 1.1f), Shade(stone, shade * 0.85f)), 3);
    }
}

// The clockmaker's workshop: plank walls, a shelf of parts, the ward
// cupboard, two benches either side of the door back to the hall, a tool
// rack and a hanging lamp.
void WorkshopRoom(Painter& p, float W, float H) {
  const Rgba wood = Hex("8a5a30");
  p.Rect(0, 0, W, 515, VGrad(Hex("5e4632"), Hex("3a2a1c")));
  for (float x = 0; x < W; x += 48) p.Line({x, 36}, {x, 515}, 2, Hex("46341f"));
  for (float x = 24; x < W; x += 96) p.Ellipse(x + 9, 150 + float(int(x) % 170), 4, 2.5f, Flat(Hex("46341f")));
  p.Rect(0, 0, W, 36, VGrad(Hex("3a2618"), Hex("24160c")));
  p.Rect(0, 500, W, 518, Flat(Hex("2e2014")));
  FloorBoards(p, 515, W, H, 512, Hex("4a3420"), Hex("2a1c10"), Hex("1e140a"));
  p.Ellipse(470, 640, 230, 40, Flat(Rgba{120, 40, 30, 120}));  // a worn rug
  HangingLamp(p, 560, 70);
  // The door back to the hall.
  PlankDoor(p, 700, 280, 800, 515, Hex("7a4424"), false);
  // The shelf of parts over the left bench and the one at the right.
  Shelf(p, 270, 640, 244, wood);
  Jar(p, 614, 244, 20, 30, Hex("6a8aa0"));
  Shelf(p, 822, 1014, 240, wood);
  Books(p, 938, 240, 5);
  Jar(p, 836, 240, 22, 34, Hex("a08a50"));
  // The ward cupboard that the ring lock keeps shut.
  p.OutlinedRect(228, 270, 362, 456, VGrad(Hex("7a4a26"), Hex("4a2a12")), kInk, 3, 3);
  p.OutlinedRect(240, 282, 350, 444, Flat(Hex("5e3a1c")), kInk, 2, 2);
  for (float y : {300.0f, 420.0f}) p.OutlinedRect(352, y, 368, y + 18, Flat(kIron), kInk, 1.5f);
  // The tool rack: a saw, a hammer and pliers on pegs.
  p.OutlinedRect(372, 292, 440, 306, Flat(Hex("6a4224")), kInk, 1.5f);
  p.OutlinedPolygon({{380, 306}, {392, 306}, {398, 420}, {380, 410}}, HGrad(Hex("d0d0d8"), Hex("8a8a92")), kInk, 1.5f);
  p.OutlinedRect(376, 300, 396, 322, Flat(Hex("8a5a2a")), kInk, 1.5f, 4);
  p.Line({410, 306}, {410, 392}, 6, Hex("8a5a2a"));
  p.OutlinedRect(400, 382, 420, 398, Flat(kIron), kInk, 1.5f, 2);
  p.Line({430, 306}, {426, 360}, 4, kIron);
  p.Line({430, 306}, {434, 360}, 4, kIron);
  // The benches: the left one under the shelf, the right one under the pianos.
  Bench(p, 160, 692, 470, 532, 680, Hex("9a6a3a"));
  Bench(p, 810, 1014, 470, 532, 680, Hex("9a6a3a"));
  // A vice and loose wheels on the left bench, a lamp on the right one.
  p.OutlinedRect(172, 446, 226, 480, Flat(kIron), kInk, 2, 3);
  p.OutlinedRect(164, 456, 176, 470, Flat(Shade(kIron, 0.8f)), kInk, 1.5f);
  p.Line({226, 462}, {246, 462}, 4, kIron);
  Gear(p, 548, 496, 14, 8, kBrass);
  Gear(p, 580, 506, 10, 7, Hex("9a9aa2"));
  p.OutlinedRect(960, 420, 984, 482, Cylinder(Hex("8a6a3a")), kInk, 1.5f, 4);
  p.Ellipse(972, 414, 10, 12, Flat(Rgba{255, 220, 140, 200}));
  // A crate under the right bench.
  Crate(p, 850, 580, 960, 676);
}

// The keeper's vault: vaulted stone walls, a wall safe, a slate, a snake
// lock door and a statue's niche above a stone ledge on which the chest,
// the surgeon's cabinet, the snakes' case and the bird cage stand; torches
// between them and the arched door back to the hall at the right.
void VaultRoom(Painter& p, float W, float H) {
  StoneCourses(p, 0, 0, W, 520, Hex("5a5046"), Hex("2a2420"));
  // The vault's arches under the ceiling: the dark vault above each arch,
  // its rib along the arch.
  for (float x0 : {0.0f, 352.0f, 704.0f}) {
    const Pt c{x0 + 176, 120};
    std::vector<Pt> vault = {{x0, 0}, {x0 + 352, 0}};
    for (int i = 0; i <= 24; ++i) vault.push_back({c.x + 176 * std::cos(i * kPi / 24), c.y - 100 * std::sin(i * kPi / 24)});
    p.Polygon(vault, VGrad(Hex("141210"), Hex("2a2420")));
    for (int i = 0; i < 24; ++i)
      p.Line(vault[2 + i], vault[3 + i], 14, Hex("6a6056"));
  }
  FloorBoards(p, 520, W, H, 512, Hex("5a544c"), Hex("2e2a26"), Hex("1a1814"));
  // The stone ledge the lower row stands on.
  p.OutlinedRect(160, 458, 880, 476, VGrad(Hex("8a8074"), Hex("6a6054")), kInk, 2, 2);
  p.OutlinedRect(170, 476, 870, 528, VGrad(Hex("5a5248"), Hex("3a342c")), kInk, 2);
  // Torches with their glow between the machines.
  for (float x : {340.0f, 700.0f}) {
    for (int i = 5; i > 0; --i) p.Ellipse(x, 286, 16.0f * i, 18.0f * i, Flat(Rgba{255, 170, 60, 9}));
    p.OutlinedPolygon({{x - 8, 294}, {x + 8, 294}, {x + 4, 318}, {x - 4, 318}}, Flat(Hex("5a3a1a")), kInk, 1.5f);
    p.Ellipse(x, 282, 7, 13, VGrad(Hex("fff0a0"), Hex("e07a20")));
  }
  // The door back to the hall, arched and iron-bound.
  PlankDoor(p, 884, 200, 994, 500, Hex("6a4020"), true);
  // Chains and a barrel at the left.
  p.Line({60, 60}, {60, 160}, 4, kIron);
  p.Ring(60, 168, 10, 10, 3, Flat(kIron));
  p.OutlinedRect(24, 400, 120, 520, Cylinder(Hex("7a5230")), kInk, 2, 14);
  for (float y : {420.0f, 500.0f}) p.Line({24, y}, {120, y}, 4, kIron);
  // The machines, each in its place.
  Slate(p, {180, 120, 140, 140});
  WallSafe(p, {360, 120, 140, 140});
  SnakeLock(p, {540, 120, 140, 140});
  StatueNiche(p, {720, 120, 140, 140});
  SpiderChest(p, {180, 320, 140, 140});
  SurgeonCabinet(p, {360, 320, 140, 140});
  SnakeCase(p, {540, 320, 140, 140});
  BirdCage(p, {720, 320, 140, 140});
}

// The keeper's storeroom: a brick back wall with the doorway back to the
// hall, the butcher's meat-safe hatch, a counter for the register, shelves
// of jars, crates and sacks, and a crate for the slot machine to stand on.
void StoreroomRoom(Painter& p, float W, float H) {
  p.Rect(0, 0, W, 490, Flat(Hex("2a1e18")));
  for (float y = 40; y < 490; y += 26)
    for (float x = (int(y / 26) % 2) * 30 - 30; x < W; x += 60)
      p.Rect(x + 1, y + 1, x + 59, std::min(y + 25, 490.0f), VGrad(Hex("6a4a3a"), Hex("4e362a")), 2);
  for (float x : {0.0f, 330.0f, 680.0f}) p.Rect(x, 0, x + 340, 40, VGrad(Hex("4a3424"), Hex("2a1c12")));
  for (float x : {150.0f, 520.0f, 880.0f}) p.Rect(x, 0, x + 24, 40, Flat(Hex("24180e")));
  FloorBoards(p, 490, W, H, 460, Hex("4a3a2a"), Hex("2a2016"), Hex("1a120a"));
  for (int i = 4; i > 0; --i) p.Ellipse(460, 560, 120.0f * i, 40.0f * i, Flat(Rgba{255, 200, 120, 6}));
  // The doorway back to the hall, with the hall's light beyond.
  p.OutlinedRect(388, 318, 532, 492, Flat(Hex("4a3020")), kInk, 3, 4);
  p.Rect(400, 330, 520, 490, VGrad(Hex("0a0c0e"), Hex("3a2c1c")));
  p.Polygon({{420, 490}, {500, 490}, {490, 440}, {430, 440}}, Flat(Rgba{255, 200, 120, 40}));
  // The meat-safe hatch that the butcher's sign keeps locked.
  p.OutlinedRect(204, 84, 356, 236, VGrad(Hex("7a5030"), Hex("4a2e18")), kInk, 3, 3);
  for (float x = 224; x < 350; x += 22) p.Line({x, 88}, {x, 232}, 2, Hex("3a2414"));
  for (float y : {104.0f, 210.0f}) p.OutlinedRect(196, y, 214, y + 14, Flat(kIron), kInk, 1.5f);
  // The shelves of jars between the doorway and the slot machine.
  p.OutlinedRect(560, 150, 690, 470, Flat(Hex("3a2616")), kInk, 3);
  for (float y : {230.0f, 320.0f, 400.0f}) Shelf(p, 556, 694, y, Hex("8a5a30"));
  Jar(p, 570, 230, 24, 40, Hex("7a9a6a"));
  Jar(p, 604, 230, 20, 30, Hex("b07a3a"));
  Books(p, 640, 230, 3);
  Jar(p, 574, 320, 30, 50, Hex("a0603a"));
  Jar(p, 616, 320, 22, 36, Hex("6a8aa0"));
  Sack(p, 620, 400, 60, 56);
  Jar(p, 576, 466, 26, 44, Hex("8a7a5a"));
  // The counter under the register.
  Bench(p, 160, 360, 466, 494, 620, Hex("8a6a48"));
  // Crates: one for the slot machine, a stack at the right, one at the left.
  Crate(p, 690, 470, 862, 560);
  Crate(p, 880, 400, 1016, 552);
  Crate(p, 900, 300, 1004, 400);
  Crate(p, 20, 400, 150, 520);
  Sack(p, 120, 560, 80, 70);
  // Cobwebs in the upper corners.
  for (float r : {30.0f, 60.0f, 90.0f}) {
    p.Ring(0, 40, r, r, 1, Flat(Rgba{220, 220, 220, 70}));
    p.Ring(W, 40, r, r, 1, Flat(Rgba{220, 220, 220, 70}));
  }
  for (float a : {0.3f, 0.8f, 1.3f}) {
    p.Line({0, 40}, Polar({0, 40}, 95, a), 1, Rgba{220, 220, 220, 70});
    p.Line({W, 40}, Polar({W, 40}, 95, kPi - a), 1, Rgba{220, 220, 220, 70});
  }
}

// A machine as a scene picture of its own, filling the picture.
template <void (*Draw)(Painter&, Box)>
void Alone(Painter& p, float W, float H) {
  Draw(p, {0, 0, W, H});
}

const ArtTable kRoomArt = {
    {"workshop_room", WorkshopRoom},
    {"vault_room", VaultRoom},
    {"storeroom_room", StoreroomRoom},
    {"gate_clock", Alone<GateClock>},
    {"gear_board", Alone<GearBoard>},
    {"ring_lock", Alone<RingLock>},
    {"number_board", Alone<NumberBoard>},
    {"mosaic_window", Alone<MosaicWindow>},
    {"old_piano", Alone<OldPiano>},
    {"player_piano", Alone<PlayerPiano>},
    {"photo_frames", Alone<PhotoFrames>},
    {"cash_register", Alone<CashRegister>},
    {"piece_clock", Alone<PieceClock>},
    {"slot_machine", Alone<SlotMachine>},
    {"carved_stone", Alone<CarvedStone>},
};

}  // namespace

bool DrawRoomArt(const std::string& what, Painter& painter, float W, float H) {
  return DrawFromTable(kRoomArt, what, painter, W, H);
}

}  // namespace imagegen
