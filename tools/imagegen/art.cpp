// The demo chapter's pictures: rooms, furniture and the small things a
// player finds, drawn from shaded shapes with outlines.
#include <algorithm>
#include <cmath>
#include <algorithm>
#include <map>
#include <string>

#include "painter.h"

namespace imagegen {

namespace {

// Paints a named picture into an image that the caller has already sized. DrawArt clears the
// pixels, looks the name up in kArt and hands the function found there a Painter and the image's
// size; a name that is not in the table is offered to the other sets of pictures in turn. The
// functions share only the colours below and keep nothing between calls, so a picture depends on
// its name and size alone. Shapes go down from back to front, which makes the order of statements
// the depth order. Many positions are fractions of W and H, but others are plain pixels, and those
// do not scale with the image.
const Rgba kInk = Hex("1c120a");
// Shared by the furniture, the doors and the frames, usually through Shade for lighter and darker
// parts, so a change here recolours many pictures at once.
const Rgba kWood = Hex("8a5a32");
const Rgba kDarkWood = Hex("5a3a1e");
const Rgba kBrass = Hex("d8a840");

using Art = void (*)(Painter&, float W, float H);

// A floor of count boards has count - 1 seams, so the loop starts at 1 and leaves both outer edges
// bare: the study's 6 boards get 5 lines. The product is taken before the division to stay in
// float; i / count alone would be integer division and give 0.
void Planks(Painter& p, float x0, float y0, float x1, float y1, Rgba base, int count) {
  p.Rect(x0, y0, x1, y1, VGrad(Shade(base, 0.8f), Shade(base, 1.1f)));
  for (int i = 1; i < count; ++i) {
    const float y = y0 + (y1 - y0) * i / count;
    p.Line({x0, y}, {x1, y}, 2, Shade(base, 0.55f));
  }
}

// The bands meet at 0.58 and 0.73 of the height: paper, then wainscot, then floor. Each of these
// fractions appears in two neighbouring shapes, so move both together or a gap opens.
void StudyWall(Painter& p, float W, float H) {
  // Papered wall with stripes, a wood wainscot and a plank floor with a rug.
  p.Rect(0, 0, W, H * 0.58f, VGrad(Hex("4a5a3a"), Hex("2e3a26")));
  // Stripes are 10 wide, one every 48 pixels, and partly transparent so that the paper's gradient
  // still shows through them.
  for (float x = 0; x < W; x += 48) p.Rect(x, 0, x + 10, H * 0.58f, Flat(Rgba{70, 88, 56, 120}));
  p.Rect(0, 0, W, 28, VGrad(kDarkWood, Shade(kDarkWood, 0.6f)));
  p.Rect(0, H * 0.58f, W, H * 0.73f, VGrad(kWood, kDarkWood));
  // Panels are 140 wide on a step of 170, which leaves 30 between them. Only the left edge is
  // tested against W: at a width of 1024 the sixth and last panel runs from 870 to 1010, but other
  // widths can cut the last one off.
  for (float x = 20; x < W; x += 170)
    p.OutlinedRect(x, H * 0.60f, x + 140, H * 0.71f, VGrad(Shade(kWood, 1.1f), Shade(kWood, 0.8f)), kInk, 2, 4);
  Planks(p, 0, H * 0.73f, W, H, Hex("6a4424"), 6);
  // The rug reaches from 0.80 to 0.96 of the height, so it stays on the floor, which begins at
  // 0.73.
  p.OutlinedEllipse(W * 0.5f, H * 0.88f, W * 0.3f, H * 0.08f, VGrad(Hex("8a2a2a"), Hex("5a1616")), kInk, 3);
  p.Ellipse(W * 0.5f, H * 0.88f, W * 0.22f, H * 0.05f, Flat(Rgba{200, 150, 60, 90}));
}

// The sky and moon come first, then the glazing bars that cross them, and the sill last, covering
// the bottom 4 pixels of the window's frame.
void StudyWindow(Painter& p, float W, float H) {
  p.OutlinedRect(6, 6, W - 6, H - 20, VGrad(Hex("0a1030"), Hex("2a3a6a")), kDarkWood, 6, 6);
  // The remainders scatter the stars without a random source, so the picture is the same on each
  // run. With W 200 and H 300, star 4 lands at x 20 + 212 % 160 = 72 and y 20 + 148 % 180 = 168. W
  // must be at least 41 and H at least 2, or a divisor becomes zero.
  for (int i = 0; i < 14; ++i) p.Ellipse(20 + (i * 53) % int(W - 40), 20 + (i * 37) % int(H * 0.6f), 2, 2, Flat(Hex("fff0c0")));
  // Both radii come from W, which keeps the moon round whatever the window's proportions.
  p.Ellipse(W * 0.68f, H * 0.28f, W * 0.16f, W * 0.16f, Ball(Hex("f0ecd0")));
  p.Ellipse(W * 0.62f, H * 0.25f, W * 0.03f, W * 0.03f, Flat(Rgba{200, 196, 170, 255}));
  p.Rect(W / 2 - 5, 6, W / 2 + 5, H - 20, Flat(kDarkWood));
  p.Rect(6, H * 0.45f, W - 6, H * 0.45f + 10, Flat(kDarkWood));
  p.OutlinedRect(0, H - 24, W, H, VGrad(kWood, kDarkWood), kInk, 2, 3);
}

// Both states begin with the same outer frame, so exchanging one picture for the other at the same
// size leaves the frame where it was and changes only what is inside it.
void Door(Painter& p, float W, float H, bool open) {
  p.OutlinedRect(4, 4, W - 4, H, VGrad(Hex("6a4a2a"), Hex("3a2412")), kInk, 3, 4);
  if (!open) {
    p.OutlinedRect(18, 18, W - 18, H - 2, VGrad(kWood, kDarkWood), kInk, 2, 3);
    p.OutlinedRect(34, 40, W - 34, H * 0.45f, VGrad(Shade(kWood, 1.15f), Shade(kWood, 0.85f)), kInk, 2, 4);
    p.OutlinedRect(34, H * 0.52f, W - 34, H - 30, VGrad(Shade(kWood, 1.15f), Shade(kWood, 0.85f)), kInk, 2, 4);
    // The knob and the lock plate below it are both centred on W - 36, and they come after the
    // panels because they overlap the panels' right edge.
    p.OutlinedEllipse(W - 36, H * 0.5f, 9, 9, Ball(kBrass), kInk, 2);
    p.OutlinedRect(W - 42, H * 0.5f + 12, W - 30, H * 0.5f + 30, Flat(Hex("2a2a2a")), kInk, 1, 2);
  } else {
    // The lit hall beyond, and the leaf swung in against the frame.
    p.Rect(18, 18, W - 18, H - 2, VGrad(Hex("f0c060"), Hex("7a4a1a")));
    // The hall's floor narrows from the full opening at the bottom to the middle 0.4 of the width
    // at 0.55 of the height, which gives it depth. Its near corners are those of the lit rectangle
    // above.
    p.Polygon({{W * 0.3f, H * 0.55f}, {W * 0.7f, H * 0.55f}, {W - 18, H - 2}, {18, H - 2}}, VGrad(Hex("8a5a2a"), Hex("4a2a10")));
    p.Ellipse(W * 0.5f, H * 0.3f, W * 0.12f, W * 0.12f, Ball(Hex("fff0b0")));
    // The hinged edge at x 18 has the opening's full height, while the free edge at x 58 is 22
    // shorter at both ends, so the leaf seems to swing away. It is painted last to cover the
    // hall's light.
    p.OutlinedPolygon({{18, 18}, {58, 40}, {58, H - 24}, {18, H - 2}}, HGrad(kDarkWood, kWood), kInk, 2);
  }
}
// The table holds plain functions of painter, width and height, so a picture with an extra choice
// needs one small wrapper per variant. The cups, notes and torches do the same.
void DoorClosed(Painter& p, float W, float H) { Door(p, W, H, false); }
void DoorOpen(Painter& p, float W, float H) { Door(p, W, H, true); }

void Bookshelf(Painter& p, float W, float H) {
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(kWood, kDarkWood), kInk, 3, 3);
  const Rgba colours[] = {Hex("8a2a2a"), Hex("2a4a8a"), Hex("2a6a3a"), Hex("8a7a2a"), Hex("5a2a6a"), Hex("3a3a3a")};
  for (int shelf = 0; shelf < 4; ++shelf) {
    // Four equal storeys share the height inside a 16-pixel margin. With H 352 each is 80 high:
    // shelf 1 has its top at 96 and its bottom at 96 + 80 - 14 = 162. The 14 left over hold the
    // 12-pixel board and a gap of 2.
    const float top = 16 + shelf * (H - 32) / 4, bottom = top + (H - 32) / 4 - 14;
    p.Rect(14, top, W - 14, bottom + 2, Flat(Hex("24160a")));
    float x = 18;
    // The count of books is not fixed: x moves on by at least 14 each time, and the row ends once
    // a book would start at W - 34 or beyond.
    for (int i = 0; x < W - 34; ++i) {
      // Width, height and colour come from remainders of the book and shelf numbers, so the rows
      // look mixed but repeatable. On shelf 1, book 2 is 12 + 19 % 11 = 20 wide, 0.7 + 0.05 * 1 =
      // 0.75 of the space high, and takes colour 4.
      const float w = 12 + float((i * 7 + shelf * 5) % 11);
      // The factor runs from 0.7 to 0.95, so even the tallest book leaves air below the next
      // shelf.
      const float h = (bottom - top) * (0.7f + 0.05f * float((i * 3 + shelf) % 6));
      p.OutlinedRect(x, bottom - h, x + w, bottom, Cylinder(colours[(i + shelf * 2) % 6]), kInk, 1, 1);
      p.Rect(x + 2, bottom - h * 0.8f, x + w - 2, bottom - h * 0.75f, Flat(kBrass));
      x += w + 2;
    }
    // The board follows its books so that it covers the outline at their feet.
    p.Rect(8, bottom, W - 8, bottom + 12, VGrad(Shade(kWood, 1.2f), kDarkWood));
  }
}

void Desk(Painter& p, float W, float H) {
  p.OutlinedRect(20, 40, 40, H - 4, HGrad(kWood, kDarkWood), kInk, 2);
  p.OutlinedRect(W - 40, 40, W - 20, H - 4, HGrad(kWood, kDarkWood), kInk, 2);
  // The front overlaps the legs painted before it, and the desk top, which reaches down to 44,
  // hides the front's upper edge at 40.
  p.OutlinedRect(10, 40, W - 10, H * 0.55f, VGrad(kWood, kDarkWood), kInk, 2, 2);
  p.OutlinedRect(4, 20, W - 4, 44, VGrad(Shade(kWood, 1.3f), kWood), kInk, 2, 3);
  p.OutlinedRect(W * 0.3f, 54, W * 0.7f, H * 0.5f, VGrad(Shade(kWood, 1.15f), Shade(kWood, 0.8f)), kInk, 2, 3);
  // The knob's height is the middle of the drawer above, from 54 to H * 0.5: with H 200 that is
  // 77. Change the two together, and keep H above 108 or the drawer has no height.
  p.OutlinedEllipse(W * 0.5f, (54 + H * 0.5f) / 2, 8, 6, Ball(kBrass), kInk, 1.5f);
  // Papers and an ink pot on the top.
  p.OutlinedPolygon({{W * 0.08f, 22}, {W * 0.25f, 14}, {W * 0.28f, 26}, {W * 0.1f, 32}}, Flat(Hex("efe6cc")), kInk, 1);
  p.OutlinedEllipse(W * 0.82f, 20, 10, 12, Ball(Hex("202840")), kInk, 1.5f);
}

void Candle(Painter& p, float W, float H) {
  // Four frames side by side: the flame leans and grows in turn.
  const int frames = 4;
  // Frames are equal slices of the width, so a width divisible by 4 puts each frame's edge on a
  // whole pixel.
  const float fw = W / frames;
  for (int i = 0; i < frames; ++i) {
    // The lean runs 0, 3, 0, -3 and the growth 1, 1.1, 1, 1.1, so frames 0 and 2 are alike: the
    // flame passes through upright between its two sides, and the strip can loop.
    const float x = i * fw, lean = (i == 1 ? 3.0f : i == 3 ? -3.0f : 0.0f), grow = (i % 2 ? 1.1f : 1.0f);
    p.Ellipse(x + fw / 2, H * 0.3f, fw * 0.45f, fw * 0.45f, Flat(Rgba{255, 200, 80, 50}));
    p.OutlinedRect(x + fw * 0.3f, H * 0.45f, x + fw * 0.7f, H * 0.92f, Cylinder(Hex("f0e8d0")), kInk, 1.5f, 2);
    p.OutlinedEllipse(x + fw / 2, H * 0.94f, fw * 0.42f, H * 0.04f, Ball(kBrass), kInk, 1.5f);
    // Only the tip moves; the other three corners hold still so the flame stays on its candle. The
    // tip stands 30 or 33 pixels above the base while the side corners follow H, so above a height
    // of about 428 the upright tip would sink below them.
    p.Polygon({{x + fw / 2 + lean, H * 0.45f - 30 * grow}, {x + fw * 0.62f, H * 0.38f}, {x + fw / 2, H * 0.45f},
               {x + fw * 0.38f, H * 0.38f}},
              VGrad(Hex("fff8c0"), Hex("ff8a20")));
  }
}

void DrawerZoom(Painter& p, float W, float H) {
  // The open drawer from above: frame, inner walls, bottom with papers.
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(kDarkWood, Shade(kDarkWood, 0.7f)), Hex("d8b060"), 4, 8);
  // The four walls are strips between an outer rectangle 24 from the edge and the drawer's bottom
  // at 60, 70, W - 60, H - 60. Neighbours share corners, so moving one corner means changing it in
  // both walls and in the bottom. The different shades make the sides read as sloping.
  p.Polygon({{24, 24}, {W - 24, 24}, {W - 60, 70}, {60, 70}}, Flat(Shade(kWood, 0.7f)));
  p.Polygon({{24, 24}, {60, 70}, {60, H - 60}, {24, H - 24}}, Flat(Shade(kWood, 0.8f)));
  p.Polygon({{W - 24, 24}, {W - 24, H - 24}, {W - 60, H - 60}, {W - 60, 70}}, Flat(Shade(kWood, 0.6f)));
  p.Rect(60, 70, W - 60, H - 60, VGrad(Shade(kWood, 0.9f), Shade(kWood, 0.65f)));
  p.Polygon({{24, H - 24}, {60, H - 60}, {W - 60, H - 60}, {W - 24, H - 24}}, Flat(Shade(kWood, 1.1f)));
  p.OutlinedPolygon({{80, 90}, {220, 80}, {230, 180}, {90, 190}}, Flat(Hex("eee2c4")), kInk, 1);
  // The lines rise 7 pixels over 105, close to the slant of the paper's top edge, which rises 10
  // over 140. The last runs from 165 to 158, well above the paper's lower edge.
  for (int i = 0; i < 5; ++i) p.Line({100, 105.0f + i * 15}, {205, 98.0f + i * 15}, 1.5f, Hex("6a6a80"));
  p.OutlinedEllipse(W - 120, 120, 22, 22, Ball(Hex("5a5a5a")), kInk, 1.5f);
}

