// The pictures of the second group of puzzles, second half continued: the
// spider lock, the surgeon, the snakes, the wings and the keeper's vault
// that opens this half.
#include <cmath>
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {

namespace {

// Paints puzzle backgrounds, sprites and frame strips, each through a function that takes a
// painter and the picture's width and height. A request enters by name at DrawPuzzleArtB2, which
// looks to kArtB2 for the function to run. Variants of one sprite are thin wrappers that fix an
// extra argument of a shared painter, because the table's entries share one signature. Small
// sprites are laid out mostly in fractions of W and H, while the big scenes use fixed pixel
// positions. The functions keep no state of their own, but the order of strokes within a picture
// matters, since later shapes cover earlier ones.
const Rgba kInk = Hex("1c120a");
const Rgba kBrass = Hex("c8963a");
const float kPi = 3.14159265f;

// Angle 0 points straight up and angles grow clockwise, because y runs downwards: with r = 10, a =
// 0 gives (c.x, c.y - 10) and a = kPi / 2 gives (c.x + 10, c.y).
Pt Polar(Pt c, float r, float a) { return {c.x + r * std::sin(a), c.y - r * std::cos(a)}; }

// ---- the spider lock: a brass spider body with seven slots.

const Pt kSlots[7] = {{541, 326}, {675, 328}, {606, 442}, {824, 503}, {388, 498}, {607, 114}, {608, 369}};
// Each pair holds two indices into kSlots, so both must stay within 0 to 6. Slots 0, 1 and 2 form
// a triangle that is also joined to the centre slot 6, and slots 3, 4 and 5 each hang on two of
// the triangle's corners.
const int kGrooves[12][2] = {{0, 6}, {1, 6}, {2, 6}, {0, 1}, {1, 2}, {0, 2}, {0, 5}, {1, 5}, {1, 3}, {2, 3}, {2, 4}, {0, 4}};

// Only the backdrop follows W and H. The spider, its grooves and its slots sit at fixed pixels, so
// a different picture size crops or strands them instead of scaling them.
void SpiderBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("2a2420"), Hex("100c0a")));
  for (int leg = 0; leg < 8; ++leg) {
    // The eight legs are 45 degrees apart and start at 22.5 degrees, so none points straight up,
    // down or sideways.
    const float a = kPi / 8 + leg * kPi / 4;
    p.Line({608, 369}, Polar({608, 369}, 360, a), 22, Hex("5a4428"));
    // The foot starts at the knee, 360 from the centre, and ends at 420 with 0.4 radians added to
    // the angle, so all the feet bend clockwise.
    p.Line(Polar({608, 369}, 360, a), Polar({608, 369}, 420, a + 0.4f), 16, Hex("5a4428"));
  }
  // The body goes over the legs, which start at its middle, and leaves only their outer parts in
  // view.
  p.OutlinedEllipse(608, 340, 270, 250, VGrad(Hex("a07a40"), Hex("5a4020")), kInk, 6);
  for (const auto& g : kGrooves) p.Line(kSlots[g[0]], kSlots[g[1]], 20, Hex("2a1c0e"));
  // The slots are painted after the grooves so that their discs hide the ends of the lines that
  // meet there.
  for (const Pt s : kSlots) p.OutlinedEllipse(s.x, s.y, 30, 30, Flat(Hex("1a120a")), kBrass, 3);
  // The first three entries of kSlots are the marked ones. Reordering that array would move these
  // red rings, and the grooves as well. The radius of 36 keeps a ring outside its slot's disc of
  // 30.
  for (int target = 0; target < 3; ++target)
    p.Ring(kSlots[target].x, kSlots[target].y, 36, 36, 4, Flat(Hex("e05030")));
}
// Zero dots gives a grey chip, and any other count a red one.
void Chip(Painter& p, float W, float H, int dots) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.46f, H * 0.46f, Ball(dots ? Hex("d04030") : Hex("8a8a90")), kInk, 3);
  // The row of dots is centred by shifting each index by half of dots - 1: three dots land at -12,
  // 0 and 12, two at -6 and 6. The 2.0f matters, since whole-number division would put two dots at
  // 0 and 12.
  for (int i = 0; i < dots; ++i) p.Ellipse(W / 2 + (i - (dots - 1) / 2.0f) * 12, H / 2, 5, 5, Flat(Hex("fff0c0")));
}
void SpiderChip(Painter& p, float W, float H) { Chip(p, W, H, 0); }
void SpiderChip1(Painter& p, float W, float H) { Chip(p, W, H, 1); }
void SpiderChip2(Painter& p, float W, float H) { Chip(p, W, H, 2); }
void SpiderChip3(Painter& p, float W, float H) { Chip(p, W, H, 3); }
void SpiderCover(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.46f, H * 0.46f, VGrad(Hex("7a6a5a"), Hex("4a3a2a")), kInk, 4);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.12f, H * 0.12f, Ball(kBrass), kInk, 2);
}
void SpiderPanel(Painter& p, float W, float H) {
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(Hex("6a5a40"), Hex("3a3020")), kInk, 5, 14);
  // Studs are a fixed 50 pixels apart, so a wider panel gets more of them, not wider gaps. With W
  // = 200 they stand at 30, 80 and 130, and 180 is already refused.
  for (float x = 30; x < W - 20; x += 50) p.OutlinedEllipse(x, 24, 7, 7, Ball(kBrass), kInk, 1);
}
void SpiderArrow(Painter& p, float W, float H) {
  // The shaft runs 10 pixels past the base of the head, which is painted over it, so no gap shows
  // between them.
  p.Line({6, H / 2}, {W - 20, H / 2}, 8, Hex("8a5a2a"));
  p.OutlinedPolygon({{W - 30, H * 0.15f}, {W - 2, H / 2}, {W - 30, H * 0.85f}}, Flat(Hex("c0c8d0")), kInk, 2);
}
void SpiderKey(Painter& p, float W, float H) {
  p.OutlinedEllipse(W * 0.2f, H / 2, W * 0.18f, H * 0.4f, Ball(kBrass), kInk, 3);
  // The shaft begins at 0.35 of the width, just inside the bow's right edge at 0.38, so the two
  // parts join.
  p.OutlinedRect(W * 0.35f, H * 0.42f, W - 4, H * 0.58f, Flat(Hex("c89030")), kInk, 2);
  p.OutlinedRect(W * 0.8f, H * 0.58f, W * 0.9f, H * 0.85f, Flat(Hex("c89030")), kInk, 2);
}
void ClockDetail(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.44f, H * 0.44f, Ball(Hex("b0b8c0")), kInk, 3);
  // Ten teeth, 36 degrees apart, straddle the disc's edge from 0.4 to 0.5 of the width. Their
  // radii use W alone while the disc also uses H, so they match its rim only in a square picture.
  for (int t = 0; t < 10; ++t) p.Line(Polar({W / 2, H / 2}, W * 0.4f, t * kPi / 5), Polar({W / 2, H / 2}, W * 0.5f, t * kPi / 5), 6, Hex("808890"));
  p.Ellipse(W / 2, H / 2, W * 0.1f, H * 0.1f, Flat(kInk));
}

