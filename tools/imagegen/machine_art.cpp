// The workshop's machine puzzles: the cash register (body, drawer, keys,
// display plate with its squares and bars, the handle's three poses), the
// clock of four square face pieces with its gears and turn buttons, the
// workshop wall the machines stand by and their small pictures in it.
#include <cmath>
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {

namespace {

// Draws the puzzle machines' pictures by name: DrawMachineArt looks the name up in kMachineArt and
// calls the function found there with the image and its size as floats. A drawing normally wraps
// the image in a Painter and paints from back to front, so the order of the calls is the layering.
// Pictures that must line up with others use scene pixels, shifted by the picture's own origin
// (ox, oy) where they cover only part of the scene. Variants such as keys, gears, drums, tiles and
// arrows share one parameterised function behind thin wrappers. No drawing keeps state between
// calls.
const Rgba kInk = Hex("1c120a");
const Rgba kBrass = Hex("c8963a");
const Rgba kIron = Hex("6a6a72");
const float kPi = 3.14159265f;
using Art = void (*)(Image&, float W, float H);

// --- The cash register.
void RegisterBg(Image& img, float W, float H) {
  // Only the wall and the counter stretch with W and H. The register body, its display recess and
  // the plate are at fixed scene pixels, so a different image size does not move them.
  Painter p(img);
  p.Rect(0, 0, W, H, VGrad(Hex("3a2a1c"), Hex("1e140c")));
  for (float x = 0; x < W; x += 64) p.Line({x, 0}, {x, H * 0.72f}, 2, Hex("2a1e12"));
  p.Rect(0, H * 0.72f, W, H, VGrad(Hex("6a4a2a"), Hex("3a2414")));  // the counter
  // The register's body behind its front plates.
  p.OutlinedRect(300, 60, 880, 560, VGrad(Shade(kBrass, 1.1f), Shade(kBrass, 0.55f)), kInk, 4, 24);
  p.OutlinedRect(320, 80, 860, 215, Flat(Hex("1a120a")), kInk, 3, 10);
  for (float x = 330; x < 860; x += 36) p.Ellipse(x, 545, 5, 5, Ball(Shade(kBrass, 1.3f)));
  // The close plate on the counter: a brass plate with a cross.
  p.OutlinedRect(474, 624, 664, 694, VGrad(Shade(kBrass, 1.2f), Shade(kBrass, 0.7f)), kInk, 3, 10);
  // The cross is centred on the plate: 474 to 664 and 624 to 694 have their middle at (569, 659),
  // and both strokes reach 20 pixels from it each way.
  p.Line({549, 639}, {589, 679}, 8, kInk);
  p.Line({589, 639}, {549, 679}, 8, kInk);
}
void RegisterBox(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(Hex("7a4a26"), Hex("3a200e")), kInk, 4, 8);
  // The dark inside stops 30 pixels above the lower edge, which leaves a strip of front for the
  // pull drawn next, between H - 26 and H - 12.
  p.Rect(20, 16, W - 20, H - 30, Flat(Hex("24140a")), 6);
  p.OutlinedRect(W / 2 - 30, H - 26, W / 2 + 30, H - 12, Cylinder(kBrass), kInk, 2, 4);
}
void RegisterBoxCover(Image& img, float W, float H) {
  // The front of the key bed: brass with a dark slot for every key (a key
  // not yet put in leaves its slot showing), open at the top for the glass.
  Painter p(img);
  p.OutlinedRect(6, 44, W - 6, H - 6, VGrad(Shade(kBrass, 1.2f), Shade(kBrass, 0.7f)), kInk, 4, 18);
  // The scene position of this picture's top left corner, given that its centre lies at (568,
  // 321). Subtracting it turns the scene coordinates of the keys below into picture coordinates.
  const float ox = 568 - W / 2, oy = 321 - H / 2;
  const float kx[3] = {482, 619, 753}, ky[3] = {286, 344, 398};
  // Three columns by three rows give nine slots, each 100 pixels wide and 42 high. The slot
  // reaches 20 above the key centre but 22 below it.
  for (float x : kx)
    for (float y : ky) p.OutlinedRect(x - ox - 50, y - oy - 20, x - ox + 50, y - oy + 22, Flat(Hex("140c06")), kInk, 2, 6);
}
void RegisterHandleCover(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Ball(kBrass), kInk, 3);
}
void RegisterPlane(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("f0e8d0"), Hex("c8bc98")), kInk, 2, 6);
}
void RegisterPlaneCover(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Shade(kBrass, 1.1f), Shade(kBrass, 0.8f)), kInk, 3, 8);
}
void RegisterGlass(Image& img, float W, float H) {
  Painter p(img);
  p.Ring(W / 2, H / 2, W / 2 - 6, H / 2 - 6, 10, Flat(Shade(kBrass, 0.9f)));
  p.Ellipse(W / 2, H / 2, W / 2 - 12, H / 2 - 12, Flat(Rgba{200, 230, 255, 40}));
  p.Line({W * 0.3f, H * 0.25f}, {W * 0.45f, H * 0.2f}, 4, Rgba{255, 255, 255, 90});
}
void RegisterSquare(Image& img, float W, float H) {
  Painter p(img);
  p.Rect(1, 1, W - 1, H - 1, Flat(Hex("1a1a1a")), 2);
}
void RegisterBar(Image& img, float W, float H) {
  Painter p(img);
  p.Rect(0, 0, W, H, Flat(Hex("1a1a1a")));
}
// One key cap in either state. Pressing moves the cap and its round mark down by 6 pixels and
// leaves out the dark side under them, so the up and down pictures can be swapped in place without
// the key jumping sideways.
void RegisterKey(Image& img, float W, float H, Rgba cap, bool down) {
  Painter p(img);
  const float lift = down ? 6 : 0;
  if (!down) p.Rect(6, H * 0.55f, W - 6, H - 2, Flat(Shade(cap, 0.4f)), 6);
  p.OutlinedRect(4, 2 + lift, W - 4, H * 0.8f + lift, VGrad(Shade(cap, 1.25f), Shade(cap, 0.8f)), kInk, 3, 10);
  p.Ellipse(W / 2, H * 0.4f + lift, W * 0.12f, H * 0.16f, Ball(Hex("f0f0e0")));
}
// The table holds plain function pointers of type Art, which cannot carry extra arguments, so each
// colour and state needs a named wrapper. The two keys of one colour share the same hex value here
// and must be changed together.
void KeyUp3(Image& img, float W, float H) { RegisterKey(img, W, H, Hex("8a2a22"), false); }
void KeyDown1(Image& img, float W, float H) { RegisterKey(img, W, H, Hex("8a2a22"), true); }
void KeyUp5(Image& img, float W, float H) { RegisterKey(img, W, H, Hex("2a4a7a"), false); }
void KeyDown8(Image& img, float W, float H) { RegisterKey(img, W, H, Hex("2a4a7a"), true); }
// Three poses side by side: up, level, down; the lever turns about the
// point its cover hides (12, 163 in each frame).
void RegisterHandleSheet(Image& img, float W, float H) {
  Painter p(img);
  // The outer poses mirror each other about the pivot height only when H is 326, since 163 - 28
  // and (326 - 28) - 163 are both 135. The pivot's 163 does not follow H.
  const float fw = W / 3, knobY[3] = {28, 163, H - 28};
  for (int f = 0; f < 3; ++f) {
    const Pt pivot{fw * f + 12, 163}, knob{fw * f + fw - 26, knobY[f]};
    // The lever is drawn twice, a 12 pixel ink line and then an 8 pixel iron one on top, which
    // leaves an outline of 2 pixels on each side. The knob comes last to cover the lever's end.
    p.Line(pivot, knob, 12, kInk);
    p.Line(pivot, knob, 8, Shade(kIron, 1.2f));
    p.OutlinedEllipse(knob.x, knob.y, 22, 22, Ball(Hex("b02020")), kInk, 3);
  }
}
void RegisterGear(Image& img, float W, float H) {
  Painter p(img);
  std::vector<Pt> teeth;
  for (int i = 0; i < 40; ++i) {
    // Points go in pairs, two on the inner radius and then two on the outer one, which gives
    // flat-topped teeth: i = 0, 1 lie at 0.38 W and i = 2, 3 at 0.47 W. Forty points at four per
    // tooth make ten teeth.
    const float a = i * kPi * 2 / 40, r = (i / 2) % 2 ? W * 0.47f : W * 0.38f;
    teeth.push_back({W / 2 + std::cos(a) * r, H / 2 + std::sin(a) * r});
  }
  p.OutlinedPolygon(teeth, Ball(Hex("b08a40")), kInk, 2);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.12f, H * 0.12f, Flat(Hex("2a1a0a")), kInk, 2);
}
void RegisterRuby(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedPolygon({{W * 0.5f, 4}, {W - 4, H * 0.38f}, {W * 0.5f, H - 4}, {4, H * 0.38f}}, Ball(Hex("d0102a")), kInk, 3);
  p.Polygon({{W * 0.5f, 10}, {W * 0.7f, H * 0.36f}, {W * 0.3f, H * 0.36f}}, Flat(Rgba{255, 200, 210, 140}));
}