void Key(Painter& p, float W, float H) {
  const float cy = H / 2;
  // A thicker ink ring goes under a thinner brass one with the same radii; the ink still showing
  // serves as the outline. Cup's handle is made the same way.
  p.Ring(H * 0.45f + 2, cy, H * 0.3f, H * 0.3f, H * 0.28f, Flat(kInk));
  p.Ring(H * 0.45f + 2, cy, H * 0.3f, H * 0.3f, H * 0.22f, Ball(kBrass));
  // The bow is sized from H alone, while the shaft's end and the teeth are measured from W. A
  // wider picture therefore only lengthens the shaft.
  p.OutlinedRect(H * 0.8f, cy - H * 0.09f, W - 6, cy + H * 0.09f, VGrad(Shade(kBrass, 1.2f), Shade(kBrass, 0.7f)), kInk, 1.5f);
  p.OutlinedRect(W - 26, cy, W - 18, cy + H * 0.32f, Flat(kBrass), kInk, 1.5f);
  p.OutlinedRect(W - 12, cy, W - 6, cy + H * 0.25f, Flat(kBrass), kInk, 1.5f);
}

// The green gemstone of the chip board, cut like the gem on its chip: a
// table on top, the crown's facets and the pavilion narrowing below.
void Gemstone(Painter& p, float W, float H) {
  const Rgba light = Hex("a0ffc8"), mid = Hex("30c070"), dark = Hex("107040");
  // These corners are named because the outline, the facets and the dividing line all use them;
  // sharing them keeps the edges meeting at any size.
  const Pt left{W * 0.06f, H * 0.36f}, right{W * 0.94f, H * 0.36f}, tip{W * 0.5f, H * 0.94f};
  const Pt tl{W * 0.3f, H * 0.08f}, tr{W * 0.7f, H * 0.08f};
  p.OutlinedPolygon({tl, tr, right, tip, left}, VGrad(mid, dark), kInk, 2);
  p.Polygon({tl, tr, {W * 0.62f, H * 0.36f}, {W * 0.38f, H * 0.36f}}, VGrad(light, mid));
  // The lower facet starts on the same two points, 0.38 and 0.62 of the width, where the crown's
  // middle facet ends.
  p.Polygon({{W * 0.38f, H * 0.36f}, {W * 0.62f, H * 0.36f}, tip}, VGrad(mid, Shade(dark, 1.3f)));
  p.Line(left, right, 1.5f, kInk);
  p.Ellipse(W * 0.4f, H * 0.2f, W * 0.06f, H * 0.05f, Flat(Rgba{255, 255, 255, 200}));
}

