// The puzzle pictures of the demo: the carriage door's turning medallion
// pieces and its panel, the puzzle controls (close and skip buttons, the
// skip charge bar, the help card) and the help page picture.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {

namespace {

// Paints the puzzle pictures by name. DrawPuzzleArt looks a name up in kPuzzleArt and calls the
// function stored there with the painter and the picture's size; a name that is not in the table
// is offered to DrawPuzzleArtA and then DrawPuzzleArtB. Families of like pictures share one helper
// that takes a colour or a letter, and thin wrappers fix that argument so that they fit the Art
// signature. Within a function the order of calls matters, since later shapes are laid over
// earlier ones. Small pictures mostly scale with W and H, while the large backgrounds mostly use
// fixed pixel positions that must agree with where the pieces are shown.
const Rgba kInk = Hex("1c120a");
const Rgba kGold = Hex("c8963a");
using Art = void (*)(Painter&, float W, float H);

// A quarter of a sun medallion: a disc in its own colour with a crown
// pointing up, so an upright piece is plain to see.
void Piece(Painter& p, float W, float H, Rgba colour) {
  // The shorter side sets the radius, so the disc stays round and inside the picture: at 200 x
  // 200, r is 92 and the disc spans 8 to 192.
  const float cx = W / 2, cy = H / 2, r = std::min(W, H) * 0.46f;
  p.OutlinedEllipse(cx, cy, r, r, Ball(colour), kInk, 4);
  p.Ring(cx, cy, r * 0.86f, r * 0.86f, 6, Flat(kGold));
  // Twelve gold studs sit 30 degrees apart on the gold ring, at the same 0.86 r as the ring
  // itself; change both factors together.
  for (int i = 0; i < 12; ++i) {
    const float a = i * 3.14159f / 6;
    p.Ellipse(cx + std::cos(a) * r * 0.86f, cy + std::sin(a) * r * 0.86f, 6, 6, Ball(kGold));
  }
  // Crown with three points on top, a band below, and an arrow stem.
  const float top = cy - r * 0.7f, base = cy - r * 0.1f;
  // Runs from the left foot over the tips to the right foot. With r = 100 and heights counted up
  // from the centre, the feet are at 10, the outer corners at 45, the inner ones at 65 and the tip
  // at 75, which keeps the crown inside the ring at 86.
  p.OutlinedPolygon({{cx - r * 0.45f, base}, {cx - r * 0.45f, top + r * 0.25f}, {cx - r * 0.22f, top + r * 0.05f},
                     {cx, top - r * 0.05f}, {cx + r * 0.22f, top + r * 0.05f}, {cx + r * 0.45f, top + r * 0.25f},
                     {cx + r * 0.45f, base}},
                    VGrad(Hex("ffe690"), Hex("c89a30")), kInk, 3);
  // The band is a little wider than the crown (0.5 r against 0.45 r to each side) and is drawn
  // after it, so it covers the crown's lower edge. The stem starts at base + 0.16 r, exactly where
  // the band ends.
  p.OutlinedRect(cx - r * 0.5f, base, cx + r * 0.5f, base + r * 0.16f, Flat(Hex("8a2a2a")), kInk, 2, 3);
  p.OutlinedRect(cx - r * 0.08f, base + r * 0.16f, cx + r * 0.08f, cy + r * 0.62f, Flat(Hex("f0e0b0")), kInk, 2, 2);
  for (float x : {-0.24f, 0.0f, 0.24f}) p.Ellipse(cx + x * r, top + r * 0.35f, r * 0.06f, r * 0.06f, Ball(Hex("60c0ff")));
}

// The four colours are repeated in the same order by the discs of HelpPage, so a change here has
// to be made there too.
void Piece1(Painter& p, float W, float H) { Piece(p, W, H, Hex("3a5a9a")); }
void Piece2(Painter& p, float W, float H) { Piece(p, W, H, Hex("3a8a5a")); }
void Piece3(Painter& p, float W, float H) { Piece(p, W, H, Hex("9a3a4a")); }
void Piece4(Painter& p, float W, float H) { Piece(p, W, H, Hex("7a4a9a")); }

void CarriageBg(Painter& p, float W, float H) {
  // The carriage door: lacquered panels, brass studs and a round bed where
  // the four medallion pieces sit.
  p.Rect(0, 0, W, H, VGrad(Hex("3a1a12"), Hex("1a0a06")));
  // The door leaves the left 150 px free for the small brass plate drawn last, at x 30 to 120.
  p.OutlinedRect(150, 20, W - 90, H - 20, VGrad(Hex("6a2a1a"), Hex("3a140c")), kInk, 4, 12);
  // Studs run in pairs along the top and bottom edges. For a width of 1024 they stand at x = 170,
  // 230 and so on up to 890, thirteen in each row.
  for (float x = 170; x < W - 100; x += 60) {
    p.Ellipse(x, 40, 6, 6, Ball(kGold));
    p.Ellipse(x, H - 40, 6, 6, Ball(kGold));
  }
  // The ring, the bed and the hub share the fixed centre (613, 379) and do not follow W and H. The
  // bed comes after the ring, and its alpha of 200 lets a little of the door show through.
  p.Ring(613, 379, 340, 340, 14, Flat(kGold));
  p.Ellipse(613, 379, 330, 330, Flat(Rgba{20, 8, 4, 200}));
  p.OutlinedEllipse(613, 379, 40, 40, Ball(kGold), kInk, 3);
  p.OutlinedRect(30, 300, 120, 460, VGrad(Hex("d8b060"), Hex("8a6020")), kInk, 3, 8);
}

// The cross runs between 0.32 and 0.68 of each side, well within the disc of radius 0.44. The two
// radii scale separately, so a picture that is not square gives an oval.
void CloseButton(Painter& p, float W, float H, Rgba colour) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.44f, H * 0.44f, Ball(colour), kInk, 3);
  p.Line({W * 0.32f, H * 0.32f}, {W * 0.68f, H * 0.68f}, W * 0.1f, Hex("fff4e0"));
  p.Line({W * 0.68f, H * 0.32f}, {W * 0.32f, H * 0.68f}, W * 0.1f, Hex("fff4e0"));
}
void Close0(Painter& p, float W, float H) { CloseButton(p, W, H, Hex("9a2a1a")); }
void Close1(Painter& p, float W, float H) { CloseButton(p, W, H, Hex("d04a2a")); }