// ---- the surgeon: a scalpel under four stone hands with their locks.

void SurgeonBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("3a4448"), Hex("161c1e")));
  p.OutlinedRect(120, 80, 900, 700, VGrad(Hex("d8d4c8"), Hex("a8a498")), kInk, 4, 10);
}
void SurgeonHand(Painter& p, float W, float H, Rgba tone) {
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(tone, Shade(tone, 0.7f)), kInk, 4, 40);
  p.Line({W * 0.1f, H * 0.9f}, {W * 0.9f, H * 0.9f}, 3, Shade(tone, 0.5f));
}
void SurgeonHand0(Painter& p, float W, float H) { SurgeonHand(p, W, H, Hex("b09078")); }
void SurgeonHand1(Painter& p, float W, float H) { SurgeonHand(p, W, H, Hex("a08870")); }
void SurgeonHand2(Painter& p, float W, float H) { SurgeonHand(p, W, H, Hex("988068")); }
void SurgeonHand3(Painter& p, float W, float H) { SurgeonHand(p, W, H, Hex("907860")); }
// A corner radius of half the width rounds the ends of the finger. The green mark of a done finger
// takes both radii from W, which keeps it a circle however tall the picture is.
void Finger(Painter& p, float W, float H, bool done) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(done ? Hex("f0e0c0") : Hex("c0a890"), done ? Hex("c8b080") : Hex("8a7460")), kInk, 2, W / 2);
  if (done) p.Ellipse(W / 2, H * 0.25f, W * 0.25f, W * 0.25f, Flat(Hex("60c060")));
}
void Finger0(Painter& p, float W, float H) { Finger(p, W, H, false); }
void Finger1(Painter& p, float W, float H) { Finger(p, W, H, true); }
void SurgeonBolt(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Ball(Hex("b8c0c8")), kInk, 2);
  p.Line({W * 0.2f, H / 2}, {W * 0.8f, H / 2}, 4, kInk);
}
// Here k picks the mark: 0 a ring, 1 a triangle, 2 a square, 3 a cross. Any other value leaves the
// plate blank.
void Sign(Painter& p, float W, float H, int k) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("e8dcc0"), Hex("b0a080")), kInk, 2, 6);
  const Rgba ink = Hex("6a2a2a");
  const Pt c{W / 2, H / 2};
  if (k == 0) p.Ring(c.x, c.y, W * 0.28f, H * 0.28f, 4, Flat(ink));
  if (k == 1) p.Polygon({{c.x, H * 0.2f}, {W * 0.8f, H * 0.78f}, {W * 0.2f, H * 0.78f}}, Flat(ink));
  if (k == 2) p.Rect(W * 0.25f, H * 0.25f, W * 0.75f, H * 0.75f, Flat(ink));
  if (k == 3) {
    p.Line({W * 0.2f, H * 0.2f}, {W * 0.8f, H * 0.8f}, 5, ink);
    p.Line({W * 0.8f, H * 0.2f}, {W * 0.2f, H * 0.8f}, 5, ink);
  }
}
void Sign0(Painter& p, float W, float H) { Sign(p, W, H, 0); }
void Sign1(Painter& p, float W, float H) { Sign(p, W, H, 1); }
void Sign2(Painter& p, float W, float H) { Sign(p, W, H, 2); }
void Sign3(Painter& p, float W, float H) { Sign(p, W, H, 3); }
// White, so the light's colour tints it.
void Light(Painter& p, float W, float H) { p.OutlinedEllipse(W / 2, H / 2, W * 0.44f, H * 0.44f, Ball(Hex("ffffff")), kInk, 2); }
void Slider(Painter& p, float W, float H) { p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("d0d0d8"), Hex("70707a")), kInk, 2, 6); }
void Scalpel(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.4f, H * 0.45f, W * 0.6f, H - 4, VGrad(Hex("707880"), Hex("404850")), kInk, 2, 6);
  p.OutlinedPolygon({{W * 0.4f, H * 0.45f}, {W * 0.5f, 4}, {W * 0.6f, H * 0.45f}}, VGrad(Hex("f0f4f8"), Hex("a0a8b0")), kInk, 2);
}
void ScalpelShine(Painter& p, float W, float H) { p.Ellipse(W / 2, H / 2, W * 0.45f, H * 0.45f, Flat(Rgba{255, 255, 255, 90})); }
// Fifteen frames of a screwdriver turning once.
void Screwdriver(Painter& p, float W, float H) {
  // Each frame takes a fifteenth of the width, but the tool inside is drawn in fixed pixels. A
  // frame must therefore be wider than the 16-pixel handle, and the picture at least 80 high to
  // show it from end to end.
  const float S = W / 15;
  for (int f = 0; f < 15; ++f) {
    const Pt c{f * S + S / 2, H / 2};
    p.OutlinedRect(c.x - 8, c.y - 40, c.x + 8, c.y + 10, VGrad(Hex("e03020"), Hex("902010")), kInk, 2, 6);
    p.Line({c.x, c.y + 10}, {c.x, c.y + 40}, 5, Hex("b0b8c0"));
    // Each frame turns 24 degrees further. Frame 15 would equal frame 0 and is left out, so the
    // strip loops without a repeated picture.
    const float a = f * 2 * kPi / 15;
    // The two ends lie a quarter turn to either side of a, giving a line through the centre that
    // is level in frame 0.
    p.Line(Polar(c, 7, a - kPi / 2), Polar(c, 7, a + kPi / 2), 3, Hex("fff0c0"));
  }
}