void CabinetBack(Painter& p, float W, float H) {
  // A tall curio cabinet filling the view: back panel and three shelves.
  p.Rect(0, 0, W, H, VGrad(Hex("3a2818"), Hex("1c120a")));
  p.OutlinedRect(40, 20, W - 40, H - 20, VGrad(Hex("5a3a22"), Hex("2a1a0c")), kInk, 6, 10);
  // The shelves stand at fixed heights 230, 450 and 670, each with a recess reaching 190 above it.
  // The recess at 450 begins at 260, 12 below the underside of the shelf before it. The lowest
  // board ends at 688, so the cabinet needs a height of at least 708 to hold it.
  for (int i = 0; i < 3; ++i) {
    const float y = 230.0f + i * 220;
    p.Rect(60, y - 190, W - 60, y, VGrad(Hex("4a3020"), Hex("2c1c10")));
    p.OutlinedRect(50, y, W - 50, y + 18, VGrad(Shade(kWood, 1.3f), kDarkWood), kInk, 2, 2);
  }
  // Painted last and nearly transparent, the glow tints the top recess without hiding it.
  p.Ellipse(W / 2, 120, 300, 90, Flat(Rgba{255, 220, 150, 30}));
}

void HallBack(Painter& p, float W, float H) {
  // A corridor running away from the viewer to a lantern on the far wall.
  p.Rect(0, 0, W, H, Flat(Hex("2a2016")));
  // The side walls and floor all end in the corners of the far wall, at 0.38 and 0.62 across and
  // 0.3 and 0.66 down. The right wall swaps the left one's gradient colours, so both grow darker
  // with distance. The ceiling is simply the first fill left uncovered.
  p.Polygon({{0, 0}, {W * 0.38f, H * 0.3f}, {W * 0.38f, H * 0.66f}, {0, H}}, HGrad(Hex("4a3a28"), Hex("2a2016")));
  p.Polygon({{W, 0}, {W * 0.62f, H * 0.3f}, {W * 0.62f, H * 0.66f}, {W, H}}, HGrad(Hex("2a2016"), Hex("4a3a28")));
  p.Polygon({{0, H}, {W * 0.38f, H * 0.66f}, {W * 0.62f, H * 0.66f}, {W, H}}, VGrad(Hex("3a2a1a"), Hex("6a4a2a")));
  p.Rect(W * 0.38f, H * 0.3f, W * 0.62f, H * 0.66f, VGrad(Hex("5a4a34"), Hex("3a2e20")));
  p.Ellipse(W / 2, H * 0.42f, 160, 160, Flat(Rgba{255, 200, 100, 60}));
  p.OutlinedRect(W / 2 - 26, H * 0.36f, W / 2 + 26, H * 0.5f, VGrad(Hex("fff0b0"), Hex("ffb040")), kInk, 4, 6);
  p.OutlinedPolygon({{W / 2 - 34, H * 0.36f}, {W / 2, H * 0.31f}, {W / 2 + 34, H * 0.36f}}, Flat(Hex("3a3a3a")), kInk, 2);
  for (int i = 0; i < 5; ++i) {
    const float y = H * 0.66f + (H * 0.34f) * (i + 1) / 6;
    // t is 0 at the far wall and 1 at the front. The inset 0.38 * W * (1 - t) follows the floor's
    // slanting sides, so each line ends exactly on the walls: for i = 2, t is 0.5 and the line
    // runs from 0.19 to 0.81 of the width.
    const float t = (y - H * 0.66f) / (H * 0.34f);
    p.Line({W * 0.38f * (1 - t), y}, {W - W * 0.38f * (1 - t), y}, 2, Hex("2a1a0c"));
  }
  // The keeper's chest by the right wall.
  p.OutlinedRect(760, 520, 960, 640, VGrad(Shade(kWood, 1.1f), Shade(kDarkWood, 0.8f)), kInk, 3, 6);
  // The lid overlaps the chest's body by 10 pixels, and the lock lies across that join. These are
  // fixed pixels, so the chest does not follow the corridor when the size changes.
  p.OutlinedRect(760, 480, 960, 530, VGrad(Shade(kWood, 1.3f), Shade(kWood, 0.9f)), kInk, 3, 12);
  p.OutlinedRect(848, 515, 872, 545, Cylinder(kBrass), kInk, 2, 3);
}

