// The pictures of the second group of puzzles, second half: tic-tac-toe,
// the safe, the snake lock and the statue (the spider lock, the surgeon,
// the snakes, the wings and the vault are in puzzle_art_b2.cpp).
#include <cmath>
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {

namespace {

// Paints each picture of this group from rectangles, ellipses, lines and polygons, in the pixel
// space of a canvas W by H with y growing downwards. The drawing functions share one signature, so
// kArtB can pair each with the name it is asked for by; helpers that need more, such as a frame
// number or a colour, are reached through thin wrappers. DrawPuzzleArtB is the way in: it tries
// the table, then hands an unanswered name to DrawPuzzleArtB2. Later shapes cover earlier ones, so
// the order of calls inside a function is part of the picture.
const Rgba kInk = Hex("1c120a");
const Rgba kBrass = Hex("c8963a");
const Rgba kChalk = Hex("f0ece0");
const float kPi = 3.14159265f;

Pt Polar(Pt c, float r, float a) { return {c.x + r * std::sin(a), c.y - r * std::cos(a)}; }

// ---- tic-tac-toe: a slate on a plastered wall, chalk marks.

void TicBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("6a5e50"), Hex("3a322a")));
  for (float y = 40; y < H; y += 90) p.Line({0, y}, {W, y + 12}, 2, Hex("5a5044"));
  // The niche at the left edge where the key hangs behind the blind.
  p.OutlinedRect(20, 180, 180, 620, VGrad(Hex("2a221c"), Hex("140e0a")), kInk, 4, 8);
  p.Rect(0, H - 70, W, H, VGrad(Hex("4a3a2a"), Hex("2a1e14")));
}
void TicBlind(Painter& p, float W, float H) {
  // The vertical positions are fixed to overlap the niche in TicBg (180 to 620) by 10 at both
  // ends, which holds when both pictures share a top edge. That is why H is unused.
  p.Rect(0, 170, W, 630, VGrad(Hex("8a6a44"), Hex("5a4026")));
  for (float y = 180; y < 630; y += 24) p.Line({4, y}, {W - 4, y}, 3, Hex("3a2a18"));
  p.OutlinedRect(W - 28, 380, W - 8, 420, Ball(kBrass), kInk, 2, 4);
  (void)H;
}
void TicKey(Painter& p, float W, float H) {
  // Both radii come from W so that the bow stays round. It meets the shaft, which starts at 0.35
  // H, only if W is at least 0.375 H, and fits under the top edge only if W is at most half of H.
  p.OutlinedEllipse(W / 2, H * 0.2f, W * 0.4f, W * 0.4f, Ball(kBrass), kInk, 3);
  p.Ellipse(W / 2, H * 0.2f, W * 0.16f, W * 0.16f, Flat(Rgba{0, 0, 0, 0}));
  p.OutlinedRect(W * 0.42f, H * 0.35f, W * 0.58f, H * 0.95f, VGrad(Hex("e0b050"), Hex("a07020")), kInk, 2, 3);
  p.OutlinedRect(W * 0.58f, H * 0.75f, W * 0.85f, H * 0.82f, Flat(Hex("c89030")), kInk, 2);
  p.OutlinedRect(W * 0.58f, H * 0.86f, W * 0.78f, H * 0.93f, Flat(Hex("c89030")), kInk, 2);
}
void TicPortrait(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, Flat(Hex("5a3a1a")), kInk, 3, 4);
  p.Rect(12, 12, W - 12, H - 12, VGrad(Hex("8aa0b0"), Hex("506070")));
  p.OutlinedEllipse(W / 2, H * 0.4f, W * 0.2f, H * 0.16f, Ball(Hex("e8c8a8")), kInk, 2);
  p.OutlinedPolygon({{W * 0.22f, H - 12}, {W * 0.3f, H * 0.62f}, {W * 0.7f, H * 0.62f}, {W * 0.78f, H - 12}},
                    VGrad(Hex("8a2a3a"), Hex("4a1a20")), kInk, 2);
}
void TicSmudge(Painter& p, float W, float H) {
  p.Ellipse(W / 2, H / 2, W * 0.45f, H * 0.35f, Flat(Rgba{240, 236, 224, 50}));
  p.Line({W * 0.2f, H * 0.6f}, {W * 0.8f, H * 0.4f}, 3, Rgba{240, 236, 224, 110});
}
void Handprint(Painter& p, float W, float H) {
  const Rgba c{150, 20, 20, 170};
  p.Ellipse(W * 0.5f, H * 0.66f, W * 0.3f, H * 0.24f, Flat(c));
  const float fx[5] = {0.2f, 0.36f, 0.52f, 0.68f, 0.86f}, fy[5] = {0.34f, 0.18f, 0.14f, 0.2f, 0.5f};
  // Each finger runs from its tip to a knuckle at 0.55 H, inside the palm ellipse, so the strokes
  // join it without a gap. The last one starts low at the side, at 0.86 W and 0.5 H, and reads as
  // the thumb.
  for (int i = 0; i < 5; ++i) p.Line({W * fx[i], H * fy[i]}, {W * (0.35f + i * 0.08f), H * 0.55f}, W * 0.11f, c);
}
void TicSlate(Painter& p, float W, float H) {
  p.OutlinedRect(0, 0, W, H, VGrad(Hex("7a5030"), Hex("4a2e18")), kInk, 4, 10);
  p.Rect(22, 22, W - 22, H - 22, VGrad(Hex("2e3a36"), Hex("1e2624")), 4);
  for (int i = 0; i < 30; ++i) {
    // The multiples wrapped by fmod scatter the scratches while giving the same picture on every
    // run. With W = 460, i = 5 gives 485 mod 400 = 85, so x = 115. W and H must be larger than 60,
    // or the divisor is zero or negative.
    const float x = 30 + std::fmod(i * 97.0f, W - 60), y = 30 + std::fmod(i * 61.0f, H - 60);
    p.Line({x, y}, {x + 18, y + 4}, 1, Rgba{200, 210, 200, 40});
  }
}
void TicTally(Painter& p, float W, float H) { p.Rect(3, 2, W - 3, H - 2, Flat(kChalk), 3); }
void TicLineH(Painter& p, float W, float H) {
  p.Rect(0, H * 0.25f, W, H * 0.75f, Flat(kChalk), 3);
  // Thin grey slanted ticks every 37 pixels break up the flat bar so that it looks like rubbed
  // chalk; TicLineV does the same with the axes swapped.
  for (float x = 10; x < W; x += 37) p.Line({x, H * 0.3f}, {x + 8, H * 0.7f}, 1, Rgba{200, 200, 190, 255});
}
void TicLineV(Painter& p, float W, float H) {
  p.Rect(W * 0.25f, 0, W * 0.75f, H, Flat(kChalk), 3);
  for (float y = 10; y < H; y += 37) p.Line({W * 0.3f, y}, {W * 0.7f, y + 8}, 1, Rgba{200, 200, 190, 255});
}
void TicBlank(Painter& p, float W, float H) { p.Rect(0, 0, W, H, Flat(Rgba{240, 236, 224, 12})); }
// One chalk cross or ring in a cell, drawn up to the fraction f.
void Cross(Painter& p, float x0, float W, float H, float f) {
  const float m = 8;
  // The first half of f draws the falling stroke and the second half the rising one: f = 0.25
  // gives a = 0.5 and b = 0, f = 0.75 gives a = 1 and b = 0.5. Only a is capped at 1, so f must
  // not exceed 1 or the second stroke runs past its corner.
  const float a = std::min(1.0f, f * 2), b = std::max(0.0f, f * 2 - 1);
  if (a > 0) p.Line({x0 + m, m}, {x0 + m + (W - 2 * m) * a, m + (H - 2 * m) * a}, 7, kChalk);
  if (b > 0) p.Line({x0 + W - m, m}, {x0 + W - m - (W - 2 * m) * b, m + (H - 2 * m) * b}, 7, kChalk);
}
void Nought(Painter& p, float x0, float W, float H, float f) {
  const float cx = x0 + W / 2, cy = H / 2, r = std::min(W, H) * 0.36f;
  // The ring is 32 short chords laid clockwise from the top, and f is cut down to whole chords:
  // 0.25 draws 8 of them, a quarter turn. Neighbours share an end point, so the line stays closed.
  const int steps = int(32 * f);
  for (int i = 0; i < steps; ++i) {
    const float a0 = i * 2 * kPi / 32, a1 = (i + 1) * 2 * kPi / 32;
    p.Line(Polar({cx, cy}, r, a0), Polar({cx, cy}, r, a1), 7, Hex("f0d070"));
  }
}
void TicX(Painter& p, float W, float H) { Cross(p, 0, W, H, 1); }
void TicO(Painter& p, float W, float H) { Nought(p, 0, W, H, 1); }
void TicDrawX(Painter& p, float W, float H) {
  // Four frames side by side, each W / 4 wide, at f = 0.25, 0.5, 0.75 and 1. The last frame is the
  // finished mark that TicX draws, so an animation can end on the still picture if the cell sizes
  // match.
  for (int i = 0; i < 4; ++i) Cross(p, i * W / 4, W / 4, H, (i + 1) / 4.0f);
}
void TicDrawO(Painter& p, float W, float H) {
  for (int i = 0; i < 4; ++i) Nought(p, i * W / 4, W / 4, H, (i + 1) / 4.0f);
}