// The screwdriver as it lies on the floor and in the bag.
void ScrewdriverItem(Painter& p, float W, float H) {
  p.OutlinedRect(4, H * 0.2f, W * 0.45f, H * 0.8f, VGrad(Hex("e03020"), Hex("902010")), kInk, 2, 8);
  p.OutlinedRect(W * 0.45f, H * 0.42f, W - 6, H * 0.58f, VGrad(Hex("d0d8e0"), Hex("808890")), kInk, 2);
}

// ---- the snakes: three stone snakes round a glass, three rune slots.

void SnakesBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("3a2a3a"), Hex("140c14")));
  p.OutlinedEllipse(512, 360, 420, 300, VGrad(Hex("5a4a5a"), Hex("2a202a")), kInk, 5);
  // These hollows are at fixed pixels, like the rest of the scene except its backdrop.
  for (const Pt s : {Pt{560, 200}, Pt{800, 415}, Pt{410, 425}}) p.OutlinedEllipse(s.x, s.y, 80, 60, Flat(Hex("1a121a")), Hex("8a6a9a"), 4);
}
void MagicCircle(Painter& p, float W, float H) {
  const float S = W / 4;
  for (int f = 0; f < 4; ++f) {
    const Pt c{f * S + S / 2, H / 2};
    p.Ring(c.x, c.y, S * 0.45f, H * 0.45f, 4, Flat(Rgba{180, 120, 255, 200}));
    for (int i = 0; i < 6; ++i) {
      // The six dots are 60 degrees apart and each frame turns them by a quarter of that, 15
      // degrees. A fifth frame would look like the first, so four frames loop smoothly.
      const Pt a = Polar(c, S * 0.4f, (i + f * 0.25f) * kPi / 3);
      p.Ellipse(a.x, a.y, 5, 5, Flat(Rgba{230, 200, 255, 230}));
    }
  }
}
void Stone(Painter& p, float W, float H, Rgba tone) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.44f, H * 0.4f, Ball(tone), kInk, 3);
  p.Line({W * 0.35f, H * 0.35f}, {W * 0.65f, H * 0.65f}, 4, Hex("f0e0ff"));
  p.Line({W * 0.65f, H * 0.35f}, {W * 0.35f, H * 0.65f}, 4, Hex("f0e0ff"));
}
void Stone1(Painter& p, float W, float H) { Stone(p, W, H, Hex("6a5a9a")); }
void Stone2(Painter& p, float W, float H) { Stone(p, W, H, Hex("5a8a9a")); }
void Stone3(Painter& p, float W, float H) { Stone(p, W, H, Hex("9a5a6a")); }
void Glass(Painter& p, float W, float H) {
  // The glass is translucent, so whatever lies beneath it shows through. The red drink is painted
  // last, over the bowl.
  p.OutlinedPolygon({{W * 0.2f, 6}, {W * 0.8f, 6}, {W * 0.65f, H * 0.6f}, {W * 0.35f, H * 0.6f}}, Flat(Rgba{200, 230, 255, 150}), kInk, 3);
  p.Rect(W * 0.46f, H * 0.6f, W * 0.54f, H * 0.9f, Flat(Rgba{200, 230, 255, 190}));
  p.OutlinedEllipse(W / 2, H * 0.92f, W * 0.3f, H * 0.06f, Flat(Rgba{200, 230, 255, 190}), kInk, 2);
  p.Ellipse(W / 2, H * 0.25f, W * 0.2f, H * 0.12f, Flat(Rgba{180, 20, 40, 200}));
}
void GlassShadow(Painter& p, float W, float H) { p.Ellipse(W / 2, H * 0.8f, W * 0.4f, H * 0.12f, Flat(Rgba{0, 0, 0, 90})); }
// A snake coiled shut (frame 0) or reared open (frame 1); the sheets hold
// both, side by side.
void SnakeFrames(Painter& p, float W, float H) {
  const float S = W / 2;
  for (int f = 0; f < 2; ++f) {
    const float x0 = f * S;
    p.Ring(x0 + S / 2, H * 0.65f, S * 0.35f, H * 0.25f, 18, VGrad(Hex("6a9a4a"), Hex("3a5a2a")));
    // The open head is higher and further right than the shut one. The neck below always starts at
    // the coil's right side and stretches to wherever the head is.
    const Pt head = f ? Pt{x0 + S * 0.7f, H * 0.15f} : Pt{x0 + S * 0.55f, H * 0.45f};
    p.Line({x0 + S * 0.8f, H * 0.6f}, head, 16, Hex("5a8a3a"));
    p.OutlinedEllipse(head.x, head.y, 22, 16, Ball(Hex("6a9a4a")), kInk, 2);
    p.Ellipse(head.x + 8, head.y - 4, 4, 4, Flat(f ? Hex("ff4020") : Hex("ffe060")));
  }
}
// The shade starts fully transparent at 0.7 of the height and thickens downwards, so its upper
// edge does not show as a line.
void SnakeCover(Painter& p, float W, float H) { p.Rect(0, H * 0.7f, W, H, VGrad(Rgba{40, 30, 40, 0}, Rgba{40, 30, 40, 200})); }
void Rune(Painter& p, float W, float H) {
  const Rgba c{200, 160, 255, 255};
  p.Line({W * 0.5f, H * 0.1f}, {W * 0.5f, H * 0.9f}, 5, c);
  p.Line({W * 0.5f, H * 0.3f}, {W * 0.8f, H * 0.1f}, 5, c);
  p.Line({W * 0.5f, H * 0.5f}, {W * 0.2f, H * 0.3f}, 5, c);
}
void RuneGlow(Painter& p, float W, float H) { p.Ellipse(W / 2, H / 2, W * 0.48f, H * 0.48f, Flat(Rgba{160, 100, 255, 90})); }