// The hidden objects.
void Apple(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H * 0.56f, W * 0.38f, H * 0.36f, Ball(Hex("c8281c")), kInk, 2);
  // The stalk starts a little below the apple's top edge, at 0.24 against 0.20 of the height, so
  // no gap shows between them.
  p.Line({W / 2, H * 0.24f}, {W * 0.56f, H * 0.08f}, 4, Hex("4a2a10"));
  p.OutlinedEllipse(W * 0.66f, H * 0.16f, W * 0.12f, H * 0.06f, VGrad(Hex("6ac040"), Hex("2a6a1a")), kInk, 1);
}
// The handle goes first so that the body covers its inner side. The rim spans 0.12 to 0.78 of the
// width, exactly the body's two upper corners; reshape them together.
void Cup(Painter& p, float W, float H, Rgba c) {
  p.Ring(W * 0.76f, H * 0.5f, W * 0.13f, H * 0.17f, 9, Flat(kInk));
  p.Ring(W * 0.76f, H * 0.5f, W * 0.13f, H * 0.17f, 5, Flat(c));
  p.OutlinedPolygon({{W * 0.12f, H * 0.25f}, {W * 0.78f, H * 0.25f}, {W * 0.68f, H * 0.85f}, {W * 0.22f, H * 0.85f}}, Cylinder(c), kInk, 2);
  p.OutlinedEllipse(W * 0.45f, H * 0.25f, W * 0.33f, H * 0.07f, Flat(Shade(c, 0.6f)), kInk, 1.5f);
  p.OutlinedEllipse(W * 0.45f, H * 0.9f, W * 0.34f, H * 0.06f, Ball(Shade(c, 0.9f)), kInk, 1.5f);
}
void CupA(Painter& p, float W, float H) { Cup(p, W, H, Hex("e8e4dc")); }
void CupB(Painter& p, float W, float H) { Cup(p, W, H, Hex("6a9ad8")); }
void Book(Painter& p, float W, float H) {
  p.OutlinedPolygon({{W * 0.1f, H * 0.3f}, {W * 0.75f, H * 0.15f}, {W * 0.9f, H * 0.65f}, {W * 0.25f, H * 0.85f}}, Flat(Hex("f0e8d0")), kInk, 2);
  // The cover is the block of pages moved up by 0.08 of the height, and the pages still visible
  // below it give the book its thickness.
  p.OutlinedPolygon({{W * 0.1f, H * 0.22f}, {W * 0.75f, H * 0.07f}, {W * 0.9f, H * 0.57f}, {W * 0.25f, H * 0.77f}}, VGrad(Hex("2a5a9a"), Hex("1a3a6a")), kInk, 2);
  p.Line({W * 0.3f, H * 0.3f}, {W * 0.6f, H * 0.23f}, 3, kBrass);
}
void Clock(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H / 2, W * 0.42f, H * 0.42f, Ball(kBrass), kInk, 2);
  p.OutlinedEllipse(W / 2, H / 2, W * 0.33f, H * 0.33f, Flat(Hex("f8f0dc")), kInk, 1.5f);
  p.Line({W / 2, H / 2}, {W / 2, H * 0.25f}, 3, kInk);
  p.Line({W / 2, H / 2}, {W * 0.68f, H * 0.56f}, 3, kInk);
  for (int i = 0; i < 12; ++i) {
    // Marks are 30 degrees apart, starting at the right. As y grows downwards, i = 3 falls at the
    // bottom of the dial. At 0.28 of the size they lie inside the dial's 0.33.
    const float a = i * 3.14159f / 6;
    p.Ellipse(W / 2 + std::cos(a) * W * 0.28f, H / 2 + std::sin(a) * H * 0.28f, 1.5f, 1.5f, Flat(kInk));
  }
}
void Bottle(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.4f, H * 0.04f, W * 0.6f, H * 0.14f, Flat(Hex("8a6a4a")), kInk, 1.5f, 2);
  // The points go once round the silhouette, mirrored about the middle. The neck starts at 0.12,
  // above the cork's lower end at 0.14, so the cork looks pushed in.
  p.OutlinedPolygon({{W * 0.42f, H * 0.12f}, {W * 0.58f, H * 0.12f}, {W * 0.58f, H * 0.32f}, {W * 0.8f, H * 0.45f},
                     {W * 0.8f, H * 0.95f}, {W * 0.2f, H * 0.95f}, {W * 0.2f, H * 0.45f}, {W * 0.42f, H * 0.32f}},
                    Cylinder(Hex("2a7a4a")), kInk, 2);
  p.OutlinedRect(W * 0.26f, H * 0.55f, W * 0.74f, H * 0.78f, Flat(Hex("efe2c0")), kInk, 1);
}
void SprayCan(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.42f, H * 0.03f, W * 0.58f, H * 0.14f, Flat(Hex("2a2a2a")), kInk, 1.5f, 2);
  p.OutlinedEllipse(W * 0.5f, H * 0.2f, W * 0.26f, H * 0.07f, Ball(Hex("c8ccd8")), kInk, 1.5f);
  // The can covers the lower half of the metal dome, leaving a rounded shoulder, just as the dome
  // covers the foot of the nozzle.
  p.OutlinedRect(W * 0.24f, H * 0.2f, W * 0.76f, H * 0.95f, Cylinder(Hex("a8b0c0")), kInk, 2, 4);
  p.Rect(W * 0.25f, H * 0.44f, W * 0.75f, H * 0.72f, Cylinder(Hex("c02020")));
  p.Line({W * 0.58f, H * 0.08f}, {W * 0.9f, H * 0.04f}, 2, Hex("f0e8d0"));
}
// A red beam: a white-hot core in a glow that fades out towards both edges.
void LaserBeam(Painter& p, float W, float H) {
  // The colour depends only on the height v, so the beam is even along its length and can be
  // stretched that way. d is 0 on the middle line and 1 at both edges; the white core fills the
  // middle fifth, where d is below 0.2. At d = 0.5 only the glow is left, 0.25, for an alpha of
  // 63.
  p.Rect(0, 0, W, H, [](float, float v) {
    const float d = std::fabs(v - 0.5f) * 2;
    const float core = d < 0.2f ? 1 - d / 0.2f : 0;
    const float glow = (1 - d) * (1 - d);
    // The limit of 1 is needed because glow and core add up to 2 on the middle line, and 510 does
    // not fit in the 8-bit alpha.
    return Rgba{255, uint8_t(40 + 200 * core), uint8_t(40 + 200 * core), uint8_t(255 * std::min(1.0f, glow + core))};
  });
}
void Hat(Painter& p, float W, float H) {
  p.OutlinedEllipse(W / 2, H * 0.8f, W * 0.46f, H * 0.12f, Ball(Hex("2a2a30")), kInk, 2);
  // The crown ends on the brim's middle line and is painted over it, so the brim's front half
  // shows below.
  p.OutlinedRect(W * 0.26f, H * 0.12f, W * 0.74f, H * 0.8f, Cylinder(Hex("33333c")), kInk, 2, 4);
  p.Rect(W * 0.26f, H * 0.62f, W * 0.74f, H * 0.72f, Flat(Hex("8a2020")));
}
void Bell(Painter& p, float W, float H) {
  p.OutlinedPolygon({{W * 0.5f, H * 0.08f}, {W * 0.72f, H * 0.3f}, {W * 0.78f, H * 0.7f}, {W * 0.92f, H * 0.82f},
                     {W * 0.08f, H * 0.82f}, {W * 0.22f, H * 0.7f}, {W * 0.28f, H * 0.3f}},
                    Cylinder(kBrass), kInk, 2);
  p.OutlinedEllipse(W / 2, H * 0.9f, W * 0.1f, H * 0.07f, Ball(kBrass), kInk, 1.5f);
}
void Spoon(Painter& p, float W, float H) {
  // The wider ink line under the metal one outlines the handle, and the bowl then covers the upper
  // end of both.
  p.Line({W * 0.15f, H * 0.85f}, {W * 0.62f, H * 0.38f}, 7, kInk);
  p.Line({W * 0.15f, H * 0.85f}, {W * 0.62f, H * 0.38f}, 4, Hex("c8ccd8"));
  p.OutlinedEllipse(W * 0.72f, H * 0.28f, W * 0.18f, H * 0.13f, Ball(Hex("d8dce8")), kInk, 2);
}
// ruled decides two things together: whether the three lines at the quarter heights are drawn, and
// whether the pin sits in the middle or in the corner.
void NotePaper(Painter& p, float W, float H, bool ruled) {
  p.OutlinedRect(4, 4, W - 4, H - 4, VGrad(Hex("f4ecd4"), Hex("d8ccac")), kInk, 2, 3);
  if (ruled)
    for (int i = 1; i < 4; ++i) p.Line({12, H * i / 4}, {W - 12, H * i / 4}, 1.5f, Hex("7a6a5a"));
  // The card's list starts at its top middle: its pin goes in the corner.
  const float pinX = ruled ? W / 2 : 14;
  p.OutlinedEllipse(pinX, 8, 5, 5, Ball(Hex("c02020")), kInk, 1);
}
// The clue note lying in a scene is ruled; the display's card, which its
// texts are laid out on freely, is not (a rule would strike them through).
void Note(Painter& p, float W, float H) { NotePaper(p, W, H, true); }
void NoteCard(Painter& p, float W, float H) { NotePaper(p, W, H, false); }