// --- The clock: a face whose four quarters are the pieces.
void Face(Painter& p, float cx, float cy, float r) {
  p.OutlinedEllipse(cx, cy, r, r, VGrad(Hex("f4ecd4"), Hex("d8c8a0")), kInk, 4);
  p.Ring(cx, cy, r * 0.86f, r * 0.86f, 3, Flat(Hex("8a6a3a")));
  for (int h = 0; h < 12; ++h) {
    // Angles count clockwise from twelve, hence sine for x and minus cosine for y. For h = 3 the
    // angle is a quarter turn and the mark lands on the right.
    const float a = h * kPi / 6;
    // Marks at 12, 3, 6 and 9 are twice as long: they run from 0.92 r in to 0.76 r, the others
    // only to 0.84 r.
    const float l = h % 3 ? 0.08f : 0.16f;
    p.Line({cx + std::sin(a) * r * 0.92f, cy - std::cos(a) * r * 0.92f},
           {cx + std::sin(a) * r * (0.92f - l), cy - std::cos(a) * r * (0.92f - l)}, h % 3 ? 5 : 10, kInk);
  }
  // A coloured sector per quarter, so a turned piece shows at a glance.
  const Rgba quarters[4] = {Hex("c04030"), Hex("3a70b0"), Hex("40a050"), Hex("d0a020")};
  for (int q = 0; q < 4; ++q) {
    // The added eighth of a turn puts each disc on a diagonal, in the middle of its quarter and
    // clear of the cuts between pieces. From q = 0 they go top right, bottom right, bottom left,
    // top left.
    const float a = q * kPi / 2 + kPi / 4;
    p.Ellipse(cx + std::sin(a) * r * 0.55f, cy - std::cos(a) * r * 0.55f, r * 0.13f, r * 0.13f, Ball(quarters[q]));
  }
  p.Line({cx, cy}, {cx, cy - r * 0.7f}, 12, kInk);                        // minute hand at twelve
  p.Line({cx, cy}, {cx + r * 0.45f, cy + r * 0.05f}, 16, Hex("3a2a1a"));  // hour hand near three
  // The arrowhead's base at 0.66 r lies below the minute hand's end at 0.7 r, so the two overlap
  // and no gap shows.
  p.Polygon({{cx - 16, cy - r * 0.66f}, {cx, cy - r * 0.8f}, {cx + 16, cy - r * 0.66f}}, Flat(kInk));
}
// Piece k holds the face quarter that lies in its solved cell, turned
// back by its solved rotation, so the solved clock shows the whole face.
void ClockPiece(Image& img, int k) {
  // Indexed by piece: its solved cell (0 top left, 1 top right, 2 bottom left, 3 bottom right) and
  // its solved rotation in quarter turns. Piece 0 therefore belongs at the bottom left after three
  // quarter turns. The values must match the solution the puzzle uses.
  static const int kCell[4] = {2, 1, 3, 0}, kRot[4] = {3, 2, 3, 1};
  // Indexed by rotation, then cell: the texture point that lands on the centre of the two by two
  // grid when a 220 pixel piece sits in that cell with that rotation. It is a corner of the piece,
  // since all four cells meet at the centre.
  static const float kAnchor[4][4][2] = {{{220, 220}, {0, 220}, {220, 0}, {0, 0}},
                                         {{220, 0}, {220, 220}, {0, 0}, {0, 220}},
                                         {{0, 0}, {220, 0}, {0, 220}, {220, 220}},
                                         {{0, 220}, {0, 0}, {220, 220}, {220, 0}}};
  Image face(440, 440);
  Painter p(face);
  Face(p, 220, 220, 214);
  const float ax = kAnchor[kRot[k]][kCell[k]][0], ay = kAnchor[kRot[k]][kCell[k]][1];
  // Rotations are quarter turns, so c and s come out as 0, 1 or -1 apart from float rounding.
  const float c = std::cos(kRot[k] * kPi / 2), s = std::sin(kRot[k] * kPi / 2);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // Screen point of this texture point, relative to the grid's centre.
      const float qx = x + 0.5f - ax, qy = y + 0.5f - ay;
      // Rotates the offset from the anchor and adds the face's centre. For piece 0 the anchor is
      // (220, 220), c is 0 and s is -1, so texture pixel (0, 0) has the offset (-219.5, -219.5)
      // and reads (0.5, 439.5), that is face pixel (0, 439), the bottom left corner. Sampling at
      // pixel centres keeps small rounding errors in c and s from tipping floor into the
      // neighbouring pixel.
      const int fx = int(std::floor(220 + qx * c - qy * s)), fy = int(std::floor(220 + qx * s + qy * c));
      // A sample outside the face becomes transparent here, and the next test turns it into the
      // case colour, so the piece itself stays opaque.
      Rgba colour = fx >= 0 && fy >= 0 && fx < 440 && fy < 440 ? face.at(fx, fy) : Rgba{0, 0, 0, 0};
      if (colour.a == 0) colour = Rgba{60, 44, 30, 255};  // the case behind the round face
      // The two pixel dark border is set after sampling and in texture space, so it surrounds the
      // piece whatever its rotation.
      if (x < 2 || y < 2 || x >= img.width - 2 || y >= img.height - 2) colour = Rgba{30, 20, 12, 255};
      img.at(x, y) = colour;
    }
}
void ClockPiece1(Image& img, float, float) { ClockPiece(img, 0); }
void ClockPiece2(Image& img, float, float) { ClockPiece(img, 1); }
void ClockPiece3(Image& img, float, float) { ClockPiece(img, 2); }
void ClockPiece4(Image& img, float, float) { ClockPiece(img, 3); }
void ClockBg(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(Hex("4a3020"), Hex("24140a")), kInk, 4, 20);
  // 440 by 660 pixels, two columns and three rows of 220 pixel cells. It is the same layout as in
  // ClockCover, shifted by (365, 27): 22 + 365 = 387 and 19 + 27 = 46.
  p.Rect(22, 19, 462, 679, Flat(Hex("1a100a")), 8);  // the wells of the pieces
}
void ClockRim(Image& img, float W, float H) {
  // The part that never moves: the rim of the face and the top cell's frame.
  Painter p(img);
  // The rings use this picture's own pixels, which are ClockCover's shifted by (378, 35). The
  // first centre, (229, 451), becomes (607, 486), the middle of the grid, and the second, (339,
  // 121), becomes (717, 156), the middle of the top cell. If the grid moves, these have to move
  // with it.
  p.Ring(229, 451, 232, 232, 16, Cylinder(kBrass));
  p.Ring(339, 121, 112, 112, 6, Flat(Rgba{200, 150, 60, 120}));
  (void)W, (void)H;
}
void ClockCover(Image& img, float W, float H) {
  // The clock case's brass frame round the grid and the top cell; the
  // gears show through between.
  Painter p(img);
  const Rgba edge = Shade(kBrass, 0.9f);
  p.Ring(607, 486, 226, 226, 8, Flat(edge));
  // The lines trace the outline of an L-shaped area: the grid from (387, 266) to (827, 706) and
  // the extra cell above its right column, from (607, 46). The border shared by that cell and the
  // grid, at y = 266 from 607 to 827, gets no line, so the two read as one space.
  p.Line({387, 266}, {387, 706}, 6, edge);
  p.Line({827, 46}, {827, 706}, 6, edge);
  p.Line({387, 706}, {827, 706}, 6, edge);
  p.Line({607, 46}, {827, 46}, 6, edge);
  p.Line({607, 46}, {607, 266}, 6, edge);
  p.Line({387, 266}, {607, 266}, 6, edge);
  for (const Pt c : {Pt{387, 266}, Pt{827, 46}, Pt{827, 706}, Pt{387, 706}, Pt{607, 46}})
    p.OutlinedEllipse(c.x, c.y, 9, 9, Ball(kBrass), kInk, 2);
  (void)W, (void)H;
}
// Makes a gear with pointed teeth, unlike RegisterGear, by alternating one outer and one inner
// point. With 14 teeth there are 28 points, each pi / 14 further on, which closes the circle. The
// teeth take their radius from W alone, so the picture should be square.
void ClockGear(Image& img, float W, float H, Rgba metal, int teeth) {
  Painter p(img);
  std::vector<Pt> pts;
  for (int i = 0; i < teeth * 2; ++i) {
    const float a = i * kPi / teeth, r = i % 2 ? W * 0.48f : W * 0.4f;
    pts.push_back({W / 2 + std::cos(a) * r, H / 2 + std::sin(a) * r});
  }
  p.OutlinedPolygon(pts, Ball(metal), kInk, 2);
  for (int i = 0; i < 3; ++i) {
    const float a = i * kPi * 2 / 3;
    p.Line({W / 2, H / 2}, {W / 2 + std::cos(a) * W * 0.32f, H / 2 + std::sin(a) * H * 0.32f}, W * 0.06f, Shade(metal, 0.6f));
  }
  p.OutlinedEllipse(W / 2, H / 2, W * 0.08f, H * 0.08f, Ball(Hex("d0d0d0")), kInk, 2);
}
void ClockGear1(Image& img, float W, float H) { ClockGear(img, W, H, Hex("a07a3a"), 14); }
void ClockGear2(Image& img, float W, float H) { ClockGear(img, W, H, kIron, 12); }
void ClockGear3(Image& img, float W, float H) { ClockGear(img, W, H, Hex("8a6a4a"), 10); }
void ClockGear4(Image& img, float W, float H) { ClockGear(img, W, H, Hex("b08a50"), 16); }
void TurnButton(Image& img, float W, float H, bool clockwise) {
  Painter p(img);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Ball(Hex("7a2a1a")), kInk, 3);
  // With y pointing down, a growing angle runs clockwise on screen. Both arcs sweep 1.1 pi, about
  // 198 degrees, and are mirror images: the start angles -0.8 pi and -0.2 pi lie opposite each
  // other across the vertical axis, and so do the end angles.
  const float r = W * 0.26f, a0 = clockwise ? -kPi * 0.8f : -kPi * 0.2f, a1 = clockwise ? kPi * 0.3f : -kPi * 1.3f;
  for (int i = 0; i < 16; ++i) {
    // The arc is made of 16 straight strokes, each starting where the last one ended.
    const float t0 = a0 + (a1 - a0) * i / 16, t1 = a0 + (a1 - a0) * (i + 1) / 16;
    p.Line({W / 2 + std::cos(t0) * r, H / 2 + std::sin(t0) * r}, {W / 2 + std::cos(t1) * r, H / 2 + std::sin(t1) * r}, 7,
           Hex("f0e0b0"));
  }
  const Pt tip{W / 2 + std::cos(a1) * r, H / 2 + std::sin(a1) * r};
  // (tx, ty) is the unit tangent at the arc's end, with its sign flipped by d so that it points
  // along the sweep. The arrowhead reaches 14 pixels ahead along it and 11 to either side, across
  // the stroke.
  const float d = clockwise ? 1 : -1, tx = -std::sin(a1) * d, ty = std::cos(a1) * d;
  p.Polygon({{tip.x + tx * 14, tip.y + ty * 14}, {tip.x - ty * 11, tip.y + tx * 11}, {tip.x + ty * 11, tip.y - tx * 11}},
            Flat(Hex("f0e0b0")));
}
void TurnButtonCw(Image& img, float W, float H) { TurnButton(img, W, H, true); }
void TurnButtonCcw(Image& img, float W, float H) { TurnButton(img, W, H, false); }
void ClockKnob(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Ball(kBrass), kInk, 3);
  p.Line({W / 2, H * 0.2f}, {W / 2, H * 0.8f}, 6, kInk);
}