// ---- the safe: a steel door, three dials with their digits.

// A digit of seven segments in the box (x, y, w, h).
void Digit(Painter& p, int d, float x, float y, float w, float h, float t, Rgba c) {
  // Each entry is a bit mask in which bit s switches on seg[s]. For 1 the mask 0x06 has bits 1 and
  // 2 set, which are the two right-hand strokes. The index is not checked, so d must be 0 to 9.
  static const int kSegments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
  const Pt a{x, y}, b{x + w, y}, cc{x + w, y + h / 2}, dd{x + w, y + h}, e{x, y + h}, f{x, y + h / 2};
  // This order must match the bits of kSegments: top, upper right, lower right, bottom, lower
  // left, upper left, middle.
  const Pt seg[7][2] = {{a, b}, {b, cc}, {cc, dd}, {e, dd}, {f, e}, {a, f}, {f, cc}};
  for (int s = 0; s < 7; ++s)
    if (kSegments[d] & (1 << s)) p.Line(seg[s][0], seg[s][1], t, c);
}
void SafeBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("3a3a40"), Hex("18181c")));
  p.OutlinedRect(250, 40, 960, 700, VGrad(Hex("6a7078"), Hex("3a4046")), kInk, 6, 16);
  for (const Pt r : {Pt{280, 70}, Pt{930, 70}, Pt{280, 670}, Pt{930, 670}}) p.OutlinedEllipse(r.x, r.y, 10, 10, Ball(Hex("a0a8b0")), kInk, 2);
  p.OutlinedRect(90, 380, 250, 480, VGrad(Hex("4a4e54"), Hex("2a2e34")), kInk, 3, 6);
}
void SafeCover(Painter& p, float W, float H) {
  // A plate round the three dial holes (centres 179, 406, 633 at y 183).
  const Shader steel = VGrad(Hex("8a9098"), Hex("50565e"));
  // The plate is built from four strips, leaving x 76 to W - 22 and y 80 to 286 unpainted. The
  // rings sit at y 183, halfway down that opening, and are 227 apart; moving one means moving the
  // strips too.
  p.Rect(0, 0, W, 80, steel, 10);
  p.Rect(0, 286, W, H, steel, 10);
  p.Rect(0, 0, 76, H, steel);
  p.Rect(W - 22, 0, W, H, steel);
  for (float cx : {179.0f, 406.0f, 633.0f}) p.Ring(cx, 183, 102, 102, 8, Flat(Hex("2a2e34")));
}
void SafeHandle(Painter& p, float W, float H) {
  // Every measure of the knob comes from H, so it stays round at the left end however long the
  // handle is. The grip starts at the knob's centre and is drawn second, so the two overlap
  // without a seam.
  p.OutlinedEllipse(H / 2, H / 2, H * 0.45f, H * 0.45f, Ball(Hex("b0b8c0")), kInk, 3);
  p.OutlinedRect(H * 0.5f, H * 0.32f, W - 6, H * 0.68f, VGrad(Hex("d0d8e0"), Hex("70787e")), kInk, 3, 10);
}
void SafeShine(Painter& p, float W, float H) { p.Ellipse(W / 2, H / 2, W * 0.48f, H * 0.2f, Flat(Rgba{255, 255, 255, 40})); }
void SafeTuner(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.3f, H * 0.3f, Ball(Hex("7a8088")), kInk, 3);
  // The pointer runs from just inside the knob's upper edge to its centre, so the unturned picture
  // points straight up.
  p.OutlinedRect(W * 0.46f, H * 0.22f, W * 0.54f, H * 0.5f, Flat(Hex("d0d8e0")), kInk, 2, 3);
}
void SafeNumbers(Painter& p, float W, float H) {
  const Pt c{W / 2, H / 2};
  p.Ring(c.x, c.y, W * 0.42f, H * 0.42f, W * 0.14f, Flat(Hex("20242a")));
  for (int d = 0; d < 10; ++d) {
    // Digit d sits d times 36 degrees clockwise from the top, so 0 is at the top and turning the
    // picture back by that angle brings d there. The radius uses W alone while the ring also uses
    // H, so the digits follow the ring only on a square canvas.
    const Pt at = Polar(c, W * 0.42f, d * 2 * kPi / 10);
    // Subtracting 7 and 11, half of the 14 by 22 box, centres the digit on its point. The digits
    // are not rotated with their place on the dial.
    Digit(p, d, at.x - 7, at.y - 11, 14, 22, 3, Hex("f0e8c8"));
  }
}
void SafeToggle(Painter& p, float W, float H) {
  p.OutlinedPolygon({{W / 2 - 16, 2}, {W / 2 + 16, 2}, {W / 2, H - 2}}, Flat(Hex("e03020")), kInk, 2);
}
void SafeHint(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("f4ead0"), Hex("d8c8a0")), kInk, 2, 4);
  // The code is painted into the picture, so a different one means changing this array and drawing
  // the picture again. The last digit ends at x = 30 + 2 * 45 + 26 = 146, which W has to leave
  // room for.
  const int code[3] = {8, 5, 3};
  for (int i = 0; i < 3; ++i) Digit(p, code[i], 30 + i * 45, 22, 26, 50, 5, Hex("2a1a8a"));
}