// The note card on its way to the display: six frames of one turn about its
// upright axis, the sealed back showing in the middle ones.
void NoteFly(Painter& p, float W, float H) {
  const int frames = 6;
  const float fw = W / frames;
  for (int i = 0; i < frames; ++i) {
    // Each frame turns 60 degrees, so the cosine runs 1, 0.5, -0.5, -1, -0.5, 0.5, and frames 2 to
    // 4 show the back. With fw 120 the half widths are 54, 27, 27, 54, 27, 27. The step is written
    // for six frames: another count needs another angle. The floor of 0.08 would keep an edge-on
    // card visible, but these angles never get that narrow.
    const float c = std::cos(float(i) * 3.14159265f / 3), half = std::max(0.08f, std::fabs(c)) * (fw / 2 - 6);
    const float cx = i * fw + fw / 2;
    if (c >= 0) {
      p.OutlinedRect(cx - half, 6, cx + half, H - 6, VGrad(Hex("f4ecd4"), Hex("d8ccac")), kInk, 2, 3);
      for (int l = 1; l < 4; ++l) p.Line({cx - half * 0.8f, H * l / 4}, {cx + half * 0.8f, H * l / 4}, 1.5f, Hex("7a6a5a"));
    } else {
      p.OutlinedRect(cx - half, 6, cx + half, H - 6, VGrad(Hex("c8b48c"), Hex("a08a62")), kInk, 2, 3);
      // The seal narrows with the card but keeps its height, as a round seal does when it turns
      // away.
      p.OutlinedEllipse(cx, H / 2, std::max(2.0f, half * 0.35f), 16, Ball(Hex("b02018")), kInk, 1);
    }
  }
}
// The card arriving at the display's edge: eight frames of a golden glow
// gathering on the card's place while sparks close in on it and fade.
void NoteAppear(Painter& p, float W, float H) {
  const int frames = 8;
  const float fw = W / frames, cy = H * 0.49f;
  for (int i = 0; i < frames; ++i) {
    // Dividing by frames - 1 makes t reach exactly 1 in the last frame. The centre lies slightly
    // left of the frame's middle, and all the shapes of a frame use it.
    const float t = float(i) / (frames - 1), cx = i * fw + fw * 0.475f;
    const float fade = 1.0f - t * t;
    // The glow is strongest near t = 0.45, at about 210, starts at 102 and ends at 78, so the
    // value stays within 8 bits. A steeper slope could take it below zero.
    const uint8_t a = uint8_t(60 + 150 * (1.0f - std::fabs(t - 0.45f) * 1.6f));
    p.Ellipse(cx, cy, fw * (0.25f + 0.2f * t), H * (0.2f + 0.12f * t), Flat(Rgba{255, 196, 72, a}));
    // The ring shrinks and fades to nothing while the glow beneath it grows.
    p.Ring(cx, cy, fw * (0.45f - 0.15f * t), H * (0.3f - 0.06f * t), 4, Flat(Rgba{255, 224, 120, uint8_t(230 * fade)}));
    const float r = 0.46f - 0.36f * t;
    for (int k = 0; k < 10; ++k) {
      // 0.6283 is a tenth of a full turn, which spaces the ten sparks evenly. The added t * 1.5
      // turns them as the radius falls from 0.46 to 0.10, so they spiral inwards.
      const float angle = float(k) * 0.6283f + t * 1.5f;
      const float sx = cx + std::cos(angle) * fw * r, sy = cy + std::sin(angle) * H * r * 0.9f;
      // Sparks fade from 255 to 60, so they are still faintly there in the last frame.
      p.Ellipse(sx, sy, 7, 7, Flat(Rgba{255, 240, 150, uint8_t(60 + 195 * fade)}));
    }
  }
}