void WorkshopDoor(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(4, 10, W - 4, H - 2, VGrad(Hex("6a4424"), Hex("3a2210")), kInk, 3, 6);
  p.OutlinedRect(12, 18, W - 12, H * 0.5f, Flat(Rgba{255, 200, 110, 200}), kInk, 2, 4);
  p.Ellipse(W - 16, H * 0.62f, 4, 4, Ball(kBrass));
}


// --- The slot machine: the machine open and closed, its case door, three
// drums of eighteen frames (six symbols, three frames apart), the sevens
// that turn with them, buttons, handle poses, cheese, coin and stickers.
void MachineBody(Painter& p, float W, float H, bool open) {
  // The open and closed pictures differ only inside the panel from (440, 90) to (820, 410).
  // Everything else is painted by shared code, so switching between them moves nothing.
  p.Rect(0, 0, W, H, VGrad(Hex("2a1e2a"), Hex("120c12")));
  p.Rect(0, H * 0.78f, W, H, VGrad(Hex("4a3424"), Hex("22160e")));
  p.OutlinedRect(400, 40, 860, 700, VGrad(Hex("a02a2a"), Hex("501414")), kInk, 5, 30);
  p.OutlinedRect(420, 420, 840, 600, VGrad(Shade(kBrass, 1.1f), Shade(kBrass, 0.6f)), kInk, 3, 12);
  if (open) {
    p.Rect(440, 90, 820, 410, Flat(Hex("1a1010")), 10);  // the inside, drums and buttons
    for (float x : {500.0f, 620.0f, 760.0f}) p.Line({x, 150}, {x, 100}, 4, kIron);
  } else {
    p.Rect(440, 90, 820, 410, VGrad(Hex("c03030"), Hex("701818")), 10);
  }
}
void MachineOpen(Image& img, float W, float H) {
  Painter p(img);
  MachineBody(p, W, H, true);
}
void MachineClosed(Image& img, float W, float H) {
  Painter p(img);
  MachineBody(p, W, H, false);
}
void CaseDoorOpen(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(Hex("d04040"), Hex("802020")), kInk, 3, 10);
  p.Rect(20, 20, W - 20, H - 20, Flat(Rgba{200, 230, 255, 70}), 6);
}
// The case door: red lacquer with three glass windows over the drums.
void CaseDoorClosed(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(Hex("d04040"), Hex("802020")), kInk, 4, 16);
  // The door's top left corner in the scene. The windows below are in scene pixels, so the first
  // one covers x from 27 to 87 and y from 145 to 225 in this picture.
  const float ox = 433, oy = 85;
  const float windows[3][4] = {{460, 230, 520, 310}, {590, 240, 650, 320}, {730, 250, 790, 330}};
  // The brass frames are filled rectangles 6 pixels larger than the windows. They have to come
  // before the cut below, or they would fill the holes again.
  for (const auto& w : windows) p.OutlinedRect(w[0] - ox - 6, w[1] - oy - 6, w[2] - ox + 6, w[3] - oy + 6, Flat(Shade(kBrass, 0.9f)), kInk, 2, 6);
  // Clears the windows by assigning transparent pixels directly. The upper limits are exclusive,
  // so a window from 460 to 520 clears exactly 60 columns.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      for (const auto& w : windows)
        if (x + ox >= w[0] && x + ox < w[2] && y + oy >= w[1] && y + oy < w[3]) img.at(x, y) = Rgba{0, 0, 0, 0};
  // A faint tint is laid over the cleared holes for the glass. Drawn before the cut it would be
  // wiped out with the lacquer.
  for (const auto& w : windows) p.Rect(w[0] - ox, w[1] - oy, w[2] - ox, w[3] - oy, Flat(Rgba{220, 240, 255, 40}));
}
// Drum n's window centre in its frame (drum and seven frames alike).
const float kDrumCentre[3][2] = {{31, 107}, {39, 113}, {44, 121}};
// Draws symbol k, 0 to 5, around the given centre. The shapes reach at most about 17 pixels from
// it, well under half of the 60 pixels between neighbours on the drum, so they do not touch.
void Symbol(Painter& p, int k, float cx, float cy) {
  switch (k) {
    case 0: p.OutlinedEllipse(cx - 8, cy + 6, 9, 9, Ball(Hex("d02020")), kInk, 2); p.OutlinedEllipse(cx + 8, cy + 6, 9, 9, Ball(Hex("d02020")), kInk, 2); p.Line({cx - 8, cy - 2}, {cx + 4, cy - 16}, 3, Hex("2a6a1a")); break;
    case 1: p.OutlinedPolygon({{cx - 14, cy + 12}, {cx - 10, cy - 8}, {cx, cy - 16}, {cx + 10, cy - 8}, {cx + 14, cy + 12}}, Ball(Hex("e0c030")), kInk, 2); break;
    case 2: p.OutlinedEllipse(cx, cy, 16, 11, Ball(Hex("f0e040")), kInk, 2); break;
    case 3: p.OutlinedRect(cx - 18, cy - 8, cx + 18, cy + 8, Flat(Hex("2a2a2a")), kInk, 2, 2); break;
    case 4: {
      std::vector<Pt> star;
      for (int i = 0; i < 10; ++i) {
        // Ten points alternate between radius 17 and 7, and the quarter turn taken off puts the
        // first, outer one at the top.
        const float a = i * kPi / 5 - kPi / 2, r = i % 2 ? 7 : 17;
        star.push_back({cx + std::cos(a) * r, cy + std::sin(a) * r});
      }
      p.OutlinedPolygon(star, Ball(Hex("3a80e0")), kInk, 2);
      break;
    }
    default: p.OutlinedEllipse(cx, cy, 13, 15, Ball(Hex("7a2a8a")), kInk, 2); break;
  }
}
// Position of a drum point whose angle is a turn of the drum: y relative to
// the window centre, or false when it is off the drum's front.
bool DrumY(int slot20, float* y) {
  // The second modulo brings negative input into 0 to 17 too, since the remainder in C++ keeps the
  // sign: -2 gives -2, then 16.
  int v = ((slot20 % 18) + 18) % 18;  // 18 steps of 20 px round the drum
  // Maps the far half of the turn to steps above the centre, giving a range of -9 to 8. Slot 16
  // becomes -2, so y is -40.
  if (v >= 9) v -= 18;
  *y = v * 20.0f;
  // Only four steps either way, 80 pixels, count as the front. y is written even when the result
  // is false, so callers must test the result before using it.
  return v >= -4 && v <= 4;
}
// Fills a sheet of 18 frames in six columns and three rows, 540 by 660 pixels in all. The cell
// size is fixed here and not taken from the image. Each frame turns the drum on by one step of 20
// pixels, and after 18 steps the cycle closes.
void DrumSheet(Image& img, int n, bool sevens) {
  Painter p(img);
  const int fw = 90, fh = 220;
  for (int f = 0; f < 18; ++f) {
    const float ox = float((f % 6) * fw), oy = float((f / 6) * fh);
    // The centre differs per drum, so pictures for drums 1 to 3 are not interchangeable even
    // though their frames have the same size.
    const float cx = ox + kDrumCentre[n][0], cy = oy + kDrumCentre[n][1];
    if (!sevens) {
      p.Rect(ox + 2, oy, ox + fw - 2, oy + fh, HGrad(Hex("c8c0b0"), Hex("f8f4ec")), 8);
      for (int k = 0; k < 6; ++k) {
        float y;
        // Symbols are three steps apart, so frame 0 shows symbol 0 in the centre, symbol 1 at 60
        // below it and symbol 5 (slot 15, step -3) at 60 above. In frame 3 symbol 5 reaches slot
        // 18, which wraps to 0, and takes the centre.
        if (DrumY(3 * k + f, &y)) Symbol(p, k, cx, cy + y);
      }
    } else {
      float y;
      // The card is visible in frames 0 to 4 and 14 to 17. In the others it is round the back of
      // the drum and this function draws nothing there.
      if (!DrumY(f, &y)) continue;
      // The card has the same position as symbol 0 in the same frame, as 3 * 0 + f equals f, and
      // at 40 by 44 pixels it is large enough to cover that symbol. No drum background is painted,
      // so the sheet can lie over a drum.
      p.OutlinedRect(cx - 20, cy + y - 22, cx + 20, cy + y + 22, Flat(Hex("fff8e0")), kInk, 2, 4);
      p.Line({cx - 10, cy + y - 13}, {cx + 10, cy + y - 13}, 6, Hex("d01818"));
      p.Line({cx + 10, cy + y - 13}, {cx - 4, cy + y + 15}, 6, Hex("d01818"));
    }
  }
}
void Drum1(Image& img, float, float) { DrumSheet(img, 0, false); }
void Drum2(Image& img, float, float) { DrumSheet(img, 1, false); }
void Drum3(Image& img, float, float) { DrumSheet(img, 2, false); }
void Seven1(Image& img, float, float) { DrumSheet(img, 0, true); }
void Seven2(Image& img, float, float) { DrumSheet(img, 1, true); }
void Seven3(Image& img, float, float) { DrumSheet(img, 2, true); }
void DrumButton(Image& img, float W, float H, bool up, bool lit) {
  Painter p(img);
  p.OutlinedRect(3, 3, W - 3, H - 3, VGrad(lit ? Hex("ffe080") : Shade(kBrass, 1.1f), Shade(kBrass, 0.6f)), kInk, 2, 8);
  // t is the arrow's tip and b its base. Swapping the two heights turns the same triangle upside
  // down.
  const float t = up ? H * 0.28f : H * 0.72f, b = up ? H * 0.72f : H * 0.28f;
  p.Polygon({{W / 2, t}, {W * 0.72f, b}, {W * 0.28f, b}}, Flat(lit ? Hex("ffffff") : kInk));
}
void DrumUp(Image& img, float W, float H) { DrumButton(img, W, H, true, false); }
void DrumUpLit(Image& img, float W, float H) { DrumButton(img, W, H, true, true); }
void DrumDown(Image& img, float W, float H) { DrumButton(img, W, H, false, false); }
void DrumDownLit(Image& img, float W, float H) { DrumButton(img, W, H, false, true); }
void CaseButton(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.46f, H * 0.44f, Ball(Hex("30a040")), kInk, 3);
}
// Opaque: the button is clicked through its glow, tested at alpha 200; it
// is drawn additively, so it lights the button.
void CaseButtonGlow(Image& img, float W, float H) {
  Painter p(img);
  // The centre and radii repeat those of CaseButton, so the glow and its click area match the
  // button. As the alpha has to stay at 255, the strength of the glow is set by how dark the
  // colour is.
  p.Ellipse(W / 2, H / 2, W * 0.46f, H * 0.44f, Flat(Rgba{60, 120, 70, 255}));
}
void SlotHandleSheet(Image& img, float W, float H) {
  Painter p(img);
  // The pivot is at y = 200 while the middle knob is at 150, so the rest pose slants slightly
  // upwards, unlike the register's level one.
  const float fw = W / 3, knobY[3] = {30, 150, H - 30};
  for (int f = 0; f < 3; ++f) {
    const Pt pivot{fw * f + 20, 200}, knob{fw * f + fw - 30, knobY[f]};
    p.Line(pivot, knob, 14, kInk);
    p.Line(pivot, knob, 9, Hex("d0d0d8"));
    p.OutlinedEllipse(knob.x, knob.y, 24, 24, Ball(Hex("202020")), kInk, 3);
    // Drawn after the lever, the brass cap hides the lever's end. The register's handle has no
    // such cap and relies on a separate cover picture.
    p.OutlinedEllipse(pivot.x, pivot.y, 18, 18, Ball(kBrass), kInk, 2);
  }
}
void Cheese(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedPolygon({{4, H - 6}, {W - 4, H - 6}, {W - 4, H * 0.35f}, {W * 0.2f, 6}}, VGrad(Hex("ffe060"), Hex("e0a020")), kInk, 2);
  for (const Pt h : {Pt{W * 0.4f, H * 0.6f}, Pt{W * 0.7f, H * 0.7f}, Pt{W * 0.6f, H * 0.4f}}) p.Ellipse(h.x, h.y, 5, 4, Flat(Hex("c08010")));
}
void CheeseFlap(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(3, 3, W - 3, H - 3, VGrad(Shade(kBrass, 1.2f), Shade(kBrass, 0.7f)), kInk, 3, 8);
  p.Rect(W * 0.3f, H * 0.55f, W * 0.7f, H * 0.8f, Flat(Hex("1a1008")), 4);
}
void Coin(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Ball(Hex("e0c050")), kInk, 2);
}
void CoinSlot(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(3, 3, W - 3, H - 3, VGrad(Shade(kBrass, 1.1f), Shade(kBrass, 0.6f)), kInk, 2, 6);
  p.Rect(W / 2 - 3, 14, W / 2 + 3, H - 14, Flat(kInk));
}
void Sticker(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(4, 4, W - 4, H - 4, Flat(Hex("fff8e0")), kInk, 2, 5);
  p.Line({W * 0.25f, H * 0.28f}, {W * 0.75f, H * 0.28f}, 7, Hex("d01818"));
  p.Line({W * 0.75f, H * 0.28f}, {W * 0.42f, H * 0.8f}, 7, Hex("d01818"));
}