// ---- the snake lock: a stone snake head with a forked tongue.

void SnakeBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("2a3a2a"), Hex("101810")));
  p.OutlinedEllipse(512, 230, 300, 210, VGrad(Hex("6a8a4a"), Hex("3a5a2a")), kInk, 6);
  for (int i = 0; i < 40; ++i) {
    // Wrapped multiples spread the scales evenly but repeatably, with centres from x 260 to 760
    // and y 60 to 380. The eyes and the mouth come afterwards so that no scale lies over them.
    const float x = 260 + std::fmod(i * 53.0f, 500), y = 60 + std::fmod(i * 37.0f, 320);
    p.OutlinedEllipse(x, y, 18, 12, Flat(Hex("5a7a3a")), Hex("3a5020"), 2);
  }
  for (float x : {400.0f, 624.0f}) {
    p.OutlinedEllipse(x, 150, 52, 30, VGrad(Hex("f0e060"), Hex("a08010")), kInk, 4);
    p.Ellipse(x, 150, 8, 26, Flat(kInk));
  }
  p.Rect(420, 240, 604, 262, Flat(Hex("1a1008")), 8);  // the mouth
}
// Frame f of the tongue in the cell at (x0, y0) of side S, its root at the
// cell's centre: 0 at rest, else length 1..3 and direction 0..7.
void TongueFrame(Painter& p, float x0, float y0, float S, int f) {
  const Pt root{x0 + S / 2, y0 + S / 2};
  float length = 80, angle = kPi;  // at rest it hangs down
  if (f > 0) {
    // Frames count through the three lengths first, then turn clockwise by 45 degrees. Frame 8
    // gives len = 7 % 3 + 1 = 2 and dir = 7 / 3 = 2, so the tongue is 95 long and points right.
    // Frame 0 is kept apart because its length of 80 matches none of the others (65, 95 and 125).
    const int len = (f - 1) % 3 + 1, dir = (f - 1) / 3;
    length = 35.0f + 30 * len;
    angle = dir * kPi / 4;
  }
  const Pt tip = Polar(root, length, angle);
  p.Line(root, tip, 14, Hex("c02838"));
  // The fork tips spread half a radian to either side of the tongue's own direction. At full
  // length they reach about 141 from the root, so a cell side S under roughly 290 would let a
  // frame spill into its neighbour.
  p.Line(tip, Polar(tip, 18, angle - 0.5f), 6, Hex("c02838"));
  p.Line(tip, Polar(tip, 18, angle + 0.5f), 6, Hex("c02838"));
}
// The 25 frames in a 5 by 5 grid.
void SnakeTongue(Painter& p, float W, float H) {
  const float S = W / 5;
  // Frames fill the grid row by row: frame 13 lands in column 3, row 2. The cells are square with
  // their side taken from W, so the canvas has to be as high as it is wide.
  for (int f = 0; f < 25; ++f) TongueFrame(p, (f % 5) * S, (f / 5) * S, S, f);
  (void)H;
}
void SnakeTongueCover(Painter& p, float W, float H) {
  p.OutlinedRect(0, 0, W, H * 0.55f, VGrad(Hex("6a8a4a"), Hex("3a5a2a")), kInk, 3, 10);
  // The fangs start at 0.5 H, a little above the plate's lower edge at 0.55 H, and are drawn after
  // it so that they appear to grow out of it.
  p.OutlinedPolygon({{6, H * 0.5f}, {16, H - 2}, {26, H * 0.5f}}, Flat(Hex("f4f0e0")), kInk, 2);
  p.OutlinedPolygon({{W - 26, H * 0.5f}, {W - 16, H - 2}, {W - 6, H * 0.5f}}, Flat(Hex("f4f0e0")), kInk, 2);
}
void EyesGlow(Painter& p, float W, float H, Rgba c) {
  // Two ellipses placed symmetrically about the middle, 0.02 W clear of the sides. The alpha in c
  // sets how strongly the glow covers the eyes below.
  for (float x : {W * 0.18f, W * 0.82f}) p.Ellipse(x, H / 2, W * 0.16f, H * 0.45f, Flat(c));
}
void SnakeGlow(Painter& p, float W, float H) { EyesGlow(p, W, H, Rgba{120, 255, 120, 200}); }
void SnakeGlowRed(Painter& p, float W, float H) { EyesGlow(p, W, H, Rgba{255, 40, 20, 220}); }