void SkipButton(Painter& p, float W, float H) {
  // A brass hourglass badge over the plate that holds the charge bar and
  // the caption the game prints on it: the display lays the bar at
  // (-1, 108) of the picture (130 x 45) and centres the caption at
  // (66, 145), so the plate spans 0..140 x 97..157 and the badge stays
  // above it.
  (void)H;
  // The badge spans y 3 to 93, which leaves 4 px before the plate starts at 97. A larger radius
  // would run into the caption plate.
  const float cx = 70, cy = 48, r = 45;
  p.OutlinedEllipse(cx, cy, r, r, Ball(Hex("4a3a6a")), kInk, 3);
  p.Ring(cx, cy, r - 4, r - 4, 4, Flat(kGold));
  // The centre point appears twice in the outline, once on the way down and once on the way up;
  // that pinches the waist. The order of the points is what makes the two bulbs.
  p.OutlinedPolygon({{cx - 16, cy - 28}, {cx + 16, cy - 28}, {cx, cy}, {cx + 16, cy + 28}, {cx - 16, cy + 28}, {cx, cy}},
                    VGrad(Hex("f8e8b0"), Hex("d0a050")), kInk, 2);
  // The right edge stops at 141 but never passes W - 1, so a narrow picture keeps its gold border:
  // a width of 132 gives 131, a width of 160 gives 141.
  p.OutlinedRect(1, 97, std::min(W - 1, 141.0f), 157, Flat(Hex("2a1a10")), kGold, 2, 6);
}
void ChargeBar(Painter& p, float W, float H) { p.Rect(0, 0, W, H, HGrad(Hex("3060c0"), Hex("60e0ff")), 4); }
// Alpha 120 here and 110 in ChargePath keep both shapes see-through, so what they are laid over
// stays visible.
void Glow(Painter& p, float W, float H) { p.Ellipse(W / 2, H / 2, W * 0.48f, H * 0.48f, Flat(Rgba{255, 230, 140, 120})); }
void ChargePath(Painter& p, float W, float H) { p.Rect(0, 0, W, H, Flat(Rgba{255, 240, 180, 110}), 6); }