// The heads-up display: the bar along the bottom of the play screen (the
// rest of the frame is clear) and the satchel that holds the items.
void HudFrame(Painter& p, float W, float H) {
  p.Rect(0, H - 62, W, H, VGrad(Shade(kWood, 0.9f), Shade(kDarkWood, 0.6f)));
  // The brass strip straddles the bar's upper edge at H - 62 and hides it; the corner block comes
  // next and covers the strip's left end.
  p.Rect(0, H - 64, W, H - 60, Flat(kBrass));
  // This block is measured from the bottom, but the plaque on it has fixed rows 486 to 546. At a
  // height of 600 the block starts at 480 and holds the plaque; at another height only the block
  // would move.
  p.OutlinedRect(0, H - 120, 200, H, VGrad(Shade(kWood, 1.0f), Shade(kDarkWood, 0.7f)), kInk, 3, 14);
  // The plaque under the location caption: the small "Location" line
  // centred on (95, 501) and the room's name below it.
  p.OutlinedRect(6, 486, 190, 546, VGrad(Hex("3a2a1a"), Hex("20160c")), kBrass, 2, 6);
}
void Bag(Painter& p, float W, float H) {
  const Rgba leather = Hex("8a4a22");
  p.OutlinedRect(W * 0.1f, H * 0.3f, W * 0.9f, H * 0.95f, VGrad(Shade(leather, 1.15f), Shade(leather, 0.7f)), kInk, 2, 10);
  p.OutlinedRect(W * 0.1f, H * 0.3f, W * 0.9f, H * 0.58f, VGrad(Shade(leather, 1.3f), Shade(leather, 0.9f)), kInk, 2, 8);
  // The clasp reaches from 0.50 to 0.66 of the height, across the flap's lower edge at 0.58, so it
  // seems to hold the flap shut.
  p.OutlinedRect(W * 0.44f, H * 0.5f, W * 0.56f, H * 0.66f, Cylinder(kBrass), kInk, 1.5f, 2);
  p.Line({W * 0.28f, H * 0.3f}, {W * 0.4f, H * 0.06f}, 5, kInk);
  p.Line({W * 0.72f, H * 0.3f}, {W * 0.6f, H * 0.06f}, 5, kInk);
  p.Line({W * 0.4f, H * 0.06f}, {W * 0.6f, H * 0.06f}, 5, kInk);
}