// --- The butcher's lock: a sign picture cut into nine tiles (the middle
// and the bottom-right ones set with gemstones), the frame round the board,
// the arrows and the handle lying beside it.
void LockPicture(Painter& p, float S) {
  // Paints the whole sign into a square of side S starting at (0, 0), so that LockPiece can cut it
  // up at 360 and LockSign can show it at 96. Positions scale with S, but outlines, eyes and
  // nostrils have fixed pixel sizes and so look heavier on the small sign.
  p.Rect(0, 0, S, S, VGrad(Hex("e8d8b0"), Hex("b89868")));
  p.OutlinedEllipse(S * 0.5f, S * 0.42f, S * 0.3f, S * 0.24f, Ball(Hex("f0a0a0")), kInk, 4);  // the pig's head
  p.OutlinedEllipse(S * 0.5f, S * 0.5f, S * 0.1f, S * 0.07f, Ball(Hex("e07a7a")), kInk, 3);
  p.Ellipse(S * 0.46f, S * 0.5f, 5, 7, Flat(kInk));
  p.Ellipse(S * 0.54f, S * 0.5f, 5, 7, Flat(kInk));
  p.Ellipse(S * 0.4f, S * 0.36f, 7, 7, Flat(kInk));
  p.Ellipse(S * 0.6f, S * 0.36f, 7, 7, Flat(kInk));
  p.OutlinedPolygon({{S * 0.22f, S * 0.25f}, {S * 0.3f, S * 0.08f}, {S * 0.36f, S * 0.24f}}, Flat(Hex("f0a0a0")), kInk, 3);
  p.OutlinedPolygon({{S * 0.78f, S * 0.25f}, {S * 0.7f, S * 0.08f}, {S * 0.64f, S * 0.24f}}, Flat(Hex("f0a0a0")), kInk, 3);
  p.OutlinedRect(S * 0.12f, S * 0.74f, S * 0.62f, S * 0.86f, HGrad(Hex("c0c0c8"), Hex("808088")), kInk, 3, 4);  // cleaver
  p.OutlinedRect(S * 0.62f, S * 0.77f, S * 0.9f, S * 0.83f, Flat(Hex("6a3a1a")), kInk, 2, 3);
}
// Cuts tile id, 1 to 9, out of a freshly drawn sign. Redrawing it for each tile costs little and
// guarantees that the nine pieces fit together.
void LockPiece(Image& img, int id) {
  Image whole(360, 360);
  Painter wp(whole);
  LockPicture(wp, 360);
  // Tiles are numbered row by row from the top left: id 6 gives column 5 % 3 = 2 and row 5 / 3 =
  // 1, the right end of the middle row.
  const int i = (id - 1) % 3, j = (id - 1) / 3;
  // Integer scaling from the tile's size to the 120 pixel source cell. As x is below the width, x
  // * 120 / width is at most 119, so the last tile reads up to pixel 359 and stays inside the
  // sign.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.at(x, y) = whole.at(i * 120 + x * 120 / img.width, j * 120 + y * 120 / img.height);
  Painter p(img);
  p.Ring(img.width / 2.0f, img.height / 2.0f, img.width / 2.0f - 2, img.height / 2.0f - 2, 0.1f, Flat(kInk));
  // Only the top and left edges get a light line. Where tiles lie side by side, each joint then
  // shows one line and not two.
  p.Line({0, 1}, {float(img.width), 1}, 2, Shade(kInk, 2));
  p.Line({1, 0}, {1, float(img.height)}, 2, Shade(kInk, 2));
  // The gem's corners are fixed pixels around (60, 60), so it is centred on a tile of 120 by 120.
  // It is painted after the cut and does not appear in LockPicture or on the sign made from it.
  if (id == 5 || id == 9)
    p.OutlinedPolygon({{60, 30}, {90, 60}, {60, 90}, {30, 60}}, Ball(id == 5 ? Hex("20a060") : Hex("3050d0")), kInk, 3);
}
void LockPiece1(Image& img, float, float) { LockPiece(img, 1); }
void LockPiece2(Image& img, float, float) { LockPiece(img, 2); }
void LockPiece3(Image& img, float, float) { LockPiece(img, 3); }
void LockPiece4(Image& img, float, float) { LockPiece(img, 4); }
void LockPiece5(Image& img, float, float) { LockPiece(img, 5); }
void LockPiece6(Image& img, float, float) { LockPiece(img, 6); }
void LockPiece7(Image& img, float, float) { LockPiece(img, 7); }
void LockPiece8(Image& img, float, float) { LockPiece(img, 8); }
void LockPiece9(Image& img, float, float) { LockPiece(img, 9); }
void LockBg(Image& img, float W, float H) {
  Painter p(img);
  p.Rect(0, 0, W, H, VGrad(Hex("5a2a1a"), Hex("2a120a")));
  for (float y = 0; y < H; y += 56) p.Line({0, y}, {W, y}, 3, Hex("3a1a0e"));
  p.OutlinedRect(260, 200, 440, 600, Flat(Rgba{0, 0, 0, 70}), Hex("4a2214"), 3, 10);  // where the handle lies
}
// The frame: iron all round, with the board's window cut out.
void LockFrame(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Shade(kIron, 1.2f), Shade(kIron, 0.6f)), kInk, 4, 20);
  // The frame's centre lies at (520, 384) in the scene, but the board's window is centred on (630,
  // 355), so the opening sits right of the middle and a little high.
  const float ox = 520 - W / 2, oy = 384 - H / 2;
  // The window is 360 pixels each way, three tiles of 120, with exclusive upper limits: columns
  // 450 to 809 are cleared.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (x + ox >= 450 && x + ox < 810 && y + oy >= 175 && y + oy < 535) img.at(x, y) = Rgba{0, 0, 0, 0};
  // The corner studs overlap the opening, so they are painted after the cut. Otherwise a quarter
  // of each would be missing.
  for (const Pt c : {Pt{450 - ox, 175 - oy}, Pt{810 - ox, 175 - oy}, Pt{450 - ox, 535 - oy}, Pt{810 - ox, 535 - oy}})
    p.OutlinedEllipse(c.x, c.y, 12, 12, Ball(kBrass), kInk, 2);
}
void LockBoardBack(Image& img, float W, float H) {
  Painter p(img);
  p.Rect(0, 0, W, H, Flat(Hex("1a0e08")));
}
void LockBorders(Image& img, float W, float H) {
  Painter p(img);
  p.Ring(W / 2, H / 2, W / 2 - 3, H / 2 - 3, 0.1f, Flat(kInk));
  // The same two distances serve the vertical and the horizontal lines, which fits a square board:
  // at 360 they are 120 and 240, the joints between the tiles.
  for (float k : {W / 3, 2 * W / 3}) {
    p.Line({k, 0}, {k, H}, 3, Rgba{30, 16, 8, 200});
    p.Line({0, k}, {W, k}, 3, Rgba{30, 16, 8, 200});
  }
}
// The direction a is 0 for up, 1 for down, 2 for left, and anything else points right. On and off
// differ only in the fill, so lighting an arrow does not shift it.
void LockArrow(Image& img, float W, float H, int a, bool on) {
  Painter p(img);
  const Rgba fill = on ? Hex("ffd060") : Shade(kBrass, 0.9f);
  std::vector<Pt> pts;
  switch (a) {
    case 0: pts = {{W / 2, 4}, {W - 4, H - 4}, {4, H - 4}}; break;
    case 1: pts = {{4, 4}, {W - 4, 4}, {W / 2, H - 4}}; break;
    case 2: pts = {{4, H / 2}, {W - 4, 4}, {W - 4, H - 4}}; break;
    default: pts = {{4, 4}, {W - 4, H / 2}, {4, H - 4}}; break;
  }
  p.OutlinedPolygon(pts, Ball(fill), kInk, 3);
}
void ArrowOff0(Image& img, float W, float H) { LockArrow(img, W, H, 0, false); }
void ArrowOff1(Image& img, float W, float H) { LockArrow(img, W, H, 1, false); }
void ArrowOff2(Image& img, float W, float H) { LockArrow(img, W, H, 2, false); }
void ArrowOff3(Image& img, float W, float H) { LockArrow(img, W, H, 3, false); }
void ArrowOn0(Image& img, float W, float H) { LockArrow(img, W, H, 0, true); }
void ArrowOn1(Image& img, float W, float H) { LockArrow(img, W, H, 1, true); }
void ArrowOn2(Image& img, float W, float H) { LockArrow(img, W, H, 2, true); }
void ArrowOn3(Image& img, float W, float H) { LockArrow(img, W, H, 3, true); }
void ClownHandle(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(W * 0.4f, 20, W * 0.6f, H - 60, HGrad(Hex("d0d0d8"), Hex("80808a")), kInk, 3, 6);
  // The grip spans H - 90 to H - 10 and so covers the shaft's end at H - 60, just as the brass cap
  // below hides its upper end.
  p.OutlinedEllipse(W / 2, H - 50, W * 0.4f, 40, Ball(Hex("c03030")), kInk, 3);
  p.OutlinedEllipse(W / 2, 22, W * 0.22f, 18, Ball(kBrass), kInk, 2);
}
// The butcher's sign on the meat-safe hatch: the sliding lock's picture in
// an iron frame, its nine tiles showing, hung from two rings.
void LockSign(Image& img, float W, float H) {
  Painter p(img);
  p.OutlinedRect(4, 6, W - 4, H - 4, VGrad(Shade(kIron, 1.2f), Shade(kIron, 0.6f)), kInk, 3, 6);
  // LockPicture starts at (0, 0) and takes no offset, so the sign is painted on its own canvas and
  // then copied into the middle of the frame.
  Image pic(96, 96);
  Painter pp(pic);
  LockPicture(pp, 96);
  for (int i = 1; i < 3; ++i) {
    // The joints fall at 32 and 64, thirds of 96, so the small picture shows the same nine tiles
    // as the lock.
    pp.Line({i * 32.0f, 0}, {i * 32.0f, 96}, 1.5f, Shade(kInk, 2));
    pp.Line({0, i * 32.0f}, {96, i * 32.0f}, 1.5f, Shade(kInk, 2));
  }
  // The picture must be at least 96 pixels each way: at exactly 96 the copy fills 0 to 95, and a
  // smaller one would give indexes outside the image.
  for (int y = 0; y < 96; ++y)
    for (int x = 0; x < 96; ++x) img.at(int(W / 2) - 48 + x, int(H / 2) - 48 + y) = pic.at(x, y);
  for (float x : {W * 0.22f, W * 0.78f}) p.Ring(x, 6, 5, 5, 2.5f, Flat(kIron));
}