// The puzzle card of the display: a parchment card; its sign, skull,
// caption plate, caption glow and eyes are pictures of their own that the
// display lays over it (the medallion and the skull at 34..97 x 60..136,
// the plate at 25..151 x 41..59 in its glow, the eyes at 48 and 69 x 98).
void HelpCard(Painter& p, float W, float H) {
  p.OutlinedRect(6, 6, W - 6, H - 6, VGrad(Hex("efe2c0"), Hex("c8b080")), kInk, 3, 10);
  p.Ring(W / 2, H * 0.72f, W * 0.3f, H * 0.08f, 3, Flat(Hex("8a6a3a")));
}
void HelpSign(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.46f, H * 0.46f, Ball(Hex("3a5a9a")), kInk, 3);
  // Both radii come from W, so the ring stays round when the picture is not square. The stem and
  // the dot below it have fixed pixel widths and do not grow with the picture.
  p.Ring(W / 2, H * 0.4f, W * 0.14f, W * 0.14f, 6, Flat(Hex("fff4e0")));
  p.Rect(W / 2 - 3, H * 0.48f, W / 2 + 3, H * 0.62f, Flat(Hex("fff4e0")));
  p.Ellipse(W / 2, H * 0.72f, 4, 4, Flat(Hex("fff4e0")));
}
void HelpSkull(Painter& p, float W, float H) {
  const Rgba bone = Hex("f0ead8");
  p.OutlinedEllipse(W / 2, H * 0.42f, W * 0.44f, H * 0.38f, Ball(bone), kInk, 2);
  // The jaw starts at 0.62 H while the cranium reaches down to 0.80 H, so it must be drawn second
  // to cover the overlap. The sockets follow on top of both, and their places have to match where
  // the display puts the eyes.
  p.OutlinedRect(W * 0.28f, H * 0.62f, W * 0.72f, H * 0.92f, VGrad(bone, Shade(bone, 0.8f)), kInk, 2, 6);
  // The sockets, where the eyes glow.
  p.Ellipse(W * 0.33f, H * 0.58f, 8, 7, Flat(Hex("2a1a14")));
  p.Ellipse(W * 0.67f, H * 0.58f, 8, 7, Flat(Hex("2a1a14")));
  // Gives four tooth lines, at 0.36, 0.46, 0.56 and 0.66 of the width, on the lower part of the
  // jaw.
  for (float x = W * 0.36f; x < W * 0.68f; x += W * 0.1f) p.Line({x, H * 0.8f}, {x, H * 0.92f}, 1.5f, kInk);
}
void HelpPlate(Painter& p, float W, float H) {
  p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Shade(kGold, 1.2f), Shade(kGold, 0.7f)), kInk, 2, 8);
  // The studs stop short of W - 12 to stay clear of the right border. On a plate 126 px wide there
  // are seven, from x = 16 to x = 100.
  for (float x = 16; x < W - 12; x += 14) p.Ellipse(x, H / 2, 3, 3, Flat(Hex("5a3a1a")));
}
void HelpGlow(Painter& p, float W, float H) {
  p.Ellipse(W / 2, H / 2, W * 0.48f, H * 0.46f, Flat(Rgba{255, 220, 120, 110}));
}
void HelpEye(Painter& p, float W, float H) { p.Ellipse(W / 2, H / 2, W * 0.48f, H * 0.48f, Ball(Hex("ff5a2a"))); }

// A help page's paper, for any puzzle's title and text.
void HelpPaper(Painter& p, float W, float H) {
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(Hex("f4ead0"), Hex("d8c8a0")), kInk, 3, 12);
}
void HelpPage(Painter& p, float W, float H) {
  // Four discs with an arrow from each to the one it also turns.
  HelpPaper(p, W, H);
  // The discs in the upper part; the texts are printed below them.
  const Pt c[4] = {{W * 0.7f, H * 0.3f}, {W * 0.5f, H * 0.48f}, {W * 0.3f, H * 0.3f}, {W * 0.5f, H * 0.12f}};
  // Same colours in the same order as Piece1 to Piece4, so each disc can be matched to its
  // medallion piece. The discs are ordered right, lower, left, upper.
  const Rgba colours[4] = {Hex("3a5a9a"), Hex("3a8a5a"), Hex("9a3a4a"), Hex("7a4a9a")};
  // Both radii are taken from H, which keeps the discs round on a page that is not square.
  for (int i = 0; i < 4; ++i) p.OutlinedEllipse(c[i].x, c[i].y, H * 0.08f, H * 0.08f, Ball(colours[i]), kInk, 2);
  // Joins 0 to 1, 1 to 2 and 3 to 0, from centre to centre. The lines come after the discs and so
  // cross their faces.
  for (int from : {0, 1, 3}) {
    // Disc 3 wraps round to 0, because from + 1 would be 4, past the end of c.
    const int to = from == 3 ? 0 : from + 1;
    p.Line(c[from], c[to], 4, kInk);
  }
}