// ---- the statue: a bust cut into four sliding bands.

void StatueBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("4a4238"), Hex("221e18")));
  p.OutlinedRect(250, 120, 980, 700, VGrad(Hex("8a8270"), Hex("5a5446")), kInk, 5, 12);
}
void StatueCover(Painter& p, float W, float H) {
  // Stone round the window where the bands show (378..778, 195..630); the
  // parts of the bands beyond it stay hidden.
  const Shader stone = VGrad(Hex("7a7262"), Hex("4a4436"));
  p.Rect(0, 0, W, 195, stone);
  p.Rect(0, 630, W, H, stone);
  p.Rect(0, 195, 378, 630, stone);
  p.Rect(778, 195, W, 630, stone);
  const Rgba edge = Hex("3a3428");
  // The frame lines are 6 wide and centred 6 outside the window, so they end 3 short of it and
  // never narrow the view of the bands. They must follow the stone, which would otherwise paint
  // over them.
  p.Line({372, 189}, {784, 189}, 6, edge);
  p.Line({372, 636}, {784, 636}, 6, edge);
  p.Line({372, 189}, {372, 636}, 6, edge);
  p.Line({784, 189}, {784, 636}, 6, edge);
}
void StatueSlot(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Flat(Hex("1a1610")), Hex("6a6250"), 4);
}
// Band r of the bust: the whole bust is 400 wide and 436 high; the band is
// its quarter r (each band repeats sideways with the picture's width).
void Band(Painter& p, float W, float H, int r) {
  // Each band draws the whole bust, shifted up by r band heights, and keeps what falls within its
  // own canvas. H should be 109, a quarter of 436, for the four to add up to the full bust. With r
  // = 3 the shift is -327, so the brooch at 360 appears at y = 33.
  const float oy = -r * H;
  // The shade factor falls by 0.06 for each band, from 1 to 0.82, so the background darkens
  // towards the bottom of the bust.
  p.Rect(0, 0, W, H, VGrad(Shade(Hex("c8bca0"), 1 - r * 0.06f), Shade(Hex("b0a488"), 1 - r * 0.06f)));
  p.Ellipse(W / 2, oy + 120, 90, 110, Ball(Hex("e0d6c0")));              // head
  p.Ellipse(W / 2 - 35, oy + 105, 14, 9, Flat(Hex("4a4030")));          // eyes
  p.Ellipse(W / 2 + 35, oy + 105, 14, 9, Flat(Hex("4a4030")));
  p.Polygon({{W / 2, oy + 115}, {W / 2 - 14, oy + 160}, {W / 2 + 14, oy + 160}}, Flat(Hex("b8ac94")));  // nose
  p.Rect(W / 2 - 30, oy + 185, W / 2 + 30, oy + 195, Flat(Hex("8a6a5a")), 4);                         // mouth
  p.Rect(W / 2 - 40, oy + 225, W / 2 + 40, oy + 290, Flat(Hex("d8cdb6")));                             // neck
  p.Polygon({{20, oy + 436}, {60, oy + 300}, {W - 60, oy + 300}, {W - 20, oy + 436}}, VGrad(Hex("d0c4aa"), Hex("a89a7e")));
  p.Ellipse(W / 2, oy + 360, 30, 30, Ball(Hex("6080c0")));  // the brooch
  // Drawn last, along the top edge, so the seam between two bands shows across the figure as well
  // as the background.
  p.Line({0, 1}, {W, 1}, 2, Hex("6a6250"));
}
void Band1(Painter& p, float W, float H) { Band(p, W, H, 0); }
void Band2(Painter& p, float W, float H) { Band(p, W, H, 1); }
void Band3(Painter& p, float W, float H) { Band(p, W, H, 2); }
void Band4(Painter& p, float W, float H) { Band(p, W, H, 3); }
void ArrowButton(Painter& p, float W, float H, bool right) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Ball(Hex("8a7a5a")), kInk, 3);
  // The sign mirrors the arrow about the centre: with W = 100 the right arrow has its base at x 30
  // and its tip at 75, the left one its base at 70 and its tip at 25.
  const float s = right ? 1 : -1;
  p.OutlinedPolygon({{W / 2 - s * W * 0.2f, H * 0.25f}, {W / 2 + s * W * 0.25f, H / 2}, {W / 2 - s * W * 0.2f, H * 0.75f}},
                    Flat(Hex("f0e0b0")), kInk, 2);
}
void ButtonLeft(Painter& p, float W, float H) { ArrowButton(p, W, H, false); }
void ButtonRight(Painter& p, float W, float H) { ArrowButton(p, W, H, true); }