// Maps the names used for the pictures to their functions. A new drawing needs the Art signature
// and an entry here to be reachable. Names must be unique, because a map built from a list keeps
// the first of two equal keys and drops the other silently.
const std::map<std::string, Art> kMachineArt = {
    {"lock_piece1", LockPiece1}, {"lock_piece2", LockPiece2}, {"lock_piece3", LockPiece3},
    {"lock_piece4", LockPiece4}, {"lock_piece5", LockPiece5}, {"lock_piece6", LockPiece6},
    {"lock_piece7", LockPiece7}, {"lock_piece8", LockPiece8}, {"lock_piece9", LockPiece9},
    {"lock_bg", LockBg},         {"lock_frame", LockFrame},   {"lock_board_back", LockBoardBack},
    {"lock_borders", LockBorders}, {"lock_arrow_off0", ArrowOff0}, {"lock_arrow_off1", ArrowOff1},
    {"lock_arrow_off2", ArrowOff2}, {"lock_arrow_off3", ArrowOff3}, {"lock_arrow_on0", ArrowOn0},
    {"lock_arrow_on1", ArrowOn1}, {"lock_arrow_on2", ArrowOn2}, {"lock_arrow_on3", ArrowOn3},
    {"lock_handle", ClownHandle}, {"lock_sign", LockSign},
    {"slot_open", MachineOpen},     {"slot_closed", MachineClosed}, {"slot_door_open", CaseDoorOpen},
    {"slot_door_closed", CaseDoorClosed}, {"slot_drum1", Drum1}, {"slot_drum2", Drum2}, {"slot_drum3", Drum3},
    {"slot_seven1", Seven1},        {"slot_seven2", Seven2},        {"slot_seven3", Seven3},
    {"slot_up", DrumUp},            {"slot_up_lit", DrumUpLit},     {"slot_down", DrumDown},
    {"slot_down_lit", DrumDownLit}, {"slot_case_button", CaseButton}, {"slot_case_glow", CaseButtonGlow},
    {"slot_handle", SlotHandleSheet}, {"slot_cheese", Cheese},      {"slot_cheese_flap", CheeseFlap},
    {"slot_coin", Coin},            {"slot_coin_slot", CoinSlot},   {"slot_sticker", Sticker},
    {"workshop_door", WorkshopDoor},
    {"register_bg", RegisterBg},       {"register_box", RegisterBox},   {"register_box_cover", RegisterBoxCover},
    {"register_handle_cover", RegisterHandleCover}, {"register_plane", RegisterPlane},
    {"register_plane_cover", RegisterPlaneCover},   {"register_glass", RegisterGlass},
    {"register_square", RegisterSquare},            {"register_bar", RegisterBar},
    {"register_key_up3", KeyUp3},      {"register_key_down1", KeyDown1}, {"register_key_up5", KeyUp5},
    {"register_key_down8", KeyDown8},  {"register_handle", RegisterHandleSheet},
    {"register_gear", RegisterGear},   {"register_ruby", RegisterRuby},
    {"clock_piece1", ClockPiece1},     {"clock_piece2", ClockPiece2},   {"clock_piece3", ClockPiece3},
    {"clock_piece4", ClockPiece4},     {"clock_bg", ClockBg},           {"clock_rim", ClockRim},
    {"clock_cover", ClockCover},       {"clock_gear1", ClockGear1},     {"clock_gear2", ClockGear2},
    {"clock_gear3", ClockGear3},       {"clock_gear4", ClockGear4},     {"clock_turn_cw", TurnButtonCw},
    {"clock_turn_ccw", TurnButtonCcw}, {"clock_knob", ClockKnob},
};

}  // namespace

// Returns false and leaves the image untouched when the name is unknown. The size is passed on
// unchecked, so the caller has to supply an image of the dimensions the chosen drawing's fixed
// coordinates expect.
bool DrawMachineArt(const std::string& what, Image& img) {
  auto it = kMachineArt.find(what);
  if (it == kMachineArt.end()) return false;
  it->second(img, float(img.width), float(img.height));
  return true;
}

}  // namespace imagegen