// The dice: ivory tiles, face down with a lattice, face up with a symbol.
void DieTile(Painter& p, float W, float H) {
  // The common body of the dice. Each face calls this first, since it fills nearly the whole
  // picture and would cover a symbol drawn before it.
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(Hex("fbf4e0"), Hex("d8ccb0")), kInk, 3, 14);
}
void DieBlank(Painter& p, float W, float H) {
  DieTile(p, W, H);
  p.OutlinedRect(18, 18, W - 18, H - 18, VGrad(Hex("2a6a5a"), Hex("1a4a3a")), kInk, 2, 8);
  // Each step draws a slanting line near the top left corner and its mirror image near the bottom
  // right. For a 100 px square, d takes 30, 50 and 70, and the first pair runs (30, 20) to (20,
  // 30) and (70, 80) to (80, 70). As d is bounded by W but also used as a height, the picture
  // should be about square.
  for (float d = 30; d < W - 20; d += 20) {
    p.Line({d, 20}, {20, d}, 2, Hex("c8963a"));
    p.Line({W - d, H - 20}, {W - 20, H - d}, 2, Hex("c8963a"));
  }
}
void DieDragon(Painter& p, float W, float H) {
  DieTile(p, W, H);
  // A red dragon head: snout to the right, horns, an eye.
  p.OutlinedPolygon({{W * 0.2f, H * 0.7f}, {W * 0.3f, H * 0.35f}, {W * 0.55f, H * 0.3f}, {W * 0.82f, H * 0.45f},
                     {W * 0.8f, H * 0.58f}, {W * 0.55f, H * 0.6f}, {W * 0.45f, H * 0.75f}},
                    VGrad(Hex("e04030"), Hex("902018")), kInk, 2);
  p.OutlinedPolygon({{W * 0.35f, H * 0.34f}, {W * 0.28f, H * 0.15f}, {W * 0.45f, H * 0.31f}}, Flat(Hex("f0d080")), kInk, 2);
  p.Ellipse(W * 0.55f, H * 0.42f, 5, 5, Flat(Hex("ffe040")));
}
void DieWyrm(Painter& p, float W, float H) {
  DieTile(p, W, H);
  // Five body discs step right by 0.15 W and alternate in height: even ones at 0.38 H, odd ones at
  // 0.62 H. The last, at (0.8 W, 0.38 H), is the head, which is why the eye goes at (0.82 W, 0.36
  // H).
  for (int i = 0; i < 5; ++i)
    p.OutlinedEllipse(W * (0.2f + 0.15f * i), H * (0.5f + (i % 2 ? 0.12f : -0.12f)), W * 0.1f, W * 0.1f,
                      Ball(Hex("3a9a4a")), kInk, 2);
  p.Ellipse(W * 0.82f, H * 0.36f, 4, 4, Flat(kInk));
}
void DieBamboo(Painter& p, float W, float H) {
  DieTile(p, W, H);
  // The stalks are spread by fractions of W but are always 14 px thick. The joints are 16 px long,
  // so they stand out by 1 px on each side.
  for (float x : {0.32f, 0.5f, 0.68f}) {
    p.OutlinedRect(W * x - 7, H * 0.18f, W * x + 7, H * 0.82f, HGrad(Hex("6ac050"), Hex("2a7a20")), kInk, 2, 4);
    for (float y : {0.4f, 0.6f}) p.Line({W * x - 8, H * y}, {W * x + 8, H * y}, 3, Hex("1a4a10"));
  }
}
void DieCircle(Painter& p, float W, float H) {
  DieTile(p, W, H);
  p.Ring(W / 2, H / 2, W * 0.28f, H * 0.28f, 12, Flat(Hex("2a4ab0")));
}
void DieBird(Painter& p, float W, float H) {
  DieTile(p, W, H);
  p.OutlinedPolygon({{W * 0.15f, H * 0.4f}, {W * 0.45f, H * 0.5f}, {W * 0.5f, H * 0.35f}, {W * 0.62f, H * 0.32f},
                     {W * 0.85f, H * 0.22f}, {W * 0.66f, H * 0.45f}, {W * 0.7f, H * 0.7f}, {W * 0.45f, H * 0.68f}},
                    VGrad(Hex("4a6ad0"), Hex("203080")), kInk, 2);
}
void DiePoint(Painter& p, float W, float H) {
  DieTile(p, W, H);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.12f, H * 0.12f, Ball(Hex("c02020")), kInk, 2);
}
void DiceTable(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("2a1a10"), Hex("120a06")));
  // The tray is fixed at 720 x 480 px, from (180, 180) to (900, 660), whatever the size of the
  // picture.
  p.OutlinedRect(180, 180, 900, 660, VGrad(Hex("2a6a3a"), Hex("184a24")), Hex("8a5a32"), 16, 20);
}