// ---- the wings: four stone birds on a frieze.

const Rgba kBirdTones[4] = {Hex("c04a3a"), Hex("3a7ac0"), Hex("3aa05a"), Hex("c0a03a")};

void WingsBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("b0a890"), Hex("6a6250")));
  p.Rect(0, 560, W, H, VGrad(Hex("5a5040"), Hex("2a2418")));
}
// The birds' bodies drawn over the wings (transparent elsewhere).
void WingsBirds(Painter& p, float W, float H) {
  // The order of these positions ties each body to its colour in kBirdTones. Wing takes the same
  // index, which is how wings and bodies match.
  const Pt bodies[4] = {{357, 390}, {438, 245}, {749, 280}, {852, 410}};
  for (int b = 0; b < 4; ++b) {
    const Pt c = bodies[b];
    p.OutlinedEllipse(c.x, c.y, 45, 70, Ball(kBirdTones[b]), kInk, 3);
    // The head's centre is 85 above the body's, so its lower edge overlaps the body's top by 11
    // pixels and no neck is needed.
    p.OutlinedEllipse(c.x, c.y - 85, 28, 26, Ball(kBirdTones[b]), kInk, 3);
    p.OutlinedPolygon({{c.x + 20, c.y - 90}, {c.x + 50, c.y - 82}, {c.x + 20, c.y - 76}}, Flat(Hex("e8b040")), kInk, 2);
    p.Ellipse(c.x + 8, c.y - 92, 5, 5, Flat(kInk));
  }
  (void)W;
  (void)H;
}
// Draws both sides with one set of fractions. The root is at x0, the left edge for a right wing
// and the right edge for a left one, and s turns the offsets round: with W = 100 the tip is at 95
// or at 5.
void Wing(Painter& p, float W, float H, int bird, bool right) {
  const float s = right ? 1 : -1, x0 = right ? 0 : W;
  p.OutlinedPolygon({{x0, H * 0.3f}, {x0 + s * W * 0.95f, 4}, {x0 + s * W * 0.8f, H * 0.5f}, {x0 + s * W * 0.5f, H - 4}},
                    VGrad(Shade(kBirdTones[bird], 1.2f), Shade(kBirdTones[bird], 0.7f)), kInk, 3);
  for (int f = 1; f < 4; ++f) p.Line({x0 + s * W * 0.1f, H * 0.4f}, {x0 + s * W * (0.3f + f * 0.18f), H * (0.1f + f * 0.22f)}, 2, kInk);
}
void Wing1(Painter& p, float W, float H) { Wing(p, W, H, 0, false); }
void Wing2(Painter& p, float W, float H) { Wing(p, W, H, 0, true); }
void Wing3(Painter& p, float W, float H) { Wing(p, W, H, 1, false); }
void Wing4(Painter& p, float W, float H) { Wing(p, W, H, 1, true); }
void Wing5(Painter& p, float W, float H) { Wing(p, W, H, 2, false); }
void Wing6(Painter& p, float W, float H) { Wing(p, W, H, 2, true); }
void Wing7(Painter& p, float W, float H) {  // the bat wing: dark, ribbed
  // The outline and ribs repeat by hand what Wing gives for a left wing, in other colours. A
  // change to Wing's shape has to be copied here for the two to stay alike.
  p.OutlinedPolygon({{W, H * 0.3f}, {W * 0.05f, 4}, {W * 0.2f, H * 0.5f}, {W * 0.5f, H - 4}}, VGrad(Hex("4a3a4a"), Hex("1a121a")), kInk, 3);
  for (int f = 1; f < 4; ++f) p.Line({W * 0.9f, H * 0.4f}, {W * (0.7f - f * 0.18f), H * (0.1f + f * 0.22f)}, 3, Hex("8a7a8a"));
}
void Wing8(Painter& p, float W, float H) { Wing(p, W, H, 3, true); }
void Underlay(Painter& p, float W, float H) { p.Ellipse(W / 2, H / 2, W * 0.48f, H * 0.48f, Flat(Rgba{0, 0, 0, 70})); }
void Highlight(Painter& p, float W, float H) { p.Ellipse(W / 2, H / 2, W * 0.48f, H * 0.48f, Flat(Rgba{255, 240, 160, 110})); }