// A picture can be asked for only by its name here, so a new drawing function needs an entry. The
// band names count from 1 while the index given to Band counts from 0: statue_band1 draws r = 0.
const ArtTable kArtB = {
    {"tic_bg", TicBg},         {"tic_blind", TicBlind},   {"tic_key", TicKey},       {"tic_portrait", TicPortrait},
    {"tic_smudge", TicSmudge}, {"handprint", Handprint},  {"tic_slate", TicSlate},   {"tic_tally", TicTally},
    {"tic_line_h", TicLineH},  {"tic_line_v", TicLineV},  {"tic_blank", TicBlank},   {"tic_x", TicX},
    {"tic_o", TicO},           {"tic_draw_x", TicDrawX},  {"tic_draw_o", TicDrawO},  {"safe_bg", SafeBg},
    {"safe_cover", SafeCover}, {"safe_handle", SafeHandle}, {"safe_shine", SafeShine}, {"safe_tuner", SafeTuner},
    {"safe_numbers", SafeNumbers}, {"safe_toggle", SafeToggle}, {"safe_hint", SafeHint}, {"snake_bg", SnakeBg},
    {"snake_tongue", SnakeTongue}, {"snake_tongue_cover", SnakeTongueCover}, {"snake_glow", SnakeGlow},
    {"snake_glow_red", SnakeGlowRed}, {"statue_bg", StatueBg}, {"statue_cover", StatueCover},
    {"statue_slot", StatueSlot}, {"statue_band1", Band1}, {"statue_band2", Band2}, {"statue_band3", Band3},
    {"statue_band4", Band4},   {"statue_left", ButtonLeft}, {"statue_right", ButtonRight},
};

}  // namespace

bool DrawPuzzleArtB(const std::string& what, Painter& painter, float W, float H) {
  // The second lookup runs only when the first returns false, so a name present in both would be
  // drawn from this table. The result is false when neither takes the name.
  return DrawFromTable(kArtB, what, painter, W, H) || DrawPuzzleArtB2(what, painter, W, H);
}

}  // namespace imagegen