// The chip board: a chequered board of 75 px cells and the chips on it.
void ChipBoard(Painter& p, float W, float H) {
  // Each cell's edges are computed from its index, not by adding up a cell width, so neighbours
  // share the same edge and no gap opens between them. A 600 px board gives 75 px cells. Even i +
  // j is light, which makes the top left corner light.
  for (int i = 0; i < 8; ++i)
    for (int j = 0; j < 8; ++j)
      p.Rect(i * W / 8, j * H / 8, (i + 1) * W / 8, (j + 1) * H / 8,
             Flat((i + j) % 2 ? Hex("2a5a3a") : Hex("d8c8a0")));
  p.Ring(W / 2, H / 2, W / 2 - 2, H / 2 - 2, 0.01f, Flat(kInk));
  // The border strips lie inside the board and come after the cells, so they cover the outer 4 px
  // of the edge cells without shifting the grid.
  for (float x : {0.0f, W - 4}) p.Rect(x, 0, x + 4, H, Flat(Hex("5a3a1e")));
  for (float y : {0.0f, H - 4}) p.Rect(0, y, W, y + 4, Flat(Hex("5a3a1e")));
}
void Chip(Painter& p, float W, float H, Rgba colour) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.44f, H * 0.44f, Ball(colour), kInk, 2);
  // Eight light dots, 45 degrees apart, between the inner ring at 0.24 and the rim at 0.44.
  for (int i = 0; i < 8; ++i) {
    const float a = i * 3.14159f / 4;
    p.Ellipse(W / 2 + std::cos(a) * W * 0.36f, H / 2 + std::sin(a) * H * 0.36f, 3.5f, 3.5f, Flat(Hex("fff4e0")));
  }
  p.Ring(W / 2, H / 2, W * 0.24f, H * 0.24f, 3, Flat(Hex("fff4e0")));
}
void Chip1(Painter& p, float W, float H) { Chip(p, W, H, Hex("c02a2a")); }
void Chip2(Painter& p, float W, float H) { Chip(p, W, H, Hex("2a4ac0")); }
void Chip3(Painter& p, float W, float H) {
  Chip(p, W, H, Hex("2a2a2a"));
  // Added on top of a finished chip. Its tips reach 0.18 W and 0.2 H from the centre, so the gem
  // stays within the ring at 0.24.
  p.OutlinedPolygon({{W * 0.5f, H * 0.3f}, {W * 0.68f, H * 0.5f}, {W * 0.5f, H * 0.7f}, {W * 0.32f, H * 0.5f}},
                    VGrad(Hex("80ffb0"), Hex("20a050")), kInk, 1.5f);
}
// Paints nothing on purpose: as it has an entry in the table, the name "nothing" still counts as
// found and DrawPuzzleArt returns true.
void Nothing(Painter&, float, float) {}
void ChipTable(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("3a2418"), Hex("140a06")));
  // The frame is 640 px square, which leaves 20 px on each side of a 600 px board centred in it.
  p.OutlinedRect(288, 59, 928, 699, Flat(Hex("6a4424")), kInk, 3, 10);
}

// The sliding doors: six panelled doors whose colours run as a rainbow in
// the solved order, the three rails behind them, the arrows.
void DoorPanel(Painter& p, float W, float H, Rgba colour) {
  // The shades are factors on the door's colour: the two inset panels use brighter ones than the
  // door, so they stand out in any colour.
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(Shade(colour, 1.2f), Shade(colour, 0.7f)), kInk, 3, 6);
  p.OutlinedRect(16, 56, W - 16, H * 0.55f, VGrad(Shade(colour, 1.35f), Shade(colour, 0.9f)), kInk, 2, 4);
  p.OutlinedRect(16, H * 0.6f, W - 16, H - 16, VGrad(Shade(colour, 1.35f), Shade(colour, 0.9f)), kInk, 2, 4);
  // The knob's height of 0.58 H falls in the strip between the panels, which end at 0.55 H and
  // start again at 0.6 H.
  p.OutlinedEllipse(W - 22, H * 0.58f, 7, 7, Ball(kGold), kInk, 2);
}
// From red to violet the doors run 2, 5, 0, 1, 4, 3. The colours are the player's hint to the
// order, so they can't be swapped freely.
void Door0(Painter& p, float W, float H) { DoorPanel(p, W, H, Hex("d8c030")); }
void Door1(Painter& p, float W, float H) { DoorPanel(p, W, H, Hex("3a9a3a")); }
void Door2(Painter& p, float W, float H) { DoorPanel(p, W, H, Hex("b82a2a")); }
void Door3(Painter& p, float W, float H) { DoorPanel(p, W, H, Hex("7a3aa0")); }
void Door4(Painter& p, float W, float H) { DoorPanel(p, W, H, Hex("2a5ac0")); }
void Door5(Painter& p, float W, float H) { DoorPanel(p, W, H, Hex("e07a20")); }
void Arrow(Painter& p, float W, float H, bool right, Rgba colour) {
  // a is the x of the tip and b that of the back edge. At a width of 100 a right arrow has 85 and
  // 20, a left arrow the mirrored 15 and 80.
  const float a = right ? W * 0.85f : W * 0.15f, b = right ? W * 0.2f : W * 0.8f;
  p.OutlinedPolygon({{a, H / 2}, {b, H * 0.15f}, {b, H * 0.85f}}, VGrad(Shade(colour, 1.2f), Shade(colour, 0.8f)), kInk, 2);
}
// The digit gives the direction, 0 for left and 1 for right; the Off pair is yellow and the In
// pair grey.
void ArrowOff0(Painter& p, float W, float H) { Arrow(p, W, H, false, Hex("f0c040")); }
void ArrowOff1(Painter& p, float W, float H) { Arrow(p, W, H, true, Hex("f0c040")); }
void ArrowIn0(Painter& p, float W, float H) { Arrow(p, W, H, false, Hex("606060")); }
void ArrowIn1(Painter& p, float W, float H) { Arrow(p, W, H, true, Hex("606060")); }
void DoorsWall(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("4a3a2a"), Hex("1a120a")));
  for (float y : {140.0f, 150.0f, 160.0f}) p.Line({200, y}, {1016, y}, 3, Hex("8a8a8a"));
  // Six openings, 116 px wide and centred 128 px apart from x = 288, leave 12 px of wall between
  // them: the first spans 230 to 346, the second starts at 358. They are drawn over the rails,
  // which therefore show only between the openings and at the two ends.
  for (int s = 0; s < 6; ++s) p.OutlinedRect(288 + 128 * s - 58, 140, 288 + 128 * s + 58, 440, Flat(Hex("120a06")), kInk, 2, 4);
  p.Rect(200, 440, 1016, 470, VGrad(Hex("6a5a4a"), Hex("3a2a1a")));
}