// The flashlight's switch: a torch lying along the bottom of its picture,
// off or lit. The display pins the picture 105, 39 up and left of its pivot,
// which puts its upper part over the location's plaque: the torch keeps to
// the box (84, 50)-(206, 78) below it (gui_flashlight.cpp names that box).
void Torch(Painter& p, float W, float H, bool lit) {
  (void)W, (void)H;
  // The size is ignored on purpose: these four numbers place the whole torch. The head adds 4
  // above and below, giving 53 to 76, which with its outline stays inside the box named above. lit
  // changes nothing but the lens colour, so both pictures line up.
  const float x0 = 86, y0 = 57, x1 = 204, y1 = 72;
  p.OutlinedRect(x0, y0, x1 - 18, y1, Cylinder(Hex("4a4a52")), kInk, 2, 4);
  p.OutlinedRect(x1 - 20, y0 - 4, x1, y1 + 4, Cylinder(kBrass), kInk, 2, 3);
  p.OutlinedEllipse(x1 - 10, (y0 + y1) / 2, 5, (y1 - y0) / 2, Ball(lit ? Hex("fff4c0") : Hex("807860")), kInk, 1.5f);
}
// A pair of lit candles standing on the display's bottom bar: wax, wick
// and a flame with its glow.
void Candles(Painter& p, float W, float H) {
  const Rgba wax = Hex("efe2c0");
  for (const float cx : {W * 0.3f, W * 0.68f}) {
    // The left candle is the taller one. Wick, flame and glow are all placed from top, so changing
    // a height here moves them along with it.
    const float top = cx < W * 0.5f ? H * 0.42f : H * 0.52f;
    p.Ellipse(cx, top - 9, 11, 13, Flat(Rgba{255, 200, 90, 70}));
    p.OutlinedRect(cx - 7, top, cx + 7, H - 2, HGrad(Shade(wax, 1.05f), Shade(wax, 0.7f)), kInk, 1.5f, 3);
    p.Line({cx, top}, {cx, top - 4}, 1.5f, kInk);
    p.OutlinedEllipse(cx, top - 10, 4, 7, Ball(Hex("ffd060")), Hex("c86020"), 1);
  }
}
// The strike-through of a found clue line: a 3-pixel line across the middle
// of a 24-pixel picture (placed 12 above the letters' middle); its shadow is
// the same line a pixel right and two lower.
void Strike(Painter& p, float W, float H) { p.Rect(0, H / 2 - 1, W, H / 2 + 2, Flat(Hex("5a1a10"))); }
// With H 24 the line covers 11 to 14 and its shadow 13 to 16, so the two overlap by one pixel when
// laid at the same place.
void StrikeShadow(Painter& p, float W, float H) { p.Rect(1, H / 2 + 1, W, H / 2 + 4, Flat(Hex("b8a890"))); }
void TorchOff(Painter& p, float W, float H) { Torch(p, W, H, false); }
void TorchOn(Painter& p, float W, float H) { Torch(p, W, H, true); }

void ZoomBorder(Painter& p, float W, float H) {
  // A carved frame around the close-up (which sits 34, 29 inside it).
  const Rgba gold = Hex("c8963a");
  p.OutlinedRect(4, 4, W - 4, 34, VGrad(Shade(gold, 1.2f), Shade(gold, 0.7f)), kInk, 2, 6);
  p.OutlinedRect(4, H - 34, W - 4, H - 4, VGrad(Shade(gold, 1.2f), Shade(gold, 0.7f)), kInk, 2, 6);
  // The side bars are painted over the ends of the top and bottom bars, and the round studs then
  // cover the corners. The middle is never touched, so it stays transparent from DrawArt's
  // clearing.
  p.OutlinedRect(4, 4, 38, H - 4, HGrad(Shade(gold, 1.2f), Shade(gold, 0.7f)), kInk, 2, 6);
  p.OutlinedRect(W - 38, 4, W - 4, H - 4, HGrad(Shade(gold, 1.2f), Shade(gold, 0.7f)), kInk, 2, 6);
  for (const Pt c : {Pt{20, 18}, Pt{W - 20, 18}, Pt{20, H - 18}, Pt{W - 20, H - 18}})
    p.OutlinedEllipse(c.x, c.y, 12, 12, Ball(gold), kInk, 2);
}

