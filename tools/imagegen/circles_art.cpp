// The rotating circles puzzle: a carved wall, three stone discs whose
// grooves are the maze's channels (the same slots and radii the puzzle
// moves the creature along), the creature, the checkpoint glow and rays,
// and the two iron blockers over the exit.
#include <cmath>
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {

namespace {

// Draws each puzzle picture with a plain function that takes a painter and the image size;
// DrawCirclesArt picks one by name through kCirclesArt. The discs share one polar scheme: Slot
// gives an eighth-turn angle and Polar turns it into a point. Each disc lays its Stone first, cuts
// grooves over it, then adds brass marks, since later strokes cover earlier ones. Groove radii are
// fixed pixels while disc rims follow W, so image size and radii must change together.
const float kPi = 3.14159265f;
const Rgba kGroove = Hex("1a1410");
const Rgba kGrooveEdge = Hex("3a3026");
const Rgba kBrass = Hex("c8963a");

// Angle 0 points straight up and angles grow clockwise, as y runs downward: Slot(2) is right,
// Slot(4) is down.
Pt Polar(Pt c, float r, float a) { return {c.x + r * std::sin(a), c.y - r * std::cos(a)}; }
float Slot(int k) { return float(k) * kPi / 4; }

// The narrower dark stroke goes over the wider one, leaving (34 - 26) / 2 = 4 pixels of edge on
// each side.
void Groove(Painter& p, Pt c, float a, float r0, float r1) {
  p.Line(Polar(c, r0, a), Polar(c, r1, a), 34, kGrooveEdge);
  p.Line(Polar(c, r0, a), Polar(c, r1, a), 26, kGroove);
}
void ArcGroove(Painter& p, Pt c, float r, float a0, float a1) {
  const int n = 24;
  // All edge segments are laid before any dark ones; in a single pass each new segment's edge
  // would paint over the end of the channel before it.
  for (int pass = 0; pass < 2; ++pass)
    for (int i = 0; i < n; ++i) {
      // The sweep runs directly from a0 to a1 without wrapping. Slot(4) to Slot(7) is 135 degrees
      // through the left side, in chords of about 5.6 degrees.
      const float u = a0 + (a1 - a0) * float(i) / n, v = a0 + (a1 - a0) * float(i + 1) / n;
      p.Line(Polar(c, r, u), Polar(c, r, v), pass ? 26.0f : 34.0f, pass ? kGroove : kGrooveEdge);
    }
}
void TurningMark(Painter& p, Pt c, float r, float a) {
  const Pt at = Polar(c, r, a);
  p.Ring(at.x, at.y, 20, 20, 5, Flat(kBrass));
}
// A disc, or a ring with a hole of radius rIn for the disc inside it.
void Stone(Painter& p, Pt c, float rOut, float rIn, Rgba base) {
  const Rgba edge = Hex("2a2018");
  if (rIn > 0) {
    // The stroke follows the middle of the band: radii 259 and 146 give a ring of radius 202.5 and
    // width 111.
    p.Ring(c.x, c.y, (rOut + rIn) / 2, (rOut + rIn) / 2, rOut - rIn - 2, Cylinder(base));
    p.Ring(c.x, c.y, rOut - 4, rOut - 4, 5, Flat(edge));
    p.Ring(c.x, c.y, rIn + 2, rIn + 2, 4, Flat(edge));
  } else {
    p.OutlinedEllipse(c.x, c.y, rOut - 3, rOut - 3, Ball(base), edge, 5);
  }
  for (int k = 0; k < 24; ++k) {
    // A third of a slot is 15 degrees, so 24 ticks close the circle and every third one falls on a
    // slot.
    const float a = Slot(k) / 3;
    p.Line(Polar(c, rOut - 14, a), Polar(c, rOut - 7, a), 3, Shade(base, 0.6f));
  }
}

void Bg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("3a3040"), Hex("16121a")));
  for (int row = 0; row < 12; ++row)
    for (int col = 0; col < 9; ++col) {
      // Bricks leave joints of 4 pixels both ways, and odd rows shift by half the 120 pixel pitch.
      const float x = col * 120 + (row % 2) * 60 - 30, y = row * 66;
      p.OutlinedRect(x, y, x + 116, y + 62, VGrad(Hex("4a4050"), Hex("302834")), Hex("201a24"), 2, 4);
    }
  // Centred on x = 600, like the shaft and bracket above it, so a channel turned to slot 0 points
  // at the way out.
  p.OutlinedEllipse(600, 383, 372, 372, Flat(Hex("120e14")), Hex("8a6a3a"), 6);
  // The shaft the creature escapes by, and the brackets of the blockers.
  p.Rect(580, 0, 620, 40, Flat(Hex("0a080c")));
  p.Rect(470, 0, 730, 8, Flat(Hex("5a4a38")));
  p.OutlinedRect(40, 640, 300, 730, VGrad(Hex("6a5030"), Hex("3a2a18")), kBrass, 3, 8);
  for (int i = 0; i < 3; ++i) p.OutlinedEllipse(90 + i * 80, 685, 26, 26, Ball(Hex("7a7080")), Hex("201a24"), 3);
}
void Small(Painter& p, float W, float H) {
  const Pt c{W / 2, H / 2};
  Stone(p, c, W / 2, 0, Hex("8a8a92"));
  Groove(p, c, Slot(0), 0, W / 2);
  Groove(p, c, Slot(5), 0, W / 2);
  p.OutlinedEllipse(c.x, c.y, 22, 22, Flat(kGroove), kGrooveEdge, 4);
}
void Mid(Painter& p, float W, float H) {
  const Pt c{W / 2, H / 2};
  Stone(p, c, W / 2, 146, Hex("7a8a9a"));
  Groove(p, c, Slot(5), 146, 215);
  Groove(p, c, Slot(4), 215, 259);
  Groove(p, c, Slot(3), 146, 259);
  Groove(p, c, Slot(0), 146, 259);
  Groove(p, c, Slot(6), 146, 180);
  Groove(p, c, Slot(7), 215, 259);
  // Joins the two half channels into one path: in at slot 5, along radius 215, out at slot 4.
  ArcGroove(p, c, 215, Slot(4), Slot(5));
  // Marks sit where a channel stops inside the stone, so their radius and slot must match the
  // groove's end.
  TurningMark(p, c, 180, Slot(6));
  TurningMark(p, c, 215, Slot(7));
}
void Big(Painter& p, float W, float H) {
  const Pt c{W / 2, H / 2};
  Stone(p, c, W / 2, 259, Hex("8a7a6a"));
  Groove(p, c, Slot(4), 259, 320);
  Groove(p, c, Slot(7), 259, 320);
  // The only channel here that reaches the outer rim; slots 4 and 7 both lead back to the inner
  // one through the arc.
  Groove(p, c, Slot(0), 259, W / 2);
  Groove(p, c, Slot(1), 259, 295);
  ArcGroove(p, c, 320, Slot(4), Slot(7));
  TurningMark(p, c, 295, Slot(1));
}
void Creature(Painter& p, float W, float H) {
  // Only the centre follows the image size; the horns need at least 88 by 104 pixels to fit.
  const float cx = W / 2, cy = H / 2;
  p.Polygon({{cx - 30, cy - 20}, {cx - 44, cy - 52}, {cx - 16, cy - 30}}, Flat(Hex("e0d0a0")));
  p.Polygon({{cx + 30, cy - 20}, {cx + 44, cy - 52}, {cx + 16, cy - 30}}, Flat(Hex("e0d0a0")));
  p.OutlinedEllipse(cx, cy + 4, 34, 30, Ball(Hex("7a3a9a")), Hex("1a0a20"), 3);
  for (int s : {-1, 1}) {
    p.Ellipse(cx + s * 13, cy - 4, 9, 10, Flat(Hex("f0f060")));
    p.Ellipse(cx + s * 13, cy - 2, 4, 6, Flat(Hex("100808")));
  }
  p.Line({cx - 12, cy + 18}, {cx + 12, cy + 18}, 3, Hex("f0e0e0"));
}
void Glow(Painter& p, float W, float H) { SoftGlow(p, W, H, Rgba{255, 230, 120, 255}); }
void Rays(Painter& p, float W, float H) {
  const Pt c{117, 49};
  for (int k = 0; k < 10; ++k) {
    // Ten rays fan from -1.2 to 1.23 radians around straight up. Each is 0.12 wide at a 0.27 step,
    // so the translucent wedges don't overlap.
    const float a = -1.2f + k * 0.27f;
    p.Polygon({c, Polar(c, W / 2, a - 0.06f), Polar(c, W / 2, a + 0.06f)}, Flat(Rgba{255, 220, 120, 110}));
  }
  (void)H;
}
void Blocker(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("8a8a92"), Hex("3a3a42")), Hex("101014"), 3, 4);
  // Stopping before W - 8 keeps the last rivet, of radius 4, inside the plate: W = 100 gives 14,
  // 34, 54 and 74.
  for (float x = 14; x < W - 8; x += 20) p.Ellipse(x, H / 2, 4, 4, Ball(Hex("c0c0c8")));
}
// The middle disc as the player carries it: a grey stone ring.
void RingItem(Painter& p, float W, float H) { Stone(p, Pt{W / 2, H / 2}, W / 2 - 2, W / 4, Hex("7a8a9a")); }
const ArtTable kCirclesArt = {
    {"circles_bg", Bg},     {"circles_small", Small},   {"circles_mid", Mid},   {"circles_big", Big},
    {"circles_creature", Creature}, {"circles_glow", Glow}, {"circles_rays", Rays}, {"circles_blocker", Blocker},
    {"circles_ring_item", RingItem},
};

}  // namespace

bool DrawCirclesArt(const std::string& what, Painter& painter, float W, float H) {
  return DrawFromTable(kCirclesArt, what, painter, W, H);
}

}  // namespace imagegen