// The suitcase lock: letters drawn as strokes on a brass wheel, cut into a
// left and a right half (the picture of a half is the letter shifted).
void Letter(Painter& p, char c, float dx, float W, float H, Rgba ink) {
  // W is the width of the whole letter, not of the picture, and dx shifts it sideways. For a
  // picture 50 px wide the letter is 100 wide: the left half has l, m, r at 18, 50, 82, the right
  // half at -32, 0, 32, so the two meet at the letter's middle.
  const float l = dx + W * 0.18f, r = dx + W * 0.82f, m = dx + W * 0.5f, t = H * 0.18f, b = H * 0.82f;
  const float w = W * 0.09f;
  auto line = [&](float x0, float y0, float x1, float y1) { p.Line({x0, y0}, {x1, y1}, w, ink); };
  switch (c) {
    case 'a': line(l, b, m, t); line(m, t, r, b); line(dx + W * 0.32f, H * 0.6f, dx + W * 0.68f, H * 0.6f); break;
    // The opening of the letter is made by painting a patch over the right side of a full ring.
    // The patch is a tone close to the wheel's gradient in LetterHalf and has to change along with
    // it.
    case 'c': p.Ring(m, H / 2, W * 0.32f, H * 0.32f, w, Flat(ink)); p.Rect(m + W * 0.12f, H * 0.38f, r + 8, H * 0.62f, Flat(Hex("e8d8a8"))); break;
    case 'm': line(l, b, l, t); line(l, t, m, H * 0.6f); line(m, H * 0.6f, r, t); line(r, t, r, b); break;
    case 's':
      line(r, t, l, t); line(l, t, l, H / 2); line(l, H / 2, r, H / 2); line(r, H / 2, r, b); line(r, b, l, b); break;
    case 't': line(l, t, r, t); line(m, t, m, b); break;
    case 'w': line(l, t, dx + W * 0.34f, b); line(dx + W * 0.34f, b, m, H * 0.45f); line(m, H * 0.45f, dx + W * 0.66f, b); line(dx + W * 0.66f, b, r, t); break;
    // Any other character draws no strokes and leaves a blank wheel.
    default: break;
  }
}
void LetterHalf(Painter& p, float W, float H, char c, bool right, Rgba ink) {
  p.Rect(0, 0, W, H, VGrad(Hex("f4e8c0"), Hex("c8b888")));
  // The seam goes on the edge where the halves meet: the left edge of a right half, the right edge
  // of a left half.
  p.Line({right ? 0.0f : W, 0}, {right ? 0.0f : W, H}, 2, Hex("8a7a50"));
  Letter(p, c, right ? -W : 0, 2 * W, H, ink);
}
// The table holds plain function pointers, which can't carry arguments, so the letter, the side
// and the ink are template parameters. Alt changes only the ink, to blue, which tells the second c
// and s from the first.
template <char C, bool Right, bool Alt>
void Half(Painter& p, float W, float H) {
  LetterHalf(p, W, H, C, Right, Alt ? Hex("2a3a8a") : Hex("3a1a0a"));
}
void CaseBg(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("5a3a22"), Hex("2a1a0e")));
  p.OutlinedRect(80, 80, W - 80, H - 80, VGrad(Hex("7a4a2a"), Hex("4a2a16")), kInk, 4, 30);
  p.OutlinedRect(330, 330, 920, 520, VGrad(Hex("c8963a"), Hex("8a6020")), kInk, 3, 12);
  // Lies over the right end of the brass plate, which ends at 920, so it has to come after it.
  p.OutlinedRect(880, 380, 940, 500, Flat(Hex("2a1a10")), kGold, 2, 6);
}
void LockClosed(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.15f, H * 0.45f, W * 0.85f, H * 0.95f, VGrad(Shade(kGold, 1.2f), Shade(kGold, 0.7f)), kInk, 3, 8);
  p.Ring(W / 2, H * 0.45f, W * 0.25f, H * 0.3f, 10, Flat(Hex("a0a0a0")));
  p.Rect(W * 0.2f, H * 0.45f, W * 0.8f, H * 0.5f, Flat(Shade(kGold, 1.1f)));
  p.Ellipse(W / 2, H * 0.68f, 6, 10, Flat(kInk));
}
// The body and the keyhole have the same measures as in LockClosed, so only the shackle seems to
// move when one picture replaces the other. Keep them equal.
void LockOpen(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.15f, H * 0.45f, W * 0.85f, H * 0.95f, VGrad(Shade(kGold, 1.2f), Shade(kGold, 0.7f)), kInk, 3, 8);
  p.Ring(W * 0.3f, H * 0.3f, W * 0.25f, H * 0.25f, 10, Flat(Hex("a0a0a0")));
  p.Ellipse(W / 2, H * 0.68f, 6, 10, Flat(kInk));
}
void LockSlider(Painter& p, float W, float H) { p.OutlinedRect(2, 2, W - 2, H - 2, VGrad(Hex("e0e0e0"), Hex("808080")), kInk, 2, 4); }
// Both ends have the same colour and only the alpha runs, from 0 to 200, so the blur fades in
// without a change of tint.
void RollBlur(Painter& p, float W, float H) { p.Rect(0, 0, W, H, VGrad(Rgba{255, 250, 230, 0}, Rgba{255, 250, 230, 200}), 8); }