// The strings are the names callers ask for, so renaming one breaks its requests even though the
// code still compiles. A new picture needs an entry here to be reachable.
const ArtTable kArtB2 = {
    {"spider_bg", SpiderBg},       {"spider_chip", SpiderChip},   {"spider_chip1", SpiderChip1},
    {"spider_chip2", SpiderChip2}, {"spider_chip3", SpiderChip3}, {"spider_cover", SpiderCover},
    {"spider_panel", SpiderPanel}, {"spider_arrow", SpiderArrow}, {"spider_key", SpiderKey},
    {"clock_detail", ClockDetail}, {"surgeon_bg", SurgeonBg},     {"surgeon_hand0", SurgeonHand0},
    {"surgeon_hand1", SurgeonHand1}, {"surgeon_hand2", SurgeonHand2}, {"surgeon_hand3", SurgeonHand3},
    {"finger0", Finger0},          {"finger1", Finger1},          {"surgeon_bolt", SurgeonBolt},
    {"sign0", Sign0},              {"sign1", Sign1},              {"sign2", Sign2},
    {"sign3", Sign3},              {"light", Light},              {"slider", Slider},
    {"scalpel", Scalpel},          {"scalpel_shine", ScalpelShine}, {"screwdriver", Screwdriver}, {"screwdriver_item", ScrewdriverItem},
    {"snakes_bg", SnakesBg},       {"magic_circle", MagicCircle}, {"stone1", Stone1},
    {"stone2", Stone2},            {"stone3", Stone3},            {"glass", Glass},
    {"glass_shadow", GlassShadow}, {"snake_frames", SnakeFrames}, {"snake_cover", SnakeCover},
    {"rune", Rune},                {"rune_glow", RuneGlow},       {"wings_bg", WingsBg},
    {"wings_birds", WingsBirds},   {"wing1", Wing1},              {"wing2", Wing2},
    {"wing3", Wing3},              {"wing4", Wing4},              {"wing5", Wing5},
    {"wing6", Wing6},              {"wing7", Wing7},              {"wing8", Wing8},
    {"underlay", Underlay},        {"highlight", Highlight},
};

}  // namespace

// The only way into this file's pictures from outside, as all the rest is in an unnamed namespace.
// The result of the table lookup is passed on unchanged.
bool DrawPuzzleArtB2(const std::string& what, Painter& painter, float W, float H) {
  return DrawFromTable(kArtB2, what, painter, W, H);
}

}  // namespace imagegen