// A soft cloud of overlapping puffs, lighter on top, half see-through.
void Cloud(Painter& p, float W, float H) {
  Rgba top = Hex("f4f6fa"), bottom = Hex("a8b0c0");
  top.a = 210;
  bottom.a = 190;
  const struct {
    float x, y, rx, ry;
  } puffs[] = {{0.22f, 0.62f, 0.2f, 0.3f}, {0.42f, 0.45f, 0.24f, 0.38f}, {0.62f, 0.5f, 0.22f, 0.34f},
               {0.8f, 0.64f, 0.18f, 0.28f}, {0.5f, 0.7f, 0.4f, 0.26f}};
  // Positions and radii are fractions of the picture, and each puff lies wholly inside it, the
  // nearest 0.02 from a side, so no edge of the cloud is cut straight at any size.
  for (const auto& puff : puffs) p.Ellipse(W * puff.x, H * puff.y, W * puff.rx, H * puff.ry, VGrad(top, bottom));
}
// The keeper's casket of signs: a little chest on the study's wall shelf,
// its velvet-lined inside (a hidden-object scene), and the four signs of
// the amulet lying in it.
void Casket(Painter& p, float W, float H) {
  p.OutlinedRect(W * 0.06f, H * 0.42f, W * 0.94f, H * 0.94f, VGrad(Shade(kWood, 1.2f), kDarkWood), kInk, 2, 3);
  // The lid's lower corners are the front's upper ones, and the clasp then spans the join at 0.42.
  p.OutlinedPolygon({{W * 0.06f, H * 0.42f}, {W * 0.14f, H * 0.1f}, {W * 0.86f, H * 0.1f}, {W * 0.94f, H * 0.42f}},
                    VGrad(Shade(kWood, 1.4f), kWood), kInk, 2);
  p.OutlinedRect(W * 0.44f, H * 0.36f, W * 0.56f, H * 0.6f, Ball(kBrass), kInk, 1.5f, 2);
  for (float x : {0.2f, 0.8f}) p.Line({W * x, H * 0.12f}, {W * x, H * 0.92f}, 3, kBrass);
}
void CasketBack(Painter& p, float W, float H) {
  p.Rect(0, 0, W, H, VGrad(Hex("2a1a10"), Hex("120a06")));
  p.OutlinedRect(30, 30, W - 30, H - 30, VGrad(Shade(kWood, 1.1f), kDarkWood), kInk, 6, 12);
  p.Rect(70, 70, W - 70, H - 70, VGrad(Hex("6a1028"), Hex("3a0814")), 10);
  // The first and last lines lie on the lining's upper and lower edges, with two between them: at
  // H 740 they are at 70, 270, 470 and 670.
  for (int i = 0; i < 4; ++i) p.Line({70, 70.0f + i * (H - 140) / 3}, {W - 70, 70.0f + i * (H - 140) / 3}, 3, Hex("2a0410"));
  p.Ellipse(W / 2, H * 0.3f, 320, 140, Flat(Rgba{255, 210, 160, 28}));
}
void SignStar(Painter& p, float W, float H) {
  std::vector<Pt> pts;
  for (int i = 0; i < 10; ++i) {
    // The points start straight up and step by 36 degrees, even ones on the outer radius and odd
    // ones on the inner. In a picture of 100 by 100, point 0 is at (50, 4) and point 1 near (61.8,
    // 33.8). Taking the smaller side keeps the star regular in an oblong picture.
    const float a = -1.5707963f + i * 3.14159265f / 5, r = (i % 2 ? 0.2f : 0.46f) * std::min(W, H);
    pts.push_back({W / 2 + r * std::cos(a), H / 2 + r * std::sin(a)});
  }
  p.OutlinedPolygon(pts, Ball(Hex("f0d050")), kInk, 2);
}
void SignMoon(Painter& p, float W, float H) {
  std::vector<Pt> pts;
  const float r = 0.44f * std::min(W, H);
  // The outer arc runs from the top down the right side.
  for (int i = 0; i <= 24; ++i) {
    const float a = -1.5707963f + i * 3.14159265f / 24;
    pts.push_back({W / 2 + r * std::cos(a), H / 2 + r * std::sin(a)});
  }
  // The inner arc must run back upwards, or the outline would cross itself. Only its x is scaled
  // by 0.45, so both arcs meet at the tips, where the cosine is 0, and the crescent is 0.55 * r
  // thick at its middle.
  for (int i = 24; i >= 0; --i) {
    const float a = -1.5707963f + i * 3.14159265f / 24;
    pts.push_back({W / 2 + 0.45f * r * std::cos(a), H / 2 + r * std::sin(a)});
  }
  p.OutlinedPolygon(pts, Ball(Hex("d8e0f0")), kInk, 2);
}
void SignSun(Painter& p, float W, float H) {
  const float r = 0.26f * std::min(W, H);
  for (int i = 0; i < 12; ++i) {
    const float a = i * 3.14159265f / 6;
    // Rays reach 1.75 * 0.26 = 0.455 of the smaller side, just inside the picture. The disc
    // follows and covers their inner ends.
    p.Line({W / 2 + r * std::cos(a), H / 2 + r * std::sin(a)}, {W / 2 + 1.75f * r * std::cos(a), H / 2 + 1.75f * r * std::sin(a)},
           4, Hex("f0a020"));
  }
  p.OutlinedEllipse(W / 2, H / 2, r, r, Ball(Hex("ffc030")), kInk, 2);
}
void Medallion(Painter& p, float W, float H) {
  const float r = 0.42f * std::min(W, H);
  p.Ring(W / 2, H / 2, r, r, r * 0.3f, Ball(kBrass));
  p.OutlinedEllipse(W / 2, H / 2, r * 0.55f, r * 0.55f, Ball(Hex("30a070")), kInk, 2);
  // The hanger runs from the ring's top almost to the picture's edge.
  p.Line({W / 2, H / 2 - r}, {W / 2, 2}, 3, kBrass);
}

// Maps a picture's name to its function. A new picture needs an entry here to be found. Names must
// be unique, as the map keeps only the first of two equal keys, and a name listed here hides the
// same name in the other sets.
const std::map<std::string, Art> kArt = {
    {"note_fly", NoteFly}, {"note_appear", NoteAppear},
    {"zoom_border", ZoomBorder}, {"hud_frame", HudFrame}, {"bag", Bag}, {"candles", Candles}, {"strike", Strike}, {"strike_shadow", StrikeShadow}, {"torch_off", TorchOff}, {"torch_on", TorchOn}, {"cloud", Cloud},
    {"study_wall", StudyWall}, {"study_window", StudyWindow}, {"door_closed", DoorClosed}, {"door_open", DoorOpen},
    {"bookshelf", Bookshelf},  {"desk", Desk},                {"candle", Candle},           {"drawer_zoom", DrawerZoom},
    {"key", Key},              {"cabinet_back", CabinetBack}, {"hall_back", HallBack},      {"apple", Apple},
    {"cup_a", CupA},           {"cup_b", CupB},               {"book", Book},               {"clock", Clock},
    {"spray_can", SprayCan},   {"laser_beam", LaserBeam},     {"gemstone", Gemstone},
    {"bottle", Bottle},        {"hat", Hat},                  {"bell", Bell},               {"spoon", Spoon},
    {"note", Note},            {"note_card", NoteCard},
    {"casket", Casket},        {"casket_back", CasketBack},   {"sign_star", SignStar},      {"sign_moon", SignMoon},
    {"sign_sun", SignSun},     {"medallion", Medallion},
};

}  // namespace

// Returns whether the name was known. The image must already have its size, since this only fills
// and paints it.
bool DrawArt(const std::string& what, Image& img) {
  // Clearing comes before the lookup, so the other sets also start from transparent pixels. It
  // also means that an unknown name still wipes the image.
  std::fill(img.pixels.begin(), img.pixels.end(), Rgba{0, 0, 0, 0});
  auto it = kArt.find(what);
  if (it == kArt.end()) {
    Painter painter(img);
    // The sets are asked in this order and the first to return true ends the search, so for a name
    // known to two of them the earlier one wins.
    if (DrawPuzzleArt(what, painter, float(img.width), float(img.height))) return true;
    if (DrawComicArt(what, painter, float(img.width), float(img.height))) return true;
    if (DrawFxArt(what, painter, float(img.width), float(img.height))) return true;
    if (DrawCirclesArt(what, painter, float(img.width), float(img.height))) return true;
    if (DrawRunesArt(what, painter, float(img.width), float(img.height))) return true;
    if (DrawRoomArt(what, painter, float(img.width), float(img.height))) return true;
    if (DrawBonusArt(what, painter, float(img.width), float(img.height))) return true;
    if (DrawCryptArt(what, painter, float(img.width), float(img.height))) return true;
    // These three take the image itself instead of the painter; || stops at the first that knows
    // the name, and if none does the result is false.
    return DrawExtrasArt(what, img) || DrawMachineArt(what, img) || DrawMenuArt(what, img);
  }
  Painter painter(img);
  it->second(painter, float(img.width), float(img.height));
  return true;
}

}  // namespace imagegen