// The butcher's gears: toothed iron wheels with a red mark that shows the
// turn, the sliding bolts (triggers) and the wall with the chains drawn on.
void Gear(Painter& p, float W, float H, Rgba metal) {
  // The radii depend on W alone, so a gear needs a square picture; at a width of 100 the teeth
  // reach 46 and the gaps between them 38.
  const float cx = W / 2, cy = H / 2, r = W * 0.46f, root = W * 0.38f;
  std::vector<Pt> teeth;
  for (int i = 0; i < 48; ++i) {
    const float a = i * 3.14159265f * 2 / 48;
    // Points go in pairs: 0 and 1 on the root circle, 2 and 3 on the tip circle, and so on. Four
    // points make one tooth and its gap, so 48 points give twelve teeth with flat tops.
    const float rr = (i / 2) % 2 ? r : root;
    teeth.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
  }
  p.OutlinedPolygon(teeth, Ball(metal), kInk, 2);
  p.Ring(cx, cy, root * 0.7f, root * 0.7f, 6, Flat(Shade(metal, 0.6f)));
  for (int i = 0; i < 4; ++i) {
    const float a = i * 3.14159265f / 2;
    p.Line({cx, cy}, {cx + std::cos(a) * root * 0.7f, cy + std::sin(a) * root * 0.7f}, 8, Shade(metal, 0.7f));
  }
  // Drawn after the spokes to hide where they cross at the centre.
  p.OutlinedEllipse(cx, cy, W * 0.08f, W * 0.08f, Ball(Hex("c0c0c0")), kInk, 2);
  // The mark sits straight above the centre, between the inner ring and the foot of the teeth, and
  // so shows the unturned position.
  p.OutlinedEllipse(cx, cy - root * 0.85f, W * 0.05f, W * 0.05f, Flat(Hex("d02020")), kInk, 1.5f);
}
void GearBig(Painter& p, float W, float H) { Gear(p, W, H, Hex("7a7a82")); }
void GearSmall(Painter& p, float W, float H) { Gear(p, W, H, Hex("a07040")); }
void Bolt(Painter& p, float W, float H) {
  p.OutlinedRect(2, H * 0.2f, W - 2, H * 0.8f, VGrad(Hex("d0d0d8"), Hex("707078")), kInk, 2, 6);
  p.OutlinedEllipse(W * 0.85f, H / 2, H * 0.3f, H * 0.3f, Ball(Hex("b03030")), kInk, 2);
}
void GearsWall(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("3a3a3e"), Hex("141416")));
  for (float y = 0; y < H; y += 48) p.Line({0, y}, {W, y}, 2, Hex("2a2a2e"));
  // Each chain has nine links, 22 px apart. A link is 24 px high, so neighbours overlap by 2 px
  // and look joined. The first chain starts at y = -35, above the picture's top edge.
  for (const Pt c : {Pt{282, 55}, Pt{268, 282}, Pt{282, 463}})
    for (float y = c.y - 90; y < c.y + 90; y += 22) p.Ring(c.x, y, 8, 12, 3, Flat(Hex("9a9aa0")));
  p.OutlinedRect(520, 240, 900, 620, Flat(Rgba{0, 0, 0, 90}), Hex("5a5a60"), 3, 8);
}

// Every drawing function needs an entry here to be reachable by name. If a name is listed twice
// the map keeps the first entry, and a name listed here hides the same name in the tables of
// DrawPuzzleArtA and DrawPuzzleArtB.
const std::map<std::string, Art> kPuzzleArt = {
    {"gear_big", GearBig}, {"gear_small", GearSmall}, {"bolt", Bolt}, {"gears_wall", GearsWall},
    {"case_a1", Half<'a', false, false>}, {"case_a2", Half<'a', true, false>}, {"case_c1", Half<'c', false, false>},
    {"case_c2", Half<'c', true, false>},  {"case_c3", Half<'c', false, true>}, {"case_c4", Half<'c', true, true>},
    {"case_m1", Half<'m', false, false>}, {"case_m2", Half<'m', true, false>}, {"case_s1", Half<'s', false, false>},
    {"case_s2", Half<'s', true, false>},  {"case_s3", Half<'s', false, true>}, {"case_s4", Half<'s', true, true>},
    {"case_t1", Half<'t', false, false>}, {"case_t2", Half<'t', true, false>}, {"case_w1", Half<'w', false, false>},
    {"case_w2", Half<'w', true, false>},  {"case_bg", CaseBg},                 {"lock_closed", LockClosed},
    {"lock_open", LockOpen},              {"lock_slider", LockSlider},         {"roll_blur", RollBlur},
    {"door0", Door0}, {"door1", Door1}, {"door2", Door2}, {"door3", Door3}, {"door4", Door4}, {"door5", Door5},
    {"arrow_off0", ArrowOff0}, {"arrow_off1", ArrowOff1}, {"arrow_in0", ArrowIn0}, {"arrow_in1", ArrowIn1},
    {"doors_wall", DoorsWall},
    {"chip_board", ChipBoard}, {"chip1", Chip1}, {"chip2", Chip2}, {"chip3", Chip3}, {"nothing", Nothing},
    {"chip_table", ChipTable},
    {"die_blank", DieBlank},   {"die_dragon", DieDragon}, {"die_wyrm", DieWyrm},   {"die_bamboo", DieBamboo},
    {"die_circle", DieCircle}, {"die_bird", DieBird},     {"die_point", DiePoint}, {"dice_table", DiceTable},
    {"carriage_piece1", Piece1}, {"carriage_piece2", Piece2}, {"carriage_piece3", Piece3},
    {"carriage_piece4", Piece4}, {"carriage_bg", CarriageBg}, {"close_0", Close0},
    {"close_1", Close1},         {"skip_button", SkipButton}, {"charge_bar", ChargeBar},
    {"glow", Glow},              {"charge_path", ChargePath}, {"help_card", HelpCard},
    {"help_sign", HelpSign},     {"help_skull", HelpSkull},   {"help_plate", HelpPlate},
    {"help_glow", HelpGlow},     {"help_eye", HelpEye},
    {"help_page", HelpPage},
    {"help_paper", HelpPaper},
};

}  // namespace

// Makes the file's private Gear usable from other files; the clock and gear board pictures are
// drawn through it, so a change to the teeth in Gear shows there as well.
void GearShape(Painter& p, float W, float H, Rgba metal) { Gear(p, W, H, metal); }

// Returns true once a picture has been drawn, and false when none of the three lookups knows the
// name.
bool DrawPuzzleArt(const std::string& what, Painter& painter, float W, float H) {
  auto it = kPuzzleArt.find(what);
  // The second lookup runs only if the first returns false, so at most one of them draws.
  if (it == kPuzzleArt.end())
    return DrawPuzzleArtA(what, painter, W, H) || DrawPuzzleArtB(what, painter, W, H);
  it->second(painter, W, H);
  return true;
}

}  // namespace imagegen
